/*
 * Recognises settings stored as text elements, copies them into the context and removes the
 * elements. read_control_texts walks the slots and hands the characters of each text to
 * apply_control_text, which picks a reader by the leading key; the readers take their values
 * through Fields or as hexadecimal pairs. Texts without a known key stay in the figure. The
 * formats mirror those built by control_text_lines, so a change to one side needs the same change
 * on the other.
 */
#include "figure2d/io/control_text_read.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/text/decimal_parse.h"
#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/store_maintenance.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/text/field_tokenizers.h"

namespace {

constexpr int kTextMax = 1024;
constexpr int kLastDrawingMax = 255;

// The fields after a key, one at a time (blank- or comma-separated, quoted).
class Fields {
 public:
  // Keeps its own copy, because next_field works on the buffer it is given.
  explicit Fields(std::string_view rest) : text_(rest) {}
  void next(std::string& out) {
    char field[kTextMax];
    next_field(text_.data(), field, sizeof field);
    // Brings the string's size back to the NUL in the changed buffer, so that more() looks at the
    // remaining fields and not at leftover bytes.
    text_.resize(std::strlen(text_.c_str()));
    out = field;
  }
  bool more() const { return text_.find_first_not_of(" \t\f\r\n") != std::string::npos; }
  int next_int() {
    std::string f;
    next(f);
    // A field that does not start with a number counts as 0, not as an error.
    return static_cast<int>(std::strtol(f.c_str(), nullptr, 10));
  }
  double next_double() {
    std::string f;
    next(f);
    return text_to_double(f);
  }

