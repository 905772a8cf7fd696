// The hover pop-up: column pieces and rows, its text, size and place.
#include <gtest/gtest.h>

#include <string>

#include "common/draw/desktop.h"
#include "common/draw/gdi_draw.h"
#include "common/draw/gdip_text.h"
#include "platform/dc/raster_dc.h"
#include "platform/text_codec.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "common/text/heap_string.h"
#include "tests/xview/select/select_fixture.h"
#include "xview/select/window_origin.h"

namespace {

using xview_test::SelectFixture;

// Five double-byte characters (Shift-JIS "あいうえお").
const std::string kFiveWide = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8";

// The buffer is filled with 'x' over width + 1 bytes, so a piece that is not padded, or not ended
// by a null at its width, shows as stray letters in the returned string.
std::string piece(const std::string& text, int width, int* consumed) {
  std::string buffer(static_cast<std::size_t>(width) + 1, 'x');
  *consumed = XView::CutColumnPiece(text.c_str(), buffer.data(), width);
  return buffer.c_str();
}

// Widths and the consumed count are in bytes. Five wide characters take 10 bytes: at width 9 four
// of them fit, a blank fills the ninth byte and 8 are consumed. In "ab__cd" the mark ends the
// piece and is consumed with it, 2 + 2 = 4. In "abcdef__" the piece is full before the mark, which
// stays for the next call, so 6 are consumed.
TEST(ColumnLayout, PiecesAreExactlyTheWidthAndNeverSplitACharacter) {
  const struct {
    std::string text;
    int width;
    std::string piece;
    int consumed;
  } cases[] = {
      {kFiveWide, 9, kFiveWide.substr(0, 8) + " ", 8},
      {kFiveWide, 10, kFiveWide, 10},
      {"abc", 5, "abc  ", 3},
      {"ab__cd", 6, "ab    ", 4},
      {"abcdef__", 6, "abcdef", 6},
      {"a\x82_b", 4, "a\x82_b", 4},  // a trail byte "_" is no line mark
      {"", 2, "  ", 0},
  };
  for (const auto& c : cases) {
    int consumed = -1;
    EXPECT_EQ(piece(c.text, c.width, &consumed), c.piece) << c.text << " " << c.width;
    EXPECT_EQ(consumed, c.consumed) << c.text << " " << c.width;
  }
  // Room for three blanks and the null: a null text still pads the column and consumes nothing.
  char buffer[4] = "xyz";
  EXPECT_EQ(XView::CutColumnPiece(nullptr, buffer, 3), 0);
  EXPECT_STREQ(buffer, "   ");
}

TEST(ColumnLayout, RowsWrapEachColumnAndEndWithTheLineMark) {
  // The first row holds 8 bytes of the wide text, its pad and the blank third column. The second
  // repeats no "name" but five blanks, then the last character, 7 pad blanks and the third column,
  // so the columns stay in line.
  EXPECT_EQ(XView::FormatColumns("", "name", 5, kFiveWide.c_str(), 9, "", 1),
            "name " + kFiveWide.substr(0, 8) + "  __" + "     " + kFiveWide.substr(8) + "        __");
  EXPECT_EQ(XView::FormatColumns(">", "a", 2, "b", 2, "c", 2), ">a b c __");
  // A column too narrow for a double-byte character still ends.
  EXPECT_EQ(XView::FormatColumns("", kFiveWide.c_str(), 1, "x", 1, "", 0), " x__");
}

class HoverTest : public SelectFixture {
 protected:
  // The box is 1000 wide about y = 0, so its near face stands at y = -500, and the kept screen
  // point is the middle of that face.
  HoverTest() {
    index = box_trunk({0, 0, 400}, 1000);
    centre = screen_of({0, -500, 400});
  }
  XLeaves& item() { return *view.GetTrunk(index)->item(1); }
  void comment(const char* text) { item().record().comment = str_set(item().record().comment, text); }
  int index = 0;
  std::int64_t centre = 0;
};

TEST_F(HoverTest, ACommentShowsOnItsLinesAtTheScaledSize) {
  comment("a__b");
  view.comment_scale = 3;
  EXPECT_EQ(view.ShowHoverText(centre, 1), &item());
  EXPECT_TRUE(platform::is_visible(view.comment_window));
  EXPECT_EQ(view.comment_text, "a__b");
  // Font height 72 and gap 9 over two lines, margin 8 round it.
  EXPECT_EQ(view.hover_place.height, (9 + 72) * 2 + 16);
  // The longest line has one letter and room for four more is added, each half the letter height
  // wide: 5 * 36 + 16 = 196.
  EXPECT_EQ(view.hover_place.width, (1 + 4) * 36 + 16);
  ASSERT_NE(view.hover_picture, nullptr);
  const QImage& picture = view.hover_picture->image();
  EXPECT_EQ(picture.width(), view.hover_place.width);
  // Dark ink on light paper in each of the two line boxes, upright.
  const auto ink_in = [&](int top) {
    // Looks for a dark pixel inside one line box, 72 high, starting right of the margin.
    for (int y = top; y < top + 72; ++y)
      for (int x = 8; x < 60; ++x)
        if (qGray(picture.pixel(x, y)) < 100) return true;
    return false;
  };
  EXPECT_TRUE(ink_in(8));
  // The second line begins one letter height and one gap lower, at 89.
  EXPECT_TRUE(ink_in(8 + 81));
  // The last corner lies in the margin, where no letter reaches, so it shows plain paper.
  EXPECT_EQ(qGray(picture.pixel(view.hover_place.width - 1, view.hover_place.height - 1)), 255);
}

// Compares the whole picture with one drawn here, so another face, size or margin would show as
// differing pixels.
TEST_F(HoverTest, ThePopupLettersAreInTheGothicFace) {
  comment("Wag");
  view.comment_scale = 2;
  view.ShowHoverText(centre, 1);
  ASSERT_NE(view.hover_picture, nullptr);
  const QImage& shown = view.hover_picture->image();
  // The same text drawn by hand with the face named in CP932.
  platform::RasterDc expected(shown.width(), shown.height());
  // The rectangle begins a pixel outside the picture and is two larger each way, so its edges fall
  // outside what is compared.
  gdi_line_or_rect_rop(&expected, -1, -1, shown.width() + 2, shown.height() + 2, 0xFFFFFF, 2, 13);
  const std::string gothic = platform::utf8_to_cp932("ＭＳ ゴシック");
  // A comment at scale 2: letters 48 high, lines 6 apart, a margin of 8.
  gdip_draw_text_lines(&expected, "Wag", 8, 8, 48, 0, gothic.c_str(), -1, 6, nullptr, nullptr, 8, 0, 0, nullptr, 0);
  EXPECT_EQ(shown, expected.image());
}

// The text is taken when the pop-up opens on an item and is kept while the mouse stays on that
// item, even if the comment changes meanwhile.
TEST_F(HoverTest, TheSameItemKeepsThePopupAndNothingUnderTheMouseHidesIt) {
  comment("first");
  view.ShowHoverText(centre, 1);
  const platform::WindowRect first = view.hover_place;
  comment("changed");
  // A packed point holds x in its low half, so adding 3 moves the mouse three pixels to the right,
  // still on the box.
  view.ShowHoverText(centre + 3, 1);
  EXPECT_EQ(view.comment_text, "first");
  EXPECT_EQ(view.hover_place, first);
  EXPECT_EQ(view.ShowHoverText(at(2, 2), 1), nullptr);
  EXPECT_FALSE(platform::is_visible(view.comment_window));
  EXPECT_EQ(view.comment_object, nullptr);
  // With an empty comment the item is still returned, but there is nothing to show and the window
  // stays hidden.
  comment("");
  EXPECT_EQ(view.ShowHoverText(centre, 1), &item());
  EXPECT_FALSE(platform::is_visible(view.comment_window));
}

// A pop-up about an item that is gone would stay over whatever comes next
// (the exit question among them): it goes with its item, its trunk or the
// model, and stays while another trunk goes.
TEST_F(HoverTest, ThePopupGoesWithItsItemItsTrunkOrTheModel) {
  // The fixture's own box goes first, as each case below makes a new one at the same place.
  view.DeleteTrunkByIndex(index);
  // Makes a box with an attribute, shows its pop-up, applies the change and tells whether the
  // pop-up is still visible. It stores the new box in index, which the changes use to find their
  // trunk.
  const auto shown_then = [&](const char* what, auto change) -> bool {
    SCOPED_TRACE(what);
    index = box_trunk({0, 0, 400}, 1000);
    view.GetTrunk(index)->PutAttribute("maker", "Acme", nullptr, 1);
    EXPECT_EQ(view.ShowHoverText(screen_of({0, -500, 400}), 2), view.GetTrunk(index)->item(1));
    EXPECT_TRUE(platform::is_visible(view.comment_window));
    change();
    return platform::is_visible(view.comment_window);
  };
  EXPECT_TRUE(shown_then("another trunk deleted", [&] { view.DeleteTrunkByIndex(box_trunk({5000, 0, 0}, 10)); }));
  // The first case leaves its box standing; it would otherwise share its place with the next one.
  view.DeleteTrunkByIndex(index);
  EXPECT_FALSE(shown_then("its trunk deleted", [&] { view.DeleteTrunkByIndex(index); }));
  EXPECT_EQ(view.comment_object, nullptr);
  EXPECT_TRUE(view.comment_text.empty());
  EXPECT_FALSE(shown_then("its item deleted", [&] {
    // The view is told while the item pointer is still good, before the trunk deletes its items.
    view.ForgetItem(view.GetTrunk(index)->item(1));
    view.GetTrunk(index)->DeleteItems(-1);
  }));
  EXPECT_FALSE(shown_then("a new model", [&] { view.NewModel(); }));
}

// The pop-up tells of the item under the mouse in the picture it was shown
// over: a picture drawn from another camera, or with the item moved from
// under the mouse, takes it away; the same picture drawn again keeps it.
TEST_F(HoverTest, ThePopupGoesWhenThePictureChangesUnderIt) {
  view.GetTrunk(index)->PutAttribute("maker", "Acme", nullptr, 1);
  // Puts camera, trunk position and picture back to one starting state, then shows the pop-up
  // afresh, so the cases do not depend on each other. The answer is read after the second Redraw,
  // since a changed camera or trunk counts once the picture is drawn again.
  const auto shown_after = [&](const char* what, auto change) -> bool {
    SCOPED_TRACE(what);
    view.SetCamera({0, -3000, 400}, {0, 0, 400}, 55, 0);
    view.GetTrunk(index)->head_record().position[0] = 0;
    view.GetTrunk(index)->UpdateWorldTransforms(1);
    view.Redraw(0);
    view.HideHoverPopup();
    EXPECT_EQ(view.ShowHoverText(centre, 2), &item());
    EXPECT_TRUE(platform::is_visible(view.comment_window));
    change();
    view.Redraw(0);
    return platform::is_visible(view.comment_window);
  };
  EXPECT_TRUE(shown_after("nothing changed", [] {}));
  EXPECT_TRUE(shown_after("another trunk made", [&] { box_trunk({5000, 0, 0}, 10); }));
  // Ten units of the eye are enough, though the box may still lie under the mouse.
  EXPECT_FALSE(shown_after("the eye stepped aside", [&] { view.SetCamera({10, -3000, 400}, {0, 0, 400}, 0, 0); }));
  EXPECT_EQ(view.comment_object, nullptr);
  EXPECT_FALSE(shown_after("the camera turned", [&] { view.SetCamera({0, -3000, 400}, {0, 0, 401}, 0, 0); }));
  EXPECT_FALSE(shown_after("the lens changed", [&] { view.SetLens(56); }));
  EXPECT_FALSE(shown_after("the view resized", [&] { view.LayoutWindows(0, kWidth, kHeight - 1); }));
  // The helper does not restore the window size, so it is put back by hand before the next case.
  view.LayoutWindows(0, kWidth, kHeight);
  // The position alone is not enough: UpdateWorldTransforms has to carry it into the world
  // matrices before the picture is drawn.
  EXPECT_FALSE(shown_after("its trunk moved away", [&] {
    view.GetTrunk(index)->head_record().position[0] = 5000;
    view.GetTrunk(index)->UpdateWorldTransforms(1);
  }));
  // A pop-up shown with a text of its own goes with the camera too.
  view.ShowHoverPopup("text", at(100, 100), 2, 16, 8);
  view.SetCamera({0, -2000, 400}, {0, 0, 400}, 0, 0);
  view.Redraw(0);
  EXPECT_FALSE(platform::is_visible(view.comment_window));
}

TEST_F(HoverTest, TheAttributeTextListsTheTrunksRowsInColumns) {
  view.GetTrunk(index)->PutAttribute("maker", "Acme", nullptr, 1);
  view.ShowHoverText(centre, 2);
  EXPECT_NE(view.comment_text.find("maker"), std::string::npos);
  EXPECT_NE(view.comment_text.find("Acme"), std::string::npos);
  // The last row ends with the line mark too, as the rows of FormatColumns do.
  EXPECT_EQ(view.comment_text.substr(view.comment_text.size() - 2), "__");
}

// Mouse points are relative to the window while hover_place and the work area are in screen units,
// hence the origin taken off on the way in and added again on the way out.
TEST_F(HoverTest, APopupNearTheWorkAreasEdgesOpensOnTheOtherSideOfTheMouse) {
  const platform::DcPoint origin = window_screen_origin(view.main_window);
  platform::DcRect area{};
  // The point asked about lies just inside the window, so the area is that of the monitor the
  // window is on.
  monitor_work_area({origin.x + 10, origin.y + 10}, &area);
  // Twenty pixels from the right and bottom edges leave no room for the pop-up on its usual side.
  const int x = area.right - 20 - origin.x;
  const int y = area.bottom - 20 - origin.y;
  view.ShowHoverPopup("some text", pack_window_point(x, y), 2, 16, 8);
  const platform::WindowRect& r = view.hover_place;
  // Turned over, its right edge ends 16 pixels left of the mouse and its bottom edge 32 above it.
  EXPECT_EQ(r.x, x + origin.x - r.width - 16);
  EXPECT_EQ(r.y, y + origin.y - r.height - 32);
  view.ShowHoverPopup("some text", pack_window_point(area.left + 40 - origin.x, area.top + 5 - origin.y), 2, 16, 8);
  // With room to spare it opens right of and below the mouse, at the same distances of 16 and 32.
  EXPECT_EQ(view.hover_place.x, area.left + 40 + 16);
  EXPECT_EQ(view.hover_place.y, area.top + 5 + 32);
}

}  // namespace

namespace {

TEST_F(HoverTest, ADarkPopupIsWhiteOnBlackAndPartlySeeThrough) {
  view.hover_dark = 1;
  view.ShowHoverPopup("dark", at(100, 100), 2, 16, 8);
  // 200 of 255 lets about a fifth of what lies behind show through.
  EXPECT_EQ(view.hover_opacity, 200);
  const QImage& picture = view.hover_picture->image();
  EXPECT_EQ(qGray(picture.pixel(0, 0)), 0);
  bool ink = false;
  // The scan starts at the margin of 8 and goes down one letter height, 8 + 16 = 24, stopping at
  // the first light pixel.
  for (int y = 8; y < 24 && !ink; ++y)
    for (int x = 8; x < 40 && !ink; ++x) ink = qGray(picture.pixel(x, y)) > 150;
  EXPECT_TRUE(ink);
  // The flag is read at each showing, so the next pop-up is opaque again.
  view.hover_dark = 0;
  view.ShowHoverPopup("light", at(100, 100), 2, 16, 8);
  EXPECT_EQ(view.hover_opacity, 255);
}

}  // namespace
