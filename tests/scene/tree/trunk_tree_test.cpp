/*
 * Builds small trunk trees through SceneFixture and checks how parent links, child lists and item
 * lists change together. Trunks start under the fixture's root; the tests then relink, copy or
 * delete and read the result back, with host.modified as the record of reported changes. Item 0 is
 * the trunk's head, so added items count from 1.
 */
#include <gtest/gtest.h>

#include "tests/scene/tree/scene_fixture.h"

namespace {

using scene_test::SceneFixture;

std::vector<XTrunk*> children_of(const XTrunk* t) {
  std::vector<XTrunk*> out;
  for (int i = 0; i < t->child_count(); ++i) out.push_back(t->child(i));
  return out;
}

TEST(TrunkTree, ConstructionHangsUnderTheRootWithAHeadItem) {
  SceneFixture s;
  XTrunk* a = s.NewTrunk("a", {1, 2, 3}, {0, 0, 45});
  EXPECT_EQ(s.host.RootTrunk(), s.root);
  EXPECT_EQ(s.root->parent, nullptr);
  EXPECT_EQ(a->parent, s.root);
  EXPECT_EQ(children_of(s.root), std::vector<XTrunk*>{a});
  ASSERT_EQ(a->item_count(), 1);
  EXPECT_STREQ(a->head_record().name, "a");
  EXPECT_EQ(a->head_record().position[2], 3);
  EXPECT_EQ(a->head_record().rotation[2], 45);
  EXPECT_EQ(a->head_record().draw_mode, 0);
  EXPECT_EQ(a->display, 1);
  EXPECT_EQ(a->shown, 1);
}

TEST(TrunkTree, SetParentRefusesCyclesAndMarksNothing) {
  SceneFixture s;
  XTrunk* a = s.NewTrunk("a");
  XTrunk* b = s.NewTrunk("b");
  XTrunk* c = s.NewTrunk("c");
  b->SetParent(a);
  c->SetParent(b);
  // Cleared after the legal moves, so that the final check sees just what the two refused calls
  // add.
  s.host.modified.clear();
  a->SetParent(a);
  // c hangs under b and b under a, so this link would close the loop a, b, c, a.
  a->SetParent(c);
  EXPECT_EQ(a->parent, s.root);
  EXPECT_EQ(children_of(a), std::vector<XTrunk*>{b});
  EXPECT_TRUE(s.host.modified.empty());

  // Null moves under the root; the current parent moves to its end.
  c->SetParent(nullptr);
  EXPECT_EQ(c->parent, s.root);
  EXPECT_TRUE(children_of(b).empty());
  XTrunk* d = s.NewTrunk("d");
  // The root holds a, c, d here; setting the parent that a already has yields c, d, a.
  a->SetParent(s.root);
  EXPECT_EQ(children_of(s.root), (std::vector<XTrunk*>{c, d, a}));
}

TEST(TrunkTree, FindDescendantStopsAtTheFirstHit) {
  SceneFixture s;
  XTrunk* a = s.NewTrunk("a");
  XTrunk* b = s.NewTrunk("b");
  b->SetParent(a);
  // The result doubles as an input that says whether to search: -1 means nothing found yet.
  int found = -1;
  s.root->FindDescendant(b, &found);
  EXPECT_EQ(found, b->number);
  found = -1;
  b->FindDescendant(a, &found);
  EXPECT_EQ(found, -1);
  found = 7;  // already set: nothing is searched
  s.root->FindDescendant(b, &found);
  EXPECT_EQ(found, 7);
}

TEST(TrunkTree, RemoveChildDropsEveryOccurrence) {
  SceneFixture s;
  XTrunk* a = s.NewTrunk("a");
  XTrunk* b = s.NewTrunk("b");
  XTrunk::AddChild(a, b);
  XTrunk::AddChild(a, b);
  XTrunk::AddChild(a, a);  // a trunk never becomes its own child
  EXPECT_EQ(a->child_count(), 2);
  s.host.modified.clear();
  a->RemoveChild(b);
  EXPECT_EQ(a->child_count(), 0);
  EXPECT_EQ(s.host.modified.size(), 2u);
}

TEST(TrunkTree, DeletingAnItemPassesItsElderOn) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  SceneFixture::AddItem(t, "a");
  SceneFixture::AddItem(t, "b", "a");
  // Elder names match without regard to case, so B refers to item b. Removing b, item 2, therefore
  // hands b's own elder a to c, which slides from index 3 to 2.
  SceneFixture::AddItem(t, "c", "B");
  t->DeleteItems(-2);
  ASSERT_EQ(t->item_count(), 3);
  EXPECT_STREQ(t->item(2)->record().name, "c");
  EXPECT_STREQ(t->item(2)->record().elder_name, "a");
  EXPECT_EQ(t->item(2)->index, 2);
  t->DeleteItems(-3);  // beyond the items: nothing
  // -0 is plain 0, which clears the whole list, head included, whereas -2 took out one item.
  t->DeleteItems(-0);
  EXPECT_EQ(t->item_count(), 0);
}

