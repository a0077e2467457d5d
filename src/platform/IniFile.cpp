#include "platform/IniFile.h"

#include "platform/AtomicWrite.h"
#include "platform/Utf8Text.h"

#include <cerrno>
#include <system_error>
#include <unordered_set>

#include <sys/stat.h>

// Values are returned exactly as they stand after the first "=", blanks included. The Windows
// profile functions strip surrounding blanks and quotes, but the vocabulary file depends on
// blanks surviving a round trip: word-order positions are written with one trailing blank
// ("Textu1=#Period ") and a value of blanks only must read back as those blanks. Callers that
// want trimmed text trim it themselves. Names (sections and keys) are compared with their
// surrounding blanks removed and without regard to ASCII case.

namespace natalium {

namespace {

std::string SystemReason(int code)
{
    return std::generic_category().message(code);
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsBlankLine(std::string_view line)
{
    return TrimBlanks(line).empty();
}

// The name of a "[Section]" line, or nothing when the line is not a header. A header without
// its closing bracket still counts, as it does for the Windows functions.
std::optional<std::string_view> HeaderName(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    std::string_view name = trimmed.substr(1);
    const auto close = name.find(']');
    if (close != std::string_view::npos)
        name = name.substr(0, close);
    return TrimBlanks(name);
}

bool IsComment(std::string_view trimmed)
{
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// The key name of a "Key=Value" line (blanks around the name removed), or empty when the line
// holds no key: comments, headers, lines without "=", and lines whose name is empty.
std::string_view KeyName(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || IsComment(trimmed) || trimmed.front() == '[')
        return {};
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    return TrimBlanks(line.substr(0, equals));
}

// A line break inside a written name or value would split it into lines of its own and let the
// caller's text create keys or sections; it is written as a blank instead.
std::string OneLine(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c == '\r' || c == '\n')
            c = ' ';
    return result;
}

// Where the line break at `at` (a CR, a LF or CR LF) ends.
std::size_t AfterBreak(std::string_view text, std::size_t at)
{
    return at + ((text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1);
}

// Calls visit(line, begin, section) for every line of the text in order, `section` being the
// section the line belongs to (a header belongs to its own), until visit returns false. Text
// after the last line break is a line when it is not empty.
template <typename Visit> void VisitLines(std::string_view text, Visit visit)
{
    std::string_view section;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t lineBreak = text.find_first_of("\r\n", begin);
        const std::size_t end = lineBreak == std::string_view::npos ? text.size() : lineBreak;
        const std::string_view line = text.substr(begin, end - begin);
        if (const auto name = HeaderName(line))
            section = *name;
        if (!visit(line, begin, section) || lineBreak == std::string_view::npos)
            return;
        begin = AfterBreak(text, lineBreak);
    }
}

} // namespace

IniFile IniFile::FromText(std::string_view text)
{
    IniFile document;
    const std::size_t firstBreak = text.find_first_of("\r\n");
    if (firstBreak != std::string_view::npos)
        document.lineEnding_ =
            std::string(text.substr(firstBreak, AfterBreak(text, firstBreak) - firstBreak));
    // Every break becomes the first one's kind, so a written document has one kind throughout.
    document.text_.reserve(text.size());
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t lineBreak = text.find_first_of("\r\n", begin);
        if (lineBreak == std::string_view::npos) {
            document.text_.append(text.substr(begin));
            break;
        }
        document.text_.append(text.substr(begin, lineBreak - begin));
        document.text_.append(document.lineEnding_);
        begin = AfterBreak(text, lineBreak);
    }
    document.BuildIndex();
    return document;
}

namespace {

// The index's name of a key: its section and its name, both in lower case.
std::string KeyId(std::string_view section, std::string_view key)
{
    std::string id = LowerAscii(section);
    id += '\0';
    id += LowerAscii(key);
    return id;
}

} // namespace

