// The TOB-CAD send of the program as it runs: the 3D view's popup over
// empty space sends the whole model, the structure tree's popup the trunk
// of its node, that trunk's own position counted as 0. Models whose numbers
// are finite but whose world positions are not send no such number, and
// the user is told once which trunks were left out.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/draw/desktop.h"
#include "panels/install/panels_install.h"
#include "panels/tree/tree_popup.h"
#include "panels/tree/tree_window.h"
#include "platform/text_codec.h"
#include "platform/window/window.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "shell/command_ids.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "tests/shell/shell_fixture.h"
#include "tests/shell/two_boxes.h"
#include "xview/core/xview.h"

namespace {

std::string trunk(const std::string& x, const std::string& name) {
  return "trunk," + x + std::string(28, ',') + name + "\r\n";
}
const std::string kBox = "box,100,200,0,0,0,0,0,0,0,0,0,0,10,20,30,,,,,,0,255,0,0\r\n";

std::string deep(int levels) {
  std::string text;
  for (int i = 1; i <= levels; ++i) text += trunk("1e306", "d" + std::to_string(i)) + kBox + "{\r\n";
  for (int i = 1; i <= levels; ++i) text += "}\r\n";
  return text;
}

struct Sent {
  const char* what;
  std::string model;
  int polygons_by_popup;      // over empty space: the whole model
  const char* told_by_popup;  // the first trunk named; null: no message
  const char* tree_trunk;     // the trunk the tree sends
  int polygons_by_tree;
  const char* told_by_tree;
  std::optional<double> tree_x;  // where the corners sent by the tree lie along x
};

void PrintTo(const Sent& s, std::ostream* out) { *out << s.what; }

const std::string kUnchanged = "before the send";

// The corners of the text's polygons, all their numbers.
std::vector<double> corners(const std::string& text) {
  std::vector<double> out;
  for (std::size_t at = text.find("!poly,"); at != std::string::npos; at = text.find("!poly,", at + 1)) {
    const std::size_t end = text.find("\r\n", at);
    std::size_t field = text.find(',', text.find(',', at) + 1);
    while (field != std::string::npos && field < end) {
      out.push_back(std::strtod(text.c_str() + field + 1, nullptr));
      field = text.find(',', field + 1);
    }
  }
  return out;
}

bool spells_not_finite(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

class CadSend : public shell_test::ShellTest, public ::testing::WithParamInterface<Sent> {
 protected:
  CadSend() { register_panel_windows(); }
  ~CadSend() override {
    for (const int slot : {kSlotSearch, kSlotPose, kSlotAttribute, kSlotTree, kSlotLight, kSlotExcom})
      register_tool_window(slot, {});
  }
  void expect_told(const char* first) {
    if (first != nullptr)
      prompts.expect("TOB-CAD", platform::utf8_to_cp932("トランク「") + first + platform::utf8_to_cp932("」"),
                     platform::kIdOk);
  }
  std::string clipboard() {
    std::string text;
    EXPECT_TRUE(xview().ReadClipboardText(text, 0));
    return text;
  }
  XTrunk* named(const char* name) const {
    for (int i = 0; i < xview().trunk_count; ++i) {
      const char* own = xview().GetTrunk(i)->head_record().name;
      if (own != nullptr && std::string(own) == name) return xview().GetTrunk(i);
    }
    ADD_FAILURE() << "no trunk " << name;
    return nullptr;
  }
  // The tree window's popup on the trunk's node, answered with the send.
  void send_from_tree(XTrunk* sent) {
    view().tool_windows().Show(kSlotTree, 1);
    auto* tree = dynamic_cast<Ctree*>(view().tool_windows()[kSlotTree].window.get());
    ASSERT_NE(tree, nullptr);
    tree->set_popup_runner([](QMenu&, QPoint) { return tree::popup::kCadText; });
    auto* node = static_cast<QTreeWidgetItem*>(sent->tree_handle);
    ASSERT_NE(node, nullptr);
    tree->tree().scrollToItem(node);
    tree->OnContextMenu(tree->tree().visualItemRect(node).center());
  }
};

TEST_P(CadSend, NothingNotFiniteIsSentAndWhatIsLeftOutIsTold) {
  const Sent& s = GetParam();
  ASSERT_EQ(start({stored_path(temp.write("models/far.fig", s.model))}), 1);
  // A text with nothing in it leaves the clipboard as it was.
  const auto expect_sent = [this](int polygons) {
    const std::string text = clipboard();
    EXPECT_FALSE(spells_not_finite(text)) << text.substr(0, 2000);
    if (polygons == 0) EXPECT_EQ(text, kUnchanged);
    else EXPECT_EQ(corners(text).size(), 12u * polygons);
    return text;
  };

  ASSERT_EQ(clipboard_put_text(kUnchanged.c_str(), 0), 1);
  expect_told(s.told_by_popup);
  popups.answer(cmd::kSendCadData);
  platform::send_message(xview().main_window, platform::wm::right_button_down, 0, shell_test::point_over(xview(), 0));
  // The root's own box, at the origin, goes with the whole model.
  const int root_polygons = 6 * (xview().GetTrunk(0)->item_count() - 1);
  const std::string whole = expect_sent(s.polygons_by_popup + root_polygons);

  ASSERT_EQ(clipboard_put_text(kUnchanged.c_str(), 0), 1);
  expect_told(s.told_by_popup);
  send_from_tree(xview().GetTrunk(0));
  EXPECT_EQ(clipboard(), whole) << "the tree's root sends the whole model too";

  ASSERT_EQ(clipboard_put_text(kUnchanged.c_str(), 0), 1);
  expect_told(s.told_by_tree);
  send_from_tree(named(s.tree_trunk));
  const std::vector<double> numbers = corners(expect_sent(s.polygons_by_tree));
  if (!s.tree_x) return;
  for (std::size_t i = 0; i + 2 < numbers.size(); i += 3) {
    EXPECT_LT(std::fabs(numbers[i] - *s.tree_x), 1000) << numbers[i];
    EXPECT_LT(std::fabs(numbers[i + 1]) + std::fabs(numbers[i + 2]), 1000);
  }
}

// Boxes of six quads; each "dN" of the deep model lies N x 1e306 from the
// origin, so 179 of them fit in the doubles, 180 below "d1" at 0.
const Sent kSent[] = {
    {"nested", trunk("1e308", "a") + "{\r\n" + trunk("1e308", "b") + kBox + "}\r\n", 0, "b", "a", 6, nullptr, 1e308},
    {"deep", deep(1100), 179 * 6, "d180", "d1", 180 * 6, "d181", std::nullopt},
    {"huge box", trunk("0", "huge") + "box,1.7976931348623157e308,0,0,0,0,0,0,0,0,0,0,0,1e308,1e308,1e308\r\n", 0,
     "huge", "huge", 0, "huge", std::nullopt},
    {"finite, one trunk far away", trunk("0", "near") + kBox + trunk("1e308", "far") + kBox, 12, nullptr, "far", 6,
     nullptr, 0.0},
};
INSTANTIATE_TEST_SUITE_P(Models, CadSend, ::testing::ValuesIn(kSent));

}  // namespace
