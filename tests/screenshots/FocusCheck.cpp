// Renders each control a keyboard user tabs to three times, as it rests, under the pointer and
// with the focus, and compares the pictures pixel by pixel: the focus must change enough of the
// control, with enough contrast against what was there, that it can be seen, and it must not look
// like the pointer being over it.
#include "WindowChecks.h"

#include "../WcagContrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHash>
#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

namespace natalium::shots {

namespace {

using test::Contrast;

// What a focus indicator needs against its unfocused look (WCAG's non-text contrast).
constexpr double kMinimumFrameContrast = 3.0;

void LetPaint()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The controls whose focus this program draws or has to make visible: buttons (the coloured
// ones and the tool buttons draw their own face), lists, trees and grids (their current item),
// and the word-order positions. Text fields show their caret and are left to the style.
bool Checked(const QWidget& w)
{
    if (!w.isVisible() || !w.isEnabled() || (w.focusPolicy() & Qt::TabFocus) == 0)
        return false;
    if (qobject_cast<const QCheckBox*>(&w) != nullptr ||
        qobject_cast<const QRadioButton*>(&w) != nullptr)
        return false;
    return qobject_cast<const QAbstractButton*>(&w) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&w) != nullptr ||
           qobject_cast<const QLabel*>(&w) != nullptr;
}

// Where the pointer rests for the hovered picture and which part counts as the focused thing:
// a view's current item, else the whole control.
QRect FocusedPart(QWidget& w)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(&w)) {
        const QRect item = view->visualRect(view->currentIndex());
        if (item.isValid())
            return QRect(view->viewport()->mapTo(view, item.topLeft()), item.size())
                .intersected(view->rect());
    }
    return w.rect();
}

QImage Picture(QWidget& w)
{
    LetPaint();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Hover(QWidget& w, const QPoint& at, bool on)
{
    QWidget* target = &w;
    if (auto* view = qobject_cast<QAbstractItemView*>(&w))
        target = view->viewport();
    const QPointF local = target->mapFrom(&w, at);
    const QPointF global = target->mapToGlobal(local);
    target->setAttribute(Qt::WA_UnderMouse, on);
    w.setAttribute(Qt::WA_UnderMouse, on);
    if (on) {
        QEnterEvent enter(local, local, global);
        QApplication::sendEvent(target, &enter);
        QHoverEvent hover(QEvent::HoverEnter, local, global, QPointF(-1, -1));
        QApplication::sendEvent(target, &hover);
        QHoverEvent move(QEvent::HoverMove, local, global, local);
        QApplication::sendEvent(target, &move);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(target, &leave);
        QHoverEvent hover(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), local);
        QApplication::sendEvent(target, &hover);
    }
}

// Pixels whose colour the focus changes by at least the frame contrast.
int Changed(const QImage& focused, const QImage& other, double* weakest)
{
    int changed = 0;
    if (focused.size() != other.size())
        return 0;
    for (int y = 0; y < focused.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(focused.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < focused.width(); ++x) {
            if (a[x] == b[x])
                continue;
            const double ratio = Contrast(QColor(a[x]), QColor(b[x]));
            if (ratio >= kMinimumFrameContrast)
                ++changed;
            else if (weakest != nullptr && ratio > *weakest)
                *weakest = ratio;
        }
    }
    return changed;
}

// Small controls enlarged, pixel for pixel, so that their frames can be made out.
QImage SideBySide(QImage rest, QImage hovered, QImage focused)
{
    if (const int factor = std::clamp(90 / std::max(rest.height(), 1), 1, 4); factor > 1) {
        for (QImage* image : {&rest, &hovered, &focused})
            *image = image->scaled(image->size() * factor, Qt::IgnoreAspectRatio,
                                   Qt::FastTransformation);
    }
    const int gap = 8;
    QImage strip(rest.width() * 3 + gap * 2, rest.height(), QImage::Format_RGB32);
    strip.fill(Qt::magenta);
    QPainter painter(&strip);
    painter.drawImage(0, 0, rest);
    painter.drawImage(rest.width() + gap, 0, hovered);
    painter.drawImage((rest.width() + gap) * 2, 0, focused);
    return strip;
}

} // namespace

int CheckFocusFrames(QWidget& window, const QString& where, const QString& pictureFolder)
{
    int faults = 0;
    // As after the first Tab: styles draw keyboard focus only once the keyboard has moved it.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    window.activateWindow();
    // On a real display the window manager (or X itself) grants the activation a moment later.
    QElapsedTimer waited;
    waited.start();
    do
        LetPaint();
    while (!window.isActiveWindow() && waited.elapsed() < 2000);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    QHash<QString, int> pictures;
    for (QWidget* w : controls) {
        if (!Checked(*w))
            continue;
        const QString path = ControlPath(w, window);
        if (QWidget* focus = QApplication::focusWidget(); focus != nullptr)
            focus->clearFocus();
        const QImage rest = Picture(*w);
        const QRect part = FocusedPart(*w);
        Hover(*w, part.center(), true);
        const QImage hovered = Picture(*w);
        Hover(*w, part.center(), false);
        w->setFocus(Qt::TabFocusReason);
        LetPaint();
        if (!w->hasFocus()) {
            std::printf("%s: %s cannot take the focus\n", qPrintable(where), qPrintable(path));
            ++faults;
            continue;
        }
        // A view may choose its current item as it takes the focus: measure that item.
        const QRect focusedPart = FocusedPart(*w);
        const QImage focused = Picture(*w);
        w->clearFocus();
        if (!pictureFolder.isEmpty()) {
            // Controls of one path (unnamed arrows of one panel) are numbered.
            const int seen = pictures[path]++;
            SideBySide(rest, hovered, focused)
                .save(pictureFolder + QLatin1Char('/') + where + QLatin1Char('-') +
                      QString(path).replace(QLatin1Char('/'), QLatin1Char('_')) +
                      (seen > 0 ? QStringLiteral("-%1").arg(seen + 1) : QString()) +
                      QStringLiteral(".png"));
        }
        // At least as many pixels as a one-pixel line round the focused part.
        const int wanted = 2 * (focusedPart.width() + focusedPart.height()) - 4;
        double weakRest = 0;
        double weakHover = 0;
        const int fromRest = Changed(focused, rest, &weakRest);
        const int fromHover = Changed(focused, hovered, &weakHover);
        if (fromRest < wanted) {
            ++faults;
            std::printf("%s: %s, focus changes %d pixels by %.1f:1 or more, wants %d "
                        "(strongest weaker change %.2f:1)\n",
                        qPrintable(where), qPrintable(path), fromRest, kMinimumFrameContrast,
                        wanted, weakRest);
        } else if (fromHover < wanted) {
            ++faults;
            std::printf("%s: %s, focus looks like the pointer over it: %d pixels differ by "
                        "%.1f:1 or more, wants %d\n",
                        qPrintable(where), qPrintable(path), fromHover, kMinimumFrameContrast,
                        wanted);
        }
    }
    return faults;
}

} // namespace natalium::shots
