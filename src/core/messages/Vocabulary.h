#pragma once
// The vocabulary file "Natalium.ini" in the data folder: one word section and one word-order
// section per message language, and the in-memory words and word order loaded from it. The
// file is read and written key by key with profile-string semantics (platform/IniFile.h): a
// missing file, section or key reads as empty, writing a key replaces it in place and leaves
// every other line untouched.
#include <string>
#include <string_view>
#include <utility>

#include "core/messages/MessageWords.h"
#include "core/messages/WordOrder.h"

namespace natalium {

class IniFile;
class UserDialogs;

inline constexpr const char* kVocabularyFileName = "Natalium.ini";
inline constexpr const char* kOldVocabularyFileName = "Natalium_old.ini";
inline constexpr const char* kVocabularyTemplateName = "Default.ini";

// A vocabulary file smaller than this is outdated and replaced from the template.
inline constexpr long long kMinimumVocabularySize = 4000;

// Message-language choice as stored with the settings.
inline constexpr int kMessagesDutch = 0;
inline constexpr int kMessagesEnglish = 1;
inline constexpr int kMessagesCustom = 2;

struct MessageSections {
    std::string vocabularySection; // "Trans_nl", "Trans_us", "Trans_cu_nl", "Trans_cu_us"
    std::string wordOrderSection;  // "Order_" + the part after the first "_"

    bool operator==(const MessageSections&) const = default;
};

// Choice 0 Dutch, 1 English, 2 Custom (one custom set per interface language). Any other
// choice selects no word section, and the word-order section is then "Order_".
MessageSections SelectMessageSections(int choice, bool interfaceIsEnglish);

// "Order_" followed by everything after the first "_" of the word section's name.
std::string WordOrderSectionFor(std::string_view vocabularySection);

class Vocabulary {
public:
    // `dataFolder` ends in "/"; the file is dataFolder + "Natalium.ini".
    explicit Vocabulary(std::string dataFolder = {});

    void SetDataFolder(std::string dataFolder) { dataFolder_ = std::move(dataFolder); }
    const std::string& DataFolder() const { return dataFolder_; }
    std::string FilePath() const { return dataFolder_ + kVocabularyFileName; }

    // The shared vocabulary: the composer reads it, the dialogs edit it in place.
    MessageWords words;
    WordOrder order;

    // Reads the 32 word keys; then a "No BirthDays" word starting with a to z gets that
    // letter upper-cased.
    void LoadMessageWords(std::string_view section);
    // Reads "Textu1".."Textu8" and "Textk1".."Textk9" as position texts.
    void LoadWordOrder(std::string_view section);

    // The loading for the reminder view: the word order and the words of `sections`. When the
    // file cannot be read (a FIFO in its place, no permission) or lacks either section, both
    // come from the template at `templatePath` instead, so the sentences are not left blank;
    // the user's file is not touched, and the user is told with a message (captioned like the
    // vocabulary update's). Returns true when the file itself served.
    bool LoadForView(const MessageSections& sections, const std::string& templatePath,
                     std::string_view languageCode, UserDialogs& dialogs);

    // Writes all 32 word keys, empty ones and "Day" included.
    bool SaveMessageWords(std::string_view section, std::string& error) const;
    // Writes "Textu1".."Textu6" and "Textk1".."Textk7", each with its one trailing blank;
    // "Textu7", "Textu8", "Textk8" and "Textk9" keep what the file holds.
    bool SaveWordOrder(std::string_view section, std::string& error) const;

    // The words and the word order of `sections` in one replace of the file, so the file never
    // holds the new order with the old words or the other way round. Nothing is written without
    // a word section.
    bool SaveWordsAndOrder(const MessageSections& sections, std::string& error) const;

    // A change of message language (or of the custom set): the words and order are written to
    // the sections that were current (in one write), then read from the new ones. The new sections
    // are loaded even when writing failed; the returned error then tells why (empty when all went
    // well).
    std::string ChangeSections(const MessageSections& from, const MessageSections& to);

private:
    std::string dataFolder_;

    void WordsFrom(const IniFile& document, std::string_view section);
    void OrderFrom(const IniFile& document, std::string_view section);
    void WordsInto(IniFile& document, std::string_view section) const;
    void OrderInto(IniFile& document, std::string_view section) const;
};

// At start-up: when the data folder's "Natalium.ini" is missing or smaller than 4000 bytes it
// is replaced by a copy of the program folder's "Default.ini" (keeping the template's time),
// and the user is told with a message box. The replaced file is kept as "Natalium_old.ini";
// when that name is taken, under the first free name of "Natalium_old2.ini",
// "Natalium_old3.ini", ... so no vocabulary is ever lost. Returns true when the file was
// replaced (the message was then shown). Folders end in "/".
bool UpgradeVocabularyFile(const std::string& programFolder, const std::string& dataFolder,
                           std::string_view languageCode, UserDialogs& dialogs);

} // namespace natalium
