#pragma once
// An INI document with the semantics of the Windows profile-string functions: sections and keys
// are matched without regard to (ASCII) case, a missing file, section or key reads as empty, and
// writing a key replaces its value in place and leaves every other line of the file untouched.
// Lines that are neither a section header nor Key=Value are kept as they are.
#include "platform/BoundedFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace natalium {

// Larger settings and vocabulary files are refused unread: a real one is a few kilobytes, and a
// file of millions of lines is a fault or a trap, never something to take on at every start.
inline constexpr std::uint64_t kIniFileSizeLimit = 4 * kMebibyte;

// How a file came to be the document it gives.
enum class IniLoad {
    Read,     // the file was read
    Missing,  // there is none (an empty document)
    TooLarge, // larger than the limit: refused unread (an empty document)
    Failed,   // there, but it cannot be read (an empty document)
};

class IniFile {
public:
    IniFile() = default;

    // Reads the file; a missing or unreadable file gives an empty document. Text that is not
    // valid UTF-8 is read as Windows-1252. Lines may end in CR LF, LF or CR.
    static IniFile Load(const std::string& path);
    // As Load, but tells a file that exists and cannot be read (returns false with the reason in
    // `error`) from a missing one (an empty document). Writers use it so that a file they cannot
    // read is never replaced by a document holding only their own key.
    // A file larger than kIniFileSizeLimit is refused the same way, unread.
    static bool LoadChecked(const std::string& path, IniFile& document, std::string& error);
    // As LoadChecked, telling which of the cases it was; `error` is set for TooLarge and Failed.
    static IniLoad LoadBounded(const std::string& path, IniFile& document, std::string& error,
                               std::uint64_t sizeLimit = kIniFileSizeLimit);
    static IniFile FromText(std::string_view text);

    // Value of the key, or empty when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key) const;
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;

    // Replaces the value in place, or adds the key at the end of its section, or adds the
    // section at the end of the document.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Keys of a section, in file order, as spelled in the file.
    std::vector<std::string> Keys(std::string_view section) const;

    // The document as text, in UTF-8, with the line ending the document was read with
    // (LF for a new document).
    std::string ToText() const;

    // Writes the document with WriteFileAtomically (platform/FileOps.h), creating the folder
    // when missing. An existing file keeps its mode (a new one is owner only), and a link there
    // stays a link to the file it names. On failure returns false, sets `error` to the reason
    // and leaves an existing file unchanged.
    bool Save(const std::string& path, std::string& error) const;

private:
    // The document's text in UTF-8, every line break written as `lineEnding_`, and an index of
    // where its sections and keys stand, built in one pass when the text is read and kept up
    // to date by every write. So a lookup costs the same in a file of a million blank lines as
    // in a small one, and such a file takes its own size in memory and no more.
    std::string text_;
    std::string lineEnding_ = "\n";

    // The first block of a section: where its last non-blank line ends, and where the line
    // after that begins (none at the end of the text). A new key goes between the two.
    struct SectionPlace {
        std::size_t anchorEnd = 0;
        std::size_t nextBegin = 0;
        bool hasNext = false;
    };
    // The offsets sit in plain arrays, so that moving them after a write is one quick sweep;
    // the maps tell where in the arrays a name's entry is.
    std::vector<SectionPlace> places_;
    std::unordered_map<std::string, std::size_t> sections_; // section name in lower case
    std::vector<std::size_t> keyBegins_;                    // where a key's first line begins
    std::unordered_map<std::string, std::size_t> keys_;     // by KeyId

    void BuildIndex();
    // Offsets in the index at or after `from` move by `delta` bytes.
    void Shift(std::size_t from, std::ptrdiff_t delta);
    std::optional<std::size_t> FindKeyLine(std::string_view section, std::string_view key) const;
    std::string_view LineAt(std::size_t begin) const;
};

} // namespace natalium
