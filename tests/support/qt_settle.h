#pragma once
// Waits in a test on a real display: lets Qt work until a condition holds,
// or until the wait deadline passes, which only a fault reaches.

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

#include "tests/support/wait_deadline.h"

namespace test_support {

inline bool settle(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  const auto limit = std::chrono::milliseconds(kWaitDeadline).count();
  while (!done() && timer.elapsed() < limit) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace test_support
