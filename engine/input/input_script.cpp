#include "engine/input/input_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/world.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

struct KeyName {
  const char* name;
  Key key;
};
constexpr KeyName kKeys[] = {{"left", Key::Left},     {"right", Key::Right}, {"a", Key::A},    {"d", Key::D},
                             {"escape", Key::Escape}, {"space", Key::Space}, {"f11", Key::F11},
                             {"p", Key::P}, {"pad-left", Key::GamepadLeft}, {"pad-right", Key::GamepadRight},
                             {"pad-a", Key::GamepadA}, {"pad-start", Key::GamepadStart}};

const char* NameOf(Key key) {
  for (const KeyName& k : kKeys)
    if (k.key == key) return k.name;
  // Reached by a key without a table entry, such as Key::Count; Parse rejects this name.
  return "?";
}

// Both parsers must consume the whole token: strtoll and strtod stop at a
// NUL, which would let "5<NUL>junk" pass as 5.
bool ParseInteger(const std::string& token, long long& out) {
  if (token.empty()) return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but does not clear it on success, so a stale value
  // would fail a good number.
  errno = 0;
  out = std::strtoll(token.c_str(), &end, 10);
  return errno == 0 && end == token.c_str() + token.size();
}

bool ParseCoordinate(const std::string& token, float& out) {
  if (token.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(token.c_str(), &end);
  // A double that no float holds would become infinity, which ToText cannot write back.
  if (errno != 0 || end != token.c_str() + token.size() || !(std::fabs(v) <= InputScript::kMaxCoordinate))
    return false;
  out = static_cast<float>(v);
  return true;
}

std::string FormatFloat(float v) {
  std::ostringstream s;
  // Nine significant digits are enough to get the same float back after parsing; 0.1f is written
  // as 0.100000001.
  s.precision(9);
  s << v;
  return s.str();
}

}  // namespace FILE_LOCAL
}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  int lineNumber = 0;
  int lastFrame = 1;
  std::size_t start = 0;
  auto fail = [&](const std::string& reason) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + reason;
    return std::nullopt;
  };
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.find('\0') != std::string::npos) return fail("a NUL byte inside the line");
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    if (tokens.empty()) continue;

    InputEvent e;
    long long frame = 0;
    if (!FILE_LOCAL::ParseInteger(tokens[0], frame) || frame < 1 || frame > 1000000000)
      return fail("frame '" + tokens[0] + "' is not a whole number of at least 1");
    if (frame < lastFrame) return fail("frame " + tokens[0] + " comes before frame " + std::to_string(lastFrame));
    lastFrame = static_cast<int>(frame);
    e.frame = lastFrame;
    if (tokens.size() < 2) return fail("missing event after the frame");
    const std::string& kind = tokens[1];
    auto expect = [&](std::size_t count, const char* usage) -> bool {
      if (tokens.size() == count) return true;
      if (error) *error = "line " + std::to_string(lineNumber) + ": expected '" + usage + "'";
      return false;
    };
    if (kind == "down" || kind == "move") {
      if (!expect(5, "<frame> down|move <finger> <x> <y>")) return std::nullopt;
      e.kind = kind == "down" ? InputEvent::Kind::Down : InputEvent::Kind::Move;
      if (!FILE_LOCAL::ParseInteger(tokens[2], e.fingerId)) return fail("finger '" + tokens[2] + "' is not a whole number");
      if (!FILE_LOCAL::ParseCoordinate(tokens[3], e.position.x)) return fail("x '" + tokens[3] + "' is not a number from -1e6 to 1e6");
      if (!FILE_LOCAL::ParseCoordinate(tokens[4], e.position.y)) return fail("y '" + tokens[4] + "' is not a number from -1e6 to 1e6");
    } else if (kind == "up") {
      if (!expect(3, "<frame> up <finger>")) return std::nullopt;
      e.kind = InputEvent::Kind::Up;
      if (!FILE_LOCAL::ParseInteger(tokens[2], e.fingerId)) return fail("finger '" + tokens[2] + "' is not a whole number");
    } else if (kind == "key") {
      if (!expect(4, "<frame> key <name> down|up")) return std::nullopt;
      bool found = false;
      for (const FILE_LOCAL::KeyName& k : FILE_LOCAL::kKeys)
        if (tokens[2] == k.name) {
          e.key = k.key;
          found = true;
        }
      if (!found) return fail("unknown key '" + tokens[2] + "' (left right a d escape space f11 p)");
      if (tokens[3] == "down") e.kind = InputEvent::Kind::KeyDown;
      else if (tokens[3] == "up") e.kind = InputEvent::Kind::KeyUp;
      else return fail("key state '" + tokens[3] + "' is neither down nor up");
    } else if (kind == "release") {
      if (!expect(2, "<frame> release")) return std::nullopt;
      e.kind = InputEvent::Kind::Release;
    } else {
      return fail("unknown event '" + kind + "' (down move up key release)");
    }
    script.Add(e);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::string why;
  auto bytes = ReadFileBytes(path, kMaxFileBytes, &why);
  if (!bytes) {
    if (error) *error = path + ": cannot be read (" + why + ")";
    return std::nullopt;
  }
  // Parse gets its own string so that the path can be added in front of its line message, and so
  // that error may be null.
  std::string inner;
  auto script = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &inner);
  if (!script && error) *error = path + ": " + inner;
  return script;
}

