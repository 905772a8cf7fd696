/*
 * Sets up and clears an item, keeps its name unique and copies its record's colours to its face
 * blocks. Faces and the vertex pools they index are dropped together. Names act as references,
 * since items and child trunks name the item they hang on, so Rename rewrites those mentions
 * before the item's own name, while MakeUniqueName changes the item's name alone.
 */
#include "scene/tree/xleaves.h"

#include <cstdio>

#include "common/text/heap_string.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/lines/item_line_writer.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

XLeaves::XLeaves(XTrunk* trunk) : owner(trunk), record_(nullptr, trunk->view, trunk) {
  if (trunk->item_count() > 0) frame_item = trunk->head();
  ResetMatrices();
  // Has to follow ResetMatrices, which clears this mark.
  local_valid = 1;
  trunk->view->MarkModified(trunk);
}

XLeaves::~XLeaves() { ClearFaces(); }

scene::SceneHost* XLeaves::host() const { return owner->view; }

void XLeaves::ResetMatrices() {
  primitive = nullptr;
  for (SceneMatrix* m : {&placement, &world}) mat4_scaled_identity(m, 1.0);
  local_valid = 0;
}

void XLeaves::ClearFaces() {
  CBusMDL* bridge = host()->Bridge();
  if (bridge != nullptr && primitive != nullptr) primitive = bridge->RemovePosition(primitive);
  primitive = nullptr;
  // With the mark cleared, EnsureFaces leaves the emptied list alone instead of working the faces
  // out again.
  faces_when_asked_ = false;
  std::vector<XLeaf>().swap(faces_);
  std::vector<double>().swap(face_points_);
  std::vector<ScenePoint>().swap(face_normals_);
}

int XLeaves::AddLeadingLine(const char* text) {
  std::vector<std::string>& lines = rare().leading_lines;
  lines.emplace_back(text != nullptr ? text : "");
  return static_cast<int>(lines.size());
}

void XLeaves::GrowFaces() {
  constexpr std::size_t kStep = 200;
  constexpr std::size_t kSlack = 40;
  // Grows once 40 or fewer places are spare: at 160 faces of 200 the capacity becomes 400. This
  // moves the faces, so pointers to them no longer hold.
  if (faces_.size() + kSlack >= faces_.capacity()) faces_.reserve(faces_.capacity() + kStep);
}

char* XLeaves::FormatLine(char* target, const char* separator) {
  return format_item_line(target, record_, leading_lines(), separator);
}

void XLeaves::AppendLine(std::string& out, const char* separator) {
  append_item_line(out, record_, leading_lines(), separator);
}

// --- Names ---

void XLeaves::Rename(const char* new_name) {
  const char* current = record_.name;
  if (current != nullptr && current[0] != '\0') {
    for (int i = 1; i < owner->item_count(); ++i) {
      COBJECTA& other = owner->item(i)->record();
      if (owner->item(i) == this || other.elder_name == nullptr || other.elder_name[0] == '\0') continue;
      if (str_compare_nocase(other.elder_name, current) == 0) other.elder_name = str_set(other.elder_name, new_name);
    }
    for (int c = 0; c < owner->child_count(); ++c) {
      COBJECTA& head = owner->child(c)->head_record();
      if (head.elder_name != nullptr && head.elder_name[0] != '\0' && str_compare_nocase(head.elder_name, current) == 0)
        head.elder_name = str_set(head.elder_name, new_name);
    }
  }
  // Comes last because the loops above match against the old name, read from this same field.
  record_.name.Set(new_name);
}

// Tries the base itself, then numbered forms: with leg and leg-1 taken, leg becomes leg-2; an
// empty base gives b1, b2 and so on. Case is ignored, and the head item's name is not compared.
void XLeaves::MakeUniqueName(const char* base_name) {
  const bool has_base = base_name != nullptr && base_name[0] != '\0';
  const std::string stem = has_base ? base_name : "";
  const auto taken = [this](const std::string& candidate) {
    for (int i = 1; i < owner->item_count(); ++i) {
      const XLeaves* other = owner->item(i);
      if (other != this && str_compare_nocase(other->record().name, candidate.c_str()) == 0) return true;
    }
    return false;
  };
  std::string candidate = stem;
  if (!has_base || taken(candidate)) {
    for (int k = 1;; ++k) {
      candidate = (has_base ? stem + "-" : std::string("b")) + std::to_string(k);
      if (!taken(candidate)) break;
    }
  }
  record_.name.Set(candidate.c_str());
}

void XLeaves::EnsureUniqueName() {
  const std::string current = record_.name != nullptr ? record_.name : "";
  MakeUniqueName(current.c_str());
}

// --- Colours ---

void XLeaves::ApplyColourToFaces() {
  face_colours.ChangeEach([this](MaterialColor& block) {
    const MaterialColor kept = block;
    block = record_.colour;
    block.trans = kept.trans;
    block.texture_id = kept.texture_id;
    block.paste_kind = kept.paste_kind;
    // A paste of kind C or c keeps its own colour while the rest of the block follows the record.
    if (kept.paste_kind == 'C' || kept.paste_kind == 'c') block.rgb = kept.rgb;
  });
}

void XLeaves::ApplyTransparencyToFaces() {
  face_colours.ChangeEach([this](MaterialColor& block) { block.trans = record_.colour.trans; });
}
