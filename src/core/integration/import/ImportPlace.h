#pragma once
// Where the editor's import dialog opens. An import is mostly a sync repeated now and then from
// the same file or folder, so the dialog opens where the last import was taken from, in the
// same mode (a file, or a folder of contacts), kept in "Defaults" between runs.
#include "platform/ConfigStore.h"

#include <string>

namespace natalium {

struct ImportPlace {
    std::string folder;      // the folder the dialog shows; it exists, unless nothing does
    std::string selected;    // the file chosen there, when it is still there; else empty
    bool folderMode = false; // the dialog picks folders of contacts instead of files
};

// The place of the last import. A file or folder that has gone since opens the nearest folder
// above it that is still there. Before the first import, or when the stored path is no absolute
// path, the dialog opens the home folder in file mode, with the usual birthday file
// (~/.birthdays) chosen when there is one.
ImportPlace ReadImportPlace(const ConfigStore& store, const std::string& homeFolder);

// Keeps `path`, a file or (in folder mode) a folder the user chose to import from. False with
// `error` set when the store cannot be written.
bool StoreImportPlace(const ConfigStore& store, const std::string& path, bool folderMode,
                      std::string& error);

} // namespace natalium
