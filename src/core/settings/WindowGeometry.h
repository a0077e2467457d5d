#pragma once
// A window's outer rectangle in screen pixels, as kept in the "Defaults" settings.
namespace natalium {

struct WindowGeometry {
    int top = 100;
    int left = 100;
    int width = 700;
    int height = 400;
};

} // namespace natalium
