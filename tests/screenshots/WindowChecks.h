#pragma once
// Checks run over a window that is shown and painted. Each prints what it finds, prefixed with
// `where` (the window and its language), and returns the number of faults.
#include <QString>
#include <QWidget>

namespace natalium::shots {

// Every visible text against what it is drawn on: at least 4.5:1 (WCAG AA), in active and
// inactive windows.
int CheckContrast(const QWidget& window, const QString& where);

// Every control a screen reader reaches (one that takes the focus, can be pressed, or shows a
// value) has an accessible name.
int CheckAccessibleNames(const QWidget& window, const QString& where);

// How a fault names a control: its object name, or its class where it has none, after those of
// its parents inside the window ("SpeedPanel/SpeedOpen").
QString ControlPath(const QObject* control, const QWidget& window);

} // namespace natalium::shots
