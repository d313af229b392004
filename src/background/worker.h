#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tillview::background {

// The program's one way of working beside the register's thread: a worker owns one thread and a
// queue of jobs, which it runs one after the other, in the order they were posted. Whatever may
// wait on a server, a file lock or a disk runs on a worker, never on the register's thread.
//
// A job that lasts (a sender that forwards rows as they come, a checkpointer that copies a log
// every few seconds) rests between its rounds with Rest or Pause: a rest ends early when someone
// calls Wake, and at once when the worker stops.
//
// Stopping: Stop (or the end of the worker) tells the jobs by Stopping() and by ending their rest,
// lets the jobs already posted run (each may look at Stopping() and cut itself short), and ends
// the thread. The owner either waits for that, or leaves the thread to finish alone, for jobs that
// may wait on a silent server and whose outcome nobody needs.
class Worker {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Ending {
    kWaitForJobs,    // the end of the worker waits for its jobs
    kLeaveToFinish,  // the end of the worker returns at once; the thread ends after its jobs
  };
  enum class Rested { kWoken, kTimeUp, kStopping };

  // `name` is the thread's name in a debugger or `top -H` (15 bytes at most are shown).
  explicit Worker(std::string name, Ending ending = Ending::kWaitForJobs);
  ~Worker();  // Stop() without an interrupt
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // Queues `job` and returns at once. A job posted after Stop is not run.
  void Post(std::function<void()> job);
  // Ends the rest of the job under way, or the next rest of one, early. Safe from any thread.
  void Wake();
  // Tells the jobs to stop, then calls `interrupt`, which ends a wait of the job under way that is
  // not a rest (a server's answer, say); with kWaitForJobs, returns when the thread has ended.
  // Idempotent; never from a job of this worker.
  void Stop(const std::function<void()>& interrupt = {});
  bool Stopping() const;

  // For the worker's own jobs: rests until `until`, until Wake is called (a call since the last
  // rest counts), or until the worker stops, and tells which came first.
  Rested RestUntil(Clock::time_point until);
  Rested Rest(Clock::duration longest) { return RestUntil(Clock::now() + longest); }
  // For the worker's own jobs: rests `duration`, ignoring Wake; false when the worker stops.
  bool Pause(Clock::duration duration);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;  // shared with the thread, which may outlive the worker
  Ending ending_;
};

}  // namespace tillview::background
