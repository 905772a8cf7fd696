/*
 * Writes the figure's slots as an ASCII DXF drawing: a header, tables, then an entity for each
 * line, arc and readable text. dxf_write finds the end marker, opens the file, marks the layers in
 * use and loads the line type and colour mappings, which write_tables and write_element then draw
 * on. All output passes through one DxfOut, which gathers lines and owns the file. DXF is a strict
 * sequence of group code and value lines, and some helpers end on a code whose value the next call
 * must supply. Escape or a failed write is settled at the end by deleting the file.
 */
#include "figure2d/io/dxf/dxf_writer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/geometry/extents.h"
#include "figure2d/io/dxf/dxf_mapping.h"
#include "figure2d/io/dxf/dxf_numbers.h"
#include "figure2d/text/text_box.h"
#include "figure2d/text/text_layout.h"

namespace dxf {
namespace {

constexpr std::size_t kFlushBytes = 1 << 20;
constexpr int kEscapeInterval = 200;
constexpr int kFallbackColor = 7;

// The output, flushed to the file in large pieces; every line ends CR LF.
class DxfOut {
 public:
  explicit DxfOut(std::FILE* file) : file_(file) {}
  ~DxfOut() {
    // Covers exits that do not reach close(), which sets file_ to null so that the file is not
    // closed twice.
    if (file_ != nullptr) std::fclose(file_);
  }
  // Two objects holding the same file would both close it.
  DxfOut(const DxfOut&) = delete;
  DxfOut& operator=(const DxfOut&) = delete;

  DxfOut& line(std::string_view text) {
    buffer_.append(text);
    return end_line();
  }
  DxfOut& lines(std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) line(t);
    return *this;
  }
  DxfOut& fixed(double value) {
    append_fixed(buffer_, value);
    return end_line();
  }
  DxfOut& number(int value, int width) {
    append_int(buffer_, value, width);
    return end_line();
  }
  // Text characters: CR and LF would begin new groups, so they become blanks.
  DxfOut& text(std::string_view text) {
    for (char c : text) buffer_ += c == '\r' || c == '\n' ? ' ' : c;
    return end_line();
  }
  // Writes what is left and closes the file; false when any write failed.
  bool close() {
    flush();
    // Data still held by the C library is written here, so a full disk may show up only in this
    // result.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && ok_;
  }

 private:
  DxfOut& end_line() {
    buffer_ += "\r\n";
    if (buffer_.size() >= kFlushBytes) flush();
    return *this;
  }
  void flush() {
    // A short write is only remembered in ok_; output goes on and close() reports the failure.
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) ok_ = false;
    buffer_.clear();
  }
  std::FILE* file_;
  std::string buffer_;
  bool ok_ = true;
};

const char* entity_line_type(int style) {
  static const char* const kNames[9] = {"CONTINUOUS", "CONTINUOUS", "HIDDEN",     "DOT",       "DASHDOT",
                                        "DIVIDE",     "DIVIDE",     "CONTINUOUS", "CONTINUOUS"};
  // Styles come from a signed byte, so negative numbers can arrive here; they and those above 8
  // become CONTINUOUS.
  return style >= 0 && style <= 8 ? kNames[style] : "CONTINUOUS";
}

void write_header(FigureContext* ctx, DxfOut& out) {
  double box[4];
  figure_extents(ctx, 0, &box[0], &box[1], &box[2], &box[3], 0);
  double x1, y1, x2, y2;
  // model_to_dxf turns y over, so the box's larger model y gives the smaller drawing y. With
  // genteny 1000 and scale 1, model y from 200 to 700 gives y1 = 800 and y2 = 300, which is why
  // the maximum below takes y1 and the minimum y2.
  model_to_dxf(ctx, round_int(box[0]), round_int(box[1]), &x1, &y1);
  model_to_dxf(ctx, round_int(box[2]), round_int(box[3]), &x2, &y2);
  out.lines({"  0", "SECTION", "  2", "HEADER"});
  out.lines({"  9", "$AUNITS", " 70", "     0"});
  out.lines({"  9", "$AUPREC", " 70", "     3"});
  out.lines({"  9", "$CLAYER", "  8", "0"});
  out.lines({"  9", "$EXTMAX", " 10"}).fixed(x2).line(" 20").fixed(y1).lines({" 30", "0.000000"});
  out.lines({"  9", "$EXTMIN", " 10"}).fixed(x1).line(" 20").fixed(y2).lines({" 30", "0.000000"});
  out.lines({"  9", "$LIMMAX", " 10"}).fixed(x2).line(" 20").fixed(y1);
  out.lines({"  9", "$LIMMIN", " 10"}).fixed(x1).line(" 20").fixed(y2);
  out.lines({"  9", "$LUNITS", " 70", "     2"});
  out.lines({"  9", "$LUPREC", " 70", "     3"});
  out.lines({"  9", "$UCSNAME", "  2", ""});
  out.lines({"  9", "$UCSORG", " 10", "0.000000", " 20", "0.000000", " 30", "0.000000"});
  out.lines({"  9", "$UCSXDIR", " 10", "1.000000", " 20", "0.000000", " 30", "0.000000"});
  out.lines({"  9", "$UCSYDIR", " 10", "0.000000", " 20", "1.000000", " 30", "0.000000"});
  out.lines({"  9", "$LTSCALE", " 40"}).fixed(ctx->print_scale);
  out.lines({"  0", "ENDSEC"});
}

