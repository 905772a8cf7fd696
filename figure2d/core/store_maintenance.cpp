/*
 * Tidies the element store in place: packs out empty slots, repairs damaged elements, and hands
 * out unused layer, group and link numbers. Repair and packing are separate steps, since a repair
 * empties slots by zeroing their code and xtob_gpack closes the gaps. A link number in the upper
 * half of c3 ties one line to its texts, so the repair scan first flags the links it meets and
 * then drops those without a partner. Renumbering runs that repair first and relies on its result.
 */
#include "figure2d/core/store_maintenance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "figure2d/core/engine_utils.h"
#include "figure2d/core/figure_store.h"

namespace {

// Exceeds 65535, so a 16-bit link read from a slot can index the table without a range check.
constexpr int kLinkTable = 66000;
constexpr int kMaxLink = 0xFFFE;

int link_of(const FigureContext* ctx, int slot) { return static_cast<int>(static_cast<std::uint32_t>(ctx->c3[slot]) >> 16); }
void set_link(FigureContext* ctx, int slot, int link) { ctx->c3[slot] = (ctx->c3[slot] & 0xFFFF) | (link << 16); }
bool is_text_kind(int kind) { return kind == kKindAnk || kind == kKindKanji || kind == kKindText7; }
// An empty slot is one whose code is 0; the other columns keep their old values.
void clear_slot(FigureContext* ctx, int slot) { ctx->c1[slot] = 0; }

// Packs to the end marker; returns the end marker's new slot. Each column
// is compacted in one sequential pass (c1, which tells the empty slots,
// last); slots above the new end marker keep their contents.
int pack_to_end(FigureContext* ctx, int a, int& tracked) {
  // Slots before the first gap stay put. Both scans stop only at an end marker, so one must exist
  // at or above a.
  int w = a;
  while (slot_code(ctx, w) != 0 && slot_code(ctx, w) != kEndCode) ++w;
  int end = w;
  while (slot_code(ctx, end) != kEndCode) ++end;
  if (end == w) {
    ctx->end_index = w;
    return w;
  }
  if (tracked > w && tracked <= end && (slot_code(ctx, tracked) != 0 || slot_code(ctx, tracked - 1) != 0)) {
    // A kept slot, the end marker, or the empty slot right after a run
    // moves to where the next kept slot lands.
    int before = 0;
    // With codes A 0 B 0 C and the end marker in slots 0 to 5, w is 1. Tracking C in slot 4 counts
    // B alone, so C is found at 1 + 1 = 2.
    for (int r = w; r < tracked; ++r) before += slot_code(ctx, r) != 0;
    tracked = w + before;
  }
  int new_end = w;
  for (int c = 6; c >= 0; --c) {
    std::int32_t* data = ctx->*kColumns[c];
    const std::int32_t* codes = ctx->c1;
    int out = w;
    for (int r = w; r < end; ++r)
      if ((codes[r] & 0xFFFF) != 0) data[out++] = data[r];
    data[out] = data[end];
    new_end = out;
  }
  ctx->end_index = new_end;
  return new_end;
}

// Packs within a..e; returns the slot after the last packed one.
int pack_range(FigureContext* ctx, int a, int e, int& tracked) {
  int w = a;
  while (w < e && slot_code(ctx, w) != 0) ++w;
  if (w >= e) return e + 1;
  int r = w;
  // Moves each run of filled slots down as a block. For X 0 0 Y Z 0 in slots 0 to 5, Y and Z go
  // from 3 to 1, a tracked 4 becomes 2, and w ends at 3.
  for (;;) {
    while (r <= e && slot_code(ctx, r) == 0) ++r;
    int j = r;
    while (j <= e && slot_code(ctx, j) != 0) ++j;
    if (j == r) break;
    move_slots(ctx, r, w, j - r);
    if (tracked >= r && tracked < j) tracked += w - r;
    w += j - r;
    r = j;
  }
  // Without this the slots vacated by the moves would still show their old elements.
  for (auto column : kColumns) std::memset(ctx->*column + w, 0, static_cast<std::size_t>(e - w + 1) * sizeof(std::int32_t));
  return w;
}

// A colour outside 0..15 becomes 5 and a style outside 1..8 becomes 1; the masks leave the link in
// the upper half alone.
void check_attributes(FigureContext* ctx, int slot) {
  const int color = static_cast<std::int8_t>((ctx->c3[slot] >> 8) & 0xFF);
  const int style = static_cast<std::int8_t>(ctx->c3[slot] & 0xFF);
  if (color < 0 || color > 15) ctx->c3[slot] = (ctx->c3[slot] & ~0xFF00) | (5 << 8);
  if (style < 1 || style > 8) ctx->c3[slot] = (ctx->c3[slot] & ~0xFF) | 1;
}

// Keeps a full turn distinct from zero: 720 gives 360, 0 stays 0, and -90 gives 270.
double angle_into_turn(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0.0) a += 360.0;
  if (a == 0.0 && degrees > 0.0) a = 360.0;
  return a;
}

