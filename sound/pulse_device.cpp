#include "sound/pulse_device.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace kx {

namespace {

// A server that takes this long to accept us is taken for none.
constexpr pa_usec_t kConnectTimeout = 2 * PA_USEC_PER_SEC;
// How often the sink's latency is asked again while the stream plays.
constexpr std::chrono::seconds kLatencyAgain{2};

// Holds the loop's lock: the loop's thread runs the callbacks with it held.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~Locked() { pa_threaded_mainloop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

void Forget(pa_operation* operation) {
  if (operation != nullptr) pa_operation_unref(operation);
}

void OnTimeout(pa_mainloop_api* /*api*/, pa_time_event* /*event*/, const struct timeval* /*tv*/,
               void* loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

std::unique_ptr<PulseDevice> PulseDevice::Open(int rate, int block, std::string* error) {
  std::unique_ptr<PulseDevice> device(new PulseDevice(rate, block));
  if (!device->Connect(error) || !device->OpenStream(error)) return nullptr;
  return device;
}

PulseDevice::~PulseDevice() {
  if (loop_ == nullptr) return;
  {
    const Locked lock(loop_);
    if (stream_ != nullptr) pa_stream_disconnect(stream_);
    if (context_ != nullptr) pa_context_disconnect(context_);
  }
  pa_threaded_mainloop_stop(loop_);
  if (stream_ != nullptr) pa_stream_unref(stream_);
  if (context_ != nullptr) pa_context_unref(context_);
  pa_threaded_mainloop_free(loop_);
}

bool PulseDevice::Connect(std::string* error) {
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) {
    *error = "the sound server's client did not start";
    return false;
  }
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Kelvorantix Effects");
  if (context_ == nullptr) {
    *error = "the sound server's client did not start";
    return false;
  }
  pa_context_set_state_callback(context_, &OnContextState, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    *error = pa_strerror(pa_context_errno(context_));
    return false;
  }
  if (pa_threaded_mainloop_start(loop_) < 0) {
    *error = "the sound server's client did not start";
    return false;
  }
  return WaitReady(error);
}

// Waits for the context, then the stream once there is one, to be ready, to fail, or for the
// time allowed to pass.
bool PulseDevice::WaitReady(std::string* error) {
  const Locked lock(loop_);
  const pa_usec_t deadline = pa_rtclock_now() + kConnectTimeout;
  pa_time_event* timer = pa_context_rttime_new(context_, deadline, &OnTimeout, loop_);
  bool ready = false;
  for (;;) {
    const pa_context_state_t context = pa_context_get_state(context_);
    if (!PA_CONTEXT_IS_GOOD(context)) {
      *error = pa_strerror(pa_context_errno(context_));
      break;
    }
    if (context == PA_CONTEXT_READY && stream_ == nullptr) {
      ready = true;
      break;
    }
    if (stream_ != nullptr) {
      const pa_stream_state_t stream = pa_stream_get_state(stream_);
      if (!PA_STREAM_IS_GOOD(stream)) {
        *error = pa_strerror(pa_context_errno(context_));
        break;
      }
      if (stream == PA_STREAM_READY) {
        ready = true;
        break;
      }
    }
    if (pa_rtclock_now() >= deadline) {
      *error = "the sound server did not answer";
      break;
    }
    pa_threaded_mainloop_wait(loop_);
  }
  if (timer != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(timer);
  return ready;
}

// The server fetches a block at a time, as early as it can ask (its latency is then one
// block), and starts, or starts again after running out, once a block is in hand. Its buffer
// of the stream may hold more than the most a run ever queues, so that what it has asked for
// tells exactly what it still holds.
bool PulseDevice::OpenStream(std::string* error) {
  {
    const Locked lock(loop_);
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate_), 1};
    stream_ = pa_stream_new(context_, "Kelvorantix speaker", &format, nullptr);
    if (stream_ == nullptr) {
      *error = pa_strerror(pa_context_errno(context_));
      return false;
    }
    pa_stream_set_state_callback(stream_, &OnStreamState, this);
    pa_stream_set_write_callback(stream_, &OnRequest, this);
    pa_stream_set_underflow_callback(stream_, &OnUnderflow, this);
    const auto block_bytes = static_cast<uint32_t>(block_ * sizeof(float));
    capacity_ = static_cast<std::size_t>(rate_) * sizeof(float) / 2;
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(capacity_);
    attr.prebuf = block_bytes;
    attr.minreq = block_bytes;
    attr.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_EARLY_REQUESTS, nullptr,
                                   nullptr) < 0) {
      *error = pa_strerror(pa_context_errno(context_));
      return false;
    }
  }
  return WaitReady(error);
}

