#include "record/video_writer.h"

#include <malloc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include "console/shown_text.h"
#include "record/job_thread.h"
#include "record/scaler.h"

namespace kx {

namespace {

constexpr int64_t kKeyframeFrames = 10 * kRecordFramesPerSecond;

// The encoders' threads are a fixed number, never the machine's core count: the threads
// shape the file (and what x264 keeps in memory), and the same command must give the same
// file on any machine. Four is about where x264 stops getting faster on these pictures.
constexpr int kEncoderThreads = 4;

// The frames waiting for the encoder take at most about this many bytes (and 1 to 16 frames).
constexpr std::size_t kBacklogBytes = 32u << 20;

std::size_t Backlog(int width, int height) {
  const std::size_t frame = static_cast<std::size_t>(width) * height * 3;
  return std::clamp<std::size_t>(kBacklogBytes / frame, 1, 16);
}

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// A coefficient in 1/65536, rounded to nearest.
constexpr int Fix(double value) {
  return static_cast<int>(value < 0 ? value * 65536 - 0.5 : value * 65536 + 0.5);
}

// BT.709 in the limited range.
struct YuvRow {
  static constexpr double kKr = 0.2126, kKb = 0.0722, kKg = 1 - kKr - kKb;
  static constexpr double kY = 219.0 / 255, kC = 224.0 / 255;
  static constexpr int kYr = Fix(kY * kKr), kYg = Fix(kY * kKg), kYb = Fix(kY * kKb);
  static constexpr int kUr = Fix(-kC * kKr / (2 * (1 - kKb))),
                       kUg = Fix(-kC * kKg / (2 * (1 - kKb))), kUb = Fix(kC * 0.5);
  static constexpr int kVr = Fix(kC * 0.5), kVg = Fix(-kC * kKg / (2 * (1 - kKr))),
                       kVb = Fix(-kC * kKb / (2 * (1 - kKr)));

  static void Convert(const uint8_t* rgb, int width, uint8_t* y, uint8_t* u, uint8_t* v) {
    for (int x = 0; x < width; ++x, rgb += 3) {
      const int r = rgb[0], g = rgb[1], b = rgb[2];
      y[x] = static_cast<uint8_t>(16 + ((kYr * r + kYg * g + kYb * b + 32768) >> 16));
      u[x] = static_cast<uint8_t>(128 + ((kUr * r + kUg * g + kUb * b + 32768) >> 16));
      v[x] = static_cast<uint8_t>(128 + ((kVr * r + kVg * g + kVb * b + 32768) >> 16));
    }
  }
};

class VideoWriter : public FormatWriter {
 public:
  VideoWriter(const std::string& path, const std::string& shown_name, VideoKind kind, int width,
              int height);
  ~VideoWriter() override;
  void Frame(const RecordedFrame& frame) override;
  void Sound(const std::vector<float>& samples) override;
  void Close(int64_t frames, int64_t samples) override;

 private:
  [[noreturn]] void Fail(const std::string& what, int code);
  void Check(const std::string& what, int code) {
    if (code < 0) Fail(what, code);
  }
  void OpenVideo(VideoKind kind);
  void OpenAudio(VideoKind kind);
  using SharedFrame = std::shared_ptr<AVFrame>;
  void SendVideo(const SharedFrame& picture, int64_t index, bool key);
  void Finish(int64_t frames, int64_t samples, const SharedFrame& last);
  void SendAudio(bool last);
  void Drain(AVCodecContext* codec, AVStream* stream);
  void CheckOutput();

