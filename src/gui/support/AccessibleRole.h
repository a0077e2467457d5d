#pragma once
// The role a screen reader is told for a window or control whose Qt base class says something
// else: a main window built on a plain QWidget is a frame, not a filler, and a message that
// shows itself unasked is an alert.
#include <QAccessible>

class QWidget;

namespace natalium {

// Gives `widget` the accessible role `role`. Call it in the constructor, before anything asks
// for the widget's accessible interface: that is made once and kept. Meant for windows and
// plain widgets; a control keeps its own interface (with its actions) from Qt.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

} // namespace natalium
