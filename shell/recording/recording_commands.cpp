/*
 * Connects the recording, picture and settings commands to the view. The format and display
 * handlers copy the view's state into plain data, let settings_dialogs() run a dialog on it, and
 * apply the result only after OK. The window-size handler also goes through the settings file, and
 * the layout handler leaves the work to its form. register_recording_commands binds them all, with
 * state functions that read the view's recording fields when called.
 */
#include "shell/recording/recording_commands.h"

#include <QApplication>

#include "shell/text_fit.h"
#include "shell/commands.h"
#include "shell/main_view.h"
#include "shell/recording/avi_format_form.h"
#include "shell/recording/display_form.h"
#include "shell/recording/image_output.h"
#include "shell/recording/image_settings.h"
#include "shell/recording/settings_dialogs.h"
#include "shell/recording/view_client_size.h"
#include "shell/recording/window_layout_form.h"
#include "shell/recording/window_size_form.h"
#include "shell/recording/window_size_settings.h"
#include "shell/settings_file.h"
#include "xview/core/xview.h"

namespace {

// Qt stacks override cursors, so each set needs exactly one restore. The destructor restores on
// every way out of the scope, and the deleted copies keep a second object from restoring twice.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QWidget& frame_of(MainView& view) { return *view.QWidget::window(); }

void on_record_format(MainView& view) {
  XView& v = *view.xview();
  AviFormatData data = avi_format_from(v.capture);
  if (!settings_dialogs().RunAviFormat(data)) return;
  apply_avi_format(data, v.capture);
  // Resizes the frame so that the view's client area matches the accepted frame size.
  set_view_client_size(frame_of(view), view, v.capture.frame_width, v.capture.frame_height);
}

void on_record_image(MainView& view) {
  SettingsFile settings;
  record_image(*view.xview(), read_image_settings(settings.ini));
}

void on_window_size_settings(MainView& view) {
  XView& v = *view.xview();
  WindowSizeData data;
  {
    // This settings object ends before the dialog opens and another is built after OK, so none
    // lives through the modal wait.
    SettingsFile settings;
    read_auto_picture(settings.ini, v);
    data = window_size_data(read_image_settings(settings.ini), v);
  }
  if (!settings_dialogs().RunWindowSize(data)) return;
  SettingsFile settings;
  if (apply_window_size(data, settings.ini, v))
    set_view_client_size(frame_of(view), view, data.window_width, data.window_height);
  // Write() comes last, after apply_window_size has worked on the ini object.
  settings.Write();
}

void on_display_settings(MainView& view) {
  XView& v = *view.xview();
  DisplayData data = display_data_of(v);
  if (!settings_dialogs().RunDisplay(data)) return;
  apply_display_data(data, v);
  v.Redraw(0);
}

// Loading or recording happens while the dialog runs, so only the file name is left to keep.
// Closing with Enter also gets here and stores the name unchanged.
void on_window_layout(MainView& view) {
  WindowLayoutForm form(view.tool_windows(), view.last_layout_file);
  if (!settings_dialogs().RunWindowLayout(form)) return;
  copy_to_field(view.last_layout_file, form.name());
}

}  // namespace

void record_still(XView& v) {
  WaitCursor wait;
  // The cast cuts a fraction: a rate of 29.97 gives 29 frames, and a rate below 1 gives none.
  const int frames = static_cast<int>(v.frames_per_second);
  for (int i = 0; i < frames; ++i) {
    v.CaptureFrame();
    v.AdvanceRecordClock();
  }
}

// skip_frames is 0 only for this capture and clock step; the saved value is then put back for the
// frames that follow.
void record_one_shot(XView& v) {
  const int skipping = v.capture.skip_frames;
  v.capture.skip_frames = 0;
  v.CaptureFrame();
  v.AdvanceRecordClock();
  v.capture.skip_frames = skipping;
}

// The lambdas hold v and view by reference, so both must outlive the registered commands.
void register_recording_commands(CommandRegistry& commands, MainView& view) {
  XView& v = *view.xview();
  // idle and busy are opposites: during a recording idle gives {false, true} and busy gives {true,
  // false}.
  const auto idle = [&v] { return CommandState{v.recording == 0, v.recording != 0}; };
  const auto busy = [&v] { return CommandState{v.recording != 0, v.recording == 0}; };
  commands.Add(cmd::kRecordStart, [&v] { v.StartAviRecording(); }, idle);
  commands.Add(cmd::kAviStart, [&v] { v.StartAviRecording(); }, idle);
  commands.Add(cmd::kRecordStill, [&v] { record_still(v); }, busy);
  commands.Add(cmd::kRecordOneShot, [&v] { record_one_shot(v); });
  commands.Add(
      cmd::kRecordPause, [&v] { v.recording_paused = v.recording_paused != 0 ? 0 : 1; },
      [&v] {
        return CommandState{v.recording != 0, v.recording_paused != 0};
      });
  commands.Add(cmd::kRecordStop, [&v] { v.StopRecording(); }, busy);
  // Unlike kRecordStop, the first state value here is true whether or not a recording runs.
  commands.Add(
      cmd::kAviStop, [&v] { v.StopRecording(); }, [&v] { return CommandState{true, v.recording == 0}; });
  commands.Add(cmd::kRecordFormat, [&view] { on_record_format(view); }, idle);
  commands.Add(cmd::kRecordImage, [&view] { on_record_image(view); });
  commands.Add(cmd::kWindowSizeSettings, [&view] { on_window_size_settings(view); });
  commands.Add(cmd::kDisplaySettings, [&view] { on_display_settings(view); });
  commands.Add(cmd::kWindowLayout, [&view] { on_window_layout(view); });
}
