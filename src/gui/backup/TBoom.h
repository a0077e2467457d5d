#pragma once
// The folder tree of the browser: the folders below one place, read only when a node is opened.
// Every folder node starts with a "..." placeholder child so that it shows an expand button
// before its subfolders are read.
#include <QTreeWidget>

#include <string>

namespace natalium {

class TBoom : public QTreeWidget {
    Q_OBJECT
public:
    explicit TBoom(QWidget* parent = nullptr);

    // Clears the tree, makes `root` (ending in "/") its root node, reads the root's folders and
    // walks down to `path` (NavigateToPath).
    void OpenPath(const std::string& root, const std::string& path);

    // Selects the deepest existing folder on `path` below the root, opening the nodes on the way.
    void NavigateToPath(const std::string& path);

    // The selected node's folder, ending in "/"; the root when nothing is selected.
    std::string SelectedFolder() const;

    const std::string& Root() const { return root_; }

    static QString PlaceholderText() { return QStringLiteral("..."); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Scrolls sideways so that the selected folder's name is in view: a deep folder's name
    // starts far to the right, beyond what a vertical scroll brings into view.
    void ShowSelectedSideways();
    void ShowSelectedSidewaysSoon();

    QTreeWidgetItem* AddFolderNode(QTreeWidgetItem* parent, const QString& label,
                                   const std::string& folder);
    void LoadSubfolders(QTreeWidgetItem* node);
    static std::string FolderOf(const QTreeWidgetItem* node);

    std::string root_;
};

} // namespace natalium
