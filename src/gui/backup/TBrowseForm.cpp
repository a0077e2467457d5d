/*
 * Runs the modal folder and file browser. It is a heading, a splitter holding the drive list,
 * new-folder button and folder tree on the left and the file list on the right, and a bottom panel
 * with the path, the file count and OK and Cancel. Prepare reads the stored window layout and the
 * places, then opens the tree at the start path. Each change of the tree's selection reloads the
 * file list and the path panel, so path_ always follows the folder selected. BtnOkClick checks the
 * choice before accepting. done stores the window's place and splitter width however the dialog
 * closes. Browse, BrowseForFolder and BrowseForFiles wrap one run for callers.
 */
#include "gui/backup/TBrowseForm.h"

#include "core/app/ProgramSession.h"
#include "core/backup/BrowseLayout.h"
#include "core/backup/FolderTree.h"
#include "core/support/Language.h"
#include "gui/backup/TBoom.h"
#include "gui/dialogs/QtUserDialogs.h"
#include "gui/dialogs/TClrBtn.h"
#include "gui/support/Colours.h"
#include "gui/support/FocusFrame.h"
#include "gui/support/Fonts.h"
#include "gui/support/QtText.h"
#include "gui/support/WindowPlacement.h"
#include "platform/SystemInfo.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace natalium {

namespace {

constexpr int kHeadingHeight = 55;
constexpr int kBottomHeight = 86;
constexpr int kPathPanelHeight = 33;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kCountWidth = 110;
constexpr int kSplitterHandle = 7;
constexpr int kNewButtonWidth = 22;
constexpr int kNewButtonHeight = 21;
constexpr int kMessageMilliseconds = 10000;

// A file's name as it is on disk: a name that is not UTF-8 must still be found when copied.
constexpr int kFileNameRole = Qt::UserRole;

// Reads back the raw bytes that LoadFileList stored with the item, not the shown text.
std::string FileNameOf(const QListWidgetItem* item)
{
    return item->data(kFileNameRole).toByteArray().toStdString();
}

// Headings break their lines with CR LF, or the other way round.
QString HeadingText(const std::string& text)
{
    // "\n\r" too: a heading with the two the wrong way round still breaks once.
    QString heading = Q(text);
    heading.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    heading.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return WithNewlines(heading);
}

std::string Slashed(std::string folder)
{
    // For example "/home/u" becomes "/home/u/" and an empty string becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Lays out the drive list, the new-folder button and the tree whenever the left panel resizes.
class LeftPanelLayout : public QObject {
public:
    LeftPanelLayout(QWidget* panel, QComboBox* drives, QToolButton* newFolder, TBoom* tree)
        : QObject(panel), panel_(panel), drives_(drives), newFolder_(newFolder), tree_(tree)
    {
        // The filter is a child of the panel, so it is deleted with the panel.
        panel->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::Resize)
            Apply();
        // Returning false lets the panel handle its own resize as well.
        return false;
    }

    void Apply()
    {
        // The new-folder button sits 10 pixels from the right edge and the drive list takes the
        // rest. At a width of 200, newLeft is 168 and the drive list is 153 wide.
        const int width = panel_->width();
        const int newLeft = width - 10 - kNewButtonWidth;
        const int driveHeight = drives_->sizeHint().height();
        drives_->setGeometry(5, 4, std::max(20, newLeft - 10 - 5), driveHeight);
        newFolder_->setGeometry(newLeft, 4 + (driveHeight - kNewButtonHeight) / 2, kNewButtonWidth,
                                kNewButtonHeight);
        // The tree starts 5 pixels below the drive list and fills the rest of the panel; the max
        // calls stop negative sizes on a tiny panel.
        const int treeTop = 4 + driveHeight + 5;
        tree_->setGeometry(1, treeTop, std::max(0, width - 2),
                           std::max(0, panel_->height() - treeTop - 1));
    }

private:
    QWidget* panel_;
    QComboBox* drives_;
    QToolButton* newFolder_;
    TBoom* tree_;
};

} // namespace

