#pragma once
// Size of the screen the windows are placed on, in pixels.
namespace natalium {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

} // namespace natalium
