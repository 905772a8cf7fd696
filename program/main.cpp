// kobu: the program.
#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "panels/install/panels_install.h"
#include "platform/clipboard/qt_clipboard_store.h"
#include "platform/file_size_signal.h"
#include "platform/heap_pages.h"
#include "platform/qt/cursors.h"
#include "platform/qt/desktop_opener.h"
#include "platform/qt/media_sound.h"
#include "platform/window/qt_message_pump.h"
#include "shell/goods/goods_install.h"
#include "shell/first_frame_report.h"
#include "shell/drive_settings.h"
#include "shell/kobu_app.h"
#include "shell/main_frame.h"
#include "shell/program_paths.h"
#include "shell/qt_prompter.h"
#include "shell/qt_translation.h"
#include "shell/quit_signals.h"
#include "shell/settings_file.h"

int main(int argc, char** argv) {
  // Under a file-size limit a save fails and says so; the edits stay.
  platform::ignore_file_size_signal();
  platform::restart_with_large_heap_pages(argv);
  QApplication qt(argc, argv);
  install_qt_japanese();
  // Tests, fuzz targets and benchmarks keep the clipboard in the process.
  platform::DesktopClipboard clipboard;
  platform::QtMessagePump pump;
  QtPrompter prompter;
  platform::set_prompter(&prompter);
  platform::qt::install_cursor_backend();
  platform::qt::DesktopOpener opener;
  platform::set_desktop_shell(&opener);
  platform::qt::MediaSound sound;
  platform::set_sound_player(&sound);
  {
    // A file on the command line is named as models name it, through the
    // [drives] map, so the map is read first.
    SettingsFile settings;
    load_drive_map(settings.ini);
  }
  std::vector<std::string> args;
  // The bytes as given (Qt has taken its own options out): a file name
  // that is not UTF-8 is carried whole, where a QString would lose it.
  for (int i = 1; i < argc; ++i) args.push_back(stored_path(std::filesystem::absolute(argv[i])));
  int status = 0;
  register_panel_windows();
  register_goods_windows();
  {
    KobuApp app;
    if (app.InitInstance(args) == 0) {
      status = 1;
    } else {
      register_panel_commands(*app.frame());
      app.StartRemoteControl();
      close_on_quit_signals(app.frame());
      report_first_frame_when_asked(*app.frame());
      status = QApplication::exec();
    }
  }
  platform::set_sound_player(nullptr);
  platform::set_desktop_shell(nullptr);
  platform::set_prompter(nullptr);
  return status;
}
