// Hit events: an optional action tag that does one thing, then a trailing
// condition whose items start their own click actions (or whose trunks
// play a pose or a stage).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/files/path_resolve.h"
#include "common/rules/action_tags.h"
#include "common/rules/condition.h"
#include "common/text/decimal_parse.h"
#include "platform/prompts.h"
#include "platform/shown_path.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"
#include "xview/animation/hit_kinds.h"
#include "xview/animation/hit_texts.h"
#include "xview/animation/text_fields.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kJumpFollowUp = "start=start(start)";
// Also the index of the on/off field that follows the twelve numbers in a view link's argument.
constexpr int kViewLinkValues = 12;

// One hit event's fields; the action field as a range of the text.
struct HitEvent {
  int trunk = 0;
  int item = 0;
  std::size_t action_begin = 0, action_end = 0;
  double duration = 0;
  // Stays -1 when field 5 is absent or empty, so an empty field and a written 0 remain different.
  double curve = -1;
  int phase = 0;
};

// Field 3 is skipped. The action is kept as offsets, which hold because split_fields returns views
// into this same text. For "3;2;<x>;;1.5" the action runs from 4 to 7, the duration is 1.5 and the
// curve stays -1.
HitEvent read_hit_event(const std::string& text) {
  const auto fields = animation::split_fields(text);
  HitEvent e;
  e.trunk = text_to_int(animation::field_at(fields, 0));
  e.item = text_to_int(animation::field_at(fields, 1));
  if (fields.size() > 2) {
    e.action_begin = static_cast<std::size_t>(fields[2].data() - text.data());
    e.action_end = e.action_begin + fields[2].size();
  } else {
    e.action_begin = e.action_end = text.size();
  }
  e.duration = text_to_double(animation::field_at(fields, 4));
  if (const std::string_view curve = animation::field_at(fields, 5); !curve.empty()) e.curve = text_to_double(curve);
  e.phase = text_to_int(animation::field_at(fields, 6));
  return e;
}

// The tag's argument: from its start to the first of the stop bytes within
// the action field.
std::string tag_argument(const std::string& text, int value_start, std::size_t action_end, const char* stops) {
  const std::size_t begin = static_cast<std::size_t>(value_start);
  // A start of -1 converts to the largest size_t, so a tag without a value gives an empty argument
  // here and never reaches the search.
  if (begin >= action_end) return {};
  std::size_t end = text.find_first_of(stops, begin);
  // The search runs over the whole text, so a stop byte in a later field must be cut back to the
  // action field's end.
  if (end == std::string::npos || end > action_end) end = action_end;
  return text.substr(begin, end - begin);
}

std::string before_colon(const std::string& text) { return text.substr(0, text.find(':')); }

// Gives -1 both for a missing trunk and for one without a parent, so the condition parser can be
// called either way.
int parent_number(const XTrunk* trunk) {
  return trunk != nullptr && trunk->parent != nullptr ? trunk->parent->number : -1;
}

}  // namespace

