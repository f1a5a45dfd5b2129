#pragma once
// The device backend: OpenAL (OpenAL Soft on the desktop, WebAudio in the
// browser). One buffer per clip, uploaded on first play and freed once the
// clip is gone; a fixed pool of sources. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace updraft {

class World;

/// Opens the default OpenAL device and makes it the world's audio backend.
/// When no device or context can be had, the world keeps (or gets) the null
/// backend and one warning is logged. Returns whether OpenAL is in use.
bool InstallOpenAL(World& world);

class OpenALBackend : public AudioBackend {
 public:
  /// Sources in the pool: the most voices that sound at once.
  static constexpr int kPoolSize = 32;

  /// Opens the default device (or `deviceName`), makes its context current
  /// and fills the source pool. On failure returns nullptr and, when `error`
  /// is given, says why there (nothing is logged). One backend at a time: its
  /// context is the process's current one.
  static std::unique_ptr<OpenALBackend> Open(const char* deviceName = nullptr, std::string* error = nullptr);
  ~OpenALBackend() override;

  const char* name() const override { return "OpenAL"; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetListenerGain(float gain) override;
  void Update(double unscaledDeltaSeconds) override;

  /// Buffers held now (one per live clip that has played), for tests.
  int bufferCount() const { return static_cast<int>(buffers_.size()); }

 private:
  struct Slot {
    unsigned source = 0;
    VoiceId voice = 0;  // 0: free
    std::shared_ptr<const AudioClip> clip;
  };
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
  };

  OpenALBackend() = default;
  const Slot* FindSlot(VoiceId voice) const;
  Slot* FindSlot(VoiceId voice);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void ReleaseUnusedBuffers();

  void* device_ = nullptr;   // ALCdevice*, kept opaque so this header needs no AL header
  void* context_ = nullptr;  // ALCcontext*
  std::vector<Slot> slots_;
  std::unordered_map<std::uint64_t, Buffer> buffers_;
  VoiceId nextId_ = 1;
  double sinceSweep_ = 0;
  bool warnedFull_ = false;
};

}  // namespace updraft