  std::string name_;
  SharpScaler scaler_;
  std::vector<uint8_t> rgb_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVStream* video_stream_ = nullptr;
  AVStream* audio_stream_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  AVPacket* packet_ = nullptr;
  std::vector<float> waiting_;  // samples not yet a whole audio frame
  int64_t samples_sent_ = 0;
  int64_t last_sent_ = -1;  // the last frame given to the encoder
  // On the caller's thread: the last frame asked for as a keyframe (the first frame sent is
  // one, so none has been sent while this is negative).
  int64_t last_key_ = -kKeyframeFrames;
  std::map<int64_t, int64_t> durations_;  // frame -> frames until the next one sent
  bool header_written_ = false;
  bool closed_ = false;
  // The encoders and the file are used on this thread only, once it runs.
  std::optional<JobThread> jobs_;
};

VideoWriter::VideoWriter(const std::string& path, const std::string& shown_name, VideoKind kind,
                         int width, int height)
    : name_(shown_name), scaler_(width, height, true) {
  // Pictures of a megabyte and more are mapped on their own and given back when freed. Left to
  // itself, the C library raises that bound to the size of the largest block freed so far, and
  // the encoders' threads then scatter their pictures over arenas of their own that never
  // shrink: at 3840 x 2880 that is a quarter more memory, more or less by the scheduling.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // The libraries' own reports would break the program's one-line errors.
  av_log_set_level(AV_LOG_QUIET);
  const char* muxer = kind == VideoKind::kMp4 ? "mp4" : "webm";
  Check("cannot set up", avformat_alloc_output_context2(&format_, nullptr, muxer, path.c_str()));
  // No random identifiers (WebM's segment and track numbers) nor library versions in the
  // file: the same run gives the same bytes.
  format_->flags |= AVFMT_FLAG_BITEXACT;
  packet_ = av_packet_alloc();
  OpenVideo(kind);
  OpenAudio(kind);
  Check("cannot write", avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE));
  AVDictionary* options = nullptr;
  // The index at the front: a browser starts playing before the whole file has come.
  if (kind == VideoKind::kMp4) av_dict_set(&options, "movflags", "+faststart", 0);
  const int written = avformat_write_header(format_, &options);
  av_dict_free(&options);
  Check("cannot write", written);
  header_written_ = true;
  jobs_.emplace(Backlog(scaler_.width(), scaler_.height()));
}

VideoWriter::~VideoWriter() {
  jobs_.reset();
  avcodec_free_context(&video_);
  avcodec_free_context(&audio_);
  av_frame_free(&picture_);
  av_frame_free(&sound_);
  av_packet_free(&packet_);
  if (format_ != nullptr) {
    if (format_->pb != nullptr) avio_closep(&format_->pb);
    avformat_free_context(format_);
  }
}

void VideoWriter::Fail(const std::string& what, int code) {
  throw RecordError(what + " '" + ShownText(name_) + "': " + AvError(code));
}

void VideoWriter::OpenVideo(VideoKind kind) {
  const bool mp4 = kind == VideoKind::kMp4;
  const AVCodec* codec = avcodec_find_encoder_by_name(mp4 ? "libx264" : "libvpx-vp9");
  if (codec == nullptr) Fail("no video encoder for", AVERROR_ENCODER_NOT_FOUND);
  video_ = avcodec_alloc_context3(codec);
  video_->width = scaler_.width();
  video_->height = scaler_.height();
  video_->time_base = {1, kRecordFramesPerSecond};
  video_->framerate = {kRecordFramesPerSecond, 1};
  video_->pix_fmt = AV_PIX_FMT_YUV444P;
  video_->gop_size = static_cast<int>(kKeyframeFrames);
  video_->color_range = AVCOL_RANGE_MPEG;
  video_->colorspace = AVCOL_SPC_BT709;
  video_->color_primaries = AVCOL_PRI_BT709;
  video_->color_trc = AVCOL_TRC_IEC61966_2_1;
  video_->thread_count = kEncoderThreads;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) video_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (mp4) {
    // Larger pictures cost x264 in proportion; its next faster setting keeps them at
    // several times real time.
    const int pixels = scaler_.width() * scaler_.height();
    av_dict_set(&options, "preset", pixels > 640 * 480 ? "superfast" : "veryfast", 0);
    av_dict_set(&options, "crf", "33", 0);
    // Rate control by frame count, not time stamps: a frame that stays long on the screen
    // would otherwise get many more bits, and most frames of a text screen stay long.
    std::string params = "force-cfr=1:bframes=0";
    // Each of x264's frame threads holds frames of its own; above 1280 x 960 the threads
    // share one frame in slices instead, and above 2560 x 1920 the motion search keeps to
    // whole pixels, which spares the three half-pixel copies of every reference frame. So
    // even 3840 x 2880 stays under 400 MB.
    if (pixels > 1280 * 960) params += ":sliced-threads=1";
    if (pixels > 2560 * 1920) params += ":subme=0";
    av_dict_set(&options, "x264-params", params.c_str(), 0);
    av_dict_set(&options, "profile", "high444", 0);
    av_dict_set(&options, "forced-idr", "1", 0);
  } else {
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "row-mt", "1", 0);
    // No frames held back to look ahead at: the real-time setting does not use them, and at
    // the largest sizes they would cost a gigabyte.
    av_dict_set(&options, "lag-in-frames", "0", 0);
    av_dict_set(&options, "crf", "30", 0);
    av_dict_set(&options, "b", "0", 0);
  }
  const int opened = avcodec_open2(video_, codec, &options);
  av_dict_free(&options);
  Check("cannot start the video encoder for", opened);
  video_stream_ = avformat_new_stream(format_, nullptr);
  video_stream_->time_base = video_->time_base;
  Check("cannot set up", avcodec_parameters_from_context(video_stream_->codecpar, video_));
  picture_ = av_frame_alloc();
  picture_->format = video_->pix_fmt;
  picture_->width = video_->width;
  picture_->height = video_->height;
  Check("cannot set up", av_frame_get_buffer(picture_, 0));
}

