// What stays of a model read with a not-real part stands where the part
// put it: a real trunk inside a not-real one, moved and turned by it, shows
// at the place it shows when the part is read as real, whether the text is
// opened as a file, pasted, or dropped from the clipboard.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/draw/desktop.h"
#include "common/geometry/scene_matrix.h"
#include "platform/clipboard/clipboard.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using xview_test::OwnerWindow;

// The part: trunk N moved and turned a quarter about the vertical, holding
// trunk R with a box beside its origin.
const std::string kPart =
    "trunk,name=N,dx=1000,dy=2000,dz=30,rz=90\r\n{\r\nreal\r\ntrunk,name=R,dx=100,dy=-40\r\n"
    "box,5,0,0,,,,,,,,,,10,10,10\r\n}\r\n";

struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned) override { return platform::kIdOk; }
};

class NotRealPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = platform::set_clipboard_store(platform::make_memory_clipboard_store());
    platform::set_prompter(&prompts);
    platform::path_map().map_drive('K', temp.path());
  }
  void TearDown() override {
    platform::path_map().clear();
    platform::set_prompter(nullptr);
    platform::set_clipboard_store(std::move(previous));
  }

  // The world matrices of R and of its box after the text is read the way
  // given, in a fresh view.
  struct Placed {
    SceneMatrix trunk, box;
  };
  Placed read(const std::string& text, const std::function<void(XView&, const std::string&)>& how) {
    OwnerWindow owner;
    XView view(owner.handle(), nullptr);
    how(view, text);
    const XTrunk* r = nullptr;
    for (int i = 0; i < view.trunk_count; ++i) {
      const char* name = view.GetTrunk(i)->head_record().name;
      if (name != nullptr && std::string(name) == "R") r = view.GetTrunk(i);
    }
    EXPECT_NE(r, nullptr);
    if (r == nullptr || r->item_count() < 2) return {};
    return {r->head()->world, r->item(1)->world};
  }

  test_support::TempDir temp;
  SilentPrompter prompts;
  std::unique_ptr<platform::ClipboardStore> previous;
};

void expect_same(const SceneMatrix& got, const SceneMatrix& wanted) {
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(got.m[k], wanted.m[k], 1e-9) << "element " << k;
}

TEST_F(NotRealPlacement, WhatStaysStandsWhereThePartPutIt) {
  const struct {
    const char* name;
    std::function<void(XView&, const std::string&)> how;
  } reads[] = {
      {"opened",
       [&](XView& view, const std::string& text) {
         temp.write("part.fig", text);
         ASSERT_EQ(view.OpenModelFile("K:\\part.fig", 1), 1);
       }},
      {"pasted",
       [](XView& view, const std::string& text) {
         ASSERT_EQ(clipboard_put_text(text.c_str(), 0), 1);
         view.PasteFromClipboard();
       }},
      {"dropped",
       [](XView& view, const std::string& text) {
         ASSERT_EQ(clipboard_put_text(text.c_str(), 0), 1);
         view.PasteCadClipboard(nullptr, 0);
       }},
  };
  for (const auto& r : reads) {
    SCOPED_TRACE(r.name);
    const Placed kept = read(kPart, r.how);
    // A quarter turn about z takes the box's (5, 0, 0) to (0, 5, 0).
    ScenePoint corner{0, 0, 0};
    mat4_transform_point(&corner, ScenePoint{0, 0, 0}, kept.box);
    EXPECT_NEAR(corner.x, 1000 + 40, 1e-9);
    EXPECT_NEAR(corner.y, 2000 + 100 + 5, 1e-9);
    EXPECT_NEAR(corner.z, 30, 1e-9);
    const Placed left = read("notreal\r\n" + kPart, r.how);
    expect_same(left.trunk, kept.trunk);
    expect_same(left.box, kept.box);
  }
}

}  // namespace
