#pragma once
// A peer program of the X tests serves until the test closes its input, so
// it lives exactly as long as the test that reads its lines.
#include <QGuiApplication>
#include <QSocketNotifier>
#include <unistd.h>

inline int exec_until_input_ends(QGuiApplication& app) {
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &app] {
    char byte;
    if (read(STDIN_FILENO, &byte, 1) <= 0) {
      input.setEnabled(false);
      app.quit();
    }
  });
  return QGuiApplication::exec();
}
