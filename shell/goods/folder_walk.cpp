#include "shell/goods/folder_walk.h"

namespace {

using Item = FolderWalkTree::Item;

Item Search(FolderWalkTree& tree, Item item, std::string_view path) {
  while (item) {
    std::string own = tree.PathOf(item);
    if (own.empty()) own = "/";
    const bool passes = own == "/" || path.starts_with(own);
    if (passes) {
      tree.Expand(item);
      if (path.size() <= own.size()) return item;
      if (Item child = tree.FirstChild(item)) return Search(tree, child, path);
    }
    tree.Collapse(item);
    item = tree.NextSibling(item);
  }
  return nullptr;
}

}  // namespace

FolderWalkTree::Item OpenAtPathWalk(FolderWalkTree& tree, std::string_view path) {
  // The walk starts below the desktop: the desktop itself has a folder,
  // so an empty path stops at the first place without one (the computer).
  Item top = tree.FirstTopItem();
  return top ? Search(tree, tree.FirstChild(top), path) : nullptr;
}