void write_style(DxfOut& out, std::string_view name, std::string_view flags, std::string_view font) {
  out.lines({"  0", "STYLE", "  2", name, " 70", flags, " 40", "0.0", " 41", "1.0", " 50", "0.0", " 71", "     0",
             " 42", "0.0", "  3", "TXT", "  4", font});
}

void write_tables(FigureContext* ctx, DxfOut& out, const DxfLineType* records) {
  out.lines({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "     5"});
  // Records are used from index 1, and the 5 in the table head above must agree with this loop.
  for (int i = 1; i <= 5; ++i) {
    const DxfLineType& r = records[i];
    out.lines({"  0", "LTYPE", "  2", r.name, " 70", "     0", "  3", r.description, " 72", "    65", " 73"});
    out.number(r.count, 6).line(" 40").fixed(r.length);
    for (int k = 0; k < r.count && k < kPatternElements; ++k) out.line(" 49").fixed(r.elements[k]);
  }
  out.lines({"  0", "ENDTAB"});
  // The table head states the number of layers ahead of the entries, so they are counted first,
  // with the same test as in the loop below. Both rely on layer_exist, which dxf_write refreshes
  // before any output.
  int used = 0;
  for (int layer = 0; layer < kLayers; ++layer) used += ctx->layer_exist[layer] != 0 ? 1 : 0;
  out.lines({"  0", "TABLE", "  2", "LAYER", " 70"}).number(used, 6);
  for (int layer = 0; layer < kLayers; ++layer) {
    if (ctx->layer_exist[layer] == 0) continue;
    out.lines({"  0", "LAYER", "  2"}).number(layer, 0);
    out.lines({" 70", "     0", " 62", "     7", "  6", "CONTINUOUS"});
  }
  out.lines({"  0", "ENDTAB"});
  out.lines({"  0", "TABLE", "  2", "STYLE", " 70", "     2"});
  write_style(out, "STANDARD", "     0", "");
  write_style(out, "ZUVE3RORU", "     0", "EXTFONT");
  write_style(out, "RUVI3DOVE", "     4", "EXTFONT");
  out.lines({"  0", "ENDTAB", "  0", "ENDSEC"});
}

// Starts an entity and ends on the group code 10, so the caller's very next output must be the x
// value. Anything written in between would be read as that coordinate.
void write_head(DxfOut& out, std::string_view name, int layer, int style, int color, const int* colors) {
  out.lines({"  0", name, "  8"}).number(layer, 0);
  out.lines({"  6", entity_line_type(style), " 62"});
  // The colour is a signed byte from the slot; a negative one or one beyond the table gets the
  // fallback instead of indexing outside colors.
  out.number(color >= 0 && color < kWriteColors ? colors[color] : kFallbackColor, 6).line(" 10");
}

void write_line(FigureContext* ctx, int slot, DxfOut& out) {
  double x1, y1, x2, y2;
  // A line fits in one slot: c4 and c5 hold one end, c6 and c7 the other.
  model_to_dxf(ctx, ctx->c4[slot], ctx->c5[slot], &x1, &y1);
  model_to_dxf(ctx, ctx->c6[slot], ctx->c7[slot], &x2, &y2);
  out.fixed(x1).line(" 20").fixed(y1).lines({" 30", "0.000000", " 11"});
  out.fixed(x2).line(" 21").fixed(y2).lines({" 31", "0.000000"});
}

