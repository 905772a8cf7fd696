#include "fuzz/view_under_fuzz.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clock.h"
#include "platform/memory_blocks.h"
#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/window/window.h"
#include "xview/core/xview.h"

namespace fuzz {
namespace {

// Messages are answered at once, so no input waits on a person.
struct SilentPrompter : platform::Prompter {
  int message_box(std::string_view, std::string_view, unsigned style) override {
    return platform::default_answer(style);
  }
};

struct ViewUnderFuzz {
  ViewUnderFuzz() {
    platform::set_prompter(&prompts);
    platform::set_clipboard_store(platform::make_memory_clipboard_store());
    platform::WindowDesc desc;
    desc.rect = {0, 0, 320, 240};
    desc.proc = [](platform::WindowHandle, platform::Message, platform::WParam, platform::LParam) {
      return platform::LResult{0};
    };
    owner = platform::create_window(desc);
    view = new XView(owner, nullptr);
  }
  // Before the application is made, which picks its platform once.
  bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
  int argc = 1;
  char name[8] = "fuzz";
  char* argv[2] = {name, nullptr};
  QGuiApplication app{argc, argv};
  SilentPrompter prompts;
  platform::WindowHandle owner = platform::WindowHandle::none;
  XView* view = nullptr;  // lives for the whole run
};

}  // namespace

XView& fresh_view() {
  static ViewUnderFuzz* state = new ViewUnderFuzz;
  XView& view = *state->view;
  view.ResetModel();
  view.SetModelFilePath((scratch_folder() + "model.fig").c_str(), 1);
  // No downloads: web references find no cache folder.
  view.work_folder[0] = '\0';
  // Copy lines multiply quickly; the read limit ends a read as it does a
  // preview's, after the line that passes it.
  view.m_xview_read_limit = 5000;
  // A small budget lets short inputs reach where a read is refused.
  view.read_session.budget = 20'000;
  // A save's preview picture renders the model in software, which took
  // seconds per input; the saved text is what a round trip compares.
  view.m_image_make_sw = 0;
  return view;
}

std::string_view stop_clock() {
  static platform::ManualClock stopped(*platform::from_local_time({2026, 1, 4, 1, 2, 3, 4, 5}));
  platform::set_clock(&stopped);
  return "z-20260101-020304-005-";
}

void put_clipboard_text(const std::uint8_t* data, std::size_t size) {
  const platform::MemHandle block = platform::mem_alloc(platform::kMemMoveable, size == 0 ? 1 : size);
  if (size > 0) std::memcpy(platform::mem_lock(block), data, size);
  if (size > 0) platform::mem_unlock(block);
  if (!platform::clipboard_open()) std::abort();
  platform::clipboard_empty();
  if (!platform::clipboard_set_data(platform::kClipText, block)) std::abort();
  platform::clipboard_close();
}

std::string on_scratch_drive(std::string_view name) {
  static const bool mapped = (platform::path_map().map_drive('K', scratch_folder()), true);
  static_cast<void>(mapped);
  return "K:\\" + std::string(name);
}

}  // namespace fuzz
