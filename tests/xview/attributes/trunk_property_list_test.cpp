/*
 * Checks TrunkPropertyList, which shows a trunk's head record as 24 labelled rows and writes a row
 * back from text. Build fetches the labels and values, and Write changes one row. The tests
 * compare the text with the record's fields. The view is a subclass that notes each colour push,
 * so a test can tell a changed colour from a repeated one.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text/heap_string.h"
#include "platform/text_codec.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

// Counts the colour pushes the list asks for.
class CountingView : public XView {
 public:
  using XView::XView;
  // The number is noted first and the base class then does the real push, so the view behaves as
  // usual while being counted.
  int ApplyTrunkColor(int trunk_number) override {
    pushed.push_back(trunk_number);
    return XView::ApplyTrunkColor(trunk_number);
  }
  std::vector<int> pushed;
};

class TrunkPropertyList : public ::testing::Test {
 protected:
  void SetUp() override { trunk = view.GetTrunk(view.NewTrunk(nullptr, nullptr, nullptr, nullptr, "t")); }
  std::vector<std::string> Build(std::vector<std::string>* labels = nullptr) {
    char** l = nullptr;
    char** v = nullptr;
    EXPECT_EQ(view.TrunkPropertyList(trunk, &l, &v, 0, 0, nullptr, 1), 24);
    std::vector<std::string> values;
    // The arrays have 48 slots and only the first 24 are filled. The others must be null, and both
    // arrays are freed with the full 48.
    for (int i = 0; i < 48; ++i) {
      if (i >= 24) {
        EXPECT_EQ(l[i], nullptr);
        continue;
      }
      values.emplace_back(v[i]);
      if (labels != nullptr) labels->emplace_back(l[i]);
    }
    int count = 48;
    str_array_free(l, &count);
    count = 48;
    str_array_free(v, &count);
    return values;
  }
  int Write(int row, const char* text, int column = 1) { return view.TrunkPropertyList(trunk, nullptr, nullptr, row, column, text, 0); }

  xview_test::OwnerWindow owner;
  // Built after owner, whose window handle it needs, so the order of these members matters.
  CountingView view{owner.handle(), nullptr};
  XTrunk* trunk = nullptr;
};

TEST_F(TrunkPropertyList, RowsAreLabelledByColumnNumberAndLetter) {
  std::vector<std::string> labels;
  const std::vector<std::string> values = Build(&labels);
  ASSERT_EQ(labels.size(), 24u);
  // Labels carry the column number, not the row index. Rows 0 to 14 are columns 1 to 15, then the
  // numbering jumps: row 15 is column 22 and row 23 is column 39.
  EXPECT_EQ(labels[0], platform::utf8_to_cp932(" 1 B 配置　Ｘ(dx)"));
  EXPECT_EQ(labels[14], platform::utf8_to_cp932("15 P (高さ)"));
  EXPECT_EQ(labels[15], platform::utf8_to_cp932("22 W 　赤 0-255)"));
  EXPECT_EQ(labels[23].substr(0, 6), "39 AN ");
  EXPECT_EQ(values[23], "0;0");
}

TEST_F(TrunkPropertyList, RedIsStoredPackedAndPushedOnlyWhenChanged) {
  COBJECTA& r = trunk->head_record();
  // The packed colour starts as 0x0001FF. Writing 128, or 0x80, may change only the low byte,
  // which gives 0x000180 with green kept.
  r.colour.red = 255;
  r.colour.green = 1;
  r.RebuildPackedColour();
  EXPECT_EQ(Write(15, "128"), 24);
  EXPECT_EQ(r.colour.red, 128);
  EXPECT_EQ(r.colour.rgb & 0xFFFFFF, 0x000180);
  EXPECT_EQ(view.pushed, std::vector<int>{trunk->number});
  EXPECT_EQ(Build()[15], "128");
  // The first write differs from the stored value and adds a push to the one for red. The second
  // finds 0.5 already there.
  Write(18, "0.5");
  Write(18, "0.5");
  EXPECT_EQ(view.pushed.size(), 2u) << "the same translucency again pushes nothing";
  EXPECT_EQ(r.colour.trans, 0.5);
}

TEST_F(TrunkPropertyList, RowsWriteBackTheirFields) {
  Write(2, "12.5");
  Write(14, "abc");
  Write(19, "arm");
  Write(21, "A;rx;-10;90;|");
  Write(23, "1;-1");
  const std::vector<std::string> values = Build();
  EXPECT_EQ(values[2], "12.5");
  EXPECT_EQ(values[14], "0") << "not a number reads as 0";
  EXPECT_EQ(values[19], "arm");
  EXPECT_EQ(values[21], "A;rx;-10;90;|");
  EXPECT_EQ(values[23], "1;-1");
  // A row from 24 to 47 is accepted with the usual 24 but ignored. A row outside 0 to 47, column 0
  // or a null trunk answers 0. The last line shows that row 2 still holds 12.5 after all of them.
  EXPECT_EQ(Write(30, "9"), 24) << "rows 24-47 change nothing";
  EXPECT_EQ(Write(48, "9"), 0);
  EXPECT_EQ(Write(-1, "9"), 0);
  EXPECT_EQ(Write(2, "9", 0), 0);
  EXPECT_EQ(view.TrunkPropertyList(nullptr, nullptr, nullptr, 2, 1, "9", 0), 0);
  EXPECT_EQ(Build()[2], "12.5");
}

}  // namespace
