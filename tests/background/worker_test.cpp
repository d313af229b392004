// The worker: its jobs in the order posted, a wake that is never lost, and a stop that ends every
// rest and lets the jobs posted run, waited for or left to finish. A fault here hangs the test,
// which the suite's time limit ends; nothing in it is timed.
#include "background/worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tillview::background {
namespace {

using namespace std::chrono_literals;

// Longer than any test runs: a rest that ends ended for another reason than its time.
constexpr auto kForever = std::chrono::hours(24);

TEST(Worker, RunsItsJobsOneAfterTheOtherInTheOrderPosted) {
  std::vector<int> ran;
  {
    Worker worker("test");
    for (int job = 0; job < 100; ++job) {
      worker.Post([&ran, job] { ran.push_back(job); });
    }
  }
  ASSERT_EQ(ran.size(), 100u);
  for (int job = 0; job < 100; ++job) {
    EXPECT_EQ(ran[job], job);
  }
}

TEST(Worker, AWakeEndsARestAndOneBeforeTheRestCounts) {
  Worker worker("test");
  std::promise<Worker::Rested> first;
  std::promise<void> woken;
  std::promise<Worker::Rested> second;
  worker.Wake();  // before the job even runs: its first rest must not miss it
  worker.Post([&] {
    first.set_value(worker.Rest(kForever));
    woken.get_future().wait();
    second.set_value(worker.Rest(kForever));
  });
  EXPECT_EQ(first.get_future().get(), Worker::Rested::kWoken);
  auto secondRest = second.get_future();
  woken.set_value();
  worker.Wake();
  EXPECT_EQ(secondRest.get(), Worker::Rested::kWoken);
  EXPECT_EQ(worker.Rest(0s), Worker::Rested::kTimeUp);  // each wake ends one rest
}

TEST(Worker, AStopEndsTheRestAndPauseUnderWayAndLetsThePostedJobsRun) {
  std::vector<std::string> happened;
  std::promise<void> resting;
  {
    Worker worker("test");
    worker.Post([&] {
      resting.set_value();
      happened.push_back(worker.Rest(kForever) == Worker::Rested::kStopping ? "rest ended"
                                                                            : "rest woken");
      happened.push_back(worker.Pause(kForever) ? "paused" : "pause ended");
      happened.push_back(worker.Stopping() ? "told" : "not told");
    });
    worker.Post([&] { happened.push_back("next job ran"); });
    resting.get_future().wait();
    bool interrupted = false;
    worker.Stop([&] { interrupted = true; });
    EXPECT_TRUE(interrupted);
    worker.Post([&] { happened.push_back("posted after the stop"); });
  }
  EXPECT_EQ(happened,
            (std::vector<std::string>{"rest ended", "pause ended", "told", "next job ran"}));
}

TEST(Worker, LeftToFinishItsEndDoesNotWaitForAJobUnderWay) {
  auto release = std::make_shared<std::promise<void>>();
  auto finished = std::make_shared<std::promise<void>>();
  std::promise<void> started;
  {
    Worker worker("test", Worker::Ending::kLeaveToFinish);
    worker.Post([&started, released = release->get_future().share(), finished] {
      started.set_value();
      released.wait();  // as a silent server would hold it
      finished->set_value();
    });
    started.get_future().wait();
  }  // returns while the job is held
  auto done = finished->get_future();
  release->set_value();
  done.wait();  // and the job still ends, on its own thread
}

}  // namespace
}  // namespace tillview::background
