/*
 * Runs posted jobs in order on one worker thread, with mutex_ guarding the queue, the flags and
 * the error. Post and Finish wait on the same condition variable as Run, so each change of state
 * wakes them all to test their own condition. The first error is kept for good, and every later
 * Post, Finish or Check throws it.
 */
#include "record/job_thread.h"

#include "record/writer.h"

namespace kx {

JobThread::JobThread(std::size_t backlog) : backlog_(backlog), thread_([this] { Run(); }) {}

JobThread::~JobThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void JobThread::ThrowIfFailed() {
  if (!error_.empty()) throw RecordError(error_);
}

void JobThread::Post(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return jobs_.size() < backlog_ || !error_.empty(); });
  ThrowIfFailed();
  jobs_.push_back(std::move(job));
  changed_.notify_all();
}

void JobThread::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (jobs_.empty() && !busy_) || !error_.empty(); });
  ThrowIfFailed();
}

void JobThread::Check() {
  std::lock_guard lock(mutex_);
  ThrowIfFailed();
}

void JobThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
    // Stopping ends the loop only once the queue is empty, so jobs already queued still run.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    changed_.notify_all();
    // The job runs unlocked, so callers can go on posting meanwhile.
    lock.unlock();
    std::string failure;
    try {
      job();
    } catch (const RecordError& e) {
      failure = e.what();
    }
    lock.lock();
    busy_ = false;
    if (!failure.empty() && error_.empty()) error_ = failure;
    if (!error_.empty()) jobs_.clear();
    changed_.notify_all();
  }
}

}  // namespace kx
