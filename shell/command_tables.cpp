#include "shell/command_tables.h"

#include <array>

#include "shell/commands.h"

namespace {

constexpr auto kFileMenu = std::to_array<MenuEntry>({
    {cmd::kFileNew, "新規作成(&N)\tCtrl+N", "新規にﾌｧｲﾙを作成", "新規ﾌｧｲﾙ"},
    {cmd::kFileOpen, "開く(&O)...\tCtrl+O", "既存のﾌｧｲﾙを開く", "開く"},
    {cmd::kFileSave, "上書き保存(&S)\tCtrl+S", "作業中のﾌｧｲﾙを上書きして保存", "保存"},
    {cmd::kFileSaveAs, "名前を付けて保存(&A)...", "作業中のﾌｧｲﾙを新しい名前で保存", "名前をつけて保存"},
    {cmd::kSaveGathered, "1ッ箇所にまとめて保存", "参照をまとめて、1ッ箇所または1ファイルで保存する", ""},
    {0, "", "", ""},
    {cmd::kSavePersonalData, "個人別データ登録", "個人別データ登録", ""},
    {cmd::kOpenPersonalDataAdd, "個人データを追加で開く", "個人データを追加で開く", ""},
    {0, "", "", ""},
    {cmd::kRecentFirst, "", "", ""},
    {0, "", "", ""},
    {cmd::kAppExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示", "終了"},
});

constexpr auto kViewMenu = std::to_array<MenuEntry>({
    {cmd::kViewToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)", "ﾂｰﾙ ﾊﾞｰの 表示/非表示", "ﾂｰﾙ ﾊﾞｰの表示切り替え"},
    {cmd::kViewChangeBar, "視線変更 ﾊﾞｰ", "視線変更", ""},
    {cmd::kOperationBar, "操作 ﾊﾞｰ", "操作のメインツールバー", ""},
    {cmd::kRecordBar, "ＲＥＣ ﾊﾞｰ", "レコードツールバー", ""},
    {cmd::kViewStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "ｽﾃｰﾀｽ ﾊﾞｰの 表示/非表示", "ｽﾃｰﾀｽ ﾊﾞｰの表示切り替え"},
});

constexpr auto kHelpMenu = std::to_array<MenuEntry>({
    {cmd::kAppAbout, "ﾊﾞｰｼﾞｮﾝ情報 と　キー操作", "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示", "ﾊﾞｰｼﾞｮﾝ情報"},
});

constexpr auto kMenus = std::to_array<MenuTable>({
    {"ﾌｧｲﾙ(&F)", kFileMenu},
    {"表示(&V)", kViewMenu},
    {"ﾍﾙﾌﾟ(&H)", kHelpMenu},
});

constexpr auto kStandardButtons =
    std::to_array<int>({cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave, 0, cmd::kAppAbout});

constexpr auto kToolbars = std::to_array<ToolbarTable>({
    {128, "ﾂｰﾙ ﾊﾞｰ", kStandardButtons},
    {198, "視線変更 ﾊﾞｰ", {}},
    {162, "操作 ﾊﾞｰ", {}},
    {192, "ＲＥＣ ﾊﾞｰ", {}},
});

constexpr auto kAccelerators = std::to_array<AcceleratorEntry>({
    {"Ctrl+N", cmd::kFileNew},
    {"Ctrl+O", cmd::kFileOpen},
    {"Ctrl+S", cmd::kFileSave},
});

}  // namespace

std::span<const MenuTable> main_menu_table() { return kMenus; }
std::span<const ToolbarTable> toolbar_tables() { return kToolbars; }
std::span<const AcceleratorEntry> accelerator_table() { return kAccelerators; }

const MenuEntry* find_menu_entry(int id) {
  for (const MenuTable& menu : kMenus)
    for (const MenuEntry& entry : menu.entries)
      if (entry.id == id && id != 0) return &entry;
  return nullptr;
}
