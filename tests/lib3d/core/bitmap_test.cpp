// BMP bytes of _OfuBitmap, checked against Qt's BMP decoder and encoder.
#include "lib3d/core/ofu_bitmap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cstring>

namespace {

// Builds a bitmap with allocated pixels. Width and height are set after the header calls and
// before the allocation, because AllocOfuBitmapPixels takes its size from the info header. A
// refused bit count is reported as a failed check, but the bitmap is still returned.
_OfuBitmap make_bitmap(int bitCount, int width, int height) {
  _OfuBitmap b;
  SetBmpFileHeader(b, bitCount);
  SetBmpInfoHeader(b.infoHeader, bitCount);
  b.infoHeader.biWidth = width;
  b.infoHeader.biHeight = height;
  EXPECT_EQ(AllocOfuBitmapPixels(b), 1);
  return b;
}

// Pixel (x, y) with y counted from the top, as Qt counts.
std::uint8_t* pixel(_OfuBitmap& b, int x, int y) {
  // Rows are stored bottom-up, so in an image of height 2 the top row y = 0 is stored row 1. The
  // row length comes from BmpImageSize and thus includes the padding.
  int rowBytes = 0;
  BmpImageSize(b.infoHeader, &rowBytes, nullptr);
  // Gives 0 for 1-bit images, so x then has no effect and the result is the start of the row;
  // callers pick the byte themselves.
  const int bytesPerPixel = b.infoHeader.biBitCount / 8;
  return b.pixels.GetData() + (b.infoHeader.biHeight - 1 - y) * rowBytes + x * bytesPerPixel;
}

QImage decode(const COfuArray<std::uint8_t>& bytes) {
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()), "BMP");
}

TEST(OfuBitmap, RowBytesArePaddedToFour) {
  struct Case {
    int bitCount, width, rowBytes, paletteBytes;
  };
  // Three 24-bit pixels take 9 bytes and are padded to 12. Thirty-three 1-bit pixels take 5 bytes
  // and are padded to 8, and their two palette entries of 4 bytes give the other 8.
  for (const Case& c : {Case{24, 3, 12, 0}, Case{24, 1, 4, 0}, Case{1, 33, 8, 8}, Case{32, 3, 12, 0}}) {
    OfuBmpInfoHeader info;
    SetBmpInfoHeader(info, c.bitCount);
    info.biWidth = c.width;
    info.biHeight = 2;
    int rowBytes = -1, paletteBytes = -1;
    EXPECT_EQ(BmpImageSize(info, &rowBytes, &paletteBytes), static_cast<std::uint32_t>(2 * c.rowBytes));
    EXPECT_EQ(rowBytes, c.rowBytes);
    EXPECT_EQ(paletteBytes, c.paletteBytes);
  }
  _OfuBitmap one = make_bitmap(1, 33, 2);
  EXPECT_EQ(one.palette.GetSize(), 2);
  // The pixels follow 54 bytes of headers and 8 bytes of palette.
  EXPECT_EQ(one.fileHeader.bfOffBits, 62u);
  EXPECT_EQ(one.fileHeader.bfSize, 16u + 8u + 54u);
}

