#include "gui/help/RightClickHelp.h"

#include "gui/help/HelpHook.h"

#include <QAbstractButton>
#include <QMouseEvent>

namespace natalium {

RightClickHelp::RightClickHelp(QAbstractButton* button, int context, std::function<void()> before)
    : QObject(button), button_(button), context_(context), before_(std::move(before))
{
    button->installEventFilter(this);
}

bool RightClickHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != button_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        // A disabled button takes no mouse input, so it offers no help either.
        if (!button_->isEnabled())
            return true;
        if (before_)
            before_();
        ShowHelpTopic(context_);
        return true;
    }
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu:
        return true; // the right button means help here, never a menu
    default:
        return false;
    }
}

} // namespace natalium
