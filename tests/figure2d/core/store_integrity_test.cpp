#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/store_maintenance.h"
#include "open_figure.h"

namespace {

// Element heads from slot 0 to the end marker, named by the id each
// element carries in c7 of its head.
std::vector<int> element_ids(FigureContext* ctx) {
  std::vector<int> ids;
  const int end = find_end(ctx, 0);
  for (int slot = 0; slot < end; ++slot)
    if (slot_state(ctx, slot) == 0) ids.push_back(ctx->c7[slot]);
  return ids;
}

int head_of(FigureContext* ctx, int id) {
  const int end = find_end(ctx, 0);
  for (int slot = 0; slot < end; ++slot)
    if (slot_state(ctx, slot) == 0 && ctx->c7[slot] == id) return slot;
  return -1;
}

// A kind 5 text of n characters in reserved slots.
int add_text(FigureContext* ctx, int n, int id) {
  const int slots = (n - 1) / 6 + 3;
  const int head = xtob_yoyaku(ctx, -1, slots);
  if (head < 0) return head;
  ctx->c1[head] = kKindAnk << 8 | 2;
  ctx->c2[head] = 1;
  ctx->c3[head] = 1 << 8 | 1;
  ctx->c6[head] = n;
  ctx->c7[head] = id;
  for (int s = 1; s < slots; ++s) {
    ctx->c1[head + s] = kContinuation;
    ctx->c7[head + s] = 0;
  }
  return head;
}

}  // namespace

// Random inserts, moves, deletes and packs: after each, the integrity check
// finds nothing to repair, and the elements are exactly the expected ones
// in the expected order.
TEST(StoreIntegrity, RandomSequenceKeepsTheStoreSound) {
  OpenFigure fig;
  FigureContext* ctx = fig.get();
  std::mt19937 random(15);
  std::vector<int> expected;
  int next_id = 1;
  for (int step = 0; step < 4000; ++step) {
    const int op = static_cast<int>(random() % 12);
    if (op < 6) {
      const int id = next_id++;
      int head;
      if (op < 2) head = add_text(ctx, 1 + static_cast<int>(random() % 40), id);
      else if (op < 4) head = xtob_en_set(ctx, -1, 5, 5, 3, 0, 90);
      else head = xtob_line_set(ctx, -1, 0, 0, 1, step % 7);
      ASSERT_GE(head, 0);
      ctx->c7[head] = id;
      // A reservation may reuse a gap: place the id where the store put it.
      std::vector<int> ids = element_ids(ctx);
      ASSERT_EQ(ids.size(), expected.size() + 1);
      expected = ids;
    } else if (op < 8 && !expected.empty()) {
      const int victim = expected[random() % expected.size()];
      ASSERT_GT(xtob_delete_primitive(ctx, head_of(ctx, victim)), 0);
      expected.erase(std::find(expected.begin(), expected.end(), victim));
    } else if (op < 10 && expected.size() > 1) {
      const int moved = expected[random() % expected.size()];
      const int before = expected[random() % expected.size()];
      if (moved == before) continue;
      const int at = xtob_move_primitive(ctx, head_of(ctx, moved), head_of(ctx, before));
      ASSERT_EQ(ctx->c7[at], moved);
      expected.erase(std::find(expected.begin(), expected.end(), moved));
      expected.insert(std::find(expected.begin(), expected.end(), before), moved);
    } else if (op == 10) {
      const int end = xtob_gpack(ctx, 0, -1, -1);
      ASSERT_EQ(end, find_end(ctx, 0));
      for (int slot = 0; slot < end; ++slot) ASSERT_NE(ctx->c1[slot] & 0xFFFF, 0) << slot;
    } else {
      const int end = find_end(ctx, 0);
      xtob_gpack(ctx, 0, end - 1, -1);
    }
    ASSERT_EQ(xtob_gbaketu(ctx, 0), 0) << "step " << step;
    ASSERT_EQ(element_ids(ctx), expected) << "step " << step;
  }
  EXPECT_GT(ctx->max, 3000);  // the sequence made the store grow
}
