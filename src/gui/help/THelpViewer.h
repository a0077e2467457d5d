#pragma once
// The help window: the pages of a compiled help file (.chm) with a table of contents beside
// them, Back, Forward and Home buttons, and the page of a help context number on request. A
// number the file does not know shows the file's default page, so a request never ends in an
// empty window.
#include "platform/ChmFile.h"

#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

class QAction;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace natalium {

class THelpBrowser;

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);
    ~THelpViewer() override;

    // Button texts and notices in English or Dutch ("ENU" / "NLD").
    void SetLanguageCode(std::string_view languageCode);

    // Opens the help file (nothing happens when it is already open). On failure returns false;
    // FileError() then says why and the viewer shows nothing.
    bool OpenFile(const QString& path);
    QString FileError() const { return fileError_; }
    const ChmFile& File() const { return file_; }

    // Shows the page of the context number; true when the file knows the number, otherwise
    // the default page is shown and the result is false.
    bool ShowContext(int context);
    // Shows a page by its path inside the file ("/main.htm").
    void ShowPage(const QString& path);
    void ShowDefaultPage();

    QString CurrentPage() const; // path inside the file, "/main.htm"
    QString PageTitle() const;   // the <title> of the page shown
    QString PageHeading() const; // the text of the page's first heading

    THelpBrowser* Browser() const { return browser_; }
    QTreeWidget* Contents() const { return contents_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillContents();
    void SelectInContents(const QString& page);
    void UpdateButtons();
    void ApplyTexts();

    ChmFile file_;
    QString fileError_;
    std::string languageCode_ = "ENU";
    QToolBar* toolBar_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    THelpBrowser* browser_ = nullptr;
};

} // namespace natalium
