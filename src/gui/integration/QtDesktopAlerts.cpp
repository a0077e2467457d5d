#include "gui/integration/QtDesktopAlerts.h"

#include "gui/support/WindowPlacement.h"
#include "platform/MessageSound.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoopLocker>
#include <QLoggingCategory>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

namespace natalium {
namespace {

Q_LOGGING_CATEGORY(lcNotifications, "natalium.notifications", QtWarningMsg)

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kDefaultAction = QStringLiteral("default");

// Calls `method` of the bus itself without waiting; `done` gets the reply (an error reply when
// the bus is gone).
template <typename Reply>
void AskBus(QObject* context, const QString& method, const QVariantList& arguments,
            std::function<void(const QDBusPendingReply<Reply>&)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         done(QDBusPendingReply<Reply>(*finished));
                     });
}

} // namespace

QtDesktopAlerts::QtDesktopAlerts(QWidget& mainWindow, QObject* parent,
                                 std::chrono::milliseconds waitLimit)
    : QObject(parent), mainWindow_(mainWindow)
{
    waitLimit_.setSingleShot(true);
    waitLimit_.setInterval(waitLimit);
    connect(&waitLimit_, &QTimer::timeout, this, [this] {
        // A window that is up again has taken the wish to end back.
        if (mainWindow_.isVisible())
            return;
        qCInfo(lcNotifications, "the wait for the notifications has reached its limit");
        shown_.clear();
        tokens_.clear();
        closedUnknown_.clear();
        keepRunning_.reset();
        const std::function<void()> end = std::move(pendingEnd_);
        pendingEnd_ = nullptr;
        if (end)
            end();
    });
}

QtDesktopAlerts::~QtDesktopAlerts() = default;

void QtDesktopAlerts::PlayMessageSound()
{
    natalium::PlayMessageSound();
}

void QtDesktopAlerts::Notify(const DesktopNotice& notice)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        qCInfo(lcNotifications, "no session bus: the reminders are in the window only");
        return;
    }
    // A call to a service that is neither running nor startable is answered at once by the
    // bus, but one that hangs would hold an answer back for long: so ask the bus first (it
    // answers these itself), and never block.
    ++busQuestions_;
    UpdateHold();
    AskBus<bool>(this, QStringLiteral("NameHasOwner"), {kService},
                 [this, notice](const QDBusPendingReply<bool>& owned) {
                     if (owned.isValid() && owned.value()) {
                         Answered(true, notice);
                         return;
                     }
                     AskBus<QStringList>(
                         this, QStringLiteral("ListActivatableNames"), {},
                         [this, notice](const QDBusPendingReply<QStringList>& names) {
                             Answered(names.isValid() && names.value().contains(kService), notice);
                         });
                 });
}

void QtDesktopAlerts::Answered(bool serviceThere, const DesktopNotice& notice)
{
    --busQuestions_;
    if (serviceThere)
        Send(notice);
    else
        qCInfo(lcNotifications, "no notification service: the reminders are in the window only");
    UpdateHold();
}

void QtDesktopAlerts::Send(const DesktopNotice& notice)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!listening_) {
        listening_ = true;
        // Before the first notification is sent: a service that leaves right after showing it
        // must not go unseen.
        auto* serviceWatcher =
            new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                &QtDesktopAlerts::OnServiceOwnerChanged);
        // From any sender: tied to the service's name, Qt would drop what comes before it has
        // learnt who owns the name. Only the ids of our own notifications count anyway.
        const QString anySender;
        bus.connect(anySender, kPath, kService, QStringLiteral("ActivationToken"), this,
                    SLOT(OnActivationToken(uint, QString)));
        bus.connect(anySender, kPath, kService, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
        bus.connect(anySender, kPath, kService, QStringLiteral("NotificationClosed"), this,
                    SLOT(OnNotificationClosed(uint, uint)));
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("natalium"));
    const QStringList actions{kDefaultAction, QString::fromStdString(notice.openLabel)};
    call << QStringLiteral("Natalium") << 0U << QStringLiteral("natalium")
         << QString::fromStdString(notice.summary) << QString::fromStdString(notice.body) << actions
         << hints << -1;
    // Its answer is not waited for: a program that ends before it leaves the notification
    // without a window to bring up, which is all that is lost.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    ++awaitedIds_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, generation = serviceGeneration_](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                --awaitedIds_;
                const QDBusPendingReply<uint> id(*finished);
                // The service may close it before its id reaches us (the reply and the signal
                // take different ways through Qt).
                const bool closedAlready = id.isValid() && closedUnknown_.remove(id.value());
                if (awaitedIds_ == 0)
                    closedUnknown_.clear();
                if (!id.isValid()) {
                    qCInfo(lcNotifications, "the notification service refused: %s",
                           qPrintable(id.error().message()));
                    return;
                }
                // An id from a service that has left since: nothing of it is shown any more.
                if (closedAlready || generation != serviceGeneration_)
                    return;
                shown_.insert(id.value());
                qCInfo(lcNotifications, "notification %u shown", id.value());
                UpdateHold();
            });
}

void QtDesktopAlerts::HoldEnd(std::function<void()> end)
{
    if (busQuestions_ == 0 && shown_.isEmpty()) {
        end();
        return;
    }
    if (!shown_.isEmpty())
        qCInfo(lcNotifications, "the main window waits hidden for its notifications");
    pendingEnd_ = std::move(end);
    waitLimit_.start();
}

void QtDesktopAlerts::OnActivationToken(uint id, const QString& token)
{
    if (shown_.contains(id))
        tokens_.insert(id, token.toUtf8());
}

void QtDesktopAlerts::OnActionInvoked(uint id, const QString& action)
{
    if (!shown_.contains(id) || action != kDefaultAction)
        return;
    const QByteArray token = tokens_.take(id);
    qCInfo(lcNotifications, "notification %u: default action%s", id,
           token.isEmpty() ? "" : ", with an activation token");
    RaiseAtRequest(mainWindow_, token);
    if (mainWindow_.isVisible())
        qCInfo(lcNotifications, "the main window is shown and raised");
}

void QtDesktopAlerts::OnNotificationClosed(uint id, uint reason)
{
    if (!shown_.remove(id)) {
        if (awaitedIds_ > 0)
            closedUnknown_.insert(id);
        return;
    }
    tokens_.remove(id);
    qCInfo(lcNotifications, "notification %u closed (reason %u)", id, reason);
    UpdateHold();
}

void QtDesktopAlerts::OnServiceOwnerChanged(const QString& service, const QString& oldOwner,
                                            const QString& newOwner)
{
    Q_UNUSED(service);
    Q_UNUSED(newOwner);
    if (oldOwner.isEmpty())
        return; // a service arrived: ours were not shown by it
    ++serviceGeneration_;
    // Its notifications are gone with it (a service that comes back knows nothing of them).
    if (!shown_.isEmpty())
        qCInfo(lcNotifications, "the notification service has left the bus with our notifications");
    shown_.clear();
    tokens_.clear();
    closedUnknown_.clear();
    UpdateHold();
}

void QtDesktopAlerts::UpdateHold()
{
    if (busQuestions_ > 0 || !shown_.isEmpty()) {
        if (!keepRunning_)
            keepRunning_ = std::make_unique<QEventLoopLocker>();
        return;
    }
    keepRunning_.reset();
    waitLimit_.stop();
    const std::function<void()> end = std::move(pendingEnd_);
    pendingEnd_ = nullptr;
    if (end && !mainWindow_.isVisible())
        end();
}

} // namespace natalium
