/*
 * Fills outlines group by group in colours that the figure's own texts define. A first walk over
 * the slots collects colour texts and name definitions and settles the colour of each group; a
 * second gathers the displayed lines and arcs of coloured groups, which paint_outline_list then
 * receives. The group number in c2 links texts to outlines and indexes the tables directly. The
 * tables live for one call, so a changed text takes effect at the next drawing.
 */
#include "figure2d/draw/group_paint.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"
#include "figure2d/core/text_characters.h"
#include "figure2d/core/width_forms.h"
#include "figure2d/draw/outline_paint.h"
#include "figure2d/draw/outline_rings.h"
#include "figure2d/text/field_tokenizers.h"
#include "figure2d/text/text_layout.h"

namespace {

constexpr int kGroupTable = 33000;
constexpr std::string_view kRgbMark = "&ZAR.RGB&";
constexpr std::string_view kNameMark = "&ZAR.NAME&";
constexpr std::string_view kWideNameMark = "\x81\x95\x82\x61\x82\x6E\x82\x74\x81\x44\x82\x6D\x82\x60\x82\x6C\x82\x64\x81\x95";
constexpr std::string_view kWideAmpersand = "\x81\x95";
constexpr int kFieldSize = kTextLimit;

struct GroupColour {
  ColorRef colour = 0;
  bool coloured = false;
};

struct ColourName {
  std::string name;
  ColorRef colour;
};

// The name field and the colour of a name definition (text after its mark).
ColourName read_name(std::string rest, bool wide) {
  // The name is taken off the front of rest first, and the colour is then read from what remains,
  // so the two steps cannot be swapped.
  std::vector<char> field(kFieldSize, '\0');
  if (wide) {
    next_wide_field(rest.data(), field.data(), kFieldSize);
    std::vector<char> half(rest.size() + 1, '\0');
    to_half_width(rest.c_str(), half.data(), static_cast<int>(half.size()));
    return {field.data(), parse_rgb(half.data())};
  }
  next_field(rest.data(), field.data(), kFieldSize);
  trim_field(field.data());
  return {field.data(), parse_rgb(rest.c_str())};
}

// The low 16 bits are read as signed: 65535 becomes -1 and fails the range checks, while the
// largest value, 32767, still fits the tables.
int text_group(const FigureContext* ctx, int slot) { return static_cast<std::int16_t>(ctx->c2[slot] & 0xFFFF); }

// Colours groups by their "&ZAR.RGB&" texts and by texts naming a colour.
void colour_groups_by_text(FigureContext* ctx, int start, std::vector<GroupColour>& groups) {
  std::vector<ColourName> names;
  std::vector<std::pair<int, std::string>> texts;  // group, characters
  char text[kTextLimit * 2];
  set_guards(ctx);
  for (int slot = std::max(start, 0); slot < ctx->mat; ++slot) {
    const int code = slot_code(ctx, slot);
    if (code == kEndCode) break;
    const int kind = code_kind(code);
    if (kind != kKindAnk && kind != kKindKanji) continue;
    const int group = text_group(ctx, slot);
    if (group < 0 || group >= kGroupTable) continue;
    xtob_getchar(ctx, slot, text, sizeof text);
    const std::string_view view(text);
    // Texts are kept until the walk ends, since a name may be defined after the text that uses it.
    texts.emplace_back(group, text);
    if (kind == kKindAnk && view.starts_with('&')) {
      if (ascii_istarts_with(view, kNameMark)) {
        names.push_back(read_name(std::string(view.substr(kNameMark.size())), false));
      } else if (ascii_istarts_with(view, kRgbMark)) {
        // A later RGB text of the same group replaces an earlier one.
        groups[group] = {parse_rgb(text + kRgbMark.size()), true};
      }
    } else if (kind == kKindKanji && view.starts_with(kWideAmpersand) && view.starts_with(kWideNameMark)) {
      names.push_back(read_name(std::string(view.substr(kWideNameMark.size())), true));
    }
  }
  if (names.empty()) return;
  for (const auto& [group, characters] : texts) {
    // RGB texts win over names. Among names, the first text of the group that matches decides, and
    // for a name defined twice the first definition counts.
    if (groups[group].coloured) continue;
    for (const ColourName& n : names) {
      if (characters == n.name) {
        groups[group] = {n.colour, true};
        break;
      }
    }
  }
}

}  // namespace