bool is_circle(int slot_start, int slot_end) {
  // Angles are stored in millionths of a degree. 0 and 360000000 make a full circle, and so do two
  // equal angles, whatever their value.
  const double start = slot_start / 1000000.0;
  const double end = slot_end / 1000000.0;
  return (start == 0 && end == 360) || start == end;
}

void write_arc(FigureContext* ctx, int slot, int layer, int style, int color, DxfOut& out, const int* colors) {
  const int next = slot + 1;
  // An arc takes two slots. The second one extends the centre beyond 32 bits in steps of 2^31: 5
  // in the first and 1 in the second give 2147483653. It also holds the start and end angles in c6
  // and c7.
  const double cx = ctx->c4[slot] + ctx->c4[next] * 2147483648.0;
  const double cy = ctx->c5[slot] + ctx->c5[next] * 2147483648.0;
  // Read as unsigned, so a radius of 2^31 or more, negative as a signed number, keeps its size.
  const double r = static_cast<std::uint32_t>(ctx->c6[slot]) * ctx->plot_scale;
  const bool circle = is_circle(ctx->c6[next], ctx->c7[next]);
  write_head(out, circle ? "CIRCLE" : "ARC", layer, style, color, colors);
  double x, y;
  model_to_dxf(ctx, cx, cy, &x, &y);
  out.fixed(x).line(" 20").fixed(y).lines({" 30", "0.000000", " 40"}).fixed(r);
  if (!circle) out.line(" 50").fixed(ctx->c6[next] / 1000000.0).line(" 51").fixed(ctx->c7[next] / 1000000.0);
}

void write_text(FigureContext* ctx, int slot, int layer, int style, int color, DxfOut& out, const int* colors) {
  TextParams p;
  // Leaves before write_head, so a text that cannot be read puts no half entity into the file.
  if (!read_text_params(ctx, slot, &p)) return;
  const int n = static_cast<std::int16_t>(ctx->c6[slot] & 0xFFFF);
  const int face_slot = font_slot_of(p.color);
  // A face name starting with @ is the Windows mark of a font with glyphs turned for vertical
  // writing.
  const bool vertical = p.vertical != 0 || ctx->kanji.face[face_slot][0] == '@';
  double px = p.x, py = p.y;
  int a = p.code;
  // For vertical text both the alignment code and the anchor are replaced, and all that follows
  // uses the new pair.
  if (vertical) a = text_anchor_point(ctx, slot, -1, 1, &px, &py);
  double x, y;
  model_to_dxf(ctx, round_int(px), round_int(py), &x, &y);
  const double scale = ctx->plot_scale;
  const double w = p.w * scale, height = p.h * scale, s = p.s * scale;
  // The gap s falls only between characters: n = 4, w = 2 and s = 1 give 4 * 2 + 3 * 1 = 11.
  const double length = n * w + (n - 1) * s;
  double dx = x, dy = y;
  int code72 = 0, code73 = 0;
  // The code splits into column (a % 4) and row (a / 4). For a = 6, length 11 and height 2, the
  // column is 2, so dx = x - 11 and code72 = 2; the row is 1, so dy = y - 1 and code73 = 2.
  switch (a % 4) {
    case 1: dx = x - length / 2, code72 = 1; break;
    case 2: dx = x - length, code72 = 2; break;
    default: break;
  }
  switch (a / 4) {
    case 0: code73 = 1; break;
    case 1: dy = y - height / 2, code73 = 2; break;
    case 2: dy = y - height, code73 = 3; break;
    default: break;
  }
  std::vector<char> chars(2 * 65536 + 2);
  xtob_getchar(ctx, slot, chars.data(), static_cast<int>(chars.size()));
  write_head(out, "TEXT", layer, style, color, colors);
  out.fixed(dx).line(" 20").fixed(dy).lines({" 30", "0.000000", " 40"}).fixed(height).line("  1").text(chars.data());
  double angle = p.angle;
  // Takes back the 270 degrees that the reader's apply_style adds for a vertical style.
  if (vertical) angle = normalize_degrees(wrapped_degrees(angle - 270));
  if (angle != 0) out.line(" 50").fixed(angle);
  // The average advance per byte, gaps included, relative to the height: length 11, n = 4 and
  // height 2.5 give 1.1. The reader multiplies it by the height again and gets 2.75. The tests on
  // n and height keep both divisions defined.
  if ((w != height || s != 0) && n > 0 && height != 0) out.line(" 41").fixed(length / n / height);
  if (p.slant != 0) out.line(" 51").fixed(p.slant);
  out.lines({"  7", vertical ? "RUVI3DOVE" : "ZUVE3RORU"});
  if (code72 != 0) out.line(" 72").number(code72, 6);
  if (code73 != 0) out.line(" 73").number(code73, 6);
  // 10 and 20 carry the shifted point, 11 and 21 the anchor itself; finish_text places a text with
  // a 73 value of 1 to 3 by the latter.
  if (code72 != 0 || code73 != 0) out.line(" 11").fixed(x).line(" 21").fixed(y).lines({" 31", "0.000000"});
}

