// Pictures of the view: rendered into a DIB, saved as ".bmp" or ".png".

#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/dc/image_file.h"
#include "platform/dib.h"
#include "platform/path_map.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"

namespace {

// Red is the low byte. 0x0080FF at scale 0.5 gives red 0.5, green about 0.25 and blue 0; alpha
// stays 1 whatever the scale.
OfuColorValue packed_colour(int rgb, double scale) {
  const auto channel = [&](int shift) { return static_cast<float>(((rgb >> shift) & 0xFF) / 255.0 * scale); };
  return {channel(0), channel(8), channel(16), 1.0f};
}

// The bytes of a locked block; empty for a dead handle.
std::string block_bytes(platform::MemHandle dib) {
  // The bytes are copied so that the block can be unlocked before returning, and callers may free
  // the handle while still using them.
  const void* data = platform::mem_lock(dib);
  if (data == nullptr) return {};
  std::string bytes(static_cast<const char*>(data), platform::mem_size(dib));
  platform::mem_unlock(dib);
  return bytes;
}

// An empty path or one that cannot be mapped for writing fails before any file is touched. A
// like_path that is not found does not stop the write; an empty path is passed on instead.
bool write_atomic(const char* path, std::string_view bytes, const char* like_path = nullptr) {
  if (path == nullptr || path[0] == '\0') return false;
  const auto host = platform::writable_path(path);
  const auto like = like_path != nullptr ? platform::find_path(like_path) : std::nullopt;
  return host && platform::write_file_atomic(*host, bytes, like.value_or(std::filesystem::path()));
}

}  // namespace

platform::MemHandle CBusMDL::RenderImage(int width, int height, int colour) {
  if (!m_model || m_host == nullptr) return nullptr;
  if (colour != -1) m_model->SetBkColor(packed_colour(colour, 1.0));
  // The picture leaves the container drawing on its window: making its
  // context again would only cost the next frame its shaders.
  platform::MemHandle dib = m_host->RenderToDib(width, height);
  // The view's own background is rebuilt from the host, scaled by its light level, whereas the
  // picture's colour was used unscaled. With -1 neither call is made.
  if (colour != -1) m_model->SetBkColor(packed_colour(m_host->BackgroundColour(), m_host->LightLevel()));
  return dib;
}

int CBusMDL::SaveDibAsBmp(const char* path, platform::MemHandle dib) {
  if (!m_model) return 0;
  const std::string packed = block_bytes(dib);
  platform::DibHeader header;
  // This test must come first: it makes the header copy valid and keeps the later subtraction of
  // the header size from wrapping below zero.
  bool ok = packed.size() >= sizeof header;
  if (ok) {
    std::memcpy(&header, packed.data(), sizeof header);
    // A size of 0 is worked out in the local header alone; the header bytes written to the file
    // are the block's own.
    if (header.size_image == 0 && header.width > 0 && header.height > 0)
      header.size_image = static_cast<std::uint32_t>(DibImageBytes(header.width, header.height, header.bit_count / 8));
    ok = header.size == sizeof header && header.size_image <= packed.size() - sizeof header;
  }
  if (ok) {
    std::string file(14, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    // 54 is the 14-byte file header plus the 40-byte DIB header, and also the offset of the
    // pixels. An image of 64 bytes gives a file size of 118.
    put32(2, header.size_image + 54);
    put32(10, 54);
    file.append(packed, 0, sizeof header + header.size_image);
    ok = write_atomic(path, file);
  }
  // A picture that could not be written stays with the caller.
  if (ok) platform::mem_free(dib);
  return ok ? 1 : 0;
}

int CBusMDL::SaveDibAsPng(const char* path, platform::MemHandle dib, int colour, const char* like_path) {
  if (!m_model) return 0;
  const std::string packed = block_bytes(dib);
  // The DIB is not freed here, whatever the result. A failed conversion skips the write, so the
  // path is left alone.
  const auto png = platform::png_from_dib(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size(), colour);
  return png && write_atomic(path, *png, like_path) ? 1 : 0;
}
