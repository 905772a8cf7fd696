#pragma once
// A loop that runs without processing events (a long check drawing its own
// progress) never sees the event filter record a key. Before it reads the
// key state it asks for a poll: the installed one brings the state up to
// date from the window system without dispatching any event. Without one
// the recorded or injected state stands. UI thread only.

#include <functional>

namespace platform {

using KeyPoll = std::function<void()>;

// Installs the poll (an empty one removes it) and returns the one it
// replaces.
KeyPoll set_key_poll(KeyPoll poll);
// Runs the installed poll, if any.
void poll_keys();

}  // namespace platform
