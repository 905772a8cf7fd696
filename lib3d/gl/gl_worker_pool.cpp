/*
 * Workers sleep until Start publishes a round, then take indices one at a time under the mutex and
 * run the job outside it; Wait sleeps until the count of unfinished jobs reaches zero.
 */
#include "lib3d/gl/gl_worker_pool.h"

#include <utility>

CO3duGLWorkerPool::CO3duGLWorkerPool(std::size_t workers) {
  m_threads.reserve(workers);
  for (std::size_t i = 0; i < workers; ++i) m_threads.emplace_back([this](std::stop_token stop) { Work(stop); });
}

CO3duGLWorkerPool::~CO3duGLWorkerPool() {
  // Stop is asked of every thread before any is joined.
  for (std::jthread& thread : m_threads) thread.request_stop();
  m_threads.clear();
}

void CO3duGLWorkerPool::Start(std::size_t count, std::function<void(std::size_t)> job) {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_job = std::move(job);
    m_count = count;
    m_next = 0;
    m_running = count;
    m_failure = nullptr;
  }
  m_work.notify_all();
}

void CO3duGLWorkerPool::Wait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_done.wait(lock, [this] { return m_running == 0; });
  m_job = nullptr;
  if (m_failure != nullptr) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void CO3duGLWorkerPool::Work(std::stop_token stop) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // After a stop request the wait still returns true while indices remain, so a started round is
  // finished before the thread ends.
  while (m_work.wait(lock, stop, [this] { return m_next < m_count; })) {
    const std::size_t index = m_next++;
    lock.unlock();
    std::exception_ptr failure;
    try {
      // Read without the lock: m_job stays unchanged until Wait sees m_running at 0, which this
      // job still holds up.
      m_job(index);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure != nullptr && m_failure == nullptr) m_failure = failure;
    if (--m_running == 0) m_done.notify_one();
  }
}
