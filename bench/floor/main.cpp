// The least Qt programs that Natalium's own start-up is measured against. Without options: one
// bare window that quits after its first paint. With --text: the same kind of window Natalium
// shows, a main window with a tool bar and a read-only rich-text view holding two coloured
// lines, which quits once the view has been painted. With --stay either one stays open, like a
// program the user goes on using.
#include <QApplication>
#include <QMainWindow>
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

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    stay = arguments.contains(QLatin1String("--stay"));
    if (!arguments.contains(QLatin1String("--text"))) {
        FloorWindow window;
        window.setWindowTitle(QStringLiteral("startup_floor"));
        window.resize(700, 400);
        window.show();
        return QApplication::exec();
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("startup_floor_text"));
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    tools->addAction(QStringLiteral("Open"));
    tools->addAction(QStringLiteral("Edit"));
    tools->addAction(QStringLiteral("Save"));
    auto* view = new QTextEdit(&window);
    view->setReadOnly(true);
    view->setHtml(QStringLiteral("<p style=\"color:#0000ff\">yesterday Monday Anna Jansen turned "
                                 "40 years</p><p style=\"color:#008000\">in three days Thursday "
                                 "Bram de Vries turns 51 years</p>"));
    window.setCentralWidget(view);
    QuitAfterPaint quit;
    if (!stay)
        view->viewport()->installEventFilter(&quit);
    window.resize(700, 400);
    window.show();
    return QApplication::exec();
}
