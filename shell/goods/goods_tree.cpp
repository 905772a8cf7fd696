/*
 * Builds the folder tree branch by branch and turns a selection into a folder for the list. A
 * folder item carries its path and, once read, a filled mark; the desktop and computer items carry
 * the mark but no path. Opening a branch by hand or through the walk goes through ExpandItem,
 * which reads it once. OpenAtPath lends the walk an adapter over the items, then selects the item
 * found, and OnSelection reports its folder.
 */
#include "shell/goods/goods_tree.h"

#include <QHeaderView>

#include "platform/folder_tree.h"
#include "platform/places.h"
#include "platform/qt/folder_places.h"
#include "shell/goods/folder_walk.h"

namespace fs = std::filesystem;

namespace {

// Data stored on column 0 of an item: the folder path, and whether its branch has been filled.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

std::string WithFinalSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// Lets OpenAtPathWalk move through the tree without knowing Qt. An Item is an opaque pointer to a
// QTreeWidgetItem, and null means there is none.
class TreeWalk : public FolderWalkTree {
 public:
  explicit TreeWalk(Cselebtree& tree) : tree_(tree) {}
  Item FirstTopItem() override { return tree_.topLevelItem(0); }
  Item FirstChild(Item item) override {
    auto* i = Of(item);
    return i->childCount() > 0 ? i->child(0) : nullptr;
  }
  Item NextSibling(Item item) override {
    auto* i = Of(item);
    QTreeWidgetItem* parent = i->parent();
    // A top-level item has no parent, so its position and its siblings come from the tree itself.
    const int at = parent ? parent->indexOfChild(i) : tree_.indexOfTopLevelItem(i);
    const int count = parent ? parent->childCount() : tree_.topLevelItemCount();
    if (at + 1 >= count) return nullptr;
    return parent ? parent->child(at + 1) : tree_.topLevelItem(at + 1);
  }
  std::string PathOf(Item item) override { return Cselebtree::PathOf(Of(item)); }
  void Expand(Item item) override {
    // The branch is filled first so that the children exist when the walk asks for them.
    // setExpanded may signal itemExpanded and call ExpandItem again, which then returns at once.
    tree_.ExpandItem(Of(item));
    Of(item)->setExpanded(true);
  }
  void Collapse(Item item) override { Of(item)->setExpanded(false); }

 private:
  static QTreeWidgetItem* Of(Item item) { return const_cast<QTreeWidgetItem*>(static_cast<const QTreeWidgetItem*>(item)); }
  Cselebtree& tree_;
};

}  // namespace

Cselebtree::Cselebtree(ShowFolder show_folder, QWidget* parent) : QTreeWidget(parent), show_folder_(std::move(show_folder)) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  // A name wider than the column is scrolled to rather than cut.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { ExpandItem(item); });
  // Selection, not the current item: the view makes an item current by
  // itself when it takes the focus, which must not change the folder.
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    // An emptied selection is ignored, so the current folder stays what it was.
    if (chosen.size() == 1) OnSelection(chosen.front());
  });
  FillRoot();
}

std::string Cselebtree::PathOf(const QTreeWidgetItem* item) {
  return item ? item->data(0, kPathRole).toString().toStdString() : std::string();
}

QTreeWidgetItem* Cselebtree::AddFolder(QTreeWidgetItem* parent, const QString& label, const fs::path& host) {
  auto* item = new QTreeWidgetItem(parent);
  item->setText(0, label);
  item->setIcon(0, platform::qt::folder_icon());
  // Paths are stored with the final slash, the form in which OpenAtPath expects its argument.
  item->setData(0, kPathRole, QString::fromStdString(WithFinalSlash(host.string())));
  // The expand arrow is set by hand because the children are not loaded yet, and Qt would
  // otherwise show none.
  item->setChildIndicatorPolicy(platform::has_subfolders(host) ? QTreeWidgetItem::ShowIndicator
                                                               : QTreeWidgetItem::DontShowIndicator);
  return item;
}

void Cselebtree::FillRoot() {
  clear();
  const fs::path desktop = platform::qt::desktop_folder();
  // The desktop and the computer are places, not folders: the walk passes
  // through them, and selecting the desktop shows its own folder.
  auto* root = new QTreeWidgetItem(this);
  root->setText(0, QString::fromUtf8("デスクトップ"));
  root->setIcon(0, platform::qt::folder_icon());
  // Marked as filled because the children are added right here; with no path, ExpandItem would
  // have nothing to read.
  root->setData(0, kFilledRole, true);
  const fs::path home = platform::home_folder();
  if (!home.empty()) AddFolder(root, QString::fromStdString(home.filename().string()), home);
  auto* computer = new QTreeWidgetItem(root);
  computer->setText(0, QString::fromUtf8("コンピューター"));
  computer->setIcon(0, platform::qt::computer_icon());
  computer->setData(0, kFilledRole, true);
  for (const fs::path& volume : platform::qt::mounted_volumes()) {
    // The root "/" has no file name, so its whole path serves as the label.
    const std::string name = volume.filename().string();
    AddFolder(computer, QString::fromStdString(name.empty() ? volume.string() : name), volume);
  }
  for (const platform::SubFolder& folder : platform::list_subfolders(desktop))
    AddFolder(root, QString::fromStdString(folder.name), folder.host);
  root->setExpanded(true);
}

void Cselebtree::ExpandItem(QTreeWidgetItem* item) {
  // Besides null, this leaves alone branches already read, places, and items that have children.
  if (item == nullptr || item->data(0, kFilledRole).toBool() || item->childCount() > 0) return;
  // Marked before reading, so a folder that turns out to be empty is not read again at the next
  // opening.
  item->setData(0, kFilledRole, true);
  const std::string path = PathOf(item);
  if (path.empty()) return;
  for (const platform::SubFolder& folder : platform::list_subfolders(path))
    AddFolder(item, QString::fromStdString(folder.name), folder.host);
  // has_subfolders may have promised children that the listing does not give; the arrow then goes
  // away.
  if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void Cselebtree::OnSelection(QTreeWidgetItem* item) {
  std::string path = PathOf(item);
  // Only the root stands in for a folder. The computer item keeps an empty path, which clears the
  // current folder and leaves the list as it is.
  if (path.empty() && item == topLevelItem(0)) path = WithFinalSlash(platform::qt::desktop_folder().string());
  current_folder_ = path;
  if (!path.empty() && show_folder_) show_folder_(path);
}

bool Cselebtree::OpenAtPath(const std::string& path) {
  TreeWalk walk(*this);
  // The walk hands back the adapter's const pointer, though the item belongs to this tree and is
  // not const.
  auto* found = const_cast<QTreeWidgetItem*>(static_cast<const QTreeWidgetItem*>(OpenAtPathWalk(walk, path)));
  if (found == nullptr) return false;
  ExpandItem(found);
  found->setExpanded(true);
  // Selecting an item that is already selected sends no signal, so OnSelection is called directly;
  // otherwise setCurrentItem selects the item and the signal leads there.
  if (found->isSelected()) {
    OnSelection(found);  // shown again: the folder may have changed
  } else {
    setCurrentItem(found);
  }
  scrollToItem(found);
  return true;
}
