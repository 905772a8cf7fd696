// The interference-check command's steps.
#include "panels/interference/interference_exchange.h"

#include "platform/prompts.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

// Ａ同士チェックしないで、Ｂを無効にすると、チェックするものが無くなります。
constexpr char kNothingToTest[] =
    "\x82\x60\x93\xaf\x8e\x6d\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xb5\x82\xc8\x82\xa2\x82\xc5\x81\x41"
    "\x82\x61\x82\xf0\x96\xb3\x8c\xf8\x82\xc9\x82\xb7\x82\xe9\x82\xc6\x81\x41"
    "\x83\x60\x83\x46\x83\x62\x83\x4e\x82\xb7\x82\xe9\x82\xe0\x82\xcc\x82\xaa\x96\xb3\x82\xad\x82\xc8\x82\xe8"
    "\x82\xdc\x82\xb7\x81\x42";

}  // namespace

void clear_interference_colours(XView& view) {
  for (int i = 1; i < view.TrunkCount(); ++i) {
    XTrunk* trunk = view.GetTrunk(i);
    // A trunk index may have no trunk behind it; such gaps are passed over.
    if (trunk == nullptr) continue;
    trunk->colour_override = 0;
    trunk->held_colour = 0;
    trunk->transparency_override = 0;
    // Comes after the three resets, so that the highlight is applied from the cleared values.
    view.ApplyTrunkHighlight(i, trunk);
  }
  view.Redraw(0);
}

void run_interference_command(XView& view, InterferenceSettings& settings, const KansyouForm::KeyList& keys,
                              const RunKansyouDialog& run) {
  KansyouForm form(view, keys);
  // The dialog works on a copy, so cancelling the first run leaves the caller's settings
  // untouched.
  form.state = settings;
  for (;;) {
    switch (run(form)) {
      case KansyouClosed::restore_colours:
        clear_interference_colours(view);
        return;
      case KansyouClosed::cancel:
        return;
      case KansyouClosed::ok:
        break;
    }
    // Stored before the test below, so values refused there remain in the settings even if the
    // next run is cancelled.
    settings = form.state;
    if (settings.a_against_a == 0 && settings.b_mode == 0) {
      platform::message_box(kNothingToTest, kKansyouErrorCaption, platform::kMbOk);
      // Runs the dialog again on the same form, whose state still holds the values just entered.
      continue;
    }
    XView::SetWaitCursor();
    view.CheckInterference(&settings);
    XView::RestoreCursor();
    return;
  }
}