// Splits the event, performs the tag's action, then applies the trailing condition to other
// trunks. The result is 1 only when a jump has opened another model, and RunScheduledEvents ends
// its pass on that value. Otherwise it is 0, also when actions are off or the user refuses a jump.
int XView::RunHitAction(const ScheduledEvent& event) {
  if (actions_off != 0) return 0;
  const std::string& text = event.text;
  HitEvent hit = read_hit_event(text);
  const std::size_t action_length = hit.action_end - hit.action_begin;
  // Without a leading tag the whole action field is the condition; a tag replaces this below with
  // what follows it.
  std::string trailing = text.substr(hit.action_begin, action_length);
  int result = 0;
  int pose_kind = -1;  // 0 pose, 1 stage of the argument's name
  std::string pose_name;
  const char first = action_length > 0 ? text[hit.action_begin] : '\0';
  if (first == '[' || first == '<') {
    int value_start = -1, tag_end = -1;
    const int kind = action_tag_kind(text.c_str(), static_cast<int>(hit.action_begin), static_cast<int>(action_length),
                                     &value_start, &tag_end);
    // Only a jump's argument ends at a colon, since the number behind that colon sets keep_camera.
    // Other kinds keep their colons: a view link separates its values with them, and an excom set
    // cuts its own name off later.
    const std::string argument = tag_argument(text, value_start, hit.action_end, kind == kHitJump ? "]>:" : "]>");
    // The trailing condition follows the tag's end; a tag without end has none.
    trailing = tag_end >= 0
                   ? text.substr(static_cast<std::size_t>(tag_end), hit.action_end - static_cast<std::size_t>(tag_end))
                   : std::string();
    // This looks at the text rather than at the field, so the ';' that closes the action field
    // counts as an end too.
    const bool ends_field = tag_end < 0 || static_cast<std::size_t>(tag_end) >= text.size() ||
                            text[static_cast<std::size_t>(tag_end)] == ';' ||
                            text[static_cast<std::size_t>(tag_end)] == ':';
    XTrunk* acting = GetTrunk(hit.trunk);
    switch (kind) {
      case kHitJump: {
        const std::string path = path_absolute(model_folder, argument.c_str());
        // The argument stopped at this position, so its length leads to the stop byte: a value
        // starting at 10 with 3 characters puts the colon at 13. Without a colon inside the field,
        // keep_camera is reset to 0.
        const std::size_t colon = static_cast<std::size_t>(value_start) + argument.size();
        keep_camera = colon < hit.action_end && text[colon] == ':' ? text_to_int(text.c_str() + colon + 1) : 0;
        if (HasModifiedRefers(root) > 0 && m_jump_free == 0) {
          drag_state = 2;
          const std::string question = std::string(kJumpModifiedText) + "\r\n" + platform::shown_path(path) + "\r\n";
          // Refusing ends the whole event, so the trailing condition is not applied to the current
          // model either.
          if (platform::message_box(question, kJumpCaption, platform::kMbOkCancel) != platform::kIdOk) return 0;
        }
        // A jump with nothing behind its tag would have no condition and return below without
        // starting anything, so it gets the default one. Text behind the tag is used instead when
        // there is some, and is matched against the newly opened model.
        const std::string follow_up = ends_field ? std::string(kJumpFollowUp) : trailing;
        SetWaitCursor();
        const int opened = OpenModelAndShow(path.c_str());
        RestoreCursor();
        if (opened == 0) return opened;
        // The old trunk and item numbers mean nothing in the new model. With both at 0 no item is
        // left out as the acting one, because items are started from 1 up.
        hit.trunk = 0;
        hit.item = 0;
        trailing = follow_up;
        // The message carries a pointer into the local path, which dies with this block, so the
        // receiver has to be done with it before the call returns.
        platform::send_message(owner_window, JCOM_MODEL_PATH_CHANGED, 0, reinterpret_cast<platform::LParam>(path.c_str()));
        NotifyOwner(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_LIGHT, JCOM_REFRESH_SEARCH, JCOM_REFRESH_EXCOM, 0, 0, 0, 0);
        jump_open = 1;
        actions.model_replaced = true;
        // Not returned at once: the follow-up condition still has to run on the new model.
        result = 1;
        break;
      }
      case kHitViewLink: {
        // Cleared before anything is checked, so an event without a valid trunk, or one that
        // switches the link off, ends an earlier link.
        view_linked_trunk = nullptr;
        if (hit.trunk < 1 || acting == nullptr) break;
        const auto values = animation::split_fields(argument, ':');
        double v[kViewLinkValues] = {};
        for (int i = 0; i < kViewLinkValues; ++i) v[i] = text_to_double(animation::field_at(values, i));
        EyeMarker& link = camera.eye_marker;
        // The values lie in threes: 0 to 2 the eye origin, 3 to 5 the marker origin, 6 to 8 the
        // scale. The distance and the two factors follow at 9 to 11.
        for (int axis = 0; axis < 3; ++axis) {
          link.eye_origin[axis] = v[axis];
          link.marker_origin[axis] = v[3 + axis];
          link.scale[axis] = v[6 + axis];
        }
        eye_marker_distance = v[9];
        link.heading_factor = v[10];
        link.pitch_factor = v[11];
        const std::string_view on = animation::field_at(values, kViewLinkValues);
        // A missing switch counts as on. With 0 the marker values above are still stored, but no
        // trunk is linked.
        if (on.empty() || text_to_int(on) != 0) view_linked_trunk = acting;
        break;
      }
      case kHitPose:
      case kHitStage:
        // Only noted here, because the trunks that play it are chosen by the trailing condition;
        // without a condition nothing plays.
        pose_kind = kind == kHitPose ? 0 : 1;
        pose_name = argument;
        break;
      case kHitOpen:
      case kHitExec:
      case kHitWeb:
      case kHitExplore: OpenActionTarget(kind, argument); break;
      case kHitSound: PlayActionSound(argument.c_str(), 1); break;
      case kHitMediaSound: PlayActionSound(argument.c_str(), 2); break;
      case kHitScreenText: ShowScreenText(argument.c_str()); break;
      case kHitStop: StopAllActions(); break;
      case kHitCommandOnObject:
        RunViewCommandTag(argument, true, trailing, hit.trunk, hit.item);
        return result;  // its condition chose the object
      // Unlike the case above, this goes on to the trailing condition, which may then start click
      // actions as well.
      case kHitCommand: RunViewCommandTag(argument, false, trailing, hit.trunk, hit.item); break;
      case kHitExcomSet:
        QueueExcomSet(FindExcomSet(before_colon(argument).c_str()), GetNow(), hit.trunk, hit.item);
        break;
      case kHitExcomText: RunCommandScript(argument.c_str(), 0, hit.trunk, hit.item); break;
      case kHitText:
        platform::send_message(owner_window, JCOM_HIT_TEXT, reinterpret_cast<platform::WParam>(argument.c_str()));
        break;
      case kHitAttribute: {
        std::string value;
        // Only results below -1 suppress the message; -1 still sends it with whatever the value
        // holds. Attribute "size" with value "12" is sent as "atr:size=12".
        if (acting == nullptr || acting->GetAttribute(argument.c_str(), &value) < -1) break;
        const std::string message = "atr:" + argument + "=" + value;
        platform::send_message(owner_window, JCOM_HIT_TEXT, reinterpret_cast<platform::WParam>(message.c_str()));
        break;
      }
      default: break;
    }
  }
  if (trailing.empty() || trailing[0] == ';' || trailing[0] == ':') return result;
  // Fetched again rather than reused from the tag's block, since a jump has replaced the model and
  // set the trunk number to 0.
  XTrunk* acting = GetTrunk(hit.trunk);
  CondList conditions;
  // The list is released only at the end of the function, so a return added between here and there
  // would have to free it as well.
  cond_list_init(&conditions);
  cond_parse(&conditions, trailing.c_str(), 0, static_cast<int>(trailing.size()), hit.trunk, hit.item,
             parent_number(acting));
  if (pose_kind >= 0) {
    // Looks at every trunk number except 0, regardless of the condition's start trunk, which only
    // the other branch uses.
    for (int i = 1; i < trunk_count; ++i)
      if (XTrunk* trunk = GetTrunk(i); trunk != nullptr && trunk->MatchConditions(&conditions) != 0)
        trunk->PlayPoseRowByName(pose_name.c_str(), 0, hit.duration, pose_kind, hit.curve);
  } else {
    TriggerSubtreeActions(hit.trunk, hit.item, conditions.start_trunk, &conditions, hit.phase);
  }
  cond_list_free(&conditions);
  return result;
}

