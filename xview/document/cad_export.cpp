// The exchange text handed to the 2D CAD program: per trunk a "!trunk"
// line, per item its "!color" and per face of three or more corners a
// "!poly" line of world coordinates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/geometry/scene_vectors.h"
#include "common/text/number_text.h"
#include "platform/prompts.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// "次のトランクの部品は位置が数の範囲を超えるため、送りませんでした。"
constexpr const char* kLeftOutText =
    "\x8e\x9f\x82\xcc\x83\x67\x83\x89\x83\x93\x83\x4e\x82\xcc\x95\x94\x95\x69\x82\xcd\x88\xca\x92\x75\x82\xaa\x90\x94"
    "\x82\xcc\x94\xcd\x88\xcd\x82\xf0\x92\xb4\x82\xa6\x82\xe9\x82\xbd\x82\xdf\x81\x41\x91\x97\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42";
constexpr const char* kLeftOutCaption = "TOB-CAD";
constexpr const char* kTrunkOpen = "\x83\x67\x83\x89\x83\x93\x83\x4e\x81\x75";  // "トランク「"
constexpr const char* kTrunkClose = "\x81\x76";                                 // "」"
// Trunks named in one box; a send of a deep model may leave out hundreds.
constexpr std::size_t kLeftOutShown = 20;

std::string NumberText(double value) {
  char buffer[64];
  return num_to_text(value, 1, buffer);
}

// False, leaving the text as it was, when a corner lies beyond the finite
// numbers: finite placements may add up past them (1e308 on 1e308).
bool AppendPolyLine(std::string& text, const XLeaf& face) {
  const SceneMatrix world = face.world();
  std::string line = "!poly," + std::to_string(face.vertex_count());
  for (const ScenePoint& point : face.points()) {
    ScenePoint at{0, 0, 0};
    mat4_transform_point(&at, point, world);
    if (!vec3_is_finite(at)) return false;
    // Room for the largest doubles: one number in this form takes at most
    // 314 bytes.
    char piece[1024];
    const int size = std::snprintf(piece, sizeof piece, ",%12.3lf,%12.3lf,%12.3lf", at.x, at.y, at.z);
    if (size > 0) line.append(piece, std::min(static_cast<std::size_t>(size), sizeof piece - 1));
  }
  text.append(line).append("\r\n");
  return true;
}

// The item's colour and polygons; nothing when one of their numbers is not
// finite.
std::optional<std::string> ItemText(XLeaves& item) {
  const MaterialColor& colour = item.record().colour;
  if (!vec3_is_finite(ScenePoint{colour.red, colour.green, colour.blue})) return std::nullopt;
  std::string text = "!color," + NumberText(colour.red) + "," + NumberText(colour.green) + "," +
                     NumberText(colour.blue) + "\r\n";
  for (int f = 0; f < item.face_count(); ++f) {
    const XLeaf& face = *item.face(f);
    if (face.vertex_count() > 2 && !AppendPolyLine(text, face)) return std::nullopt;
  }
  return text;
}

std::string TrunkName(const XTrunk& trunk) {
  const char* name = trunk.head_record().name;
  return name != nullptr ? name : "";
}

void TellLeftOut(const std::vector<const XTrunk*>& trunks) {
  std::string text = kLeftOutText;
  for (std::size_t i = 0; i < trunks.size() && i < kLeftOutShown; ++i)
    text.append("\r\n").append(kTrunkOpen).append(TrunkName(*trunks[i])).append(kTrunkClose);
  if (trunks.size() > kLeftOutShown) text.append("\r\n...");
  platform::message_box(text, kLeftOutCaption, platform::kMbOk);
}

// The trunk's own position made 0, or put back, with the world placement
// of what its text is written from.
void PlaceTrunkAt(XTrunk& trunk, const double (&position)[3], int recursive) {
  std::copy_n(position, 3, trunk.head_record().position);
  trunk.UpdateWorldTransforms(recursive);
  trunk.UpdateCameraFixedTransforms(recursive);
}

}  // namespace

int XView::AppendCadTrunkText(std::string* text, XTrunk* trunk) {
  if (text == nullptr || trunk == nullptr) return 0;
  int left_out = 0;
  bool started = false;
  for (int i = 1; i < trunk->item_count(); ++i) {
    XLeaves* item = trunk->item(i);
    if (item == nullptr) continue;
    const std::optional<std::string> lines = ItemText(*item);
    if (!lines) {
      ++left_out;
      continue;
    }
    if (!started) text->append("!trunk\r\n");
    started = true;
    text->append(*lines);
  }
  return left_out;
}

std::vector<const XTrunk*> XView::AppendCadTreeText(std::string* text, XTrunk* trunk) {
  std::vector<const XTrunk*> left_out;
  walk_trunks(trunk, [this, text, &left_out](XTrunk* t) {
    if (AppendCadTrunkText(text, t) > 0) left_out.push_back(t);
    return true;
  });
  return left_out;
}

void XView::WriteTrunkCadText(XTrunk* trunk, std::string* text, int with_children) {
  if (trunk == nullptr || text == nullptr) return;
  text->clear();
  const bool tree = with_children != 0 || trunk == root;
  // The trunk's shape is sent wherever the trunk stands: its own position
  // counts as 0 while its text is written.
  double position[3];
  std::copy_n(trunk->head_record().position, 3, position);
  const bool moved = std::any_of(position, position + 3, [](double v) { return v != 0; });
  if (moved) PlaceTrunkAt(*trunk, {0, 0, 0}, tree ? 1 : 0);
  std::vector<const XTrunk*> left_out;
  if (tree) left_out = AppendCadTreeText(text, trunk);
  else if (AppendCadTrunkText(text, trunk) > 0) left_out.push_back(trunk);
  if (moved) PlaceTrunkAt(*trunk, position, tree ? 1 : 0);
  if (!left_out.empty()) TellLeftOut(left_out);
}
