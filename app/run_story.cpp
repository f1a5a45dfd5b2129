#include "app/run_story.h"

#include <unistd.h>

#include <cstring>

namespace updraft {
namespace {
namespace FILE_LOCAL {

const char* Ending(const RunRecord& run) {
  if (run.endCause == "enemy") return "hit an enemy";
  if (run.endCause == "fall") return "fell";
  if (run.endCause.empty()) return "still going at the end";
  return run.endCause.c_str();
}

}  // namespace FILE_LOCAL
}  // namespace

void RunStory::AppendRunLine(std::string& out, int number, const RunRecord& run) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "run %d: %d %s", number, run.score, run.score == 1 ? "point" : "points");
  out += buf;
  out += run.endCause.empty() ? " so far, " : ", ";
  out += FILE_LOCAL::Ending(run);
  if (!run.levelKinds.empty()) {
    out += " in ";
    out += run.levelKinds.back();
  }
  if (run.continued) out += " after a continue";
  if (run.levelKinds.size() > 1) {
    out += " (";
    for (std::size_t i = 0; i < run.levelKinds.size(); ++i) {
      if (i) out += " > ";
      out += run.levelKinds[i];
    }
    out += ')';
  }
  std::snprintf(buf, sizeof buf, ", %.1f s", run.seconds);
  out += buf;
}

std::string RunStory::RunLine(int number, const RunRecord& run) {
  std::string line;
  AppendRunLine(line, number, run);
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
    line_.clear();
    AppendRunLine(line_, static_cast<int>(i) + 1, runs[i]);
    line_ += '\n';
    // Straight to the file after what stdio holds: stdio would allocate its
    // buffer at the first line, in the frame of a death.
    std::fflush(out_);
    const int fd = fileno(out_);
    std::size_t written = 0;
    while (fd >= 0 && written < line_.size()) {
      const ssize_t n = write(fd, line_.data() + written, line_.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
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