ColorRef parse_rgb(const char* text) {
  std::string rest(text != nullptr ? text : "");
  char field[64];
  ColorRef result = 0;
  for (int shift : {0, 8, 16}) {
    field[0] = '\0';
    next_field(rest.data(), field, sizeof field);
    // Fields 255, 128 and 0 give 0x0080FF, the first field in the lowest byte. 300 is held at 255,
    // and a field without digits counts as 0.
    const long value = std::clamp(std::strtol(field, nullptr, 10), 0L, 255L);
    result |= static_cast<ColorRef>(value) << shift;
  }
  return result;
}

static int paint_groups_unguarded(FigureContext* ctx, platform::Dc* dc, int start, int group) {
  std::vector<GroupColour> groups(kGroupTable);
  colour_groups_by_text(ctx, start, groups);
  // With -1 all coloured groups are painted; otherwise only the requested one keeps its colour
  // flag.
  if (group != -1)
    for (int g = 0; g < kGroupTable; ++g)
      if (g != group) groups[g].coloured = false;

  std::vector<std::vector<int>> slots(kGroupTable);
  std::vector<bool> locked(kGroupTable, false);
  int capacity = 0;
  std::vector<int> points(kGroupTable, 0);
  for (int slot = std::max(start, 0); slot < ctx->mat; ++slot) {
    const int code = slot_code(ctx, slot);
    if (code == kEndCode) break;
    const int kind = code_kind(code);
    if (kind != kKindLine && kind != kKindArc) continue;
    const int g = text_group(ctx, slot);
    if (g < 0 || g >= kGroupTable || !groups[g].coloured || xtob_disp_or_not(ctx, slot) == 0) continue;
    if (ctx->disp_layer_number != -1 && ctx->disp_layer_number != code_layer(code)) continue;
    slots[g].push_back(slot);
    points[g] += outline_points(ctx, slot);
    // One capacity serves every group, so it follows the one with the most points: groups of 40
    // and 90 points give 90, to which 5 are added.
    capacity = std::max(capacity, points[g]);
    // The layer of the last element gathered decides whether the whole group counts as locked.
    locked[g] = ctx->lock_layer[code_layer(code)] == 1;
  }
  capacity += 5;
  for (int i = 0; i < kGroupTable; ++i) {
    // Later groups paint over earlier ones: with group_paint_jun at 1 the highest number ends on
    // top, otherwise the lowest.
    const int g = ctx->group_paint_jun == 1 ? i : kGroupTable - 1 - i;
    if (!groups[g].coloured || slots[g].empty()) continue;
    int colour = static_cast<int>(groups[g].colour);
    // A colour forced by the drawing mode comes before the group's own, and the lock colour
    // replaces either unless the value is negative.
    if (ctx->disp_paint_color != -1) colour = ctx->disp_paint_color;
    if (colour >= 0 && locked[g]) colour = static_cast<int>(ctx->lock_layer_color);
    paint_outline_list(ctx, dc, slots[g], capacity, colour);
    // Reaching the stroke limit ends the painting, yet the result stays 1, so draw_figure_passes
    // goes on to the strokes.
    if (ctx->draw_limit > 0 && ctx->stroke_count > ctx->draw_limit) break;
  }
  return 1;
}

int paint_groups(FigureContext* ctx, platform::Dc* dc, int start, int group) {
  ctx->stroke_count = 0;
  try {
    return paint_groups_unguarded(ctx, dc, start, group);
  } catch (const std::bad_alloc&) {
    return 1;  // no memory for the group tables: nothing painted, the drawing goes on
  }
}
