/*
 * Builds, measures, draws and combines bitmaps that live in movable memory blocks. The measuring
 * functions read a header through one common reader, while the functions that take a handle first
 * lock the block and check that it really holds bottom-up 24-bit pixels. Pixel addresses come from
 * the header size plus the palette size, and rows are stepped by the padded stride. Locks end with
 * the guarding object, so a pixel pointer must not outlive it.
 */
#include "common/draw/dib_blocks.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/dib.h"

namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;

struct HeaderView {
  std::uint32_t size = 0;
  int width = 0;
  int height = 0;
  int bit_count = 0;
  std::uint32_t colors_used = 0;
};

// Brings both header forms to one view. A null header gives all zeros, so the measuring functions
// answer 0 for it. Fields are copied with memcpy, which asks no alignment of the pointer.
HeaderView read_header(const void* header) {
  HeaderView v;
  if (header == nullptr) return v;
  const auto* bytes = static_cast<const std::uint8_t*>(header);
  std::memcpy(&v.size, bytes, 4);
  // The 12-byte form stores width, height and bit count as 16-bit values at offsets 4, 6 and 10,
  // and has no colour count, so colors_used stays 0.
  if (v.size == kCoreHeaderSize) {
    std::uint16_t w = 0, h = 0, bits = 0;
    std::memcpy(&w, bytes + 4, 2);
    std::memcpy(&h, bytes + 6, 2);
    std::memcpy(&bits, bytes + 10, 2);
    v.width = w;
    v.height = h;
    v.bit_count = bits;
    return v;
  }
  platform::DibHeader info;
  std::memcpy(&info, bytes, sizeof info);
  v.width = info.width;
  v.height = info.height;
  v.bit_count = info.bit_count;
  v.colors_used = info.colors_used;
  return v;
}

// A block's header and pixels, locked for the object's life.
class LockedDib {
 public:
  explicit LockedDib(platform::MemHandle block) : block_(block), data_(platform::mem_lock(block)) {
    // A block too small for the info header is unlocked at once and tests as false, so later
    // header reads stay inside the block.
    if (data_ != nullptr && platform::mem_size(block) < sizeof(platform::DibHeader)) release();
  }
  ~LockedDib() { release(); }
  LockedDib(const LockedDib&) = delete;
  LockedDib& operator=(const LockedDib&) = delete;
  explicit operator bool() const { return data_ != nullptr; }
  void* data() const { return data_; }
  std::size_t size() const { return platform::mem_size(block_); }
  // 24-bit bottom-up pixels fit in the block.
  bool holds_rgb24() const {
    const HeaderView h = read_header(data_);
    // Core headers and negative heights are refused here, which lets the callers copy a whole
    // DibHeader and count rows from the bottom.
    if (h.size != sizeof(platform::DibHeader) || h.bit_count != 24 || h.width <= 0 || h.height <= 0) return false;
    // Needed bytes are the offset of the pixels plus all padded rows: a 3 x 2 picture without
    // palette needs 40 + 12 * 2 = 64.
    const std::size_t need = static_cast<std::size_t>(dib_bits(data_) - static_cast<const std::uint8_t*>(data_)) +
                             static_cast<std::size_t>(dib_stride(h.width, 3)) * static_cast<std::size_t>(h.height);
    return need <= size();
  }

 private:
  void release() {
    // Clearing data_ afterwards keeps the destructor from unlocking a second time when the
    // constructor has already released the block.
    if (data_ != nullptr) platform::mem_unlock(block_);
    data_ = nullptr;
  }
  platform::MemHandle block_;
  void* data_;
};

}  // namespace

int dib_stride(int width, int bytes_per_pixel) {
  const int row = width * bytes_per_pixel;
  // For a row of at least 1 byte: 5 gives 5 - 0 + 3 = 8, and 8 gives 8 - 3 + 3 = 8.
  return row - (row - 1) % 4 + 3;
}

platform::MemHandle dib_alloc(int width, int height) {
  // The upper limit keeps the row size, at most 32767 * 3 bytes plus padding, well within an int.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  const std::size_t pixels = static_cast<std::size_t>(dib_stride(width, 3)) * static_cast<std::size_t>(height);
  platform::MemHandle block =
      platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit, sizeof(platform::DibHeader) + pixels);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<std::uint8_t*>(platform::mem_lock(block));
  platform::DibHeader h;
  h.width = width;
  h.height = height;
  h.size_image = static_cast<std::uint32_t>(pixels);
  std::memcpy(bytes, &h, sizeof h);
  // The fill covers the padding bytes too. dib_make_anaglyph relies on it for its plain white
  // result.
  std::memset(bytes + sizeof h, 255, pixels);
  platform::mem_unlock(block);
  return block;
}

int dib_width(const void* header) { return read_header(header).width; }
int dib_height(const void* header) { return read_header(header).height; }

