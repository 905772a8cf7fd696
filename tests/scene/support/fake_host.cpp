/*
 * Answers the scene's host calls from public fields that a test fills beforehand, and appends many
 * of the requests to calls in the order they arrive. Requests to draw, colour or start a timer end
 * at that record. Paths are resolved against a folder chosen by trunk, formulas are totalled over
 * the real trunk tree, and timing uses values the test supplies, so results don't depend on the
 * wall clock. Trunks are held as plain pointers that this code doesn't delete.
 */
#include "tests/scene/support/fake_host.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/files/calendar.h"
#include "common/files/path_resolve.h"
#include "common/rules/easing.h"
#include "common/text/heap_string.h"
#include "common/text/number_text.h"
#include "platform/path_map.h"
#include "scene/record/object_type.h"
#include "scene/tree/formula_contribution.h"
#include "scene/tree/formula_fields.h"
#include "scene/tree/xtrunk.h"

namespace scene_test {

FakeHost::FakeHost() {
  view_projection_init(&projection);
  bbox_reset(&drawing_extent);
}

// Pairs with view_projection_init in the constructor, which has to run first so that the pens
// released here are set up.
FakeHost::~FakeHost() { view_projection_free_pens(&projection); }

int FakeHost::TrunkCount() const { return static_cast<int>(trunks.size()); }

// An index outside the table gives null, so RootTrunk also gives null while the table is empty.
XTrunk* FakeHost::TrunkAt(int index) const {
  if (index < 0 || index >= TrunkCount()) return nullptr;
  return trunks[static_cast<std::size_t>(index)];
}

XTrunk* FakeHost::RootTrunk() const { return TrunkAt(0); }

// Replaces slot 0 and leaves the other trunks where they are; an empty table grows to one entry.
void FakeHost::StoreRootTrunk(XTrunk* root) {
  if (trunks.empty()) trunks.push_back(root);
  else trunks[0] = root;
  calls.push_back("StoreRootTrunk");
}

// A null trunk or a suppressed mark leaves both modified and calls unchanged. The return value is
// 0 either way, so a test has to look at the lists to tell the cases apart.
int FakeHost::MarkModified(XTrunk* trunk) {
  if (trunk == nullptr || mark_suppressed) return 0;
  modified.push_back(trunk);
  calls.push_back("MarkModified");
  return 0;
}

// Equal text gets its earlier index, found by a case-sensitive search from the front; null counts
// as the empty text. With "a" and "b" stored, "b" gives 1 and "c" is added as 2.
int FakeHost::InternString(const char* text) {
  const std::string value = text != nullptr ? text : "";
  for (std::size_t i = 0; i < strings.size(); ++i)
    if (strings[i] == value) return static_cast<int>(i);
  strings.push_back(value);
  return static_cast<int>(strings.size()) - 1;
}

// The pointer leads into the table's own string, so it may stop being valid once InternString adds
// another text and the vector grows.
const char* FakeHost::StringAt(int index) const {
  if (index < 0 || index >= static_cast<int>(strings.size())) return nullptr;
  return strings[static_cast<std::size_t>(index)].c_str();
}

std::string FakeHost::FolderOf(const XTrunk* trunk) const {
  const auto found = trunk_folders.find(trunk);
  return found != trunk_folders.end() ? found->second : model_folder;
}

// Callers must go on with the returned pointer in place of old. An empty path becomes a null text,
// and without a trunk there is no folder to resolve against, so the path is stored as given.
char* FakeHost::AbsoluteAttributePath(char* old, const char* path, const XTrunk* trunk) {
  if (path == nullptr || *path == '\0') return str_set(old, nullptr);
  if (trunk == nullptr) return str_set(old, path);
  return str_set(old, path_absolute(FolderOf(trunk), path).c_str());
}

char* FakeHost::RelativeAttributePath(char* old, const char* path, const XTrunk* trunk) {
  if (path == nullptr || *path == '\0') return str_set(old, nullptr);
  // Paths are shortened in mode 1 alone; any other mode stores them unchanged.
  if (trunk == nullptr || relative_path_mode != 1) return str_set(old, path);
  return str_set(old, path_relative(FolderOf(trunk), path).c_str());
}

// Uses model_folder and ignores trunk_folders. Both output texts are filled even if nothing is
// found at the path; the return value alone tells whether it exists.
int FakeHost::ResolveModelPath(const char* path, std::string& resolved, std::string* copy,
                               int /*flag*/) {
  resolved = path_absolute(model_folder, path);
  if (copy != nullptr) *copy = resolved;
  calls.push_back("ResolveModelPath " + resolved);
  return platform::find_path(resolved) ? 1 : 0;
}

namespace {

// The shares of the trunk and its descendants (no loop guard: tests build
// no circular formulas).
double subtree_shares(XTrunk* trunk, const char* formula) {
  double total = trunk->FormulaContribution(formula);
  for (int i = 0; i < trunk->child_count(); ++i) total += subtree_shares(trunk->child(i), formula);
  return total;
}

}  // namespace

std::string FakeHost::EvaluateAttributeCalc(std::string_view current, XTrunk* trunk,
                                            const char* name, const char* formula) {
  // Recorded before the checks, so a request that merely returns current still shows up in calls.
  calls.push_back(std::string("EvaluateAttributeCalc ") + (name ? name : "") + " " +
                  (formula ? formula : ""));
  if (trunk == nullptr || is_sum_or_count_formula(formula) == 0) return std::string(current);
  const int decimals = formula_decimals(formula_field(formula_fields(formula), 4));
  // The total starts at the trunk that ResolveFormulaTrunk picks, which need not be the one passed
  // in, and is written with the decimals read from field 4 of the formula.
  return format_decimals(decimals, subtree_shares(trunk->ResolveFormulaTrunk(formula), formula));
}

bool FakeHost::ComputingRow(const XTrunk* trunk, const char* name) const {
  return trunk == computing_trunk && name != nullptr && str_compare_nocase(name, computing_name.c_str()) == 0;
}

// Reads entries parted by dots, up to the first semicolon. "3.10-20;x" gives the pairs (3, 3) and
// (10, 20). Null or empty text leaves no ranges, which IsInRangeList takes as no restriction.
void FakeHost::ParseRangeList(const char* text) {
  ranges.clear();
  if (text == nullptr) return;
  std::string list(text);
  list = list.substr(0, list.find(';'));
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find('.', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    if (!entry.empty()) {
      const int low = std::atoi(entry.c_str());
      const std::size_t dash = entry.find('-');
      int high = dash == std::string::npos ? low : std::atoi(entry.c_str() + dash + 1);
      // An upper bound that is missing or below 1 runs to the end of low's thousand: "2000-" gives
      // 2000 to 2999, and "5-" gives 5 to 999.
      if (high < 1) high = low / 1000 * 1000 + 999;
      ranges.emplace_back(low, high);
    }
    start = end + 1;
  }
}

int FakeHost::IsInRangeList(int value) const {
  if (ranges.empty()) return 1;
  for (const auto& [low, high] : ranges)
    if (low <= value && value <= high) return 1;
  return 0;
}

std::string FakeHost::ShapePropertyText(XLeaves* item, int row) {
  const auto found = property_texts.find({item, row});
  return found != property_texts.end() ? found->second : std::string();
}

// Returns -1 before the start, leaving value untouched, 0 while under way and 1 once the duration
// is over, with value set to b. Callers may pass null for value to ask for the state alone.
int FakeHost::InterpolateByTime(const platform::LocalTime& when, double a, double b,
                                const platform::LocalTime& start, double duration_ms,
                                double* value, double curve) {
  const double elapsed = systime_diff_ms(&start, &when) - paused_ms;
  if (elapsed < 0) return -1;
  // Tested before the division, so a duration of zero ends at once and never divides by zero.
  if (elapsed >= duration_ms) {
    if (value != nullptr) *value = b;
    return 1;
  }
  // The fraction of the way, from 0 up to but not including 1: 250 ms of 1000 gives 0.25.
  const double r = elapsed / duration_ms;
  if (value == nullptr) return 0;
  eased_value(a, b, r, static_cast<int>(curve), value);
  return 0;
}

int FakeHost::AddActionGroup(const char* text, XLeaves* /*item*/,
                             const platform::LocalTime& /*stamp*/) {
  action_groups.emplace_back(text != nullptr ? text : "");
  return static_cast<int>(action_groups.size()) - 1;
}

void FakeHost::StartAnimationTimer() { calls.push_back("StartAnimationTimer"); }

// Goes to its own list and not to calls, so its order relative to the recorded calls isn't kept.
void FakeHost::NotifyOwner(platform::Message message, platform::WParam /*w*/,
                           platform::LParam /*l*/) {
  notifications.push_back(message);
}

// Built from the manual clock and a counter that wraps at 100, so while the clock stands still the
// 101st name equals the first. A full name takes 24 characters plus the terminator; a smaller
// buffer gets a cut one.
char* FakeHost::MakeUniqueName(char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "z-%04d%02d%02d-%02d%02d%02d-%03d-%02d",
                now.year, now.month, now.day, now.hour, now.minute, now.second, now.milliseconds,
                unique_counter++ % 100);
  return buffer;
}

