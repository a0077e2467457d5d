/*
 * Reads folder and file names for the folder browser and creates new folders. Listings go through
 * NamesOfKind, which examines each entry with stat so that links count as what they point to, then
 * sorts with SortNames. DeepestExistingFolders walks a path one component at a time, trying the
 * exact name first and falling back to a case-insensitive match in SubfolderNames.
 * FileNamesMatching and CreateNewFolder share Split and Components for masks and paths.
 */
#include "core/backup/FolderTree.h"

#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fnmatch.h>
#include <sys/stat.h>

namespace natalium {

namespace fs = std::filesystem;

namespace {

void SortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = LowerAscii(a);
        const std::string lowerB = LowerAscii(b);
        // Names are ordered without regard to case, and names that differ only in case fall back
        // to byte order. So "README" comes before "readme", whatever order the folder was listed
        // in.
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
}

enum class EntryKind { Folder, File, Other };

// Follows links; a link that loops or dangles, or an entry that vanished, is Other.
EntryKind KindOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return EntryKind::Other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::Other;
}

std::vector<std::string> NamesOfKind(const std::string& folder, EntryKind kind)
{
    const std::string base = Slashed(folder);
    std::vector<std::string> names;
    std::error_code ec;
    // A read error ends the listing and keeps the names gathered so far.
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (KindOf(base + name) == kind)
            names.push_back(std::move(name));
    }
    SortNames(names);
    return names;
}

// Empty parts are kept: "a;;b" gives "a", "", "b", and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> Components(std::string_view path)
{
    std::vector<std::string> parts = Split(path, '/');
    // "/a/./b/" gives "a" and "b"; ".." is kept so that callers can refuse it.
    std::erase_if(parts, [](const std::string& part) { return part.empty() || part == "."; });
    return parts;
}

} // namespace

std::vector<std::string> SubfolderNames(const std::string& folder)
{
    return NamesOfKind(folder, EntryKind::Folder);
}

std::optional<std::string> MatchFolderName(const std::vector<std::string>& names,
                                           std::string_view component)
{
    if (std::find(names.begin(), names.end(), component) != names.end())
        return std::string(component);
    for (const std::string& name : names)
        if (EqualNoCase(name, component))
            return name;
    return std::nullopt;
}

std::vector<std::string> DeepestExistingFolders(const std::string& root, const std::string& path)
{
    // Both sides are normalized lexically and end in "/", so "/homework" is not taken as lying
    // below "/home/".
    const std::string base = Slashed(fs::path(root).lexically_normal().string());
    const std::string wanted = Slashed(fs::path(path).lexically_normal().string());
    if (!wanted.starts_with(base))
        return {};
    std::vector<std::string> found;
    std::string current = base;
    for (const std::string& component : Components(std::string_view(wanted).substr(base.size()))) {
        if (component == "..")
            break;
        // The exact name is tried without reading the whole folder.
        std::optional<std::string> name;
        // When the exact name exists, it is recorded as given rather than as a folder listing
        // would spell it.
        if (KindOf(current + component) == EntryKind::Folder)
            name = component;
        else
            name = MatchFolderName(SubfolderNames(current), component);
        if (!name)
            break;
        // Each step's name as found extends `current`, so later lookups use the case on disk. On a
        // file system that tells case apart, "/Home/Docs" with a folder "home" continues in
        // "/home/".
        current += *name + "/";
        found.push_back(std::move(*name));
    }
    return found;
}

std::vector<std::string> FileNamesMatching(const std::string& folder, std::string_view mask)
{
    std::vector<std::string> patterns;
    for (std::string& part : Split(mask, ';')) {
        // Only spaces are trimmed, and a part left empty, as in "*.txt;;", adds no pattern.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        // "*.*" is every file, also one without a dot in its name.
        if (!part.empty())
            patterns.push_back(part == "*.*" ? std::string("*") : std::move(part));
    }
    if (patterns.empty())
        patterns.emplace_back("*");

    std::vector<std::string> names;
    for (std::string& name : NamesOfKind(folder, EntryKind::File)) {
        const bool matches = std::any_of(patterns.begin(), patterns.end(), [&](const auto& p) {
            // FNM_PERIOD is not given, so "*" also matches names that start with a dot. The order
            // from NamesOfKind is kept.
            return ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
        });
        if (matches)
            names.push_back(std::move(name));
    }
    return names;
}

NewFolderResult CreateNewFolder(const std::string& parent, const std::string& name,
                                std::string& error)
{
    // Components drops empty and "." parts, so "new//sub/" becomes "new" and "sub".
    const std::vector<std::string> parts = Components(name);
    if (parts.empty() || name.starts_with('/') ||
        std::find(parts.begin(), parts.end(), "..") != parts.end()) {
        return NewFolderResult::InvalidName;
    }
    std::string path = Slashed(parent);
    for (const std::string& part : parts)
        path += part + "/";
    // The final "/" is dropped before the existence check and the create, so parent "/x" with name
    // "new/sub" gives "/x/new/sub".
    path.pop_back();
    if (KindOf(path) == EntryKind::Folder)
        return NewFolderResult::AlreadyExists;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return NewFolderResult::Failed;
    }
    return NewFolderResult::Created;
}

} // namespace natalium