TBrowseForm::TBrowseForm(ProgramSession& session, UserDialogs& dialogs, QWidget* parent,
                         PlacesSource places)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      session_(session), dialogs_(dialogs, this), placesSource_(std::move(places))
{
    setObjectName(QStringLiteral("TBrowseForm"));
    setModal(true);
    setFont(VerdanaFont());
    setPalette(WindowPalette(kWindowColour));
    setAutoFillBackground(true);
    CreateControls();
}

void TBrowseForm::CreateControls()
{
    HeadingPanel = new QFrame(this);
    HeadingPanel->setObjectName(QStringLiteral("HeadingPanel"));
    HeadingLabel = new QLabel(HeadingPanel);
    HeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    HeadingLabel->setAlignment(Qt::AlignCenter);
    HeadingLabel->setTextFormat(Qt::PlainText);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(kSplitterHandle);
    Splitter->setChildrenCollapsible(false);

    LeftPanel = new QWidget(Splitter);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setMinimumWidth(kMinimumBrowseSplitter);
    DriveList = new QComboBox(LeftPanel);
    DriveList->setObjectName(QStringLiteral("DriveList"));
    SpeedNew = new QToolButton(LeftPanel);
    SpeedNew->setObjectName(QStringLiteral("SpeedNew"));
    SpeedNew->setIcon(QIcon::fromTheme(QStringLiteral("folder-new"),
                                       style()->standardIcon(QStyle::SP_FileDialogNewFolder)));
    SpeedNew->setAutoRaise(true);
    ShowFocusFrame(*SpeedNew);
    Tree = new TBoom(LeftPanel);
    // It is not kept in a member; the panel owns it as its QObject parent.
    new LeftPanelLayout(LeftPanel, DriveList, SpeedNew, Tree);

    FileListBox = new QListWidget(Splitter);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    ShowFocusFrame(*Tree);
    ShowFocusFrame(*FileListBox);
    Splitter->addWidget(LeftPanel);
    Splitter->addWidget(FileListBox);
    // Extra width goes to the file list, and the left panel keeps its width.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);

    BottomPanel = new QFrame(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    PanelDirectory = new QLabel(BottomPanel);
    PanelDirectory->setObjectName(QStringLiteral("PanelDirectory"));
    PanelDirectory->setAlignment(Qt::AlignCenter);
    PanelDirectory->setTextFormat(Qt::PlainText);
    PanelDirectory->setAutoFillBackground(true);
    PanelDirectory->setFrameShape(QFrame::Panel);
    PanelDirectory->setFrameShadow(QFrame::Sunken);
    PanelDirectory->setPalette(WindowPalette(QColor(255, 255, 160)));
    LabelCount = new QLabel(BottomPanel);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    LabelCount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    BtnOk = new TClrBtn(QStringLiteral("Ok"), BottomPanel);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->SetColors(kWindowColour, kButtonHoverColour);
    BtnOk->setDefault(true);
    BtnCancel = new TClrBtn(BottomPanel);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetColors(kWindowColour, kButtonHoverColour);

    connect(BtnOk, &QPushButton::clicked, this, &TBrowseForm::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TBrowseForm::BtnCancelClick);
    connect(SpeedNew, &QToolButton::clicked, this, &TBrowseForm::SpeedNewClick);
    // activated fires only on a user's choice, not when OpenInTree sets the index in code.
    connect(DriveList, &QComboBox::activated, this, &TBrowseForm::DriveListChange);
    connect(Tree, &QTreeWidget::currentItemChanged, this, &TBrowseForm::TreeSelectionChanged);
    // Both signals update the path panel, because it adds the focused file only when that file is
    // also selected.
    connect(FileListBox, &QListWidget::currentItemChanged, this, &TBrowseForm::ShowCurrentPath);
    connect(FileListBox, &QListWidget::itemSelectionChanged, this, &TBrowseForm::ShowCurrentPath);
    connect(FileListBox, &QListWidget::itemDoubleClicked, this, &TBrowseForm::BtnOkClick);
}

std::string TBrowseForm::Language() const
{
    return session_.LanguageCode();
}

void TBrowseForm::Prepare(const BrowseRequest& request)
{
    request_ = request;
    // Every text is chosen between English and Dutch by this code.
    const std::string& code = Language();
    setWindowTitle(Q(request.caption));
    HeadingLabel->setText(HeadingText(request.heading));
    BtnCancel->setText(Q(EnNl(code, "Cancel", "Annuleren")));
    SpeedNew->setToolTip(Q(EnNl(code, "Create new Folder", "Maak nieuwe Map aan")));
    SpeedNew->setAccessibleName(SpeedNew->toolTip());
    // Named by the place it shows, like every drop-down list; this says what it is for.
    DriveList->setAccessibleDescription(Q(EnNl(code, "Drive", "Station")));
    Tree->setAccessibleName(Q(EnNl(code, "Folders", "Mappen")));
    FileListBox->setAccessibleName(Q(EnNl(code, "Files", "Bestanden")));

    // Folder mode and file mode each have their own stored layout.
    const BrowseLayout layout = ReadBrowseLayout(session_.Store(), request.fileMode);
    move(layout.geometry.left, layout.geometry.top);
    resize(layout.geometry.width, layout.geometry.height);
    // A stored place from a larger screen is brought back within this one.
    FitOnScreen(*this);

    // In folder mode only the left panel of the splitter is shown.
    FileListBox->setVisible(request.fileMode);
    LabelCount->setVisible(request.fileMode);
    FileListBox->setSelectionMode(request.multiSelect ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::SingleSelection);
    if (request.fileMode)
        Splitter->setSizes(
            {layout.splitter, std::max(1, width() - layout.splitter - kSplitterHandle)});

    places_ = placesSource_ ? placesSource_() : std::vector<DrivePlace>{};
    if (places_.empty())
        places_.push_back({"/", "/"});
    DriveList->clear();
    for (const DrivePlace& place : places_)
        DriveList->addItem(Q(place.text));

    std::string start = request.startPath.empty() ? Slashed(HomeFolder()) : request.startPath;
    // A relative start path is made absolute so the tree can walk it from a root.
    if (start.front() != '/') {
        std::error_code ec;
        start = std::filesystem::absolute(start, ec).string();
    }
    // This is provisional: OpenInTree ends in TreeSelectionChanged, which replaces path_ with the
    // folder reached.
    path_ = request.startPath;
    OpenInTree(start);

    // A start path that names a file of the list selects it.
    const std::string fileName = start.substr(start.find_last_of('/') + 1);
    if (request.fileMode && !fileName.empty()) {
        const QList<QListWidgetItem*> found =
            FileListBox->findItems(Q(fileName), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) {
            FileListBox->setCurrentItem(found.front());
            found.front()->setSelected(true);
        }
    }
    // From here on done may store the layout; a dialog closed before Prepare stores nothing.
    prepared_ = true;
    LayOut();
    ShowCurrentPath();
}

bool TBrowseForm::Run(const BrowseRequest& request, BrowseResult& result)
{
    Prepare(request);
    const bool ok = exec() == QDialog::Accepted;
    // The result is read after exec returns, while the widgets still hold the choice.
    result = Result();
    // On Cancel or close the path reported is the start path, whatever the tree shows.
    result.path = ok ? path_ : request.startPath;
    return ok;
}

BrowseResult TBrowseForm::Result() const
{
    BrowseResult result;
    result.folder = Tree->SelectedFolder();
    result.path = path_;
    if (!request_.fileMode)
        return result;
    // The selected file names are gathered in list order.
    for (int row = 0; row < FileListBox->count(); ++row)
        if (FileListBox->item(row)->isSelected())
            result.selectedFiles.push_back(FileNameOf(FileListBox->item(row)));
    if (const QListWidgetItem* focused = FileListBox->currentItem())
        result.focusedFile = FileNameOf(focused);
    return result;
}

void TBrowseForm::OpenInTree(const std::string& path)
{
    // The index from PlaceHolding is used directly into places_ just below, so it must be a valid
    // index.
    currentPlace_ = static_cast<int>(PlaceHolding(places_, path));
    DriveList->setCurrentIndex(currentPlace_);
    {
        // One file list load for the folder reached, not one for every step on the way.
        const QSignalBlocker quiet(Tree);
        Tree->OpenPath(places_[static_cast<std::size_t>(currentPlace_)].root, path);
    }
    // The selection changed with the tree's signals blocked, so the file list and path are brought
    // up to date here, once.
    TreeSelectionChanged();
}

void TBrowseForm::TreeSelectionChanged()
{
    path_ = Tree->SelectedFolder();
    // The file list follows the tree however its selection moved, so the folder shown and the
    // files listed always belong together.
    if (request_.fileMode)
        LoadFileList();
    ShowCurrentPath();
}

void TBrowseForm::LoadFileList()
{
    // Blocked so that clearing and refilling do not run ShowCurrentPath for each change;
    // TreeSelectionChanged runs it afterwards.
    const QSignalBlocker quiet(FileListBox);
    FileListBox->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const std::string& name : FileNamesMatching(Tree->SelectedFolder(), request_.mask)) {
        auto* item = new QListWidgetItem(icon, Q(name), FileListBox);
        item->setData(kFileNameRole, QByteArray::fromStdString(name));
    }
    // No file is focused after a reload, so the path panel shows only the folder until the user
    // picks a file.
    FileListBox->setCurrentItem(nullptr);
    UpdateCount();
}

