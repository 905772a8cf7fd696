/*
 * Keeps one replaceable callback in a function-local static and calls it on request when one is
 * set.
 */
#include "platform/key_poll.h"

#include <utility>

namespace platform {
namespace {

KeyPoll& installed() {
  static KeyPoll poll;
  return poll;
}

}  // namespace

KeyPoll set_key_poll(KeyPoll poll) { return std::exchange(installed(), std::move(poll)); }

void poll_keys() {
  if (installed()) installed()();
}

}  // namespace platform
