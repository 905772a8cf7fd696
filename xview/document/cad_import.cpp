// Receiving the exchange text of the 2D CAD program: "!trunk" parts,
// "!color" colours, "!poly" planar polygons and "!atr" attributes become
// trunks and poly items under a new "3Dtop" trunk.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry/polygon_measure.h"
#include "common/geometry/polygon_split.h"
#include "common/geometry/scene_vectors.h"
#include "common/text/free_swap.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "common/text/text_lines.h"
#include "common/text/tokenizer.h"
#include "scene/tree/finite_item.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/document/line_word.h"

namespace {

constexpr int kExchangeLineMax = 4090;
constexpr int kPolyPointsMin = 3;
constexpr int kPolyPointsMax = 255;
constexpr const char* kFullWidthComma = "\x81\x43";  // "，"

const TokSeps& CommaSeps() {
  static const TokSeps seps(",");
  return seps;
}

std::string NumberText(double value) {
  char buffer[64];
  return num_to_text(value, 1, buffer);
}

// The item line of one planar polygon laid flat in its own plane; empty
// when the frame is not finite (points so far apart that their distances
// overflow), which skips the line as a bad count does.
std::string PolyItemLine(const std::vector<ScenePoint>& points, const int (&colour)[3]) {
  ScenePoint origin{0, 0, 0}, angles{0, 0, 0};
  double in_plane = 0;
  ScenePoint* flat = poly_plane_frame(points.data(), static_cast<int>(points.size()), nullptr, &origin, &angles,
                                      &in_plane, nullptr);
  bool finite = vec3_is_finite(origin) && vec3_is_finite(angles) && std::isfinite(in_plane);
  std::string outline;
  for (std::size_t i = 0; flat != nullptr && i < points.size(); ++i) {
    finite = finite && std::isfinite(flat[i].x) && std::isfinite(flat[i].y);
    outline.append(NumberText(flat[i].x)).append(";").append(NumberText(flat[i].y)).append(";");
  }
  flat = free_null(flat);
  if (!finite) return {};
  std::string line = "poly";
  for (double value : {origin.x, origin.y, origin.z, angles.x, angles.y, angles.z}) line.append(",").append(NumberText(value));
  line.append(",0,0,0,0,0,").append(NumberText(in_plane)).append(",0,0,0,,,,-1,,0,");
  line.append(std::to_string(colour[0])).append(",").append(std::to_string(colour[1])).append(",");
  line.append(std::to_string(colour[2])).append(",0,0,0,0,,,,,").append(outline);
  return line;
}

// Attribute pieces cut at the first of the markers that occurs in the text;
// each piece gives name, value and formula.
void ReadAttributePieces(std::string_view text, XTrunk* trunk, XView& view) {
  if (trunk == nullptr) return;
  static constexpr std::array<std::string_view, 4> kMarkers = {"[a]", "[A]", "<a>", "<A>"};
  std::string_view marker = kMarkers[0];
  for (std::string_view candidate : kMarkers) {
    if (text.find(candidate) != std::string_view::npos) {
      marker = candidate;
      break;
    }
  }
  while (!text.empty()) {
    const std::size_t cut = text.find(marker);
    std::string piece(text.substr(0, cut));
    text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + marker.size());
    if (piece.empty()) continue;
    std::string name(piece.size() + 1, '\0'), value(piece.size() + 1, '\0'), formula(piece.size() + 1, '\0');
    int pos = 0, len = 0;
    const int size = static_cast<int>(piece.size()) + 1;
    tok_next_string(piece.c_str(), &pos, &len, CommaSeps(), name.data(), size);
    tok_next_string(piece.c_str(), &pos, &len, CommaSeps(), value.data(), size);
    tok_next_string(piece.c_str(), &pos, &len, CommaSeps(), formula.data(), size);
    if (name[0] == '\0') continue;
    trunk->SetAttribute(name.c_str(), value.c_str(), formula.c_str());
    view.MarkModified(trunk);
  }
}