void TBrowseForm::ShowCurrentPath()
{
    std::string text = Tree->SelectedFolder();
    const QListWidgetItem* current = FileListBox->currentItem();
    // The file name is added only when the focused file is also selected, since focus alone
    // chooses nothing.
    if (request_.fileMode && current != nullptr && current->isSelected())
        text += FileNameOf(current);
    panelText_ = Q(text);
    PanelDirectory->setToolTip(panelText_);
    ElidePathPanel();
}

void TBrowseForm::ElidePathPanel()
{
    // A long path loses its beginning, so the folder and file chosen stay readable.
    const int room = std::max(0, PanelDirectory->width() - 12);
    PanelDirectory->setText(
        PanelDirectory->fontMetrics().elidedText(panelText_, Qt::ElideLeft, room));
}

void TBrowseForm::UpdateCount()
{
    // The count is the number of entries in the list, that is, the files matching the mask.
    LabelCount->setText(QStringLiteral("  %1 bestanden").arg(FileListBox->count()));
}

void TBrowseForm::DriveListChange(int index)
{
    // A combo box can report -1, and an index past the places is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= places_.size())
        return;
    // Choosing the place already shown keeps the tree as it is rather than reopening it at its
    // root.
    if (index != currentPlace_)
        OpenInTree(places_[static_cast<std::size_t>(index)].root);
    UpdateCount();
    Tree->setFocus();
}

