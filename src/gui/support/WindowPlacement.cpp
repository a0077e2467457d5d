#include "gui/support/WindowPlacement.h"

#include <QWidget>

namespace natalium {

CallerRect CallerRectOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    return {frame.top(), frame.left(), frame.width(), frame.height()};
}

void CentreOnCaller(QWidget& dialog, const CallerRect& caller)
{
    // Before the first show the frame is not known yet; the client size is the best guess and
    // the dialog centres itself again once shown.
    const QSize outer = dialog.isVisible() ? dialog.frameGeometry().size() : dialog.size();
    // Integer division truncating toward zero, as the callers' arithmetic does for small
    // callers whose rectangle is narrower than the dialog.
    dialog.move(caller.left + (caller.width - outer.width()) / 2,
                caller.top + (caller.height - outer.height()) / 2);
}

} // namespace natalium
