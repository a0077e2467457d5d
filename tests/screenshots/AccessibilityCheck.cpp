// Walks the tree a screen reader sees (Qt's accessibility interfaces, which its AT-SPI bridge
// hands on), and also every widget that takes the focus, in case one is missing from the tree.
#include "WindowChecks.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMetaEnum>

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace natalium::shots {

namespace {

// Parts of a view (cells, rows, list and tree items, menu entries) are named by what they hold;
// an empty cell is no nameless control.
bool IsItem(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Cell:
    case QAccessible::Row:
    case QAccessible::Column:
    case QAccessible::RowHeader:
    case QAccessible::ColumnHeader:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::MenuItem:
    case QAccessible::Separator:
        return true;
    default:
        return false;
    }
}

// A control: what takes the focus, what can be pressed through the tree (a button kept out of
// the focus chain is still found and pressed there), a button while it is disabled (it is read
// out all the same) and a value a screen reader reads out.
bool IsControl(QAccessibleInterface* node)
{
    if (node->state().focusable)
        return true;
    if (const QAccessibleActionInterface* actions = node->actionInterface();
        actions != nullptr && !actions->actionNames().isEmpty())
        return true;
    switch (node->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

bool IsField(QAccessible::Role role)
{
    return role == QAccessible::EditableText || role == QAccessible::SpinBox ||
           role == QAccessible::ComboBox || role == QAccessible::Slider;
}

class NameChecker {
public:
    NameChecker(const QWidget& window, QString where) : window_(window), where_(std::move(where)) {}

    int Faults() const { return faults_; }

    void Walk(QAccessibleInterface* node, int depth = 0)
    {
        if (node == nullptr || !node->isValid() || depth > 64)
            return;
        const QAccessible::State state = node->state();
        if (state.invisible)
            return;
        if (!IsItem(node->role()) && IsControl(node))
            Check(node);
        for (int i = 0; i < node->childCount(); ++i)
            Walk(node->child(i), depth + 1);
    }

    void Widgets()
    {
        for (QWidget* w : window_.findChildren<QWidget*>()) {
            // A widget that hands its focus on (a spin box's text field) is reached through the
            // one it hands it to.
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || w->focusProxy() != nullptr)
                continue;
            Check(QAccessible::queryAccessibleInterface(w));
        }
    }

private:
    void Check(QAccessibleInterface* node)
    {
        if (node == nullptr || !node->isValid())
            return;
        const QObject* object = node->object();
        if (!checked_
                 .insert(object != nullptr ? static_cast<const void*>(object)
                                           : static_cast<const void*>(node))
                 .second)
            return;
        const QString control = object != nullptr ? ControlPath(object, window_)
                                                  : QStringLiteral("(part without an object)");
        const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role());
        const QString what =
            QStringLiteral("%1 (%2, role %3)")
                .arg(control,
                     QString::fromLatin1(object != nullptr ? object->metaObject()->className()
                                                           : "-"),
                     QString::fromLatin1(role != nullptr ? role : "?"));
        const QString name = node->text(QAccessible::Name).trimmed();
        if (name.isEmpty()) {
            ++faults_;
            std::printf("%s: %s has no accessible name\n", qPrintable(where_), qPrintable(what));
            return;
        }
        // Two fields of one kind under one name cannot be told apart by ear: their names come from
        // something they share (a group box) instead of their own labels.
        if (!IsField(node->role()))
            return;
        const auto [first, added] = named_.insert({{node->role(), name}, what});
        if (!added) {
            ++faults_;
            std::printf("%s: %s has the same accessible name \"%s\" as %s\n", qPrintable(where_),
                        qPrintable(what), qPrintable(name), qPrintable(first->second));
        }
    }

    const QWidget& window_;
    QString where_;
    int faults_ = 0;
    std::set<const void*> checked_;
    std::map<std::pair<QAccessible::Role, QString>, QString> named_;
};

} // namespace

int CheckAccessibleNames(const QWidget& window, const QString& where)
{
    NameChecker checker(window, where);
    checker.Walk(QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&window)));
    checker.Widgets();
    return checker.Faults();
}

} // namespace natalium::shots
