#include "gui/backup/TBoom.h"

#include "core/backup/FolderTree.h"
#include "gui/support/QtText.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace natalium {

namespace {

constexpr int kFolderRole = Qt::UserRole;
constexpr int kPlaceholderRole = Qt::UserRole + 1;

bool IsPlaceholder(const QTreeWidgetItem* item)
{
    return item != nullptr && item->data(0, kPlaceholderRole).toBool();
}

} // namespace

TBoom::TBoom(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TBoom"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false); // the folders come sorted
    setExpandsOnDoubleClick(true);
    // One column as wide as its longest shown name, wider than the view when need be, so that
    // a long name gets a scroll bar rather than being cut off.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        if (IsPlaceholder(node->child(0)))
            LoadSubfolders(node);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { ShowSelectedSidewaysSoon(); });
}

void TBoom::ShowSelectedSideways()
{
    const QTreeWidgetItem* node = currentItem();
    if (node == nullptr)
        return;
    // The column and the scroll range must fit the names now shown before the range is used.
    executeDelayedItemsLayout();
    header()->resizeSections(QHeaderView::ResizeToContents);
    updateGeometries();
    const QRect rect = visualItemRect(node);
    const int width = viewport()->width();
    // In view: its start is on screen and as much of the name as fits in half the view.
    const int nameWidth = std::min(rect.width(), width / 2);
    if (rect.left() >= 0 && rect.left() + nameWidth <= width)
        return;
    QScrollBar* sideways = horizontalScrollBar();
    // One step of indentation stays in view, so the branch it hangs from can be seen.
    sideways->setValue(std::max(0, sideways->value() + rect.left() - indentation()));
}

void TBoom::ShowSelectedSidewaysSoon()
{
    ShowSelectedSideways();
    // Once the window is laid out the view may have another width.
    QTimer::singleShot(0, this, [this] { ShowSelectedSideways(); });
}

void TBoom::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    ShowSelectedSidewaysSoon();
}

void TBoom::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    ShowSelectedSidewaysSoon();
}

QTreeWidgetItem* TBoom::AddFolderNode(QTreeWidgetItem* parent, const QString& label,
                                      const std::string& folder)
{
    auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, label);
    // The path keeps its bytes as they are: a name that is not UTF-8 must still be found.
    node->setData(0, kFolderRole, QByteArray::fromStdString(folder));
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    auto* placeholder = new QTreeWidgetItem(node);
    placeholder->setText(0, PlaceholderText());
    placeholder->setData(0, kPlaceholderRole, true);
    return node;
}

void TBoom::LoadSubfolders(QTreeWidgetItem* node)
{
    const QList<QTreeWidgetItem*> old = node->takeChildren();
    qDeleteAll(old);
    const std::string folder = FolderOf(node);
    for (const std::string& name : SubfolderNames(folder))
        AddFolderNode(node, Q(name), folder + name + "/");
}

std::string TBoom::FolderOf(const QTreeWidgetItem* node)
{
    return node->data(0, kFolderRole).toByteArray().toStdString();
}

void TBoom::OpenPath(const std::string& root, const std::string& path)
{
    root_ = root;
    clear();
    QTreeWidgetItem* top = AddFolderNode(nullptr, Q(root), root);
    LoadSubfolders(top);
    top->setExpanded(true);
    setCurrentItem(top);
    NavigateToPath(path);
}

void TBoom::NavigateToPath(const std::string& path)
{
    QTreeWidgetItem* node = topLevelItem(0);
    if (node == nullptr)
        return;
    for (const std::string& name : DeepestExistingFolders(root_, path)) {
        QTreeWidgetItem* next = nullptr;
        const std::string folder = FolderOf(node) + name + "/";
        for (int i = 0; i < node->childCount() && next == nullptr; ++i)
            if (!IsPlaceholder(node->child(i)) && FolderOf(node->child(i)) == folder)
                next = node->child(i);
        if (next == nullptr) // appeared since the node was read
            break;
        node = next;
        // Read here, not through the expand signal: callers may hold the tree's signals back.
        if (IsPlaceholder(node->child(0)))
            LoadSubfolders(node);
        node->setExpanded(true);
    }
    setCurrentItem(node);
    scrollToItem(node);
    ShowSelectedSidewaysSoon(); // the tree's signals may be held back
}

std::string TBoom::SelectedFolder() const
{
    const QTreeWidgetItem* node = currentItem();
    if (node == nullptr || IsPlaceholder(node))
        return root_;
    return FolderOf(node);
}

} // namespace natalium
