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

// Every button, list, tree, grid and word position a keyboard user tabs to shows its focus: taking
// the focus changes at least a one-pixel line's worth of the control (of a view's current item) by
// 3:1 or more, and the focused control differs as much from the control under the pointer. With
// `pictureFolder`, each control is saved there as it rests, under the pointer and focused, side by
// side.
int CheckFocusFrames(QWidget& window, const QString& where, const QString& pictureFolder);

// How a fault names a control: its object name, or its class where it has none, after those of
// its parents inside the window ("SpeedPanel/SpeedOpen").
QString ControlPath(const QObject* control, const QWidget& window);

} // namespace natalium::shots
