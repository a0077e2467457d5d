#include "gui/support/Colours.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace natalium {

namespace {

// Contrast as WCAG reckons it: 4.5:1 is what text needs to be read by most people.
constexpr double kTextContrast = 4.5;

double Luminance(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Black or white, whichever stands out more; on any surface that is at least 4.58:1.
QColor TextOn(const QColor& surface)
{
    return ContrastRatio(Qt::black, surface) >= ContrastRatio(Qt::white, surface)
               ? QColor(Qt::black)
               : QColor(Qt::white);
}

bool IsLight(const QColor& surface)
{
    return TextOn(surface) == QColor(Qt::black);
}

// The softer colour of a placeholder or a link where it is still read easily, else plain text.
QColor SoftenedOn(const QColor& surface, const QColor& onLight, const QColor& onDark)
{
    const QColor wanted = IsLight(surface) ? onLight : onDark;
    return ContrastRatio(wanted, surface) >= kTextContrast ? wanted : TextOn(surface);
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WindowPalette(const QColor& background, const QColor& paper)
{
    const bool light = IsLight(background);
    // Every other row of a list: a shade off the paper, kept only while the text stays as
    // readable on it.
    QColor alternate = IsLight(paper) ? paper.darker(106) : paper.lighter(130);
    if (ContrastRatio(TextOn(paper), alternate) < kTextContrast)
        alternate = paper;
    // Selections in navy with white text, as Windows drew them and as the editor's table has
    // them: the same on light and dark paper.
    const QColor highlight(0, 0, 128);

    QPalette palette;
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, TextOn(background));
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::ButtonText, TextOn(background));
    palette.setColor(QPalette::Base, paper);
    palette.setColor(QPalette::AlternateBase, alternate);
    palette.setColor(QPalette::Text, TextOn(paper));
    palette.setColor(QPalette::PlaceholderText,
                     SoftenedOn(paper, QColor(96, 96, 96), QColor(176, 176, 176)));
    palette.setColor(QPalette::BrightText, light ? QColor(Qt::white) : QColor(Qt::black));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, TextOn(highlight));
    palette.setColor(QPalette::Link, SoftenedOn(paper, QColor(0, 0, 204), QColor(138, 180, 248)));
    palette.setColor(QPalette::LinkVisited,
                     SoftenedOn(paper, QColor(85, 26, 139), QColor(197, 138, 249)));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::ToolTipText, QColor(Qt::black));
    // The bevels of frames and buttons.
    palette.setColor(QPalette::Light, light ? QColor(Qt::white) : background.lighter(160));
    palette.setColor(QPalette::Midlight, light ? background.darker(110) : background.lighter(130));
    palette.setColor(QPalette::Mid, light ? background.darker(150) : background.darker(130));
    palette.setColor(QPalette::Dark, light ? background.darker(200) : background.darker(160));
    palette.setColor(QPalette::Shadow, QColor(Qt::black));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    palette.setColor(QPalette::Accent, highlight);
#endif

    // Greyed text: set off from the enabled text, as disabled controls are; no contrast is
    // asked of it.
    const auto greyed = [](const QColor& surface) {
        return IsLight(surface) ? QColor(120, 120, 120) : QColor(140, 140, 140);
    };
    palette.setColor(QPalette::Disabled, QPalette::WindowText, greyed(background));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyed(background));
    palette.setColor(QPalette::Disabled, QPalette::Text, greyed(paper));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(128, 128, 128));
    return palette;
}

} // namespace natalium
