#include "gui/support/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace natalium {

namespace {

constexpr const char* kRoleProperty = "natalium_accessibleRole";

QAccessibleInterface* RoleFactory(const QString& key, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Asked once per class up the object's inheritance: only the first asking, for its own
    // class, is answered here.
    if (widget == nullptr || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(&RoleFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace natalium