void TBrowseForm::BtnOkClick()
{
    const std::string& code = Language();
    // With no files listed the message is shown and the dialog still accepts, leaving path_ at the
    // selected folder.
    if (request_.fileMode && FileListBox->count() == 0) {
        dialogs_.ShowTimedMessage(
            kMessageMilliseconds,
            EnNl(code, "No files found.", "Er zijn geen bwestanden gevonden."), "");
        accept();
        return;
    }
    if (request_.fileMode && FileListBox->currentItem() == nullptr) {
        // The focus goes to the first file chosen, or to the first file when none is; moving
        // the focus chooses nothing.
        const QList<QListWidgetItem*> chosen = FileListBox->selectedItems();
        // The lowest row among the chosen files, found by comparing rows, since selectedItems need
        // not be in list order.
        const int first =
            chosen.isEmpty()
                ? 0
                : FileListBox->row(*std::min_element(
                      chosen.begin(), chosen.end(), [this](QListWidgetItem* a, QListWidgetItem* b) {
                          return FileListBox->row(a) < FileListBox->row(b);
                      }));
        // NoUpdate moves the focus without changing which files are selected.
        FileListBox->setCurrentRow(first, QItemSelectionModel::NoUpdate);
    }
    if (request_.fileMode && FileListBox->selectedItems().isEmpty()) {
        // The caller acts on the files chosen: with none, a file nobody chose would stand in
        // for them. The window stays, with the focus on the files, for the user to choose.
        FileListBox->setFocus();
        dialogs_.ShowTimedMessage(
            kMessageMilliseconds,
            EnNl(code, "No file has been selected.", "Er is geen bestand geselecteerd."),
            EnNl(code, "Select the right Files and click OK.",
                 "Selecteer de juiste bestanden en klik op OK."));
        return;
    }
    // The accepted path is the selected folder plus the focused file's raw name, if any.
    path_ = Tree->SelectedFolder();
    if (request_.fileMode && FileListBox->currentItem() != nullptr)
        path_ += FileNameOf(FileListBox->currentItem());
    accept();
}