 private:
  std::string text_;
};

int hex_nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Hexadecimal pairs as bytes, stopping at the text's end or at limit bytes.
std::string hex_bytes(std::string_view pairs, std::size_t limit) {
  // pairs must run to the end of a NUL-terminated string, since hex_value measures it with strlen.
  // A single digit left over makes a byte of its own: "414" gives 0x41 and 0x04.
  std::string out;
  for (std::size_t i = 0; i < pairs.size() && out.size() < limit; i += 2)
    out.push_back(static_cast<char>(hex_value(pairs.data(), static_cast<int>(i), 2)));
  return out;
}

void set_heap_name(char*& name, const std::string& text) {
  // A null result leaves the old pointer in place rather than losing the name.
  if (char* kept = dyn_string_set(name, text.c_str(), nullptr, 0)) name = kept;
}

// Values under floor are raised to it: with floor -1, -5 is stored as -1. INT32_MIN as floor lets
// any value through.
void read_ints(Fields& f, int* out, int count, int floor) {
  for (int k = 0; k < count; ++k) {
    const int v = f.next_int();
    out[k] = v < floor ? floor : v;
  }
}

// A negative number stands for the default colour of that pen.
void read_colors(Fields& f, ColorRef* out, const ColorRef* defaults) {
  for (int k = 0; k < kColors; ++k) {
    const int v = f.next_int();
    out[k] = v < 0 ? defaults[k] : static_cast<ColorRef>(v);
  }
}

// Takes the slot, the face name as decimal bytes up to a 0, then optionally back and res. " 1 65
// 66 0 0 100" sets slot 1 to face "AB", back 0 and res 100. A slot out of range becomes 0. When
// also is given it receives the same values.
void read_font(Fields& f, FontSlots& slots, FontSlots* also) {
  int slot = f.next_int();
  if (slot < 0 || slot >= kColors) slot = 0;
  char face[32] = {};
  // 31 bytes at most: the last byte stays the terminating NUL.
  for (int k = 0; k < 32; ++k) {
    if (!f.more()) break;
    const int byte = f.next_int() & 0xFF;
    if (k < 31) face[k] = static_cast<char>(byte);
    if (byte == 0) break;
  }
  for (FontSlots* target : {&slots, also}) {
    if (target == nullptr) continue;
    std::memcpy(target->face[slot], face, sizeof face);
  }
  // The trailing fields may be absent, and the slot then keeps its old values; a present but
  // out-of-range value is stored as 0.
  if (f.more()) {
    int back = f.next_int();
    if (back != 0 && back != 1) back = 0;
    for (FontSlots* target : {&slots, also})
      if (target != nullptr) target->back[slot] = back;
  }
  if (f.more()) {
    double res = f.next_double();
    if (res < 0 || res > 100) res = 0;
    for (FontSlots* target : {&slots, also})
      if (target != nullptr) target->res[slot] = round_int(res);
  }
}

void read_line_style(FigureContext* ctx, Fields& f) {
  const int s = f.next_int();
  // The declarators are evaluated from left to right, so the numbers are taken in the order of the
  // text; as arguments of one call their order would not be fixed.
  const double d0 = f.next_double(), d1 = f.next_double(), d2 = f.next_double();
  if (s < 2 || s > 8) return;
  double* row = ctx->line_style_data[s];
  row[0] = d0;
  row[1] = d1;
  row[2] = d2;
  // The text carries three numbers and the longer patterns are rebuilt from them, ending in 0. For
  // style 5, the numbers 6, 1, 2 give 6, 1, 2, 1, 2, 1, 0. Styles other than 4, 5 and 6 change
  // just the first three entries.
  if (s == 4) {
    row[3] = d1;
    row[4] = 0;
  } else if (s == 5) {
    const double tail[] = {d1, d2, d1, 0};
    std::memcpy(row + 3, tail, sizeof tail);
  } else if (s == 6) {
    const double tail[] = {d1, d2, d1, d2, d1, 0};
    std::memcpy(row + 3, tail, sizeof tail);
  }
}

// Fields go to layers by position. An empty field or a value outside low to high leaves that
// layer's entry as it was, but still uses up its place.
void read_layer_table(Fields& f, int* table, int low, int high) {
  for (int layer = 0; layer < kLayers && f.more(); ++layer) {
    std::string field;
    f.next(field);
    if (field.empty()) continue;
    const int v = static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
    if (v >= low && v <= high) table[layer] = v;
  }
}

void read_layer_color_key(FigureContext* ctx, Fields& f) {
  const int layer = f.next_int();
  const int red = f.next_int();
  const int green = f.next_int();
  const int blue = f.next_int();
  if (layer < 0 || layer >= kLayers) return;
  // Red sits in the lowest byte: 255 128 0 becomes 255 + 128 * 256 = 33023. A negative red is
  // stored unchanged as a marker, which is how the written form "layer -2" comes back.
  ctx->paint_layer_color[layer] = red >= 0 ? (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16 : red;
}

// Two hexadecimal digits for the layer, then the name in pairs: "034142" names layer 3 "AB". A
// layer out of range becomes 0.
void read_named_layer(char** names, std::string_view rest) {
  int layer = hex_value(std::string(rest).c_str(), 0, 2);
  if (layer < 0 || layer >= kLayers) layer = 0;
  const std::string name = hex_bytes(rest.size() > 2 ? rest.substr(2) : std::string_view{}, kTextMax);
  set_heap_name(names[layer], name);
}

}  // namespace

int hex_value(const char* text, int position, int count) {
  // Unsigned, so that eight digits wrap into the sign bit instead of
  // overflowing.
  std::uint32_t value = 0;
  const std::size_t length = std::strlen(text);
  for (int k = 0; k < count && static_cast<std::size_t>(position + k) < length; ++k)
    value = value * 16 + static_cast<std::uint32_t>(hex_nibble(text[position + k]));
  return static_cast<int>(value);
}

void clear_layer_names(FigureContext* ctx) {
  for (int layer = 0; layer < kLayers; ++layer) {
    set_heap_name(ctx->layer_names[layer], "");
    set_heap_name(ctx->layer_group_names[layer], "");
    ctx->layer_color[layer] = -1;
    ctx->layer_style[layer] = -1;
  }
}

// Keys are compared without regard to ASCII case, and none is the beginning of another, so the
// order of the tests does not decide the match; a new key must keep to that. With apply false a
// key is still recognised, but the context stays unchanged.
bool apply_control_text(FigureContext* ctx, const char* text, bool apply) {
  const std::string_view all(text);
  auto key = [&](std::string_view k) { return ascii_istarts_with(all, k); };
  auto rest = [&](std::string_view k) { return all.substr(k.size()); };
  auto fields = [&](std::string_view k) { return Fields(rest(k)); };
  if (key("&ZAR.LayCol&")) {
    if (apply) {
      Fields f = fields("&ZAR.LayCol&");
      read_layer_color_key(ctx, f);
    }
  } else if (key("<~ParamI=")) {
    if (apply) {
      Fields f = fields("<~ParamI=");
      ctx->pen_width_sw = f.next_int();
      ctx->pen_white_width_sw = f.next_int();
    }
  } else if (key("<~LineWidthMiliWhite=") || key("<~LineWidthMili=")) {
    if (apply) {
      const bool white = key("<~LineWidthMiliWhite=");
      Fields f = fields(white ? "<~LineWidthMiliWhite=" : "<~LineWidthMili=");
      double* out = white ? ctx->pen_width_mili_white : ctx->pen_width_mili;
      for (int k = 0; k < kColors; ++k) out[k] = f.next_double();
    }
  } else if (key("<~TextBold=")) {
    if (apply) {
      Fields f = fields("<~TextBold=");
      read_ints(f, ctx->pen_bold, kColors, INT32_MIN);
    }
  } else if (key("&ZAR.LineWidth&")) {
    // Understood and removed; carries nothing this engine keeps.
  } else if (key("<~LineWidthWhite=")) {
    if (apply) {
      Fields f = fields("<~LineWidthWhite=");
      read_ints(f, ctx->pen_width_dot_white, kColors, -1);
      // The mode follows the widths as an optional last field; without it the old mode stays.
      if (f.more()) ctx->white_pen_mode = f.next_int();
    }
  } else if (key("<~LineWidth=")) {
    if (apply) {
      Fields f = fields("<~LineWidth=");
      read_ints(f, ctx->pen_width, kColors, -1);
    }
  } else if (key("<~PrintPenColor=")) {
    if (apply) {
      Fields f = fields("<~PrintPenColor=");
      read_colors(f, ctx->print_pen_color, ctx->default_color);
    }
  } else if (key("<~PenColor=")) {
    if (apply) {
      Fields f = fields("<~PenColor=");
      read_colors(f, ctx->pen_color, ctx->default_color);
    }
  } else if (key("&ZAR.TextFont&") || key("<~KanjiFont=") || key("<~AnkFont=")) {
    if (apply) {
      // This key sets both font tables from one text; the other two set one table each.
      const bool both = key("&ZAR.TextFont&");
      const bool ank = key("<~AnkFont=");
      Fields f = fields(both ? "&ZAR.TextFont&" : ank ? "<~AnkFont=" : "<~KanjiFont=");
      read_font(f, ank ? ctx->ank : ctx->kanji, both ? &ctx->ank : nullptr);
    }
  } else if (key("<~LineStyle")) {
    if (apply) {
      // Skips the 11 characters of the key and the one separator after it, a blank in the written
      // form.
      Fields f(all.size() > 12 ? all.substr(12) : std::string_view{});
      read_line_style(ctx, f);
    }
  } else if (key("<~LayerName=")) {
    if (apply) read_named_layer(ctx->layer_names, rest("<~LayerName="));
  } else if (key("<~LayerGroup=")) {
    if (apply) read_named_layer(ctx->layer_group_names, rest("<~LayerGroup="));
  } else if (key("<~LayerColor=")) {
    if (apply) {
      Fields f = fields("<~LayerColor=");
      read_layer_table(f, ctx->layer_color, 0, 15);
    }
  } else if (key("<~LayerStyle=")) {
    if (apply) {
      Fields f = fields("<~LayerStyle=");
      read_layer_table(f, ctx->layer_style, 1, 8);
    }
  } else if (key("<~LastZMN=")) {
    if (apply) {
      // Bytes beyond 255 are dropped. The previous value is released even when the new text is
      // empty, which leaves no last drawing.
      const std::string bytes = hex_bytes(rest("<~LastZMN="), kLastDrawingMax);
      ctx->last_drawing = static_cast<char*>(safe_free(ctx->last_drawing));
      if (!bytes.empty()) ctx->last_drawing = dyn_string_set(nullptr, bytes.c_str(), nullptr, 0);
    }
  } else {
    return false;
  }
  return true;
}

int read_control_texts(FigureContext* ctx, int start, int apply) {
  ctx->settings_found = 0;
  // Any other value of apply still deletes the control texts, but takes nothing from them.
  const bool applying = apply == 1;
  if (applying) {
    // The writer leaves out layers with colour -1 and layers without a name, so these must be
    // reset first; otherwise values of the previous figure would survive where the new one has no
    // line.
    for (int& color : ctx->paint_layer_color) color = -1;
    clear_layer_names(ctx);
  }
  char text[kTextMax];
  for (int s = start < 0 ? 0 : start; s < ctx->mat; ++s) {
    const int code = slot_code(ctx, s);
    if (code == kEndCode) break;
    const int kind = code_kind(code);
    if (kind != kKindAnk && kind != kKindKanji) continue;
    xtob_getchar(ctx, s, text, sizeof text);
    if (!apply_control_text(ctx, text, applying)) continue;
    // The loop simply goes on to the next slot; closing the gaps waits for xtob_gpack after the
    // loop, which also supplies the new end_index.
    xtob_delete_primitive(ctx, s);
    ctx->settings_found = 1;
  }
  ctx->end_index = xtob_gpack(ctx, start < 0 ? 0 : start, -1, -1);
  return 1;
}
