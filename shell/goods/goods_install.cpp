/*
 * Puts window factories into two tool window slots and hands an open fixtures window a new base
 * folder on request. Either factory gives null when its context has no xview. The fixtures window
 * gets a function rather than a path, so its base folder is worked out from the current state at
 * each call, while the refresh functions pass it a finished folder.
 */
#include "shell/goods/goods_install.h"

#include <memory>

#include "shell/goods/fixtures_store.h"
#include "shell/goods/goods_browser.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "xview/core/xview.h"

namespace {

std::string base_folder_of(const MainView& view) {
  return FixturesBaseFolder(view.xview()->model_folder, view.shared_folder, view.IsLoggedIn());
}

}  // namespace

void register_goods_windows() {
  register_tool_window(kSlotFixtures, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    auto* frame = dynamic_cast<MainFrame*>(context.frame);
    MainView* view = frame != nullptr ? frame->view() : nullptr;
    CDLG_BIHIN::BaseFolderSource source;
    if (view != nullptr) {
      // The view is captured as a plain pointer, so it must outlive the window's use of this
      // function.
      source = [view] { return base_folder_of(*view); };
    } else {
      // Without a main view there is no shared folder or login to ask, so only the model folder
      // counts.
      source = [xview = context.xview] { return FixturesBaseFolder(xview->model_folder, "", false); };
    }
    return std::make_unique<CDLG_BIHIN>(context, std::move(source));
  });
  register_tool_window(kSlotGoods, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    return std::make_unique<CBuppin>(context);
  });
}

void refresh_fixtures_store(MainView& view) {
  // base_folder_of reads through the xview pointer, so a view without one must stop here.
  if (view.xview() == nullptr) return;
  refresh_fixtures_store(view, base_folder_of(view));
}

void refresh_fixtures_store(MainView& view, const std::string& base_folder) {
  // An empty slot or a window of another type casts to null and is passed over.
  if (auto* store = dynamic_cast<CDLG_BIHIN*>(view.tool_windows()[kSlotFixtures].window.get()))
    store->SetBaseFolder(base_folder);
}
