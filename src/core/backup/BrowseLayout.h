#pragma once
// Where the folder browser stands and how wide its tree is. Folder mode and file mode each keep
// their own rectangle in "Defaults"; file mode also keeps the tree's width (the splitter).
#include "core/settings/WindowGeometry.h"
#include "platform/ConfigStore.h"

#include <string>

namespace natalium {

inline constexpr int kMinimumBrowseSplitter = 200;

struct BrowseLayout {
    WindowGeometry geometry;
    int splitter = kMinimumBrowseSplitter; // tree width in file mode, pixels
};

// The stored layout of the mode, with the defaults for missing values; top and left are kept at
// 0 or more and the splitter at kMinimumBrowseSplitter or more.
BrowseLayout ReadBrowseLayout(const ConfigStore& store, bool fileMode);

// Writes the mode's rectangle (and in file mode the splitter). False with `error` set when the
// store cannot be written.
bool StoreBrowseLayout(const ConfigStore& store, bool fileMode, const BrowseLayout& layout,
                       std::string& error);

} // namespace natalium
