/*
 * Splits a figure into dimensions and the rest and writes each to its own file. write_pair
 * searches the slots for dimensions, turns each candidate into a record and then into bytes,
 * deletes the elements the search marked and writes what is left as the ".MPW". The deletions are
 * made in the caller's figure itself, so SavedFigure copies the slots beforehand and puts them
 * back on the way out. The records pass through the engine-wide table, which a DimTableSession
 * empties at the end.
 */
#include "figure2d/io/dim/dim_write.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "common/text/free_swap.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_handle.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/io/dim/dim_candidates.h"
#include "figure2d/io/dim/dim_file.h"
#include "figure2d/io/dim/dim_number_format.h"
#include "figure2d/io/dim/dim_read.h"
#include "figure2d/io/dim/dim_record.h"
#include "figure2d/io/dim/dim_text.h"
#include "figure2d/io/figure_files.h"
#include "figure2d/io/figure_paths.h"
#include "figure2d/io/file_access.h"
#include "figure2d/io/layer_file.h"
#include "figure2d/settings/named_commands.h"
#include "figure2d/text/text_layout.h"
#include "platform/atomic_file.h"

namespace {

constexpr int kTextBytes = 1024;
constexpr int kFaceBytes = sizeof(FontSlots::face[0]);
constexpr double kDefaultMarkSize = 100.0;  // drawing units, when no end mark was found
constexpr int kArrowCircle = 3;
constexpr int kTextPosition = 51;

char* copy_text(const char* text) { return dyn_string_set(nullptr, text, nullptr, 0); }

void fill_text_part(FigureContext* ctx, const DimCandidate& c, DimTextPart& out) {
  TextParams text{};
  read_text_params(ctx, c.text, &text);
  out.layer = c.layer;
  out.color = static_cast<std::uint8_t>(text.color);
  out.ltype = text.style;
  out.group = text.group;
  out.width = 1;
  out.genten = text.code;
  out.kaiten = text.angle;
  out.katamuki = text.slant;
  out.takasa = text.h * ctx->plot_scale;
  int own_widths = 0;
  font_slot_info(ctx, c.text, nullptr, &own_widths, nullptr);
  // When font_slot_info reports own widths, width and spacing are recorded as 0 instead of the
  // text's scaled values.
  out.haba = own_widths == 1 ? 0.0 : text.w * ctx->plot_scale;
  out.kankaku = own_widths == 1 ? 0.0 : text.s * ctx->plot_scale;
  int link = 0, enable = 0, grouping = 0, zero_deletion = 0, mode = 0, unit = 0, decimals = 0;
  xtob_get_link_attribute(ctx, c.text, &link, &enable, &grouping, &zero_deletion, &mode, &unit, &decimals);
  out.nodec = enable != 0 ? decimals : 0;
  out.unit = unit;
  // The rounding mode is split over two fields: kDimRoundingFive sets round to 1 and leaves
  // marume_type 0, while another mode goes into marume_type with round 0. Without the enable flag
  // both are 0, and so is nodec.
  out.round = enable != 0 && mode == kDimRoundingFive ? 1 : 0;
  out.marume_type = enable != 0 && mode != kDimRoundingFive ? mode : 0;
  out.delzero = zero_deletion;
  out.dgdisp = grouping;
  const DrawingPoint at = model_to_drawing(ctx, text.x, text.y);
  out.x = at.x;
  out.y = at.y;
  // Measured between the line's ends, not parsed from the text: ends 300 and 400 store units apart
  // in x and y with plot_scale 0.1 give 500 * 0.1 = 50.
  out.value = std::hypot(c.end.x - c.start.x, c.end.y - c.start.y) * ctx->plot_scale;
  char characters[kTextBytes];
  xtob_getchar(ctx, c.text, characters, sizeof characters);
  out.text = copy_text(characters);
  char face[kFaceBytes + 1] = {};
  xtob_get_font(ctx, c.text, face);
  out.font = copy_text(face);
}

void fill_line_part(const FigureContext* ctx, const DimCandidate& c, DimLinePart& out) {
  out.layer = c.layer;
  out.color = (ctx->c3[c.line] >> 8) & 0xFF;
  out.ltype = ctx->c3[c.line] & 0xFF;
  out.group = ctx->c2[c.line] & 0xFFFF;
  out.width = 1;
  // An extension line whose far end equals the dimension line's end has no length, so a flag marks
  // it as absent; with both absent the value is 32 + 8 + 16 = 56.
  out.dimflag = kDimWritten | (c.far1 == c.start ? kDimNoFirstExtension : 0) |
                (c.far2 == c.end ? kDimNoSecondExtension : 0);
  out.arrowstyle1 = c.mark1 != 0.0 ? kArrowCircle : 0;
  out.arrowstyle2 = c.mark2 != 0.0 ? kArrowCircle : 0;
  out.arrowdir1 = out.arrowdir2 = 1;
  out.textpos = kTextPosition;
  out.dimid = 1;
  const DrawingPoint s = model_to_drawing(ctx, c.start.x, c.start.y);
  const DrawingPoint e = model_to_drawing(ctx, c.end.x, c.end.y);
  const DrawingPoint f1 = model_to_drawing(ctx, c.far1.x, c.far1.y);
  const DrawingPoint f2 = model_to_drawing(ctx, c.far2.x, c.far2.y);
  out.xdim1 = s.x, out.ydim1 = s.y, out.xdim2 = e.x, out.ydim2 = e.y;
  out.hojo1.xext = f1.x, out.hojo1.yext = f1.y;
  out.hojo2.xext = f2.x, out.hojo2.yext = f2.y;
  // One size serves both marks, the larger of the two. Marks of 4 and 6 store units with
  // plot_scale 0.5 give 3; with none found, the default is divided by the scale here and
  // multiplied back below, giving 100.
  double size = c.mark2 > c.mark1 ? c.mark2 : c.mark1;
  if (!(size > 0.0)) size = kDefaultMarkSize / ctx->plot_scale;
  out.arrow1x = out.arrow1y = out.arrow2x = out.arrow2y = size * ctx->plot_scale;
}

// The ".DIM" bytes of the candidates, through the engine-wide table.
std::optional<std::string> dimension_file_bytes(FigureContext* ctx, const DimSearch& search) {
  DimTable& table = engine_dim_table();
  // Having no candidates is not a failure: the bytes are then empty and the ".DIM" is still
  // written.
  if (!table.start(static_cast<int>(search.candidates.size()))) return std::nullopt;
  std::string bytes;
  for (const DimCandidate& c : search.candidates) {
    DimRecord* record = table.append();
    if (record == nullptr) return std::nullopt;
    fill_text_part(ctx, c, record->text);
    fill_line_part(ctx, c, record->line);
    dim_write_record(bytes, *record);
  }
  return bytes;
}

// The figure's slots 0..end kept in a scratch figure and put back when the
// operation ends, however it ends.
class SavedFigure {
 public:
  // The members are initialised in declaration order, so handle_ must stay declared before saved_,
  // which locks it.
  SavedFigure(FigureContext* ctx, int end) : ctx_(ctx), handle_(riru_open()), saved_(riru_lock(handle_)), end_(end) {
    saved_ok_ = saved_ != nullptr && xtob_bridge(ctx_, 0, end_, saved_, 0) == 0;
  }
  ~SavedFigure() {
    // Copied back only after a complete save, since a partial copy would overwrite slots that were
    // never saved. The scratch figure is unlocked before it is closed.
    if (saved_ok_) xtob_bridge(saved_, 0, end_, ctx_, 0);
    if (saved_ != nullptr) riru_unlock(handle_);
    if (handle_ != nullptr) riru_close(handle_);
  }
  SavedFigure(const SavedFigure&) = delete;
  SavedFigure& operator=(const SavedFigure&) = delete;
  bool ok() const { return saved_ok_; }

