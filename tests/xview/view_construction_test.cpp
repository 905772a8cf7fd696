/*
 * Checks what a view holds right after construction, after a model reset and after destruction.
 * One shared helper describes the empty model, so a new view and a reset one are held to the same
 * state. The reset test first moves many fields off their defaults, so that a reset that skips one
 * of them fails.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/media/mmtimer.h"
#include "platform/window/message_queue.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// The state every new view, and every reset model, is in.
void ExpectEmptyModel(const XView& view) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
  ASSERT_EQ(view.TrunkCount(), 1);
  XTrunk* root = view.GetTrunk(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(view.RootTrunk(), root);
  EXPECT_STREQ(root->head_record().name, "Root Trunk");
  ASSERT_EQ(root->item_count(), 2);  // the head and its one item
  const COBJECTA& box = root->item(1)->record();
  EXPECT_EQ(box.kind, 2);  // box
  EXPECT_DOUBLE_EQ(box.colour.trans, 1.0);
  EXPECT_DOUBLE_EQ(box.sizes[0], 0.1);
  EXPECT_DOUBLE_EQ(box.sizes[1], 0.1);
  EXPECT_DOUBLE_EQ(box.sizes[2], 0.1);
  ASSERT_NE(root->item(1)->primitive, nullptr);
  // The box is both fully transparent and hidden, so the root has a shape that does not show.
  EXPECT_NE(view.bridge->Modelar()->GetDrawMode(root->item(1)->primitive) & O3DU_DRAW_HIDDEN, 0);
  EXPECT_EQ(root->modified, 0);
  EXPECT_STREQ(view.StringAt(0), "clear");
  EXPECT_EQ(view.mouse_mode, 1);
  EXPECT_EQ(view.navigation_mode, 1);
  EXPECT_EQ(view.edit_tool, 3);
  EXPECT_EQ(view.SelectedTrunk(), -1);
  EXPECT_EQ(view.selection[1], -1);
  EXPECT_EQ(view.selection[2], -1);
}

TEST(ViewConstruction, NewViewHoldsTheEmptyModelAndAStoppedTimer) {
  OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  ExpectEmptyModel(view);
  ASSERT_GE(view.timer_slot, 0);
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  // Messages queued while the view was built reach the owner only once they are pumped.
  platform::pump_messages();
  const auto states = owner.with(JCOM_TIMER_STATE);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].l, 1);
  EXPECT_EQ(platform::window_from_param(states[0].w), view.main_window);
  EXPECT_EQ(XView::FromWindow(view.main_window), &view);
  EXPECT_EQ(XView::FromWindow(view.second_window), &view);
  EXPECT_EQ(XView::FromWindow(owner.handle()), nullptr);
  EXPECT_STREQ(view.ShapeKeyword(2), "box");
  EXPECT_STREQ(view.ShapeKeyword(23), "stage");
  // A kind without a keyword yields an empty string, not null, which strlen could not take.
  EXPECT_EQ(std::strlen(view.ShapeKeyword(12)), 0u);
  EXPECT_NE(std::strstr(view.work_folder, "kobu_temp"), nullptr);
}

TEST(ViewConstruction, ResetReturnsToTheEmptyModel) {
  OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  const double origin[3] = {0, 0, 0};
  view.CreateBoxTrunk(origin, 1000, 1000, 2000, 0, 0x0000FF);
  // Slot 0 holds "clear", so this string lands in slot 1, which must be null after the reset.
  view.InternString("extra");
  view.selection[0] = 1;
  view.wireframe = 1;
  view.load_mode = 2;
  view.pushed_references.push_back({"template", 1});
  view.action_items_shown = 1;
  view.section.on = 1;
  view.ResetModel();
  ExpectEmptyModel(view);
  EXPECT_EQ(view.StringAt(1), nullptr);
  EXPECT_EQ(view.wireframe, 0);
  EXPECT_EQ(view.load_mode, 1);
  EXPECT_TRUE(view.pushed_references.empty());
  EXPECT_EQ(view.action_items_shown, 0);
  EXPECT_EQ(view.section.on, 0);
}

TEST(ViewConstruction, DestroyingAViewUnregistersItsWindows) {
  OwnerWindow owner;
  auto view = std::make_unique<XView>(owner.handle(), nullptr);
  // The handle is copied out because the view is gone when the lookup is tried.
  const platform::WindowHandle main = view->main_window;
  view.reset();
  EXPECT_EQ(XView::FromWindow(main), nullptr);
  EXPECT_FALSE(platform::is_window(main));
}

}  // namespace
