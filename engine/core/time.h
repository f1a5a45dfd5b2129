#pragma once
// The engine's clocks. Components never read a system clock: they read this.

namespace updraft {

class Time {
 public:
  /// Game time in seconds since the world started; stopped by a time scale of 0.
  float time() const { return static_cast<float>(time_); }
  /// Real time in seconds since the world started; the time scale does not touch it.
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  /// Game seconds of the current frame (the fixed step while physics steps run).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Real seconds of the current frame, after clamping.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Length of one physics step in game seconds (default 1/60 s).
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  /// Multiplier of game time; 0 stops game time, physics and game-time waits.
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Frames begun since the world started (the first frame is 1).
  int frameCount() const { return frameCount_; }
  /// A longer real frame is cut to this many seconds (default 0.1 s).
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  /// At most this many physics steps run in one frame (default 5); the rest is dropped.
  int maxStepsPerFrame() const { return maxStepsPerFrame_; }
  void SetMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 1 ? 1 : steps; }
  bool inFixedStep() const { return inFixedStep_; }

  /// Precise game time, for code that compares deadlines.
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaledTime_; }

 private:
  friend class World;
  double time_ = 0;
  double unscaledTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 1.0f / 60.0f;
  float timeScale_ = 1;
  float maximumDeltaTime_ = 0.1f;
  int maxStepsPerFrame_ = 5;
  int frameCount_ = 0;
  double accumulator_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace updraft
