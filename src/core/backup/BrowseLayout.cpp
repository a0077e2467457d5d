/*
 * Reads and writes the folder browser's window rectangle and tree width in the "Defaults" section.
 * KeysFor gives file mode and folder mode separate key names and default rectangles.
 */
#include "core/backup/BrowseLayout.h"

#include "core/settings/SettingsStore.h"

#include <algorithm>

namespace natalium {

namespace {

// The four setting names for one mode's rectangle, and the rectangle used when they are missing.
struct Keys {
    const char* top;
    const char* left;
    const char* width;
    const char* height;
    WindowGeometry defaults;
};

Keys KeysFor(bool fileMode)
{
    if (fileMode)
        return {"Browse Large Top",
                "Browse Large Left",
                "Browse Large Width",
                "Browse Large Height",
                {200, 500, 550, 550}};
    return {"Browse Small Top",
            "Browse Small Left",
            "Browse Small Width",
            "Browse Small Height",
            {200, 600, 350, 550}};
}

// Both modes read this key, but only file mode writes it.
constexpr const char* kSplitterKey = "Browse Splitter";

} // namespace

BrowseLayout ReadBrowseLayout(const ConfigStore& store, bool fileMode)
{
    const Keys keys = KeysFor(fileMode);
    BrowseLayout layout;
    WindowGeometry& g = layout.geometry;
    g.top = std::max(0, store.ReadInteger(kDefaultsSection, keys.top, keys.defaults.top));
    g.left = std::max(0, store.ReadInteger(kDefaultsSection, keys.left, keys.defaults.left));
    g.width = store.ReadInteger(kDefaultsSection, keys.width, keys.defaults.width);
    g.height = store.ReadInteger(kDefaultsSection, keys.height, keys.defaults.height);
    // A missing splitter value reads as the minimum itself, and a stored 150 becomes 200.
    layout.splitter =
        std::max(kMinimumBrowseSplitter,
                 store.ReadInteger(kDefaultsSection, kSplitterKey, kMinimumBrowseSplitter));
    return layout;
}

bool StoreBrowseLayout(const ConfigStore& store, bool fileMode, const BrowseLayout& layout,
                       std::string& error)
{
    const Keys keys = KeysFor(fileMode);
    const WindowGeometry& g = layout.geometry;
    // The writes run in order and stop at the first failure, so earlier keys keep their new values
    // and `error` holds that failure's reason. In folder mode the last term is true without any
    // write.
    return store.WriteInteger(kDefaultsSection, keys.top, g.top, error) &&
           store.WriteInteger(kDefaultsSection, keys.left, g.left, error) &&
           store.WriteInteger(kDefaultsSection, keys.width, g.width, error) &&
           store.WriteInteger(kDefaultsSection, keys.height, g.height, error) &&
           (!fileMode ||
            store.WriteInteger(kDefaultsSection, kSplitterKey, layout.splitter, error));
}

} // namespace natalium
