// The least Qt program that shows a list document as the lists window does: a rich-text view
// of the same size, font and colours showing the same paragraphs with the same tab stops and
// character formats, filled into a new document that the view then shows. Timed from the start
// of the fill until the view has been painted; the paragraphs are read before the clock starts
// (making them is Natalium's work, laying them out and drawing them is what this floor does).
// Usage: list_floor DUMP   (DUMP: one paragraph a line, "points bold tabstops<TAB>text", the tab
// stops in points separated by commas; large_lists --dump writes it). Prints "list-floor MS".
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

struct Line {
    double points = 11;
    bool bold = false;
    QList<QTextOption::Tab> tabs;
    QString text;
};

using Clock = std::chrono::steady_clock;

class QuitAfterPaint : public QObject {
public:
    Clock::time_point start;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [this] {
                std::printf(
                    "list-floor %.1f\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        qFatal("usage: list_floor DUMP");
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("list_floor: cannot read %s", argv[1]);
    constexpr double kPixelsPerPoint = 96.0 / 72.0;
    QList<Line> lines;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).chopped(1);
        const qsizetype split = text.indexOf(QLatin1Char('\t'));
        const QStringList format = text.left(split).split(QLatin1Char(' '));
        Line line;
        line.points = format.value(0).toDouble();
        line.bold = format.value(1) == QLatin1String("1");
        for (const QString& stop : format.value(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            line.tabs.append(
                QTextOption::Tab(stop.toDouble() * kPixelsPerPoint, QTextOption::LeftTab));
        line.text = text.mid(split + 1);
        lines.append(line);
    }

    QFont font(QStringList{QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(15);
    QTextEdit view;
    view.setWindowTitle(QStringLiteral("list_floor"));
    view.setFont(font);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(580, 685);
    QuitAfterPaint quit;
    view.viewport()->installEventFilter(&quit);

    quit.start = Clock::now();
    auto* document = new QTextDocument(&view);
    document->setDefaultFont(font);
    document->setUndoRedoEnabled(false);
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(36 * kPixelsPerPoint);
    document->setDefaultTextOption(option);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Line& line : lines) {
        QTextBlockFormat block;
        block.setTabPositions(line.tabs);
        QTextCharFormat characters;
        characters.setFontFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
        characters.setFontPointSize(line.points);
        characters.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, characters);
        cursor.insertText(line.text, characters);
        first = false;
    }
    cursor.endEditBlock();
    view.setDocument(document);
    view.show();
    return QApplication::exec();
}