void VideoWriter::OpenAudio(VideoKind kind) {
  const bool mp4 = kind == VideoKind::kMp4;
  const AVCodec* codec = avcodec_find_encoder_by_name(mp4 ? "aac" : "libopus");
  if (codec == nullptr) Fail("no sound encoder for", AVERROR_ENCODER_NOT_FOUND);
  audio_ = avcodec_alloc_context3(codec);
  audio_->sample_rate = kRecordSampleRate;
  audio_->time_base = {1, kRecordSampleRate};
  av_channel_layout_default(&audio_->ch_layout, 1);
  audio_->sample_fmt = AV_SAMPLE_FMT_FLTP;
  for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (*f == AV_SAMPLE_FMT_FLT || *f == AV_SAMPLE_FMT_FLTP) audio_->sample_fmt = *f;
  }
  audio_->bit_rate = 48000;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) audio_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  // The speaker's square waves need no search for the best coding: the fast coder is plenty.
  if (mp4) av_dict_set(&options, "aac_coder", "fast", 0);
  const int opened = avcodec_open2(audio_, codec, &options);
  av_dict_free(&options);
  Check("cannot start the sound encoder for", opened);
  audio_stream_ = avformat_new_stream(format_, nullptr);
  audio_stream_->time_base = audio_->time_base;
  Check("cannot set up", avcodec_parameters_from_context(audio_stream_->codecpar, audio_));
  sound_ = av_frame_alloc();
}

void VideoWriter::CheckOutput() {
  if (format_->pb != nullptr && format_->pb->error < 0) Fail("cannot write", format_->pb->error);
}

