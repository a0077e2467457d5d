/*
 * Reads /proc/self/mountinfo whole and turns each line into a mount point, a file system type and
 * device numbers. The first six fields are read by whitespace, optional fields are skipped up to
 * the lone "-", and the type follows it. Lines missing any of these, with a relative mount point,
 * or with a device not of the form major:minor are dropped.
 */
#include "platform/MountTable.h"

#include <cstdio>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace natalium {

namespace {

// mountinfo writes blanks, tabs, new lines and backslashes in paths as \ooo.
std::string UnescapeOctal(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For example "a\040b" becomes "a b": the digits 0, 4, 0 give 0*64 + 4*8 + 0 = 32, a
        // blank, and i then skips the three digits.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                result += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                            (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

} // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, options, field;
        if (!(fields >> id >> parent >> device >> root >> mountPoint >> options))
            continue;
        // Optional fields run up to a lone "-"; the file system type follows it.
        bool separated = false;
        while (fields >> field) {
            if (field == "-") {
                separated = true;
                break;
            }
        }
        std::string type;
        if (!separated || !(fields >> type) || mountPoint.empty() || mountPoint[0] != '/')
            continue;
        MountEntry entry{UnescapeOctal(mountPoint), type};
        // A device "8:1" gives major 8 and minor 1; anything sscanf cannot read as two numbers
        // drops the line.
        if (std::sscanf(device.c_str(), "%u:%u", &entry.major, &entry.minor) != 2)
            continue;
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::vector<MountEntry> ReadMountTable()
{
    // A file that cannot be read gives empty text and so an empty list.
    std::ifstream in("/proc/self/mountinfo");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseMountInfo(text);
}

} // namespace natalium