// A trunk with no entry falls back to the root, which is null while the table is empty.
XTrunk* FakeHost::FindReferAncestor(XTrunk* trunk) {
  const auto found = refer_ancestors.find(trunk);
  return found != refer_ancestors.end() ? found->second : RootTrunk();
}

int FakeHost::ApplyTrunkColor(int trunk_number) {
  calls.push_back("ApplyTrunkColor " + std::to_string(trunk_number));
  return 1;
}

int FakeHost::ApplyTrunkTransparency(int trunk_number) {
  calls.push_back("ApplyTrunkTransparency " + std::to_string(trunk_number));
  return 1;
}

void FakeHost::ApplyTrunkHighlight(int trunk_index, XTrunk* /*trunk*/) {
  calls.push_back("ApplyTrunkHighlight " + std::to_string(trunk_index));
}

void FakeHost::MarkSelectionFamily() { calls.push_back("MarkSelectionFamily"); }

// Produces no bitmap: callers get a null handle and the test checks the recorded size.
platform::MemHandle FakeHost::RenderToDib(int width, int height) {
  calls.push_back("RenderToDib " + std::to_string(width) + "x" + std::to_string(height));
  return nullptr;
}

const char* FakeHost::ShapeKeyword(int kind) const { return object_type_word(kind); }

// Both sizes stay untouched unless a movie is being recorded, and then both pointers must be
// valid.
bool FakeHost::MovieFrameSize(int* width, int* height) const {
  if (!recording_movie) return false;
  *width = movie_width;
  *height = movie_height;
  return true;
}

void FakeHost::Advance(double milliseconds) { systime_add_seconds(&now, milliseconds / 1000.0); }

}  // namespace scene_test
