#pragma once
// The small window in which a backup or a restore is confirmed: a line of text, the folder or
// file concerned, OK and Cancel. Both kinds stand centred over the main window.
#include <QDialog>

class QLabel;

namespace natalium {

class TClrBtn;

class TBackupConfirmForm : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is the window it stands over (and its parent).
    TBackupConfirmForm(const QString& text, QWidget* mainWindow);

    // Caption and button texts in the interface language ("ENU" or "NLD").
    void SetTexts(const QString& caption, const QString& languageCode);
    void SetPath(const QString& path);
    const QString& Path() const { return path_; }

    // Centres the window over the main window and keeps it on the screen.
    void PlaceOverMainWindow();

    QLabel* LabelText = nullptr;
    QLabel* LabelPath = nullptr;
    TClrBtn* BtnOK = nullptr;
    TClrBtn* BtnCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LayOut();

    QWidget* mainWindow_;
    QString path_;
};

} // namespace natalium
