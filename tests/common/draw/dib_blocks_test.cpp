/*
 * Checks DIB memory blocks from allocation to drawing: row stride, header and palette sizes, the
 * red and cyan mixing of two pictures, and the way from a memory bitmap through a BMP file and
 * back onto a DC. The helpers build and read 2 x 2 pictures, whose rows are stored bottom-up and
 * padded to 8 bytes. Blocks are handles that must be locked to be read and freed by the test that
 * made them.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

#include "common/draw/dib_blocks.h"
#include "platform/dib.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::MemHandle;

// Locks a block for the length of a test step.
struct Locked {
  // The lock lasts as long as the object, so bytes must not be used after its scope ends.
  explicit Locked(MemHandle h) : handle(h), bytes(static_cast<std::uint8_t*>(platform::mem_lock(h))) {}
  ~Locked() { platform::mem_unlock(handle); }
  MemHandle handle;
  std::uint8_t* bytes;
};

// A 2 x 2 DIB from top-down (blue, green, red) pixels.
MemHandle dib_2x2(const std::uint8_t (&top_down)[4][3]) {
  // The caller owns the returned block and frees it.
  MemHandle h = dib_alloc(2, 2);
  Locked l(h);
  std::uint8_t* bits = dib_bits(l.bytes);
  for (int i = 0; i < 4; ++i) {
    // Top-down pixels 0 and 1 go to stored row 1, pixels 2 and 3 to row 0. Pixel 3 thus lands at
    // byte 0 * 8 + 1 * 3 = 3.
    const int row = 1 - i / 2;
    std::memcpy(bits + row * 8 + (i % 2) * 3, top_down[i], 3);
  }
  return h;
}

// Copies two rows of 8 bytes, padding included, so it fits only 24-bit blocks of 2 x 2 pixels.
std::vector<std::uint8_t> pixels_of(MemHandle h) {
  Locked l(h);
  const std::uint8_t* bits = dib_bits(l.bytes);
  return {bits, bits + 16};
}

TEST(DibBlocks, StrideRoundsRowsUpToFourBytes) {
  // The second argument is bytes per pixel: 3 x 3 = 9 rounds up to 12, 4 x 3 = 12 stays, and 5 x 3
  // = 15 becomes 16. A width of 0 still gives 4.
  EXPECT_EQ(dib_stride(3, 3), 12);
  EXPECT_EQ(dib_stride(4, 3), 12);
  EXPECT_EQ(dib_stride(5, 3), 16);
  EXPECT_EQ(dib_stride(1, 4), 4);
  EXPECT_EQ(dib_stride(0, 3), 4);
}

TEST(DibBlocks, AllocMakesAWhite24BitPicture) {
  const std::size_t live = platform::mem_live_blocks();
  MemHandle h = dib_alloc(2, 2);
  ASSERT_NE(h, nullptr);
  // 40 bytes of header and two rows of 8 bytes make 56; a 24-bit picture has no palette.
  EXPECT_EQ(platform::mem_size(h), 56u);
  {
    // The inner scope ends the lock before the block is freed.
    Locked l(h);
    platform::DibHeader header;
    std::memcpy(&header, l.bytes, 40);
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.bit_count, 24);
    EXPECT_EQ(header.planes, 1);
    EXPECT_EQ(header.size_image, 16u);
    EXPECT_EQ(dib_width(l.bytes), 2);
    EXPECT_EQ(dib_height(l.bytes), 2);
    EXPECT_EQ(dib_bits(l.bytes), l.bytes + 40);
    for (int i = 40; i < 56; ++i) EXPECT_EQ(l.bytes[i], 255) << i;
  }
  platform::mem_free(h);
  // A width of zero or less gives no block at all, which the live count below confirms.
  EXPECT_EQ(dib_alloc(0, 5), nullptr);
  EXPECT_EQ(dib_alloc(-3, 5), nullptr);
  EXPECT_EQ(platform::mem_live_blocks(), live);
}

TEST(DibBlocks, PaletteSizesFollowTheHeaderKind) {
  struct Case {
    bool core;
    int bits;
    std::uint32_t used;
    int colours;
    int palette_bytes;
  };
  // With no count in the header, the colours follow from the bit depth: 8 bits give 256. A count
  // of 20 replaces that and gives 20 x 4 = 80 palette bytes. Entries take 4 bytes after the
  // 40-byte header but 3 after the 12-byte one, hence 256 x 3 = 768.
  const Case cases[] = {
      {false, 8, 0, 256, 1024}, {false, 8, 20, 20, 80}, {false, 4, 0, 16, 64}, {false, 1, 0, 2, 8},
      {false, 24, 0, 0, 0},     {true, 8, 0, 256, 768}, {true, 1, 0, 2, 6},
  };
  for (const Case& c : cases) {
    std::uint8_t header[40] = {};
    if (c.core) {
      // The size in the first four bytes tells the two header kinds apart. In the 12-byte kind
      // width and height are 16-bit values at offsets 4 and 6, not 32-bit ones.
      const std::uint32_t size = 12;
      const std::uint16_t w = 300, h = 7, planes = 1, bits = static_cast<std::uint16_t>(c.bits);
      std::memcpy(header, &size, 4);
      std::memcpy(header + 4, &w, 2);
      std::memcpy(header + 6, &h, 2);
      std::memcpy(header + 8, &planes, 2);
      std::memcpy(header + 10, &bits, 2);
      EXPECT_EQ(dib_width(header), 300);
      EXPECT_EQ(dib_height(header), 7);
    } else {
      platform::DibHeader h;
      h.bit_count = static_cast<std::uint16_t>(c.bits);
      h.colors_used = c.used;
      std::memcpy(header, &h, 40);
    }
    EXPECT_EQ(dib_color_count(header), c.colours) << c.core << " " << c.bits;
    EXPECT_EQ(dib_palette_bytes(header), c.palette_bytes) << c.core << " " << c.bits;
    EXPECT_EQ(dib_bits(header), header + (c.core ? 12 : 40) + c.palette_bytes);
  }
}

TEST(DibBlocks, AnaglyphMixesTheChannels) {
  // Pixels as blue, green, red.
  const std::uint8_t left[4][3] = {{100, 51, 7}, {0, 0, 255}, {255, 255, 255}, {10, 20, 30}};
  const std::uint8_t right[4][3] = {{40, 80, 120}, {1, 2, 3}, {255, 255, 255}, {0, 0, 0}};
  MemHandle a = dib_2x2(left);
  MemHandle b = dib_2x2(right);

  // Blue and green are taken from the right picture unchanged. For pixel 0 red is 50 + 25.5 + 0.5
  // = 76, and pixel 1, pure red on the left, gives 0, so the left picture's own red plays no part.
  MemHandle colour = dib_make_anaglyph(a, b, 0);
  // Rows are stored bottom-up: pixels 2, 3 first, then 0, 1.
  const std::vector<std::uint8_t> c = pixels_of(colour);
  // red = (int)(0.5 * blue + 0.5 * green + 0.5) of the left picture.
  // Row padding keeps the 255 of a new picture.
  const std::vector<std::uint8_t> want_colour = {255, 255, 255, 0, 0, 15, 255, 255,
                                                 40, 80, 76, 1, 2, 0, 255, 255};
  EXPECT_EQ(c, want_colour);

  // Pixel 0 has left grey 10 + 30.6 + 2.1 = 42.7, cut to 42, and right grey 4 + 48 + 36 = 88. No
  // half is added before the cut here.
  MemHandle grey = dib_make_anaglyph(a, b, 1);
  const std::vector<std::uint8_t> g = pixels_of(grey);
  // grey = (int)(0.1 blue + 0.6 green + 0.3 red); right grey in blue and
  // green, left grey in red.
  const std::vector<std::uint8_t> want_grey = {255, 255, 255, 0, 0, 22, 255, 255,
                                               88, 88, 42, 2, 2, 76, 255, 255};
  EXPECT_EQ(g, want_grey);

  // A mode other than 0 and 1 still returns a new picture, left white. The indexes skip bytes 6,
  // 7, 14 and 15, which are row padding.
  MemHandle other = dib_make_anaglyph(a, b, 7);
  const std::vector<std::uint8_t> white = pixels_of(other);
  for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 11u, 12u, 13u}) EXPECT_EQ(white[i], 255) << i;

  MemHandle wide = dib_alloc(3, 2);
  // Pictures of different width, or a missing one, give no result block.
  EXPECT_EQ(dib_make_anaglyph(a, wide, 0), nullptr);
  EXPECT_EQ(dib_make_anaglyph(nullptr, b, 0), nullptr);
  for (MemHandle h : {a, b, colour, grey, other, wide}) platform::mem_free(h);
}

TEST(DibBlocks, MemoryBitmapBecomesABmpThatQtReads) {
  platform::RasterDc* dc = memdc_create(5, 3);
  dc->set_pixel(0, 0, platform::rgb(255, 0, 0));
  dc->set_pixel(4, 2, platform::rgb(0, 0, 255));
  dc->set_pixel(2, 1, platform::rgb(10, 200, 30));
  MemHandle dib = dib_alloc(5, 3);
  ASSERT_TRUE(memdc_to_dib(dib, 5, 3, dc));

  // File header "BM", size, reserved, pixel offset 54, then the DIB.
  std::vector<std::uint8_t> file(14);
  // A row of 5 pixels takes 15 bytes, padded to 16, so the DIB has 40 + 3 x 16 = 88 bytes and the
  // file 102.
  const std::uint32_t total = 14 + static_cast<std::uint32_t>(platform::mem_size(dib));
  const std::uint32_t offset = 54;
  file[0] = 'B';
  file[1] = 'M';
  std::memcpy(file.data() + 2, &total, 4);
  std::memcpy(file.data() + 10, &offset, 4);
  {
    Locked l(dib);
    file.insert(file.end(), l.bytes, l.bytes + platform::mem_size(dib));
  }
  test_support::TempDir dir;
  const auto path = dir.write("memdc.bmp", std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  QImage image(QString::fromStdString(path.string()), "BMP");
  ASSERT_EQ(image.size(), QSize(5, 3));
  // The mask drops Qt's alpha byte. Qt keeps red in the highest colour byte, so a swap of red and
  // blue on the way would show here.
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(image.pixel(4, 2) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0x0AC81Eu);
  EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0u);  // a new memory bitmap is black

  // Drawn back through a DC: at equal size, then doubled.
  platform::RasterDc screen(12, 8);
  // At equal size the result is the number of rows drawn, 3.
  EXPECT_EQ(dib_draw(&screen, {1, 1, 6, 4}, dib, {0, 0, 5, 3}), 3);
  EXPECT_EQ(screen.get_pixel(1, 1), platform::rgb(255, 0, 0));
  EXPECT_EQ(screen.get_pixel(5, 3), platform::rgb(0, 0, 255));
  // Doubled, source pixel (x, y) covers the 2 x 2 square from (2x, 2y). Source (2, 1) therefore
  // reaches (5, 3), source (4, 2) reaches (9, 5), and (2, 1) on the screen shows the black source
  // pixel (1, 0).
  EXPECT_GT(dib_draw(&screen, {0, 0, 10, 6}, dib, {0, 0, 5, 3}), 0);
  EXPECT_EQ(screen.get_pixel(1, 1), platform::rgb(255, 0, 0));
  EXPECT_EQ(screen.get_pixel(2, 1), platform::rgb(0, 0, 0));
  EXPECT_EQ(screen.get_pixel(9, 5), platform::rgb(0, 0, 255));
  EXPECT_EQ(screen.get_pixel(5, 3), platform::rgb(10, 200, 30));
  // A part of the picture: its bottom-right pixel only.
  EXPECT_EQ(dib_draw(&screen, {11, 7, 12, 8}, dib, {4, 2, 5, 3}), 1);
  EXPECT_EQ(screen.get_pixel(11, 7), platform::rgb(0, 0, 255));
  EXPECT_EQ(dib_draw(&screen, {0, 0, 1, 1}, nullptr, {0, 0, 1, 1}), 0);
  platform::mem_free(dib);
}

}  // namespace