void TBrowseForm::BtnCancelClick()
{
    // Cancel reports the start path, as Run also does for any rejection.
    path_ = request_.startPath;
    reject();
}

void TBrowseForm::SpeedNewClick()
{
    const std::string& code = Language();
    std::string name;
    if (!dialogs_.AskText(
            name, EnNl(code, "Enter Name of new Folder:", "Geef de naam van de nieuwe map:"),
            EnNl(code, "New Folder", "Nieuwe map")))
        return;
    // Leading and trailing spaces are trimmed. A name of only spaces becomes empty, because erase
    // from npos + 1 wraps to 0.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string parent = Tree->SelectedFolder();
    std::string error;
    switch (CreateNewFolder(parent, name, error)) {
    case NewFolderResult::Created:
        // The tree is reopened from the place's root and walks down to the new folder, so the new
        // folder is read and selected.
        OpenInTree(parent + name + "/");
        break;
    case NewFolderResult::AlreadyExists:
        dialogs_.ShowCaptionedMessage(
            EnNl(code, "Folder already exists.", "Deze map bestaat reeds."), "Open Error");
        break;
    case NewFolderResult::InvalidName:
        dialogs_.ShowMessage(EnNl(code, "A folder cannot be named \"", "Een map kan niet \"") +
                             name + EnNl(code, "\".", "\" heten."));
        break;
    case NewFolderResult::Failed:
        dialogs_.ShowMessage(
            EnNl(code, "The folder could not be created:\r", "De map kon niet worden gemaakt:\r") +
            error);
        break;
    }
}

// accept, reject, Escape and the close button all end here, so the layout is stored however the
// dialog closes.
void TBrowseForm::done(int result)
{
    BrowseLayout layout;
    // What a small screen made of the window is not stored: only what the user did.
    const QPoint place = PlaceToStore(*this);
    const QSize size = SizeToStore(*this);
    layout.geometry = {place.y(), place.x(), size.width(), size.height()};
    // The stored splitter width is never below the panel's minimum width.
    layout.splitter = std::max(kMinimumBrowseSplitter, LeftPanel->width());
    std::string error; // the place of a window is not worth a message
    if (prepared_)
        StoreBrowseLayout(session_.Store(), request_.fileMode, layout, error);
    QDialog::done(result);
}

void TBrowseForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void TBrowseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The tree has the focus when the dialog opens, so keyboard use starts with the folders.
    Tree->setFocus();
    // Its frame known now, the window is kept within the screen once more.
    QTimer::singleShot(0, this, [this] { FitOnScreen(*this); });
}

