/*
 * Wraps a chmlib handle on a compiled help file. Open accepts only a regular file that chmlib
 * opens and whose "/#SYSTEM" record reads. It then fills the title, default page, contents-file
 * name and context map, which the getters return without touching the file again. Read, Exists and
 * ListFiles go to chmlib and give nothing while no handle is open. Close drops the handle and
 * clears every stored field together. The table of contents is read anew on each call and parsed
 * by a small tag scanner, with page paths passed through NormalisePath so lookups compare like
 * with like.
 */
#include "platform/ChmFile.h"

#include "platform/Utf8Text.h"

#include <chm_lib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace natalium {
namespace {

// Little-endian: the bytes 01 02 03 04 at pos give 0x04030201. The caller must leave four bytes
// from pos.
std::uint32_t ReadU32(const std::string& data, std::size_t pos)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[pos + i])) << (8 * i);
    return value;
}

// Little-endian like ReadU32: the bytes 34 12 give 0x1234. Two bytes must exist from pos.
std::uint16_t ReadU16(const std::string& data, std::size_t pos)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[pos]) |
                                      (static_cast<unsigned char>(data[pos + 1]) << 8));
}

// A text field of "#SYSTEM" ends at its first NUL.
std::string UpToNul(std::string_view text)
{
    // find gives npos when there is no NUL, and min then keeps the whole text.
    return std::string(text.substr(0, std::min(text.find('\0'), text.size())));
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The character references an attribute value of a table of contents may hold.
std::string DecodeEntities(std::string_view text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t semi = text.find(';', i);
        // A reference is taken only when an '&' has a ';' within ten bytes. Anything else, such as
        // "AT&T", is copied one byte at a time.
        if (text[i] != '&' || semi == std::string_view::npos || semi - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        std::uint32_t code = 0;
        bool known = true;
        if (name == "amp")
            code = '&';
        else if (name == "lt")
            code = '<';
        else if (name == "gt")
            code = '>';
        else if (name == "quot")
            code = '"';
        else if (name == "apos")
            code = '\'';
        else if (name == "nbsp")
            code = 0xA0;
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits(name.substr(hex ? 2 : 1));
            // At most seven digits keeps stoul in range, so it cannot throw. "&#x41;" gives 0x41
            // and "&#65;" gives 65.
            known = !digits.empty() && digits.size() <= 7 &&
                    std::all_of(digits.begin(), digits.end(), [hex](char c) {
                        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                                   : std::isdigit(static_cast<unsigned char>(c)) != 0;
                    });
            if (known)
                code = static_cast<std::uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        } else {
            known = false;
        }
        // An unknown name or a malformed number leaves the '&' as text, and scanning goes on from
        // the next byte, so "&foo;" passes through unchanged.
        if (!known) {
            out += text[i++];
            continue;
        }
        AppendUtf8(out, code);
        i = semi + 1;
    }
    return out;
}

struct Tag {
    std::string name;                              // lower case, "/ul" for a closing tag
    std::map<std::string, std::string> attributes; // names in lower case
};

// Reads the tag that starts at `pos` (a '<'); moves `pos` past it.
Tag ReadTag(std::string_view html, std::size_t& pos)
{
    Tag tag;
    // Every loop below checks i against the size, so an unterminated tag simply ends at the end of
    // the text.
    std::size_t i = pos + 1;
    auto skipBlanks = [&] {
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i])))
            ++i;
    };
    auto isNameChar = [&](char c) {
        return !std::isspace(static_cast<unsigned char>(c)) && c != '>' && c != '=' && c != '/';
    };
    // A closing tag keeps its slash in the name, so "</UL>" reads as "/ul".
    if (i < html.size() && html[i] == '/') {
        tag.name = "/";
        ++i;
    }
    while (i < html.size() && isNameChar(html[i]))
        tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
    while (i < html.size() && html[i] != '>') {
        skipBlanks();
        // A '/' between attributes, as in "<br/>", is stepped over because it can never start a
        // name.
        if (i < html.size() && html[i] == '/') {
            ++i;
            continue;
        }
        std::string name;
        while (i < html.size() && isNameChar(html[i]))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i++])));
        skipBlanks();
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            skipBlanks();
            // A quoted value runs to the matching quote, or to the end of the text when none
            // follows. An unquoted value stops at a blank or '>'.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const std::size_t end = std::min(html.find(quote, i), html.size());
                value = std::string(html.substr(i, end - i));
                i = std::min(end + 1, html.size());
            } else {
                while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) &&
                       html[i] != '>')
                    value += html[i++];
            }
        }
        // An attribute without '=' is stored as empty, and a repeated attribute keeps its last
        // value.
        if (!name.empty())
            tag.attributes[name] = DecodeEntities(value);
        else if (i < html.size() && html[i] != '>')
            ++i; // a stray character; never loop on it
    }
    // pos lands just past the '>' or at the end of the text, always beyond where it started, so
    // ParseSitemap's next search moves forward.
    pos = std::min(i + 1, html.size());
    return tag;
}

