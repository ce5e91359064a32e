// The game's sounds, synthesised: 16-bit PCM, mono, 44100 Hz, peaks at -6 dBFS, with a short
// fade in and out so that no sound starts or ends with a click.
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "AssetKit.h"

namespace assets {
namespace {

constexpr int kRate = 44100;
constexpr double kPeak = 0.5;  // -6 dBFS

// One struck note: harmonics with their levels, dying away with time constant `decay` seconds.
struct Note {
  double start;  // seconds
  double frequency;
  std::vector<double> harmonics;  // level of f, 2f, 3f, ...
  double decay;
  double level = 1.0;
};

std::vector<double> Render(const std::vector<Note>& notes, double seconds) {
  std::vector<double> wave(static_cast<size_t>(seconds * kRate), 0.0);
  for (const Note& note : notes) {
    for (size_t i = static_cast<size_t>(note.start * kRate); i < wave.size(); ++i) {
      const double t = static_cast<double>(i) / kRate - note.start;
      const double attack = std::min(1.0, t / 0.003);
      double sum = 0.0;
      for (size_t h = 0; h < note.harmonics.size(); ++h)
        sum += note.harmonics[h] * std::sin(2.0 * M_PI * note.frequency * static_cast<double>(h + 1) * t);
      wave[i] += note.level * attack * std::exp(-t / note.decay) * sum;
    }
  }
  return wave;
}

// Fades the last `fade` seconds to zero, scales to the peak level and quantises to 16 bits.
std::vector<int16_t> Finish(std::vector<double> wave, double fade) {
  const size_t fadeSamples = std::min(wave.size(), static_cast<size_t>(fade * kRate));
  for (size_t i = 0; i < fadeSamples; ++i) wave[wave.size() - 1 - i] *= static_cast<double>(i) / fadeSamples;
  double loudest = 0.0;
  for (double s : wave) loudest = std::max(loudest, std::abs(s));
  const double scale = loudest > 0.0 ? kPeak * 32767.0 / loudest : 0.0;
  std::vector<int16_t> pcm;
  pcm.reserve(wave.size());
  for (double s : wave) pcm.push_back(static_cast<int16_t>(std::lround(s * scale)));
  return pcm;
}

// A canonical 44-byte RIFF/WAVE header followed by the samples, all little-endian.
QByteArray Wav(const std::vector<int16_t>& pcm) {
  QByteArray bytes;
  auto u32 = [&bytes](uint32_t v) { char b[4]; qToLittleEndian(v, b); bytes.append(b, 4); };
  auto u16 = [&bytes](uint16_t v) { char b[2]; qToLittleEndian(v, b); bytes.append(b, 2); };
  const auto dataSize = static_cast<uint32_t>(pcm.size() * 2);
  bytes.append("RIFF", 4);
  u32(36 + dataSize);
  bytes.append("WAVEfmt ", 8);
  u32(16);          // format chunk size
  u16(1);           // PCM
  u16(1);           // mono
  u32(kRate);
  u32(kRate * 2);   // bytes per second
  u16(2);           // bytes per frame
  u16(16);          // bits per sample
  bytes.append("data", 4);
  u32(dataSize);
  for (int16_t s : pcm) u16(static_cast<uint16_t>(s));
  return bytes;
}

}  // namespace

void WriteSounds(const QDir& folder) {
  SaveBytes(Wav(std::vector<int16_t>(kRate / 10, 0)), folder, QStringLiteral("SilenceSnd.wav"));

  // A move is "tick" (MoveSnd2) then "tock" (MoveSnd1), one tick of the game apart.
  SaveBytes(Wav(Finish(Render({{0.0, 740.0, {1.0, 0.3, 0.1}, 0.020}}, 0.09), 0.02)), folder,
            QStringLiteral("MoveSnd1.wav"));
  SaveBytes(Wav(Finish(Render({{0.0, 1180.0, {1.0, 0.25}, 0.014}}, 0.07), 0.015)), folder,
            QStringLiteral("MoveSnd2.wav"));

  // A rising C major arpeggio of soft bells.
  const std::vector<double> bell{1.0, 0.3, 0.08};
  SaveBytes(Wav(Finish(Render({{0.00, 1046.5, bell, 0.30, 0.8},
                               {0.11, 1318.5, bell, 0.30, 0.8},
                               {0.22, 1568.0, bell, 0.35, 0.8},
                               {0.33, 2093.0, bell, 0.50, 0.9}},
                              1.30),
                       0.10)),
            folder, QStringLiteral("CompleteSnd.wav"));

  SaveBytes(Wav(Finish(Render({{0.0, 880.0, {1.0, 0.25}, 0.12}}, 0.30), 0.04)), folder,
            QStringLiteral("SoundVolSnd.wav"));
}

}  // namespace assets