void IniFile::BuildIndex()
{
    sections_.clear();
    places_.clear();
    keys_.clear();
    keyBegins_.clear();
    std::string owner;            // the current section, in lower case
    SectionPlace* open = nullptr; // the first block of a section, while it lasts
    bool wantNext = false;        // the next line begins after the block's last non-blank one
    VisitLines(text_, [&](std::string_view line, std::size_t begin, std::string_view section) {
        const std::size_t end = begin + line.size();
        if (open != nullptr && wantNext) {
            open->nextBegin = begin;
            open->hasNext = true;
            wantNext = false;
        }
        if (HeaderName(line)) {
            owner = LowerAscii(section);
            const bool first = sections_.try_emplace(owner, places_.size()).second;
            if (first)
                places_.emplace_back();
            open = first ? &places_.back() : nullptr;
        } else if (IsBlankLine(line)) {
            return true;
        } else if (const std::string_view name = KeyName(line); !name.empty()) {
            if (keys_.try_emplace(KeyId(owner, name), keyBegins_.size()).second)
                keyBegins_.push_back(begin);
        }
        if (open != nullptr) {
            open->anchorEnd = end;
            open->hasNext = false;
            wantNext = true;
        }
        return true;
    });
}

void IniFile::Shift(std::size_t from, std::ptrdiff_t delta)
{
    const auto move = [&](std::size_t& offset) {
        if (offset >= from)
            offset = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(offset) + delta);
    };
    for (SectionPlace& place : places_) {
        move(place.anchorEnd);
        if (place.hasNext)
            move(place.nextBegin);
    }
    for (std::size_t& begin : keyBegins_)
        move(begin);
}

