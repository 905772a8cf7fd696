#pragma once
// The interference-check dialog without its widgets: the dialog's state
// (an InterferenceSettings record) and what its controls hold, with the
// steps the dialog takes - the start that fills the item-name and
// contents lists, a new item name chosen, the exchange between controls
// and state, and the ".ksd" load and save.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xview/interference/interference_settings.h"

class Canarw;
class XView;

// What the controls show: one key list in every item-name box, a value
// list and an edit text in each contents box, and the buttons.
struct KansyouControls {
  std::vector<std::string> keys;
  std::array<int, kInterferenceRows> key_selection{-1, -1, -1, -1, -1, -1};
  std::array<std::vector<std::string>, kInterferenceRows> values;
  std::array<std::string, kInterferenceRows> contents;
  std::array<int, kInterferenceRows> enabled{};
  std::array<int, kInterferenceRows> join{};
  int method = 0;
  int a_mutual = 0;
  int b_mode = 0;
};

class KansyouForm {
 public:
  // keys fills and returns the attribute-key list (the view's ledger
  // fields, or the system keys and the model's attribute names).
  using KeyList = std::function<std::vector<std::string>()>;
  KansyouForm(XView& view, KeyList keys);

  InterferenceSettings state{};  // the dialog's values; all zero at first
  KansyouControls controls;

  // State into the controls: an item-name box selects the first key that
  // begins with the name (else keeps its selection), a contents box the
  // first value that begins with the text (else shows the text).
  void WriteControls();
  // Controls into the state; texts are cut at a character to their field.
  void ReadControls();
  // The dialog's start: the controls written, the key list made, each
  // row's item name selected (else the second key) and its contents list
  // filled for the stored item name.
  void Start();
  // An item-name box changed its selection.
  void OnItemChanged(int row);

  // The state from a table file (missing tables, keys and columns give 0
  // and empty texts), then written into the controls.
  void LoadFrom(Canarw& tables);
  // The controls read, then stored into tables (other tables and keys
  // stay); false when a text was refused (see store_interference_settings).
  bool StoreInto(Canarw& tables);

 private:
  void FillContents(int row, std::string_view key);

  XView& view_;
  KeyList keys_;
};

// A settings record from the ".ksd" tables "モード" and "条件" (what is
// missing gives 0 and empty texts), and into them. Storing gives false
// when a text holding a line end was refused: its cell keeps what it had.
void load_interference_settings(Canarw& tables, InterferenceSettings& settings);
bool store_interference_settings(Canarw& tables, const InterferenceSettings& settings);

// Caption of the dialog's error messages: 干渉チェック設定エラー
inline constexpr char kKansyouErrorCaption[] =
    "\x8a\xb1\x8f\xc2\x83\x60\x83\x46\x83\x62\x83\x4e\x90\xdd\x92\xe8\x83\x47\x83\x89\x81\x5b";

// The file's table and key names.
namespace ksd {
inline constexpr char kModeTable[] = "\x83\x82\x81\x5b\x83\x68";                        // モード
inline constexpr char kMethod[] = "\x95\xfb\x96\x40";                                   // 方法
inline constexpr char kAMutual[] = "\x82\x60\x93\xaf\x8e\x6d";                          // Ａ同士
inline constexpr char kBMode[] = "\x82\x61\x91\x49\x91\xf0\x83\x82\x81\x5b\x83\x68";   // Ｂ選択モード
inline constexpr char kRowTable[] = "\x8f\xf0\x8c\x8f";                                 // 条件
inline constexpr char kEnabled[] = "\x83\x60\x83\x46\x83\x62\x83\x4e";                  // チェック
inline constexpr char kJoin[] = "ANDOR";
inline constexpr char kItemName[] = "\x8d\x80\x96\xda";                                 // 項目
inline constexpr char kContents[] = "\x93\xe0\x97\x65";                                 // 内容
}  // namespace ksd
