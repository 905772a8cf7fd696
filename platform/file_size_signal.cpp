/*
 * Sets SIGXFSZ to ignored only where its default action still stands, so a handler or an earlier
 * ignore is kept.
 */
#include "platform/file_size_signal.h"

#include <signal.h>

namespace platform {

void ignore_file_size_signal() {
  struct sigaction now{};
  if (::sigaction(SIGXFSZ, nullptr, &now) != 0) return;
  if ((now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler != SIG_DFL) return;
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
