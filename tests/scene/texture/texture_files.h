#pragma once
// Image files written for the tests into a fresh folder: PNG, JPEG and
// BMP through Qt's encoders, and a GIF with a transparent palette index by
// hand (Qt writes no GIF).

#include <QImage>

#include <filesystem>
#include <string>

namespace texture_test {

class ImageFolder {
 public:
  ImageFolder();
  ~ImageFolder();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Saves the image in the format of the name's extension.
  std::string save(const QImage& image, const std::string& name) const;
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// A 2 x 2 GIF: top row red, transparent; bottom row blue, green.
std::string two_by_two_gif();
// w x h picture whose pixel (x, y) has red x * 40, green y * 40, blue 90.
QImage gradient(int width, int height, QImage::Format format);

}  // namespace texture_test
