#pragma once
// The UI-thread half of remote control: a hidden window that lends a
// request's text to the clipboard under the format "exeldata-<n>" and
// sends the data message to the view window with itself as the requester.
// The view's first data message back is the answer.
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/remote/remote_frame.h"
#include "platform/window/window.h"

namespace platform::remote {

// The message a client sends to run a text and the view sends back with
// its answer values.
inline constexpr Message data_message = 0x5621;

class RemoteDesk {
 public:
  // On the UI thread.
  explicit RemoteDesk(WindowHandle view);
  ~RemoteDesk();
  RemoteDesk(const RemoteDesk&) = delete;
  RemoteDesk& operator=(const RemoteDesk&) = delete;

  WindowHandle window() const { return desk_; }
  // From any thread but the UI thread: runs the request on the UI thread
  // and waits for it. Nothing when the view gave no answer, the desk went
  // away or the time ran out.
  std::optional<Answer> submit(Request request, std::chrono::milliseconds timeout);

 private:
  struct Job;
  LResult on_message(Message m, WParam w, LParam l);
  void run(Job& job);

  WindowHandle view_;
  WindowHandle desk_ = WindowHandle::none;
  std::mutex mutex_;
  std::deque<std::shared_ptr<Job>> jobs_;
  std::optional<Answer> answer_;
};

}  // namespace platform::remote
