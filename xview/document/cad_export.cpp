// The exchange text handed to the 2D CAD program: per trunk a "!trunk"
// line, per item its "!color" and per face of three or more corners a
// "!poly" line of world coordinates.
#include <algorithm>
#include <cstdio>
#include <string>

#include "common/geometry/scene_matrix.h"
#include "common/text/number_text.h"
#include "scene/tree/xleaf.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/trunk_walk.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

std::string NumberText(double value) {
  char buffer[64];
  return num_to_text(value, 1, buffer);
}

void AppendPolyLine(std::string& text, XLeaf& face) {
  const SceneMatrix world = face.world();
  text.append("!poly,").append(std::to_string(face.vertex_count()));
  for (const ScenePoint& point : face.points()) {
    ScenePoint at{0, 0, 0};
    mat4_transform_point(&at, point, world);
    // Room for the largest doubles: one number in this form takes at most
    // 314 bytes.
    char piece[1024];
    const int size = std::snprintf(piece, sizeof piece, ",%12.3lf,%12.3lf,%12.3lf", at.x, at.y, at.z);
    if (size > 0) text.append(piece, std::min(static_cast<std::size_t>(size), sizeof piece - 1));
  }
  text.append("\r\n");
}

}  // namespace

int XView::AppendCadTrunkText(std::string* text, XTrunk* trunk) {
  if (text == nullptr || trunk == nullptr || trunk->item_count() <= 1) return 0;
  text->append("!trunk\r\n");
  for (int i = 1; i < trunk->item_count(); ++i) {
    XLeaves* item = trunk->item(i);
    if (item == nullptr) continue;
    const MaterialColor& colour = item->record().colour;
    text->append("!color,").append(NumberText(colour.red)).append(",").append(NumberText(colour.green));
    text->append(",").append(NumberText(colour.blue)).append("\r\n");
    for (int f = 0; f < item->face_count(); ++f) {
      XLeaf* face = item->face(f);
      if (face->vertex_count() > 2) AppendPolyLine(*text, *face);
    }
  }
  return 0;
}

int XView::AppendCadTreeText(std::string* text, XTrunk* trunk) {
  walk_trunks(trunk, [this, text](XTrunk* t) {
    AppendCadTrunkText(text, t);
    return true;
  });
  return 0;
}

void XView::WriteTrunkCadText(XTrunk* trunk, std::string* text, int with_children) {
  if (trunk == nullptr || text == nullptr) return;
  text->clear();
  if (with_children != 0 || trunk == root)
    AppendCadTreeText(text, trunk);
  else
    AppendCadTrunkText(text, trunk);
}