// Starts the click actions of each matching item at or below the start trunk and returns the sum
// of what StartClickActions reports. A negative start means trunk 0. The walk order is complete
// before the first action starts.
int XView::TriggerSubtreeActions(int acting_trunk, int acting_item, int start_trunk, const CondList* conditions,
                                 int phase) {
  XTrunk* start = GetTrunk(start_trunk < 0 ? 0 : start_trunk);
  if (start == nullptr) return 0;
  // Children before parents, as the model lists them.
  std::vector<XTrunk*> order;
  // Each entry holds a trunk and the index of its next child, which replaces recursion. A trunk A
  // with children B and D, where B has child C, gives the order C, B, D, A.
  std::vector<std::pair<XTrunk*, int>> stack{{start, 0}};
  while (!stack.empty()) {
    auto& [trunk, next] = stack.back();
    if (next < trunk->child_count()) {
      // The references trunk and next point into the stack, and emplace_back may move its storage.
      // The child is therefore copied and next advanced first, and neither reference is used after
      // the push.
      XTrunk* child = trunk->child(next++);
      stack.emplace_back(child, 0);
    } else {
      order.push_back(trunk);
      stack.pop_back();
    }
  }
  int started = 0;
  for (XTrunk* trunk : order) {
    if (trunk->MatchConditions(conditions) == 0) continue;
    const int selected = trunk->ResolveItemSelector(conditions);
    if (selected == -1) continue;
    // A positive selector names one item, and 0 stands for item 1. Below -1 it gives a range from
    // item 1: -5 yields items 1 to 4.
    const int first = selected >= 0 ? (selected == 0 ? 1 : selected) : 1;
    const int last = selected >= 0 ? first : -selected - 1;
    const int index = trunk->number;
    for (int item = first; item <= last; ++item) {
      // The item that was hit is passed over, so a condition that matches it does not start it
      // again from its own event.
      if (index == acting_trunk && item == acting_item) continue;
      started += StartClickActions(index, item, phase);
    }
  }
  return started;
}
