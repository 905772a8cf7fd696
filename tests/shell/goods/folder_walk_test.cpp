/*
 * Tests OpenAtPathWalk against an in-memory folder tree, with no widgets or disk. FakeTree serves
 * Nodes whose children stay hidden until Expand publishes them, so the walk has to open a branch
 * before it can look inside. The tests compare the node returned and which branches are left
 * expanded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/goods/folder_walk.h"

namespace {

// A tree of named folders; paths are given, children appear when expanded.
struct Node {
  std::string path;
  std::vector<std::unique_ptr<Node>> hidden_children;  // filled on the first expansion
  // Borrowed pointers into hidden_children, which owns the nodes. FirstChild and NextSibling read
  // this list, so an unexpanded branch looks empty.
  std::vector<Node*> children;
  Node* parent = nullptr;
  bool expanded = false;
  int expansions = 0;
};

class FakeTree : public FolderWalkTree {
 public:
  // The returned pointer stays good as the tree grows, since nodes live on the heap. Add children
  // before their parent is first expanded, or they may not be published.
  Node* Add(Node* parent, std::string path) {
    auto node = std::make_unique<Node>();
    node->path = std::move(path);
    node->parent = parent;
    Node* raw = node.get();
    (parent ? parent->hidden_children : tops_).push_back(std::move(node));
    return raw;
  }
  Item FirstTopItem() override { return tops_.empty() ? nullptr : tops_[0].get(); }
  Item FirstChild(Item item) override {
    const Node* n = static_cast<const Node*>(item);
    return n->children.empty() ? nullptr : n->children[0];
  }
  Item NextSibling(Item item) override {
    const Node* n = static_cast<const Node*>(item);
    // A top node has no parent to ask, so its siblings come from tops_.
    if (!n->parent) {
      for (std::size_t i = 0; i + 1 < tops_.size(); ++i)
        if (tops_[i].get() == n) return tops_[i + 1].get();
      return nullptr;
    }
    const auto& list = n->parent->children;
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i] == n) return list[i + 1];
    return nullptr;
  }
  std::string PathOf(Item item) override { return static_cast<const Node*>(item)->path; }
  void Expand(Item item) override {
    Node* n = const_cast<Node*>(static_cast<const Node*>(item));
    n->expanded = true;
    // Filling only an empty list keeps a second expansion from publishing the same children twice.
    if (n->children.empty())
      for (auto& c : n->hidden_children) n->children.push_back(c.get());
    ++n->expansions;
  }
  void Collapse(Item item) override { const_cast<Node*>(static_cast<const Node*>(item))->expanded = false; }

 private:
  std::vector<std::unique_ptr<Node>> tops_;
};

class FolderWalk : public ::testing::Test {
 protected:
  // The order of siblings matters: the walk meets home before computer, and computer before the
  // folder on the desktop. The desktop and the computer have empty paths, and "shopping" begins
  // with "shop" to catch matching by bare prefix.
  FolderWalk() {
    desktop = tree.Add(nullptr, "");
    home = tree.Add(desktop, "/home/u/");
    computer = tree.Add(desktop, "");
    desk_folder = tree.Add(desktop, "/home/u/Desktop/work/");
    tree.Add(home, "/home/u/Desktop/");
    models = tree.Add(home, "/home/u/models/");
    shop = tree.Add(models, "/home/u/models/shop/");
    tree.Add(models, "/home/u/models/shopping/");
    root = tree.Add(computer, "/");
    mnt = tree.Add(root, "/mnt/");
    usb = tree.Add(mnt, "/mnt/usb/");
  }
  FakeTree tree;
  Node *desktop, *home, *computer, *desk_folder, *models, *shop, *root, *mnt, *usb;
};

TEST_F(FolderWalk, OpensAFolderTwoLevelsBelowHome) {
  EXPECT_EQ(OpenAtPathWalk(tree, "/home/u/models/shop/"), shop);
  EXPECT_TRUE(home->expanded);
  EXPECT_TRUE(models->expanded);
  EXPECT_TRUE(shop->expanded);
}

TEST_F(FolderWalk, ReachesVolumesThroughTheComputer) {
  EXPECT_EQ(OpenAtPathWalk(tree, "/mnt/usb/"), usb);
  EXPECT_FALSE(home->expanded);  // closed again on the way past
  EXPECT_TRUE(computer->expanded);
  EXPECT_TRUE(mnt->expanded);
}

TEST_F(FolderWalk, AnEmptyPathStopsAtTheFirstItemWithoutAPathBelowTheDesktop) {
  EXPECT_EQ(OpenAtPathWalk(tree, ""), computer);
  EXPECT_FALSE(home->expanded);
  EXPECT_EQ(OpenAtPathWalk(tree, "/home/u/Desktop/work/"), desk_folder) << "a folder on the desktop";
}

TEST_F(FolderWalk, AMissingFolderFindsNothing) {
  EXPECT_EQ(OpenAtPathWalk(tree, "/home/u/models/shed/"), nullptr);
  // The start of a folder's name is not a match, though "sho" begins both shop and shopping.
  EXPECT_EQ(OpenAtPathWalk(tree, "/home/u/models/sho"), nullptr);
}

TEST_F(FolderWalk, ABranchIsFilledOnce) {
  OpenAtPathWalk(tree, "/home/u/models/shop/");
  OpenAtPathWalk(tree, "/home/u/models/shop/");
  EXPECT_EQ(models->children.size(), 2u);
  // Each walk expands models once, yet its two children are not doubled.
  EXPECT_EQ(models->expansions, 2);
}

}  // namespace
