// Registration of the panels' windows and commands.
#include "panels/install/panels_install.h"

#include <memory>

#include "panels/attribute/prop_window.h"
#include "panels/excom/excom_window.h"
#include "panels/interference/kansyou_dialog.h"
#include "panels/lights/light_window.h"
#include "panels/pose/pose_window.h"
#include "panels/search/barcode_window.h"
#include "panels/tree/tree_window.h"
#include "shell/commands.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/slots/tool_window_factories.h"
#include "shell/window_slots.h"
#include "xview/core/xview.h"

namespace {

// The view's attribute-key list made afresh: the selected ledger's fields,
// or the system keys and the model's attribute names.
std::vector<std::string> attribute_keys(MainView& view) {
  // Dereferences the view's XView unchecked, so it must exist by the time this runs;
  // OnInterferenceCheck tests for it before handing this function on.
  XView& xview = *view.xview();
  // MakeAttributeKeyList leaves its result in the XView's attribute_columns, so it has to run
  // before the return below, which hands out a copy that later rebuilds cannot change.
  view.MakeAttributeKeyList(xview.GetTrunk(0));
  return xview.attribute_columns;
}

}  // namespace

// Each maker gives nullptr when the context has no XView, so its slot gets no window then. The
// makers that need more than the context reach the MainView through the frame and have a reduced
// form for when there is none.
void register_panel_windows() {
  register_tool_window(kSlotSearch, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    // The cast gives null for a frame that is not a MainFrame, and view then stays null too.
    auto* frame = dynamic_cast<MainFrame*>(context.frame);
    MainView* view = frame != nullptr ? frame->view() : nullptr;
    SearchForm::KeyList keys;
    if (view != nullptr) {
      // The list is made again on every call, so it follows the current selection and model. The
      // lambda holds a bare pointer, so the view must outlive the window.
      keys = [view] { return attribute_keys(*view); };
    } else {
      // Without a view nothing rebuilds the list, and the columns are returned as they stand. The
      // pointer itself is captured because the context reference need not outlast this call.
      keys = [xview = context.xview] { return xview->attribute_columns; };
    }
    return std::make_unique<CBarCode>(context, std::move(keys));
  });
  register_tool_window(kSlotPose, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    return std::make_unique<CDLGPOSE>(context);
  });
  register_tool_window(kSlotAttribute, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    auto* frame = dynamic_cast<MainFrame*>(context.frame);
    MainView* view = frame != nullptr ? frame->view() : nullptr;
    CProp::Committed committed;
    // Without a view the callback stays empty and the ledger pointer below is null.
    if (view != nullptr)
      committed = [view](int trunk) { view->BroadcastRefresh(JCOM_REFRESH_TREE, trunk, 2, 0, 0, 0, 0, 0, 0, 0); };
    return std::make_unique<CProp>(context, view != nullptr ? &view->ledgers() : nullptr, std::move(committed));
  });
  register_tool_window(kSlotTree, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    auto* frame = dynamic_cast<MainFrame*>(context.frame);
    MainView* view = frame != nullptr ? frame->view() : nullptr;
    Ctree::KeyList keys;
    if (view != nullptr) keys = [view](XTrunk* trunk) { view->MakeAttributeKeyList(trunk); };
    return std::make_unique<Ctree>(context, std::move(keys));
  });
  register_tool_window(kSlotLight, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    return std::make_unique<CLIGHTING_DLG>(context);
  });
  register_tool_window(kSlotExcom, [](const ToolWindowContext& context) -> std::unique_ptr<ToolWindow> {
    if (context.xview == nullptr) return nullptr;
    return std::make_unique<CExcmdGLG>(context);
  });
}

void OnInterferenceCheck(MainView& view) {
  if (view.xview() == nullptr) return;
  // The settings go in by reference, so accepted values are still there at the next check.
  // Capturing view by reference is enough, as both lambdas are used only while this call runs.
  run_interference_command(
      *view.xview(), view.interference_settings, [&view] { return attribute_keys(view); },
      [&view](KansyouForm& form) { return run_kansyou_dialog(form, &view); });
}

void register_panel_commands(MainFrame& frame) {
  // The view is looked up at each run of the command, not at registration, so the command does
  // nothing while the frame has no view. The frame must outlive its command table's entries.
  frame.commands().Add(cmd::kInterferenceCheck, [&frame] {
    if (MainView* view = frame.view()) OnInterferenceCheck(*view);
  });
}