 private:
  FigureContext* ctx_;
  FigureHandle handle_;
  FigureContext* saved_;
  int end_;
  bool saved_ok_ = false;
};

int write_pair(FigureContext* ctx, const char* path, int start, int end) {
  const DimSearch search = find_dimensions(ctx, start, end);
  const std::optional<std::string> bytes = dimension_file_bytes(ctx, search);
  if (!bytes) return 0;
  const std::string base = dim_base_name(path);
  const std::optional<std::filesystem::path> dim_path = host_for_writing((base + ".DIM").c_str());
  if (!dim_path) return 0;
  // The ".DIM" replaces the old one only once the ".MPW" is written.
  platform::AtomicFileWriter dim_file(*dim_path);
  if (!dim_file.write(*bytes)) return 0;
  // The bytes had to be built before these deletions, because the records are read from the same
  // slots.
  for (int slot = end - 1; slot >= 0; --slot)
    if (search.marks[static_cast<std::size_t>(slot)] != 0) xtob_delete_primitive(ctx, slot);
  if (xtob_write(ctx, (base + ".MPW").c_str(), start, -1.0) != 1) return 0;
  if (!dim_file.commit()) return 0;
  const PathParts parts = split_figure_path(path);
  write_layer_file(ctx, parts.drive.c_str(), parts.folder.c_str(), parts.name.c_str());
  return 1;
}

}  // namespace

int xtob_dimconv_write(FigureContext* ctx, const char* path, int start) {
  if (ctx == nullptr || path == nullptr) return 0;
  if (start < 0 || start >= ctx->max) return 0;
  // The run from start ends the part of the store that is saved and searched.
  const int end = find_end(ctx, start);
  if (end < start) return 0;
  // Destructors run in reverse order, so the figure is restored first and the table emptied after
  // it.
  DimTableSession session;
  SavedFigure saved(ctx, end);
  if (!saved.ok()) return 0;
  return write_pair(ctx, path, start, end);
}

int riru_dimconv_write(FigureHandle handle, const char* path, int start) {
  LockedFigure figure(handle);
  return figure ? xtob_dimconv_write(figure.get(), path, start) : 0;
}
