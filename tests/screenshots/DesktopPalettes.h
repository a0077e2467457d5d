#pragma once
// The desktop styles every window is rendered and checked under: Qt's light default and GNOME's
// dark style, each as the application palette a window starts from.
#include <QPalette>
#include <QString>

#include <vector>

namespace natalium::shots {

struct DesktopStyle {
    QString suffix; // added to the picture's name: "" or "-dark"
    QPalette palette;
};

// The light style first, then the dark one.
std::vector<DesktopStyle> DesktopStyles();

} // namespace natalium::shots
