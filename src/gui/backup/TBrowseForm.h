#pragma once
// The folder browser: a list of places, a folder tree and, in file mode, the files of the chosen
// folder. The settings dialog chooses the data folder with it, the backup its base folder and
// the restore the files to bring back.
#include "core/backup/DrivePlaces.h"
#include "gui/dialogs/QtUserDialogs.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QSplitter;
class QToolButton;

namespace natalium {

class ProgramSession;
class TBoom;
class TClrBtn;
class UserDialogs;

// Folder mode. On OK returns true and sets `folder` (ends in "/").
bool BrowseForFolder(QWidget* owner, ProgramSession& session, const std::string& startPath,
                     const std::string& mask, std::string& folder);

// File mode. On OK returns true, sets `folder` (ends in "/") and the selected file names.
bool BrowseForFiles(QWidget* owner, ProgramSession& session, const std::string& startPath,
                    const std::string& mask, bool multiSelect, std::string& folder,
                    std::vector<std::string>& fileNames);

struct BrowseRequest {
    std::string caption;
    std::string heading; // may break lines with CR LF
    std::string startPath;
    std::string mask = "*.*";
    bool fileMode = false;
    bool multiSelect = false;
};

struct BrowseResult {
    std::string folder;                     // ends in "/"
    std::vector<std::string> selectedFiles; // file mode, in list order
    std::string focusedFile;                // file mode: the file that has the focus
    // Folder plus the focused file on OK; the start path again on Cancel.
    std::string path;
};

// Shows the browser modally for `request`; true for OK.
bool Browse(QWidget* owner, ProgramSession& session, const BrowseRequest& request,
            BrowseResult& result);

class TBrowseForm : public QDialog {
    Q_OBJECT
public:
    // `places` gives the places of the drive list, read at every Prepare.
    using PlacesSource = std::function<std::vector<DrivePlace>()>;
    TBrowseForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent = nullptr,
                PlacesSource places = UserDrivePlaces);

    // Sets the window up for `request`: layout of the mode, texts, places, the tree opened at
    // the start path and, in file mode, the files of the selected folder.
    void Prepare(const BrowseRequest& request);

    // Prepare, then modal; true for OK with `result` filled in.
    bool Run(const BrowseRequest& request, BrowseResult& result);

    // What OK hands back for the current state.
    BrowseResult Result() const;

    QFrame* HeadingPanel = nullptr;
    QLabel* HeadingLabel = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* LeftPanel = nullptr;
    QComboBox* DriveList = nullptr;
    QToolButton* SpeedNew = nullptr;
    TBoom* Tree = nullptr;
    QListWidget* FileListBox = nullptr;
    QFrame* BottomPanel = nullptr;
    QLabel* PanelDirectory = nullptr;
    QLabel* LabelCount = nullptr;
    TClrBtn* BtnOk = nullptr;
    TClrBtn* BtnCancel = nullptr;

    void BtnOkClick();
    void BtnCancelClick();
    void SpeedNewClick();
    void DriveListChange(int index);

    const std::vector<DrivePlace>& Places() const { return places_; }
    // The path panel's text in full (the panel may show it shortened).
    const QString& PathText() const { return panelText_; }

public slots:
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    void LayOut();
    void OpenInTree(const std::string& path);
    void TreeSelectionChanged();
    void LoadFileList();
    void ShowCurrentPath();
    void ElidePathPanel();
    void UpdateCount();
    std::string Language() const;

    ProgramSession& session_;
    WindowDialogs dialogs_; // over this window
    BrowseRequest request_;
    PlacesSource placesSource_;
    std::vector<DrivePlace> places_;
    int currentPlace_ = -1;
    std::string path_;
    QString panelText_; // the path panel's full text
    bool prepared_ = false;
};

} // namespace natalium
