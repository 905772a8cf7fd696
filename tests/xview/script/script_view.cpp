/*
 * Builds a 64 by 64 view with a fixed camera, feeds it model text and counts redraws from the
 * status texts its owner window has collected.
 */
#include "tests/xview/script/script_view.h"

#include "common/media/mmtimer.h"

namespace script_test {

ScriptView::ScriptView() : view(owner.handle(), nullptr) {
  view.LayoutWindows(0, 64, 64);
  view.SetCamera({0, -2000, 0}, {0, 0, 0}, 55, 0);
  // The count is dropped here, so redraws made while setting up are not charged to the test.
  Redraws();
}

ScriptView::~ScriptView() {
  if (view.timer_slot >= 0) mmtimer_stop(view.timer_slot);
}

void ScriptView::Read(const std::string& text) {
  view.PushBlock(view.root, "");
  view.ParseModelText(("{\r\n" + text + "\r\n}\r\n").c_str());
  view.PopBlock("");
  view.root->UpdateWorldTransforms(1);
  Redraws();
}

XTrunk* ScriptView::Named(const char* name) const {
  // Starts past trunk 0, so that one is not found by name.
  for (int i = 1; i < view.trunk_count; ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    const char* own = trunk->head_record().name;
    if (own != nullptr && std::string(own) == name) return trunk;
  }
  return nullptr;
}

int ScriptView::Redraws() {
  const std::size_t now = owner.with(JCOM_STATUS_TEXT).size();
  const int count = static_cast<int>(now - seen_redraws_);
  seen_redraws_ = now;
  return count;
}

}  // namespace script_test
