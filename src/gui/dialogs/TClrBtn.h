#pragma once
// The push button of every window: a face colour, a text colour and a face colour while the
// mouse is over it, drawn by the button itself so that the colours hold under any style.
#include <QColor>
#include <QPushButton>

namespace natalium {

class TClrBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE SetHoverColor)

public:
    explicit TClrBtn(QWidget* parent = nullptr);
    explicit TClrBtn(const QString& caption, QWidget* parent = nullptr);

    // Face colour; while the mouse is over the button it holds HoverColor. A colour never set
    // (or set to an invalid QColor) is the palette's: the button face, or the button text, of
    // the palette in effect when the button is drawn, so that a button follows its window's
    // palette, also one set after the button was made.
    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor ForeColor() const;
    void SetForeColor(const QColor& color);
    QColor HoverColor() const;
    void SetHoverColor(const QColor& color);

    // Face and hover colour in one call, as the windows set them up.
    void SetColors(const QColor& back, const QColor& hover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor backColor_; // invalid: the palette's
    QColor foreColor_;
    QColor hoverColor_;
    QColor savedBackColor_; // face colour to put back when the mouse leaves
    bool hovered_ = false;
};

} // namespace natalium
