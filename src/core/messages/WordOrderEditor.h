#pragma once
// What the word-order dialog does, without the window: the two rows of positions of the shared
// word order, the choice list of each row, the one current position both rows share, the
// example pane and what OK writes. There is no private copy: a choice changes the shared
// WordOrder at once, so the reminder view uses it as soon as it is rebuilt, and Cancel undoes
// nothing; only OK writes the vocabulary file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages/MessageComposer.h"
#include "core/messages/Vocabulary.h"

namespace natalium {

// The settings the editor reads at each use, as the session keeps them: the sections of the
// vocabulary file in use and the interface language.
struct WordOrderSettings {
    const std::string& vocabularySection;
    const std::string& wordOrderSection;
    const std::string& languageCode;
};

enum class OrderRow { UnknownAge, KnownAge };

// "Dutch", "English", "Custom, Dutch", "Custom, English" (Dutch interface: "Nederlands",
// "Engels", "Aangepast, Nederlands", "Aangepast, Engels") for the word section; empty for a
// section that is none of the four.
std::string MessageLanguageLabel(std::string_view vocabularySection, std::string_view languageCode);

// product + " - Word Order - " / " - Woordvolgorde - " + the language label.
std::string WordOrderCaption(std::string_view productName, std::string_view vocabularySection,
                             std::string_view languageCode);
// product + " - Translate - " / " - Vertalen - " + the language label.
std::string TranslateCaption(std::string_view productName, std::string_view vocabularySection,
                             std::string_view languageCode);

// The tokens a row's choice list offers, each ending in one blank: the English spellings for
// the word sections "Trans_us" and "Trans_cu_us", the Dutch ones for every other section.
std::vector<std::string> ChoiceItems(OrderRow row, std::string_view vocabularySection);

class WordOrderEditor {
public:
    // The first three are the session's own and are read at each use; `today` is a day number.
    WordOrderEditor(Vocabulary& vocabulary, WordOrderSettings settings, const int& today,
                    std::string productName);

    static std::size_t PositionCount(OrderRow row); // 8 or 9
    // Positions 1 to this number take a choice (6 of the age-unknown row, 7 of the age-known
    // row: exactly the positions OK writes back).
    static std::size_t ChangeablePositions(OrderRow row);
    // Every position but the last of its row shows the hand pointer.
    static bool ShowsHand(OrderRow row, int position);

    // The position text (1-based) of the shared word order, "" outside the row.
    const std::string& PositionText(OrderRow row, int position) const;

    // Once per run, at the first paint: the list items for the word section in use and the
    // examples heading for the interface language in use then. Returns false when done before.
    bool FirstPaint();
    bool Painted() const { return painted_; }
    const std::vector<std::string>& Items(OrderRow row) const;
    const std::string& ExamplesHeading() const { return examplesHeading_; }

    // A click on a position: its text goes into the row's list, the list is shown and the
    // position becomes the current one (of both rows). Returns the list's text.
    const std::string& ClickPosition(OrderRow row, int position);
    int CurrentPosition() const { return currentPosition_; }
    bool ListShown(OrderRow row) const { return listShown_[Index(row)]; }
    const std::string& ListText(OrderRow row) const { return listText_[Index(row)]; }

    // A choice of item `item` in the row's list: when the current position is one that takes a
    // choice, that position of the row takes the item's text; any other position stays as it
    // is. Then the list is hidden and the examples are composed again. True when the row
    // changed.
    bool Choose(OrderRow row, std::size_t item);

    // The example pane: the heading in black, then the eleven cases for "Peter" composed in
    // example mode with today's weekday, each in the colour of its day offset.
    const std::vector<ExampleLine>& FillExamples();
    const std::vector<ExampleLine>& Examples() const { return composer_.ExampleLines(); }

    // OK: the word order into the word-order section and the words into the word section, in
    // one write of the file. False, with the reason in `error`, when it could not be written.
    bool Accept(std::string& error);

    // The captions of the two dialogs for the sections and language in use now.
    std::string Caption() const;
    std::string TranslateDialogCaption() const;

    Vocabulary& SharedVocabulary() { return vocabulary_; }

private:
    static std::size_t Index(OrderRow row) { return row == OrderRow::UnknownAge ? 0 : 1; }

    Vocabulary& vocabulary_;
    WordOrderSettings settings_;
    const int& today_;
    std::string productName_;
    MessageComposer composer_;
    bool painted_ = false;
    std::vector<std::string> items_[2];
    std::string examplesHeading_;
    int currentPosition_ = 0; // none clicked yet
    bool listShown_[2] = {false, false};
    std::string listText_[2];
};

} // namespace natalium
