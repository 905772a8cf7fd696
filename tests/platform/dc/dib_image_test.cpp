#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/dc/dib_image.h"
#include "platform/dib.h"

namespace {

// A packed DIB whose header is header_size bytes (the rows follow it
// directly), pixel (x, y) of the picture being blue x, green y, red 200.
std::vector<std::uint8_t> packed_dib(int width, int height, int bits, std::uint32_t header_size, bool top_down) {
  platform::DibHeader h;
  h.size = header_size;
  h.width = width;
  h.height = top_down ? -height : height;
  h.bit_count = static_cast<std::uint16_t>(bits);
  const std::size_t stride = platform::dib_stride(width, bits);
  std::vector<std::uint8_t> bytes(header_size + stride * static_cast<std::size_t>(height), 0);
  std::memcpy(bytes.data(), &h, sizeof h);
  for (int y = 0; y < height && bits >= 24; ++y) {
    const int row = top_down ? y : height - 1 - y;
    std::uint8_t* p = bytes.data() + header_size + static_cast<std::size_t>(row) * stride;
    for (int x = 0; x < width; ++x, p += bits / 8) {
      p[0] = static_cast<std::uint8_t>(x);
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = 200;
    }
  }
  return bytes;
}

}  // namespace

// The image outlives the caller's bytes, whatever the form: 32-bit rows
// after a header of odd size (unaligned), top-down or one row high.
TEST(DibImage, ImageOwnsItsPixelsAndReadsUnalignedRows) {
  struct Case {
    int height, bits;
    std::uint32_t header;
    bool top_down;
  };
  for (const Case& c : {Case{2, 32, 41, true}, Case{1, 32, 40, false}, Case{3, 32, 40, true}, Case{2, 24, 43, false},
                        Case{2, 24, 40, true}}) {
    auto bytes = std::make_unique<std::vector<std::uint8_t>>(packed_dib(3, c.height, c.bits, c.header, c.top_down));
    const QImage image = platform::image_from_dib(bytes->data(), bytes->size());
    bytes.reset();
    ASSERT_FALSE(image.isNull()) << c.bits << " " << c.header;
    ASSERT_EQ(image.size(), QSize(3, c.height));
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), qRgb(200, y, x)) << x << "," << y;
    // Back to a 24-bit bottom-up DIB, read as bytes.
    const std::vector<std::uint8_t> dib = platform::dib_from_image(image);
    const std::size_t stride = platform::dib_stride(3, 24);
    const std::uint8_t* last_row = dib.data() + sizeof(platform::DibHeader);  // bottom row first
    EXPECT_EQ(last_row[3 * 2], 2);
    EXPECT_EQ(last_row[3 * 2 + 1], c.height - 1);
    EXPECT_EQ(last_row[3 * 2 + 2], 200);
    EXPECT_EQ(dib.size(), sizeof(platform::DibHeader) + stride * static_cast<std::size_t>(c.height));
  }
}

TEST(DibImage, RefusesWhatItCannotTake) {
  std::vector<std::uint8_t> good = packed_dib(3, 2, 32, 40, true);
  EXPECT_FALSE(platform::image_from_dib(good.data(), good.size()).isNull());
  EXPECT_TRUE(platform::image_from_dib(good.data(), good.size() - 1).isNull());  // one byte short
  std::vector<std::uint8_t> eight = packed_dib(3, 2, 8, 40, true);
  EXPECT_TRUE(platform::image_from_dib(eight.data(), eight.size()).isNull());
  EXPECT_TRUE(platform::image_from_dib(nullptr, 100).isNull());
}