void write_element(FigureContext* ctx, int slot, DxfOut& out, const int* colors) {
  // c1 packs the layer in its low byte and the kind in the next; c3 packs style and colour the
  // same way. Kinds not named below write nothing.
  const int code = ctx->c1[slot];
  const int layer = code & 0xFF;
  const int kind = static_cast<std::int8_t>((code >> 8) & 0xFF);
  const int style = static_cast<std::int8_t>(ctx->c3[slot] & 0xFF);
  const int color = static_cast<std::int8_t>((ctx->c3[slot] >> 8) & 0xFF);
  if (kind == kKindLine) {
    write_head(out, "LINE", layer, style, color, colors);
    write_line(ctx, slot, out);
  } else if (kind == kKindArc && slot + 1 <= ctx->mat) {
    write_arc(ctx, slot, layer, style, color, out, colors);
  } else if (kind == kKindAnk || kind == kKindKanji) {
    write_text(ctx, slot, layer, style, color, out, colors);
  }
}

}  // namespace
}  // namespace dxf

// Moves the origin to gentenx, genteny, scales, and turns y over: with genteny 1000 and scale 0.5,
// model y 200 becomes 400.
void model_to_dxf(const FigureContext* ctx, double x, double y, double* dx, double* dy) {
  *dx = (x - ctx->gentenx) * ctx->plot_scale;
  *dy = (ctx->genteny - y) * ctx->plot_scale;
}

int dxf_write(FigureContext* ctx, const char* path, int start) {
  if (ctx == nullptr || path == nullptr) return 0;
  if (start < 0) start = 0;
  const int old_end = ctx->end_index;
  // Without an end marker the former end_index is put back and serves as the limit.
  if (find_end(ctx, start) < 0) ctx->end_index = old_end;
  if (ctx->end_index < start) return 0;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 0;
  dxf::DxfOut out(file);
  xtob_make_layer_exist(ctx, start);
  const std::string mapping = dxf::mapping_file_path(ctx);
  const dxf::MappingFile map_file(mapping);
  // The loaders take null when no mapping file could be opened. They run in either case, since the
  // tables and entities need records and colors filled.
  const dxf::MappingFile* given = map_file.is_open() ? &map_file : nullptr;
  auto records = std::make_unique<dxf::DxfLineType[]>(dxf::kLineTypeRecords);
  int colors[dxf::kWriteColors];
  dxf::dxf_load_dtoaline(given, records.get());
  dxf::dxf_load_dtoacolor(given, colors);
  dxf::write_header(ctx, out);
  dxf::write_tables(ctx, out, records.get());
  out.lines({"  0", "SECTION", "  2", "ENTITIES"});
  escape_pressed(dxf::kEscapeInterval);
  int result = 1;
  for (int slot = start; slot < ctx->end_index; ++slot) {
    if (escape_pressed(0) == 1) {
      result = 0;
      break;
    }
    const int code = slot_code(ctx, slot);
    // The end code has to be tested ahead of the skip for negative codes, or a negative end code
    // would be passed over.
    if (code == kEndCode) break;
    if (code < 0) continue;
    dxf::write_element(ctx, slot, out, colors);
  }
  out.lines({"  0", "ENDSEC", "  0", "EOF"});
  // Closing comes before the removal below, because Windows does not delete a file that is still
  // open this way.
  if (!out.close()) result = 0;
  // An unfinished drawing is not left behind under the name asked for.
  if (result == 0) std::remove(path);
  return result;
}
