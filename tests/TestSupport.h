#pragma once
// Small helpers shared by the core tests: a scratch folder per test and file read/write.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace natalium::test {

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

// Folder path in the program's own style: absolute, ending in "/".
inline std::string Slashed(const std::filesystem::path& folder)
{
    std::string text = folder.string();
    if (text.empty() || text.back() != '/')
        text += '/';
    return text;
}

} // namespace natalium::test