int dib_color_count(const void* header) {
  const HeaderView h = read_header(header);
  // A stated colour count wins over the bit depth, even for 24-bit pictures, and is capped at 256
  // entries.
  if (h.size != kCoreHeaderSize && h.colors_used != 0)
    return static_cast<int>(std::min<std::uint32_t>(h.colors_used, 256));
  switch (h.bit_count) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

int dib_palette_bytes(const void* header) {
  const HeaderView h = read_header(header);
  // Core palettes take 3 bytes an entry and info palettes 4. An 8-bit picture with a full palette
  // thus starts its pixels at 12 + 768 = 780 or at 40 + 1024 = 1064.
  return dib_color_count(header) * (h.size == kCoreHeaderSize ? 3 : 4);
}

std::uint8_t* dib_bits(void* header) {
  if (header == nullptr) return nullptr;
  return static_cast<std::uint8_t*>(header) + read_header(header).size + dib_palette_bytes(header);
}

const std::uint8_t* dib_bits(const void* header) { return dib_bits(const_cast<void*>(header)); }

int dib_draw(platform::Dc* dc, const platform::DcRect& dest, platform::MemHandle dib, const platform::DcRect& src) {
  if (dc == nullptr) return 0;
  LockedDib locked(dib);
  if (!locked || !locked.holds_rgb24()) return 0;
  platform::DibHeader h;
  std::memcpy(&h, locked.data(), sizeof h);
  const std::uint8_t* bits = dib_bits(locked.data());
  const int dw = dest.right - dest.left;
  const int dh = dest.bottom - dest.top;
  const int sw = src.right - src.left;
  const int sh = src.bottom - src.top;
  dc->set_stretch_mode(platform::kStretchDeleteScans);
  // Source rows count from the bottom of the picture.
  const int src_y = h.height - src.bottom;
  // With 100 rows in the picture, a source block whose bottom is 30 starts at src_y = 70. Equal
  // sizes take the direct copy, and the stretch mode set above matters only for the other call.
  if (dw == sw && dh == sh) return dc->set_dib_bits(dest.left, dest.top, dw, dh, src.left, src_y, h, bits);
  return dc->stretch_dib(dest.left, dest.top, dw, dh, src.left, src_y, sw, sh, h, bits);
}

platform::RasterDc* memdc_create(int width, int height) { return new platform::RasterDc(width, height); }

// Takes ownership of `dc` and deletes it on every path, also when the DIB is refused, so the
// caller must not use it again.
bool memdc_to_dib(platform::MemHandle dib, int width, int height, platform::RasterDc* dc) {
  bool done = false;
  {
    // The inner block ends the lock before the context is deleted.
    LockedDib locked(dib);
    if (dc != nullptr && locked && locked.holds_rgb24() && dib_width(locked.data()) >= width &&
        dib_height(locked.data()) >= height) {
      const int dib_h = dib_height(locked.data());
      const int stride = dib_stride(dib_width(locked.data()), 3);
      std::uint8_t* bits = dib_bits(locked.data());
      const QImage& image = dc->image();
      // Rows and columns beyond the smaller of the request and the image are not written and keep
      // the DIB's earlier bytes.
      for (int y = 0; y < height && y < image.height(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        // The image runs top-down and the DIB bottom-up: in a DIB 4 rows high, image row 0 goes to
        // DIB row 3. A DIB higher than the request is therefore filled from its visual top.
        std::uint8_t* row = bits + static_cast<std::size_t>(dib_h - 1 - y) * static_cast<std::size_t>(stride);
        for (int x = 0; x < width && x < image.width(); ++x) {
          // The low byte of each 32-bit pixel goes first, giving the blue, green, red order of
          // 24-bit DIBs.
          row[3 * x] = static_cast<std::uint8_t>(src[x] & 0xFF);
          row[3 * x + 1] = static_cast<std::uint8_t>((src[x] >> 8) & 0xFF);
          row[3 * x + 2] = static_cast<std::uint8_t>((src[x] >> 16) & 0xFF);
        }
      }
      done = true;
    }
  }
  delete dc;
  return done;
}

platform::MemHandle dib_make_anaglyph(platform::MemHandle left, platform::MemHandle right, int mode) {
  LockedDib first(left);
  LockedDib second(right);
  if (!first || !second || !first.holds_rgb24() || !second.holds_rgb24()) return nullptr;
  const int w = dib_width(first.data());
  const int h = dib_height(first.data());
  // One byte index serves all three pictures below, so their sizes, and with them their strides,
  // must match.
  if (dib_width(second.data()) != w || dib_height(second.data()) != h) return nullptr;
  platform::MemHandle out = dib_alloc(w, h);
  // An unknown mode returns the new block as dib_alloc filled it. The caller owns the returned
  // block in each case.
  if (out == nullptr || (mode != 0 && mode != 1)) return out;
  LockedDib result(out);
  const std::size_t bytes = static_cast<std::size_t>(dib_stride(w, 3)) * static_cast<std::size_t>(h);
  const std::uint8_t* a = dib_bits(first.data());
  const std::uint8_t* b = dib_bits(second.data());
  std::uint8_t* o = dib_bits(result.data());
  const int stride = dib_stride(w, 3);
  // The weights apply to blue, green and red in that order and sum to 1, so the result fits a
  // byte.
  const auto grey = [](const std::uint8_t* p) { return static_cast<int>(0.1 * p[0] + 0.6 * p[1] + 0.3 * p[2]); };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + 3u * static_cast<std::size_t>(x);
      if (i + 2 >= bytes) break;
      if (mode == 0) {
        // Blue and green come from the right picture, and red below is made from the left one.
        o[i] = b[i];
        o[i + 1] = b[i + 1];
        // Red is the rounded mean of the left picture's blue and green, not its own red: 100 and
        // 51 give 75.5 + 0.5 = 76.
        o[i + 2] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(0.5 * a[i] + 0.5 * a[i + 1] + 0.5)));
      } else {
        const auto g = static_cast<std::uint8_t>(grey(b + i));
        o[i] = g;
        o[i + 1] = g;
        o[i + 2] = static_cast<std::uint8_t>(grey(a + i));
      }
    }
  }
  return out;
}
