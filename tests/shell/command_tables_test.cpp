// The command tables against the texts the resources hold (a CP932 file:
// id, menu path, string table entry), and the order of the bars' buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text_codec.h"
#include "shell/command_tables.h"

namespace {

// One row of the text file. The string holds both halves in one, the form command_string()
// returns.
struct Expected {
  int id;
  std::string path;    // "menu > submenu > item"; empty for a button
  std::string string;  // prompt "\n" tooltip
};

// Turns \t, \n and \r into the characters they name. After a backslash any other character stands
// for itself, so a doubled backslash gives one, and a lone backslash at the end of the text is
// kept.
std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::vector<Expected> expected_texts() {
  std::ifstream in(KOBU_SHELL_DATA_DIR "/command_texts.txt", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::vector<Expected> rows;
  // Decoded before anything is split or unescaped, because the second byte of a CP932 character
  // can equal a backslash and would be taken for an escape.
  std::istringstream lines(platform::cp932_to_utf8(bytes.str()));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
    // Lines with fewer than two tabs are skipped. The fields are cut at real tabs first and
    // unescaped after, so an escaped tab inside a field does not split it.
    if (a == std::string::npos || b == std::string::npos) continue;
    rows.push_back({std::stoi(line.substr(0, a)), unescape(line.substr(a + 1, b - a - 1)), unescape(line.substr(b + 1))});
  }
  return rows;
}

// Records the full path of every item, going down into submenus. emplace() keeps the first path
// when an id comes up twice.
void collect_paths(std::span<const MenuEntry> entries, const std::string& prefix, std::map<int, std::string>& out) {
  for (const MenuEntry& entry : entries) {
    const std::string path = prefix + " > " + std::string(entry.text);
    if (entry.is_submenu()) collect_paths(entry.submenu, path, out);
    else if (!entry.is_separator()) out.emplace(entry.id, path);
  }
}

TEST(CommandTables, EveryTextPromptAndTooltipIsTheResourcesOwn) {
  const std::vector<Expected> rows = expected_texts();
  // A missing or unreadable file gives no rows, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(rows.size(), 120u);
  std::map<int, std::string> paths;
  for (const MenuTable& menu : main_menu_table()) {
    std::map<int, std::string> found;
    collect_paths(menu.entries, std::string(menu.title), found);
    // merge() leaves ids already present alone, so the earlier menu's path wins. The popup is
    // collected last for the same reason: a command that is also in the main menu keeps its main
    // menu path.
    paths.merge(found);
  }
  collect_paths(object_popup_table().entries, std::string(object_popup_table().title), paths);
  for (const Expected& row : rows) {
    if (!row.path.empty()) {
      // An id found in no menu reads as an empty path here and fails the comparison.
      EXPECT_EQ(paths[row.id], row.path) << row.id;
    }
    EXPECT_EQ(command_string(row.id), row.string) << row.id;
  }
  // The halves a status bar and a tooltip show.
  EXPECT_EQ(command_prompt(33003), "干渉チェック");
  EXPECT_EQ(command_tooltip(33003), "干渉チェック");
  EXPECT_EQ(command_prompt(32794), "ライトを設定");
  EXPECT_EQ(command_tooltip(32794), "明かりだよ～ん！");
  // A command without a tooltip half gives an empty text, not its prompt.
  EXPECT_EQ(command_tooltip(32841), "");
  EXPECT_EQ(command_prompt(32888), "ワンショット");
  EXPECT_EQ(command_tooltip(32888), "コマ撮り");
  EXPECT_EQ(command_prompt(32869), "記録の仕方の設定");
}

TEST(CommandTables, BarsHoldTheirButtonsInOrder) {
  std::map<int, std::vector<int>> bars;
  // The 0 entries are compared along with the ids, so their places count too.
  for (const ToolbarTable& bar : toolbar_tables()) bars[bar.resource].assign(bar.buttons.begin(), bar.buttons.end());
  EXPECT_EQ(bars[198], (std::vector<int>{32815, 32811, 32812, 0,     32813, 32886, 32833, 32872, 32933, 0,     32860, 32855,
                                         0,     32936, 32862, 32861, 33009, 0,     32876, 32934, 32926, 0,     32919, 32911,
                                         32843, 32846, 0,     32826, 32850, 32879, 0,     32937, 33003, 32996}));
  EXPECT_EQ(bars[162], (std::vector<int>{32912, 32913, 32914, 32935, 0, 32915, 32814, 32917, 32858, 32817, 32818,
                                         32819, 0, 32932}));
  EXPECT_EQ(bars[128], (std::vector<int>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 57664, 32818}));
  EXPECT_EQ(bars[192], (std::vector<int>{32866, 32870, 32888, 32867, 32868, 0, 32869}));
}

TEST(CommandTables, AcceleratorsNameEveryKeyOfTheirCommand) {
  // A multimap, since a command may have two keys. Equal ids keep the order they were added in and
  // the comparison heeds it, so the table must list Ctrl+Z before Alt+Backspace for 57643.
  std::multimap<int, std::string> keys;
  for (const AcceleratorEntry& key : accelerator_table()) keys.emplace(key.id, std::string(key.keys));
  const std::multimap<int, std::string> expected = {
      {57600, "Ctrl+N"},   {57601, "Ctrl+O"},        {57603, "Ctrl+S"},   {57607, "Ctrl+P"},
      {57643, "Ctrl+Z"},   {57643, "Alt+Backspace"}, {57635, "Ctrl+X"},   {57635, "Shift+Del"},
      {57634, "Ctrl+C"},   {57634, "Ctrl+Ins"},      {57637, "Ctrl+V"},   {57637, "Shift+Ins"},
      {57680, "F6"},       {57681, "Shift+F6"}};
  EXPECT_EQ(keys, expected);
}

}  // namespace
