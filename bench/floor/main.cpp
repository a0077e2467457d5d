// The least Qt program that shows one window and quits after its first paint: the floor that
// Natalium's own start-up is measured against.
#include <QApplication>
#include <QTimer>
#include <QWidget>

class FloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_) {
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
    window.resize(700, 400);
    window.show();
    return QApplication::exec();
}
