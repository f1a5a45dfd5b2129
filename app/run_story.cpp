#include "app/run_story.h"


namespace updraft {
namespace {
namespace FILE_LOCAL {

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

std::string Ending(const RunRecord& run) {
  if (run.endCause == "enemy") return "hit an enemy";
  if (run.endCause == "fall") return "fell";
  if (run.endCause.empty()) return "still going at the end";
  return run.endCause;
}

std::string Kinds(const RunRecord& run) {
  std::string out;
  for (const std::string& k : run.levelKinds) {
    if (!out.empty()) out += " > ";
    out += k;
  }
  return out.empty() ? "-" : out;
}

}  // namespace FILE_LOCAL
}  // namespace

std::string RunStory::RunLine(int number, const RunRecord& run) {
  std::string line = "run " + std::to_string(number) + ": " + std::to_string(run.score) +
                     (run.score == 1 ? " point" : " points") + (run.endCause.empty() ? " so far, " : ", ") +
                     FILE_LOCAL::Ending(run);
  if (!run.levelKinds.empty()) line += " in " + run.levelKinds.back();
  if (run.continued) line += " after a continue";
  if (run.levelKinds.size() > 1) line += " (" + FILE_LOCAL::Kinds(run) + ")";
  line += ", " + FILE_LOCAL::Seconds(run.seconds);
  return line;
}

void RunStory::OnFrame(const RunTracker& tracker) {
  if (!out_) return;
  // A line at each death: a run that goes on after a continue is told again when it ends.
  const auto& runs = tracker.runs();
  toldDeaths_.resize(runs.size(), 0);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].deaths.size() == toldDeaths_[i]) continue;
    toldDeaths_[i] = runs[i].deaths.size();
    std::fprintf(out_, "%s\n", RunLine(static_cast<int>(i) + 1, runs[i]).c_str());
    std::fflush(out_);
  }
}

std::string RunStory::Table(const std::vector<RunRecord>& runs, int best, double wallSeconds, std::uint32_t seed) {
  std::string out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "%4s %6s  %-10s %-9s %8s %6s  %s\n", "run", "score", "ended", "continue", "seconds",
                "kinds", "last level kind");
  out += buf;
  double played = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const RunRecord& r = runs[i];
    played += r.seconds;
    std::snprintf(buf, sizeof buf, "%4zu %6d  %-10s %-9s %8.1f %6zu  %s\n", i + 1, r.score,
                  r.endCause.empty() ? "(playing)" : r.endCause.c_str(), r.continued ? "yes" : "no", r.seconds,
                  r.levelKinds.size(), r.levelKinds.empty() ? "-" : r.levelKinds.back().c_str());
    out += buf;
  }
  // The best score counts ended runs only; a run the time cut off is told
  // apart, with its score so far, so that it does not read as a run of nothing.
  std::string going;
  if (!runs.empty() && runs.back().endCause.empty()) {
    const int score = runs.back().score;
    going = "; run " + std::to_string(runs.size()) + " still going at the end, " + std::to_string(score) +
            (score == 1 ? " point" : " points") + " so far";
  }
  std::snprintf(buf, sizeof buf, "%zu run%s, best score %d%s, %.0f s of play in %.1f s; --seed %u plays it again\n",
                runs.size(), runs.size() == 1 ? "" : "s", best, going.c_str(), played, wallSeconds,
                static_cast<unsigned>(seed));
  out += buf;
  return out;
}

void RunStory::Finish(const RunTracker& tracker, int best, double wallSeconds, std::uint32_t seed) {
  if (!out_) return;
  const auto& runs = tracker.runs();
  if (!runs.empty() && runs.back().endCause.empty())
    std::fprintf(out_, "%s\n", RunLine(static_cast<int>(runs.size()), runs.back()).c_str());
  std::fputs(Table(tracker.runs(), best, wallSeconds, seed).c_str(), out_);
  std::fflush(out_);
}

}  // namespace updraft
