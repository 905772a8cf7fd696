// Screen texts: overlay shapes of a box and stroke-font lettering, laid
// out at draw time and only when a slot changed.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/colour.h"
#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"

namespace {

// Rounds halves up for values from 0 on, 17.5 to 18. The cast cuts toward zero, so -2.7 becomes
// -2.
int rounded(double v) { return static_cast<int>(v + 0.5); }

ScreenTextSlot screen_defaults(int slot) {
  ScreenTextSlot r;
  r.layout.size = 35;
  r.layout.text_colour = 0xffffff;
  r.layout.box_colour = 0x583737;
  // Slots 0-2, 4-6 and 8-10 sit at the nine anchors of the window.
  const bool anchor = (slot & 3) != 3 && slot < 11;
  r.layout.text_align = anchor ? slot : 1;
  // An anchor slot's number is its placement code: slot 5 has low bits 1 and high bits 4, centred
  // both ways. The other slots start with placement 0 and text_align 1.
  r.layout.placement = anchor ? slot : 0;
  // Starting with saved equal to layout keeps a fresh slot from looking changed.
  r.saved = r.layout;
  return r;
}

MaterialColor colour_record(int rgb, double transparency) {
  MaterialColor c;
  material_color_set_rgb(&c, rgb);
  c.ambient = c.diffuse = c.specular = 5.0;
  c.trans = transparency;
  return c;
}

}  // namespace

void CBusMDL::ResetScreenTexts() {
  if (!m_model) return;
  for (int k = 0; k < kScreenTextSlots; ++k) {
    ScreenTextSlot& slot = m_screenTexts[static_cast<std::size_t>(k)];
    // The shape goes first, because the next assignment overwrites the slot's pointer to it.
    if (slot.shape != nullptr) RemovePosition(slot.shape);
    slot = screen_defaults(k);
  }
}

void CBusMDL::ClearScreenTexts() {
  for (ScreenTextSlot& slot : m_screenTexts) {
    slot.text.clear();
    // The shapes stay until the next layout. The marker differs from the now empty text, so
    // LayoutScreenTextSlot does not stop at its early returns and removes the old shape.
    slot.previous_text = "---";
  }
}

// The result is 1 in each case, also for a null command or a slot number out of range, which
// change nothing. The two words match by prefix and are tried before the slot number. Otherwise
// the fields come in a fixed order: slot, text, x and y offset, size, text colour, face, box
// colour, alignment, placement, box flag.
int CBusMDL::ExecScreenTextCommand(const char* command) {
  if (command == nullptr) return 1;
  if (str_compare_nocase_n(command, "clear", 5) == 0) {
    ClearScreenTexts();
    return 1;
  }
  if (str_compare_nocase_n(command, "init", 4) == 0) {
    ResetScreenTexts();
    return 1;
  }
  const TokSeps seps(":", "\t", ",");
  int pos = 0;
  int len = 0;
  const int k = tok_next_int(command, &pos, &len, seps, nullptr, 0, -1);
  if (k < 0 || k >= kScreenTextSlots) return 1;
  // The saved layout and previous text stay those of the last layout, so
  // that a change made by several commands between two draws is still
  // seen as a change against what the screen shows.
  ScreenTextSlot& slot = m_screenTexts[static_cast<std::size_t>(k)];
  std::vector<char> text(kTextRecordTextBytes + 1, '\0');
  char face[kTextRecordFaceBytes + 1] = {};
  TextLayoutFields& f = slot.layout;
  tok_next_string(command, &pos, &len, seps, text.data(), static_cast<int>(text.size()), "");
  // From here on the slot's present value is passed as the default of each field, except for the
  // box colour.
  f.x_offset = tok_next_double(command, &pos, &len, seps, nullptr, 0, f.x_offset);
  f.y_offset = tok_next_double(command, &pos, &len, seps, nullptr, 0, f.y_offset);
  f.size = tok_next_double(command, &pos, &len, seps, nullptr, 0, f.size);
  f.text_colour = tok_next_rgb(command, &pos, &len, seps, nullptr, 0, f.text_colour);
  const std::string current_face = f.font_name;
  tok_next_string(command, &pos, &len, seps, face, sizeof face, current_face.c_str());
  f.font_name = face;
  // The default here is the host's background, not the slot's present box colour.
  f.box_colour = tok_next_rgb(command, &pos, &len, seps, nullptr, 0, m_host != nullptr ? m_host->BackgroundColour() : 0);
  f.text_align = tok_next_int(command, &pos, &len, seps, nullptr, 0, f.text_align);
  f.placement = tok_next_int(command, &pos, &len, seps, nullptr, 0, f.placement);
  f.box_flag = tok_next_int(command, &pos, &len, seps, nullptr, 0, f.box_flag);
  slot.text = text.data();
  return 1;
}

void CBusMDL::RefreshScreenTexts(const int* size) {
  for (int k = 0; k < kScreenTextSlots; ++k) LayoutScreenTextSlot(k, size);
}

