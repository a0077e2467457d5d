#include "gui/messages/TPositionWord.h"

#include "gui/support/FocusFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace natalium {

namespace {

// A position as assistive technology sees it: a button that can be pressed, named by the
// word it shows unless the window gives it a fuller name.
class PositionWordAccessible : public QAccessibleWidget {
public:
    explicit PositionWordAccessible(TPositionWord* word)
        : QAccessibleWidget(word, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = Word()->text().trimmed();
        return text;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Word()->Choose();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TPositionWord* Word() const { return static_cast<TPositionWord*>(widget()); }
};

QAccessibleInterface* PositionWordInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(TPositionWord::staticMetaObject.className()))
        return nullptr;
    auto* word = qobject_cast<TPositionWord*>(object);
    return word != nullptr ? new PositionWordAccessible(word) : nullptr;
}

} // namespace

TPositionWord::TPositionWord(int position, QWidget* parent) : QLabel(parent), position_(position)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PositionWordInterface);
        return true;
    }();
    static_cast<void>(factoryInstalled);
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
        Choose();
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
        Choose();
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
    PaintFocusFrame(painter, rect(),
                    FocusFrameColour(palette(), {palette().color(backgroundRole())}));
}

} // namespace natalium
