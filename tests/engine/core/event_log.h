#pragma once
// A behaviour that writes each hook it receives into a shared event list, so
// tests can assert on the order of the lifecycle.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace updraft::test {

using Events = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(Events& events, std::string label) : events_(events), label_(std::move(label)) {}

  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

  void Add(const std::string& what) { events_.push_back(label_ + "." + what); }

 private:
  Events& events_;
  std::string label_;
};

/// Counts how many events in `events` equal `what`.
inline int CountOf(const Events& events, const std::string& what) {
  int n = 0;
  for (const auto& e : events) n += e == what;
  return n;
}

/// Index of the first `what` in `events`, or -1.
inline int IndexOf(const Events& events, const std::string& what) {
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i] == what) return static_cast<int>(i);
  return -1;
}

}  // namespace updraft::test
