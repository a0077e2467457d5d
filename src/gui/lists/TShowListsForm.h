#pragma once
// The lists window: the year calendar or the list of all names as an editable document, with
// buttons that print it, open it in the user's word processor or mail it. What the user types
// into the document is what these actions use.
#include "core/lists/ListDocument.h"
#include "core/lists/RichText.h"
#include "core/support/UserDialogs.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QPrinter;
class QTextEdit;
class QThread;
class QTimer;

namespace natalium {

class ProgramSession;
class TClrBtn;

class TShowListsForm : public QDialog {
    Q_OBJECT
public:
    // What the window needs of the main window, which outlives it.
    struct MainWindowHooks {
        std::function<std::string()> caption; // the main window's current caption
    };

    // Reads its position and height from "Defaults"; writes them back when destroyed.
    TShowListsForm(ProgramSession& session, UserDialogs& dialogs, MainWindowHooks hooks,
                   QWidget* parent = nullptr);
    ~TShowListsForm() override;

    // Build the document and show the window modally; return when it closes.
    void ShowYearCalendar();
    void ShowNameList();

    // Builds the document into the text control without showing the window. False when a
    // date could not be read (the message was shown; the window is not to be shown).
    bool BuildList(ListKind kind);

    // The three actions and the printer check of the first paint.
    void PrintBtnClick();
    void WordBtnClick();
    void MailBtnClick();
    void CheckPrinter();
    // Collects the mail helpers that ended and tells of those that failed.
    void WatchMail();

    // The document as the text control holds it now.
    RichDocument EditedDocument() const;
    // Writes the working file from the edited document; reports a failure to the user.
    bool SaveListToTemp();

    // The text control's font (Verdana, 15 pixels), the font the dot leaders are measured in.
    static QFont ListFont();
    // Measures texts in ListFont, in pixels. Keep it no longer than the application object.
    static TextWidth ListTextWidth();
    // The locale's long month names.
    static MonthNames LongMonthNames();

    bool StoreGeometry(std::string& error) const;

    // Controls, named as the help refers to them.
    QFrame* Panel1 = nullptr;
    TClrBtn* PrintBtn = nullptr;
    TClrBtn* WordBtn = nullptr;
    TClrBtn* MailBtn = nullptr;
    TClrBtn* CloseBtn = nullptr;
    QTextEdit* RichEdit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormResize();
    void ShowList(ListKind kind);
    void MailFailed(bool started, int exitStatus);

    ProgramSession& session_;
    WindowDialogs dialogs_; // over this window
    MainWindowHooks hooks_;
    bool firstPaintDone_ = false;
    QTimer* mailWatch_ = nullptr;
    std::vector<int> mailRuns_;   // the mail helpers still running
    QThread* wordOpen_ = nullptr; // finding and starting the word processor
    TextWidth listTextWidth_;     // measures in ListFont, made at the first build
};

} // namespace natalium
