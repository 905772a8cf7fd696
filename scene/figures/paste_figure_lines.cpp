// A figure file pasted on a face as line lists of the item's 3D primitive,
// one list per colour number.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/rules/paste_item.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaf.h"
#include "scene/figures/figure_walk.h"
#include "scene/figures/loaded_figure.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"

namespace {

constexpr int kPasteFigure = 1;
constexpr std::size_t kBucketMargin = 100;
constexpr std::size_t kBucketStep = 1000;
constexpr int kWidestLine = 10;
constexpr double kDefaultAmbient = 5.0;

using ColourBuckets = std::array<std::vector<ScenePoint>, KOBUFIG_COLORS>;

// The visible lines and texts of the figure, as point pairs sorted by
// colour number.
void sort_into_buckets(KobufigContext& figure, ColourBuckets& buckets) {
  walk_figure(figure, [&](const FigureElement& e) {
    std::vector<ScenePoint>& bucket = buckets[static_cast<std::size_t>(e.colour)];
    if (e.kind == kFigureLine) {
      const int s = e.slot;
      grow_points(bucket, kBucketMargin, kBucketStep);
      bucket.push_back({double(figure.c4[s]), double(figure.c5[s]), 0});
      bucket.push_back({double(figure.c6[s]), double(figure.c7[s]), 0});
    } else {
      // Texts arrive as whole pairs too, so the bucket can be read two points at a time.
      XLeaf::AddFigureText(&figure, e.slot, bucket);
    }
  });
}

}  // namespace

// Sorts the figure's strokes by colour number, places them on the face and leaves them in the
// bridge's stroke lists. The result is 0 on every path, so a caller cannot tell from it whether
// anything was added.
int XLeaves::AddPasteFigureLines(const PasteItem* item, int face_index, double transparency) {
  if (item == nullptr || face_index < 0 || face_index >= face_count() || item->kind != kPasteFigure ||
      item->text == nullptr || item->text[0] == '\0')
    return 0;
  CBusMDL* bridge = host()->Bridge();
  if (bridge == nullptr) return 0;
  std::string resolved;
  if (host()->ResolveModelPath(item->text, resolved, nullptr, 0) != 1) return 0;
  LoadedFigure loaded(resolved.c_str());
  KobufigContext* figure = loaded.context();
  if (figure == nullptr) return 0;

  // A positive scale in the item overrides the figure's own. With plot_scale 100, an item scale of
  // 50 gives a ratio of 2, drawing the figure twice as large as a scale of 100 would.
  const double scale = item->numbers[0] > 0 ? item->numbers[0] : figure_plot_scale(*figure);
  const double ratio = figure->plot_scale / scale;
  const double lift = item->numbers[1];
  SceneMatrix turn;
  mat4_rotation(&turn, 'Z', item->numbers[4], 1);
  SceneMatrix placement;
  // Points are row vectors, so the turn about z acts first, in the face frame, and the face's
  // matrix then takes the result to item coordinates. Swapping the factors would turn the figure
  // about the item's z axis instead.
  mat4_multiply(&placement, turn, face(face_index)->local());
  const double ambient = record().colour.ambient != 0 ? record().colour.ambient : kDefaultAmbient;

  ColourBuckets buckets;
  sort_into_buckets(*figure, buckets);
  StrokeListStore& lists = bridge->stroke_lists();
  for (int colour = 0; colour < KOBUFIG_COLORS; ++colour) {
    const std::vector<ScenePoint>& bucket = buckets[static_cast<std::size_t>(colour)];
    const int width = figure->pen_width[colour];
    // Skipping here keeps commit from being called for a colour that has no stroke or no pen
    // width.
    if (bucket.size() < 2 || width <= 0) continue;
    for (std::size_t i = 0; i + 1 < bucket.size(); i += 2) {
      lists.AddStrokeList();
      for (const ScenePoint& p : {bucket[i], bucket[i + 1]}) {
        // The item's shift is added before the turn, so it turns with the figure. The point's own
        // z is dropped: lines carry 0 and texts 10, and lift puts both at one height.
        const ScenePoint on_face{(p.x - figure->gentenx) * ratio + item->numbers[2],
                                 -(p.y - figure->genteny) * ratio + item->numbers[3], lift};
        ScenePoint placed;
        mat4_transform_point(&placed, on_face, placement);
        lists.add_point(placed);
      }
    }
    // commit is called once per colour, after all its pairs, and the index it returns picks the
    // list that receives the looks below.
    StrokeList& list = lists.list(lists.commit());
    list.colour = static_cast<int>(figure->print_pen_color[colour]);
    list.width = std::min(width, kWidestLine);
    list.ambient = ambient;
    list.transparency = transparency;
  }
  return 0;
}
