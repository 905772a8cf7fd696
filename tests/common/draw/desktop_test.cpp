/*
 * Checks the writing of clipboard text, the unpacking of points from message parameters and two
 * screen rectangle helpers. The clipboard steps share one clipboard and run in order, each
 * starting from what the step before left there.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/draw/desktop.h"
#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"

namespace {

using platform::kClipText;

// "<busy>" keeps a clipboard that could not be opened apart from one that holds no text, which
// gives an empty string.
std::string clipboard_text() {
  if (!platform::clipboard_open()) return "<busy>";
  std::string text;
  if (platform::MemHandle h = platform::clipboard_get_data(kClipText)) {
    text = static_cast<const char*>(platform::mem_lock(h));
    platform::mem_unlock(h);
  }
  platform::clipboard_close();
  return text;
}

// Leaves a single block under another format, so a test can see whether a later write emptied the
// clipboard. The block is not freed here, since the clipboard takes it over.
void put_marker() {
  platform::MemHandle h = platform::mem_alloc(platform::kMemMoveable, 1);
  ASSERT_TRUE(platform::clipboard_open());
  platform::clipboard_empty();
  ASSERT_TRUE(platform::clipboard_set_data(0xC001, h));
  platform::clipboard_close();
}

TEST(ClipboardPutText, PutsShiftJisTextAndEmptiesUnlessKept) {
  const std::size_t blocks = platform::mem_live_blocks();
  put_marker();
  EXPECT_EQ(clipboard_put_text("\x93\xfa\x96\x7b abc", 0), 1);
  EXPECT_EQ(clipboard_text(), "\x93\xfa\x96\x7b abc");
  EXPECT_FALSE(platform::clipboard_has_format(0xC001));

  put_marker();
  EXPECT_EQ(clipboard_put_text("kept", 1), 1);
  EXPECT_EQ(clipboard_text(), "kept");
  EXPECT_TRUE(platform::clipboard_has_format(0xC001));

  // Absent or empty text leaves the clipboard alone.
  EXPECT_EQ(clipboard_put_text("", 0), 0);
  EXPECT_EQ(clipboard_put_text(nullptr, 0), 0);
  EXPECT_EQ(clipboard_text(), "kept");

  // A clipboard held open elsewhere refuses, and nothing leaks.
  ASSERT_TRUE(platform::clipboard_open());
  EXPECT_EQ(clipboard_put_text("late", 0), 0);
  platform::clipboard_close();
  EXPECT_EQ(clipboard_text(), "kept");
  // The kept text is itself a live block, so the clipboard is emptied before the count is compared
  // with the one at the start.
  ASSERT_TRUE(platform::clipboard_open());
  platform::clipboard_empty();
  platform::clipboard_close();
  EXPECT_EQ(platform::mem_live_blocks(), blocks);
}

TEST(MessagePoints, LowAndHighHalvesAreSigned) {
  struct Case {
    std::intptr_t lparam;
    platform::DcPoint point;
  };
  // In 0xFFFE0005 the low half 0x0005 gives x = 5 and the high half 0xFFFE gives y = -2.
  const Case cases[] = {
      {0x0000FFFF, {-1, 0}}, {0x00140010, {16, 20}}, {static_cast<std::intptr_t>(0xFFFE0005u), {5, -2}},
      {0x80007FFF, {32767, -32768}},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a coordinate left unwritten shows up.
    platform::DcPoint p{99, 99};
    lparam_to_point(c.lparam, &p);
    EXPECT_EQ(p, c.point) << std::hex << c.lparam;
  }
}

TEST(Desktop, WorkAreaAndClientRectangles) {
  platform::DcRect area;
  // The screen differs between machines, so only a non-empty area can be asked for.
  monitor_work_area({5, 5}, &area);
  EXPECT_GT(area.right - area.left, 0);
  EXPECT_GT(area.bottom - area.top, 0);
  platform::DcRect r{110, 220, 150, 260};
  // The rectangle is changed in place and its own address returned: 110 - 100 = 10 and 220 - 200 =
  // 20.
  EXPECT_EQ(rect_screen_to_client({100, 200}, &r), &r);
  EXPECT_EQ(r, (platform::DcRect{10, 20, 50, 60}));
}

}  // namespace