void TBrowseForm::LayOut()
{
    const int w = width();
    const int h = height();
    HeadingPanel->setGeometry(0, 0, w, kHeadingHeight);
    HeadingLabel->setGeometry(0, 0, w, kHeadingHeight);
    // The splitter fills the space between the heading and the bottom panel, never with a negative
    // height.
    Splitter->setGeometry(0, kHeadingHeight, w, std::max(0, h - kHeadingHeight - kBottomHeight));
    BottomPanel->setGeometry(0, h - kBottomHeight, w, kBottomHeight);
    PanelDirectory->setGeometry(0, 0, w, kPathPanelHeight);
    ElidePathPanel();

    const bool fileMode = request_.fileMode;
    const int countWidth = fileMode ? kCountWidth : 0;
    // The two gaps before the buttons and the one after them share the free width equally. At w =
    // 600 in file mode the gap is (600 - 110 - 220) / 3 = 90, so OK starts at 200 and Cancel at
    // 400.
    const int gap = std::max(0, (w - countWidth - 2 * kButtonWidth) / 3);
    // The buttons are centred in the part of the bottom panel below the path: 33 + (86 - 33 - 30)
    // / 2 = 44.
    const int buttonTop = kPathPanelHeight + (kBottomHeight - kPathPanelHeight - kButtonHeight) / 2;
    LabelCount->setGeometry(0, buttonTop, kCountWidth, kButtonHeight);
    BtnOk->setGeometry(countWidth + gap, buttonTop, kButtonWidth, kButtonHeight);
    BtnCancel->setGeometry(countWidth + gap + kButtonWidth + gap, buttonTop, kButtonWidth,
                           kButtonHeight);
}

bool Browse(QWidget* owner, ProgramSession& session, const BrowseRequest& request,
            BrowseResult& result)
{
    // The dialogs ask the session for the language each time, and they live only for this one run.
    QtUserDialogs dialogs([&session] { return session.LanguageCode(); });
    TBrowseForm form(session, dialogs, owner);
    return form.Run(request, result);
}

bool BrowseForFolder(QWidget* owner, ProgramSession& session, const std::string& startPath,
                     const std::string& mask, std::string& folder)
{
    const std::string& code = session.LanguageCode();
    BrowseRequest request;
    request.caption = session.App().productName + EnNl(code, " - Change the Path for the Data.",
                                                       " - Plaats voor Gegevens wijzigen.");
    request.heading = EnNl(code, "Select the Path for the Data\r\nand click OK.",
                           "Selecteer het pad voor de bestanden\r\nen klik op OK.");
    request.startPath = startPath;
    request.mask = mask;
    BrowseResult result;
    if (!Browse(owner, session, request, result))
        return false;
    // Only the folder is handed back; the path and the files of the result are not used here.
    folder = result.folder;
    return true;
}

bool BrowseForFiles(QWidget* owner, ProgramSession& session, const std::string& startPath,
                    const std::string& mask, bool multiSelect, std::string& folder,
                    std::vector<std::string>& fileNames)
{
    const std::string& code = session.LanguageCode();
    BrowseRequest request;
    request.caption =
        session.App().productName + EnNl(code, " - Choose Files", " - Kies bestanden");
    request.heading = EnNl(code, "Select the right Files and click OK.",
                           "Selecteer de juiste bestanden en klik op OK.");
    request.startPath = startPath;
    request.mask = mask;
    // File mode shows the file list; multiSelect decides whether more than one file can be chosen.
    request.fileMode = true;
    request.multiSelect = multiSelect;
    BrowseResult result;
    if (!Browse(owner, session, request, result))
        return false;
    folder = result.folder;
    // The names are those selected when OK was pressed. When the folder listed no files the call
    // still returns true, with an empty list.
    fileNames = result.selectedFiles;
    return true;
}

} // namespace natalium
