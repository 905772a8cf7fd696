/*
 * Sends questions to one process-wide prompter, at first a console object that cannot ask and so
 * works out its answer from the style bits alone.
 */
#include "platform/prompts.h"

#include "platform/text_codec.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

class ConsolePrompter final : public Prompter {
 public:
  int message_box(std::string_view text, std::string_view caption, unsigned style) override {
    const std::string line = cp932_to_utf8(caption) + ": " + cp932_to_utf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return default_answer(style);
  }
};

ConsolePrompter console;
std::atomic<Prompter*> current{&console};

}  // namespace

int default_answer(unsigned style) {
  // Rows are button sets, columns the default button. Shorter sets repeat their last button, so
  // column 2 holds the last one in each row, which last_answer relies on.
  static constexpr int kButtons[6][3] = {
      {kIdOk, kIdOk, kIdOk},
      {kIdOk, kIdCancel, kIdCancel},
      {kIdAbort, kIdRetry, kIdIgnore},
      {kIdYes, kIdNo, kIdCancel},
      {kIdYes, kIdNo, kIdNo},
      {kIdRetry, kIdCancel, kIdCancel},
  };
  const unsigned set = style & kMbButtonsMask;
  // kMbYesNo | kMbDefaultButton2 is 0x104: row 4, column 1, so kIdNo.
  const unsigned which = (style & kMbDefaultMask) >> 8;
  if (set > 5 || which > 2) return kIdOk;
  return kButtons[set][which];
}

int last_answer(unsigned style) { return default_answer((style & ~kMbDefaultMask) | kMbDefaultButton3); }

bool Prompter::choose_colour(int, const std::array<int, 16>&, int*) { return false; }

Prompter& prompter() { return *current.load(std::memory_order_acquire); }

// Null never reaches current, so prompter() can dereference it untested.
void set_prompter(Prompter* p) { current.store(p ? p : &console, std::memory_order_release); }

}  // namespace platform
