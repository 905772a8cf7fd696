/*
 * Keeps drawing objects by value in one process-wide table and hands out numbers dressed as
 * pointers, which must never be dereferenced. The create functions normalise their input and store
 * it through add; gdi_object looks a handle up again and returns a copy. Stock objects have no
 * table entry: their handles encode the stock number in a range of their own and the object is
 * built on each request.
 */
#include "platform/dc/gdi_objects.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

constexpr std::uintptr_t kStockBase = 0x100;
// Stock handles run from 0x100 to 0x111, below the first table id 0x1000, so the two kinds can't
// collide.
constexpr std::uintptr_t kStockLast = kStockBase + kStockDefaultGuiFont;

// The lock guards both the map and the next id; each function that touches them holds it.
struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, GdiObject> objects;
  std::uintptr_t next = 0x1000;
};

Table& table() {
  static Table t;
  return t;
}

GdiHandle add(GdiObject object) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  const std::uintptr_t id = t.next;
  // Ids only move forward and are not reused after a deletion, so a stale handle doesn't come to
  // name a newer object.
  t.next += 4;
  t.objects.emplace(id, std::move(object));
  return reinterpret_cast<GdiHandle>(id);
}

// Both face names have a row in the face table of font_faces.cpp; the positive height makes 16 the
// cell height.
LogFont stock_font(bool fixed) {
  LogFont f;
  f.height = 16;
  f.weight = 400;
  f.char_set = 1;
  std::strcpy(f.face_name, fixed ? "Courier New" : "Arial");
  return f;
}

std::optional<GdiObject> stock(int which) {
  switch (which) {
    case kStockWhiteBrush: return BrushDesc{false, rgb(255, 255, 255)};
    case kStockLtGrayBrush: return BrushDesc{false, rgb(192, 192, 192)};
    case kStockGrayBrush: return BrushDesc{false, rgb(128, 128, 128)};
    case kStockDkGrayBrush: return BrushDesc{false, rgb(64, 64, 64)};
    case kStockBlackBrush: return BrushDesc{false, 0};
    case kStockNullBrush: return BrushDesc{true, 0};
    case kStockWhitePen: return PenDesc{kPenSolid, 1, rgb(255, 255, 255)};
    case kStockBlackPen: return PenDesc{kPenSolid, 1, 0};
    case kStockNullPen: return PenDesc{kPenNull, 1, 0};
    case kStockOemFixedFont:
    case kStockAnsiFixedFont:
    case kStockSystemFixedFont: return stock_font(true);
    case kStockAnsiVarFont:
    case kStockSystemFont:
    case kStockDeviceDefaultFont:
    case kStockDefaultGuiFont: return stock_font(false);
    // Also reached by the gaps 9 and 15, which lie inside the stock range but name no object.
    default: return std::nullopt;
  }
}

}  // namespace

GdiHandle create_pen(int style, int width, ColorRef color) {
  // Cosmetic pens keep only the line style; wide styled pens draw solid.
  int kind = style & kPenStyleMask;
  if (kind > kPenAlternate) kind = kPenSolid;
  // A dash pen of width 3 becomes solid, while width 1 keeps its dashes. Cap and join bits are
  // already masked off here.
  if (width > 1 && kind >= kPenDash && kind <= kPenDashDotDot) kind = kPenSolid;
  return add(PenDesc{kind, width < 1 ? 1 : width, color & 0xFFFFFF});
}

GdiHandle create_pen_ext(int style, int width, ColorRef color) {
  // Replaces only the style nibble: 0x1020F becomes 0x10200, with cap and type bits intact. Unlike
  // create_pen, a wide dashed pen stays dashed.
  if ((style & kPenStyleMask) > kPenAlternate) style = (style & ~kPenStyleMask) | kPenSolid;
  return add(PenDesc{style, width < 1 ? 1 : width, color & 0xFFFFFF});
}

GdiHandle create_solid_brush(ColorRef color) { return add(BrushDesc{false, color & 0xFFFFFF}); }

GdiHandle create_font(const LogFont& font) {
  LogFont copy = font;
  // Ends the name within the field, leaving at most 31 bytes of it.
  copy.face_name[sizeof copy.face_name - 1] = '\0';
  return add(copy);
}

GdiHandle create_rect_region(int left, int top, int right, int bottom) {
  // Stored regions have left <= right and top <= bottom, whichever corners the caller gave.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return add(RegionDesc{DcRect{left, top, right, bottom}});
}

GdiHandle stock_object(int which) {
  if (!stock(which)) return nullptr;
  return reinterpret_cast<GdiHandle>(kStockBase + static_cast<std::uintptr_t>(which));
}

bool delete_object(GdiHandle handle) {
  const auto id = reinterpret_cast<std::uintptr_t>(handle);
  if (id >= kStockBase && id <= kStockLast) return stock(static_cast<int>(id - kStockBase)).has_value();
  Table& t = table();
  std::lock_guard guard(t.lock);
  // A second deletion, or a null handle, finds no entry and reports false.
  return t.objects.erase(id) == 1;
}

std::optional<GdiObject> gdi_object(GdiHandle handle) {
  const auto id = reinterpret_cast<std::uintptr_t>(handle);
  if (id >= kStockBase && id <= kStockLast) return stock(static_cast<int>(id - kStockBase));
  Table& t = table();
  std::lock_guard guard(t.lock);
  auto it = t.objects.find(id);
  if (it == t.objects.end()) return std::nullopt;
  // Copied while the lock is held, so the caller's object outlives a later deletion of the handle.
  return it->second;
}

int gdi_live_objects() {
  Table& t = table();
  std::lock_guard guard(t.lock);
  return static_cast<int>(t.objects.size());
}

}  // namespace platform
