/*
 * Checks a linked stack of folder and companion texts whose top node is always an empty one. A
 * push fills the current top and links a new empty node above it; a pop steps down, copies the
 * texts out and empties that node again. Both return the new top, which the caller must keep.
 */
#include "common/files/folder_stack.h"

#include <gtest/gtest.h>

#include "tests/support/heap_in_use.h"

namespace {

TEST(FolderStack, PopsPairsInReverseOrderAndStopsAtTheBottom) {
  FolderStackNode* top = folder_stack_create();
  FolderStackNode* const bottom = top;
  top = folder_stack_push(top, "C:\\data\\", "C:\\data\\main.fig");
  top = folder_stack_push(top, "C:\\data\\parts\\", nullptr);
  ASSERT_NE(top, bottom);
  EXPECT_EQ(top->folder, nullptr);  // the top stays empty
  EXPECT_EQ(top->below->above, top);

  char folder[64] = "", companion[64] = "";
  top = folder_stack_pop(top, folder, companion);
  EXPECT_STREQ(folder, "C:\\data\\parts\\");
  // A companion pushed as null comes back as an empty text.
  EXPECT_STREQ(companion, "");
  top = folder_stack_pop(top, folder, companion);
  EXPECT_STREQ(folder, "C:\\data\\");
  EXPECT_STREQ(companion, "C:\\data\\main.fig");
  EXPECT_EQ(top, bottom);
  EXPECT_EQ(top->folder, nullptr);
  EXPECT_EQ(top->above, nullptr);

  char untouched[8] = "keep";
  // At the bottom, a pop returns the same node and leaves the caller's buffers as they were.
  EXPECT_EQ(folder_stack_pop(top, untouched, nullptr), bottom);
  EXPECT_STREQ(untouched, "keep");
  folder_stack_destroy(top);

  EXPECT_EQ(folder_stack_pop(nullptr, folder, companion), nullptr);
  EXPECT_EQ(folder_stack_push(nullptr, "a", "b"), nullptr);
}

TEST(FolderStack, DestroyReleasesAStackLeftFull) {
  // Measured before the stack is created, so the bottom node counts too: three pushes make four
  // nodes and six texts.
  const std::size_t before = test_support::heap_in_use();
  FolderStackNode* top = folder_stack_create();
  for (int i = 0; i < 3; ++i) top = folder_stack_push(top, "C:\\x\\", "C:\\x\\y.fig");
  EXPECT_GT(test_support::heap_in_use(), before);
  folder_stack_destroy(top);
  EXPECT_EQ(test_support::heap_in_use(), before);  // every node and both texts of each
}

}  // namespace