std::string_view IniFile::LineAt(std::size_t begin) const
{
    const std::string_view text(text_);
    const std::size_t end = text.find_first_of("\r\n", begin);
    return text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

IniLoad IniFile::LoadBounded(const std::string& path, IniFile& document, std::string& error,
                             std::uint64_t sizeLimit)
{
    document = IniFile();
    // Never blocks: a FIFO (or any other file that is not a regular one) at the path is refused
    // before a single byte is read, and so is a file larger than the limit.
    BoundedFile file(path, sizeLimit);
    switch (file.GetStatus()) {
    case BoundedFile::Status::OpenFailed:
        if (file.Error() == ENOENT || file.Error() == ENOTDIR)
            return IniLoad::Missing;
        error = SystemReason(file.Error());
        return IniLoad::Failed;
    case BoundedFile::Status::NotRegular:
        error = S_ISDIR(file.Info().st_mode) ? SystemReason(EISDIR) : "not a regular file";
        return IniLoad::Failed;
    case BoundedFile::Status::TooLarge:
    case BoundedFile::Status::ReadFailed:
    case BoundedFile::Status::Opened:
        break;
    }
    std::string bytes;
    if (file.GetStatus() == BoundedFile::Status::Opened)
        file.ReadAll(bytes);
    if (file.GetStatus() == BoundedFile::Status::TooLarge) {
        error = "larger than " + SizeLimitText(sizeLimit);
        return IniLoad::TooLarge;
    }
    if (file.GetStatus() == BoundedFile::Status::ReadFailed) {
        error = SystemReason(file.Error());
        return IniLoad::Failed;
    }
    document = FromText(DecodeFileText(bytes));
    return IniLoad::Read;
}

bool IniFile::LoadChecked(const std::string& path, IniFile& document, std::string& error)
{
    const IniLoad load = LoadBounded(path, document, error);
    return load == IniLoad::Read || load == IniLoad::Missing;
}

IniFile IniFile::Load(const std::string& path)
{
    IniFile document;
    std::string ignored;
    if (!LoadChecked(path, document, ignored))
        return IniFile();
    return document;
}

// The first line holding the key in any block of the section: with duplicate keys the first one
// wins, as it does for the Windows functions.
std::optional<std::size_t> IniFile::FindKeyLine(std::string_view section,
                                                std::string_view key) const
{
    const std::string_view wantedKey = TrimBlanks(key);
    if (wantedKey.empty())
        return std::nullopt;
    const auto found = keys_.find(KeyId(TrimBlanks(section), wantedKey));
    if (found == keys_.end())
        return std::nullopt;
    return keyBegins_[found->second];
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    const auto begin = FindKeyLine(section, key);
    if (!begin)
        return std::nullopt;
    const std::string_view line = LineAt(*begin);
    return std::string(line.substr(line.find('=') + 1));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const
{
    return Find(section, key).value_or(std::string());
}

bool IniFile::HasSection(std::string_view section) const
{
    return sections_.contains(LowerAscii(TrimBlanks(section)));
}

std::vector<std::string> IniFile::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen; // lower case
    const std::string_view wanted = TrimBlanks(section);
    VisitLines(text_, [&](std::string_view line, std::size_t, std::string_view owner) {
        if (!EqualNoCase(owner, wanted))
            return true;
        const std::string_view name = KeyName(line);
        if (!name.empty() && seen.insert(LowerAscii(name)).second)
            keys.emplace_back(name);
        return true;
    });
    return keys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string cleanSection = OneLine(TrimBlanks(section));
    const std::string cleanKey = OneLine(TrimBlanks(key));
    const std::string cleanValue = OneLine(value);
    if (cleanKey.empty())
        return;

    if (const auto begin = FindKeyLine(cleanSection, cleanKey)) {
        // Keep the name exactly as the file spells it, blanks included; only the value changes.
        const std::size_t valueBegin = text_.find('=', *begin) + 1;
        const std::size_t valueLength = LineAt(*begin).size() - (valueBegin - *begin);
        text_.replace(valueBegin, valueLength, cleanValue);
        Shift(valueBegin, static_cast<std::ptrdiff_t>(cleanValue.size()) -
                              static_cast<std::ptrdiff_t>(valueLength));
        return;
    }

    const std::string newLine = cleanKey + "=" + cleanValue;
    const std::string id = KeyId(cleanSection, cleanKey);
    const auto addKey = [&](std::size_t begin) {
        keys_.emplace(id, keyBegins_.size());
        keyBegins_.push_back(begin);
    };
    if (const auto found = sections_.find(LowerAscii(cleanSection)); found != sections_.end()) {
        // After the last non-blank line of the section's first block, so that a blank line that
        // separates it from the next section stays where it is.
        SectionPlace& place = places_[found->second];
        if (place.hasNext) {
            const std::size_t at = place.nextBegin;
            text_.insert(at, newLine + lineEnding_);
            Shift(at, static_cast<std::ptrdiff_t>(newLine.size() + lineEnding_.size()));
            place.anchorEnd = at + newLine.size();
            addKey(at);
        } else {
            const std::size_t at = place.anchorEnd;
            text_.insert(at, lineEnding_ + newLine);
            Shift(at, static_cast<std::ptrdiff_t>(lineEnding_.size() + newLine.size()));
            place.anchorEnd = at + lineEnding_.size() + newLine.size();
            addKey(at + lineEnding_.size());
        }
        return;
    }

    // A new section at the end, after a blank line.
    const bool endsWithBreak = text_.empty() || text_.back() == '\n' || text_.back() == '\r';
    if (!endsWithBreak)
        text_ += lineEnding_;
    if (!text_.empty()) {
        std::size_t lastBegin = text_.size() - lineEnding_.size();
        while (lastBegin > 0 && text_[lastBegin - 1] != '\n' && text_[lastBegin - 1] != '\r')
            --lastBegin;
        const std::string_view lastLine = std::string_view(text_).substr(
            lastBegin, text_.size() - lineEnding_.size() - lastBegin);
        if (!IsBlankLine(lastLine))
            text_ += lineEnding_;
    }
    text_ += "[" + cleanSection + "]" + lineEnding_;
    addKey(text_.size());
    text_ += newLine;
    sections_.emplace(LowerAscii(cleanSection), places_.size());
    places_.push_back(SectionPlace{text_.size(), 0, false});
    text_ += lineEnding_;
}

std::string IniFile::ToText() const
{
    return text_;
}

bool IniFile::Save(const std::string& path, std::string& error) const
{
    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::ExistingFile;
    return WriteFileAtomically(path, ToText(), error, options);
}

} // namespace natalium
