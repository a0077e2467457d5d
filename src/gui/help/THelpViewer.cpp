/*
 * The help window. A toolbar with Back, Forward and Contents sits above a splitter that holds a
 * contents tree and a THelpBrowser. OpenFile opens the ChmFile member once per path, hands it to
 * the browser and fills the tree from its table of contents; ShowContext maps a context number to
 * a page and falls back to the default page. The browser's sourceChanged signal keeps the tree
 * selection and the buttons in step, and clicks in the tree go through ShowPage, so the browser
 * history holds every page shown. Texts follow SetLanguageCode and are rebuilt by ApplyTexts,
 * which also takes the window title from the open file.
 */
#include "gui/help/THelpViewer.h"

#include "core/support/Language.h"
#include "gui/help/THelpBrowser.h"
#include "gui/support/AccessibleRole.h"
#include "gui/support/Colours.h"
#include "gui/support/FocusFrame.h"
#include "gui/support/WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <vector>

namespace natalium {
namespace {

// Each tree item stores its page path under this role; UserRole + 1 stays clear of Qt's own roles.
constexpr int kPathRole = Qt::UserRole + 1;

QString Text(std::string_view code, std::string_view english, std::string_view dutch)
{
    return QString::fromStdString(EnNl(code, english, dutch));
}

} // namespace

THelpViewer::THelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("THelpViewer"));
    // The desktop's own surfaces, as a help viewer has them, with text and selection colours
    // chosen to be read on them.
    const QPalette desktop = QApplication::palette();
    setPalette(WindowPalette(desktop.color(QPalette::Window), desktop.color(QPalette::Base)));
    // A window of its own to a screen reader, not a filler inside some other window.
    SetAccessibleRole(*this, QAccessible::Window);
    // The 290 and 610 of the splitter below add up to this width of 900.
    resize(900, 620);

    toolBar_ = new QToolBar(this);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The texts stay empty here; ApplyTexts fills them in the current language.
    back_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString());
    forward_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString());
    home_ = toolBar_->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // The buttons are reached with Tab too, in the order they stand, before the contents and
    // the page.
    QWidget* previous = nullptr;
    // After the loop `previous` is the Home button, which is then chained to the contents and the
    // page.
    for (QAction* action : {back_, forward_, home_}) {
        QWidget* button = toolBar_->widgetForAction(action);
        button->setFocusPolicy(Qt::TabFocus);
        ShowFocusFrame(*button);
        if (previous != nullptr)
            setTabOrder(previous, button);
        previous = button;
    }

    splitter_ = new QSplitter(Qt::Horizontal, this);
    contents_ = new QTreeWidget(splitter_);
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    ShowFocusFrame(*contents_);
    browser_ = new THelpBrowser(splitter_);
    // Paper in the pages' own colour: the list bullets take the text colour chosen for it.
    browser_->setPalette(WindowPalette(desktop.color(QPalette::Window), kWindowColour));
    // The contents keep their width when the window grows; the page takes all extra space.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({290, 610});
    setTabOrder(previous, contents_);
    setTabOrder(contents_, browser_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(splitter_, 1);

    // Escape and Ctrl+W close the window, from wherever in it the keyboard is.
    auto* closeWindow = new QAction(this);
    closeWindow->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // With WindowShortcut, Escape and Ctrl+W work whichever child has the focus.
    closeWindow->setShortcutContext(Qt::WindowShortcut);
    addAction(closeWindow);
    connect(closeWindow, &QAction::triggered, this, &QWidget::close);

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, this, &THelpViewer::ShowDefaultPage);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // The browser announces the new page before source() gives it: take the page from the
    // signal, or the contents would highlight the page before.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
        SelectInContents(THelpBrowser::PagePath(source));
        UpdateButtons();
    });
    const auto openItem = [this](QTreeWidgetItem* item) {
        const QString path = item->data(0, kPathRole).toString();
        // Headings without a page are skipped, and so is the page already shown, so that a click
        // that raises both itemClicked and itemActivated adds only one history entry.
        if (!path.isEmpty() && path != CurrentPage())
            ShowPage(path);
    };
    connect(contents_, &QTreeWidget::itemActivated, this, openItem);
    connect(contents_, &QTreeWidget::itemClicked, this, openItem);

    ApplyTexts();
    UpdateButtons();
}

THelpViewer::~THelpViewer() = default;

void THelpViewer::SetLanguageCode(std::string_view languageCode)
{
    // Any code that is not Dutch becomes English.
    languageCode_ = std::string(IsDutch(languageCode) ? kDutch : kEnglish);
    browser_->SetLanguageCode(languageCode_);
    ApplyTexts();
}

void THelpViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitOnScreen(*this);
}

