#include "engine/audio/backend/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// AL wants a pitch above 0; this is as close to standing still as it goes.
constexpr float kMinPitch = 1e-3f;
// Buffers of clips that are gone are freed this often (seconds), not every frame.
constexpr double kSweepSeconds = 2.0;

ALCdevice* AlDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AlContext(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace FILE_LOCAL
}  // namespace

// On failure the world keeps the backend it already has; only a backend that opened fully replaces
// it.
bool InstallOpenAL(World& world) {
  std::string error;
  std::unique_ptr<OpenALBackend> backend = OpenALBackend::Open(nullptr, &error);
  AudioSystem& audio = AudioSystem::Of(world);
  if (!backend) {
    Log::Warning("Audio: " + error + "; playing silently");
    return false;
  }
  audio.SetBackend(std::move(backend));
  return true;
}

std::unique_ptr<OpenALBackend> OpenALBackend::Open(const char* deviceName, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) return fail("no OpenAL device could be opened");
  ALCcontext* context = alcCreateContext(device, nullptr);
  // No backend owns the handles yet, so this path releases them by hand, the context before its
  // device.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return fail("no OpenAL context could be made");
  }
  std::unique_ptr<OpenALBackend> backend(new OpenALBackend());
  // From here the destructor releases both handles, so the failure below can simply return.
  backend->device_ = device;
  backend->context_ = context;

  // A 2D game: every source sits on the listener, no distance fall-off.
  alDistanceModel(AL_NONE);
  // Errors stay recorded until read; an old one would make the first source look as if it could
  // not be made.
  alGetError();
  for (int i = 0; i < kPoolSize; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // the device may offer fewer sources
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    backend->slots_.push_back(Slot{source, 0, nullptr});
  }
  if (backend->slots_.empty()) return fail("the OpenAL device offers no sources");
  return backend;
}

OpenALBackend::~OpenALBackend() {
  for (Slot& s : slots_) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
  }
  for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  if (alcGetCurrentContext() == FILE_LOCAL::AlContext(context_)) alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(FILE_LOCAL::AlContext(context_));
  if (device_) alcCloseDevice(FILE_LOCAL::AlDevice(device_));
}

const OpenALBackend::Slot* OpenALBackend::FindSlot(VoiceId voice) const {
  // Free slots carry voice 0, so without this test a lookup of 0 would return one of them.
  if (!voice) return nullptr;
  for (const Slot& s : slots_)
    if (s.voice == voice) return &s;
  return nullptr;
}

OpenALBackend::Slot* OpenALBackend::FindSlot(VoiceId voice) {
  return const_cast<Slot*>(static_cast<const OpenALBackend*>(this)->FindSlot(voice));
}

unsigned OpenALBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip->id());
  if (it != buffers_.end()) return it->second.buffer;
  std::size_t bytes = clip->samples().size() * sizeof(std::int16_t);
  // alBufferData takes a signed size. Ten minutes of 192 kHz stereo is 600 * 192000 * 2 * 2 =
  // 460,800,000 bytes and fits; 2,147,483,648 bytes would not.
  if (bytes > static_cast<std::size_t>(INT_MAX)) {
    Log::Error("Audio: clip '" + clip->name() + "' is too long for one buffer");
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples().data(),
               static_cast<ALsizei>(bytes), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Error("Audio: OpenAL refused the samples of clip '" + clip->name() + "'");
    return 0;
  }
  // The entry does not keep the clip alive, which is what lets ReleaseUnusedBuffers see it expire.
  buffers_.emplace(clip->id(), Buffer{clip, buffer});
  return buffer;
}

void OpenALBackend::ReleaseUnusedBuffers() {
  // A clip that has expired is held by no voice (slots keep their clip alive),
  // so its buffer is attached to no source.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

VoiceId OpenALBackend::Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
  if (!clip || clip->frameCount() == 0) return 0;
  auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.voice == 0; });
  if (free == slots_.end()) {
    if (!warnedFull_) Log::Warning("Audio: every OpenAL source is busy; '" + clip->name() + "' is not played");
    warnedFull_ = true;
    return 0;
  }
  ALuint buffer = BufferFor(clip);
  if (!buffer) return 0;
  ALuint source = free->source;
  alGetError();
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source, AL_GAIN, params.gain);
  alSourcef(source, AL_PITCH, std::max(params.pitch, FILE_LOCAL::kMinPitch));
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  if (alGetError() != AL_NO_ERROR) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    Log::Error("Audio: OpenAL could not play clip '" + clip->name() + "'");
    return 0;
  }
  free->voice = nextId_++;
  free->clip = clip;
  return free->voice;
}

void OpenALBackend::Stop(VoiceId voice) {
  Slot* s = FindSlot(voice);
  if (!s) return;
  alSourceStop(s->source);
  // Detaching lets the buffer be deleted once its clip is gone; the slot's own hold on the clip
  // ends below.
  alSourcei(s->source, AL_BUFFER, 0);
  s->voice = 0;
  s->clip.reset();
  warnedFull_ = false;
}

void OpenALBackend::SetPaused(VoiceId voice, bool paused) {
  Slot* s = FindSlot(voice);
  if (!s) return;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  if (paused && state == AL_PLAYING) alSourcePause(s->source);
  // alSourcePlay resumes only a paused source; on a playing or stopped one it would start the clip
  // from the beginning.
  if (!paused && state == AL_PAUSED) alSourcePlay(s->source);
}

void OpenALBackend::SetGain(VoiceId voice, float gain) {
  if (Slot* s = FindSlot(voice)) alSourcef(s->source, AL_GAIN, gain);
}

void OpenALBackend::SetPitch(VoiceId voice, float pitch) {
  if (Slot* s = FindSlot(voice)) alSourcef(s->source, AL_PITCH, std::max(pitch, FILE_LOCAL::kMinPitch));
}

void OpenALBackend::SetLoop(VoiceId voice, bool loop) {
  if (Slot* s = FindSlot(voice)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenALBackend::IsPlaying(VoiceId voice) const {
  const Slot* s = FindSlot(voice);
  if (!s) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  // Paused and played-through voices both read false here; AudioSystem tells them apart by the
  // source's paused_ flag.
  return state == AL_PLAYING;
}

double OpenALBackend::Position(VoiceId voice) const {
  const Slot* s = FindSlot(voice);
  if (!s) return 0;
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING && state != AL_PAUSED) return 0;
  ALfloat seconds = 0;
  alGetSourcef(s->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALBackend::SetListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

void OpenALBackend::Update(double unscaledDeltaSeconds) {
  sinceSweep_ += unscaledDeltaSeconds;
  if (sinceSweep_ < FILE_LOCAL::kSweepSeconds) return;
  sinceSweep_ = 0;
  ReleaseUnusedBuffers();
}

}  // namespace updraft
