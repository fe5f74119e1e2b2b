// Reads recordings back through the FFmpeg libraries: every video frame as RGB with its time,
// and the first sound channel as samples.
#pragma once

#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace kx::test {

// One decoded video frame as handed to the callback. The rows of rgb follow each other without
// padding, three bytes a pixel.
struct DecodedFrame {
  double seconds = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool key = false;  // a keyframe: decoding can start here
};

// What Decode gathers over the whole file. When opened is false, every other field still has its
// default.
struct Decoded {
  bool opened = false;
  std::string video_codec;
  std::string pixel_format;
  double duration = 0;  // the container's
  int frames = 0;
  double video_end = 0;  // last frame's time plus its duration
  std::vector<float> sound;
  int sample_rate = 0;
  double sound_start = 0;
};

// Calls on_frame during decoding, once for each video frame. The frame lives only for that call,
// so a caller that needs the pixels later must copy them.
inline Decoded Decode(const std::string& path,
                      const std::function<void(const DecodedFrame&)>& on_frame) {
  Decoded out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
  avformat_find_stream_info(format, nullptr);
  out.opened = true;
  // The container counts in units of AV_TIME_BASE, a millionth of a second: 1500000 becomes 1.5.
  // An unknown duration is negative and becomes 0.
  out.duration = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
  // Indexed by stream number. A stream without a decoder keeps its null, and its packets are
  // skipped below.
  std::vector<AVCodecContext*> codecs(format->nb_streams, nullptr);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* par = format->streams[i]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (codec == nullptr) continue;
    codecs[i] = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codecs[i], par);
    codecs[i]->pkt_timebase = format->streams[i]->time_base;
    avcodec_open2(codecs[i], codec, nullptr);
    if (par->codec_type == AVMEDIA_TYPE_VIDEO) out.video_codec = codec->name;
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* sws = nullptr;
  bool first_sound = true;
  // Takes every frame the decoder has ready, since one packet may yield none or several. It ends
  // when the decoder wants more input or is drained.
  const auto receive = [&](unsigned index) {
    AVCodecContext* codec = codecs[index];
    const AVRational base = format->streams[index]->time_base;
    while (avcodec_receive_frame(codec, frame) == 0) {
      const int64_t pts = frame->best_effort_timestamp;
      // Timestamps count in the stream's time base: 12 at 1/100 is 0.12 s. A frame without one is
      // placed at 0.
      const double seconds = pts == AV_NOPTS_VALUE ? 0 : pts * av_q2d(base);
      if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
        out.pixel_format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format));
        DecodedFrame picture{seconds, frame->width, frame->height, {}, frame->key_frame != 0};
        picture.rgb.resize(static_cast<std::size_t>(frame->width) * frame->height * 3);
        // Source and target sizes are equal, so only the pixel format changes. The context is kept
        // from frame to frame and replaced when the size or format changes.
        sws = sws_getCachedContext(
            sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
        uint8_t* planes[1] = {picture.rgb.data()};
        int strides[1] = {frame->width * 3};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
        ++out.frames;
        // A frame at 1.00 s lasting 2 units of 1/100 ends at 1.02 s. The maximum keeps the latest
        // end whatever order the frames come in.
        out.video_end = std::max(out.video_end, seconds + frame->pkt_duration * av_q2d(base));
        on_frame(picture);
      } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
        if (first_sound) out.sound_start = seconds;
        first_sound = false;
        out.sample_rate = frame->sample_rate;
        const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format));
        // Planar sound has the first channel alone in data[0]. Interleaved stereo alternates the
        // channels, so a step of 2 reads samples 0, 2, 4 and so on.
        const int step = planar ? 1 : frame->ch_layout.nb_channels;
        for (int i = 0; i < frame->nb_samples; ++i) {
          float value = 0;
          switch (frame->format) {
            case AV_SAMPLE_FMT_FLT:
            case AV_SAMPLE_FMT_FLTP:
              value = reinterpret_cast<const float*>(frame->data[0])[i * step];
              break;
            case AV_SAMPLE_FMT_S16:
            case AV_SAMPLE_FMT_S16P:
              // Scales 16-bit samples to the float range: 16384 becomes 0.5 and -32768 becomes -1.
              value = reinterpret_cast<const int16_t*>(frame->data[0])[i * step] / 32768.0f;
              break;
            default:
              break;
          }
          out.sound.push_back(value);
        }
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    const auto index = static_cast<unsigned>(packet->stream_index);
    if (codecs[index] != nullptr && avcodec_send_packet(codecs[index], packet) >= 0) receive(index);
    // Each read gives the packet a new reference, which has to be dropped even when the packet was
    // skipped.
    av_packet_unref(packet);
  }
  for (unsigned i = 0; i < codecs.size(); ++i) {
    if (codecs[i] == nullptr) continue;
    // A null packet tells the decoder that the input is over, so that it gives up the frames it
    // held back. Without it the last frames could be lost.
    avcodec_send_packet(codecs[i], nullptr);
    receive(i);
    avcodec_free_context(&codecs[i]);
  }
  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&packet);
  // Closed after the draining, because receive still reads the streams' time bases from it.
  avformat_close_input(&format);
  return out;
}

}  // namespace kx::test
