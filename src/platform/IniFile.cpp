#include "platform/IniFile.h"

#include "platform/FileOps.h"
#include "platform/Utf8Text.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
std::optional<std::string> HeaderName(std::string_view line)
{
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    std::string_view name = trimmed.substr(1);
    const auto close = name.find(']');
    if (close != std::string_view::npos)
        name = name.substr(0, close);
    return std::string(TrimBlanks(name));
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

} // namespace

IniFile IniFile::FromText(std::string_view text)
{
    IniFile document;
    std::string currentSection;
    bool endingKnown = false;
    std::size_t start = 0;
    auto addLine = [&](std::string_view line) {
        if (auto name = HeaderName(line))
            currentSection = *name;
        document.lines_.push_back({std::string(line), currentSection});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        const std::size_t breakLength =
            (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        if (!endingKnown) {
            document.lineEnding_ = std::string(text.substr(i, breakLength));
            endingKnown = true;
        }
        addLine(text.substr(start, i - start));
        i += breakLength;
        start = i;
    }
    if (start < text.size())
        addLine(text.substr(start));
    document.endsWithLineEnding_ = text.empty() || start == text.size();
    return document;
}

bool IniFile::LoadChecked(const std::string& path, IniFile& document, std::string& error)
{
    document = IniFile();
    // Never blocks: a FIFO (or any other file that is not a regular one) at the path is refused
    // before a single byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return true;
        error = SystemReason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : "not a regular file";
        ::close(fd);
        return false;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error = SystemReason(errno);
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    document = FromText(DecodeFileText(bytes));
    return true;
}

IniFile IniFile::Load(const std::string& path)
{
    IniFile document;
    std::string ignored;
    if (!LoadChecked(path, document, ignored))
        return IniFile();
    return document;
}

std::optional<std::size_t> IniFile::FindHeaderLine(std::string_view section) const
{
    const std::string_view wanted = TrimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = HeaderName(lines_[i].text);
        if (name && EqualNoCase(*name, wanted))
            return i;
    }
    return std::nullopt;
}

// The first line holding the key in any block of the section: with duplicate keys the first one
// wins, as it does for the Windows functions.
std::optional<std::size_t> IniFile::FindKeyLine(std::string_view section,
                                                std::string_view key) const
{
    const std::string_view wantedSection = TrimBlanks(section);
    const std::string_view wantedKey = TrimBlanks(key);
    if (wantedKey.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!EqualNoCase(lines_[i].section, wantedSection))
            continue;
        const std::string_view name = KeyName(lines_[i].text);
        if (!name.empty() && EqualNoCase(name, wantedKey))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const
{
    const auto index = FindKeyLine(section, key);
    if (!index)
        return std::nullopt;
    const std::string& text = lines_[*index].text;
    return text.substr(text.find('=') + 1);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const
{
    return Find(section, key).value_or(std::string());
}

bool IniFile::HasSection(std::string_view section) const
{
    return FindHeaderLine(section).has_value();
}

std::vector<std::string> IniFile::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const std::string_view wanted = TrimBlanks(section);
    for (const Line& line : lines_) {
        if (!EqualNoCase(line.section, wanted))
            continue;
        const std::string_view name = KeyName(line.text);
        if (name.empty())
            continue;
        bool seen = false;
        for (const std::string& known : keys)
            seen = seen || EqualNoCase(known, name);
        if (!seen)
            keys.emplace_back(name);
    }
    return keys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string cleanSection = OneLine(TrimBlanks(section));
    const std::string cleanKey = OneLine(TrimBlanks(key));
    const std::string cleanValue = OneLine(value);
    if (cleanKey.empty())
        return;

    if (const auto index = FindKeyLine(cleanSection, cleanKey)) {
        // Keep the name exactly as the file spells it, blanks included; only the value changes.
        std::string& text = lines_[*index].text;
        text = text.substr(0, text.find('=') + 1) + cleanValue;
        return;
    }

    const std::string newLine = cleanKey + "=" + cleanValue;
    if (const auto header = FindHeaderLine(cleanSection)) {
        // After the last non-blank line of the section's first block, so that a blank line that
        // separates it from the next section stays where it is.
        std::size_t insertAt = *header + 1;
        for (std::size_t i = *header + 1; i < lines_.size() && !HeaderName(lines_[i].text); ++i)
            if (!IsBlankLine(lines_[i].text))
                insertAt = i + 1;
        const std::string owner = lines_[*header].section;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), {newLine, owner});
        return;
    }

    if (!lines_.empty() && !IsBlankLine(lines_.back().text))
        lines_.push_back({"", lines_.back().section});
    lines_.push_back({"[" + cleanSection + "]", cleanSection});
    lines_.push_back({newLine, cleanSection});
    endsWithLineEnding_ = true;
}

std::string IniFile::ToText() const
{
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += lineEnding_;
        text += lines_[i].text;
    }
    if (!lines_.empty() && endsWithLineEnding_)
        text += lineEnding_;
    return text;
}

bool IniFile::Save(const std::string& path, std::string& error) const
{
    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::ExistingFile;
    return WriteFileAtomically(path, ToText(), error, options);
}

} // namespace natalium
