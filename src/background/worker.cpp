/*
 * Runs posted jobs one at a time, in posting order, on one named thread that shares a Shared block
 * with the Worker through shared_ptr. Post, Wake and Stop change it under the mutex and notify the
 * one condition variable that Run, RestUntil and Pause wait on. Once stopping, Post drops new jobs
 * while queued ones still run.
 */
#include "background/worker.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace tillview::background {

struct Worker::Shared {
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> jobs;
  bool woken = false;
  bool stopping = false;
  std::thread thread;

  // The thread's loop: every job posted, in order; ends once stopping with none left.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return stopping || !jobs.empty(); });
      // Reaching here with no jobs means stopping is set, so every queued job runs before the loop
      // ends.
      if (jobs.empty()) {
        return;
      }
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      // Unlocked while the job runs, so Post, Wake and Stop can take the mutex meanwhile.
      lock.unlock();
      job();
      job = nullptr;  // what it holds goes on this thread, before the next job
      lock.lock();
    }
  }
};

Worker::Worker(std::string name, Ending ending)
    : shared_(std::make_shared<Shared>()), ending_(ending) {
  // The thread holds the shared state itself, so that a thread left to finish still has it.
  shared_->thread = std::thread([shared = shared_] { shared->Run(); });
  // On Linux pthread_setname_np takes at most 15 characters plus the terminator, and a longer name
  // is refused.
  name.resize(std::min<std::size_t>(name.size(), 15));
  pthread_setname_np(shared_->thread.native_handle(), name.c_str());
}

Worker::~Worker() {
  Stop();
}

void Worker::Post(std::function<void()> job) {
  {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->stopping) {
      return;
    }
    shared_->jobs.push_back(std::move(job));
  }
  shared_->changed.notify_all();
}

void Worker::Wake() {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->woken = true;
  }
  shared_->changed.notify_all();
}

void Worker::Stop(const std::function<void()>& interrupt) {
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->changed.notify_all();
  if (interrupt) {
    interrupt();
  }
  if (!shared_->thread.joinable()) {
    return;
  }
  // The ending given at construction decides whether Stop waits for queued jobs or leaves the
  // thread to finish alone.
  if (ending_ == Ending::kWaitForJobs) {
    shared_->thread.join();
  } else {
    shared_->thread.detach();
  }
}

bool Worker::Stopping() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->stopping;
}

Worker::Rested Worker::RestUntil(Clock::time_point until) {
  std::unique_lock lock(shared_->mutex);
  // Consumes the wake flag, so one Wake ends one rest; a stop outranks a pending wake.
  shared_->changed.wait_until(lock, until, [this] { return shared_->woken || shared_->stopping; });
  if (shared_->stopping) {
    return Rested::kStopping;
  }
  return std::exchange(shared_->woken, false) ? Rested::kWoken : Rested::kTimeUp;
}

bool Worker::Pause(Clock::duration duration) {
  std::unique_lock lock(shared_->mutex);
  // Wake does not end a pause; only stopping does, and then it returns false.
  shared_->changed.wait_for(lock, duration, [this] { return shared_->stopping; });
  return !shared_->stopping;
}

}  // namespace tillview::background
