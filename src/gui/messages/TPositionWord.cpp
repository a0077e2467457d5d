#include "gui/messages/TPositionWord.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace natalium {

TPositionWord::TPositionWord(int position, QWidget* parent) : QLabel(parent), position_(position)
{
    setObjectName(QStringLiteral("Position%1").arg(position));
    setFocusPolicy(Qt::StrongFocus);
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
    setPalette(pal);
}

void TPositionWord::SetPositionText(const QString& text)
{
    setText(text);
    // The advance counts the trailing blank, so neighbours stand one blank apart; a position
    // that holds nothing keeps a sliver that can still be clicked.
    const int width = std::max(fontMetrics().horizontalAdvance(text), 4);
    setFixedSize(width, fontMetrics().height() + 4);
}

void TPositionWord::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit chosen(position_);
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void TPositionWord::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit chosen(position_);
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TPositionWord::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A keyboard user must see where the focus is.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace natalium
