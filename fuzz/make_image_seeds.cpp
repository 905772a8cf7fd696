// Writes the image-file seeds through Qt's encoders and our scrambler
// (and one GIF by hand):
//   fuzz_make_image_seeds <fuzz folder>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/scramble/peg_scramble.h"

namespace {

// The buffer writes into bytes, so the whole encoded file is in memory once save returns. The
// string is built with an explicit size because image data holds zero bytes, at which a plain char
// pointer would end it.
std::string encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s fuzz-folder\n", argv[0]);
    return 2;
  }
  QGuiApplication app(argc, argv);
  const std::string folder = std::string(argv[1]) + "/corpus/image_file/";
  QImage argb(5, 3, QImage::Format_ARGB32);
  // Alpha runs from 60 at x = 0 to 220 at x = 4, so every pixel is partly transparent, while red
  // reaches 200 and green 160.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) argb.setPixelColor(x, y, QColor(x * 50, y * 80, 90, 60 + 40 * x));
  // The palette and grey images are made from this one, without alpha, so only argb.png carries
  // transparency among the encoded seeds.
  const QImage rgb = argb.convertToFormat(QImage::Format_RGB32);
  const QImage palette = rgb.convertToFormat(QImage::Format_Indexed8);
  const QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {{"argb.png", encode(argb, "PNG")},  {"palette.png", encode(palette, "PNG")},
               {"grey.png", encode(grey, "PNG")},  {"rgb.bmp", encode(rgb, "BMP")},
               {"rgb.jpg", encode(rgb, "JPEG")},   {"rgb.tif", encode(rgb, "TIFF")}};
  for (const auto& seed : seeds) std::ofstream(folder + seed.name, std::ios::binary) << seed.bytes;
  // Qt writes no GIF: a 2 x 2 GIF whose palette index 3 is transparent.
  const char gif[] =
      "GIF89a\x02\x00\x02\x00\xf1\x00\x00\xff\x00\x00\x00\x00\xff\x00\xff\x00\x80\x80\x80\x21\xf9\x04\x01"
      "\x00\x00\x03\x00\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x03\xc4\x18\x15\x00\x3b";
  // The array's size counts the literal's closing NUL, which is no part of the image, hence the
  // minus 1.
  std::ofstream(folder + "transparent.gif", std::ios::binary).write(gif, sizeof gif - 1);
  // This takes argb.png, so that entry must stay first in the table. peg_scramble works in place:
  // it gets the PNG's length and the larger capacity with kPegHeaderSize + 1 spare bytes, and
  // returns the length to write.
  std::string scrambled = seeds[0].bytes + std::string(kPegHeaderSize + 1, '\0');
  const int length = peg_scramble(scrambled.data(), static_cast<int>(seeds[0].bytes.size()),
                                  static_cast<int>(scrambled.size()));
  std::ofstream(folder + "scrambled.png", std::ios::binary).write(scrambled.data(), length);
  return 0;
}