void THelpViewer::ApplyTexts()
{
    back_->setText(Text(languageCode_, "Back", "Terug"));
    forward_->setText(Text(languageCode_, "Forward", "Vooruit"));
    home_->setText(Text(languageCode_, "Contents", "Inhoud"));
    back_->setToolTip(back_->text());
    forward_->setToolTip(forward_->text());
    home_->setToolTip(Text(languageCode_, "Back to the first page", "Terug naar de eerste pagina"));
    contents_->setAccessibleName(Text(languageCode_, "Table of contents", "Inhoudsopgave"));
    browser_->setAccessibleName(Text(languageCode_, "Help page", "Helppagina"));
    // The file's own title is used when it has one, else the fixed caption.
    const QString title = file_.IsOpen() && !file_.Title().empty()
                              ? QString::fromStdString(file_.Title())
                              : Text(languageCode_, "Natalium - Help", "Natalium - Help");
    setWindowTitle(title);
}

bool THelpViewer::OpenFile(const QString& path)
{
    // An already open file with the same path is kept as it is, with its tree and history.
    if (file_.IsOpen() && QString::fromStdString(file_.Path()) == path)
        return true;
    // The browser is detached and the tree cleared before Open, so neither keeps pointing at the
    // file being replaced, even when opening fails.
    browser_->SetFile(nullptr);
    contents_->clear();
    std::string error;
    if (!file_.Open(path.toStdString(), error)) {
        fileError_ = Text(languageCode_, "The help file %1 cannot be opened: %2",
                          "Het help-bestand %1 kan niet worden geopend: %2")
                         .arg(path, QString::fromStdString(error));
        ApplyTexts();
        return false;
    }
    fileError_.clear();
    browser_->SetFile(&file_);
    FillContents();
    ApplyTexts();
    return true;
}

bool THelpViewer::ShowContext(int context)
{
    if (!file_.IsOpen())
        return false;
    const std::optional<std::string> page =
        context > 0 ? file_.PageForContext(static_cast<std::uint32_t>(context)) : std::nullopt;
    if (!page) {
        ShowDefaultPage();
        return false;
    }
    ShowPage(QString::fromStdString(*page));
    return true;
}

void THelpViewer::ShowPage(const QString& path)
{
    if (!file_.IsOpen())
        return;
    browser_->setSource(THelpBrowser::PageUrl(path), QTextDocument::HtmlResource);
}

void THelpViewer::ShowDefaultPage()
{
    if (!file_.IsOpen())
        return;
    std::string page = file_.DefaultPage();
    // A recorded default page is used only when the file really contains it.
    if (page.empty() || !file_.Exists(page)) {
        // No usable default recorded: the first page of the contents, else the first page.
        page.clear();
        for (const ChmTocEntry& entry : file_.TableOfContents()) {
            if (!entry.local.empty()) {
                page = entry.local;
                break;
            }
        }
        if (page.empty()) {
            for (const std::string& candidate : file_.ListFiles()) {
                // The first .htm or .html name in the order ListFiles gives.
                if (candidate.ends_with(".htm") || candidate.ends_with(".html")) {
                    page = candidate;
                    break;
                }
            }
        }
    }
    if (!page.empty())
        ShowPage(QString::fromStdString(page));
}

QString THelpViewer::CurrentPage() const
{
    return THelpBrowser::PagePath(browser_->source());
}

QString THelpViewer::PageTitle() const
{
    // The text of the page's title element, empty when it has none.
    return browser_->document()->metaInformation(QTextDocument::DocumentTitle);
}

QString THelpViewer::PageHeading() const
{
    // The first block with any heading level, from the top of the page.
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0)
            return block.text();
    }
    return {};
}

void THelpViewer::FillContents()
{
    contents_->clear();
    std::vector<QTreeWidgetItem*> parents;
    // `parents` holds the chain of last items per depth: for depths 0,1,1,0 the first item is top
    // level, the second goes under it, the list is cut to one so the third also goes under the
    // first, and the fourth is cut to none and becomes top level. A jump from depth 0 to 2 nests
    // only one level.
    for (const ChmTocEntry& entry : file_.TableOfContents()) {
        const auto depth = static_cast<std::size_t>(entry.depth);
        if (parents.size() > depth)
            parents.resize(depth);
        QTreeWidgetItem* item =
            parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromStdString(entry.name));
        item->setData(0, kPathRole, QString::fromStdString(entry.local));
        parents.push_back(item);
    }
    contents_->expandAll();
}

void THelpViewer::SelectInContents(const QString& current)
{
    QTreeWidgetItemIterator it(contents_);
    while (*it != nullptr) {
        const QString path = (*it)->data(0, kPathRole).toString();
        // The fragment is dropped and case ignored, so "Main.htm#a" in the contents matches the
        // page "/main.htm" only if both carry the leading slash.
        if (path.section(QLatin1Char('#'), 0, 0).compare(current, Qt::CaseInsensitive) == 0) {
            // Signals are blocked so that moving the selection sends no tree signals while the
            // browser is the one that moved.
            const QSignalBlocker blocker(contents_);
            contents_->setCurrentItem(*it);
            contents_->scrollToItem(*it);
            return;
        }
        ++it;
    }
    // A page that is not in the contents leaves no item selected.
    contents_->clearSelection();
}

void THelpViewer::UpdateButtons()
{
    back_->setEnabled(browser_->isBackwardAvailable());
    forward_->setEnabled(browser_->isForwardAvailable());
    // Home stays disabled until a file is open, since ShowDefaultPage does nothing without one.
    home_->setEnabled(file_.IsOpen());
}

} // namespace natalium
