// View commands that hit actions send by name ("jcom=" tags).
#include <string>

#include "common/rules/condition.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"
#include "xview/script/script_fields.h"

namespace {

// One-shot edit kinds a view command tag leaves for the next edit.
constexpr int kEditOnObject = 1;
constexpr int kEditWithoutObject = 2;

}  // namespace

void XView::SendViewCommand(int code) {
  if (code <= 0) return;
  // The wandering camera runs its own message loop: posted, it starts after
  // the hit action is done.
  if (static_cast<platform::Message>(code) == JCOM_VIEW_TSUBAME) {
    platform::post_message(main_window, static_cast<platform::Message>(code), 0, 0);
  } else {
    platform::send_message(main_window, static_cast<platform::Message>(code), 0, 0);
  }
}

void XView::RunViewCommandTag(const std::string& argument, bool on_object, const std::string& trailing,
                              int trunk, int item) {
  const int code = ViewCommandCode(argument.substr(0, argument.find(':')).c_str());
  if (!on_object) {
    one_shot_edit_kind = kEditWithoutObject;
    SelectTrunk(0, 0, 0);
    SendViewCommand(code);
    return;
  }
  one_shot_edit_kind = kEditOnObject;
  if (code <= 0) return;
  int object = 0;
  int object_item = 0;
  const bool at_cursor = trailing.empty() || trailing[0] == ';' || trailing[0] == ':';
  if (at_cursor) {
    if (PickAt(pick_point_of(current_point), &object, &object_item, nullptr, 1, 0, nullptr) == nullptr) {
      object = 0;
      object_item = 0;
    }
  } else {
    script::Condition condition;
    const script::ScriptContext context = script::MakeContext(*this, trunk, item);
    cond_parse(&condition.list, trailing.c_str(), 0, static_cast<int>(trailing.size()), context.trunk, context.item,
               context.parent);
    for (int i = 1; i < trunk_count; ++i) {
      XTrunk* candidate = GetTrunk(i);
      if (candidate == nullptr || candidate->MatchConditions(&condition.list) == 0) continue;
      // A selector of every item names the first after the head item.
      const int selected = candidate->ResolveItemSelector(&condition.list);
      object = i;
      object_item = selected >= 0 ? selected : selected < -1 ? 1 : 0;
      break;
    }
  }
  SelectTrunk(object, object_item, 0);
  SendViewCommand(code);
}
