/*
 * Reads and writes the vocabulary file's word and word-order sections through IniFile, filling the
 * public words and order members. Loading goes through WordsFrom and OrderFrom on a parsed
 * document. Saving goes through UpdateFile, which loads the whole file, applies the edits and
 * saves only when the text changed. LoadForView falls back to the template when the file cannot be
 * read or lacks a section. ChangeSections writes the current sections before loading the new ones,
 * so edits survive a language switch.
 */
#include "core/messages/Vocabulary.h"

#include "core/support/Language.h"
#include "core/support/UserDialogs.h"
#include "platform/IniFile.h"
#include "platform/TextHelpers.h"

namespace natalium {

namespace {

// Positions are 1-based; for example row 'u' and position 3 give "Textu3".
std::string PositionKey(char row, std::size_t position)
{
    return std::string("Text") + row + std::to_string(position);
}

// Writes `write`'s keys into the file, keeping every other line, in one replace of the file; a
// file that already holds every value is left as it is. A file that exists but cannot be read
// is left alone: rewriting it from an empty document would drop everything else in it.
template <typename Write>
bool UpdateFile(const std::string& path, std::string_view section, Write write, std::string& error)
{
    // An unknown language choice leaves the word section empty, and this check keeps such a
    // selection from writing anything.
    if (section.empty()) {
        error = "No vocabulary section is selected";
        return false;
    }
    IniFile document;
    // A missing file counts as an empty document, so saving creates it. A too-large file gets the
    // path put in front of the loader's message. A failed load returns with the loader's error
    // unchanged.
    switch (IniFile::LoadBounded(path, document, error)) {
    case IniLoad::Read:
    case IniLoad::Missing:
        break;
    case IniLoad::TooLarge:
        error = path + " is " + error + "; it is left as it is";
        return false;
    case IniLoad::Failed:
        return false;
    }
    // The serialised text before and after the edit is compared, so an unchanged file is reported
    // as saved without touching the disk.
    const std::string before = document.ToText();
    write(document);
    if (document.ToText() == before)
        return true;
    return document.Save(path, error);
}

} // namespace

// For example "Trans_cu_nl" gives "Order_cu_nl".
std::string WordOrderSectionFor(std::string_view vocabularySection)
{
    return "Order_" + TextAfterChar('_', vocabularySection);
}

MessageSections SelectMessageSections(int choice, bool interfaceIsEnglish)
{
    MessageSections sections;
    switch (choice) {
    case kMessagesDutch:
        sections.vocabularySection = "Trans_nl";
        break;
    case kMessagesEnglish:
        sections.vocabularySection = "Trans_us";
        break;
    case kMessagesCustom:
        sections.vocabularySection = interfaceIsEnglish ? "Trans_cu_us" : "Trans_cu_nl";
        break;
    default:
        break;
    }
    sections.wordOrderSection = WordOrderSectionFor(sections.vocabularySection);
    return sections;
}

Vocabulary::Vocabulary(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

// Index i of kWordKeys matches the Word enum, so all 32 keys, "Day" included, land in their slots.
void Vocabulary::WordsFrom(const IniFile& document, std::string_view section)
{
    for (std::size_t i = 0; i < kWordCount; ++i) {
        words.values[i] = document.ReadString(section, kWordKeys[i]);
    }
    words.RaiseNoBirthDays();
}

void Vocabulary::OrderFrom(const IniFile& document, std::string_view section)
{
    for (std::size_t i = 0; i < kUnknownAgePositions; ++i) {
        order.unknownAge[i] =
            WordOrder::PositionText(document.ReadString(section, PositionKey('u', i + 1)));
    }
    for (std::size_t i = 0; i < kKnownAgePositions; ++i) {
        order.knownAge[i] =
            WordOrder::PositionText(document.ReadString(section, PositionKey('k', i + 1)));
    }
}

// The file is loaded afresh here without the size bound, and LoadWordOrder loads it again on its
// own.
void Vocabulary::LoadMessageWords(std::string_view section)
{
    WordsFrom(IniFile::Load(FilePath()), section);
}

void Vocabulary::LoadWordOrder(std::string_view section)
{
    OrderFrom(IniFile::Load(FilePath()), section);
}

// One bounded load serves both sections. A missing file counts as readable, so it lands in the
// missing-section branch with both sections listed.
bool Vocabulary::LoadForView(const MessageSections& sections, const std::string& templatePath,
                             std::string_view languageCode, UserDialogs& dialogs)
{
    IniFile document;
    std::string error;
    const IniLoad load = IniFile::LoadBounded(FilePath(), document, error);
    const bool readable = load == IniLoad::Read || load == IniLoad::Missing;
    std::string missing;
    for (const std::string& section : {sections.vocabularySection, sections.wordOrderSection}) {
        if (readable && !document.HasSection(section)) {
            // For example the result reads "[Trans_us], [Order_us]" when both are absent.
            missing += (missing.empty() ? "[" : ", [") + section + "]";
        }
    }
    if (readable && missing.empty()) {
        OrderFrom(document, sections.wordOrderSection);
        WordsFrom(document, sections.vocabularySection);
        return true;
    }

    // If the template also lacks a section, its words or positions read as empty.
    const IniFile shipped = IniFile::Load(templatePath);
    OrderFrom(shipped, sections.wordOrderSection);
    WordsFrom(shipped, sections.vocabularySection);
    std::string why;
    // Three explanations: the file is readable but lacks sections, it is too large, or it failed
    // to load (with the loader's error).
    if (readable)
        why = EnNl(languageCode, "The words of the messages are missing from ",
                   "De woorden van de berichten ontbreken in ") +
              FilePath() + " (" + missing + ")";
    else if (load == IniLoad::TooLarge)
        why = FilePath() + EnNl(languageCode, " is larger than ", " is groter dan ") +
              SizeLimitText(kIniFileSizeLimit);
    else
        why = FilePath() + EnNl(languageCode, " cannot be read (", " kan niet worden gelezen (") +
              error + ")";
    dialogs.ShowCaptionedMessage(
        why +
            EnNl(languageCode, ", so the words of the template ",
                 ", dus de woorden van het sjabloon ") +
            templatePath +
            EnNl(languageCode, " are used. The file is left as it is.",
                 " worden gebruikt. Het bestand blijft zoals het is."),
        EnNl(languageCode, "Natalium - Translations", "Natalium - Vertalingen"));
    // False even though the template's words now fill the view, so the caller can tell the user's
    // file did not serve.
    return false;
}

void Vocabulary::WordsInto(IniFile& document, std::string_view section) const
{
    for (std::size_t i = 0; i < kWordCount; ++i) {
        document.WriteString(section, kWordKeys[i], words.values[i]);
    }
}

// Only the saved counts of positions are written; the keys after them keep what the file holds.
void Vocabulary::OrderInto(IniFile& document, std::string_view section) const
{
    for (std::size_t i = 0; i < kUnknownAgePositionsSaved; ++i) {
        document.WriteString(section, PositionKey('u', i + 1), order.unknownAge[i]);
    }
    for (std::size_t i = 0; i < kKnownAgePositionsSaved; ++i) {
        document.WriteString(section, PositionKey('k', i + 1), order.knownAge[i]);
    }
}

bool Vocabulary::SaveMessageWords(std::string_view section, std::string& error) const
{
    return UpdateFile(
        FilePath(), section, [&](IniFile& document) { WordsInto(document, section); }, error);
}

bool Vocabulary::SaveWordOrder(std::string_view section, std::string& error) const
{
    return UpdateFile(
        FilePath(), section, [&](IniFile& document) { OrderInto(document, section); }, error);
}

bool Vocabulary::SaveWordsAndOrder(const MessageSections& sections, std::string& error) const
{
    // The empty-section check looks only at the word section, and both edits go through one
    // UpdateFile, so a single save holds both.
    return UpdateFile(
        FilePath(), sections.vocabularySection,
        [&](IniFile& document) {
            OrderInto(document, sections.wordOrderSection);
            WordsInto(document, sections.vocabularySection);
        },
        error);
}

std::string Vocabulary::ChangeSections(const MessageSections& from, const MessageSections& to)
{
    std::string error;
    // A failed write is kept only in `error`; loading goes ahead regardless and reads back
    // whatever the file now holds.
    SaveWordsAndOrder(from, error);
    LoadMessageWords(to.vocabularySection);
    LoadWordOrder(to.wordOrderSection);
    return error;
}

} // namespace natalium
