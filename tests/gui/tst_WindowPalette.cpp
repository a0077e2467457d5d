// The palette every window takes: each text colour readable on the surface it is drawn on, for
// the program's own backgrounds and for a desktop's face colour, light or dark; and the coloured
// button, whose default text colour comes from the palette in effect when it is drawn.
#include "../WcagContrast.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Colours.h"

#include <QApplication>
#include <QTest>

using namespace natalium;
using natalium::test::Contrast;
using natalium::test::kMinimumTextContrast;

class tst_WindowPalette : public QObject {
    Q_OBJECT

private slots:
    void textIsReadableOnItsSurface_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("paper");
        QTest::newRow("window on white") << kWindowColour << QColor(Qt::white);
        QTest::newRow("window on window") << kWindowColour << kWindowColour;
        QTest::newRow("editor cells") << kWindowColour << QColor(255, 255, 221);
        QTest::newRow("lists window") << QColor(255, 255, 200) << QColor(Qt::white);
        QTest::newRow("path panel") << QColor(255, 255, 160) << QColor(Qt::white);
        // Where black and white text contrast about equally.
        QTest::newRow("middle grey") << QColor(118, 118, 118) << QColor(119, 119, 119);
        QTest::newRow("dark face") << QColor(50, 50, 50) << QColor(50, 50, 50);
        QTest::newRow("dark desktop around light pages")
            << QColor(50, 50, 50) << QColor(255, 255, 227);
    }

    void textIsReadableOnItsSurface()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, paper);
        const QPalette palette = WindowPalette(background, paper);
        QCOMPARE(palette.color(QPalette::Window), background);
        QCOMPARE(palette.color(QPalette::Base), paper);
        const struct {
            QPalette::ColorRole text;
            QPalette::ColorRole surface;
        } pairs[] = {{QPalette::WindowText, QPalette::Window},
                     {QPalette::ButtonText, QPalette::Button},
                     {QPalette::Text, QPalette::Base},
                     {QPalette::Text, QPalette::AlternateBase},
                     {QPalette::PlaceholderText, QPalette::Base},
                     {QPalette::Link, QPalette::Base},
                     {QPalette::LinkVisited, QPalette::Base},
                     {QPalette::HighlightedText, QPalette::Highlight},
                     {QPalette::ToolTipText, QPalette::ToolTipBase}};
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (const auto& pair : pairs) {
                const double ratio =
                    Contrast(palette.color(group, pair.text), palette.color(group, pair.surface));
                QVERIFY2(ratio >= kMinimumTextContrast,
                         qPrintable(QStringLiteral("role %1 on %2: %3:1")
                                        .arg(pair.text)
                                        .arg(pair.surface)
                                        .arg(ratio, 0, 'f', 2)));
            }
        }
    }

    void clrBtnTextFollowsThePaletteItIsDrawnWith()
    {
        // A dark desktop: the button is made there, and its window then takes its own palette.
        const QPalette desktop = QApplication::palette();
        QPalette dark = desktop;
        dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
        dark.setColor(QPalette::Button, QColor(50, 50, 50));
        QApplication::setPalette(dark);
        QWidget window;
        auto* button = new TClrBtn(QStringLiteral("OK"), &window);
        button->setGeometry(10, 10, 104, 28);
        button->SetColors(kWindowColour, kButtonHoverColour);
        QCOMPARE(button->ForeColor(), QColor(240, 240, 240));
        window.setPalette(WindowPalette(kWindowColour));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(button->ForeColor(), QColor(Qt::black));
        QCOMPARE(button->BackColor(), kWindowColour);
        bool blackCaption = false;
        const QImage image = button->grab().toImage();
        for (int x = 0; x < image.width() && !blackCaption; ++x)
            for (int y = 0; y < image.height() && !blackCaption; ++y)
                blackCaption = image.pixelColor(x, y) == QColor(Qt::black);
        QVERIFY(blackCaption);

        // A colour of its own stays, whatever the palette; an unset face is the palette's.
        button->SetForeColor(Qt::darkBlue);
        window.setPalette(WindowPalette(QColor(255, 255, 200)));
        QCOMPARE(button->ForeColor(), QColor(Qt::darkBlue));
        button->SetBackColor(QColor());
        QCOMPARE(button->BackColor(), QColor(255, 255, 200));
        QApplication::setPalette(desktop);
    }
};

QTEST_MAIN(tst_WindowPalette)
#include "tst_WindowPalette.moc"
