/*
 * Remembers where the import dialog was last pointed and works out where to open it next.
 * ReadImportPlace turns the stored path and folder flag into a starting folder and, in file mode,
 * a file to preselect. StoreImportPlace writes both values back in one change.
 */
#include "core/integration/import/ImportPlace.h"

#include "core/settings/SettingsStore.h"

#include <filesystem>
#include <system_error>

namespace natalium {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kImportPath = "Import Path";
constexpr std::string_view kImportFolders = "Import Folders";

bool IsFolder(const fs::path& path)
{
    // The error_code overload makes a path that cannot be checked count as not a folder, instead
    // of throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The folder itself, or the nearest one above it that is still there.
std::string NearestFolder(fs::path path)
{
    // Climbs until an existing folder is found, so /a/b/gone with /a present gives /a. At the root
    // there is no relative part left, so the loop ends there whether or not the root is a folder.
    while (!IsFolder(path)) {
        if (!path.has_relative_path())
            return path.string();
        path = path.parent_path();
    }
    return path.string();
}

} // namespace

ImportPlace ReadImportPlace(const ConfigStore& store, const std::string& homeFolder)
{
    const ConfigSnapshot values = store.Snapshot();
    fs::path path(values.ReadString(kDefaultsSection, kImportPath, ""));
    ImportPlace place;
    // A missing or relative stored path falls back to the home folder, where .birthdays is
    // preselected only when it is a regular file.
    if (path.empty() || !path.is_absolute()) {
        place.folder = homeFolder;
        const fs::path usual = fs::path(homeFolder) / ".birthdays";
        if (IsFile(usual))
            place.selected = usual.string();
        return place;
    }
    path = path.lexically_normal();
    if (path.has_relative_path() && !path.has_filename())
        path = path.parent_path(); // "/a/b/" as "/a/b"
    place.folderMode = values.ReadBool(kDefaultsSection, kImportFolders, false);
    if (place.folderMode) {
        place.folder = NearestFolder(path);
        return place;
    }
    // In file mode the folder is the file's own, and the file is preselected only while it still
    // exists.
    place.folder = NearestFolder(path.parent_path());
    if (IsFile(path))
        place.selected = path.string();
    return place;
}

bool StoreImportPlace(const ConfigStore& store, const std::string& path, bool folderMode,
                      std::string& error)
{
    ConfigChanges changes;
    changes.WriteString(kDefaultsSection, kImportPath, path);
    changes.WriteBool(kDefaultsSection, kImportFolders, folderMode);
    // Both values go to the store in one Write, and its result and error are passed on to the
    // caller.
    return store.Write(changes, error);
}

} // namespace natalium
