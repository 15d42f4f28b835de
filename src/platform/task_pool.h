#pragma once
// A fixed pool of worker threads for the commands that run as tasks.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tellimoro::platform {

class TaskPool {
 public:
  explicit TaskPool(unsigned threads = 0);  // 0: one per core, at least 2
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // Runs `task` on a worker. An exception escaping it is caught and dropped:
  // one escaping a thread would end the whole program.
  void post(std::function<void()> task);

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace tellimoro::platform
