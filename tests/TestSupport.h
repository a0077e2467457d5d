#pragma once
// Small helpers shared by the core tests: a scratch folder per test and file read/write.
// Test files open namespace natalium::test, so these and `fs` need no qualification.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace natalium::test {

namespace fs = std::filesystem;

// The per-process scratch folder TestMain created (XDG folders live inside it).
std::filesystem::path ScratchRoot();

// A fresh, empty folder below the scratch root, ending without a slash.
std::filesystem::path NewFolder(const std::string& name);

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A table row's description as a test name ("same digits, no letter" -> "SameDigitsNoLetter"),
// for the name generator of a parameterised suite: gtest takes letters, digits and '_' only.
inline std::string CaseName(const std::string& description)
{
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            wordStart = true;
            continue;
        }
        name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

// Folder path in the program's own style: absolute, ending in "/".
inline std::string Slashed(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

// The permission bits alone (no set-id or sticky bits), for comparing file modes.
inline fs::perms PermissionsOf(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::all;
}

// Writes a file of exactly `size` bytes: line feeds (blank lines), then `tail`. For files near
// a reader's size limit, made at run time rather than kept in the repository.
inline void WriteBlankLines(const std::filesystem::path& path, std::uintmax_t size,
                            const std::string& tail = "")
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string block(1 << 20, '\n');
    for (std::uintmax_t left = size - tail.size(); left > 0;) {
        const std::uintmax_t count = std::min<std::uintmax_t>(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(count));
        left -= count;
    }
    out << tail;
}

// The names of the entries directly inside `folder`, sorted.
inline std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace natalium::test
