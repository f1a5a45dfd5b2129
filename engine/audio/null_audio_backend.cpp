/*
 * Plays voices by arithmetic alone, as entries in one list. Start appends an entry and hands out
 * its id; the setters look the entry up by that id and change it, and Update works from the
 * changed values on its next call. A voice that has run out stays in the list, marked finished,
 * until Stop erases it. An id that is not in the list is ignored by the setters and by Stop, and
 * the queries answer false or zero for it.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace updraft {

VoiceId NullAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
  // 0 means nothing started: ids count up from 1, so a caller may pass it on and no voice matches.
  // Update uses the clip unchecked, so a null one must not get past here.
  if (!clip || clip->frameCount() == 0) return 0;
  VoiceState v;
  v.id = nextId_++;
  v.clip = clip;
  v.gain = params.gain;
  v.pitch = params.pitch;
  v.loop = params.loop;
  voices_.push_back(std::move(v));
  ++startCount_;
  return voices_.back().id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const VoiceState& v) { return v.id == voice; });
  // Moves later entries down, which keeps start order but leaves pointers from Find stale.
  if (it != voices_.end()) voices_.erase(it);
}

NullAudioBackend::VoiceState* NullAudioBackend::FindMutable(VoiceId voice) {
  for (VoiceState& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const NullAudioBackend::VoiceState* NullAudioBackend::Find(VoiceId voice) const {
  for (const VoiceState& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (VoiceState* v = FindMutable(voice)) v->paused = paused;
}
void NullAudioBackend::SetGain(VoiceId voice, float gain) {
  if (VoiceState* v = FindMutable(voice)) v->gain = gain;
}
void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
  if (VoiceState* v = FindMutable(voice)) v->pitch = pitch;
}
void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
  if (VoiceState* v = FindMutable(voice)) v->loop = loop;
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  const VoiceState* v = Find(voice);
  return v && !v->paused && !v->finished;
}

double NullAudioBackend::Position(VoiceId voice) const {
  const VoiceState* v = Find(voice);
  return v && !v->finished ? v->position : 0.0;
}

int NullAudioBackend::playingCount() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return !v.paused && !v.finished; }));
}

void NullAudioBackend::Update(double unscaledDeltaSeconds) {
  if (unscaledDeltaSeconds <= 0) return;
  for (VoiceState& v : voices_) {
    if (v.paused || v.finished) continue;
    double length = v.clip->lengthSeconds();
    // A negative pitch counts as 0: the voice holds its place and never runs backwards.
    v.position += unscaledDeltaSeconds * std::max(0.0f, v.pitch);
    // Frame times are sums of floats: allow a hair of slack so a clip played
    // for exactly length / pitch seconds counts as done.
    constexpr double kSlack = 1e-6;
    if (v.position + kSlack >= length) {
      if (v.loop) {
        // One long step may pass the end several times: at position 5 in a clip of length 2, the
        // loop goes on from 1.
        v.position = std::fmod(v.position, length);
        // A position just short of the end comes through fmod unchanged, so it is wrapped to the
        // start here.
        if (v.position + kSlack >= length) v.position = 0;
      } else {
        v.finished = true;
        v.position = 0;
      }
    }
  }
}

}  // namespace updraft
