// How pasted things reach an item's faces: the paste entry of a face, its
// texture and the placement of texture coordinates.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "common/geometry/small_geometry.h"
#include "common/rules/paste_item.h"
#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr int kPasteImage = 2;
constexpr int kPasteText = 3;
constexpr int kPasteBitmap = 4;

// Both ends of a range belong to it: 3 to 5 holds faces 3, 4 and 5. An entry without ranges holds
// no face.
bool holds_face(const PasteItem& item, int face_number) {
  for (int r = 0; r < item.range_count; ++r)
    if (item.range_starts[r] <= face_number && face_number <= item.range_ends[r]) return true;
  return false;
}

}  // namespace

// The first entry that holds the face wins: if entry 0 covers faces 1 to 10 and entry 1 covers
// face 5, face 5 gets entry 0. The result points into the item's record and is refreshed on each
// call, so it is no read-only lookup.
PasteItem* XLeaves::FindPasteItem(int face_number, int* clear) {
  if (clear != nullptr) *clear = 0;
  for (int i = 0; i < record_.paste_count; ++i) {
    PasteItem& item = record_.paste_items[i];
    if (!holds_face(item, face_number)) continue;
    item.string_index = host()->InternString(item.text);
    // The word "clear" counts whatever the entry's kind is, and returns before a texture is looked
    // for. The caller learns of it through the flag, since the entry itself is returned as usual.
    if (str_compare_nocase(item.text, "clear") == 0) {
      if (clear != nullptr) *clear = 1;
      return &item;
    }
    if (item.kind == kPasteImage || item.kind == kPasteText || item.kind == kPasteBitmap) {
      item.texture_id = GetPasteTexture(&item, host()->ReloadFlag());
      item.effective_width = item.numbers[0];
      item.effective_height = item.numbers[1];
      // One entry can serve several faces, so the fixed offsets are reset for each; otherwise
      // those of an earlier face would shift the turning centre in TransformPasteUV.
      item.fixed_u_set = 0;
      item.fixed_u = 0;
      item.fixed_v_set = 0;
      item.fixed_v = 0;
    }
    return &item;
  }
  return nullptr;
}

// Returns 0 when there is no bridge, entry or text to work with, and -1 when an image path does
// not resolve, a bitmap text is too short or the kind has no texture.
int XLeaves::GetPasteTexture(PasteItem* item, int reload) {
  CBusMDL* bridge = host()->Bridge();
  if (bridge == nullptr || item == nullptr || item->text == nullptr || item->text[0] == '\0') return 0;
  if (item->kind == kPasteImage) {
    std::string resolved;
    if (host()->ResolveModelPath(item->text, resolved, nullptr, 0) != 1) return -1;
    return bridge->GetFileTexture(resolved.c_str(), reload);
  }
  if (item->kind == kPasteText) {
    // Here -1 means that no texture for this text exists yet, and only then is one made.
    const int cached = bridge->FindTextTexture(item->text);
    return cached != -1 ? cached : bridge->MakeTextTexture(item->text);
  }
  if (item->kind == kPasteBitmap) {
    constexpr std::size_t kPrefix = 11;  // "[loadimage=" or "<loadimage="
    const std::string_view text(item->text);
    // Taking the rest of a text shorter than the prefix would throw. The prefix is skipped by its
    // length, and the name ends at the first ":", "]" or ">": "[loadimage=logo:2]" gives "logo".
    // Without such an end the whole rest is the name.
    if (text.size() < kPrefix) return -1;
    const std::string_view rest = text.substr(kPrefix);
    const std::string name(rest.substr(0, rest.find_first_of(":]>")));
    return bridge->GetResourceTexture(name.c_str());
  }
  return -1;
}

// Turns count pairs in place about the centre (cu, cv), then moves them by the face's place and
// scales them to its extent. With 90 degrees, centre and place at 0, width 2 and height 4, the
// pair (1, 0) turns to (0, 1) and ends as (0, 0.25).
void XLeaves::TransformPasteUV(double* uv, int count, const PasteItem& item) {
  const double q = item.numbers[4] * kScenePi / 180.0;
  const double c = std::cos(q);
  const double s = std::sin(q);
  const double cu = item.numbers[5] - item.fixed_u;
  const double cv = item.numbers[6] - item.fixed_v;
  for (int i = 0; i < count; ++i) {
    const double u = uv[2 * i] - cu;
    const double v = uv[2 * i + 1] - cv;
    const double turned_u = u * c - v * s + cu - item.place_u;
    const double turned_v = u * s + v * c + cv - item.place_v;
    // A face without extent along an axis gets no spread along it.
    uv[2 * i] = item.place_width != 0 ? turned_u / item.place_width : 0;
    uv[2 * i + 1] = item.place_height != 0 ? turned_v / item.place_height : 0;
  }
}

// Unlike FindPasteItem this does not stop at the first match: each figure paste that holds the
// face is added, in record order. With a bridge the figure becomes lines there; without one the
// face loads it itself.
void XLeaves::AddFaceFigures(int face_index) {
  const COBJECTA& rec = record();
  // Without pastes there is no face to read (a shape-only build has none).
  if (rec.paste_count == 0 || face_index < 0 || face_index >= face_count()) return;
  constexpr int kPasteFigure = 1;
  XLeaf* target = face(face_index);
  for (int i = 0; i < rec.paste_count; ++i) {
    const PasteItem& paste = rec.paste_items[i];
    if (paste.kind != kPasteFigure || !holds_face(paste, target->face_number)) continue;
    if (host()->Bridge() != nullptr) {
      AddPasteFigureLines(&paste, face_index, rec.colour.trans);
    } else {
      target->LoadFigure(paste.text);
    }
  }
}

// Returns -1 only for want of a bridge; an item without stroke texts gives 0 like any other. These
// texts belong to the item as a whole, so the face ranges are not consulted.
int XLeaves::AddStrokeTexts() {
  CBusMDL* bridge = host()->Bridge();
  if (bridge == nullptr) return -1;
  constexpr int kPasteStrokeText = 5;
  // The layout reads at most 5,999 bytes of one paste text.
  constexpr std::size_t kStrokePasteMaxBytes = 5999;
  const COBJECTA& rec = record();
  std::string text;
  for (int i = 0; i < rec.paste_count; ++i) {
    const PasteItem& paste = rec.paste_items[i];
    if (paste.kind != kPasteStrokeText || paste.text == nullptr) continue;
    // The capped copy is needed because the bridge receives a plain pointer: the string ends the
    // text at the limit.
    text.assign(paste.text, std::min<std::size_t>(std::strlen(paste.text), kStrokePasteMaxBytes));
    bridge->AddStrokeText3D(text.c_str(), nullptr, rec.colour.trans);
  }
  return 0;
}
