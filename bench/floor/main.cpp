// The least Qt programs that Natalium's own start-up is measured against. Without options: one
// bare window that quits after its first paint. With --text: the same kind of window Natalium
// shows, a main window with a tool bar and a read-only rich-text view holding two coloured
// lines, which quits once the view has been painted. With --lines FILE that window shows the
// lines of the file instead ("#rrggbb text", or "- text" in the view's own colour: the reminders
// as Natalium shows them), filled before it is shown; its title is startup_floor_lines. With
// --stay any of them stays open, like a program the user goes on using.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

namespace {

bool stay = false;

class FloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_ && !stay) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool painted_ = false;
};

// Ends the program after the first paint of the widget it watches.
class QuitAfterPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

// The lines of the file as one document, made before any view shows it.
QTextDocument* LinesDocument(const QString& path, const QColor& text, QObject* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("startup_floor: cannot read %s", qPrintable(path));
    auto* document = new QTextDocument(parent);
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextCharFormat format;
    bool first = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        const QString colour = line.left(space);
        format.setForeground(colour.startsWith(QLatin1Char('#')) ? QColor(colour) : text);
        if (!first)
            cursor.insertBlock();
        cursor.insertText(line.mid(space + 1), format);
        first = false;
    }
    cursor.endEditBlock();
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    stay = arguments.contains(QLatin1String("--stay"));
    if (!arguments.contains(QLatin1String("--text")) &&
        !arguments.contains(QLatin1String("--lines"))) {
        FloorWindow window;
        window.setWindowTitle(QStringLiteral("startup_floor"));
        window.resize(700, 400);
        window.show();
        return QApplication::exec();
    }
    const qsizetype linesAt = arguments.indexOf(QLatin1String("--lines"));
    QMainWindow window;
    window.setWindowTitle(linesAt > 0 ? QStringLiteral("startup_floor_lines")
                                      : QStringLiteral("startup_floor_text"));
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    tools->addAction(QStringLiteral("Open"));
    tools->addAction(QStringLiteral("Edit"));
    tools->addAction(QStringLiteral("Save"));
    auto* view = new QTextEdit(&window);
    view->setReadOnly(true);
    if (linesAt > 0 && linesAt + 1 < arguments.size()) {
        view->setLineWrapMode(QTextEdit::NoWrap);
        view->setFont(QFont(QStringList{QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")}));
        QTextDocument* document =
            LinesDocument(arguments.at(linesAt + 1), view->palette().color(QPalette::Text), view);
        document->setDefaultFont(view->font());
        view->setDocument(document);
    } else {
        view->setHtml(QStringLiteral("<p style=\"color:#0000ff\">yesterday Monday Anna Jansen "
                                     "turned 40 years</p><p style=\"color:#008000\">in three "
                                     "days Thursday Bram de Vries turns 51 years</p>"));
    }
    window.setCentralWidget(view);
    QuitAfterPaint quit;
    if (!stay)
        view->viewport()->installEventFilter(&quit);
    window.resize(700, 400);
    window.show();
    return QApplication::exec();
}
