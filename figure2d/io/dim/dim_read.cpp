/*
 * Loads a figure together with its layer and dimension files and rebuilds each dimension record as
 * figure elements. The figure must be read first, since the new elements go into free slots of its
 * run. The dimension file then fills the engine-wide table, and dim_build_elements turns each
 * record into a text, a line, optional extension lines and end circles. Finally it joins the text
 * and the line with the number format of the record. Positions and lengths are converted from
 * drawing to model units just before an element is added.
 */
#include "figure2d/io/dim/dim_read.h"

#include <cstdlib>

#include "figure2d/draw/add_elements.h"
#include "figure2d/io/dim/dim_file.h"
#include "figure2d/io/dim/dim_number_format.h"
#include "figure2d/io/dim/dim_record.h"
#include "figure2d/io/dim/dim_text.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/io/figure_paths.h"
#include "figure2d/io/layer_file.h"

namespace {

constexpr int kRopNone = 0;  // no device context: nothing is drawn
constexpr int kNoDecimalsLimit = 16;

// Free slots from slot n on.
int free_from(int n) { return -std::abs(n); }

// Packs the mode as xtob_new_marume expects it, 2 x mode + 1: round 1 gives 7, and marume_type 2
// gives 5. From 16 decimals on the result is 0, which means no rounding.
int dimension_flags(const DimTextPart& text) {
  if (text.round == 1) return 2 * kDimRoundingFive + 1;
  if (text.nodec < kNoDecimalsLimit) return 2 * text.marume_type + 1;
  return 0;
}

class ElementMaker {
 public:
  ElementMaker(FigureContext* ctx, const DimLinePart& line) : ctx_(ctx), line_(line) {}

  int line(int after, double x1, double y1, double x2, double y2) {
    const DrawingPoint a = drawing_to_model(ctx_, x1, y1);
    const DrawingPoint b = drawing_to_model(ctx_, x2, y2);
    return xtob_set_line(ctx_, nullptr, kRopNone, free_from(after), a.x, a.y, b.x, b.y, line_.layer, line_.group,
                         line_.color, line_.ltype);
  }
  int circle(int after, double x, double y, double diameter) {
    const DrawingPoint c = drawing_to_model(ctx_, x, y);
    // The record holds a diameter, so half of the converted length is passed as the radius of a
    // full circle.
    return xtob_set_arc(ctx_, nullptr, kRopNone, free_from(after), c.x, c.y,
                        drawing_length_to_model(ctx_, diameter) / 2.0, 0.0, 360.0, line_.layer, line_.group,
                        line_.color, line_.ltype);
  }

 private:
  FigureContext* ctx_;
  // Held by reference, so the record's line part must outlive the maker.
  const DimLinePart& line_;
};

int make_text(FigureContext* ctx, const DimTextPart& text, int start) {
  // An empty text adds no element, and -1 tells dim_build_elements that there is nothing to join.
  if (text.text == nullptr || text.text[0] == '\0') return -1;
  const DrawingPoint at = drawing_to_model(ctx, text.x, text.y);
  // Width, height and spacing are lengths and get converted; the two angles pass unchanged.
  return xtob_set_text(ctx, nullptr, kRopNone, free_from(start), text.text, 0, at.x, at.y,
                       drawing_length_to_model(ctx, text.haba), drawing_length_to_model(ctx, text.takasa),
                       drawing_length_to_model(ctx, text.kankaku), text.kaiten, text.katamuki, text.genten, text.layer,
                       text.group, text.color, text.ltype);
}

}  // namespace

std::string dim_base_name(const char* path) {
  const PathParts parts = split_figure_path(path);
  return parts.drive + parts.folder + parts.name;
}

int dim_build_elements(FigureContext* ctx, int index, int start) {
  DimTable& table = engine_dim_table();
  if (index < 0 || index >= table.count()) return -1;
  const DimRecord& record = table[index];
  const DimLinePart& line = record.line;
  ElementMaker make(ctx, line);
  const int text = make_text(ctx, record.text, start);
  // Without a text the line still goes into this run, not before it.
  const int dim_line = make.line(text >= 0 ? text : start, line.xdim1, line.ydim1, line.xdim2, line.ydim2);
  // Each element is searched for from the slot of the one before, which keeps the parts of a
  // dimension in order.
  int last = dim_line;
  // The flag bits suppress an extension line, so a dimflag without them draws both.
  if ((line.dimflag & kDimNoFirstExtension) == 0)
    last = make.line(last, line.xdim1, line.ydim1, line.hojo1.xext, line.hojo1.yext);
  if ((line.dimflag & kDimNoSecondExtension) == 0)
    last = make.line(last, line.xdim2, line.ydim2, line.hojo2.xext, line.hojo2.yext);
  if (line.arrowstyle1 != 0) last = make.circle(last, line.xdim1, line.ydim1, line.arrow1x);
  if (line.arrowstyle2 != 0) make.circle(last, line.xdim2, line.ydim2, line.arrow2x);
  // Without a text the lines and circles stay in the figure, but no dimension is joined.
  if (text < 0) return -1;
  return xtob_set_dimstring(ctx, nullptr, 0, 0, dim_line, text, dimension_flags(record.text), record.text.nodec,
                            record.text.dgdisp, 0, record.text.delzero, -1);
}

int xtob_dimconv_read(FigureContext* ctx, const char* path, int start) {
  if (ctx == nullptr || path == nullptr) return 0;
  const std::string base = dim_base_name(path);
  ctx->control_text_read = 1;
  const std::string figure = base + ".MPW";
  // Any result other than 1 ends the call before the layer and dimension files are touched.
  if (xtob_read(ctx, figure.c_str(), start) != 1) return 0;
  const PathParts parts = split_figure_path(figure.c_str());
  read_layer_file(ctx, parts.drive.c_str(), parts.folder.c_str(), parts.name.c_str(), 1);
  // Lives until the return, so it spans both filling the table and building from it.
  DimTableSession session;
  // The result is not needed: if the file cannot be opened the table is empty, the loop does
  // nothing and the figure alone counts as success.
  read_dim_file((base + ".DIM").c_str());
  // A record that yields -1 does not stop the ones after it.
  for (int i = 0; i < engine_dim_table().count(); ++i) dim_build_elements(ctx, i, start);
  return 1;
}

int riru_dimconv_read(FigureHandle handle, const char* path, int start) {
  // The lock is held until the return, and a handle that yields no figure gives 0.
  LockedFigure figure(handle);
  return figure ? xtob_dimconv_read(figure.get(), path, start) : 0;
}
