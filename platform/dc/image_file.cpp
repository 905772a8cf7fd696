/*
 * Turns encoded image bytes into a packed bottom-up DIB, and a DIB back into PNG, with Qt doing
 * the decoding and encoding. On the way in, the bytes pass a check for cut BMP data and size
 * checks before and after decoding, and are then packed by the pixel kind the file itself holds.
 * True colour and ARGB kinds are converted directly; the rest are painted on magenta first.
 * Failure comes back as an empty vector or nullopt, and no state is kept between calls.
 */
#include "platform/dc/image_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dc/dib_image.h"
#include "platform/dib.h"

namespace platform {

namespace {

enum class Target { kRgb24, kArgb32, kOverMagenta };

Target target_of(QImage::Format source) {
  switch (source) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
      return Target::kRgb24;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
      return Target::kArgb32;
    // Format_Invalid, which Qt reports when it cannot tell the format, also lands here; painting
    // on magenta works for whatever was decoded.
    default:
      return Target::kOverMagenta;
  }
}

bool side_ok(int side) { return side > 0 && side <= kImageFileMaxSide; }

std::uint32_t read_le(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t v = 0;
  // Works from the highest byte down, so the bytes 34 12 with size 2 give 0x1234. The caller must
  // have checked that at + size lies within bytes.
  for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

// An uncompressed BMP whose rows end before the pixels its header
// promises. Qt shows the rows it has; a cut file is refused instead.
bool bmp_cut_short(std::string_view bytes) {
  // 26 bytes reach the end of the bit count in the 12-byte header, the last field read for that
  // kind. The larger headers are read up to byte 34.
  if (bytes.size() < 26 || bytes.substr(0, 2) != "BM") return false;
  const std::uint32_t info = read_le(bytes, 14, 4);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = 0;
  if (info == 12) {
    width = read_le(bytes, 18, 2);
    height = read_le(bytes, 20, 2);
    bits = read_le(bytes, 24, 2);
  } else if (info >= 40 && bytes.size() >= 34) {
    width = static_cast<std::int32_t>(read_le(bytes, 18, 4));
    height = static_cast<std::int32_t>(read_le(bytes, 22, 4));
    bits = read_le(bytes, 28, 2);
    compression = read_le(bytes, 30, 4);
  } else {
    return false;
  }
  // Run-length and embedded JPEG or PNG pixels have no fixed size.
  if (compression != 0 && compression != 3 && compression != 6) return false;
  if (width <= 0 || width > kImageFileMaxSide || height == 0 || std::llabs(height) > kImageFileMaxSide) return false;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12
  // bytes. With 2 such rows and pixels at offset 54, need is 54 + 24 = 78.
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  const std::int64_t need = static_cast<std::int64_t>(read_le(bytes, 10, 4)) + stride * std::llabs(height);
  return static_cast<std::int64_t>(bytes.size()) < need;
}

// The file's own pixel kind, before the decoder widens it. Asked of a fresh
// reader once the file has decoded: a decoder that fails early leaves the
// format it reports unset.
Target file_pixel_kind(const QByteArray& data) {
  QByteArray copy = data;
  QBuffer buffer(&copy);
  if (!buffer.open(QIODevice::ReadOnly)) return Target::kOverMagenta;
  QImageReader reader(&buffer);
  return target_of(reader.imageFormat());
}

// Rows of a 32-bit image (bytes blue, green, red, alpha in memory) as a
// bottom-up DIB of 3 or 4 bytes per pixel.
std::vector<std::uint8_t> pack_rows(const QImage& image, int bits) {
  DibHeader header;
  header.width = image.width();
  header.height = image.height();
  header.bit_count = static_cast<std::uint16_t>(bits);
  const std::size_t stride = dib_stride(image.width(), bits);
  // The caller has limited both sides to 16384, so the largest value is 16384 * 4 * 16384 = 2^30,
  // which fits the 32-bit field.
  header.size_image = static_cast<std::uint32_t>(stride * static_cast<std::size_t>(image.height()));
  std::vector<std::uint8_t> dib(sizeof header + header.size_image, 0);
  std::memcpy(dib.data(), &header, sizeof header);
  const int step = bits / 8;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* src = image.constScanLine(y);
    // Image row 0 becomes the last DIB row. Padding bytes at a row's end keep the zeros the vector
    // was filled with.
    std::uint8_t* row = dib.data() + sizeof header + static_cast<std::size_t>(image.height() - 1 - y) * stride;
    for (int x = 0; x < image.width(); ++x) std::memcpy(row + step * x, src + 4 * x, static_cast<std::size_t>(step));
  }
  return dib;
}

}  // namespace

std::vector<std::uint8_t> dib_from_image_file(std::string_view bytes) {
  if (bytes.empty() || bmp_cut_short(bytes)) return {};
  // Wraps the caller's bytes without copying them, so they must stay valid until this function
  // returns.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  reader.setAutoTransform(false);
  const QSize claimed = reader.size();
  // A decoder that cannot tell the size in advance gives an invalid QSize, which passes here; the
  // check after decoding covers that case.
  if (claimed.isValid() && (!side_ok(claimed.width()) || !side_ok(claimed.height()))) {
    std::fprintf(stderr, "image of %d x %d pixels refused\n", claimed.width(), claimed.height());
    return {};
  }
  QImage decoded;
  if (!reader.read(&decoded) || decoded.isNull()) return {};
  if (!side_ok(decoded.width()) || !side_ok(decoded.height())) {
    std::fprintf(stderr, "image of %d x %d pixels refused\n", decoded.width(), decoded.height());
    return {};
  }
  switch (file_pixel_kind(data)) {
    case Target::kRgb24:
      return pack_rows(decoded.convertToFormat(QImage::Format_RGB32), 24);
    case Target::kArgb32:
      return pack_rows(decoded.convertToFormat(QImage::Format_ARGB32), 32);
    case Target::kOverMagenta:
      break;
  }
  QImage canvas(decoded.size(), QImage::Format_RGB32);
  if (canvas.isNull()) return {};
  canvas.fill(QColor(255, 0, 255));
  {
    // The painter must be gone before canvas is read below, hence the inner scope.
    // Half-transparent pixels come out mixed with magenta.
    QPainter painter(&canvas);
    painter.drawImage(0, 0, decoded);
  }
  return pack_rows(canvas, 24);
}

std::optional<std::string> png_from_dib(const std::uint8_t* packed, std::size_t size, int transparent) {
  QImage image = image_from_dib(packed, size);
  if (image.isNull()) return std::nullopt;
  image = image.convertToFormat(QImage::Format_ARGB32);
  if (transparent >= 0) {
    // Red is the low byte of the packed colour but the third byte of a QRgb: 255 becomes
    // 0xFFFF0000. The comparison masks alpha out, and matching pixels turn into white with alpha
    // 0.
    const QRgb key = qRgb(transparent & 0xFF, (transparent >> 8) & 0xFF, (transparent >> 16) & 0xFF);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu)) line[x] = qRgba(255, 255, 255, 0);
    }
  }
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
  return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

}  // namespace platform