TEST(OfuBitmap, UnsupportedBitCountsAndEmptyImagesGiveZero) {
  _OfuBitmap b;
  COfuArray<std::uint8_t> bytes;
  EXPECT_EQ(OfuBitmapToBmpBytes(b, bytes), 0) << "a new bitmap has no pixels";
  EXPECT_EQ(bytes.GetSize(), 0);

  // Valid dimensions are set first, so the bit count of 8 is the only reason left for the refusals
  // below.
  b.infoHeader.biWidth = 4;
  b.infoHeader.biHeight = 4;
  b.infoHeader.biBitCount = 8;
  EXPECT_EQ(SetBmpFileHeader(b, 8), 0);
  EXPECT_EQ(SetBmpInfoHeader(b.infoHeader, 8), 0);
  EXPECT_EQ(b.infoHeader.biWidth, 4) << "headers untouched";
  EXPECT_EQ(BmpImageSize(b.infoHeader, nullptr, nullptr), 0u);
  EXPECT_EQ(AllocOfuBitmapPixels(b), 0);
  EXPECT_EQ(b.pixels.GetSize(), 0);
  EXPECT_EQ(OfuBitmapToBmpBytes(b, bytes), 0);

  // An 8-bit file: the headers are read, the pixels are not.
  _OfuBitmap source = make_bitmap(24, 4, 4);
  ASSERT_EQ(OfuBitmapToBmpBytes(source, bytes), 1);
  // Byte 28 is the low byte of the bit count: 14 bytes of file header plus offset 14 in the info
  // header.
  bytes[28] = 8;
  _OfuBitmap read;
  EXPECT_EQ(BmpBytesToOfuBitmap(bytes, read), 0);
  EXPECT_EQ(read.infoHeader.biBitCount, 8);
  EXPECT_EQ(read.pixels.GetSize(), 0);

  b.infoHeader.biBitCount = 24;
  b.infoHeader.biHeight = -4;  // top-down rows are not supported
  EXPECT_EQ(BmpImageSize(b.infoHeader, nullptr, nullptr), 0u);
  // The byte count of such an image does not fit the 32-bit result, so the size has to be reported
  // as 0 and not as a wrapped product.
  b.infoHeader.biHeight = 0x7FFFFFFF;
  b.infoHeader.biWidth = 0x7FFFFFFF;
  EXPECT_EQ(BmpImageSize(b.infoHeader, nullptr, nullptr), 0u) << "too large to hold";
}

TEST(OfuBitmap, BytesRoundTripFor24And32BitImagesOfAnyWidth) {
  for (int bitCount : {24, 32}) {
    for (int width = 1; width <= 5; ++width) {
      _OfuBitmap b = make_bitmap(bitCount, width, 3);
      // The pattern also fills the padding at the end of each row, so the comparison below covers
      // those bytes too. A 24-bit image of width 1, for example, has one padding byte in each
      // 4-byte row.
      for (int i = 0; i < b.pixels.GetSize(); ++i) b.pixels[i] = static_cast<std::uint8_t>(i * 7 + width);
      COfuArray<std::uint8_t> bytes;
      ASSERT_EQ(OfuBitmapToBmpBytes(b, bytes), 1);
      EXPECT_EQ(bytes.GetSize(), static_cast<int>(b.fileHeader.bfSize));
      _OfuBitmap back;
      ASSERT_EQ(BmpBytesToOfuBitmap(bytes, back), 1) << bitCount << "/" << width;
      // Compares the whole info header at once, so a field lost on the way through the bytes is
      // noticed even if no pixel depends on it.
      EXPECT_EQ(std::memcmp(&back.infoHeader, &b.infoHeader, sizeof b.infoHeader), 0);
      EXPECT_EQ(back.fileHeader.bfSize, b.fileHeader.bfSize);
      EXPECT_EQ(back.fileHeader.bfOffBits, 54u);
      ASSERT_EQ(back.pixels.GetSize(), b.pixels.GetSize());
      EXPECT_EQ(std::memcmp(back.pixels.GetData(), b.pixels.GetData(), b.pixels.GetSize()), 0);
    }
  }
}

TEST(OfuBitmap, ShortOrLyingBytesAreRefusedWithoutReadingPastThem) {
  _OfuBitmap b = make_bitmap(24, 5, 5);
  COfuArray<std::uint8_t> bytes;
  ASSERT_EQ(OfuBitmapToBmpBytes(b, bytes), 1);
  _OfuBitmap read;
  // One byte less than the 54 bytes of both headers, so not even the headers may be taken over.
  EXPECT_EQ(BmpBytesToOfuBitmap(bytes.GetData(), 53, read), 0);
  EXPECT_EQ(read.infoHeader.biWidth, 0) << "too short for the headers: untouched";
  // The headers are complete here but the last pixel byte is missing: 133 bytes are passed where
  // 54 + 16 * 5 = 134 are needed. No pixels may be allocated then.
  EXPECT_EQ(BmpBytesToOfuBitmap(bytes.GetData(), static_cast<std::size_t>(bytes.GetSize() - 1), read), 0);
  EXPECT_EQ(read.pixels.GetSize(), 0);

  // These are the two low bytes of the pixel offset, which becomes 65535 while only 134 bytes
  // exist.
  bytes[10] = 0xFF;  // pixel offset far beyond the bytes
  bytes[11] = 0xFF;
  EXPECT_EQ(BmpBytesToOfuBitmap(bytes, read), 0);
  EXPECT_EQ(read.pixels.GetSize(), 0);

  // A copy whose pixel offset lies inside the headers is written with the
  // offset of the table.
  b.fileHeader.bfOffBits = 0;
  ASSERT_EQ(OfuBitmapToBmpBytes(b, bytes), 1);
  EXPECT_EQ(bytes[10], 54);
  EXPECT_EQ(bytes.GetSize(), 54 + 16 * 5);
}

