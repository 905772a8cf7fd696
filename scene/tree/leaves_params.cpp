// Parameters of an item by index: reading, setting with change classes,
// limits and the animations the view's tick steps.

#include <cstring>
#include <utility>

#include "common/rules/placement_words.h"
#include "common/text/decimal_parse.h"
#include "common/text/heap_string.h"
#include "common/text/tokenizer.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"

namespace {

constexpr int kFirstPlacementParam = 1;
constexpr int kLastPlacementParam = 12;
// The animation loops run from 1 up to and including this index, so kParamCount, the size of the
// tables, must stay above it.
constexpr int kLastAnimatedParam = 44;
constexpr int kLimitNameSize = 128;
constexpr int kLimitValueSize = 128;

// An empty text counts as free too, so a bound that was left out sets no limit.
bool is_free_word(const char* text) { return text[0] == '\0' || str_compare_nocase(text, "free") == 0; }

// A valid curve selects ease-out, linear or ease-in; any other yields no value.
bool curve_has_value(double curve) {
  // The cast cuts toward zero before the test: 2.9 counts as 2 and -0.5 as 0, while 3 is refused.
  const int code = static_cast<int>(curve);
  return code >= 0 && code <= 2;
}

}  // namespace

// The table is made on first use with one value-initialised entry per parameter, so items without
// limits carry none. The item keeps ownership of the returned array.
ParamLimit* XLeaves::EnsureParamLimitTable() {
  std::unique_ptr<ParamLimit[]>& table = rare().limits;
  if (!table) table = std::make_unique<ParamLimit[]>(kParamCount);
  return table.get();
}

ParamAnimation* XLeaves::EnsureParamAnimationTable() {
  std::unique_ptr<ParamAnimation[]>& table = rare().animations;
  if (!table) table = std::make_unique<ParamAnimation[]>(kParamCount);
  return table.get();
}

// The light factor belongs to the host, not to the item's record. For other indices the result
// stays 0 if the record writes no value.
double XLeaves::GetParam(int index) {
  if (index == kParamLight) return host()->LightFactor();
  double value = 0;
  record_.GetParamByIndex(index, &value);
  return value;
}

// Stores the value, then acts on each change class the record reports, and returns those classes
// for the caller to pass on. A placement change only marks the local matrix as stale; the matrices
// themselves are worked out by a later update.
int XLeaves::SetParam(int index, double value) {
  scene::SceneHost* view = host();
  view->MarkItemModified(owner, this);
  int change = 0;
  if (index == kParamLight) {
    view->SetLightFactor(value);
    change = kChangeLight;
  } else {
    // Faces keep the colour they were built with; worked out later, they
    // would take the new one.
    if (record_.GetParamByIndex(index, nullptr) & kChangeColour) EnsureFaces();
    change = record_.SetParamByIndex(index, value);
  }
  // The argument index hides the member of the same name, hence this->. Colour and transparency of
  // the head item are applied to the whole trunk, those of other items to themselves alone.
  const bool is_head = this->index == 0;
  if (change & kChangePlacement) local_valid = 0;
  CBusMDL* bridge = view->Bridge();
  if (change & kChangeColour) {
    if (is_head) {
      view->ApplyTrunkColor(owner->number);
    } else {
      ApplyColourToFaces();
      // With a null colour ApplyItemMaterial reads the item's face colours, so the faces are dealt
      // with first. Opacity is masked out here and left to the transparency branch below.
      if (bridge != nullptr) bridge->ApplyItemMaterial(this, nullptr, kMaterialAll & ~kMaterialOpacity);
    }
  }
  if ((change & kChangeDisplay) && bridge != nullptr) {
    bridge->SetDrawMode(primitive, record_.draw_mode, record_.line_width);
  }
  if (change & kChangeTransparency) {
    if (is_head) {
      view->ApplyTrunkTransparency(owner->number);
    } else {
      ApplyTransparencyToFaces();
      if (bridge != nullptr) {
        bridge->SetTransparencyProps(primitive, record_.colour.trans, record_.hit_setting);
        bridge->ApplyItemMaterial(this, nullptr, kMaterialOpacity);
      }
    }
  }
  return change;
}

