#pragma once
// The timed message: a borderless window with up to two lines of text that closes itself after
// the given time. Created once and reused; a new message replaces one still on screen.
#include "gui/support/Timers.h"
#include "gui/support/WindowPlacement.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

namespace natalium {

class TMessageForm : public QWidget {
    Q_OBJECT

public:
    explicit TMessageForm(QWidget* parent = nullptr, const TimerSource& timers = QtTimerSource());

    // Shows `firstLine` and `secondLine` (either may be empty) under an empty top line, centred on
    // `owner`, and returns at once; the window closes itself after `milliseconds`.
    void ShowTimedMessage(const DialogOwner& owner, int milliseconds, const QString& firstLine,
                          const QString& secondLine);

    // Sets the window up as ShowTimedMessage shows it, without showing it or starting the timer.
    void PrepareMessage(const DialogOwner& owner, int milliseconds, const QString& firstLine,
                        const QString& secondLine);

    QString Text() const;

    QPlainTextEdit* MessageMemo;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TimerTimer();
    void ShowNow();
    void ShowWithoutFocus();
    void WaitForRelease();

    QTimer releaseWatch_; // while a click is under way, the message waits for its end
    int releaseChecks_ = 0;
    QPointer<QWidget> keeper_; // the window that had the keyboard when the message came

    std::unique_ptr<RepeatingTimer> Timer;
    int interval_ = 0;
    DialogOwner owner_; // the window that asked
};

} // namespace natalium
