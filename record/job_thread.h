// Runs jobs one after another on a thread of its own, so that encoding overlaps with the
// machine's emulation and drawing. A job that throws RecordError stops the rest; the error
// comes back to the caller at its next Post or at Finish.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kx {

class JobThread {
 public:
  // At most `backlog` jobs wait; Post blocks beyond that.
  explicit JobThread(std::size_t backlog);
  ~JobThread();  // runs what is queued, then ends
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Queues a job. Throws RecordError when an earlier job failed.
  void Post(std::function<void()> job);
  // Waits until every queued job has run. Throws RecordError when one failed.
  void Finish();
  // Throws RecordError when a job has failed, without waiting for any.
  void Check();

 private:
  void Run();
  void ThrowIfFailed();

  std::size_t backlog_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::string error_;
  std::thread thread_;
};

}  // namespace kx
