/*
 * Hands requests from other threads to the UI thread and brings the answers back. submit queues a
 * job, posts a message to the hidden window and waits on a future; the window's procedure empties
 * the queue, and run sends each request to the view and fulfils the job's promise. mutex_ guards
 * the queue alone, while answer_ needs no lock because it is used just in the window's procedure
 * and run.
 */
#include "platform/remote/remote_desk.h"

#include <cstring>
#include <future>
#include <string>

#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/window/message_queue.h"
#include "platform/window/registered_names.h"

namespace platform::remote {

// Shared by the waiting thread and the queue, so a submitter whose time ran out can leave while
// the UI thread still sets the promise.
struct RemoteDesk::Job {
  Request request;
  std::promise<std::optional<Answer>> done;
};

namespace {

constexpr Message kJobsWaiting = wm::user + 1;

bool lend_to_clipboard(unsigned format, const std::string& text) {
  if (!clipboard_open()) return false;
  MemHandle block = mem_alloc(kMemMoveable, text.size() + 1);
  void* bytes = mem_lock(block);
  bool placed = false;
  if (bytes != nullptr) {
    std::memcpy(bytes, text.data(), text.size());
    static_cast<char*>(bytes)[text.size()] = '\0';
    mem_unlock(block);
    placed = clipboard_set_data(format, block);
  }
  // Once placed, the block belongs to the clipboard; it is freed here just when it was not taken.
  if (!placed) mem_free(block);
  clipboard_close();
  return placed;
}

}  // namespace

RemoteDesk::RemoteDesk(WindowHandle view) : view_(view) {
  WindowDesc desc;
  desc.proc = [this](WindowHandle, Message m, WParam w, LParam l) { return on_message(m, w, l); };
  desk_ = create_window(desc);
}

RemoteDesk::~RemoteDesk() {
  // The window goes first so no further message starts a job; the jobs still queued then get an
  // empty answer, which wakes their submitters.
  destroy_window(desk_);
  const std::lock_guard lock(mutex_);
  for (const auto& job : jobs_) job->done.set_value(std::nullopt);
  jobs_.clear();
}

std::optional<Answer> RemoteDesk::submit(Request request, std::chrono::milliseconds timeout) {
  auto job = std::make_shared<Job>();
  job->request = std::move(request);
  auto answered = job->done.get_future();
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(job);
  }
  if (!post_message(desk_, kJobsWaiting)) {
    const std::lock_guard lock(mutex_);
    // The message never went out, so the job is taken back lest a later one run it.
    std::erase(jobs_, job);
    return std::nullopt;
  }
  // Running out of time does not cancel the job: it may still run, and its answer is dropped.
  if (answered.wait_for(timeout) != std::future_status::ready) return std::nullopt;
  return answered.get();
}

LResult RemoteDesk::on_message(Message m, WParam w, LParam l) {
  if (m == data_message) {
    // The first answer counts; later ones are ignored until run resets it.
    if (!answer_) answer_ = Answer{static_cast<std::int32_t>(w), static_cast<std::int32_t>(l)};
    return 0;
  }
  if (m != kJobsWaiting) return default_window_proc(desk_, m, w, l);
  for (;;) {
    std::shared_ptr<Job> job;
    {
      // The lock ends before run, so other threads can queue jobs while the view works. Draining
      // here means a later posted message may find the queue empty.
      const std::lock_guard lock(mutex_);
      if (jobs_.empty()) return 0;
      job = jobs_.front();
      jobs_.pop_front();
    }
    run(*job);
  }
}

void RemoteDesk::run(Job& job) {
  answer_.reset();
  const unsigned format = register_name("exeldata-" + std::to_string(job.request.number));
  if (format != 0 && lend_to_clipboard(format, job.request.text)) {
    send_message(view_, data_message, to_wparam(desk_), job.request.number);
  }
  // Set on every path, with an empty answer when the text could not be lent or the view sent
  // nothing during the call.
  job.done.set_value(answer_);
}

}  // namespace platform::remote
