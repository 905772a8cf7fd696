/*
 * Turns the context's settings into key-led text lines and stores them in the figure as text
 * elements. control_text_lines builds the lines, write_control_texts chooses one layer, one group
 * and one position for them, and add_control_text reserves slots and writes each element. Settings
 * at their reset value are partly left out, which works because read_control_texts resets those
 * before it applies what it finds.
 */
#include "figure2d/io/control_text_write.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "figure2d/core/element_builders.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/width_forms.h"
#include "figure2d/geometry/extents.h"
#include "figure2d/text/text_layout.h"

namespace {

constexpr int kNameBytesMax = 1000;
constexpr int kControlTextMax = 1023;

// Each formatted piece is cut at 63 characters, so long lists are built from many small calls.
void append(std::string& text, const char* format, auto... values) {
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, format, values...);
  text += formatted;
}

template <typename T>
std::string list(const char* key, const T* values, const char* format) {
  std::string text = key;
  for (int k = 0; k < kColors; ++k) append(text, format, values[k]);
  return text;
}

void append_hex(std::string& text, const char* bytes, std::size_t limit) {
  for (std::size_t k = 0; bytes[k] != '\0' && k < limit; ++k)
    append(text, "%02X", static_cast<unsigned char>(bytes[k]));
}

void font_lines(std::vector<std::string>& out, const char* key, const FontSlots& slots, int slot) {
  std::string text = key;
  append(text, " %d", slot);
  const char* face = slots.face[slot];
  // The closing 0 is written too, since read_font needs it to tell the face name from the back and
  // res fields. A face filling all 32 bytes has no 0, and the reader then stops by count.
  for (int k = 0; k < 32; ++k) {
    append(text, " %d", static_cast<unsigned char>(face[k]));
    if (face[k] == '\0') break;
  }
  append(text, " %d", slots.back[slot]);
  append(text, " %d", slots.res[slot]);
  out.push_back(text);
}

void name_lines(std::vector<std::string>& out, const char* key, char* const* names) {
  for (int layer = 0; layer < kLayers; ++layer) {
    if (names[layer] == nullptr || names[layer][0] == '\0') continue;
    std::string text = key;
    append(text, "%02X", layer);
    append_hex(text, names[layer], kNameBytesMax);
    out.push_back(text);
  }
}

void table_line(std::vector<std::string>& out, const char* key, const int* table) {
  bool any = false;
  // A table without a positive entry gets no line. In a written table the -1 entries keep the
  // later positions right; read_layer_table ignores them as out of range.
  for (int layer = 0; layer < kLayers; ++layer) any = any || table[layer] > 0;
  if (!any) return;
  std::string text = key;
  for (int layer = 0; layer < kLayers; ++layer) append(text, layer == 0 ? "%d" : ",%d", table[layer]);
  out.push_back(text);
}

// A class 2 byte takes the next byte with it, so two single bytes and one pair, 4 bytes, count as
// 3 characters. A class 2 byte at the very end counts alone.
int sjis_chars(const std::string& text) {
  int count = 0;
  for (std::size_t k = 0; k < text.size(); ++k, ++count)
    if (sjis_char_class(text.c_str(), static_cast<int>(k)) == 2 && k + 1 < text.size()) ++k;
  return count;
}

}  // namespace