// Returns 1 when the slot was handled, which includes removing the shape of an emptied text, and 0
// when nothing changed or the slot has to wait. A given size comes before the movie frame, and
// that before the viewport.
int CBusMDL::LayoutScreenTextSlot(int k, const int* size) {
  if (!m_model || k < 0 || k >= kScreenTextSlots) return 0;
  ScreenTextSlot& slot = m_screenTexts[static_cast<std::size_t>(k)];
  if (slot.text.empty() && slot.previous_text.empty()) return 0;
  if (slot.text == slot.previous_text && ScreenTextSlot::SameLayout(slot, slot.saved) == 1) return 0;
  int width = 0;
  int height = 0;
  if (size != nullptr) {
    width = size[0];
    height = size[1];
  } else if (m_host == nullptr || !m_host->MovieFrameSize(&width, &height)) {
    _R3idViewport viewport{};
    m_model->GetViewport(viewport);
    width = viewport.width;
    height = viewport.height;
  }
  // Before the container has a window there is no screen to lay out on:
  // the slot stays pending for the next draw.
  if (!slot.text.empty() && (width <= 0 || height <= 0)) return 0;
  // The old shape and the saved state are touched only after the size check, so a waiting slot
  // still compares as changed at the next draw.
  if (slot.shape != nullptr) slot.shape = RemovePosition(slot.shape);
  slot.saved = slot.layout;
  slot.previous_text = slot.text;
  if (slot.text.empty()) return 1;
  ClearFaceRecords();

  double menu_height = m_host != nullptr ? m_host->MenuScreenHeight() : 1000.0;
  // Written as a negation so that NaN also takes the fallback, as zero and negative heights do.
  if (!(menu_height > 0)) menu_height = 1000.0;
  // Text size follows the window: height 500 against a menu height of 1000 gives 0.5, so size 35
  // becomes s = 18 and the line gap g = 4.
  const double scale = height / menu_height;
  // Sizes and offsets beyond any window are not laid out into giant shapes.
  const auto bounded = [](double v, double limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0.0; };
  const int s = rounded(std::max(bounded(slot.layout.size * scale, 100000.0), 0.0));
  const int g = rounded(s * 0.2);
  int longest = 0;
  int lines = 0;
  MeasureTextLines(slot.text, &longest, &lines);
  // Each character counts half of s in width, with a margin of s on both sides and s / 2 at both
  // ends of the height. With s = 18, g = 4, a longest line of 10 and 2 lines, the box is 126 by
  // 58.
  const int bw = rounded(s + longest * s / 2.0 + s);
  const int bh = rounded(s / 2.0 + static_cast<double>(s) * lines + g * (lines - 1) + s / 2.0);
  const int placement = slot.layout.placement;
  // The low two bits choose the column and bits 4 and 8 the row. Placement 5 in an 800 by 500
  // window puts that 126 by 58 box at x0 = 337, y0 = 221.
  const int x0 = (placement & 3) == 1 ? width / 2 - bw / 2 : (placement & 3) == 2 ? width - bw : 0;
  const int y0 = (placement & 12) == 0 ? height - bh : (placement & 12) == 4 ? height / 2 - bh / 2 : 0;
  // Offsets are added as given, without the scale that the text size gets. The bound also keeps
  // the conversion to int in range.
  const double px = rounded(x0 + bounded(slot.layout.x_offset, 1e6));
  const double py = rounded(y0 + bounded(slot.layout.y_offset, 1e6));

  CO3duPrimitive primitive;
  primitive.m_2D = 1;
  const bool boxed = slot.layout.box_flag == 1;
  // With a box, set 0 is the box and set 1 the lettering; without one the lettering is set 0.
  primitive.m_polygonList.SetSize(boxed ? 2 : 1, -1);
  if (boxed) {
    const int c = rounded(5 * scale);
    // The box is an octagon built from the origin, its corners cut by c; the shape is moved into
    // place at the end.
    const ScenePoint corners[8] = {{double(c), 0, 1},      {0, double(c), 1},           {0, double(bh - c), 1},
                                   {double(c), double(bh), 1}, {double(bw - c), double(bh), 1}, {double(bw), double(bh - c), 1},
                                   {double(bw), double(c), 1}, {double(bw - c), 0, 1}};
    const ScenePoint normals[8] = {};
    BoundingBox bounds;
    bbox_reset(&bounds);
    FillFacePolygon(primitive.m_polygonList[0], colour_record(slot.layout.box_colour, 0.3), 0, 8, corners, normals,
                    nullptr, bounds);
  }
  AddStrokeTextLines(slot.text.c_str(), 0.9, s, s / 2.0, 0, -s, s, 0, -(s + g), 0, 0, 0, 0, 0, 0, 0, nullptr);
  CO3duTrianglePolys& letters = primitive.m_polygonList[boxed ? 1 : 0];
  letters.m_type = O3DU_LINE_LIST;
  if (stroke_lists().count() > 0) {
    // The lettering is taken from the last stroke list, so nothing else may add a list between
    // AddStrokeTextLines and this read.
    const StrokeList& list = stroke_lists().list(stroke_lists().count() - 1);
    // The smaller count keeps the copy inside the points the list really holds.
    const int n = std::min(list.point_count, list.point_capacity());
    letters.m_vertexList.SetSize(n, -1);
    for (int j = 0; j < n; ++j)
      letters.m_vertexList[j].position = OfuVector3(list.points[j].x, list.points[j].y, list.points[j].z);
  }
  letters.m_lineWidth = s >= 28 ? 2.0f : 1.0f;
  MaterialFromColour(letters.m_material, colour_record(slot.layout.text_colour, 0), kMaterialAll);
  slot.shape = m_model->AddPrimitive(primitive);
  ClearFaceRecords();
  // The saved state is already updated, so a refused shape is not tried again until the slot
  // changes.
  if (slot.shape == nullptr) return 1;
  // Pick override 1 clears the pickable bit of the overlay.
  SetPositionProps(slot.shape, -1, 1);
  const ScenePoint move{px, py, 5};
  SceneMatrix matrix;
  mat4_compose_codes(0, &matrix, &move, nullptr, 0, transform_code("M"));
  OfuMatrix4x4 placement_matrix;
  CopyMatrix(placement_matrix, matrix.m);
  m_model->MoveShape(slot.shape, placement_matrix);
  return 1;
}
