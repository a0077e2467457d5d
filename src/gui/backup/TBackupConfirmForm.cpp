/*
 * Builds the dialog that confirms a backup or a restore: a centred line of text, a bold wrapping
 * path label, and OK and Cancel buttons placed by fixed sizes. The constructor makes the controls,
 * SetTexts and SetPath fill them in, and every resize lays them out again. Every show centres the
 * window over the main window, keeps it on the screen and brings it forward. Path() returns the
 * path exactly as it was given, not the text the label shows.
 */
#include "gui/backup/TBackupConfirmForm.h"

#include "core/support/Language.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Colours.h"
#include "gui/support/Fonts.h"
#include "gui/support/WindowPlacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace natalium {

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 180;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;

} // namespace

TBackupConfirmForm::TBackupConfirmForm(const QString& text, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow)
{
    setFont(VerdanaFont());
    setPalette(WindowPalette(kWindowColour));
    // Without auto-fill the window palette's background colour would not be painted behind the
    // controls.
    setAutoFillBackground(true);

    LabelText = new QLabel(text, this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setAlignment(Qt::AlignCenter);
    LabelPath = new QLabel(this);
    LabelPath->setObjectName(QStringLiteral("LabelPath"));
    LabelPath->setAlignment(Qt::AlignCenter);
    // Plain text, so a path that contains markup characters is shown literally.
    LabelPath->setTextFormat(Qt::PlainText);
    LabelPath->setWordWrap(true);
    QFont bold = LabelPath->font();
    bold.setBold(true);
    LabelPath->setFont(bold);

    BtnOK = new TClrBtn(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetColors(kWindowColour, kButtonHoverColour);
    // Enter in the dialog presses OK.
    BtnOK->setDefault(true);
    // Cancel has no text until SetTexts gives it one in the interface language.
    BtnCancel = new TClrBtn(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetColors(kWindowColour, kButtonHoverColour);

    resize(kWidth, kHeight);
}

void TBackupConfirmForm::SetTexts(const QString& caption, const QString& languageCode)
{
    setWindowTitle(caption);
    BtnCancel->setText(
        QString::fromStdString(EnNl(languageCode.toStdString(), "Cancel", "Annuleren")));
}

void TBackupConfirmForm::SetPath(const QString& path)
{
    // A path has no blanks to wrap at; a long one may wrap after any "/".
    QString wrappable = path;
    // A zero-width space after each "/" gives word wrap a break point. For example "/a/b" becomes
    // "/", ZWSP, "a/", ZWSP, "b".
    wrappable.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    LabelPath->setText(wrappable);
    // The unaltered path is kept for Path(), so callers never see the inserted spaces.
    path_ = path;
}

void TBackupConfirmForm::LayOut()
{
    const int w = width();
    LabelText->setGeometry(0, 20, w, 24);
    LabelPath->setGeometry(0, 50, w, 48);
    // The buttons sit 10 pixels on either side of the centre. With w = 500, OK spans 140 to 240
    // and Cancel spans 260 to 360. With the height at 180, both tops are 180 - 30 - 25 = 125.
    const int centre = w / 2;
    const int top = height() - kButtonHeight - 25;
    BtnOK->setGeometry(centre - 10 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    BtnCancel->setGeometry(centre + 10, top, kButtonWidth, kButtonHeight);
}

void TBackupConfirmForm::PlaceOverMainWindow()
{
    const QScreen* screen =
        mainWindow_ != nullptr ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    // With no main window the primary screen is used, and with no screen at all a fixed 1024 by
    // 768 area.
    const QRect available = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The frame size is known only once the window is visible; before that the client size stands
    // in for it.
    const QSize outer = isVisible() ? frameGeometry().size() : size();
    QPoint place(available.left() + (available.width() - outer.width()) / 2,
                 available.top() + (available.height() - outer.height()) / 2);
    if (mainWindow_ != nullptr) {
        const QRect main = mainWindow_->frameGeometry();
        place = {main.left() + (main.width() - outer.width()) / 2,
                 main.top() + (main.height() - outer.height()) / 2};
    }
    // A window that would run past the bottom is moved up to 35 pixels above the bottom edge.
    if (place.y() + outer.height() > available.bottom())
        place.setY(available.height() - outer.height() - 35);
    // The clamps keep the window inside the area. When it is wider or taller than the area, the
    // max pins it to the left or top edge.
    place.setX(std::clamp(place.x(), available.left(),
                          std::max(available.left(), available.right() + 1 - outer.width())));
    place.setY(std::clamp(place.y(), available.top(),
                          std::max(available.top(), available.bottom() + 1 - outer.height())));
    move(place);
    FitOnScreen(*this);
}

void TBackupConfirmForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void TBackupConfirmForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // It is placed again on every show, because the main window may have moved since.
    PlaceOverMainWindow();
    raise();
    activateWindow();
}

} // namespace natalium
