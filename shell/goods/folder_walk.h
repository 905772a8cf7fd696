#pragma once
// Opening the goods folder tree at a path without its widgets: the walk
// goes down the branches whose paths begin the sought path, expanding
// them (which fills them) and closing the branches it leaves.

#include <string>
#include <string_view>

class FolderWalkTree {
 public:
  using Item = const void*;
  virtual ~FolderWalkTree() = default;
  virtual Item FirstTopItem() = 0;
  virtual Item FirstChild(Item item) = 0;
  virtual Item NextSibling(Item item) = 0;
  // The folder's path with its final "/", or empty for an item that has
  // no file-system path (the desktop root, the computer).
  virtual std::string PathOf(Item item) = 0;
  virtual void Expand(Item item) = 0;
  virtual void Collapse(Item item) = 0;
};

// The item whose path is the sought path (an item without a path passes
// for any), searched from the first child of the top item, or null when
// the walk fails. Only the found item's ancestors
// stay expanded, with the found item itself.
FolderWalkTree::Item OpenAtPathWalk(FolderWalkTree& tree, std::string_view path);
