// The main view's message bus: status text, model path changes, the save
// question before a drop replaces the model, refresh requests and
// broadcasts to the tool windows, their close requests, and the outside
// client's request for the 3D window.
#include <QApplication>
#include <array>
#include <cstdlib>
#include <cstring>

#include "common/ini/inirw.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/settings_file.h"
#include "xview/core/xview.h"
#include "xview/input/key_codes.h"

namespace {

constexpr platform::Message kRaiseFrame = 0x5517;
constexpr std::size_t kStatusTextMax = 255;
constexpr std::size_t kNotifyTextMax = 256;

// The slot a refresh message goes to, or -1.
int refresh_slot(platform::Message message) {
  switch (message) {
    case JCOM_REFRESH_POSE:
      return kSlotPose;
    case JCOM_REFRESH_ATTR:
      return kSlotAttribute;
    case JCOM_REFRESH_TREE:
      return kSlotTree;
    case JCOM_REFRESH_LIGHT:
      return kSlotLight;
    case JCOM_REFRESH_EXCOM:
      return kSlotExcom;
    case JCOM_REFRESH_SEARCH:
      return kSlotSearch;
    case JCOM_IMAGE_PICKED:
      return kSlotSearch;
    default:
      return -1;
  }
}

// Ten integers separated by ","; missing ones are 0.
std::array<int, 10> parse_notify(const char* text) {
  std::array<int, 10> values{};
  // The sender gives a bare pointer, so at most kNotifyTextMax bytes are read even when no NUL
  // comes; the copy then ends in one, which atoi and strchr need.
  const std::string bounded(text, strnlen(text, kNotifyTextMax));
  const char* at = bounded.c_str();
  for (int& value : values) {
    // atoi stops at the comma and gives 0 for an empty field, so "5,,7" becomes 5, 0, 7 and seven
    // zeros.
    value = std::atoi(at);
    const char* comma = std::strchr(at, ',');
    if (comma == nullptr) break;
    at = comma + 1;
  }
  return values;
}

}  // namespace

// Refresh messages go to their slot's window, close requests to the slots, and the rest through
// the switch. A case that breaks still ends in default_window_proc, whose result the sender gets;
// only JCOM_ASK_REPLACE_MODEL answers with a value of its own.
platform::LResult MainView::WindowProc(platform::Message message, platform::WParam w, platform::LParam l) {
  // While the XView goes, its windows still report their end here.
  if (!xview_) return platform::default_window_proc(window_, message, w, l);
  const int slot = refresh_slot(message);
  if (slot >= 0) {
    const WindowSlot& target = (*slots_)[slot];
    // Only the tree takes the sender's values; the others are told to look again.
    const bool keeps_values = message == JCOM_REFRESH_TREE;
    // A refresh for a window that is not open is dropped here.
    if (target.open()) platform::send_message(target.handle(), message, keeps_values ? w : 0, keeps_values ? l : 0);
  } else if (message >= kFirstCloseRequest && message < kFirstCloseRequest + kCloseRequestSlots.size()) {
    // The message's distance from kFirstCloseRequest is the index into kCloseRequestSlots:
    // kFirstCloseRequest + 2 means entry 2. The range test above keeps the index inside the table.
    slots_->Show(kCloseRequestSlots[message - kFirstCloseRequest], 0);
  } else {
    switch (message) {
      case JCOM_FORWARD_BASE + platform::wm::left_button_up:
        OnMovePopup(l);
        break;
      case JCOM_FORWARD_BASE + platform::wm::right_button_down:
        OnViewPopup(l);
        break;
      case platform::wm::key_down:
        OnKeyDown(static_cast<unsigned>(w));
        break;
      case platform::wm::key_up:
        xview_->OnKeyUp(static_cast<unsigned>(w), 1, static_cast<unsigned>(l));
        break;
      case platform::wm::mouse_wheel:
        xview_->OnMouseWheel(platform::low_word(w), platform::wheel_steps(w), l);
        break;
      case platform::wm::size: {
        // The default handling runs before the XView lays out its windows, and its result is
        // returned from here so that the call at the end does not run it a second time.
        const platform::LResult result = platform::default_window_proc(window_, message, w, l);
        xview_->LayoutWindows(static_cast<int>(w), platform::low_word(static_cast<std::uintptr_t>(l)),
                              platform::high_word(static_cast<std::uintptr_t>(l)));
        return result;
      }
      case JCOM_SEARCH_NEXT:
        xview_->SearchNext();
        break;
      case JCOM_STATUS_TEXT:
        ShowStatusText(l);
        break;
      case JCOM_MODEL_PATH_CHANGED:
        RefreshDataPath(1);
        break;
      case JCOM_ASK_REPLACE_MODEL:
        // The sender waits for this answer: 1 lets the new model replace this one, 0 stops it.
        // Falling through to the default handling would lose it.
        return AskSaveBeforeOpen();
      case JCOM_NOTIFY:
        if (l != 0) {
          const auto v = parse_notify(reinterpret_cast<const char*>(l));
          BroadcastRefresh(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
        }
        break;
      case kRaiseFrame:
        if (l == 0) {
          frame_.show();
          frame_.raise();
        }
        break;
      case JCOM_QUERY_VIEW:
        // The answer travels as a message of its own: the window named in w gets JCOM_QUERY_VIEW
        // back, with the 3D window's handle in w and -1 in l.
        platform::send_message(platform::window_from_param(w), JCOM_QUERY_VIEW,
                               platform::to_wparam(xview_->main_window), -1);
        break;
      default:
        break;
    }
  }
  return platform::default_window_proc(window_, message, w, l);
}

platform::LResult MainView::ShowStatusText(platform::LParam l) {
  if (l == 0) return 0;
  const char* text = reinterpret_cast<const char*>(l);
  frame_.SetStatusText(std::string(text, strnlen(text, kStatusTextMax)));
  return 0;
}

void MainView::BroadcastRefresh(int tree_message, int trunk_index, int tree_lparam, int m1, int m2, int m3, int m4,
                                int m5, int m6, int m7) {
  const WindowSlot& tree = (*slots_)[kSlotTree];
  if (tree_message != 0 && tree.open()) {
    // A negative index stands for no trunk, and the tree then gets null in w.
    XTrunk* trunk = trunk_index < 0 ? nullptr : xview_->GetTrunk(trunk_index);
    platform::send_message(tree.handle(), static_cast<platform::Message>(tree_message),
                           reinterpret_cast<platform::WParam>(trunk), tree_lparam);
  }
  // These go to the view's own window and so pass through WindowProc again, which finds the slot
  // and skips closed windows. Zero marks an unused place. A JCOM_NOTIFY among them carries l = 0
  // and therefore starts no further broadcast.
  for (const int message : {m1, m2, m3, m4, m5, m6, m7})
    if (message != 0) platform::send_message(window_, static_cast<platform::Message>(message), 0, 0);
}

void MainView::StandardRefresh() {
  BroadcastRefresh(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_POSE, JCOM_REFRESH_ATTR, JCOM_REFRESH_LIGHT,
                   JCOM_REFRESH_EXCOM, JCOM_REFRESH_SEARCH, 0, 0);
}

void MainView::OnKeyDown(unsigned key) {
  if (key == kVkDelete) {
    // The tool windows are refreshed only when a trunk was really removed, which the XView reports
    // as 1.
    if (xview_->DeleteSelectedTrunk() == 1) StandardRefresh();
  } else {
    xview_->OnKeyDown(key, 1, 0);
  }
}