std::vector<std::string> control_text_lines(const FigureContext* ctx) {
  std::vector<std::string> out;
  for (int layer = 0; layer < kLayers; ++layer) {
    const int color = ctx->paint_layer_color[layer];
    std::string text = "&ZAR.LayCol&";
    // The reverse of read_layer_color_key: 33023 is written as 255 128 0. A colour of -1 means
    // none and gets no line; other negative values are written as -2.
    if (color >= 0) append(text, " %d %d %d %d", layer, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    else if (color != -1) append(text, " %d -2", layer);
    else continue;
    out.push_back(text);
  }
  std::string param = "<~ParamI=";
  append(param, " %d %d", ctx->pen_width_sw, ctx->pen_white_width_sw);
  out.push_back(param);
  out.push_back(list("<~LineWidthMili=", ctx->pen_width_mili, " %6.2f"));
  out.push_back(list("<~LineWidthMiliWhite=", ctx->pen_width_mili_white, " %6.2f"));
  out.push_back(list("<~TextBold=", ctx->pen_bold, " %d"));
  out.push_back(list("<~LineWidth=", ctx->pen_width, " %d"));
  std::string white = list("<~LineWidthWhite=", ctx->pen_width_dot_white, " %d");
  append(white, " %d", ctx->white_pen_mode);
  out.push_back(white);
  out.push_back(list("<~PenColor=", reinterpret_cast<const int*>(ctx->pen_color), " %d"));
  out.push_back(list("<~PrintPenColor=", reinterpret_cast<const int*>(ctx->print_pen_color), " %d"));
  for (int slot = 0; slot < kColors; ++slot) {
    font_lines(out, "<~KanjiFont=", ctx->kanji, slot);
    font_lines(out, "<~AnkFont=", ctx->ank, slot);
  }
  for (int style = 2; style <= 8; ++style) {
    std::string text = "<~LineStyle";
    // Three numbers are enough, as read_line_style rebuilds the longer patterns of styles 4 to 6
    // from them.
    const double* row = ctx->line_style_data[style];
    append(text, " %d %f %f %f", style, row[0], row[1], row[2]);
    out.push_back(text);
  }
  name_lines(out, "<~LayerName=", ctx->layer_names);
  name_lines(out, "<~LayerGroup=", ctx->layer_group_names);
  table_line(out, "<~LayerColor=", ctx->layer_color);
  table_line(out, "<~LayerStyle=", ctx->layer_style);
  if (ctx->last_drawing != nullptr && ctx->last_drawing[0] != '\0') {
    std::string text = "<~LastZMN=";
    append_hex(text, ctx->last_drawing, kNameBytesMax);
    out.push_back(text);
  }
  return out;
}

int add_control_text(FigureContext* ctx, int slot, int layer, int group, double x, double y, const std::string& text) {
  std::string chars = text;
  int kind = kKindAnk;
  // Fewer characters than bytes means the text holds a double-byte character. The whole text is
  // then converted to full width, because an element has a single kind; the even length keeps a
  // cut pair from remaining at the end.
  if (sjis_chars(text) != static_cast<int>(text.size())) {
    char wide[2 * kTextLimit + 2];
    to_full_width(text.c_str(), wide, sizeof wide);
    chars = wide;
    chars.resize(chars.size() & ~std::size_t{1});
    kind = kKindKanji;
  }
  // Six characters to a slot, rounded up: 6 need 1, 7 need 2, and 13 need 3, so 5 are reserved
  // with the two extra. An empty text also gives 1, as the division truncates to 0.
  int u = (sjis_chars(chars) - 1) / 6 + 1;
  if (u > 500) u = 0;
  // A positive slot is used as it stands; zero or a negative one asks for new slots. If that
  // fails, the slot's absolute value is returned, so the caller can go on from there.
  const int at = slot > 0 ? slot : xtob_yoyaku(ctx, slot, u + 2);
  if (at < 0) return slot < 0 ? -slot : slot;
  ctx->c1[at] = 0;
  if (u > 0 && !chars.empty() && chars.size() <= kControlTextMax) {
    // A layer or group outside its range falls back to the active one.
    const int use_layer = layer >= 0 && layer < kLayers ? layer : ctx->active_layer;
    const int use_group = group >= 1 && group <= 32000 ? group : ctx->active_group;
    write_text_element(ctx, at, kind, use_layer, use_group, 1, 1, x, y, -1, 1, 0, 0, 0, 8, chars.c_str(), 0);
  }
  return at;
}

int write_control_texts(FigureContext* ctx, int slot, int layer) {
  // The free-number search starts above its hint: hint 1 gives the lowest
  // free number from 2.
  if (layer < 0) layer = xtob_get_aki(ctx, "layer", 1);
  int group = xtob_get_aki(ctx, "group", 1);
  if (group < 0) group = 1;
  double xmin, ymin, xmax, ymax;
  // Measured once before the first element is added, so the control texts cannot shift their own
  // position.
  figure_extents(ctx, 0, &xmin, &ymin, &xmax, &ymax, 0);
  int placed = 1;
  int s = slot;
  for (const std::string& text : control_text_lines(ctx)) {
    // Hexadecimal names take two characters a byte: after the 14 of key and layer, a name of 504
    // bytes still fits into 1023 and one of 505 does not. add_control_text then leaves that text
    // out, and the remaining lines are still written.
    if (text.size() > kControlTextMax) placed = 0;
    // Negated because a positive slot would make add_control_text write over the element just
    // placed instead of reserving new slots.
    s = add_control_text(ctx, -(s < 0 ? -s : s), layer, group, xmin, ymin, text);
  }
  return placed;
}
