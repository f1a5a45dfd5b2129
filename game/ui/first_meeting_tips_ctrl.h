#pragma once
// FirstMeetingTipsCtrl: the first time a player meets a platform kind, a
// hazard or a power-up (an object of that kind first stands wholly inside
// the view, top to bottom, during a run), a one-line tip names it beside its
// own sprite, for a few seconds of game time (a pause or the countdown holds
// it). Each tip shows once per install: "TipSeen.<kind>" = 1 in the
// preferences; any other value, or none, is "not seen".
//
// While the first-run "how to play" card is up no tip shows and a shown one
// waits, so the card never hides one.
//
// The game keeps running under the tip and it takes no presses: a touch
// anywhere steers, so the tip goes by its timer only. It only draws, so a run
// plays the same with tips or without.
//
// Writing the preferences allocates, so a play frame only marks a tip seen;
// the marks are written when time stops (pause, countdown, a hidden page) and
// when the scene goes.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class FirstMeetingTipsCtrl : public Behaviour {
 public:
  static constexpr const char* kSeenKeyPrefix = "TipSeen.";

  /// The tip's band (shown and hidden), its Text label and its icon Image. Settings.
  Ref<GameObject> bandObj;
  Ref<GameObject> labelObj;
  Ref<GameObject> iconObj;
  /// The words by kind (the object's name: "NormalPlatform", "Spike",
  /// "Wings"...; content/ui.json's "tips"). Setting.
  std::vector<std::pair<std::string, std::string>> tips;
  /// Seconds a tip is up (game time). Setting.
  float showSeconds = 3;

  /// The words for `kind`, or "".
  std::string_view WordsOf(std::string_view kind) const;
  /// The tip for `kind` was shown on this install (this scene's marks included).
  bool Seen(std::string_view kind) const;
  /// A tip is up, and the kind it names ("" when none).
  bool shown() const;
  std::string_view shownKind() const;
  /// What it says now.
  std::string_view text() const;
  /// Writes the marks not yet in the preferences (allocates; never in a play frame).
  void SaveSeen();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Candidate {
    Ref<GameObject> object;
    std::size_t tip = 0;
  };
  void CollectCandidates();
  bool WhollyInView(const GameObject& object, float bottom, float top, float left, float right) const;
  void Show(std::size_t tip, const GameObject& object);

  std::vector<std::string> keys_;
  std::vector<char> seen_;
  std::vector<char> unsaved_;
  std::vector<Candidate> candidates_;
  Ref<GameObject> card_;
  bool collected_ = false;
  std::size_t shownTip_ = 0;
  float left_ = 0;
  float iconHeight_ = 0;
  float iconMaxWidth_ = 0;
};

}  // namespace updraft
