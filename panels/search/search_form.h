#pragma once
// The search window without its widgets: its values (key, value, pan
// time, drop-image size), what its controls hold, and its steps - the key
// and value lists, the exchange with the controls and with the view.

#include <functional>
#include <string>
#include <vector>

class XView;

struct SearchControls {
  std::vector<std::string> keys;
  int key_selection = -1;
  std::vector<std::string> values;
  std::string value_text;
  std::string pan_time, width, height;  // edit texts of number boxes
  int size_switch = 0;
};

class SearchForm {
 public:
  using KeyList = std::function<std::vector<std::string>()>;
  static constexpr std::size_t kMaxSearchText = 1023;

  SearchForm(XView& view, KeyList keys);

  std::string key, value;
  double pan_time = 0;
  int size_switch = 0;
  double width = 0, height = 0;
  SearchControls controls;

  // Controls into the values. A number box holding no number is refused
  // (with a message when tell is set): then no number is copied, only the
  // texts and the switch, and the answer is false.
  bool ReadControls(bool tell = true);
  void WriteControls();
  // The key list made again, the third key selected, the values reloaded.
  void ReloadKeys();
  // The controls read; the visible trunks' values of the key offered, the
  // value box emptied.
  void ReloadValues();
  // Key, value and pan time into the view (the search texts cut at a
  // character to 1023 bytes); the pan time only when the boxes hold
  // numbers.
  void StoreSearch(bool tell = true);
  // The drop-image switch, width and height into the view, when the boxes
  // hold numbers.
  void StoreImageSize(bool tell = true);
  // Pan time and drop-image size from the view, as the window is shown.
  void TakePanTimeFromView();
  void TakeImageSizeFromView();

 private:
  XView& view_;
  KeyList keys_;
};
