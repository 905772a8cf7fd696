#include "lib3d/model/timed_loop.h"

#include "lib3d/math/o3du_math_camera.h"
#include "platform/clock.h"
#include "platform/window/message_queue.h"

#include <atomic>

namespace {

std::atomic<O3duSleeper> g_sleeper{nullptr};

}  // namespace

void O3duSetSleeper(O3duSleeper sleeper) { g_sleeper.store(sleeper); }

std::uint32_t O3duMilliseconds() {
  const platform::Clock& c = platform::clock();
  return static_cast<std::uint32_t>(c.counter() * 1000 / c.counter_frequency());
}

void O3duSleep(int milliseconds) {
  if (O3duSleeper sleeper = g_sleeper.load(); sleeper != nullptr) {
    sleeper(milliseconds);
    return;
  }
  // A posted message ends the wait early: the loops look at it at once.
  platform::wait_for_message(std::chrono::milliseconds(milliseconds));
}