// Points that are finite may still lie so far apart that what the item
// works out from them (its normals, its placement, its box) overflows: such
// an item is refused as a polygon of a bad count is.
void RefuseNotFiniteItems(XTrunk* trunk) {
  for (int i = trunk->item_count() - 1; i >= 1; --i)
    if (!item_is_finite(*trunk->item(i))) trunk->DeleteItems(-i);
}

}  // namespace

int XView::ImportCadText() {
  cad_import = 1;
  std::string text;
  ReadClipboardText(text, 0);
  int colour[3] = {255, 255, 255};
  std::string line;
  for (int pos = 0; pos >= 0 && static_cast<std::size_t>(pos) < text.size();) {
    int len = 0;
    const int next = text_next_line(text.c_str(), pos, &len);
    if (len > 0 && len < kExchangeLineMax) {
      line.assign(text, static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
      int p = 0, l = 0;
      const int rest = tok_next(line.c_str(), &p, &l, CommaSeps());
      const std::string_view keyword(line.c_str() + p, static_cast<std::size_t>(l));
      const char* after = rest >= 0 ? line.c_str() + rest : "";
      if (is_word(keyword, "!trunk")) {
        std::string sub = "trunk,,,,,,,,,,,,,,,,,,,,,,,,,,,,,3Dsub,,";
        ParseModelLine(sub.data(), 0);
      } else if (is_word(keyword, "!color")) {
        int q = 0, m = 0;
        for (int& c : colour) c = tok_next_int(after, &q, &m, CommaSeps());
      } else if (is_word(keyword, "!poly")) {
        int q = 0, m = 0;
        const int n = tok_next_int(after, &q, &m, CommaSeps());
        if (n >= kPolyPointsMin && n <= kPolyPointsMax) {
          std::vector<ScenePoint> points(static_cast<std::size_t>(n));
          for (ScenePoint& point : points)
            for (double* axis : {&point.x, &point.y, &point.z}) *axis = tok_next_double(after, &q, &m, CommaSeps());
          if (const std::string item = PolyItemLine(points, colour); !item.empty()) ReadItemLine(item.c_str(), 0);
        }
      } else if (is_word(keyword, "!atr")) {
        ReadAttributePieces(after, GetTrunk(current_trunk), *this);
      } else if (is_word(keyword, "!atr_layname")) {
        static const TokSeps kLayerSeps(",", kFullWidthComma);
        int q = 0, m = 0;
        const int kind_at = tok_next(after, &q, &m, kLayerSeps);  // the layer name is not used
        int r = kind_at, k = 0;
        const int pieces_at = kind_at >= 0 ? tok_next(after, &r, &k, kLayerSeps) : -1;
        if (pieces_at >= 0 && is_word(std::string_view(after + r, static_cast<std::size_t>(k)), "atr"))
          ReadAttributePieces(after + pieces_at, GetTrunk(current_trunk), *this);
      }
    }
    pos = next;
  }
  cad_import = 0;
  return -1;
}

void XView::ReceiveCadFigure(const std::int64_t* point) {
  excom_current = -1;
  SetWaitCursor();
  ReleaseBlockStack(1);
  std::string top = "trunk,0,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,3Dtop,,";
  current_trunk = -1;
  ParseModelLine(top.data(), 0);
  XTrunk* figure = current_trunk > 0 ? GetTrunk(current_trunk) : nullptr;
  if (figure == nullptr) {
    PopBlock("");
    RestoreCursor();
    return;
  }
  XTrunk* carrier = point != nullptr ? GetTrunk(PutTrunkOnPickedFace(figure->number, *point)) : root;
  std::string open = "{";
  ParseModelLine(open.data(), 0);
  ImportCadText();
  std::string close = "}";
  ParseModelLine(close.data(), 0);
  carrier->UpdateWorldTransforms(1);
  SmoothCadNormals(figure);
  for (int i = 0; i < figure->child_count(); ++i) SmoothCadNormals(figure->child(i));
  RefuseNotFiniteItems(figure);
  for (int i = 0; i < figure->child_count(); ++i) RefuseNotFiniteItems(figure->child(i));
  RefreshDisplayFlags();
  Redraw(1);
  RestoreCursor();
}
