// The sound backend on PulseAudio (or any server that speaks its protocol, such as PipeWire's):
// one playback stream for the whole run, into which the playing sounds are mixed. Opening and
// closing a stream for every play costs more than everything else an idle game does, since the
// silent keep-alive sound plays about every half second. The mix ends in a little silence, so
// that every server plays it to its end at once and then runs out: the sounds written before
// that point are over. Once nothing has played for a second the stream is corked: the server
// then has nothing to play and the device may sleep. Sounds that follow each other more
// closely, as the keep-alive does, find it uncorked and spare the server two requests and their
// answers per sound. With no server, or when the server ends the stream (as when its only sink
// goes away), sounds are silent; a sound played then connects again, at most every few seconds.
// The connection is never waited for and never starts a server.
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "framework/SoundBackend.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint8_t kChannels = 2;
constexpr size_t kFrameBytes = kChannels * sizeof(float);
// How far ahead of what is heard the mix is written (a Stop lets at most this much sound on),
// and how much the server asks for at a time.
constexpr pa_usec_t kAheadUsec = 80000, kRequestUsec = 20000;
// Sounds started within this time of each other are mixed from the same point: every sound of
// one tick starts together.
constexpr pa_usec_t kGatherUsec = 2000;
// Silence written after the end of the mix, so that its end is played at once: a server may
// hold back a remainder shorter than what it plays at a time (PipeWire's plays blocks of up to
// about 20 ms for a stream that asks for this one's latency) until more comes.
constexpr uint64_t kSilenceBytes = uint64_t{kRate} * 40 / 1000 * kFrameBytes;  // 40 ms
// How long the stream rests uncorked after the last sound has been heard.
constexpr pa_usec_t kCorkAfterUsec = 1000000;
// Without a server, a sound tries to connect again when the last try is this long ago.
constexpr pa_usec_t kReconnectUsec = 3000000;

// One sample of the given WAV storage as -1.0 - 1.0. A float sample may hold anything: one that
// is not a number or infinite is silence, and one beyond full scale is full scale, so that no
// volume setting can leave a damaged file loud.
float SampleAt(const unsigned char* p, uint16_t sampleFormat, uint16_t bits) {
  if (sampleFormat == 3) {
    double value;
    if (bits == 32) {
      float single;
      std::memcpy(&single, p, sizeof single);
      value = single;
    } else {
      std::memcpy(&value, p, sizeof value);
    }
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, -1.0, 1.0)) : 0.0f;
  }
  switch (bits) {
    case 8:
      return (p[0] - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24:
      return static_cast<int32_t>(uint32_t{p[0]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 24) /
             2147483648.0f;
    default:
      return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                  uint32_t{p[3]} << 24) /
             2147483648.0f;
  }
}

// The WAV's samples as interleaved stereo floats at the stream's rate (a mono sound on both
// sides; of more channels, the first two); nothing for a storage this backend cannot read.
std::optional<std::vector<float>> StereoSamples(const std::string& wav) {
  const std::optional<WavLayout> layout = ReadWavLayout(wav);
  if (!layout) return std::nullopt;
  const uint16_t bits = layout->bits;
  const bool readable =
      layout->sampleFormat == 1 ? bits <= 32 : layout->sampleFormat == 3 && (bits == 32 || bits == 64);
  if (!readable) return std::nullopt;

  const size_t frameBytes = layout->FrameBytes(), count = layout->dataBytes / frameBytes;
  const size_t right = layout->channels > 1 ? bits / 8u : 0;
  const auto* data = reinterpret_cast<const unsigned char*>(wav.data()) + layout->dataOffset;
  std::vector<float> source(count * kChannels);
  for (size_t i = 0; i < count; ++i) {
    source[2 * i] = SampleAt(data + i * frameBytes, layout->sampleFormat, bits);
    source[2 * i + 1] = SampleAt(data + i * frameBytes + right, layout->sampleFormat, bits);
  }
  if (layout->rate == kRate || count < 2) return source;

  // Another rate: linear interpolation onto the stream's rate.
  const double step = static_cast<double>(layout->rate) / kRate;
  const size_t outCount = static_cast<size_t>((count - 1) / step) + 1;
  std::vector<float> out(outCount * kChannels);
  for (size_t i = 0; i < outCount; ++i) {
    const double at = i * step;
    const size_t j = std::min(static_cast<size_t>(at), count - 2);
    const float t = static_cast<float>(at - j);
    for (size_t c = 0; c < kChannels; ++c)
      out[kChannels * i + c] = source[kChannels * j + c] * (1 - t) + source[kChannels * (j + 1) + c] * t;
  }
  return out;
}

