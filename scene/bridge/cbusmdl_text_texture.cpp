// Texts drawn into textures ("[text=" pastes), shared by description.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/draw/dib_blocks.h"
#include "common/draw/gdi_draw.h"
#include "common/draw/gdip_text.h"
#include "platform/dc/argb_canvas.h"
#include "platform/dc/gdi_objects.h"
#include "platform/dib.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"
#include "scene/texture/dib_resample.h"

namespace {

constexpr int kTextPrefix = 6;  // "[text="

// Checks the length only, not the prefix itself. The result points into paste and lives no longer
// than it; a paste of exactly six characters gives an empty description.
const char* description_of(const char* paste) {
  return paste != nullptr && std::strlen(paste) >= kTextPrefix ? paste + kTextPrefix : nullptr;
}

}  // namespace

// Needs m_model, which the callers check first. An existing entry of the same key gets the new
// number.
int CBusMDL::AddKeyedTexture(const char* key, _OfuBitmap& bitmap) {
  GrowTextureCache();
  const int number = static_cast<int>(m_model->AddTexture(bitmap));
  TextureEntry& entry = m_textures.At(FindOrAddTextureName(key));
  entry.number = number;
  // The texture has no file behind it, so there is no write stamp to compare.
  entry.stamp = 0;
  RequestReinitialize();
  return number;
}

int CBusMDL::FindTextTexture(const char* paste) {
  const char* description = description_of(paste);
  // A result of 0 means found, with the entry at index 0, which is why At(0) is read directly
  // after the lookup.
  if (description == nullptr || FindTextureName(description) != 0) return -1;
  return m_textures.At(0).number;
}

int CBusMDL::ParseTextRecord(const char* paste, ScreenTextSlot& record) const {
  // The leading :: selects the free function of the same name; this method only adds the view's
  // background, or 0 without a host.
  return ::ParseTextRecord(paste, record, m_host != nullptr ? m_host->BackgroundColour() : 0);
}

// Draws anew on each call without looking in the cache; FindTextTexture is the lookup by the same
// description. A transparency above 0 needs an alpha channel and goes to RenderTextGdiPlus, while
// the rest is drawn opaque through a device context.
int CBusMDL::MakeTextTexture(const char* paste) {
  const char* description = description_of(paste);
  if (!m_model || description == nullptr) return 0;
  ScreenTextSlot record;
  ParseTextRecord(paste, record);
  if (record.layout.transparency > 0) return RenderTextGdiPlus(record, paste);
  const int view_background = m_host != nullptr ? m_host->BackgroundColour() : 0;
  // A negative box colour stands for the view's background.
  const int background = record.layout.box_colour >= 0 ? record.layout.box_colour : view_background;
  const int width = std::max(record.bitmap_width, 1);
  const int height = std::max(record.bitmap_height, 1);
  platform::RasterDc* dc = memdc_create(width, height);
  if (record.layout.box_flag == 1) {
    // The whole bitmap is filled first, because the outline need not cover it and what lies
    // outside must show the view's background.
    gdi_line_or_rect_rop(dc, 0, 0, width, height, view_background, 2, 0);
    platform::DcPoint outline[8];
    for (int i = 0; i < 8; ++i) outline[i] = {record.outline[i].x, record.outline[i].y};
    // The outline pen is the inverse of the fill: 0x583737 gives 0xA7C8C8.
    platform::GdiHandle pen = platform::create_pen(0, 1, static_cast<platform::ColorRef>(background ^ 0xffffff));
    gdi_fill_polygon(dc, outline, 8, background, pen);
    platform::delete_object(pen);
  } else {
    gdi_line_or_rect_rop(dc, 0, 0, width, height, background, 2, 0);
  }
  if (!record.text.empty()) {
    gdip_draw_text_lines(dc, record.text.c_str(), record.origin_x + record.reference_x,
                         record.origin_y + record.reference_y, record.layout.size, record.layout.text_colour,
                         record.layout.font_name.c_str(), -1, record.line_spacing, nullptr, nullptr,
                         record.layout.text_align, 0, 0, nullptr, 0);
  }
  platform::MemHandle dib = dib_alloc(width, height);
  memdc_to_dib(dib, width, height, dc);  // deletes the context
  _OfuBitmap bitmap;
  DibToBitmap(dib, bitmap);
  return AddKeyedTexture(description, bitmap);
}

int CBusMDL::RenderTextGdiPlus(const ScreenTextSlot& record, const char* paste) {
  const char* description = description_of(paste);
  if (!m_model || description == nullptr) return 0;
  platform::ArgbCanvas canvas(record.bitmap_width, record.bitmap_height);
  // Transparency 0.5 gives alpha 128; the clamp keeps values outside 0 to 1 within a byte.
  const double alpha = std::clamp(std::floor((1 - record.layout.transparency) * 255 + 0.5), 0.0, 255.0);
  const int box = record.layout.box_colour;
  // The record keeps red in the low byte and the canvas wants it above green and blue, so red and
  // blue change places: 0x583737 with alpha 128 becomes 0x80373758.
  canvas.fill(static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(box & 0xFF) << 16 |
              static_cast<std::uint32_t>(box & 0xFF00) | static_cast<std::uint32_t>((box >> 16) & 0xFF));
  if (!record.text.empty()) {
    // Drawn mirrored, so that the rows read bottom-up show the text upright.
    gdip_draw_text_lines(nullptr, record.text.c_str(), record.origin_x + record.reference_x,
                         record.origin_y + record.reference_y, record.layout.size, record.layout.text_colour,
                         record.layout.font_name.c_str(), -1, record.line_spacing, nullptr, nullptr,
                         record.layout.text_align, 0, 0, &canvas.surface(), -canvas.height());
  }
  _OfuBitmap bitmap;
  DibToBitmap(GdiplusBitmapToDib(canvas), bitmap);
  return AddKeyedTexture(description, bitmap);
}

// Builds one block of header and pixels, which passes to the caller; null when the memory cannot
// be locked. The positive height makes it a bottom-up DIB, so canvas row 0 is the lowest row of
// the picture, which RenderTextGdiPlus allows for by drawing mirrored.
platform::MemHandle CBusMDL::GdiplusBitmapToDib(const platform::ArgbCanvas& canvas) {
  platform::DibHeader header;
  header.width = canvas.width();
  header.height = canvas.height();
  header.bit_count = 32;
  // At four bytes a pixel the rows are DWORD aligned without padding: width 100 gives 400 bytes.
  const std::size_t row = static_cast<std::size_t>(canvas.width()) * 4;
  header.size_image = static_cast<std::uint32_t>(row * static_cast<std::size_t>(canvas.height()));
  platform::MemHandle dib =
      platform::mem_alloc(platform::kMemMoveable | platform::kMemZeroInit, sizeof header + header.size_image);
  auto* bytes = static_cast<std::uint8_t*>(platform::mem_lock(dib));
  if (bytes == nullptr) return nullptr;
  std::memcpy(bytes, &header, sizeof header);
  for (int y = 0; y < canvas.height(); ++y) std::memcpy(bytes + sizeof header + row * y, canvas.row(y), row);
  platform::mem_unlock(dib);
  return dib;
}

// A null block leaves bitmap as it was and gives 0.
int CBusMDL::DibToBitmap(platform::MemHandle dib, _OfuBitmap& bitmap) { return dib != nullptr ? DibIntoBitmap(dib, bitmap) : 0; }