// A path that does not start with '/' (the "::" names), or whose second byte is '#' or '$', is
// internal, and a path ending in '/' is a folder. Returning CONTINUE makes chm_enumerate walk the
// whole directory.
int CollectPath(chmFile*, chmUnitInfo* info, void* context)
{
    auto* paths = static_cast<std::vector<std::string>*>(context);
    const std::string_view path(info->path);
    const bool internal = path.size() < 2 || path[0] != '/' || path[1] == '#' || path[1] == '$';
    if (!internal && path.back() != '/')
        paths->emplace_back(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmFile::~ChmFile()
{
    Close();
}

// The members start at their defaults, so the assignment's Close finds no handle and only takes
// over other's fields.
ChmFile::ChmFile(ChmFile&& other) noexcept
{
    *this = std::move(other);
}

ChmFile& ChmFile::operator=(ChmFile&& other) noexcept
{
    if (this != &other) {
        Close();
        // exchange leaves other without a handle, so its destructor cannot close the file this
        // object now holds.
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        defaultPage_ = std::move(other.defaultPage_);
        title_ = std::move(other.title_);
        contentsFile_ = std::move(other.contentsFile_);
        contexts_ = std::move(other.contexts_);
    }
    return *this;
}

bool ChmFile::Open(const std::string& path, std::string& error)
{
    // Closing first drops any earlier file and its fields, so nothing of it survives a failed
    // Open.
    Close();
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        // A missing path sets no error code, so a fixed message stands in for it.
        error = code ? code.message() : std::string("no such file");
        return false;
    }
    // chmlib reports no reason; a readable file that it refuses is not a help file.
    handle_ = chm_open(path.c_str());
    if (handle_ == nullptr) {
        error = "not a readable compiled help file";
        return false;
    }
    // Every compiled help file has a system record; a file cut short or damaged opens all the
    // same, but nothing can be read from it.
    if (!Read("/#SYSTEM")) {
        chm_close(handle_);
        handle_ = nullptr;
        error = "the help file is damaged or incomplete";
        return false;
    }
    // path_ is set only once the checks pass. The record readers come last because they rely on
    // Read and Exists, which need handle_.
    path_ = path;
    ReadSystem();
    ReadContextMap();
    return true;
}

void ChmFile::Close()
{
    if (handle_ != nullptr)
        chm_close(handle_);
    handle_ = nullptr;
    path_.clear();
    defaultPage_.clear();
    title_.clear();
    contentsFile_.clear();
    contexts_.clear();
}

std::vector<std::string> ChmFile::ListFiles() const
{
    std::vector<std::string> paths;
    if (handle_ != nullptr)
        chm_enumerate(handle_, CHM_ENUMERATE_ALL, CollectPath, &paths);
    return paths;
}

bool ChmFile::Exists(std::string_view path) const
{
    if (handle_ == nullptr || path.empty() || path.size() > CHM_MAX_PATHLEN)
        return false;
    chmUnitInfo info{};
    return chm_resolve_object(handle_, std::string(path).c_str(), &info) == CHM_RESOLVE_SUCCESS;
}

std::optional<std::string> ChmFile::Read(std::string_view path) const
{
    if (handle_ == nullptr || path.empty() || path.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo info{};
    if (chm_resolve_object(handle_, std::string(path).c_str(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // A damaged directory could claim any length; no file of a help file comes near this.
    constexpr LONGUINT64 kLargest = 64ull * 1024 * 1024;
    // This keeps a damaged length from making the string below allocate an unbounded amount.
    if (info.length > kLargest)
        return std::nullopt;
    std::string data(static_cast<std::size_t>(info.length), '\0');
    // A zero-length file comes back as an empty string without calling chm_retrieve_object.
    if (info.length == 0)
        return data;
    const LONGINT64 got =
        chm_retrieve_object(handle_, &info, reinterpret_cast<unsigned char*>(data.data()), 0,
                            static_cast<LONGINT64>(info.length));
    // A short or negative count means the file could not be read in full.
    if (got != static_cast<LONGINT64>(info.length))
        return std::nullopt;
    return data;
}

std::optional<std::string> ChmFile::PageForContext(std::uint32_t context) const
{
    const auto found = contexts_.find(context);
    if (found == contexts_.end())
        return std::nullopt;
    return found->second;
}

std::vector<ChmTocEntry> ChmFile::TableOfContents() const
{
    if (contentsFile_.empty())
        return {};
    const std::optional<std::string> html = Read(contentsFile_);
    return html ? ParseSitemap(*html) : std::vector<ChmTocEntry>{};
}

void ChmFile::ReadSystem()
{
    // A version number, then records of a 16-bit code, a 16-bit length and that many bytes.
    const std::optional<std::string> data = Read("/#SYSTEM");
    // With fewer than four bytes there is no record after the version number, so every field stays
    // empty.
    if (!data || data->size() < 4)
        return;
    // Records start at byte 4. The bytes 03 00 05 00 'H' 'e' 'l' 'p' 00 give code 3, length 5 and
    // the title "Help". A record running past the end stops the scan.
    std::size_t pos = 4;
    while (pos + 4 <= data->size()) {
        const std::uint16_t code = ReadU16(*data, pos);
        const std::size_t length = ReadU16(*data, pos + 2);
        pos += 4;
        if (pos + length > data->size())
            break;
        const std::string value = UpToNul(std::string_view(*data).substr(pos, length));
        pos += length;
        switch (code) {
        case 0:
            // An empty value leaves the field empty instead of becoming "/", which is what
            // NormalisePath makes of "".
            contentsFile_ = value.empty() ? std::string() : NormalisePath(value);
            break;
        case 2:
            defaultPage_ = value.empty() ? std::string() : NormalisePath(value);
            break;
        case 3:
            title_ = value;
            break;
        default:
            break;
        }
    }
}

void ChmFile::ReadContextMap()
{
    const std::optional<std::string> ivb = Read("/#IVB");
    const std::optional<std::string> strings = Read("/#STRINGS");
    if (!ivb || !strings || ivb->size() < 4)
        return;
    // The first four bytes count the pair bytes after them, and end takes the smaller of that and
    // the real size. A count of 16 in a 12-byte record gives end 12 and one pair, at bytes 4 to
    // 11.
    const std::size_t end = std::min<std::size_t>(ivb->size(), 4 + std::size_t{ReadU32(*ivb, 0)});
    for (std::size_t pos = 4; pos + 8 <= end; pos += 8) {
        const std::uint32_t context = ReadU32(*ivb, pos);
        const std::size_t offset = ReadU32(*ivb, pos + 4);
        // Offsets past "#STRINGS" and paths with no page in the file are skipped. emplace keeps
        // the first page given for a repeated context number.
        if (offset >= strings->size())
            continue;
        const std::string page = ExistingPath(UpToNul(std::string_view(*strings).substr(offset)));
        if (!page.empty())
            contexts_.emplace(context, page);
    }
}

std::string ChmFile::ExistingPath(std::string_view stored) const
{
    if (stored.empty())
        return {};
    const std::string path = NormalisePath(stored);
    // The Free Pascal compiler writes the folder of the project in front of each mapped page
    // ("/home/me/help/main.htm" for "/main.htm"); drop leading folders until a page is found.
    for (std::size_t start = 0; start != std::string::npos; start = path.find('/', start + 1)) {
        const std::string candidate = path.substr(start);
        if (Exists(candidate))
            return candidate;
    }
    return {};
}

std::vector<ChmTocEntry> ChmFile::ParseSitemap(std::string_view html)
{
    std::vector<ChmTocEntry> entries;
    // Tags are read in order without building a tree. Only the count of open <ul> tags and whether
    // a sitemap object is open are tracked.
    int depth = 0;
    bool inObject = false;
    ChmTocEntry current;
    std::size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        // A comment is skipped whole, so tags inside it are never read. An unclosed comment ends
        // the scan.
        if (html.substr(pos, 4) == "<!--") {
            const std::size_t end = html.find("-->", pos + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const Tag tag = ReadTag(html, pos);
        if (tag.name == "ul") {
            ++depth;
        } else if (tag.name == "/ul") {
            depth = std::max(0, depth - 1);
        } else if (tag.name == "object") {
            const auto type = tag.attributes.find("type");
            // An object of any other type is ignored until the next <object>, and each new object
            // discards a half-read one.
            inObject = type != tag.attributes.end() && Lower(type->second) == "text/sitemap";
            current = ChmTocEntry{};
        } else if (tag.name == "param" && inObject) {
            const auto name = tag.attributes.find("name");
            const auto value = tag.attributes.find("value");
            // A param lacking a name or a value is skipped, and the search resumes past it.
            if (name == tag.attributes.end() || value == tag.attributes.end())
                continue;
            const std::string key = Lower(name->second);
            // Only the first Name and Local of an object count, and other param names are ignored.
            if (key == "name" && current.name.empty())
                current.name = value->second;
            else if (key == "local" && current.local.empty())
                current.local = NormalisePath(value->second);
        } else if (tag.name == "/object" && inObject) {
            inObject = false;
            // Inside the outermost <ul> depth is 1, so its entries get level 0, and each further
            // nested <ul> adds one.
            current.depth = std::max(0, depth - 1);
            // An object with neither a caption nor a page adds nothing.
            if (!current.name.empty() || !current.local.empty())
                entries.push_back(current);
        }
    }
    return entries;
}

std::string ChmFile::NormalisePath(std::string_view path)
{
    std::string text(path);
    // For "..\docs\.\a.htm#top", the backslashes become slashes and "#top" is set aside. The
    // leading ".." has nothing to remove and "." is skipped, giving "/docs/a.htm#top".
    std::replace(text.begin(), text.end(), '\\', '/');
    std::string anchor;
    // The anchor is kept apart so that a '/' or ".." inside it is not resolved as a path step.
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
        anchor = text.substr(hash);
        text.erase(hash);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The condition start <= size lets the part after the last slash be read. Empty parts from
    // doubled or trailing slashes are dropped.
    while (start <= text.size()) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        const std::string part = text.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    // A path that resolves to no parts, such as "" or "..", becomes the root "/".
    if (out.empty())
        out = "/";
    return out + anchor;
}

} // namespace natalium
