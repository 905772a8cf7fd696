// Commands that hand the view's picture on: to the clipboard and to the
// printer. File Print prints the picture as it is shown, as the
// image-print command does, rather than an empty page; its preview shows
// the page.
#include "shell/commands.h"
#include "shell/commands/view_commands.h"
#include "shell/main_view.h"
#include "shell/print_preview.h"
#include "xview/core/xview.h"

namespace {

constexpr int kBackgroundAsShown = -1;
constexpr int kBackgroundWhite = 0xFFFFFF;

}  // namespace

void register_capture_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  commands.Add(cmd::kEditCopy, [&v] { v.CopyImageToClipboard(); });
  for (const int id : {cmd::kPrintImageAsShown, cmd::kFilePrint})
    commands.Add(id, [&v] { v.PrintViewImage(kBackgroundAsShown); });
  commands.Add(cmd::kPrintPreview, [&view] { show_print_preview(view.QWidget::window()); });
  commands.Add(cmd::kPrintImageWhite, [&v] { v.PrintViewImage(kBackgroundWhite); });
  commands.Add(cmd::kStartHitActions, [&v] { v.StartHitActions(); });
}
