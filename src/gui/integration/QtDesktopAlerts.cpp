#include "gui/integration/QtDesktopAlerts.h"

#include "platform/MessageSound.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace natalium {

void QtDesktopAlerts::PlayMessageSound()
{
    natalium::PlayMessageSound();
}

void QtDesktopAlerts::Notify(const std::string& summary, const std::string& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("natalium"));
    call << QStringLiteral("Natalium") << 0U << QStringLiteral("natalium")
         << QString::fromStdString(summary) << QString::fromStdString(body) << QStringList()
         << hints << -1;
    // Nobody waits for the answer: a desktop without the service must not delay the window.
    bus.call(call, QDBus::NoBlock);
}

} // namespace natalium
