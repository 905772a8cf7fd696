/*
 * Sends colon-separated commands to a CBusMDL on a real window and checks the screen texts it
 * keeps in numbered slots. A text command stores text and layout; LayoutScreenTextSlot or
 * RefreshScreenTexts later turns a changed slot into a shape, which the tests read back from the
 * modeler or as pixels of a DIB. Whether a slot is rebuilt depends on what its shown shape was
 * made from. The expected boxes derive from s, the character size scaled by the frame height: a
 * margin of s at either side, s / 2 per letter, and s / 2 above and below the lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/device_context.h"
#include "platform/window/window.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/text/stroke_font.h"
#include "tests/scene/bridge/bridge_view.h"
#include "tests/scene/support/fake_host.h"

namespace {

using scene_test::Rgb;

// A bridge with a host on a real window of the given size.
class ScreenTexts : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    ASSERT_NE(load_stroke_font(KOBU_STROKE_FONT_FOLDER), nullptr);
    width_ = width;
    height_ = height;
    platform::WindowDesc desc;
    desc.rect = {0, 0, width, height};
    window_ = platform::create_window(desc);
    target_ = std::make_unique<platform::gl::WindowTarget>(window_);
    // The bridge gets plain pointers to the host and the target, so both have to outlive it.
    bridge_ = std::make_unique<CBusMDL>(&host_, target_.get());
    ASSERT_NE(bridge_->Modelar()->m_pScene, nullptr);
  }
  void TearDown() override {
    // The reverse of the order in Open: the bridge goes before the target it was given, and the
    // target before its window. If an assertion ended Open early, window_ is still none and is not
    // destroyed.
    bridge_.reset();
    target_.reset();
    if (window_ != platform::WindowHandle::none) platform::destroy_window(window_);
  }
  void Render() {
    bridge_->RefreshScreenTexts(nullptr);
    // DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15 +
    // 3) / 4 * 4 = 16. Pixel has to compute the same stride.
    const int stride = (3 * width_ + 3) / 4 * 4;
    bits_.assign(static_cast<std::size_t>(stride) * height_, 0);
    bridge_->DrawToDib(bits_.data(), static_cast<int>(bits_.size()));
  }
  Rgb Pixel(int x, int y) const {
    const std::size_t stride = (3 * width_ + 3) / 4 * 4;
    // Rows are stored bottom up and pixels as blue, green, red: in a 48-row frame y = 0 is read
    // from row 47, and the bytes are swapped so that the result starts with red.
    const std::size_t at = static_cast<std::size_t>(height_ - 1 - y) * stride + 3 * static_cast<std::size_t>(x);
    return {bits_[at + 2], bits_[at + 1], bits_[at]};
  }
  CO3duPrimitive Shape(int slot) {
    return scene_test::read_primitive(*bridge_->Modelar(), bridge_->ScreenText(slot).shape, O3DU_PART_ALL);
  }

  // Tests change its fields after Open and expect later commands and layouts to follow them.
  scene_test::FakeHost host_;
  platform::WindowHandle window_ = platform::WindowHandle::none;
  std::unique_ptr<platform::gl::WindowTarget> target_;
  std::unique_ptr<CBusMDL> bridge_;
  std::vector<std::uint8_t> bits_;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(ScreenTexts, CommandsFillSlotsAndDefaultsFollowTheSlot) {
  Open(64, 48);
  CBusMDL& b = *bridge_;
  // A slot number that is also an anchor code is the slot's default placement or alignment. 7 has
  // both low bits set and 12 both high bits, which no anchor uses, so they fall back to alignment
  // 1 and placement 0.
  EXPECT_EQ(b.ScreenText(4).layout.placement, 4);
  EXPECT_EQ(b.ScreenText(10).layout.text_align, 10);
  EXPECT_EQ(b.ScreenText(7).layout.text_align, 1);
  EXPECT_EQ(b.ScreenText(12).layout.placement, 0);
  EXPECT_EQ(b.ScreenText(0).layout.size, 35);
  EXPECT_EQ(b.ScreenText(0).layout.box_colour, 0x583737);

  host_.background_colour = 0x102030;
  EXPECT_EQ(b.ExecScreenTextCommand("7:x:3:4:50:255.0.0::0.0.255:2:6:1"), 1);
  // With only a text given, the offset, size, text colour, placement and box flag of the command
  // before stay in force. Colours hold red in the lowest byte, so 255.0.0 reads back as 0x0000ff.
  EXPECT_EQ(b.ExecScreenTextCommand("7:hello"), 1);
  const ScreenTextSlot& seven = b.ScreenText(7);
  EXPECT_EQ(seven.text, "hello");
  EXPECT_EQ(seven.previous_text, "---");  // nothing laid out yet
  EXPECT_EQ(seven.layout.x_offset, 3);
  EXPECT_EQ(seven.layout.size, 50);
  EXPECT_EQ(seven.layout.text_colour, 0x0000ff);
  EXPECT_EQ(seven.layout.placement, 6);
  EXPECT_EQ(seven.layout.box_flag, 1);
  EXPECT_EQ(seven.layout.box_colour, 0x102030);  // not kept: the view's background

  EXPECT_EQ(b.ExecScreenTextCommand("15:last"), 1);
  EXPECT_EQ(b.ScreenText(15).text, "last");
  // Numbers just outside the slots still return 1. Looking through all the slots shows that the
  // text was not wrapped or clamped into another one.
  for (const char* ignored : {"16:text", "-1:text"}) {
    EXPECT_EQ(b.ExecScreenTextCommand(ignored), 1);
    for (int k = 0; k < CBusMDL::kScreenTextSlots; ++k) EXPECT_NE(b.ScreenText(k).text, "text") << ignored;
  }
}

TEST_F(ScreenTexts, LaidOutOnceAndClearedOrResetAsAsked) {
  Open(64, 48);
  CBusMDL& b = *bridge_;
  b.ExecScreenTextCommand("2:AB");
  b.ExecScreenTextCommand("5:CD");
  const int size[2] = {64, 48};
  EXPECT_EQ(b.LayoutScreenTextSlot(2, size), 1);
  // Kept to tell a shape left alone from one that was rebuilt.
  _OfuPosition* first = b.ScreenText(2).shape;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(b.LayoutScreenTextSlot(2, size), 0);
  const int larger[2] = {640, 480};
  EXPECT_EQ(b.LayoutScreenTextSlot(2, larger), 0);  // a new window size alone
  EXPECT_EQ(b.ScreenText(2).shape, first);
  b.ExecScreenTextCommand("2:AB");  // same text and layout
  EXPECT_EQ(b.LayoutScreenTextSlot(2, size), 0);
  // Only the x offset differs, from 0 to 1, which is enough for a new layout.
  b.ExecScreenTextCommand("2:AB:1");
  EXPECT_EQ(b.LayoutScreenTextSlot(2, size), 1);
  // The same new text twice before a draw still replaces the shown one.
  b.ExecScreenTextCommand("2:CD:1");
  // The second command equals the pending text, but the shape still shows "AB". Comparing with the
  // last command instead of the shown text would lose the change.
  b.ExecScreenTextCommand("2:CD:1");
  EXPECT_EQ(b.LayoutScreenTextSlot(2, size), 1);
  EXPECT_EQ(b.ScreenText(2).previous_text, "CD");
  // And a change taken back before the draw lays nothing out.
  b.ExecScreenTextCommand("2:EF:1");
  b.ExecScreenTextCommand("2:CD:1");
  EXPECT_EQ(b.LayoutScreenTextSlot(2, size), 0);

  // Slot 5 has been pending since the start of the test, as the calls above laid out slot 2 alone.
  b.RefreshScreenTexts(size);
  ASSERT_NE(b.ScreenText(5).shape, nullptr);
  b.ExecScreenTextCommand("CLEAR");
  EXPECT_NE(b.ScreenText(5).shape, nullptr);  // gone at the next draw
  b.RefreshScreenTexts(size);
  EXPECT_EQ(b.ScreenText(2).shape, nullptr);
  EXPECT_EQ(b.ScreenText(5).shape, nullptr);

  // The size of 80 differs from the default, so the return to 35 below can only come from "Init".
  b.ExecScreenTextCommand("5:CD:0:0:80");
  b.RefreshScreenTexts(size);
  ASSERT_NE(b.ScreenText(5).shape, nullptr);
  b.ExecScreenTextCommand("Init");
  EXPECT_EQ(b.ScreenText(5).shape, nullptr);  // at once
  EXPECT_EQ(b.ScreenText(5).layout.size, 35);
  EXPECT_EQ(b.ScreenText(5).text, "");
}

TEST_F(ScreenTexts, CharacterSizeFollowsTheWindowHeight) {
  Open(64, 48);
  CBusMDL& b = *bridge_;
  b.ExecScreenTextCommand("0:AB:0:0:35:255.255.255::0.0.0:0:0:1");
  const int window[2] = {800, 500};
  ASSERT_EQ(b.LayoutScreenTextSlot(0, window), 1);
  const CO3duPrimitive shape = Shape(0);
  // Set 0 is the box and set 1 holds the strokes of the letters.
  ASSERT_EQ(shape.m_polygonList.GetSize(), 2);
  EXPECT_EQ(shape.m_2D, 1);
  // s = rounded(35 x 0.5) = 18: a box of 18 + 2 x 9 + 18 by 9 + 18 + 9.
  double low[2] = {1e9, 1e9};
  double high[2] = {-1e9, -1e9};
  const CO3duTrianglePolys& box = shape.m_polygonList[0];
  ASSERT_EQ(box.m_vertexList.GetSize(), 8);
  for (int i = 0; i < 8; ++i) {
    const OfuVector3& p = box.m_vertexList[i].position;
    low[0] = std::min<double>(low[0], p.x);
    low[1] = std::min<double>(low[1], p.y);
    high[0] = std::max<double>(high[0], p.x);
    high[1] = std::max<double>(high[1], p.y);
  }
  EXPECT_DOUBLE_EQ(high[0] - low[0], 54);
  EXPECT_DOUBLE_EQ(high[1] - low[1], 36);
  // Placement 0: the bottom-left corner of the window, y running down.
  EXPECT_DOUBLE_EQ(low[0], 0);
  EXPECT_DOUBLE_EQ(high[1], 500);
  EXPECT_EQ(shape.m_polygonList[1].m_lineWidth, 1.0f);
  EXPECT_GT(shape.m_polygonList[1].m_vertexList.GetSize(), 0);

  b.ExecScreenTextCommand("0:AB:0:0:60:255.255.255::0.0.0:0:0:1");
  ASSERT_EQ(b.LayoutScreenTextSlot(0, window), 1);
  EXPECT_EQ(Shape(0).m_polygonList[1].m_lineWidth, 2.0f);  // s = 30
}

// Width and height of a slot's box, its lowest edge (largest y), left
// and top edges.
struct BoxExtent {
  double width, height, bottom, left, top;
};

BoxExtent box_extent(const CO3duPrimitive& shape) {
  double low[2] = {1e9, 1e9};
  double high[2] = {-1e9, -1e9};
  const CO3duTrianglePolys& box = shape.m_polygonList[0];
  for (int i = 0; i < box.m_vertexList.GetSize(); ++i) {
    const OfuVector3& p = box.m_vertexList[i].position;
    low[0] = std::min<double>(low[0], p.x);
    low[1] = std::min<double>(low[1], p.y);
    high[0] = std::max<double>(high[0], p.x);
    high[1] = std::max<double>(high[1], p.y);
  }
  // The values follow the field order of BoxExtent. As y runs down, the largest y is the bottom
  // and the smallest the top.
  return {high[0] - low[0], high[1] - low[1], high[1], low[0], low[1]};
}

TEST_F(ScreenTexts, LineWidthAndScaleFollowTheSettingAndTheMovieFrame) {
  Open(64, 48);
  CBusMDL& b = *bridge_;
  const int window[2] = {800, 500};
  // Two-pixel lines from a character size of 28 on.
  const struct {
    const char* command;
    float width;
  } widths[] = {{"0:AB:0:0:56:255.255.255::0.0.0:0:0:1", 2.0f}, {"0:AB:0:0:54:255.255.255::0.0.0:0:0:1", 1.0f}};
  for (const auto& c : widths) {
    // In a 500-row window the sizes are halved: 56 gives s = 28, the first with wide lines, and 54
    // gives 27, just below.
    b.ExecScreenTextCommand(c.command);
    ASSERT_EQ(b.LayoutScreenTextSlot(0, window), 1) << c.command;
    EXPECT_EQ(Shape(0).m_polygonList[1].m_lineWidth, c.width) << c.command;
  }

  // "menu_screen_height" 500 in a 500-pixel window: s = 35.
  host_.menu_screen_height = 500;
  // The scale is the frame height over the setting, here 500 / 500 = 1. The box is then 3 x 35 =
  // 105 wide and 2 x 35 = 70 high.
  b.ExecScreenTextCommand("0:AB:0:0:35:255.255.255::0.0.0:0:0:1");
  ASSERT_EQ(b.LayoutScreenTextSlot(0, window), 1);
  BoxExtent box = box_extent(Shape(0));
  EXPECT_DOUBLE_EQ(box.width, 105);
  EXPECT_DOUBLE_EQ(box.height, 70);

  // While a movie is recorded its frame is the window: s = 48 at 480 rows.
  host_.menu_screen_height = 1000;
  host_.recording_movie = true;
  b.ExecScreenTextCommand("0:AB:0:0:100:255.255.255::0.0.0:0:0:1");
  // No size is passed and the real window has only 48 rows, so the 480 has to come from the movie
  // frame: 100 x 480 / 1000 = 48.
  ASSERT_EQ(b.LayoutScreenTextSlot(0, nullptr), 1);
  box = box_extent(Shape(0));
  EXPECT_DOUBLE_EQ(box.width, 144);
  EXPECT_DOUBLE_EQ(box.height, 96);
  EXPECT_DOUBLE_EQ(box.bottom, 480);
  host_.recording_movie = false;
}

TEST_F(ScreenTexts, PlacementCodesPutTheBoxAtTheNineAnchors) {
  Open(64, 48);
  CBusMDL& b = *bridge_;
  const int window[2] = {800, 500};
  // s = 18: a 54 x 36 box, moved by the offsets (3, 4).
  const int left[3] = {0, 373, 746};
  const int top[3] = {464, 232, 0};  // bits 2-3: bottom, middle, top
  // Codes with both low bits set are left out, as they name no column and would index past left.
  // Code 6 is column 2, row 1: the box starts at 746 + 3 = 749 and 232 + 4 = 236. It then ends at
  // 803, so offsets may push a box out of the window.
  for (const int code : {0, 1, 2, 4, 5, 6, 8, 9, 10}) {
    const std::string command = "1:AB:3:4:35:255.255.255::0.0.0:0:" + std::to_string(code) + ":1";
    b.ExecScreenTextCommand(command.c_str());
    ASSERT_EQ(b.LayoutScreenTextSlot(1, window), 1) << code;
    const BoxExtent box = box_extent(Shape(1));
    EXPECT_DOUBLE_EQ(box.left, left[code & 3] + 3) << code;
    EXPECT_DOUBLE_EQ(box.top, top[code >> 2] + 4) << code;
  }
}

TEST_F(ScreenTexts, BoxAndLettersOnRealPixels) {
  Open(320, 240);
  CBusMDL& b = *bridge_;
  Render();
  const Rgb background = Pixel(160, 120);
  // The blue must be strong enough to tell one blend from two: 151 leaves 45 after one and about
  // 13 after a second.
  EXPECT_GT(background[2], 150);
  // The "__" breaks the line, so the box is 32 high instead of the 20 of a single line.
  b.ExecScreenTextCommand("3:AB__CD:0:0:40:255.0.0::0.0.0:1:5:1");
  Render();
  // s = 10 in a 240-pixel window: a 30 x 32 box centred in the frame.
  // Black at transparency 0.3 is drawn with opacity 0.7: 0.3 of the
  // background shows through, once.
  const Rgb box = Pixel(146, 106);
  EXPECT_TRUE(scene_test::near(box, {0, 0, background[2] * 3 / 10}, 2)) << box[0] << "," << box[1] << "," << box[2];
  // The box spans x 145 to 175 and y 104 to 136, so this point lies five pixels to its left.
  EXPECT_EQ(Pixel(140, 120), background);
  EXPECT_EQ(Pixel(10, 10), background);
  int red = 0;
  for (int y = 104; y < 136; ++y)
    for (int x = 145; x < 175; ++x) {
      const Rgb p = Pixel(x, y);
      // Loose limits, since the exact pixels and shades of a drawn line vary between GL drivers.
      if (p[0] > 150 && p[1] < 80 && p[2] < 80) ++red;
    }
  EXPECT_GT(red, 10);
}

TEST_F(ScreenTexts, PlacementZeroSitsAtTheBottomLeftOfTheFrame) {
  Open(320, 240);
  CBusMDL& b = *bridge_;
  Render();
  const Rgb background = Pixel(160, 120);
  // s = 10: a 25 x 20 box in the corner, its letters from x = 10 on.
  b.ExecScreenTextCommand("0:A:0:0:40:255.0.0::0.0.0:0:0:1");
  Render();
  // Inside the left margin, clear of the letter; the box covers the rows from 220 down.
  const Rgb box = Pixel(3, 236);
  EXPECT_TRUE(scene_test::near(box, {0, 0, background[2] * 3 / 10}, 2)) << box[0] << "," << box[1] << "," << box[2];
  // The opposite corners stay background, which rules out a box flipped vertically or
  // horizontally.
  EXPECT_EQ(Pixel(3, 3), background);
  EXPECT_EQ(Pixel(316, 236), background);
}

}  // namespace

namespace {

TEST(ScreenTextsBeforeAWindow, SlotIsLaidOutAtTheFirstDrawOnAWindow) {
  ASSERT_NE(load_stroke_font(KOBU_STROKE_FONT_FOLDER), nullptr);
  scene_test::FakeHost host;
  CBusMDL bridge(&host, nullptr);
  bridge.ExecScreenTextCommand("4:AB");
  // Without a window there is no size to lay out for. The slot must not be marked as shown here,
  // or the first real draw would skip it.
  bridge.RefreshScreenTexts(nullptr);
  EXPECT_EQ(bridge.ScreenText(4).shape, nullptr);
  EXPECT_NE(bridge.ScreenText(4).previous_text, "AB");  // still pending

  platform::WindowDesc desc;
  desc.rect = {0, 0, 64, 48};
  const platform::WindowHandle window = platform::create_window(desc);
  {
    platform::gl::WindowTarget target(window);
    bridge.InitializeModelar(&target);
    bridge.Draw(&target);
    EXPECT_NE(bridge.ScreenText(4).shape, nullptr);
    // The bridge is declared before the target and outlives it, so its contents are removed while
    // the target still exists.
    bridge.RemoveAll();
  }
  platform::destroy_window(window);
}

}  // namespace
