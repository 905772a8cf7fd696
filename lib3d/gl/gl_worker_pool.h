#pragma once
// A few threads that run one job over a range of indices while the caller
// goes on with its own work, then are waited for. Started once and kept, so
// that a later round pays no thread start-up; joined on destruction.

#include "lib3d/export.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class KOBU3D_API CO3duGLWorkerPool {
 public:
  explicit CO3duGLWorkerPool(std::size_t workers);
  CO3duGLWorkerPool(const CO3duGLWorkerPool&) = delete;
  CO3duGLWorkerPool& operator=(const CO3duGLWorkerPool&) = delete;
  ~CO3duGLWorkerPool();

  std::size_t Size() const { return m_threads.size(); }
  // Runs job(i) for every i below count on the workers, and returns at
  // once. The round before must have been waited for.
  void Start(std::size_t count, std::function<void(std::size_t)> job);
  // Returns when every job of the round has run; rethrows the first
  // exception a job threw.
  void Wait();

 private:
  void Work(std::stop_token stop);

  std::mutex m_mutex;
  std::condition_variable_any m_work;  // a round started, or stop
  std::condition_variable m_done;      // the round's last job ran
  std::function<void(std::size_t)> m_job;
  std::size_t m_count = 0;
  std::size_t m_next = 0;     // the next index handed out
  std::size_t m_running = 0;  // jobs of the round not yet finished
  std::exception_ptr m_failure;
  // Last: started after the members above exist, joined before they go.
  std::vector<std::jthread> m_threads;
};

// Waits for a round still running when its starter is left by an
// exception: the round's jobs write to the starter's locals.
class CO3duGLWorkerRound {
 public:
  explicit CO3duGLWorkerRound(CO3duGLWorkerPool& pool) : m_pool(pool) {}
  CO3duGLWorkerRound(const CO3duGLWorkerRound&) = delete;
  CO3duGLWorkerRound& operator=(const CO3duGLWorkerRound&) = delete;
  ~CO3duGLWorkerRound() {
    if (!m_running) return;
    try {
      m_pool.Wait();
    } catch (...) {  // the exception that is unwinding counts
    }
  }
  void Started() { m_running = true; }
  void Wait() {
    m_running = false;
    m_pool.Wait();
  }

 private:
  CO3duGLWorkerPool& m_pool;
  bool m_running = false;
};