TEST(OfuBitmap, CopiesOwnTheirPixels) {
  _OfuBitmap a = make_bitmap(1, 8, 1);
  a.palette[1] = 0x123456;
  _OfuBitmap b(a);
  _OfuBitmap c;
  c = a;
  // One copy is changed through its pixels and the other through its palette, so sharing either
  // buffer with the source would show in the checks on a.
  b.pixels[0] = 9;
  c.palette[1] = 0;
  EXPECT_EQ(a.pixels[0], 0);
  EXPECT_EQ(a.palette[1], 0x123456u);
  EXPECT_EQ(c.infoHeader.biBitCount, 1);
}

TEST(OfuBitmapQt, A24BitImageDecodesWithTheSamePixels) {
  _OfuBitmap b = make_bitmap(24, 3, 2);
  const QColor colours[2][3] = {{Qt::red, Qt::green, Qt::blue}, {QColor(10, 20, 30), Qt::white, QColor(200, 100, 0)}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = pixel(b, x, y);
      // The bytes of a 24-bit BMP pixel are stored in the order blue, green, red.
      p[0] = static_cast<std::uint8_t>(colours[y][x].blue());
      p[1] = static_cast<std::uint8_t>(colours[y][x].green());
      p[2] = static_cast<std::uint8_t>(colours[y][x].red());
    }
  }
  COfuArray<std::uint8_t> bytes;
  ASSERT_EQ(OfuBitmapToBmpBytes(b, bytes), 1);
  const QImage image = decode(bytes);
  ASSERT_FALSE(image.isNull());
  ASSERT_EQ(image.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixelColor(x, y), colours[y][x]) << x << "," << y;
  }
}

TEST(OfuBitmapQt, A1BitImageDecodesThroughItsPalette) {
  _OfuBitmap b = make_bitmap(1, 9, 2);
  b.palette[0] = 0x000000;
  b.palette[1] = 0xFF8000;  // 0x00RRGGBB
  *pixel(b, 0, 0) = 0x80;   // top row: first pixel set
  // The leftmost pixel is the highest bit of a byte, so the ninth pixel is bit 0x80 of the second
  // byte of its row.
  pixel(b, 0, 1)[1] = 0x80;  // bottom row: ninth pixel set
  COfuArray<std::uint8_t> bytes;
  ASSERT_EQ(OfuBitmapToBmpBytes(b, bytes), 1);
  const QImage image = decode(bytes);
  ASSERT_EQ(image.size(), QSize(9, 2));
  // A set bit selects palette entry 1, and 0xFF8000 splits into red 255, green 128 and blue 0.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 128, 0));
  EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(8, 1), QColor(255, 128, 0));
  EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 0));
}

TEST(OfuBitmapQt, ReadsTheBmpFilesQtWrites) {
  QImage image(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y) {
    // The largest components are 160, 120 and 102, so nothing leaves the range of a colour byte,
    // and each pixel differs from the others.
    for (int x = 0; x < 5; ++x) image.setPixelColor(x, y, QColor(40 * x, 60 * y, 17 * (x + y)));
  }
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "BMP"));
  _OfuBitmap b;
  ASSERT_EQ(BmpBytesToOfuBitmap(reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                                static_cast<std::size_t>(encoded.size()), b),
            1);
  ASSERT_EQ(b.infoHeader.biWidth, 5);
  ASSERT_EQ(b.infoHeader.biHeight, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // The pixel step follows the bit count read from the file, so the check holds whether the
      // encoder wrote 24 or 32 bits per pixel.
      const std::uint8_t* p = pixel(b, x, y);
      EXPECT_EQ(QColor(p[2], p[1], p[0]), image.pixelColor(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