void PulseDevice::Pause(bool paused) {
  const Locked lock(loop_);
  Forget(pa_stream_cork(stream_, paused ? 1 : 0, nullptr, nullptr));
}

// What comes between two fetches waits for the next, unless the server is about to run out.
bool PulseDevice::Queue(const float* samples, std::size_t count) {
  const Locked lock(loop_);
  if (failed_ || pa_stream_get_state(stream_) != PA_STREAM_READY) {
    failed_ = true;
    waiting_.clear();
    return false;
  }
  waiting_.insert(waiting_.end(), samples, samples + count);
  if (ran_out_ || ServerBytes() < block_ * sizeof(float)) Send();
  return !failed_;
}

// Sends as much of what waits as the server has asked for. Under the loop's lock.
void PulseDevice::Send() {
  const std::size_t asked = pa_stream_writable_size(stream_);
  if (asked == static_cast<std::size_t>(-1)) {
    failed_ = true;
    return;
  }
  const std::size_t count = std::min(waiting_.size(), asked / sizeof(float));
  if (count == 0) return;
  if (pa_stream_write(stream_, waiting_.data(), count * sizeof(float), nullptr, 0,
                      PA_SEEK_RELATIVE) != 0) {
    failed_ = true;
    return;
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(count));
  ran_out_ = false;
}

// The server's answer to the flush, asking for the room it made, follows within a moment;
// until more is sent, what it held counts as gone.
void PulseDevice::Clear() {
  const Locked lock(loop_);
  waiting_.clear();
  Forget(pa_stream_flush(stream_, nullptr, nullptr));
  ran_out_ = true;
}

// The server asks for more each time the sink has taken a block of the stream, and the sink
// holds what it has taken for its latency. Between two requests the sink goes on taking the
// stream in pieces of its own, unsaid, and what it last took is heard a latency after it
// took it: so a sample queued now is heard that latency after what is counted as queued,
// less the time since the last request (more than its share when the sink's latency is
// shorter than a block, because other streams want it shorter).
double PulseDevice::SinkSeconds() const {
  const Locked lock(loop_);
  if (ran_out_) return 0;
  const double block = static_cast<double>(block_) / rate_;
  const double since =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - fetched_).count();
  return sink_latency_ - std::clamp(since, 0.0, block);
}

// The sink's latency changes only as streams come and go: asked again now and then, without
// waiting for the answer.
void PulseDevice::AskSinkLatency() {
  asked_latency_ = std::chrono::steady_clock::now();
  Forget(pa_context_get_sink_info_by_index(context_, pa_stream_get_device_index(stream_),
                                           &OnSinkInfo, this));
}

std::size_t PulseDevice::QueuedBytes() const {
  const Locked lock(loop_);
  const std::size_t here = waiting_.size() * sizeof(float);
  return ran_out_ ? here : here + ServerBytes();
}

// What the server holds of the stream: its target length less what it has asked for.
std::size_t PulseDevice::ServerBytes() const {
  const std::size_t asked = pa_stream_writable_size(stream_);
  if (asked == static_cast<std::size_t>(-1)) return 0;
  return capacity_ - std::min(asked, capacity_);
}

void PulseDevice::OnContextState(pa_context* /*context*/, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseDevice*>(self)->loop_, 0);
}

void PulseDevice::OnStreamState(pa_stream* /*stream*/, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseDevice*>(self)->loop_, 0);
}

void PulseDevice::OnRequest(pa_stream* /*stream*/, std::size_t /*bytes*/, void* self) {
  auto* device = static_cast<PulseDevice*>(self);
  device->fetched_ = std::chrono::steady_clock::now();
  if (device->fetched_ - device->asked_latency_ > kLatencyAgain) device->AskSinkLatency();
  device->Send();
}

void PulseDevice::OnSinkInfo(pa_context* /*context*/, const pa_sink_info* info, int /*eol*/,
                             void* self) {
  if (info == nullptr || info->configured_latency == 0) return;
  static_cast<PulseDevice*>(self)->sink_latency_ =
      static_cast<double>(info->configured_latency) / PA_USEC_PER_SEC;
}

void PulseDevice::OnUnderflow(pa_stream* /*stream*/, void* self) {
  static_cast<PulseDevice*>(self)->ran_out_ = true;
}

}  // namespace kx