void repair_arc_angles(FigureContext* ctx, int second) {
  const double start = ctx->c6[second] / 1000000.0;
  const double end = ctx->c7[second] / 1000000.0;
  if (start >= 0.0 && start <= 360.0 && end >= 0.0 && end <= 360.0) return;
  ctx->c6[second] = static_cast<std::int32_t>(angle_into_turn(start) * 1000000.0 + 0.5);
  ctx->c7[second] = static_cast<std::int32_t>(angle_into_turn(end) * 1000000.0 + 0.5);
}

// Checks the continuation slots of a multi-slot element of `size` slots at
// b; returns the slot the scan goes on at and counts the repairs.
int check_multislot(FigureContext* ctx, int b, long long size, int& repairs) {
  if (size < 1) {
    clear_slot(ctx, b);
    return b + 1;
  }
  for (long long i = 1; i < size; ++i) {
    const int slot = b + static_cast<int>(i);
    // The guard at max is no continuation slot, so this ends inside the store.
    if (slot_code(ctx, slot) != kContinuationCode) {
      // The element is cut short, so its head and the continuations found so far are emptied. The
      // scan resumes at the interrupting slot, which may be the head of another element.
      for (int k = b; k < slot; ++k) {
        clear_slot(ctx, k);
        ++repairs;
      }
      return slot;
    }
  }
  return b + static_cast<int>(size);
}

struct LinkFlags {
  std::vector<unsigned char> lines = std::vector<unsigned char>(kLinkTable);
  std::vector<unsigned char> texts = std::vector<unsigned char>(kLinkTable);
};

// Steps from head to head, so a continuation slot met here belongs to no element; its kind is
// negative and the default case empties it.
int check_elements(FigureContext* ctx, int s, LinkFlags& flags) {
  int repairs = 0;
  int b = s;
  while (b < ctx->max && slot_code(ctx, b) != kEndCode) {
    ctx->c1[b] &= 0xFFFF;
    const int kind = static_cast<std::int8_t>((ctx->c1[b] >> 8) & 0xFF);
    switch (kind) {
      case 0: ++b; break;
      case kKindLine: {
        const int link = link_of(ctx, b);
        if (link != 0) {
          // A link belongs to one line: the first line met keeps it and later ones lose theirs.
          // Texts may share a link.
          if (flags.lines[link]) {
            set_link(ctx, b, 0);
            ++repairs;
          } else {
            flags.lines[link] = 1;
          }
        }
        if ((ctx->baketu_mode & 1) && ctx->c4[b] == ctx->c6[b] && ctx->c5[b] == ctx->c7[b]) {
          clear_slot(ctx, b);
          ++repairs;
        }
        check_attributes(ctx, b);
        ++b;
        break;
      }
      case kKindArc:
        check_attributes(ctx, b);
        if (slot_code(ctx, b + 1) != kContinuationCode) {
          clear_slot(ctx, b);
          clear_slot(ctx, b + 1);
          repairs += 2;
        } else {
          repair_arc_angles(ctx, b + 1);
        }
        b += 2;
        break;
      case kKindAnk:
      case kKindKanji:
      case kKindText7:
      case kKindText9:
        if (kind != kKindText9) flags.texts[link_of(ctx, b)] = 1;
        check_attributes(ctx, b);
        // c6 sets the size: 1 to 6 give 3 slots, 7 gives 4. The 64-bit arithmetic keeps extreme
        // values from overflowing, and a result below 1 empties the head.
        b = check_multislot(ctx, b, (static_cast<long long>(ctx->c6[b]) - 1) / 6 + 3, repairs);
        break;
      case kKindFrame:
        check_attributes(ctx, b);
        b = check_multislot(ctx, b, ctx->c2[b + 1], repairs);
        break;
      default:
        clear_slot(ctx, b);
        ++repairs;
        ++b;
        break;
    }
  }
  return repairs;
}

