#pragma once
// What the folder browser reads from the file system: the subfolders of a folder, the files of
// a folder that match a mask, the deepest existing folder on a path, and new folders.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace natalium {

// The names of the subfolders of `folder` (links to folders included), "." and ".." left out,
// sorted by name without regard to case. A folder that cannot be read, and an entry that cannot
// be examined (a link loop, a dangling link, a vanished entry), are skipped.
std::vector<std::string> SubfolderNames(const std::string& folder);

// The name among `names` that is `component` exactly; else the first that equals it without
// regard to case.
std::optional<std::string> MatchFolderName(const std::vector<std::string>& names,
                                           std::string_view component);

// The folders below `root` on the way to `path`, as they are named on disk, down to the deepest
// one that exists. Each step takes the folder of exactly that name, and only when there is none
// one whose name differs in case. Empty when `path` does not lie below `root`.
std::vector<std::string> DeepestExistingFolders(const std::string& root, const std::string& path);

// The files of `folder` (hidden ones included, folders left out) whose names match `mask`,
// compared without regard to case; "*.*" and an empty mask match every file, several masks may
// be separated by ";". Sorted as SubfolderNames sorts.
std::vector<std::string> FileNamesMatching(const std::string& folder, std::string_view mask);

enum class NewFolderResult { Created, AlreadyExists, InvalidName, Failed };

// Creates `parent` + `name` (with missing folders between them). A name that is empty, absolute
// or climbs out of `parent` ("..") is InvalidName; a system failure gives Failed with the path
// and the system's reason in `error`.
NewFolderResult CreateNewFolder(const std::string& parent, const std::string& name,
                                std::string& error);

} // namespace natalium