// Only the placement parameters are clamped; other indices return untouched. With limits 0 and 90
// a value of 120 becomes 90. The value is set again even when it was within its limits, so the
// item is marked as modified either way.
void XLeaves::ClampParam(int index) {
  if (index < kFirstPlacementParam || index > kLastPlacementParam) return;
  double value = GetParam(index);
  if (const ParamLimit* limit = limits() != nullptr ? &limits()[index] : nullptr) {
    if (limit->has_minimum && value < limit->minimum) value = limit->minimum;
    if (limit->has_maximum && value > limit->maximum) value = limit->maximum;
  }
  SetParam(index, value);
}

// Reads entries of the form "A;name;low;high" and skips those that do not begin with a lone A in
// either case. Empty or null text returns 0 and leaves earlier limits standing; other text returns
// 1, even if no entry was usable.
int XLeaves::ParseLimits(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  const TokSeps entries("|");
  const TokSeps fields(";");
  // Entries start after each "|"; their fields are cut at ";" only, so a
  // field may run on over the next "|" (stored limit texts rely on that).
  for (int entry = 0; entry >= 0;) {
    int start = entry, entry_len = 0;
    // The search for the next "|" moves its own cursor, so the field reading below can start again
    // from the entry's beginning.
    const int next_entry = tok_next(text, &start, &entry_len, entries);
    if (entry_len > 0) {
      int p = entry, len = 0;
      char letter[4] = "";
      p = tok_next(text, &p, &len, fields, letter, sizeof letter);
      if (len == 1 && (letter[0] == 'A' || letter[0] == 'a')) {
        ParamLimit* table = EnsureParamLimitTable();
        char name[kLimitNameSize] = "";
        p = tok_next(text, &p, &len, fields, name, sizeof name);
        ParamLimit& limit = table[attr_index_by_name(name)];
        char low[kLimitValueSize] = "";
        char high[kLimitValueSize] = "";
        p = tok_next(text, &p, &len, fields, low, sizeof low);
        tok_next(text, &p, &len, fields, high, sizeof high);
        // A free bound only clears its flag. The number stored before remains in the entry, so
        // readers must check the flag first, as ClampParam does.
        limit.has_minimum = is_free_word(low) ? 0 : 1;
        if (limit.has_minimum) limit.minimum = text_to_double(low);
        limit.has_maximum = is_free_word(high) ? 0 : 1;
        if (limit.has_maximum) limit.maximum = text_to_double(high);
        // Bounds given the wrong way round are exchanged: 10 and 2 become 2 and 10. ClampParam
        // relies on the minimum not being above the maximum.
        if (limit.has_minimum && limit.has_maximum && limit.minimum > limit.maximum)
          std::swap(limit.minimum, limit.maximum);
      }
    }
    entry = next_entry;
  }
  return 1;
}

// Advances each running slot by one tick. Phase 1 means finished and phase 0 under way; on any
// other phase the slot is left as it is. The tick that finishes the last animation still returns
// true, and the next one returns false.
bool XLeaves::StepParamAnimations(const platform::LocalTime& now) {
  // An item never animated has no table, and nothing runs on it.
  ParamAnimation* table = animations();
  if (table == nullptr) return false;
  bool running = false;
  for (int i = 1; i <= kLastAnimatedParam; ++i) {
    ParamAnimation& slot = table[i];
    if (slot.state == 0) continue;
    running = true;
    // The current value is taken as the start only while state is 1. Once a step has raised the
    // state the start stays fixed; reading it again would begin each tick from a value already
    // moved.
    if (slot.state == 1 && slot.start_is_now == 1) slot.start_value = GetParam(i);
    double value = slot.start_value;
    const int phase = host()->InterpolateByTime(now, slot.start_value, slot.end_value, slot.start, slot.duration_ms,
                                                &value, slot.curve);
    if (phase == 1) {
      // The slot is freed and the parameter set to the exact end value, not to an interpolated one
      // that might fall just short.
      slot.state = 0;
      SetParam(i, slot.end_value);
    } else if (phase == 0) {
      ++slot.state;
      if (curve_has_value(slot.curve)) owner->change_flags |= SetParam(i, value);
    }
  }
  return running;
}

// Parameters stay at the value they had reached; the end values are not applied.
void XLeaves::StopParamAnimations() {
  ParamAnimation* table = animations();
  if (table == nullptr) return;
  for (int i = 1; i <= kLastAnimatedParam; ++i) table[i].state = 0;
}