TEST(TrunkTree, ItemsByNameAndFunctionFlags) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("t");
  SceneFixture::AddItem(t, "Door");
  SceneFixture::AddItem(t, "door");
  EXPECT_EQ(t->FindItemByName("DOOR", 0), 1);
  // The search starts at the given index itself, so 2 skips Door at 1. A result of 0 means no
  // match.
  EXPECT_EQ(t->FindItemByName("door", 2), 2);
  EXPECT_EQ(t->FindItemByName("wall", 0), 0);
  EXPECT_EQ(t->FindItemByName(nullptr, 0), 0);
  // A name absent as null (a read line) or as "" answers to "" alike.
  EXPECT_EQ(t->FindItemByName("", 1), 0);
  SceneFixture::AddItem(t, nullptr);
  EXPECT_EQ(t->FindItemByName("", 1), 3);
  // The flags make 20: 20 & 16 is set and answers 1, 20 & 8 is clear and answers 0. Indices
  // outside the items, such as 5 and -1, also answer 0.
  t->item(1)->record().camera_flags = 4 | 16;
  EXPECT_EQ(t->ItemHasFunctionFlag(1, 16), 1);
  EXPECT_EQ(t->ItemHasFunctionFlag(1, 8), 0);
  EXPECT_EQ(t->ItemHasFunctionFlag(5, 16), 0);
  EXPECT_EQ(t->ItemHasFunctionFlag(-1, 16), 0);
}

TEST(TrunkTree, MoveChildrenToParentKeepsWorldPlacement) {
  SceneFixture s;
  XTrunk* a = s.NewTrunk("a", {10, 0, 0}, {0, 0, 90});
  a->head_record().elder_name = str_set(nullptr, "post");
  XTrunk* b = s.NewTrunk("b", {1, 0, 0}, {0, 0, 10});
  b->SetParent(a);
  a->MoveChildrenToParent(1);
  EXPECT_EQ(b->parent, s.root);
  EXPECT_EQ(a->child_count(), 0);
  EXPECT_STREQ(b->head_record().elder_name, "post");
  // The 90 degree turn of a carries b's offset (1, 0) to (0, 1); adding a's position gives (10,
  // 1), and the angles sum to 90 + 10 = 100.
  EXPECT_NEAR(b->head_record().position[0], 10, 1e-9);
  EXPECT_NEAR(b->head_record().position[1], 1, 1e-9);
  EXPECT_DOUBLE_EQ(b->head_record().rotation[2], 100);

  // The root has no parent to hand its children to.
  s.root->MoveChildrenToParent(1);
  EXPECT_EQ(s.root->child_count(), 2);
}

TEST(TrunkTree, EnsureNameAndCopies) {
  SceneFixture s;
  XTrunk* t = s.NewTrunk("");
  t->EnsureName();
  EXPECT_EQ(std::string(t->head_record().name).rfind("z-", 0), 0u);
  const std::string kept = t->head_record().name.get();
  t->EnsureName();
  EXPECT_EQ(kept, t->head_record().name.get());

  SceneFixture::AddItem(t, "door");
  XTrunk* u = s.NewTrunk("u");
  SceneFixture::AddItem(u, "old");
  t->head_record().fix_flags[2] = 1;
  t->head_record().limit = str_set(nullptr, "a;dz;0;50;|");
  t->head_record().position[0] = 7;
  u->CopyItemsFrom(t, 1);
  // The count is two because the copy replaces old instead of adding to it.
  ASSERT_EQ(u->item_count(), 2);
  EXPECT_STREQ(u->item(1)->record().name, "door");
  EXPECT_EQ(u->head_record().fix_flags[2], 1);
  EXPECT_EQ(u->head_record().position[0], 7);
  ASSERT_NE(u->head()->limits(), nullptr);
  EXPECT_EQ(u->head()->limits()[3].maximum, 50);

  // The name door is taken in u, so the copy becomes door-1, with door as its elder.
  u->AddItemCopy(1, t->item(1));
  ASSERT_EQ(u->item_count(), 3);
  EXPECT_STREQ(u->item(2)->record().name, "door-1");
  EXPECT_STREQ(u->item(2)->record().elder_name, "door");
}

}  // namespace
