// The interference-check dialog's steps on its state and controls.
#include "panels/interference/kansyou_form.h"

#include "panels/tables/canarw.h"
#include "shell/text_fit.h"
#include "panels/values/trunk_values.h"

KansyouForm::KansyouForm(XView& view, KeyList keys) : view_(view), keys_(std::move(keys)) {
  // The dialog's own values start at zero; the command copies the view's
  // record in.
  std::fill(std::begin(state.or_join), std::end(state.or_join), 0);
  state.method = 0;
  state.b_mode = 0;
}

void KansyouForm::WriteControls() {
  for (int r = 0; r < kInterferenceRows; ++r) {
    const int key = find_first_prefix_nocase(controls.keys, field_text(state.item_names[r]));
    // With no match the earlier selection stays, so callers wanting a clean start must reset it
    // first, as Start does.
    if (key >= 0) controls.key_selection[r] = key;
    const std::string_view text = field_text(state.contents[r]);
    const int value = find_first_prefix_nocase(controls.values[r], text);
    // A match shows the whole list entry: a stored "Be" with "Beam" in the list becomes "Beam".
    controls.contents[r] = value >= 0 ? controls.values[r][static_cast<std::size_t>(value)] : std::string(text);
    controls.enabled[r] = state.checked[r];
    controls.join[r] = state.or_join[r];
  }
  controls.method = state.method;
  controls.a_mutual = state.a_against_a;
  controls.b_mode = state.b_mode;
}

void KansyouForm::ReadControls() {
  for (int r = 0; r < kInterferenceRows; ++r) {
    const int key = controls.key_selection[r];
    // An index of -1 or past the list gives an empty item name: with 3 keys, 3 is already out of
    // range.
    const bool selected = key >= 0 && static_cast<std::size_t>(key) < controls.keys.size();
    copy_to_field(state.item_names[r], selected ? controls.keys[static_cast<std::size_t>(key)] : std::string());
    copy_to_field(state.contents[r], controls.contents[r]);
    state.checked[r] = controls.enabled[r];
    state.or_join[r] = controls.join[r];
  }
  state.method = controls.method;
  state.a_against_a = controls.a_mutual;
  state.b_mode = controls.b_mode;
}

void KansyouForm::FillContents(int row, std::string_view key) {
  const auto r = static_cast<std::size_t>(row);
  controls.values[r] = visible_trunk_values(view_, key);
  // With no values to offer, the text in the box is kept.
  if (controls.values[r].empty()) return;
  const int equal = find_last_nocase(controls.values[r], controls.contents[r]);
  // Otherwise the text always ends up as a list entry: with values "10" and "20", a text "30" is
  // not found and becomes "10".
  controls.contents[r] = controls.values[r][equal >= 0 ? static_cast<std::size_t>(equal) : 0];
}

void KansyouForm::Start() {
  // A new dialog: its lists are empty while the state is written in.
  controls.keys.clear();
  controls.key_selection.fill(-1);
  for (std::vector<std::string>& values : controls.values) values.clear();
  // With the lists still empty no prefix can match, so the stored texts arrive unaltered and the
  // selections stay at -1.
  WriteControls();
  // Calling an empty std::function would throw, so a missing maker gives an empty list.
  controls.keys = keys_ ? keys_() : std::vector<std::string>{};
  for (int r = 0; r < kInterferenceRows; ++r) {
    const std::string_view name = field_text(state.item_names[r]);
    const int equal = find_last_nocase(controls.keys, name);
    // The fallback needs at least two keys; with one or none the box has no selection. The state
    // keeps its stored name until the next ReadControls.
    controls.key_selection[r] = equal >= 0 ? equal : (controls.keys.size() > 1 ? 1 : -1);
    FillContents(r, name);
  }
}

void KansyouForm::OnItemChanged(int row) {
  if (row < 0 || row >= kInterferenceRows) return;
  // Turns the new selection into an item name in the state, which the next line reads. The widgets
  // must already have been pulled into the controls.
  ReadControls();
  FillContents(row, field_text(state.item_names[row]));
}

void KansyouForm::LoadFrom(Canarw& tables) {
  load_interference_settings(tables, state);
  WriteControls();
}

bool KansyouForm::StoreInto(Canarw& tables) {
  ReadControls();
  return store_interference_settings(tables, state);
}

void load_interference_settings(Canarw& tables, InterferenceSettings& s) {
  s.method = tables.GetInt(ksd::kModeTable, ksd::kMethod, 1, 0);
  s.a_against_a = tables.GetInt(ksd::kModeTable, ksd::kAMutual, 1, 0);
  s.b_mode = tables.GetInt(ksd::kModeTable, ksd::kBMode, 1, 0);
  std::string text;
  for (int r = 0; r < kInterferenceRows; ++r) {
    // The tables count from 1 and the rows from 0, so row 0 is read at 1 and row 5 at 6; storing
    // uses the same shift.
    s.checked[r] = tables.GetInt(ksd::kRowTable, ksd::kEnabled, r + 1, 0);
    s.or_join[r] = tables.GetInt(ksd::kRowTable, ksd::kJoin, r + 1, 0);
    tables.GetText(ksd::kRowTable, ksd::kItemName, r + 1, text);
    copy_to_field(s.item_names[r], text);
    tables.GetText(ksd::kRowTable, ksd::kContents, r + 1, text);
    copy_to_field(s.contents[r], text);
  }
}

bool store_interference_settings(Canarw& tables, const InterferenceSettings& s) {
  bool whole = true;
  tables.SetNumber(ksd::kModeTable, ksd::kMethod, 1, s.method);
  tables.SetNumber(ksd::kModeTable, ksd::kAMutual, 1, s.a_against_a);
  tables.SetNumber(ksd::kModeTable, ksd::kBMode, 1, s.b_mode);
  for (int r = 0; r < kInterferenceRows; ++r) {
    tables.SetNumber(ksd::kRowTable, ksd::kEnabled, r + 1, s.checked[r]);
    tables.SetNumber(ksd::kRowTable, ksd::kJoin, r + 1, s.or_join[r]);
    // SetText stands left of && so that it runs even after an earlier refusal. One refused text
    // makes the result false but does not stop the remaining cells from being written.
    whole = tables.SetText(ksd::kRowTable, ksd::kItemName, r + 1, field_text(s.item_names[r])) == 1 && whole;
    whole = tables.SetText(ksd::kRowTable, ksd::kContents, r + 1, field_text(s.contents[r])) == 1 && whole;
  }
  return whole;
}
