/*
 * Builds image files for tests in a temporary folder that lives as long as its ImageFolder object,
 * and makes two small pictures with known pixels.
 */
#include "tests/scene/texture/texture_files.h"

#include <atomic>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace texture_test {

ImageFolder::ImageFolder() {
  // The process id separates test processes running at once; the counter separates folders within
  // one process.
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("kobu_textures_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(path_);
}

ImageFolder::~ImageFolder() {
  std::error_code ignored;
  // Owner rights come back first, since a folder without them could not be emptied. Errors go into
  // the error code, so the destructor does not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ImageFolder::save(const QImage& image, const std::string& name) const {
  const std::string target = file(name);
  image.save(QString::fromStdString(target));
  return target;
}

std::string ImageFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string target = file(name);
  std::ofstream(target, std::ios::binary) << bytes;
  return target;
}

std::string two_by_two_gif() {
  std::string g = "GIF89a";
  const auto u16 = [&](int v) {
    g += static_cast<char>(v & 0xFF);
    g += static_cast<char>(v >> 8);
  };
  u16(2);
  u16(2);
  g += '\xF1';  // global table of 4 colours
  g += '\0';
  g += '\0';
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  g += std::string("\xFF\x00\x00\x00\x00\xFF\x00\xFF\x00\x80\x80\x80", 12);  // red, blue, green, grey
  g += std::string("\x21\xF9\x04\x01\x00\x00\x03\x00", 8);                  // index 3 transparent
  g += '\x2C';
  u16(0);
  u16(0);
  u16(2);
  u16(2);
  g += '\0';
  // LZW with 3-bit codes; a clear code before the table would widen them.
  const std::vector<int> codes = {4, 0, 3, 4, 1, 2, 5};
  std::string data;
  unsigned bits = 0;
  int count = 0;
  for (int code : codes) {
    // Codes are packed from the lowest bit up: 4, 0 and 3 give 4 + 0 + 192 = 0xC4 as the first
    // byte, with one bit carried over.
    bits |= static_cast<unsigned>(code) << count;
    count += 3;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data += static_cast<char>(bits & 0xFF);
  g += '\x02';
  g += static_cast<char>(data.size());
  g += data;
  g += '\0';
  g += ';';
  return g;
}

QImage gradient(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  // Values wrap from the eighth pixel on: x = 7 gives 280 % 256 = 24.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(x * 40 % 256, y * 40 % 256, 90));
  return image;
}

}  // namespace texture_test
