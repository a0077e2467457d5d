#include "gui/dialogs/TClrBtn.h"

#include "gui/support/FocusFrame.h"

#include <QEnterEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace natalium {

TClrBtn::TClrBtn(QWidget* parent) : TClrBtn(QString(), parent) {}

TClrBtn::TClrBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAttribute(Qt::WA_Hover);
}

QColor TClrBtn::BackColor() const
{
    return backColor_.isValid() ? backColor_ : palette().color(QPalette::Button);
}

QColor TClrBtn::ForeColor() const
{
    return foreColor_.isValid() ? foreColor_ : palette().color(QPalette::ButtonText);
}

QColor TClrBtn::HoverColor() const
{
    return hoverColor_.isValid() ? hoverColor_ : palette().color(QPalette::Button);
}

void TClrBtn::SetBackColor(const QColor& color)
{
    if (color == backColor_)
        return;
    backColor_ = color;
    update();
}

void TClrBtn::SetForeColor(const QColor& color)
{
    if (color == foreColor_)
        return;
    foreColor_ = color;
    update();
}

void TClrBtn::SetHoverColor(const QColor& color)
{
    if (color == hoverColor_)
        return;
    hoverColor_ = color;
    update();
}

void TClrBtn::SetColors(const QColor& back, const QColor& hover)
{
    SetBackColor(back);
    SetHoverColor(hover);
}

void TClrBtn::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (hovered_)
        return;
    hovered_ = true;
    savedBackColor_ = backColor_;
    SetBackColor(hoverColor_);
}

void TClrBtn::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (!hovered_)
        return;
    hovered_ = false;
    SetBackColor(savedBackColor_);
}

void TClrBtn::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    // A window closed by this button goes with the pointer still on it, and the pointer never
    // leaves: the button must not show up hovered when the window opens again.
    if (hovered_) {
        hovered_ = false;
        SetBackColor(savedBackColor_);
    }
}

void TClrBtn::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

void TClrBtn::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect full = rect();
    QRect face = full;

    if (isDefault() || hasFocus()) {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
    }

    int shift = 0;
    if (isDown()) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(face.adjusted(0, 0, -1, -1));
        face.adjust(1, 1, -1, -1);
        shift = 1;
    } else {
        qDrawWinButton(&painter, face, palette(), false, nullptr);
        face.adjust(2, 2, -2, -2);
    }

    painter.fillRect(face, BackColor());

    // Single line, centred both ways; a line break in the caption does not make a second line.
    QString caption = text();
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    caption.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QRect textRect = face.translated(shift, shift);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(ForeColor());
        painter.drawText(textRect, flags, caption);
    } else {
        // Embossed: a light copy one pixel down and right under a grey one.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), flags, caption);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(textRect, flags, caption);
    }

    if (hasFocus()) {
        // Round the caption, on the face, in a colour that stands out from the face with the
        // pointer on it and without: the focus must not pass for the pointer.
        QColor restingFace = BackColor();
        if (hovered_)
            restingFace =
                savedBackColor_.isValid() ? savedBackColor_ : palette().color(QPalette::Button);
        PaintFocusFrame(painter, full.adjusted(3, 3, -3, -3),
                        FocusFrameColour(palette(), {restingFace, HoverColor()}));
    }
}

} // namespace natalium
