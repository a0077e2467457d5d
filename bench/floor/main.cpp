// The least Qt program that shows one window and quits after its first paint: the floor that
// Natalium's own start-up is measured against. With --stay it stays open, like a program the
// user goes on using.
#include <QApplication>
#include <QTimer>
#include <QWidget>

class FloorWindow : public QWidget {
public:
    bool stay = false;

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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FloorWindow window;
    window.stay = argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--stay");
    window.setWindowTitle(QStringLiteral("startup_floor"));
    window.resize(700, 400);
    window.show();
    return QApplication::exec();
}
