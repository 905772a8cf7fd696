// The texture cache of the bridge and textures from image files.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/files/file_query.h"
#include "common/scramble/peg_scramble.h"
#include "platform/dc/image_file.h"
#include "platform/dc/program_pictures.h"
#include "platform/files.h"
#include "platform/path_map.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/texture/dib_resample.h"

namespace {

// Image files above this size are not read.
constexpr std::uint64_t kImageFileMaxBytes = std::uint64_t{256} << 20;

}  // namespace

// Returns 0 when the name is found, and the entry is then read through At(0). Null is looked up as
// the empty name.
int CBusMDL::FindTextureName(const char* name) { return m_textures.Find(name != nullptr ? name : ""); }

int CBusMDL::FindOrAddTextureName(const char* name) { return m_textures.FindOrAdd(name != nullptr ? name : ""); }

// Each failure gives null: no path, no such file, unreadable or above the size limit, or refused
// by the unscrambler.
platform::MemHandle CBusMDL::LoadImageFile(const char* path) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  const auto host = platform::find_path(path);
  if (!host) return nullptr;
  std::optional<std::string> bytes = platform::read_file(*host, kImageFileMaxBytes);
  if (!bytes) return nullptr;
  const int length = static_cast<int>(bytes->size());
  // Room for the terminator the unscrambler writes.
  bytes->push_back('\0');
  // The buffer size counts the added terminator and length does not: a file of 100 bytes passes
  // 101 and 100.
  const int plain = peg_unscramble(bytes->data(), static_cast<int>(bytes->size()), length);
  // The plain length must lie within the file's own, so the resize below only cuts, which also
  // drops the terminator.
  if (plain < 0 || plain > length) return nullptr;
  bytes->resize(static_cast<std::size_t>(plain));
  return DibBlockFromBytes(platform::dib_from_image_file(*bytes));
}

platform::MemHandle CBusMDL::ResampleToPowerOfTwo(platform::MemHandle dib) { return ResampleDibToTextureSides(dib); }

// Gives 1 or -1, never 0; when no image could be loaded, bitmap stays untouched.
int CBusMDL::LoadImageTexture(const char* path, _OfuBitmap& bitmap) {
  platform::MemHandle dib = LoadImageFile(path);
  if (dib == nullptr) return -1;
  return DibIntoBitmap(dib, bitmap) == 1 ? 1 : -1;
}

// A path not yet cached is loaded and added under the path as given. A cached one returns its
// number, and only reload 1 compares the file's write stamp and replaces the image under the same
// number, so shapes that use the number stay valid.
int CBusMDL::GetFileTexture(const char* path, int reload) {
  if (!m_model || path == nullptr) return 0;
  if (FindTextureName(path) != 0) {
    GrowTextureCache();
    _OfuBitmap bitmap;
    LoadImageTexture(path, bitmap);
    // An unreadable file keeps its entry with number 0 and is not read again.
    const int number = static_cast<int>(m_model->AddTexture(bitmap));
    RequestReinitialize();
    TextureEntry& entry = m_textures.At(FindOrAddTextureName(path));
    entry.number = number;
    entry.stamp = file_write_stamp(path);
    return number;
  }
  TextureEntry& entry = m_textures.At(0);
  if (reload != 1 || entry.number <= 0) return entry.number;
  // Taken before the file is read, so a write during the reading leaves a different stamp and the
  // next reload sees it.
  const std::uint32_t stamp = file_write_stamp(path);
  if (stamp == entry.stamp) return entry.number;
  _OfuBitmap bitmap;
  LoadImageTexture(path, bitmap);
  if (m_model->ChangeTexture(static_cast<unsigned>(entry.number), bitmap) == 0) {
    // The stamp stays, so the next reload tries again.
    std::fprintf(stderr, "texture %d of \"%s\" not replaced: image refused\n", entry.number, path);
    return entry.number;
  }
  RequestReinitialize();
  entry.stamp = stamp;
  return entry.number;
}

// Returns 0 without a model and -1 for a null name or an unknown picture. The picture is fetched
// on each call, and a cached texture gets the new image under its old number.
int CBusMDL::GetResourceTexture(const char* name) {
  if (!m_model) return 0;
  if (name == nullptr) return -1;
  // Names alike in their first 255 characters share one texture.
  const std::string key(name, std::min<std::size_t>(std::strlen(name), 255));
  platform::MemHandle dib = DibBlockFromBytes(platform::program_picture_dib(key));
  if (dib == nullptr) return -1;
  _OfuBitmap bitmap;
  DibIntoBitmap(dib, bitmap);
  // The cache grows before the lookup, so that nothing comes between the hit and reading it
  // through At(0).
  GrowTextureCache();
  if (FindTextureName(key.c_str()) != 0) return AddKeyedTexture(key.c_str(), bitmap);
  m_model->ChangeTexture(static_cast<unsigned>(m_textures.At(0).number), bitmap);
  return m_textures.At(0).number;
}
