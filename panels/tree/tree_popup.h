#pragma once
// Popup menu 160 of the structure tree: its commands and their ids, and the
// states they take when it opens.

#include <QMenu>
#include <memory>

namespace tree {

namespace popup {
inline constexpr int kSortChildren = 32922;
inline constexpr int kLookClose = 32847;
inline constexpr int kEyeOfObject = 32827;
inline constexpr int kCopyTrunk = 32800;
inline constexpr int kCopyTrunkTree = 32830;
inline constexpr int kCopyNote = 33012;
inline constexpr int kPasteUnder = 33010;
inline constexpr int kCadText = 32840;
inline constexpr int kShowTrunk = 32805;
inline constexpr int kShowTree = 32807;
inline constexpr int kShowLayer = 32973;
inline constexpr int kHideTrunk = 32806;
inline constexpr int kHideTree = 32808;
inline constexpr int kHideLayer = 32974;
inline constexpr int kDeleteTrunk = 32799;
inline constexpr int kDeleteTree = 32842;
inline constexpr int kDeleteNote = 33023;
inline constexpr int kPrint = 32825;
inline constexpr int kCopyTable = 32834;
inline constexpr int kCopyTableWithRefer = 33008;
inline constexpr int kWithUnit = 33011;
inline constexpr int kPasteTable = 32835;
inline constexpr int kIdsZero = 32836;
inline constexpr int kIdsFill = 33006;
inline constexpr int kIdsRenew = 32837;
inline constexpr int kReferReexpand = 32982;
inline constexpr int kReferExpand = 32839;
inline constexpr int kReferFold = 32924;
inline constexpr int kReferWrite = 32838;
inline constexpr int kShadowOn = 32884;
inline constexpr int kShadowOff = 32885;
}  // namespace popup

// The menu, its actions carrying their ids as data; the id commands and the
// reference expansion greyed while a user is logged in, the with-unit
// entry checked when the switch is 1.
std::unique_ptr<QMenu> make_tree_popup(bool logged_in, int with_unit);
// The action of an id, or null.
QAction* find_popup_action(const QMenu& menu, int id);

}  // namespace tree
