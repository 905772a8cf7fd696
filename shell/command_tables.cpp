/*
 * Holds the menus, popups, toolbars and accelerators as constant tables and looks commands up in
 * them by id. A lookup goes through the main menus, then the object popup, then the move popup,
 * and for texts at last through the button strings; the first entry with the id wins.
 * command_prompt and command_tooltip cut the string that command_string finds at its first
 * newline. The spans, string views and pointers handed out refer to static arrays and literals, so
 * they stay valid for the whole run.
 */
#include "shell/command_tables.h"

#include <array>

#include "shell/commands.h"

namespace {

using namespace cmd;

// Its default members, id 0 and no submenu, are just what is_separator tests.
constexpr MenuEntry kSeparator{};

// The key after a tab is label text; the key itself stands in kAccelerators, so the two must be
// changed together.
constexpr auto kFileMenu = std::to_array<MenuEntry>({
    {kFileNew, "新規作成(&N)\tCtrl+N", "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {kFileOpen, "開く(&O)...\tCtrl+O", "既存のﾌｧｲﾙを開く\n開く"},
    {kFileSave, "上書き保存(&S)\tCtrl+S", "作業中のﾌｧｲﾙを上書きして保存\n保存"},
    {kFileSaveAs, "名前を付けて保存(&A)...", "作業中のﾌｧｲﾙを新しい名前で保存\n名前をつけて保存"},
    {kSaveGathered, "1ッ箇所にまとめて保存",
     "参照をまとめて、1ッ箇所または1ファイルで保存する\n参照をまとめて、1ッ箇所または1ファイルで保存する"},
    kSeparator,
    {kSavePersonalData, "個人別データ登録", "個人別データ登録"},
    {kOpenPersonalDataAdd, "個人データを追加で開く", "個人データを追加で開く"},
    kSeparator,
    {kFilePrint, "印刷(&P)...\tCtrl+P", "作業中のﾌｧｲﾙを印刷\n印刷"},
    {kPrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "印刷ｲﾒｰｼﾞを表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {kPrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)...", "ﾌﾟﾘﾝﾀ/印刷ｵﾌﾟｼｮﾝの変更\n印刷設定"},
    kSeparator,
    {kRecentFirst, "最近使ったﾌｧｲﾙ", "指定のﾌｧｲﾙを開く"},
    kSeparator,
    {kWriteOm3, "OM3ファイルの作成", "OM3ファイルの作成\nOM3ファイルの作成"},
    kSeparator,
    {kAppExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
});

// The labels name one key each, though kAccelerators gives all four commands a second one, such as
// Alt+Backspace for undo.
constexpr auto kEditMenu = std::to_array<MenuEntry>({
    {kEditUndo, "元に戻す(&U)\tCtrl+Z", "直前に行った動作を元に戻す\n元に戻す"},
    kSeparator,
    {kEditCut, "切り取り(&T)\tCtrl+X", "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {kEditCopy, "ｺﾋﾟｰ(&C)\tCtrl+C", "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟｰ"},
    {kEditPaste, "貼り付け(&P)\tCtrl+V", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
});

// The string of kShowPose has no newline, so all of it is the prompt and the tooltip is empty.
constexpr auto kViewMenu = std::to_array<MenuEntry>({
    {kViewToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)", "ﾂｰﾙ ﾊﾞｰの 表示/非表示\nﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {kViewChangeBar, "視線変更 ﾊﾞｰ", "視線変更\n視線変更"},
    {kOperationBar, "操作 ﾊﾞｰ", "操作のメインツールバー\n操作のメインツールバー"},
    {kRecordBar, "ＲＥＣ ﾊﾞｰ", "レコードツールバー\nレコードツールバー"},
    {kViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
    kSeparator,
    {kShowTree, "構成（ツリー）", "ツリー\nツリー"},
    {kShowAttribute, "属性(プロパティー)", "プロパティー\nプロパティー"},
    {kShowFixtures, "備品", "備品\n備品"},
    {kShowSearch, "検索(BarCode)", "BarCode\nBarCode"},
    {kShowPose, "ステージ設定", "ステージ設定"},
    {kShowLight, "ライトの設定", "ライトを設定\n明かりだよ～ん！"},
    {kShowGoods, "物品選択", "物品\n物品"},
    {kShowExCommander, "ＥＸコマンダー", "ＥＸコマンダー\nＥＸコマンダー"},
    kSeparator,
    {kOpenDataFolder, "このデータのフォルダー", "このデータのフォルダーを開く\nこのデータのフォルダーを開く"},
});

// The first two commands have an empty string, so both their prompt and their tooltip are empty.
constexpr auto kSettingsMenu = std::to_array<MenuEntry>({
    {kWindowSizeSettings, "窓サイズ・イメージ等", ""},
    {kDisplaySettings, "表示方法", ""},
    {kWindowLayout, "窓のレイアウト", "窓レイアウト\n窓レイアウト"},
});

// Must stand above kProcessMenu, which takes a span of it; the same holds for every submenu table
// and the table that opens it.
constexpr auto kPrintImageMenu = std::to_array<MenuEntry>({
    {kPrintImageAsShown, "背景そのまま", ""},
    {kPrintImageWhite, "背景白", ""},
});

// The print entry has id 0 and is a submenu only because its span isn't empty; without the span it
// would count as a separator and its title would be lost.
constexpr auto kProcessMenu = std::to_array<MenuEntry>({
    {kRecordImage, "イメージの記録", "ＢＭＰで記録\nＢＭＰで記録"},
    {0, "イメージの印刷", "", kPrintImageMenu},
    {kAviStart, "ＡＶＩ記録開始", "ＡＶＩ記録開始\nＡＶＩ記録開始"},
    {kAviStop, "ＡＶＩ記録終了", "ＡＶＩ記録終了\nＡＶＩ記録終了"},
});

constexpr auto kHelpMenu = std::to_array<MenuEntry>({
    {kAppAbout, "ﾊﾞｰｼﾞｮﾝ情報 と　キー操作", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
});

// The order here is also the order in which find_menu_entry searches the menus.
constexpr auto kMenus = std::to_array<MenuTable>({
    {"ﾌｧｲﾙ(&F)", kFileMenu},
    {"編集(&E)", kEditMenu},
    {"表示(&V)", kViewMenu},
    {"設定", kSettingsMenu},
    {"処理", kProcessMenu},
    {"ﾍﾙﾌﾟ(&H)", kHelpMenu},
});

// Object popup menu.
constexpr auto kLookMenu = std::to_array<MenuEntry>({
    {kLookHere, "ここを注視点にする", "これを中心へもってくる\n注視点をここに"},
    {kEyeOfObject, "このオブジェクトの目線で見る", "この目で見る\nこの目で見る"},
});
// The last text tells the user that Shift keeps the offset. It has an id of its own all the same,
// so the lookups treat it as a command.
constexpr auto kCopyMenu = std::to_array<MenuEntry>({
    {kCopyTrunk, "トランクだけ", "選択されているトランクをクリップボードへコピー\n選択されているトランクをクリップボードへコピー"},
    {kCopyTrunkTree, "子供も一緒に", "これ以下をクリップボードへ\nこれ以下をクリップボードへ"},
    {kCopyPart, "パーツだけ", ""},
    {kCopyOffsetHint, "＋SHIFTでオフセット残す", ""},
});
constexpr auto kPlaceMenu = std::to_array<MenuEntry>({
    {kPlaceAtPoint, "この位置に", ""},
    {kPlaceAtOrigin, "原点位置に", "クリップボードから図形を貼り付ける\n図形ペースト"},
    {kPutPart, "パーツだけ", ""},
});
// The entries follow the order of work: register a face, move the trunk or the part onto another
// face, undo. Both moves have the same string, so only the labels tell them apart.
constexpr auto kFaceAlignMenu = std::to_array<MenuEntry>({
    {kFaceAlignRegister, "この面を登録", ""},
    kSeparator,
    {kFaceAlignMoveTrunk, "トランクを移動", "選択された面をこの面に合わせます\n面合わせ"},
    {kFaceAlignMoveParts, "パーツを移動", "選択された面をこの面に合わせます\n面合わせ"},
    {kFaceAlignUndo, "元に戻す", "最初の位置の戻します。\n戻す"},
});
// The three deletions widen step by step, from one face to the leaves to the whole trunk.
constexpr auto kImageMenu = std::to_array<MenuEntry>({
    {kTakeFaceImage, "取得する", ""},
    {kPasteFaceImage, "張り付ける", ""},
    {kDeleteFaceImage, "この面だけ削除", ""},
    {kDeleteLeavesImages, "リーブス内全削除", ""},
    {kDeleteTrunkImages, "トランク内全削除", ""},
});
// The ranges widen from one face to the whole data.
constexpr auto kPasteRangeMenu = std::to_array<MenuEntry>({
    {kPasteRangeFace, "面だけ", ""},
    {kPasteRangeItem, "リーブスだけ", ""},
    {kPasteRangeTrunk, "トランクだけ", ""},
    {kPasteRangeModel, "データ全体", ""},
});
constexpr auto kCadMenu = std::to_array<MenuEntry>({
    {kSendCadData, "データを送る（コピー）", ""},
    {kReceiveCadData, "データを受け取る(置く)", "クリップボードの３Ｄテキストをダウン"},
});
constexpr auto kHideMenu = std::to_array<MenuEntry>({
    {kHideTrunk, "トランクだけ", "これだけを非表示\nこれだけを非表示"},
    {kHideTrunkTree, "子供も", "これ以下を非表示\nこれ以下を非表示"},
    {kHideLayer, "#Layer", ""},
    {kHideByType, "#type", ""},
    {kHideByParty, "#party", ""},
    {kHideByName, "#name", ""},
});
constexpr auto kCreateMenu = std::to_array<MenuEntry>({
    {kCreateTrunk, "トランク", "トランクを新規に作成する\nトランクを新規に作成する"},
    {kAddPart, "パーツ", "このトランクに部品を追加します\nこのトランクに部品を追加します"},
});
// kDeleteTrunkTree has a prompt but no tooltip, as its string has no newline.
constexpr auto kDeleteMenu = std::to_array<MenuEntry>({
    {kDeleteTrunk, "トランクだけ", "トランクを削除\nトランクを削除"},
    {kDeleteTrunkTree, "子供も削除", "削除（物品）これ以下全部"},
    {kDeletePart, "パーツだけ", "この部品を削除します\nこの部品を削除します"},
});
constexpr auto kReferMenu = std::to_array<MenuEntry>({
    {kExpandReferFirst, "最初の1つだけ", ""},
    {kExpandRefer, "子供も", "これ以下の参照図形を展開"},
});
// Lies two levels below the object popup, by way of kOtherMenu. first_command(kOtherMenu) meets a
// title with id 0, descends here and returns kSelectSwitchOn, 32893.
constexpr auto kSelectSwitchMenu = std::to_array<MenuEntry>({
    {kSelectSwitchOn, "ON", "選択スイッチをＯＮにします"},
    {kSelectSwitchOff, "OFF", "選択スイッチをＯＦＦにします"},
    kSeparator,
    {kSelectSwitchAllOff, "ALL OFF", "選択スイッチを全てＯＦＦにします"},
});
// The entry labelled as having no colour carries kSiteState5; kSiteStateNone isn't listed, so its
// command string is empty.
constexpr auto kSiteMenu = std::to_array<MenuEntry>({
    {kSiteState1, "１．準備　緑", ""},
    {kSiteState2, "２．開始　赤", ""},
    {kSiteState3, "３．終了　黄", ""},
    {kSiteState4, "４．完了　青", ""},
    {kSiteState5, "5．色なし", ""},
    {kShowSiteState, "管理データ表示", ""},
});
constexpr auto kOtherMenu = std::to_array<MenuEntry>({
    {0, "選択スイッチ", "", kSelectSwitchMenu},
    {0, "現場管理", "", kSiteMenu},
});
// Titles of submenus have id 0 and an empty string, so they have no prompt of their own; the
// commands are in the tables above.
constexpr auto kObjectPopup = std::to_array<MenuEntry>({
    {kSelectPicked, "選択する", "これを選択\nこれを選択"},
    kSeparator,
    {0, "視点変更", "", kLookMenu},
    kSeparator,
    {0, "オブジェクトをコピー", "", kCopyMenu},
    {0, "オブジェクトを置く", "", kPlaceMenu},
    {0, "面合わせ移動", "", kFaceAlignMenu},
    kSeparator,
    {0, "イメージ", "", kImageMenu},
    {0, "貼り付け範囲モード", "", kPasteRangeMenu},
    {kDropSizeSwitch, "サイズ指定", ""},
    kSeparator,
    {0, "TOB-CAD", "", kCadMenu},
    kSeparator,
    {0, "非表示", "", kHideMenu},
    {kShowAll, "全部表示", ""},
    kSeparator,
    {0, "オブジェクト作成", "", kCreateMenu},
    {0, "オブジェクト削除", "", kDeleteMenu},
    kSeparator,
    {0, "refer展開", "", kReferMenu},
    kSeparator,
    {0, "その他", "", kOtherMenu},
});

// Searched last by find_menu_entry. Both strings are empty, so these commands show no prompt.
constexpr auto kMovePopup = std::to_array<MenuEntry>({
    {kMoveDone, "移動おわり", ""},
    {kPutOnFace, "ここに乗せる", ""},
});

// Strings of the commands that only buttons carry.
constexpr auto kButtonStrings = std::to_array<MenuEntry>({
    {kViewAround, "", "回り込み JCOM_VIEW_AROUND\n回り込み JCOM_VIEW_AROUND"},
    {kViewWalk, "", "前後左右の歩行 JCOM_VIEW_WALK\n前後左右の歩行 JCOM_VIEW_WALK"},
    {kViewHead, "", "首を回して見渡す JCOM_VIEW_HEAD\n首を回して見渡す JCOM_VIEW_HEAD"},
    {kViewCenter, "", "押された位置を見る JCOM_VIEW_CENTER\n押された位置を見る JCOM_VIEW_CENTER"},
    {kViewFromSky, "", ""},
    {kDisplayMax, "", "最大表示 JCOM_DISP_MAX\n最大表示 JCOM_DISP_MAX"},
    {kDisplayRedraw, "", "再描画\n再描画"},
    {kAxisDisplay, "", "座標軸表示\n座標軸表示"},
    {kLinkEyeToObject, "", "オブジェクトとアイ機能の連動\nオブジェクトとアイ機能の連動"},
    {kClearSelection, "", "選択を解除する\n選択を解除する"},
    {kColouringNone, "", ""},
    {kColouringTranslucent, "", "半透明で表示 OM_DISP_TRANCEPARENT\n半透明で表示 OM_DISP_TRANCEPARENT"},
    {kWireDisplay, "", "ワイヤーで表示(I) JCOM_DISP_WIRE\nワイヤーで表示(I) JCOM_DISP_WIRE"},
    {kActionItemsDisplay, "", "アクションリーブスの表示(Z)\nアクションリーブスの表示(Z)"},
    {kColouringSelected, "", "選択を赤、その他を超半透明で表示\n選択を赤、その他を超半透明で表示"},
    {kColouringChildren, "", "選択と子供を赤、その他を超半透明\n選択と子供を赤、その他を超半透明"},
    {kColouringFamily, "", "親を黄、選択を赤、子を緑、その他超半透明\n親を黄、選択を赤、子を緑、その他超半透明"},
    {kDropReplacesReferences, "",
     "ドロップしてレファー参照オブジェクトを取り替える\nドロップしてレファー参照オブジェクトを取り替える"},
    {kActionsOff, "", ""},
    {kPlayStop, "", "タイマーアクション停止 JCOM_PLAY_STOP\nタイマーアクション停止 JCOM_PLAY_STOP"},
    {kWanderingCamera, "", "ふらふら見て回る JCOM_VIEW_TSUBAME\nふらふら見て回る JCOM_VIEW_TSUBAME"},
    {kAlignWindows, "", "ウィンドウの整列\nウィンドウの整列"},
    {kOneWindowLayout, "", "ウィンドウ配置の最大化\nウィンドウ配置の最大化"},
    {kFollowFrame, "", "子窓相対位置固定\n子窓相対位置固定"},
    {kFastViewUpdate, "", "高速内部ビューデータ更新\n高速内部ビューデータ更新"},
    {kInterferenceCheck, "", "干渉チェック\r\n干渉チェック"},
    {kStartHitActions, "", "h;start=start(start)\nヒット h;start=start(start)"},
    {kMoveReferTrunk, "", "参照トランクの移動\n参照トランクの移動"},
    {kMoveTrunk, "", "トランクの移動\nトランクの移動"},
    {kMoveItem, "", "リーブスの移動\nリーブスの移動"},
    {kMoveImage, "", "イメージの移動"},
    {kToolPlane, "", ""},
    {kToolAlongX, "", "前後左右に移動 JCOM_MTXY\n前後左右に移動 JCOM_MTXY"},
    {kToolAlongY, "", ""},
    {kToolUpDown, "", "上下移動 JCOM_MTZ\n上下移動 JCOM_MTZ"},
    {kRotateX, "", "Ｘ軸廻りに回転 JCOM_RTX\nＸ軸廻りに回転 JCOM_RTX"},
    {kRotateY, "", "Ｙ軸廻りに回転 JCOM_RTY\nＹ軸廻りに回転 JCOM_RTY"},
    {kRotateZ, "", "Ｚ軸廻りに回転 JCOM_RTZ\nＺ軸廻りに回転 JCOM_RTZ"},
    {kBaseCoordinates, "", "ベース座標\nベース座標"},
    {kRecordStart, "", "ＲＥＣ開始\nＲＥＣ開始"},
    {kRecordStill, "", "１秒間の静止記録\n１秒間の静止記録"},
    {kRecordOneShot, "", "ワンショット\nコマ撮り"},
    {kRecordPause, "", "記録中断\n記録中断"},
    {kRecordStop, "", "記録終了\n記録終了"},
    {kRecordFormat, "", "記録の仕方の設定\n記録の仕方の設定"},
});

// A 0 parts two groups of buttons. kRotateY is also on the operation bar, so code that keeps one
// button per id would lose one of the two.
constexpr auto kStandardButtons = std::to_array<int>(
    {kFileNew, kFileOpen, kFileSave, 0, kEditCut, kEditCopy, kEditPaste, 0, kFilePrint, 0, kAppAbout, kRotateY});

// The zeros form the groups, not the line breaks: the first group has three buttons, the second
// five, from kViewCenter to kAxisDisplay.
constexpr auto kViewChangeButtons = std::to_array<int>(
    {kViewAround,      kViewWalk,          kViewHead,       0,
     kViewCenter,      kViewFromSky,       kDisplayMax,     kDisplayRedraw,
     kAxisDisplay,     0,                  kLinkEyeToObject, kClearSelection,
     0,                kColouringNone,     kColouringTranslucent, kWireDisplay,
     kActionItemsDisplay, 0,               kColouringSelected, kColouringChildren,
     kColouringFamily, 0,                  kDropReplacesReferences, kActionsOff,
     kPlayStop,        kWanderingCamera,   0,               kAlignWindows,
     kOneWindowLayout, kFollowFrame,       0,               kFastViewUpdate,
     kInterferenceCheck, kStartHitActions});

// None of these commands is in a menu, so their texts come from kButtonStrings; a new button needs
// an entry there to have a tooltip.
constexpr auto kOperationButtons = std::to_array<int>({kMoveReferTrunk, kMoveTrunk, kMoveItem, kMoveImage, 0,
                                                       kToolPlane, kToolAlongX, kToolAlongY, kToolUpDown, kRotateX,
                                                       kRotateY, kRotateZ, 0, kBaseCoordinates});

// Listed one by one because the button order differs from the order of the ids.
constexpr auto kRecordButtons =
    std::to_array<int>({kRecordStart, kRecordStill, kRecordOneShot, kRecordPause, kRecordStop, 0, kRecordFormat});

// The number is the bar's resource, not a command id, so it must not be looked up among the
// commands.
constexpr auto kToolbars = std::to_array<ToolbarTable>({
    {128, "ﾂｰﾙ ﾊﾞｰ", kStandardButtons},
    {198, "視線変更 ﾊﾞｰ", kViewChangeButtons},
    {162, "操作 ﾊﾞｰ", kOperationButtons},
    {192, "ＲＥＣ ﾊﾞｰ", kRecordButtons},
});

// One id may have several keys, so a search from id to key can meet more than one entry. Each key
// stands here only once.
constexpr auto kAccelerators = std::to_array<AcceleratorEntry>({
    {"Ctrl+N", kFileNew},
    {"Ctrl+O", kFileOpen},
    {"Ctrl+S", kFileSave},
    {"Ctrl+P", kFilePrint},
    {"Ctrl+Z", kEditUndo},
    {"Alt+Backspace", kEditUndo},
    {"Ctrl+X", kEditCut},
    {"Shift+Del", kEditCut},
    {"Ctrl+C", kEditCopy},
    {"Ctrl+Ins", kEditCopy},
    {"Ctrl+V", kEditPaste},
    {"Shift+Ins", kEditPaste},
    {"F6", kNextPane},
    {"Shift+F6", kPreviousPane},
});

// Searches depth first in table order, entering a submenu before going on to the next entry. For
// 32893 it goes from kObjectPopup into kOtherMenu and from there into kSelectSwitchMenu. The
// result points into the constant tables, so nobody owns or frees it.
const MenuEntry* find_in(std::span<const MenuEntry> entries, int id) {
  for (const MenuEntry& entry : entries) {
    // The separator test matters only for id 0, which would otherwise match the first separator. A
    // submenu title still matches 0, so callers asking for a command pass another id.
    if (entry.id == id && !entry.is_separator()) return &entry;
    if (entry.is_submenu())
      if (const MenuEntry* found = find_in(entry.submenu, id)) return found;
  }
  return nullptr;
}

}  // namespace

std::span<const MenuTable> main_menu_table() { return kMenus; }
// The table is returned by value, but its span refers to the static array, so the temporary may
// go.
MenuTable object_popup_table() { return {"トランクの追加や削除", kObjectPopup}; }
MenuTable move_popup_table() { return {"", kMovePopup}; }
std::span<const ToolbarTable> toolbar_tables() { return kToolbars; }
std::span<const AcceleratorEntry> accelerator_table() { return kAccelerators; }

const MenuEntry* find_menu_entry(int id) {
  // Without this, 0 would find the first submenu title, the image printing entry of kProcessMenu,
  // as if it were a command.
  if (id == 0) return nullptr;
  for (const MenuTable& menu : kMenus)
    if (const MenuEntry* found = find_in(menu.entries, id)) return found;
  if (const MenuEntry* found = find_in(kObjectPopup, id)) return found;
  return find_in(kMovePopup, id);
}

// A menu or popup entry hides a button string of the same id, even when the entry's own string is
// empty. An unknown id gives an empty view.
std::string_view command_string(int id) {
  if (const MenuEntry* entry = find_menu_entry(id)) return entry->string;
  if (const MenuEntry* entry = find_in(kButtonStrings, id)) return entry->string;
  return {};
}

std::string_view command_prompt(int id) {
  std::string_view prompt = command_string(id);
  // With no newline, find gives npos and substr keeps the whole string.
  prompt = prompt.substr(0, prompt.find('\n'));
  // The string of kInterferenceCheck has "\r\n" between its halves, so the cut at the newline
  // leaves a carriage return behind.
  if (prompt.ends_with('\r')) prompt.remove_suffix(1);
  return prompt;
}

std::string_view command_tooltip(int id) {
  const std::string_view string = command_string(id);
  const std::size_t cut = string.find('\n');
  // The npos test is needed: npos + 1 wraps to 0, and substr would then give the whole prompt as
  // the tooltip.
  return cut == std::string_view::npos ? std::string_view{} : string.substr(cut + 1);
}

// Works on any list of entries, skipping separators, and returns 0 for an empty one.
int first_command(std::span<const MenuEntry> entries) {
  for (const MenuEntry& entry : entries) {
    if (entry.id != 0) return entry.id;
    // The first submenu met decides the result, and later entries aren't tried even if it yields
    // 0. This relies on each submenu holding a command, as the tables here do.
    if (entry.is_submenu()) return first_command(entry.submenu);
  }
  return 0;
}
