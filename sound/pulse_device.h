// The speaker's sound straight to the user's sound server, over PulseAudio's protocol (which
// PipeWire's server speaks too), in a stream shaped for a program that hands over a frame of
// sound at a time. SDL's output asks the server for a quarter of its period as latency and
// has its own thread wake for it, so that the server and SDL wake every 11 ms; here the
// server fetches a block of 43 ms at a time, and what has come since its last fetch goes
// over in one piece in answer to the next.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_sink_info;

namespace kx {

class PulseDevice {
 public:
  // Connects to the user's sound server (never starting one) and opens a playing stream of
  // mono float samples at rate that the server takes `block` samples at a time. Null with
  // the reason when there is no server or it refuses the stream.
  static std::unique_ptr<PulseDevice> Open(int rate, int block, std::string* error);
  ~PulseDevice();
  PulseDevice(const PulseDevice&) = delete;
  PulseDevice& operator=(const PulseDevice&) = delete;

  void Pause(bool paused);
  // Takes samples to play after those before. False when the server no longer takes them.
  bool Queue(const float* samples, std::size_t count);
  // Drops all that is waiting, here and in the server.
  void Clear();
  // Bytes of sound waiting for the server to fetch them, here and in the server's buffer of
  // the stream; 0 when the server has run out.
  std::size_t QueuedBytes() const;
  // What to add to QueuedBytes' seconds for when a sample queued now is heard: the sink's
  // latency, less what it has taken of the stream since the server last said (so it may be
  // less than nothing). 0 when the server has run out.
  double SinkSeconds() const;

 private:
  PulseDevice(int rate, int block)
      : rate_(rate), block_(block), sink_latency_(static_cast<double>(block) / rate) {}
  bool Connect(std::string* error);
  bool OpenStream(std::string* error);
  bool WaitReady(std::string* error);
  void Send();
  std::size_t ServerBytes() const;
  void AskSinkLatency();

  static void OnContextState(pa_context* context, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnRequest(pa_stream* stream, std::size_t bytes, void* self);
  static void OnUnderflow(pa_stream* stream, void* self);
  static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);

  const int rate_;
  const int block_;
  std::size_t capacity_ = 0;  // the stream's target length: the most the server asks to hold
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  // Under the loop's lock: the loop's thread sends from it when the server asks.
  std::vector<float> waiting_;                     // not yet sent
  bool ran_out_ = true;                            // the server has played all it had
  bool failed_ = false;                            // a write was refused: the stream is gone
  std::chrono::steady_clock::time_point fetched_;  // the server's latest request
  std::chrono::steady_clock::time_point asked_latency_;
  double sink_latency_;  // seconds; a block until the server tells
};

}  // namespace kx
