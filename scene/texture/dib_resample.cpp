/*
 * Takes packed DIBs in movable memory blocks, brings both sides to a size TextureSide accepts and
 * copies the result into a bitmap record. DibIntoBitmap drives the path: it resamples, checks the
 * resulting block again through view_dib, then fills the headers and pixels. A handle passed to
 * the resampling step is used up, because it either comes back as the result or is freed, so a
 * caller goes on with the returned handle alone. Pixel pointers hold only while the Locked object
 * that produced them is in scope.
 */
#include "scene/texture/dib_resample.h"

#include "platform/dib.h"
#include "scene/texture/texture_cache.h"

#include <cstring>
#include <vector>

namespace {

struct DibView {
  platform::DibHeader header;
  const std::uint8_t* bits = nullptr;
  int bytes_per_pixel = 0;
  std::size_t stride = 0;
};

// The header and pixels of a locked block, when they make a 24- or 32-bit
// bottom-up DIB whose pixels all lie inside the block.
bool view_dib(const void* data, std::size_t size, DibView& view) {
  if (data == nullptr || size < sizeof(platform::DibHeader)) return false;
  // Copying the header out means the block's address needs no particular alignment, and the values
  // stay readable after the block is unlocked.
  std::memcpy(&view.header, data, sizeof view.header);
  const platform::DibHeader& h = view.header;
  if (h.size < sizeof(platform::DibHeader) || h.compression != 0 || (h.bit_count != 24 && h.bit_count != 32)) return false;
  // Zero sides would make the divisions below meaningless, and a negative height marks a top-down
  // DIB, which the row arithmetic here does not handle.
  if (h.width <= 0 || h.height <= 0 || h.width > 65535 || h.height > 65535) return false;
  view.bytes_per_pixel = h.bit_count / 8;
  view.stride = platform::dib_stride(h.width, h.bit_count);
  // Pixels follow the header at its own stated size, which may exceed DibHeader, and a colour
  // table of four bytes an entry.
  const std::size_t offset = h.size + static_cast<std::size_t>(h.colors_used) * 4;
  // The offset is compared first because the unsigned subtraction would wrap. Dividing by the
  // stride instead of multiplying by the height keeps the test free of overflow: a 3 x 2 picture
  // at 24 bits has 12-byte rows and needs at least 24 bytes left.
  if (offset > size || (size - offset) / view.stride < static_cast<std::size_t>(h.height)) return false;
  view.bits = static_cast<const std::uint8_t*>(data) + offset;
  return true;
}

// Holds a lock for the length of a scope without owning the block. Copying is barred because two
// copies would unlock the same handle twice.
class Locked {
 public:
  explicit Locked(platform::MemHandle handle) : handle_(handle), data_(platform::mem_lock(handle)) {}
  ~Locked() {
    if (data_ != nullptr) platform::mem_unlock(handle_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  const void* data() const { return data_; }
  std::size_t size() const { return platform::mem_size(handle_); }

 private:
  platform::MemHandle handle_;
  void* data_;
};

platform::MemHandle free_and_null(platform::MemHandle dib) {
  platform::mem_free(dib);
  return nullptr;
}

}  // namespace

platform::MemHandle DibBlockFromBytes(const std::vector<std::uint8_t>& packed) {
  if (packed.empty()) return nullptr;
  platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable, packed.size());
  void* data = platform::mem_lock(block);
  if (data == nullptr) return nullptr;
  std::memcpy(data, packed.data(), packed.size());
  platform::mem_unlock(block);
  return block;
}

platform::MemHandle ResampleDibToTextureSides(platform::MemHandle dib) {
  DibView in;
  int width = 0;
  int height = 0;
  platform::MemHandle result = nullptr;
  {
    Locked locked(dib);
    if (!view_dib(locked.data(), locked.size(), in)) return free_and_null(dib);
    width = TextureSide(in.header.width);
    height = TextureSide(in.header.height);
    // Here the caller gets its own handle back and nothing is copied: 128 x 64 passes through,
    // while 100 x 60 goes on to become 128 x 64.
    if (width == in.header.width && height == in.header.height) return dib;
    platform::DibHeader out = in.header;
    // The output carries just the plain header and no colour table, so its pixels start right
    // after it. The bit count is inherited from the input.
    out.size = sizeof out;
    out.width = width;
    out.height = height;
    out.size_image = 0;
    out.colors_used = 0;
    const std::size_t stride = platform::dib_stride(width, in.header.bit_count);
    result = platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit, sizeof out + stride * height);
    auto* target = static_cast<std::uint8_t*>(platform::mem_lock(result));
    if (target == nullptr) {
      platform::mem_free(result);
      return free_and_null(dib);
    }
    std::memcpy(target, &out, sizeof out);
    // Each target pixel takes the source pixel its centre falls on; rows
    // are mapped from the top so the picture keeps its orientation.
    const std::size_t bpp = static_cast<std::size_t>(in.bytes_per_pixel);
    std::vector<std::size_t> columns(static_cast<std::size_t>(width));
    // Source byte offsets are worked out once and reused for each row. From 100 to 128 columns, x
    // = 127 gives 255 * 100 / 256 = 99, the last source column, so the index stays inside the row.
    for (int x = 0; x < width; ++x)
      columns[static_cast<std::size_t>(x)] =
          bpp * static_cast<std::size_t>((2 * static_cast<std::int64_t>(x) + 1) * in.header.width / (2 * width));
    for (int y = 0; y < height; ++y) {
      // Both pictures store the bottom row first, so y is flipped to count from the top and the
      // source row is flipped back. Going from 3 rows to 4, y = 0, 1, 2, 3 reads source rows 0, 1,
      // 1, 2.
      const std::int64_t top_down = static_cast<std::int64_t>(height - 1 - y);
      const std::int64_t src_top = (2 * top_down + 1) * in.header.height / (2 * height);
      const std::int64_t src_row = in.header.height - 1 - src_top;
      const std::uint8_t* src = in.bits + static_cast<std::size_t>(src_row) * in.stride;
      std::uint8_t* dst = target + sizeof out + static_cast<std::size_t>(y) * stride;
      if (bpp == 3) {
        for (const std::size_t column : columns) {
          dst[0] = src[column];
          dst[1] = src[column + 1];
          dst[2] = src[column + 2];
          dst += 3;
        }
      } else {
        for (const std::size_t column : columns) {
          std::memcpy(dst, src + column, 4);
          dst += 4;
        }
      }
    }
    platform::mem_unlock(result);
  }
  // The input is freed after the inner scope has ended, since the lock on it and the view into its
  // pixels are in use until then.
  platform::mem_free(dib);
  return result;
}

int DibIntoBitmap(platform::MemHandle dib, _OfuBitmap& bitmap) {
  dib = ResampleDibToTextureSides(dib);
  if (dib == nullptr) return 0;
  int done = 0;
  {
    Locked locked(dib);
    DibView view;
    if (view_dib(locked.data(), locked.size(), view)) {
      SetBmpFileHeader(bitmap, view.header.bit_count);
      SetBmpInfoHeader(bitmap.infoHeader, view.header.bit_count);
      bitmap.infoHeader.biWidth = view.header.width;
      bitmap.infoHeader.biHeight = view.header.height;
      const std::size_t bytes = view.stride * static_cast<std::size_t>(view.header.height);
      bitmap.infoHeader.biSizeImage = static_cast<std::uint32_t>(bytes);
      AllocOfuBitmapPixels(bitmap);
      // The sizes go into the header before the allocation, which receives only the bitmap. The
      // copy runs only if the buffer has exactly the expected length; otherwise the result stays
      // 0.
      if (static_cast<std::size_t>(bitmap.pixels.GetSize()) == bytes) {
        std::memcpy(bitmap.pixels.GetData(), view.bits, bytes);
        done = 1;
      }
    }
  }
  platform::mem_free(dib);
  return done;
}
