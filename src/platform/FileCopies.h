#pragma once
// Copies of files that keep their modification time, one at a time or a folder's newer ones.
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// Copies `source` to `target` with the source's modification time (whole seconds) and mode,
// creating the target's folder when missing; a link at the target is replaced. With
// `failIfExists` an existing target is left alone and the copy fails. A WriteFileAtomically of a
// CopySource, so a failed copy never leaves a partial target. On failure returns false with errno
// set to the reason, which is also stored in `errorCode` when given.
bool CopyFileKeepTime(const std::string& source, const std::string& target, bool failIfExists,
                      int* errorCode = nullptr);

// Copies every "*.<extension>" file of `sourceFolder` (extension compared without regard to
// case) to `targetFolder` when the target copy is missing or more than 10 seconds older. When
// given, `log` gets one line per attempted copy (the source path, followed by
// " Not copied (error N)" when it failed) and `copied` every copied source path.
void CopyNewerFiles(const std::string& sourceFolder, const std::string& targetFolder,
                    std::string_view extension, std::vector<std::string>* copied,
                    std::vector<std::string>* log);

} // namespace natalium