// A loaded sound and where its play stands; the engine reads and writes everything but the
// samples under its lock.
struct Voice {
  enum class Phase { Idle, Waiting, Mixing, Draining };

  std::vector<float> samples;  // interleaved stereo
  Phase phase = Phase::Idle;
  size_t next = 0;  // the next frame to mix
  float gain = 1;
  pa_usec_t startAt = 0;  // Waiting: the earliest time its mixing starts
  uint64_t endsAt = 0;    // Draining: the stream's byte count after its last frame

  size_t Frames() const { return samples.size() / kChannels; }
};

// The connection, the stream and the mixer; the stream's callbacks run on the thread of
// PulseAudio's threaded main loop, everything else takes its lock.
class Engine {
 public:
  Engine() {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
      pa_threaded_mainloop_free(loop_);
      loop_ = nullptr;
    }
    Locked lock(*this);
    if (loop_) Connect();
  }

  ~Engine() {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    Disconnect();
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_free(loop_);  // stops the thread first
  }

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void Start(Voice& voice, float gain) {
    Locked lock(*this);
    if (!loop_ || voice.samples.empty()) return Forget(voice);
    // No server: this sound is not heard, but it has the connection tried again when it is time.
    if (!context_ && pa_rtclock_now() >= lastAttempt_ + kReconnectUsec) Connect();
    if (!context_) return Forget(voice);
    if (voice.phase == Voice::Phase::Idle) active_.push_back(&voice);
    voice.phase = Voice::Phase::Waiting;
    voice.next = 0;
    voice.gain = gain;
    voice.startAt = pa_rtclock_now() + kGatherUsec;
    // Mixed when the gathering time is over; before the stream is ready, as soon as it is.
    if (Ready()) WakeAt(voice.startAt);
  }

  void Stop(Voice& voice) {
    Locked lock(*this);
    Forget(voice);
  }

  bool IsPlaying(const Voice& voice) const {
    Locked lock(*this);
    return voice.phase != Voice::Phase::Idle;
  }

 private:
  class Locked {
   public:
    explicit Locked(const Engine& engine) : loop_(engine.loop_) {
      if (loop_) pa_threaded_mainloop_lock(loop_);
    }
    ~Locked() {
      if (loop_) pa_threaded_mainloop_unlock(loop_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };

  bool Ready() const { return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY; }

  void Forget(Voice& voice) {
    voice.phase = Voice::Phase::Idle;
    std::erase(active_, &voice);
  }

  // Connects to the server the user's configuration names; never starts one. The connection
  // is made without waiting: a server that is not there fails it at once, any other answers
  // on the loop's thread.
  void Connect() {
    lastAttempt_ = pa_rtclock_now();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), program_invocation_short_name);
    if (!context_) return Fail();
    pa_context_set_state_callback(context_, &Engine::ContextChanged, this);
    wake_ = pa_context_rttime_new(context_, PA_USEC_INVALID, &Engine::Wake, this);
    if (!wake_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) Fail();
  }

  // The server is gone or could not be reached: every sound ends, and a later one connects again.
  void Fail() {
    for (Voice* voice : active_) voice->phase = Voice::Phase::Idle;
    active_.clear();
    Disconnect();
  }

  // Lets go of the connection. Safe to re-enter: libpulse cannot clear the callbacks of a stream
  // that has failed, and disconnecting the context reports on that stream once more; everything
  // is taken out of the members first, so such a report finds nothing left to release.
  void Disconnect() {
    pa_time_event* wake = std::exchange(wake_, nullptr);
    pa_stream* stream = std::exchange(stream_, nullptr);
    pa_context* context = std::exchange(context_, nullptr);
    corked_ = true;
    running_ = false;
    written_ = silentUntil_ = 0;
    if (wake) pa_threaded_mainloop_get_api(loop_)->time_free(wake);
    if (stream) {
      pa_stream_set_state_callback(stream, nullptr, nullptr);
      pa_stream_set_write_callback(stream, nullptr, nullptr);
      pa_stream_set_underflow_callback(stream, nullptr, nullptr);
      if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
      pa_stream_unref(stream);
    }
    if (context) {
      pa_context_set_state_callback(context, nullptr, nullptr);
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
  }

  void WakeAt(pa_usec_t time) { pa_context_rttime_restart(context_, wake_, time); }

  void Cork(bool cork) {
    if (corked_ == cork) return;
    corked_ = cork;
    if (pa_operation* op = pa_stream_cork(stream_, cork, nullptr, nullptr)) pa_operation_unref(op);
  }

  // Starts playing what was written even when it is less than the server waits for at the start.
  void Run() {
    if (running_) return;
    running_ = true;
    Cork(false);
    if (pa_operation* op = pa_stream_trigger(stream_, nullptr, nullptr)) pa_operation_unref(op);
  }

  void Fill() {
    if (!Ready()) return;
    if (RestLongEnough()) return Cork(true);
    while (Mix()) {
    }
  }

  // Mixes the sounds due into as much as the server asks for, no further than the longest of
  // them reaches and the silence after it, and ends the sounds whose last frame has been heard.
  // True when it wrote and there is more to write.
  bool Mix() {
    const size_t writable = pa_stream_writable_size(stream_);
    if (writable == static_cast<size_t>(-1)) return false;

    // What was written and not yet asked for again is, at most, what is still to be heard.
    const uint64_t unheard = corked_ ? 0 : tlength_ - std::min<uint64_t>(tlength_, writable);
    std::erase_if(active_, [&](Voice* v) {
      const bool heard = v->phase == Voice::Phase::Draining && written_ - v->endsAt >= unheard;
      if (heard) v->phase = Voice::Phase::Idle;
      return heard;
    });

    const pa_usec_t now = pa_rtclock_now();
    pa_usec_t nextStart = 0;
    size_t wanted = (silentUntil_ - std::min(silentUntil_, written_)) / kFrameBytes;
    for (Voice* v : active_) {
      if (v->phase == Voice::Phase::Waiting) {
        if (v->startAt > now) {
          nextStart = nextStart ? std::min(nextStart, v->startAt) : v->startAt;
          continue;
        }
        v->phase = Voice::Phase::Mixing;
      }
      if (v->phase == Voice::Phase::Mixing) wanted = std::max(wanted, v->Frames() - v->next);
    }
    if (nextStart) WakeAt(nextStart);

    // A new stream starts with silence: PipeWire may drop what a stream plays in its first
    // blocks, while its links start.
    const bool lead = written_ < kSilenceBytes && wanted > 0;
    if (lead) wanted = (kSilenceBytes - written_) / kFrameBytes;
    size_t frames = std::min(writable / kFrameBytes, wanted);
    if (frames == 0) return false;
    void* data = nullptr;
    size_t bytes = frames * kFrameBytes;
    if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data) return false;
    frames = std::min(frames, bytes / kFrameBytes);
    auto* out = static_cast<float*>(data);
    std::fill(out, out + frames * kChannels, 0.0f);
    for (Voice* v : active_) {
      if (lead || v->phase != Voice::Phase::Mixing) continue;
      const size_t count = std::min(frames, v->Frames() - v->next);
      const float* in = v->samples.data() + v->next * kChannels;
      for (size_t i = 0; i < count * kChannels; ++i) out[i] += in[i] * v->gain;
      v->next += count;
      if (v->next == v->Frames()) {
        v->phase = Voice::Phase::Draining;
        v->endsAt = written_ + count * kFrameBytes;
        silentUntil_ = std::max(silentUntil_, v->endsAt + kSilenceBytes);
      }
    }
    pa_stream_write(stream_, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
    written_ += frames * kFrameBytes;
    Run();
    return writable / kFrameBytes > frames && (lead || written_ < silentUntil_);
  }

  // The server ran out of sound at a point of the stream: the sounds written up to there are
  // over. With nothing left, the stream rests; with more written since, it starts again.
  void Drained() {
    const int64_t at = pa_stream_get_underflow_index(stream_);  // -1: not told, take it as the end
    std::erase_if(active_, [&](Voice* v) {
      const bool over =
          v->phase == Voice::Phase::Draining && (at < 0 || v->endsAt <= static_cast<uint64_t>(at));
      if (over) v->phase = Voice::Phase::Idle;
      return over;
    });
    running_ = false;
    if (active_.empty()) {
      restingSince_ = pa_rtclock_now();
      return WakeAt(restingSince_ + kCorkAfterUsec);
    }
    if (at >= 0 && written_ > static_cast<uint64_t>(at)) Run();
  }

  // Nothing has played, or waited to, since the stream ran out a while ago.
  bool RestLongEnough() const {
    return active_.empty() && !running_ && !corked_ && pa_rtclock_now() >= restingSince_ + kCorkAfterUsec;
  }

  void OpenStream() {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, kChannels};
    stream_ = pa_stream_new(context_, "sound effects", &spec, nullptr);
    if (!stream_) return Fail();
    pa_stream_set_state_callback(stream_, &Engine::StreamChanged, this);
    pa_stream_set_write_callback(
        stream_,
        [](pa_stream* stream, size_t, void* self) {
          if (Engine* engine = Of(stream, self)) engine->Fill();
        },
        this);
    pa_stream_set_underflow_callback(
        stream_,
        [](pa_stream* stream, void* self) {
          if (Engine* engine = Of(stream, self)) engine->Drained();
        },
        this);
    const uint32_t ahead = static_cast<uint32_t>(pa_usec_to_bytes(kAheadUsec, &spec));
    // The server waits for a full buffer before it starts, and again after it ran out: so what
    // is written is never overtaken and skipped, and Run starts a shorter sound at once.
    const pa_buffer_attr attr{static_cast<uint32_t>(-1), ahead, static_cast<uint32_t>(-1),
                              static_cast<uint32_t>(pa_usec_to_bytes(kRequestUsec, &spec)),
                              static_cast<uint32_t>(-1)};
    if (pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_START_CORKED, nullptr, nullptr) < 0)
      Fail();
  }

  // The engine whose current stream this is; nullptr for a stream it has let go of, on which
  // libpulse may still report.
  static Engine* Of(pa_stream* stream, void* self) {
    auto* engine = static_cast<Engine*>(self);
    return stream == engine->stream_ ? engine : nullptr;
  }

  static void ContextChanged(pa_context* context, void* self) {
    auto& engine = *static_cast<Engine*>(self);
    if (context != engine.context_) return;  // one it has let go of
    switch (pa_context_get_state(context)) {
      case PA_CONTEXT_READY:
        return engine.OpenStream();
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        return engine.Fail();
      default:
        return;
    }
  }

  static void StreamChanged(pa_stream* stream, void* self) {
    Engine* engine = Of(stream, self);
    if (!engine) return;
    switch (pa_stream_get_state(stream)) {
      case PA_STREAM_READY:
        if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream)) engine->tlength_ = attr->tlength;
        return engine->Fill();  // the sounds played while connecting
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        return engine->Fail();
      default:
        return;
    }
  }

  static void Wake(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    static_cast<Engine*>(self)->Fill();
  }

  pa_threaded_mainloop* loop_ = nullptr;
  pa_usec_t lastAttempt_ = 0;  // when a connection was last tried
  // Of the current connection:
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* wake_ = nullptr;
  bool corked_ = true;
  bool running_ = false;        // started (Run) and not run out since
  pa_usec_t restingSince_ = 0;  // when the stream last ran out with nothing more to play
  uint64_t tlength_ = 0;
  uint64_t written_ = 0;        // bytes written to the stream so far
  uint64_t silentUntil_ = 0;    // the byte count up to which silence follows the sounds
  std::vector<Voice*> active_;  // the voices not Idle
};

