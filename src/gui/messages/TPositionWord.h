#pragma once
// One position of a word-order row: its token as a green word of its natural width. A click,
// or Enter or Space when it has the keyboard focus (Tab reaches every position), chooses it.
// It looks like a word but works as a button, and tells assistive technology so.
#include <QLabel>

namespace natalium {

class TPositionWord : public QLabel {
    Q_OBJECT
public:
    // `position` counts from 1.
    TPositionWord(int position, QWidget* parent = nullptr);

    int Position() const { return position_; }

    // Shows `text` (a token ending in one blank) and takes exactly its width, so the next
    // position starts where this one ends.
    void SetPositionText(const QString& text);

    // What a click does (also the "press" of assistive technology).
    void Choose() { emit chosen(position_); }

signals:
    void chosen(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int position_;
};

} // namespace natalium
