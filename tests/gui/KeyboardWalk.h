#pragma once
// A window as a keyboard and screen-reader user meets it: the controls Tab reaches, in order,
// each with the name assistive technology gives it (Qt's accessibility interface, the same one
// that AT-SPI reads).
#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace natalium::test {

// The control a focus widget belongs to: the inner editor of a spin box counts as the box.
inline QWidget* ControlOf(QWidget* widget)
{
    while (widget != nullptr && widget->parentWidget() != nullptr &&
           widget->parentWidget()->focusProxy() == widget)
        widget = widget->parentWidget();
    return widget;
}

inline QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->text(QAccessible::Name) : QString();
}

inline QAccessible::Role AccessibleRole(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face != nullptr ? face->role() : QAccessible::NoRole;
}

// Presses `key` where the keyboard focus is, as the keyboard does.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus != nullptr, "nothing has the keyboard focus");
    QTest::keyClick(focus, key, modifiers);
}

// Presses Tab until `target` has the focus; false when it never comes (at most `limit` presses).
inline bool TabTo(const QWidget* target, int limit = 80)
{
    for (int step = 0; step < limit; ++step) {
        if (QApplication::focusWidget() == target)
            return true;
        if (QApplication::focusWidget() == nullptr)
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

// The names of the controls that the focus passes through under Tab, starting with the one
// that has it now, until it comes back there (at most `limit` presses).
inline QStringList TabSequence(int limit = 80)
{
    QStringList names;
    QWidget* first = ControlOf(QApplication::focusWidget());
    QWidget* current = first;
    for (int step = 0; step < limit && current != nullptr; ++step) {
        names << AccessibleName(current);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        current = ControlOf(QApplication::focusWidget());
        if (current == first)
            return names;
    }
    names << QStringLiteral("<the focus did not come back>");
    return names;
}

// The controls of `window` that Tab can reach but that have no name (object or class names).
inline QStringList UnnamedControls(QWidget& window)
{
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // A widget that hands its focus on (a spin box's inner editor) is no stop of its own.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&window) ||
            widget->focusProxy() != nullptr || ControlOf(widget) != widget)
            continue;
        if (AccessibleName(widget).trimmed().isEmpty())
            unnamed << (widget->objectName().isEmpty()
                            ? QString::fromLatin1(widget->metaObject()->className())
                            : widget->objectName());
    }
    return unnamed;
}

} // namespace natalium::test
