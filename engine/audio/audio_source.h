#pragma once
// A component that plays one clip at a time through the world's AudioSystem.
// Sources play on real time: a time scale of 0 (pause) does not hold them.
// The fields may be changed at any time; a playing source picks up volume,
// pitch, mute, loop and group changes by the end of the frame (Play applies
// them at once). Disabling the source, deactivating its object or destroying
// it stops the sound; enabling it again does not resume it (only
// playOnAwake starts it anew). Main thread only.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace updraft {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
 public:
  /// Highest pitch a source plays at; higher values are clamped.
  static constexpr float kMaxPitch = 4;

  ~AudioSource() override;

  /// The clip Play starts. Changing it does not affect a voice already playing.
  std::shared_ptr<AudioClip> clip;
  /// Repeat the clip until stopped. Default false.
  bool loop = false;
  /// Linear gain, 0 to 1 (clamped when used). Default 1.
  float volume = 1;
  /// Playback rate: 1 unchanged, 2 twice as fast (an octave up). Clamped to
  /// 0..kMaxPitch; at 0 the position stands still. Default 1.
  float pitch = 1;
  /// The group the source is heard through (its gain chain multiplies
  /// `volume`); none: straight to the listener.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
  /// Play each time the source becomes active and enabled (set-up, and every
  /// re-activation, as for a pooled object). Default false. Outside a scene
  /// or template build AddComponent enables the source at once, before this
  /// can be set: set it inside a build, or call Play.
  bool playOnAwake = false;
  /// Silences the source without stopping it (its position goes on). Default false.
  bool mute = false;

  /// Plays `clip` from the start; a source that is still playing (or paused)
  /// is cut off and starts again. Does nothing when there is no clip or the
  /// source is not active and enabled.
  void Play();
  /// Stops and rewinds; nothing happens when not playing.
  void Stop();
  /// Holds the source at its position; isPlaying() reads false until UnPause.
  void Pause();
  /// Goes on from where Pause held it; nothing happens when not paused.
  void UnPause();
  /// True from Play until Stop, until a non-looping clip has played through
  /// (its length divided by pitch, in real seconds), or while paused (false).
  bool isPlaying() const;
  /// True between Pause and UnPause (or Stop, Play).
  bool isPaused() const { return paused_; }
  /// Playback position in seconds into the clip (clip time: it runs at
  /// `pitch` times real time); 0 once stopped or played through.
  float time() const;

  /// The gain the source is heard at now, before the listener's master volume:
  /// volume times the group chain, 0 when muted.
  float effectiveVolume() const;
  /// `pitch` clamped to the range the source plays at.
  float effectivePitch() const;

  /// The backend voice while playing or paused, else 0 (tests, tools).
  VoiceId voice() const { return voice_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  void ReleaseVoice();

  AudioSystem* system_ = nullptr;  // set while voice_ != 0; the system outlives components
  VoiceId voice_ = 0;
  bool paused_ = false;
  // What the voice was last told, so per-frame syncing only talks to the backend on change.
  float sentGain_ = -1;
  float sentPitch_ = -1;
  bool sentLoop_ = false;
};

}  // namespace updraft
