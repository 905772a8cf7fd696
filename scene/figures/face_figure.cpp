// A figure file drawn on one face as segments of the face frame, and their
// drawing through the view's software projection.

#include <memory>
#include <string>
#include <vector>

#include "common/plan/plan_draw.h"
#include "platform/dc/gdi_objects.h"
#include "scene/tree/xleaf.h"
#include "scene/figures/figure_walk.h"
#include "scene/figures/loaded_figure.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"

namespace {

constexpr double kFigureZ = 10.0;
constexpr std::size_t kSegmentMargin = 4;
constexpr std::size_t kSegmentStep = 20;
constexpr int kLeastDrawnSegments = 3;

}  // namespace

// Turns two points in figure units into one segment of the face frame: the figure's origin is
// taken off, then x and y are scaled. With gentenx and genteny 100 and a ratio of 2, the point
// (130, 130) becomes (60, -60); z passes through unscaled.
int XLeaf::AddFigureSegment(const KobufigContext* figure, const ScenePoint& a, const ScenePoint& b,
                            int segment_colour) {
  std::vector<FigureSegment>& segments = figure_segments_to_change();
  if (segments.size() + kSegmentMargin >= segments.capacity()) segments.reserve(segments.capacity() + kSegmentStep);
  // The divisor is at least 1e-8, so an unset print scale cannot cause a division by zero.
  const double ratio = figure->plot_scale / figure_plot_scale(*figure);
  // The figure's y axis points up, the face frame's y down the face.
  auto to_face = [&](const ScenePoint& p) {
    return ScenePoint{(p.x - figure->gentenx) * ratio, -(p.y - figure->genteny) * ratio, p.z};
  };
  segments.push_back({to_face(a), to_face(b), segment_colour});
  return figure_segment_count();
}

void XLeaf::FreeFigureSegments() {
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  if (rare_ != nullptr) std::vector<FigureSegment>().swap(rare_->figure_segments);
}

// A face without rare data gets one shared empty list, so reading allocates nothing for it.
const std::vector<FigureSegment>& XLeaf::figure_segments() const {
  static const std::vector<FigureSegment> kNone;
  return rare_ != nullptr ? rare_->figure_segments : kNone;
}

std::vector<FigureSegment>& XLeaf::figure_segments_to_change() { return rare().figure_segments; }

// Replaces the face's segments with those of the file and returns their count. A null or empty
// name returns before the old segments are freed and so keeps them; a file that cannot be resolved
// or read leaves the face with none.
int XLeaf::LoadFigure(const char* file_name) {
  if (file_name == nullptr || file_name[0] == '\0') return 0;
  FreeFigureSegments();
  std::string resolved;
  if (owner == nullptr || owner->host()->ResolveModelPath(file_name, resolved, nullptr, 0) != 1) return 0;
  LoadedFigure loaded(resolved.c_str());
  KobufigContext* figure = loaded.context();
  if (figure == nullptr) return 0;
  std::vector<ScenePoint> text_points;
  walk_figure(*figure, [&](const FigureElement& e) {
    const int pen = static_cast<int>(figure->pen_color[e.colour]);
    if (e.kind == kFigureLine) {
      const int s = e.slot;
      AddFigureSegment(figure, {double(figure->c4[s]), double(figure->c5[s]), kFigureZ},
                       {double(figure->c6[s]), double(figure->c7[s]), kFigureZ}, pen);
    } else if (e.kind == kFigureSingleByteText) {
      // AddFigureText appends, so without this the strokes of earlier texts would be added again
      // with this element's pen.
      text_points.clear();
      AddFigureText(figure, e.slot, text_points);
      for (std::size_t i = 0; i + 1 < text_points.size(); i += 2)
        AddFigureSegment(figure, text_points[i], text_points[i + 1], pen);
    }
  });
  return figure_segment_count();
}

int XLeaf::DrawFigureGdi(platform::Dc* dc) {
  // The threshold also guarantees the first segment, whose colour is read for the pen below.
  if (figure_segment_count() < kLeastDrawnSegments || dc == nullptr) return 0;
  const ViewProjection* vp = owner->host()->Projection();
  platform::GdiHandle pen =
      platform::create_pen(platform::kPenSolid, 1, static_cast<platform::ColorRef>(figure_segments()[0].colour));
  platform::GdiHandle previous = dc->select_object(pen);
  const SceneMatrix face_world = world();
  for (const FigureSegment& segment : figure_segments()) {
    ScenePoint a;
    ScenePoint b;
    mat4_transform_point(&a, segment.start, face_world);
    mat4_transform_point(&b, segment.end, face_world);
    proj_draw_segment(vp, dc, &a, &b, -1);  // with the selected pen
  }
  // The old pen goes back first, because GDI must not be asked to delete a pen that is still
  // selected.
  dc->select_object(previous);
  platform::delete_object(pen);
  return 1;
}
