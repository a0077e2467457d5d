#include "platform/FileCopies.h"

#include "platform/AtomicWrite.h"
#include "platform/TextHelpers.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace natalium {

namespace fs = std::filesystem;

bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode)
{
    AtomicWriteOptions options;
    options.modeFrom = ModeFrom::Source;
    options.links = LinkRule::Replace;
    options.failIfExists = failIfExists;
    std::string ignored;
    if (WriteFileAtomically(target, CopySource{source, true}, ignored, options))
        return true;
    if (errorCode != nullptr)
        *errorCode = errno;
    return false;
}

void CopyNewerFiles(const std::string& sourceFolder, const std::string& targetFolder,
                    std::string_view extension, std::vector<std::string>* copied,
                    std::vector<std::string>* log)
{
    const std::string from = Slashed(sourceFolder);
    const std::string to = Slashed(targetFolder);
    const std::string suffix = "." + std::string(extension);

    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= suffix.size() ||
            !EqualNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix))
            continue;
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
        const std::string sourcePath = from + name;
        struct stat sourceInfo {
        }, targetInfo{};
        if (::stat(sourcePath.c_str(), &sourceInfo) != 0)
            continue;
        // Times that differ by a few seconds are the same version: file systems (FAT keeps
        // two-second steps) and earlier copies round them differently.
        const bool targetMissing = ::stat((to + name).c_str(), &targetInfo) != 0;
        if (!targetMissing && targetInfo.st_mtim.tv_sec + 10 >= sourceInfo.st_mtim.tv_sec)
            continue;
        int error = 0;
        if (CopyFileKeepTime(sourcePath, to + name, false, &error)) {
            if (log != nullptr)
                log->push_back(sourcePath);
            if (copied != nullptr)
                copied->push_back(sourcePath);
        } else if (log != nullptr) {
            log->push_back(sourcePath + " Not copied (error " + std::to_string(error) + ")");
        }
    }
}

} // namespace natalium