class PulseVoice : public SoundVoice {
 public:
  PulseVoice(std::shared_ptr<Engine> engine, std::vector<float> samples) : engine_(std::move(engine)) {
    voice_.samples = std::move(samples);
  }
  ~PulseVoice() override { engine_->Stop(voice_); }
  PulseVoice(const PulseVoice&) = delete;
  PulseVoice& operator=(const PulseVoice&) = delete;

  void Play(double volume) override { engine_->Start(voice_, static_cast<float>(volume)); }
  void Stop() override { engine_->Stop(voice_); }
  bool IsPlaying() const override { return engine_->IsPlaying(voice_); }

 private:
  std::shared_ptr<Engine> engine_;
  Voice voice_;
};

class PulseSoundBackend : public SoundBackend {
 public:
  std::unique_ptr<SoundVoice> Load(const std::filesystem::path&, const std::string& wav) override {
    std::optional<std::vector<float>> samples = StereoSamples(wav);
    if (!samples) return nullptr;
    return std::make_unique<PulseVoice>(engine_, std::move(*samples));
  }

 private:
  std::shared_ptr<Engine> engine_ = std::make_shared<Engine>();
};

}  // namespace

std::shared_ptr<SoundBackend> MakePulseSoundBackend() { return std::make_shared<PulseSoundBackend>(); }
