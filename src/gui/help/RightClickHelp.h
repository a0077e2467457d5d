#pragma once
// Opens a help topic when the right mouse button is pressed on a button, instead of letting the
// press reach the button. Installed through InstallRightClickHelp (HelpHook.h); it is a child of
// the button and lives as long as the button.
#include <QObject>

#include <functional>

class QAbstractButton;

namespace natalium {

class RightClickHelp : public QObject {
    Q_OBJECT
public:
    RightClickHelp(QAbstractButton* button, int context, std::function<void()> before);

    int Context() const { return context_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* button_;
    int context_;
    std::function<void()> before_;
};

} // namespace natalium
