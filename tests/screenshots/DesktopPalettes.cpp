/*
 * Builds the two desktop styles the screenshot windows are drawn under. The light style is the
 * current Qt style's standard palette. The dark style is a fixed table of colour roles, each
 * setting one colour for active and inactive windows and another for disabled widgets. Roles
 * missing from the table keep what a default-constructed QPalette holds.
 */
#include "DesktopPalettes.h"

#include <QApplication>
#include <QStyle>

namespace natalium::shots {

namespace {

// The palette Qt's GTK theme (qt6-gtk-platformtheme) hands a program under
// GTK_THEME=Adwaita:dark, read from a running program; windows and inactive windows alike.
QPalette AdwaitaDarkPalette()
{
    // One colour role, with its colour for enabled widgets and its colour for the Disabled group.
    struct Role {
        QPalette::ColorRole role;
        QRgb normal;
        QRgb disabled;
    };
    const Role roles[] = {
        {QPalette::WindowText, 0xf0f0f0, 0x828282},
        {QPalette::Button, 0x323232, 0x323232},
        {QPalette::Light, 0x4b4b4b, 0x4b4b4b},
        {QPalette::Midlight, 0x2a2a2a, 0x2a2a2a},
        {QPalette::Dark, 0x212121, 0xbebebe},
        {QPalette::Mid, 0x262626, 0x262626},
        {QPalette::Text, 0xf0f0f0, 0x828282},
        {QPalette::BrightText, 0x4b4b4b, 0x4b4b4b},
        {QPalette::ButtonText, 0xf0f0f0, 0x828282},
        {QPalette::Base, 0x242424, 0x323232},
        {QPalette::Window, 0x323232, 0x323232},
        {QPalette::Shadow, 0x191919, 0x252525},
        {QPalette::Highlight, 0x308cc6, 0x919191},
        {QPalette::HighlightedText, 0xf0f0f0, 0xf0f0f0},
        {QPalette::Link, 0x308cc6, 0x308cc6},
        {QPalette::LinkVisited, 0xff00ff, 0xff00ff},
        {QPalette::AlternateBase, 0x2b2b2b, 0x2b2b2b},
        {QPalette::ToolTipBase, 0xffffdc, 0xffffdc},
        {QPalette::ToolTipText, 0x000000, 0x000000},
        {QPalette::PlaceholderText, 0xf0f0f0, 0xf0f0f0},
    };
    QPalette palette;
    for (const Role& r : roles) {
        palette.setColor(QPalette::Active, r.role, QColor(r.normal));
        // Inactive gets the same colour as Active, so a window looks the same whether or not it
        // has been activated.
        palette.setColor(QPalette::Inactive, r.role, QColor(r.normal));
        palette.setColor(QPalette::Disabled, r.role, QColor(r.disabled));
    }
    return palette;
}

} // namespace

std::vector<DesktopStyle> DesktopStyles()
{
    // The empty suffix leaves the light pictures' names plain. The light style must stay first
    // because the accessibility check keeps only the first element.
    return {{QString(), QApplication::style()->standardPalette()},
            {QStringLiteral("-dark"), AdwaitaDarkPalette()}};
}

} // namespace natalium::shots