// Needs a finished check_elements pass, because a partner may stand before or after the slot. The
// flags cover slots from s on, so a link whose partner lies below s is dropped too.
int check_links(FigureContext* ctx, int s, const LinkFlags& flags) {
  int repairs = 0;
  for (int b = s; b < ctx->max && slot_code(ctx, b) != kEndCode; ++b) {
    const int kind = code_kind(slot_code(ctx, b));
    const int link = link_of(ctx, b);
    if (link == 0) continue;
    if ((kind == kKindLine && !flags.texts[link]) || (is_text_kind(kind) && !flags.lines[link])) {
      set_link(ctx, b, 0);
      ++repairs;
    }
  }
  return repairs;
}

// Flags, in a table of `size` entries, a value every element head from
// slot 0 to the end marker holds.
template <typename ValueOf>
std::vector<unsigned char> flag_used(FigureContext* ctx, int size, ValueOf value_of) {
  std::vector<unsigned char> used(static_cast<std::size_t>(size));
  const int end = find_end(ctx, 0);
  for (int b = 0; b < end; ++b) {
    if (slot_code(ctx, b) <= 0) continue;
    const int v = value_of(b);
    if (v > 0 && v < size) used[static_cast<std::size_t>(v)] = 1;
  }
  return used;
}

// The first free number of 1..bound searched upward from h + 1 (positive
// hint) or downward from -h - 1 (negative hint), wrapping round; -1 if none.
template <typename IsUsed>
int search_free(int hint, int bound, IsUsed is_used) {
  // With bound 255, hint 5 tries 6 to 255 and then 1 to 5; hint -5 tries 4 to 1 and then 255 down
  // to 5. The hint itself is the last or nearly last resort, and callers turn 0 into 1 beforehand.
  if (hint > 0) {
    for (int n = hint + 1; n <= bound; ++n)
      if (!is_used(n)) return n;
    for (int n = 1; n <= hint; ++n)
      if (!is_used(n)) return n;
  } else {
    const int h = -hint;
    for (int n = h - 1; n >= 1; --n)
      if (!is_used(n)) return n;
    for (int n = bound; n >= h; --n)
      if (!is_used(n)) return n;
  }
  return -1;
}

}  // namespace

int xtob_gpack(FigureContext* ctx, int start, int last, int tracked) {
  const int a = std::max(start, 0);
  if (a >= ctx->max) return -1;
  set_guards(ctx);
  // A last below the start means packing up to the end marker, which also updates end_index; a
  // bounded pack leaves end_index alone.
  if (last < a) {
    const int end = pack_to_end(ctx, a, tracked);
    return tracked >= 0 ? tracked : end;
  }
  const int e = std::min(last, ctx->mat - 1);
  const int w = pack_range(ctx, a, e, tracked);
  return tracked >= 0 ? tracked : w - 1;
}

// Returns the number of repairs counted by both passes. Emptied slots stay in place as gaps.
int xtob_gbaketu(FigureContext* ctx, int start) {
  set_guards(ctx);
  const int s = std::max(start, 0);
  LinkFlags flags;
  const int repairs = check_elements(ctx, s, flags);
  return repairs + check_links(ctx, s, flags);
}

int riru_gbaketu(FigureHandle handle, int start) {
  LockedFigure figure(handle);
  return figure ? xtob_gbaketu(figure.get(), start) : -1;
}