void VideoWriter::Drain(AVCodecContext* codec, AVStream* stream) {
  for (;;) {
    const int received = avcodec_receive_packet(codec, packet_);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
    Check("cannot encode", received);
    if (codec == video_) {
      const auto known = durations_.find(packet_->pts);
      packet_->duration = known != durations_.end() ? known->second : 1;
      if (known != durations_.end()) durations_.erase(known);
    }
    av_packet_rescale_ts(packet_, codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    Check("cannot write", av_interleaved_write_frame(format_, packet_));
  }
  CheckOutput();
}

void VideoWriter::SendVideo(const SharedFrame& picture, int64_t index, bool key) {
  if (last_sent_ >= 0) durations_[last_sent_] = index - last_sent_;
  picture->pts = index;
  picture->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  last_sent_ = index;
  Check("cannot encode", avcodec_send_frame(video_, picture.get()));
  Drain(video_, video_stream_);
}

// A frame goes to the encoder when its picture changed, and a still picture again once a
// keyframe is due, so that a player can start anywhere within 10 s of where it is asked to.
void VideoWriter::Frame(const RecordedFrame& frame) {
  const int64_t index = frame.index;
  const bool key = index - last_key_ >= kKeyframeFrames;
  if (!frame.change.Any() && !(key && last_key_ >= 0)) return;
  if (frame.change.Any()) {
    int first = 0, last = -1;
    scaler_.ScaleRows(*frame.picture, frame.change.first, frame.change.last, rgb_, &first, &last);
    Check("cannot encode", av_frame_make_writable(picture_));
    for (int y = first; y <= last; ++y) {
      YuvRow::Convert(rgb_.data() + static_cast<std::size_t>(y) * scaler_.width() * 3,
                      scaler_.width(), picture_->data[0] + y * picture_->linesize[0],
                      picture_->data[1] + y * picture_->linesize[1],
                      picture_->data[2] + y * picture_->linesize[2]);
    }
  }
  const SharedFrame copy(av_frame_clone(picture_), [](AVFrame* f) { av_frame_free(&f); });
  if (!copy) Fail("cannot encode", AVERROR(ENOMEM));
  if (key) last_key_ = index;
  jobs_->Post([this, copy, index, key] { SendVideo(copy, index, key); });
}

void VideoWriter::SendAudio(bool last) {
  const int size = audio_->frame_size > 0 ? audio_->frame_size : 1024;
  std::size_t used = 0;
  while (waiting_.size() - used >= static_cast<std::size_t>(size) ||
         (last && used < waiting_.size())) {
    const int count = static_cast<int>(std::min<std::size_t>(size, waiting_.size() - used));
    av_frame_unref(sound_);
    sound_->format = audio_->sample_fmt;
    sound_->sample_rate = kRecordSampleRate;
    sound_->nb_samples = count;
    Check("cannot set up", av_channel_layout_copy(&sound_->ch_layout, &audio_->ch_layout));
    Check("cannot set up", av_frame_get_buffer(sound_, 0));
    std::copy_n(waiting_.data() + used, count, reinterpret_cast<float*>(sound_->data[0]));
    sound_->pts = samples_sent_;
    samples_sent_ += count;
    used += static_cast<std::size_t>(count);
    Check("cannot encode", avcodec_send_frame(audio_, sound_));
    Drain(audio_, audio_stream_);
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(used));
}

void VideoWriter::Sound(const std::vector<float>& samples) {
  jobs_->Post([this, samples] {
    waiting_.insert(waiting_.end(), samples.begin(), samples.end());
    SendAudio(false);
  });
}

void VideoWriter::Close(int64_t frames, int64_t samples) {
  if (closed_) return;
  closed_ = true;
  // The picture as last converted is the one last sent; holding it here rather than after
  // each sending keeps one whole picture fewer in memory while the encoder works.
  SharedFrame last;
  if (last_key_ >= 0) {
    last = SharedFrame(av_frame_clone(picture_), [](AVFrame* f) { av_frame_free(&f); });
    if (!last) Fail("cannot encode", AVERROR(ENOMEM));
  }
  jobs_->Post([this, frames, samples, last] { Finish(frames, samples, last); });
  jobs_->Finish();
}

void VideoWriter::Finish(int64_t frames, int64_t samples, const SharedFrame& last) {
  // The last frame is sent even when unchanged, so that the video lasts to the end.
  if (frames > 0 && last && last_sent_ < frames - 1) SendVideo(last, frames - 1, false);
  if (last_sent_ >= 0) durations_[last_sent_] = frames - last_sent_;
  const int64_t missing = samples - samples_sent_ - static_cast<int64_t>(waiting_.size());
  if (missing > 0) waiting_.insert(waiting_.end(), static_cast<std::size_t>(missing), 0.0f);
  SendAudio(true);
  Check("cannot encode", avcodec_send_frame(video_, nullptr));
  Drain(video_, video_stream_);
  Check("cannot encode", avcodec_send_frame(audio_, nullptr));
  Drain(audio_, audio_stream_);
  Check("cannot write", av_write_trailer(format_));
  CheckOutput();
  Check("cannot write", avio_closep(&format_->pb));
}

}  // namespace

std::unique_ptr<FormatWriter> OpenVideoWriter(const std::string& path,
                                              const std::string& shown_name, VideoKind kind,
                                              int width, int height) {
  return std::make_unique<VideoWriter>(path, shown_name, kind, width, height);
}

}  // namespace kx
