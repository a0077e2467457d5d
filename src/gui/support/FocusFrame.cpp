#include "gui/support/FocusFrame.h"

#include "gui/support/Colours.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace natalium {

namespace {

// What a focus indicator needs against its surroundings (WCAG's non-text contrast), with a
// little to spare for the rounding of colours.
constexpr double kWantedContrast = 3.2;

// Paints the frame once the watched control (or a view's viewport) has painted itself.
class FocusFramePainter : public QObject {
public:
    FocusFramePainter(QWidget& control, QWidget& canvas)
        : QObject(&control), control_(&control), canvas_(&canvas)
    {
        canvas.installEventFilter(this);
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (control_ == nullptr || canvas_ == nullptr)
            return false;
        if (watched == control_ &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            canvas_->update();
            return false;
        }
        if (watched != canvas_ || event->type() != QEvent::Paint || painting_ ||
            !control_->hasFocus())
            return false;
        // Let the control paint (this filter passes the event on while it does), then draw over
        // it within the same paint event.
        painting_ = true;
        QCoreApplication::sendEvent(canvas_, event);
        painting_ = false;
        QPainter painter(canvas_);
        if (auto* view = qobject_cast<QAbstractItemView*>(control_.data()))
            PaintItemFrame(painter, *view);
        else
            PaintFocusFrame(painter, canvas_->rect(),
                            FocusFrameColour(control_->palette(),
                                             {control_->palette().color(QPalette::Window),
                                              control_->palette().color(QPalette::Button)}));
        return true;
    }

private:
    static void PaintItemFrame(QPainter& painter, QAbstractItemView& view)
    {
        const QModelIndex current = view.currentIndex();
        const QRect item = view.visualRect(current);
        if (!current.isValid() || !item.isValid())
            return;
        const QPalette& palette = view.palette();
        QColor background = palette.color(QPalette::Base);
        if (view.selectionModel() != nullptr && view.selectionModel()->isSelected(current))
            background = palette.color(QPalette::Highlight);
        else if (const QVariant own = current.data(Qt::BackgroundRole); own.isValid())
            background =
                own.canConvert<QBrush>() ? own.value<QBrush>().color() : own.value<QColor>();
        // Inset, so that a band of the item's own colour shows round the frame: a frame on the
        // item's edge reads as a smaller selection, not as a frame.
        const int inset = item.height() >= 16 && item.width() >= 16 ? 2 : 0;
        PaintFocusFrame(painter, item.adjusted(inset, inset, -inset, -inset),
                        FocusFrameColour(palette, {background}));
    }

    QPointer<QWidget> control_;
    QPointer<QWidget> canvas_;
    bool painting_ = false;
};

} // namespace

QColor FocusFrameColour(const QPalette& palette, std::initializer_list<QColor> backgrounds)
{
    const QColor candidates[] = {palette.color(QPalette::Highlight),
                                 palette.color(QPalette::WindowText), palette.color(QPalette::Text),
                                 QColor(Qt::black), QColor(Qt::white)};
    QColor best;
    double bestContrast = 0;
    for (const QColor& candidate : candidates) {
        double weakest = 21;
        for (const QColor& background : backgrounds)
            weakest = std::min(weakest, ContrastRatio(candidate, background));
        if (weakest >= kWantedContrast)
            return candidate;
        if (weakest > bestContrast) {
            bestContrast = weakest;
            best = candidate;
        }
    }
    return best;
}

void PaintFocusFrame(QPainter& painter, const QRect& rect, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A two-pixel pen straddles its line: one pixel in from the edge keeps both inside.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

void ShowFocusFrame(QWidget& control)
{
    QWidget* canvas = &control;
    if (auto* view = qobject_cast<QAbstractItemView*>(&control))
        canvas = view->viewport();
    new FocusFramePainter(control, *canvas);
}

} // namespace natalium