std::string InputScript::ToText() const {
  std::string out;
  for (const InputEvent& e : events_) {
    out += std::to_string(e.frame);
    switch (e.kind) {
      case InputEvent::Kind::Down:
      case InputEvent::Kind::Move:
        out += e.kind == InputEvent::Kind::Down ? " down " : " move ";
        out += std::to_string(e.fingerId) + " " + FILE_LOCAL::FormatFloat(e.position.x) + " " + FILE_LOCAL::FormatFloat(e.position.y);
        break;
      case InputEvent::Kind::Up: out += " up " + std::to_string(e.fingerId); break;
      case InputEvent::Kind::KeyDown: out += std::string(" key ") + FILE_LOCAL::NameOf(e.key) + " down"; break;
      case InputEvent::Kind::KeyUp: out += std::string(" key ") + FILE_LOCAL::NameOf(e.key) + " up"; break;
      case InputEvent::Kind::Release: out += " release"; break;
    }
    out += '\n';
  }
  return out;
}

InputScriptPlayer& InputScriptPlayer::Play(World& world, InputScript script) {
  InputScriptPlayer* player = world.GetSystem<InputScriptPlayer>();
  // An existing player is reused, so a second call replaces the running script instead of playing
  // two at once.
  if (!player) player = &world.AddSystem<InputScriptPlayer>();
  // Called for its side effect: it makes the Input system now if the world has none, instead of
  // during the player's first EarlyFrame.
  Input::Of(world);
  player->script_ = std::move(script);
  // Rewinds to the first event; without this a new script would start at the old one's position.
  // Fingers and keys already held are not touched.
  player->next_ = 0;
  return *player;
}

void InputScriptPlayer::EarlyFrame(World& world) {
  Input& input = Input::Of(world);
  const int frame = world.time().frameCount();
  const auto& events = script_.events();
  // Frames are the world's own count, not counted from Play. Events already past are fed together:
  // if playback starts at frame 50 with events at 10, 20 and 60, the first two go in at once and
  // next_ waits at the third. next_ persists between frames, so no event is fed twice.
  for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
    const InputEvent& e = events[next_];
    switch (e.kind) {
      case InputEvent::Kind::Down: input.FingerDown(e.fingerId, e.position); break;
      case InputEvent::Kind::Move: input.FingerMove(e.fingerId, e.position); break;
      case InputEvent::Kind::Up: input.FingerUp(e.fingerId); break;
      case InputEvent::Kind::KeyDown: input.SetKey(e.key, true); break;
      case InputEvent::Kind::KeyUp: input.SetKey(e.key, false); break;
      case InputEvent::Kind::Release: input.ReleaseAll(); break;
    }
  }
}

}  // namespace updraft
