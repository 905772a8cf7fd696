#include "shell/quit_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>

namespace {

int g_pipe[2] = {-1, -1};
QPointer<QSocketNotifier> g_notifier;

void on_signal(int) {
  const char byte = 1;
  // Only async-signal-safe work here: the UI thread reads the pipe.
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

// Closes the open modal dialogs as by their Cancel, the innermost first;
// false when none was open.
bool cancel_modal_dialogs() {
  bool any = false;
  while (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
    any = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal.data())) dialog->reject();
    else modal->close();
    // One that stays open is hidden all the same, so that its loop ends.
    if (modal != nullptr && modal->isVisible()) modal->hide();
  }
  return any;
}

// The window's close comes only once no modal dialog is left: each
// dialog's caller first takes its Cancel and returns, so nothing it does
// afterwards runs under a closed frame, and no dialog keeps the run alive.
void close_after_dialogs(const QPointer<QWidget>& window) {
  if (window == nullptr) return;
  if (cancel_modal_dialogs()) {
    QTimer::singleShot(0, window, [window] { close_after_dialogs(window); });
    return;
  }
  window->close();
}

}  // namespace

void close_on_quit_signals(QWidget* window) {
  if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
  delete g_notifier;
  g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, window);
  QObject::connect(g_notifier, &QSocketNotifier::activated, window, [window = QPointer<QWidget>(window)] {
    char byte = 0;
    [[maybe_unused]] const ssize_t n = ::read(g_pipe[0], &byte, 1);
    close_after_dialogs(window);
  });
}
