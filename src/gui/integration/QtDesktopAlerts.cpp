#include "gui/integration/QtDesktopAlerts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

#include <canberra.h>

namespace natalium {
namespace {

// The sound goes on after the call returns, so the connection to the sound service stays open
// while the program runs.
struct SoundContext {
    ca_context* context = nullptr;
    SoundContext()
    {
        if (ca_context_create(&context) != CA_SUCCESS)
            context = nullptr;
    }
    ~SoundContext()
    {
        if (context != nullptr)
            ca_context_destroy(context);
    }
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;
};

} // namespace

void QtDesktopAlerts::PlayMessageSound()
{
    static SoundContext sound;
    if (sound.context == nullptr)
        return;
    ca_context_play(sound.context, 0, CA_PROP_EVENT_ID, "message-new-instant",
                    CA_PROP_EVENT_DESCRIPTION, "Birthday today", CA_PROP_APPLICATION_NAME,
                    "Natalium", nullptr);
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
