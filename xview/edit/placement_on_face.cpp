// Putting trunks onto the face under a window point: a moved trunk, and a
// model file dropped onto the view.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry/scene_matrix.h"
#include "common/text/heap_string.h"
#include "platform/input_state.h"
#include "platform/prompts.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/input/input_point.h"
#include "xview/select/window_origin.h"

namespace {

constexpr std::size_t kDropTextMax = 1023;
// The prompts take CP932, so the texts are kept as its bytes.
constexpr const char* kDropCaption = "\x8a\xc7\x97\x9d\x8e\xd2";  // "管理者"
// "%s 様\r\n申し訳ありませんが、備品は何かの上に置いてください。"
constexpr const char* kDropOntoNothing =
    "%s \x97l\r\n\x90\\\x82\xb5\x96\xf3\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xaa\x81"
    "A\x94\xf5\x95i\x82\xcd\x89\xbd\x82\xa9\x82\xcc"
    "\x8f\xe3\x82\xc9\x92u\x82\xa2\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";
// "%s 様\r\n申し訳ありませんが、ロックされた備品上に物は置けません。"
constexpr const char* kDropOntoLocked =
    "%s \x97l\r\n\x90\\\x82\xb5\x96\xf3\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x82\xaa\x81"
    "A\x83\x8d\x83"
    "b\x83N\x82\xb3\x82\xea\x82\xbd\x94\xf5\x95i\x8f\xe3\x82\xc9\x95\xa8"
    "\x82\xcd\x92u\x82\xaf\x82\xdc\x82\xb9\x82\xf1\x81" "B";

std::string with_user(const char* format, const std::string& user) {
  std::string text(format);
  text.replace(text.find("%s"), 2, user);
  return text;
}

}  // namespace

int XView::PutTrunkOnPickedFace(int trunk_index, std::int64_t point) {
  XTrunk* trunk = trunk_index >= 1 ? GetTrunk(trunk_index) : nullptr;
  if (trunk == nullptr) return 0;
  int k = 0, j = -1, face = -1;
  ScenePoint hit{0, 0, 0};
  // A file of a drop under way lands where it would alone: not on the
  // parts its drop placed before it.
  std::vector<XTrunk*> left_out = drop_group.parts;
  left_out.push_back(trunk);
  PickExcluding(point, &k, &j, &face, 1, 0, &hit, left_out);
  if (!CanEditTrunkAt(k)) return 0;
  XTrunk* target = k > 0 && k != trunk_index ? GetTrunk(k) : nullptr;
  if (target == nullptr || target->item(j) == nullptr) target = root;
  // A reference written into the file it reads, or into one that file
  // reads, makes a loop the reader leaves folded: such a trunk hangs on the
  // nearest part around whose file is none of them, the model's at the top
  // (a model naming itself is read once more).
  std::vector<FileKey> files = ReferFileKeys(trunk);
  files.insert(files.end(), drop_group.files.begin(), drop_group.files.end());
  const auto read_by_trunk = [&](XTrunk* parent) {
    const XTrunk* file = FileHoldingChild(parent, trunk);
    return file != root && std::find(files.begin(), files.end(), ReadOnlyFileKey(*file)) != files.end();
  };
  while (target != root && read_by_trunk(target)) {
    target = target->parent;
    j = 0;
  }
  if (target == root) {
    trunk->SetPlacement(&hit, nullptr);
    trunk->SetParent(root);
    return 0;
  }
  XLeaves* holder = target->item(j);
  // A part's own head item keeps its name; a trunk hung on it names none.
  if (j > 0) holder->EnsureUniqueName();
  COBJECTA& head = trunk->head_record();
  head.elder_name = str_set(head.elder_name, j > 0 ? static_cast<const char*>(holder->record().name) : nullptr);
  // In the frame a child hangs on: the item's base placement moves the
  // item, not what hangs on it.
  ScenePoint local{0, 0, 0};
  mat4_transform_point(&local, hit, holder->inverse_world_no_base());
  trunk->SetPlacement(&local, nullptr);
  trunk->SetParent(target);
  return target->number;
}

void XView::PutSelectedOnPickedFace() {
  if (selection[0] < 1) return;
  const int trunk_index = selection[0];
  PutTrunkOnPickedFace(trunk_index, pick_point_of(current_point));
  if (XTrunk* trunk = GetTrunk(trunk_index)) trunk->UpdateWorldTransforms(1);
  Redraw(0);
}

int XView::DropItemAt(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  const std::string_view whole = std::string_view(text).substr(0, kDropTextMax);
  const std::size_t first = whole.find(',');
  const std::size_t second = first == std::string_view::npos ? first : whole.find(',', first + 1);
  const platform::DcPoint origin = window_screen_origin(main_window);
  const int x = std::atoi(std::string(whole.substr(0, first)).c_str()) - origin.x;
  const int y = first == std::string_view::npos
                    ? 0
                    : std::atoi(std::string(whole.substr(first + 1, second - first - 1)).c_str()) - origin.y;
  const std::string file = second == std::string_view::npos ? std::string() : std::string(whole.substr(second + 1));
  const std::int64_t point = pack_window_point(x, y);

  int k = 0;
  ScenePoint hit{0, 0, 0};
  PickAt(point, &k, nullptr, nullptr, 1, 0, &hit);
  if (!user_name.empty()) {
    if (k == 0) {
      platform::message_box(with_user(kDropOntoNothing, user_name), kDropCaption);
      return 0;
    }
    const XTrunk* target = GetTrunk(k);
    if (target != nullptr && !target->lock_holder.empty()) {
      platform::message_box(with_user(kDropOntoLocked, user_name), kDropCaption);
      return 0;
    }
  }
  const bool ctrl = platform::key_down(platform::kVkControl);
  const bool opens_model = ctrl ? DropReplacesModel(point) : platform::key_down(platform::kVkMenu);
  if (ctrl && !opens_model) {
    const int placed = ReplaceTrunkByModel(k, file.c_str());
    if (XTrunk* trunk = placed >= 0 ? GetTrunk(placed) : nullptr) {
      trunk->UpdateWorldTransforms(1);
      NotifyOwner(JCOM_REFRESH_TREE, static_cast<platform::WParam>(placed), 2);
      NotifyOwner(JCOM_REFRESH_EXCOM, 0, 0);
      Redraw(0);
    }
  } else if (opens_model) {
    if (HasModifiedRefers(root) > 0 && platform::send_message(owner_window, JCOM_ASK_REPLACE_MODEL, 0, 0) != 1)
      return 0;
    jump_open = 0;
    if (OpenModelAndShow(file.c_str()) != 0) {
      NotifyOwner(JCOM_MODEL_PATH_CHANGED, 0, 0);
      NotifyOwner(JCOM_REFRESH_TREE, 0, 2, JCOM_REFRESH_LIGHT, JCOM_REFRESH_SEARCH, JCOM_REFRESH_EXCOM, 0, 0, 0, 0);
      StartHitActions();
    }
  } else if (platform::key_down(platform::kVkShift)) {
    const int loaded = LoadFileAsTempRefer(file.c_str());
    if (loaded > 0) DeleteTrunkAt(loaded, 1);
    Redraw(0);
  } else {
    const int loaded = LoadFileAsTempRefer(file.c_str());
    if (loaded > 0) {
      const int under = PutTrunkOnPickedFace(loaded, point);
      DeleteTrunkAt(loaded, 1);
      SelectTrunk(under, 1, 0);
      if (XTrunk* trunk = GetTrunk(under)) trunk->UpdateWorldTransforms(1);
    }
    Redraw(0);
  }
  return 1;
}