// Gives the linked lines from start on fresh numbers, with their texts following. Numbers in use
// anywhere in the store, old ones included, are skipped: with 1, 2 and 5 taken, lines linked 1 and
// 5 become 3 and 4. Texts are listed by old link beforehand, so one already renumbered is not
// matched again.
int xtob_change_new_link_code(FigureContext* ctx, int start) {
  xtob_gbaketu(ctx, start);
  std::vector<unsigned char> used = flag_used(ctx, kLinkTable, [ctx](int b) { return link_of(ctx, b); });
  const int s = std::max(start, 0);
  const int end = find_end(ctx, s);
  // Texts of the range by their old link number.
  std::vector<std::pair<int, int>> texts;
  for (int b = s; b < end; ++b) {
    const int kind = code_kind(slot_code(ctx, b));
    if ((kind == kKindAnk || kind == kKindKanji) && link_of(ctx, b) != 0) texts.emplace_back(link_of(ctx, b), b);
  }
  std::sort(texts.begin(), texts.end());
  int next = 1;
  for (int b = s; b < end; ++b) {
    if (code_kind(slot_code(ctx, b)) != kKindLine) continue;
    const int old_link = link_of(ctx, b);
    if (old_link == 0) continue;
    while (next <= kMaxLink && used[static_cast<std::size_t>(next)]) ++next;
    // When numbers run out, the remaining lines and their texts keep their old links.
    if (next > kMaxLink) break;
    used[static_cast<std::size_t>(next)] = 1;
    set_link(ctx, b, next);
    auto range = std::equal_range(texts.begin(), texts.end(), std::pair{old_link, 0},
                                  [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto it = range.first; it != range.second; ++it) set_link(ctx, it->second, next);
  }
  return 1;
}

// Returns an unused number, or -1 for a null or unknown name or when none is free. Layer and group
// searches start beside the hint and its sign gives the direction; a link search tries the hint
// itself first and only goes upward before wrapping.
int xtob_get_aki(FigureContext* ctx, const char* name, int hint) {
  if (name == nullptr) return -1;
  if (ascii_iequals(name, "layer")) {
    hint = std::clamp(hint == 0 ? 1 : hint, -255, 255);
    // Overwrites the context's layer_exist table, which the search then reads.
    xtob_make_layer_exist(ctx, 0);
    return search_free(hint, 255, [ctx](int n) { return ctx->layer_exist[n] != 0; });
  }
  if (ascii_iequals(name, "group") || ascii_iequals(name, "segment")) {
    hint = std::clamp(hint == 0 ? 1 : hint, -32000, 32000);
    const auto used = flag_used(ctx, 33000, [ctx](int b) { return static_cast<int>(static_cast<std::int16_t>(ctx->c2[b] & 0xFFFF)); });
    return search_free(hint, 32000, [&used](int n) { return used[static_cast<std::size_t>(n)] != 0; });
  }
  if (ascii_iequals(name, "link")) {
    const int first = hint < 1 || hint > kMaxLink ? 1 : hint;
    const auto used = flag_used(ctx, kLinkTable, [ctx](int b) { return link_of(ctx, b); });
    for (int n = first; n <= kMaxLink; ++n)
      if (!used[static_cast<std::size_t>(n)]) return n;
    for (int n = 1; n < first; ++n)
      if (!used[static_cast<std::size_t>(n)]) return n;
    return -1;
  }
  return -1;
}

// Rebuilds the table from element heads at or after start: code 0x0203 is kind 2 on layer 3 and
// sets entry 3. Continuation slots have negative codes and are passed over.
int xtob_make_layer_exist(FigureContext* ctx, int start) {
  std::fill(std::begin(ctx->layer_exist), std::end(ctx->layer_exist), 0);
  const int end = find_end(ctx, start);
  for (int b = std::max(start, 0); b < end; ++b) {
    const int code = slot_code(ctx, b);
    if (code >= 0 && (code >> 8) > 0) ctx->layer_exist[code_layer(code)] = 1;
  }
  return 1;
}
