/*
 * Implements the word-order editor and its caption helpers. The free functions turn the vocabulary
 * section into a language label, the dialog captions and each row's choice tokens. WordOrderEditor
 * edits the vocabulary's shared order in place. FirstPaint fills the choice lists once, so Items
 * and Choose have nothing to offer before it. ClickPosition sets the single current position that
 * Choose then writes to, and Choose recomposes the examples. Accept hands the words and the order
 * to the vocabulary in one save.
 */
#include "core/messages/WordOrderEditor.h"

#include "core/support/DateHelpers.h"
#include "core/support/Language.h"

namespace natalium {

namespace {

// Only these two sections count as English, so every other section, an unrecognised one included,
// gets the Dutch tokens.
bool EnglishTokens(std::string_view vocabularySection)
{
    return vocabularySection == "Trans_us" || vocabularySection == "Trans_cu_us";
}

// A lasting empty string, so that PositionText can return a reference for a position outside the
// row.
const std::string kNoText;

} // namespace

std::string MessageLanguageLabel(std::string_view vocabularySection, std::string_view languageCode)
{
    if (vocabularySection == "Trans_nl")
        return EnNl(languageCode, "Dutch", "Nederlands");
    if (vocabularySection == "Trans_us")
        return EnNl(languageCode, "English", "Engels");
    if (vocabularySection == "Trans_cu_nl")
        return EnNl(languageCode, "Custom, Dutch", "Aangepast, Nederlands");
    if (vocabularySection == "Trans_cu_us")
        return EnNl(languageCode, "Custom, English", "Aangepast, Engels");
    // For any other section the label is empty, so a caption ends in " - Word Order - " with
    // nothing after it.
    return {};
}

std::string WordOrderCaption(std::string_view productName, std::string_view vocabularySection,
                             std::string_view languageCode)
{
    return std::string(productName) +
           EnNl(languageCode, " - Word Order - ", " - Woordvolgorde - ") +
           MessageLanguageLabel(vocabularySection, languageCode);
}

std::string TranslateCaption(std::string_view productName, std::string_view vocabularySection,
                             std::string_view languageCode)
{
    return std::string(productName) + EnNl(languageCode, " - Translate - ", " - Vertalen - ") +
           MessageLanguageLabel(vocabularySection, languageCode);
}

// Choose takes an item's index into this vector. The age-unknown row offers 6 items and the
// age-known row 7.
std::vector<std::string> ChoiceItems(OrderRow row, std::string_view vocabularySection)
{
    const bool english = EnglishTokens(vocabularySection);
    if (row == OrderRow::UnknownAge) {
        if (english)
            return {"#Period ", "#DayOfWeek ", "#Name ", "has ", "birthday ", "- "};
        return {"#Periode ", "#Weekdag ", "#Naam ", "is ", "jarig ", "- "};
    }
    if (english)
        return {"#Period ", "#DayOfWeek ", "#Name ", "turns ", "#Age ", "year ", "- "};
    return {"#Periode ", "#Weekdag ", "#Naam ", "wordt ", "#Leeftijd ", "jaar ", "- "};
}

// The composer starts with today's weekday. FillExamples sets it again before each composition,
// because `today` is a reference that may change later.
WordOrderEditor::WordOrderEditor(Vocabulary& vocabulary, WordOrderSettings settings,
                                 const int& today, std::string productName)
    : vocabulary_(vocabulary), settings_(settings), today_(today),
      productName_(std::move(productName)),
      composer_(vocabulary.words, vocabulary.order, WeekdaySundayFirst(today))
{
}

std::size_t WordOrderEditor::PositionCount(OrderRow row)
{
    return row == OrderRow::UnknownAge ? kUnknownAgePositions : kKnownAgePositions;
}

std::size_t WordOrderEditor::ChangeablePositions(OrderRow row)
{
    return row == OrderRow::UnknownAge ? kUnknownAgePositionsSaved : kKnownAgePositionsSaved;
}

bool WordOrderEditor::ShowsHand(OrderRow row, int position)
{
    // Valid positions run from 1 to count-1. For the age-unknown row (8 positions), 1 to 7 give
    // true, while 0 and 8 give false.
    return position >= 1 && static_cast<std::size_t>(position) < PositionCount(row);
}

const std::string& WordOrderEditor::PositionText(OrderRow row, int position) const
{
    // Positions are 1-based: position 9 of the age-known row is knownAge[8], and 0 or count+1
    // yield kNoText.
    if (position < 1 || static_cast<std::size_t>(position) > PositionCount(row))
        return kNoText;
    const auto index = static_cast<std::size_t>(position - 1);
    return row == OrderRow::UnknownAge ? vocabulary_.order.unknownAge[index]
                                       : vocabulary_.order.knownAge[index];
}

bool WordOrderEditor::FirstPaint()
{
    // A second call keeps the lists and heading built under the first section and language, even
    // when the settings have changed since.
    if (painted_)
        return false;
    painted_ = true;
    items_[Index(OrderRow::UnknownAge)] =
        ChoiceItems(OrderRow::UnknownAge, settings_.vocabularySection);
    items_[Index(OrderRow::KnownAge)] =
        ChoiceItems(OrderRow::KnownAge, settings_.vocabularySection);
    examplesHeading_ = EnNl(settings_.languageCode, "Examples:", "Voorbeelden:");
    return true;
}

const std::vector<std::string>& WordOrderEditor::Items(OrderRow row) const
{
    return items_[Index(row)];
}

const std::string& WordOrderEditor::ClickPosition(OrderRow row, int position)
{
    // The position is not checked against ChangeablePositions here. A click on age-known position
    // 9 shows its text, but a later Choose leaves that position unchanged.
    listText_[Index(row)] = PositionText(row, position);
    listShown_[Index(row)] = true;
    // Both rows share this position. A click in one row followed by a choice in the other writes
    // that position of the other row.
    currentPosition_ = position;
    return listText_[Index(row)];
}

bool WordOrderEditor::Choose(OrderRow row, std::size_t item)
{
    const std::vector<std::string>& items = items_[Index(row)];
    bool changed = false;
    // Nothing is written when the position cannot take a choice. With current position 7 in the
    // age-unknown row, 7 > 6, so the order stays as it is.
    if (item < items.size() && currentPosition_ >= 1 &&
        static_cast<std::size_t>(currentPosition_) <= ChangeablePositions(row)) {
        const auto index = static_cast<std::size_t>(currentPosition_ - 1);
        std::string& position = row == OrderRow::UnknownAge ? vocabulary_.order.unknownAge[index]
                                                            : vocabulary_.order.knownAge[index];
        // This compares before assigning, so choosing the token already there returns false.
        changed = position != items[item];
        position = items[item];
    }
    // The list text shows the chosen item even when the order was not written.
    if (item < items.size())
        listText_[Index(row)] = items[item];
    listShown_[Index(row)] = false;
    FillExamples();
    return changed;
}

const std::vector<ExampleLine>& WordOrderEditor::FillExamples()
{
    // today_ is read at each call, so a change of day since construction shows the new weekday.
    composer_.SetTodayWeekday(WeekdaySundayFirst(today_));
    return composer_.ComposeExamples(examplesHeading_);
}

bool WordOrderEditor::Accept(std::string& error)
{
    // One write: a crash part-way leaves the old order and words or the new ones, never a mix.
    return vocabulary_.SaveWordsAndOrder({settings_.vocabularySection, settings_.wordOrderSection},
                                         error);
}

// The caption is rebuilt on each call from the referenced settings, so it follows a change of
// language.
std::string WordOrderEditor::Caption() const
{
    return WordOrderCaption(productName_, settings_.vocabularySection, settings_.languageCode);
}

std::string WordOrderEditor::TranslateDialogCaption() const
{
    return TranslateCaption(productName_, settings_.vocabularySection, settings_.languageCode);
}

} // namespace natalium
