/*
 * Builds the tree's context menu and finds its entries again by command id. Each command carries
 * its id as the action's data, so neither its text nor its place in the menu matters to
 * find_popup_action. The menu is filled first, and then the entries that depend on the login and
 * the unit switch are looked up and adjusted.
 */
#include "panels/tree/tree_popup.h"

#include <initializer_list>
#include <utility>

namespace tree {
namespace {

using Entry = std::pair<const char*, int>;

void add(QMenu& menu, const char* text, int id) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  action->setData(id);
}

void add_sub(QMenu& menu, const char* title, std::initializer_list<Entry> entries) {
  // The submenu belongs to its parent menu and is destroyed with it, so nothing here has to free
  // it.
  QMenu* sub = menu.addMenu(QString::fromUtf8(title));
  for (const auto& [text, id] : entries) add(*sub, text, id);
}

}  // namespace

std::unique_ptr<QMenu> make_tree_popup(bool logged_in, int with_unit) {
  using namespace popup;
  auto menu = std::make_unique<QMenu>();
  menu->setTitle(QStringLiteral("ツリー"));
  add(*menu, "子供のソート", kSortChildren);
  add_sub(*menu, "視点変更", {{"近くに寄って見る", kLookClose}, {"このオブジェクトの目線で見る", kEyeOfObject}});
  // The bracketed entry is a hint to the user, but it is an ordinary action with an id of its own
  // and can be chosen like the others.
  add_sub(*menu, "オブジェクトをコピー",
          {{"トランクだけ", kCopyTrunk}, {"子供も一緒に", kCopyTrunkTree}, {"[+SHIFTでオフセット残す]", kCopyNote}});
  add(*menu, "オブジェクト貼付", kPasteUnder);
  add_sub(*menu, "TOBCAD", {{"データを送る(コピー)", kCadText}});
  add_sub(*menu, "表示", {{"トランクだけ", kShowTrunk}, {"子供も", kShowTree}, {"レイヤ", kShowLayer}});
  add_sub(*menu, "非表示", {{"トランクだけ", kHideTrunk}, {"子供も", kHideTree}, {"レイヤ", kHideLayer}});
  add_sub(*menu, "削除",
          {{"トランクだけ", kDeleteTrunk}, {"子供も", kDeleteTree}, {"[データはクリップに移動します]", kDeleteNote}});
  add(*menu, "印刷　　 子供も", kPrint);
  add_sub(*menu, "EXCEL(データベース)",
          {{"送る(not refer)", kCopyTable},
           {"送る(with refer)", kCopyTableWithRefer},
           {"単位も送るフラグ", kWithUnit},
           {"受け取る", kPasteTable}});
  add_sub(*menu, "#ID　(これ以下)",
          {{"全部ゼロにする", kIdsZero}, {"IDゼロのものにだけ新IDを付ける", kIdsFill}, {"新規に付け直し", kIdsRenew}});
  add_sub(*menu, "参照(refer)展開",
          {{"再展開（たたむ＆展開）", kReferReexpand},
           {"未展開を展開する (子供も)", kReferExpand},
           {"たたむ", kReferFold},
           {"ファイルに書出す(子供も)", kReferWrite}});
  add_sub(*menu, "影フラグ", {{"付ける(子供も)", kShadowOn}, {"外す　(子供も)", kShadowOff}});

  // Has to run after the submenus are filled: the result is used without a null test, so each id
  // listed here must be in the menu.
  for (int id : {kIdsZero, kIdsFill, kIdsRenew, kReferExpand})
    find_popup_action(*menu, id)->setEnabled(!logged_in);
  QAction* unit = find_popup_action(*menu, kWithUnit);
  unit->setCheckable(true);
  // Only 1 shows as checked, the same test that toggled_with_unit uses.
  unit->setChecked(with_unit == 1);
  return menu;
}

// Searches depth first and returns the first match, or null. An entry that opens a submenu is
// searched through but never returned itself.
QAction* find_popup_action(const QMenu& menu, int id) {
  for (QAction* action : menu.actions()) {
    if (QMenu* sub = action->menu()) {
      if (QAction* found = find_popup_action(*sub, id)) return found;
    } else if (action->data().isValid() && action->data().toInt() == id) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace tree
