#pragma once
// The desktop platform: an SDL window with an OpenGL context, the frame loop
// with frame pacing, SDL input, and screenshots. Without a display SDL's
// "offscreen" video driver still gives a GL context (SDL_VIDEODRIVER=offscreen).
#include <functional>
#include <string>

namespace updraft {

class World;

struct DesktopOptions {
  /// Window size in screen pixels (portrait 9:16 by default). At any size
  /// the game area follows FitGameArea (engine/app/game_area.h).
  int width = 450;
  int height = 800;
  std::string title = "Updraft";
  /// PNG for the window icon; missing or unreadable: no icon, silently.
  std::string iconPath;
  /// The window's class (X11 WM_CLASS) and Wayland app id, by which a
  /// desktop ties the window to its desktop entry; empty: SDL's own (the
  /// program's name).
  std::string windowClass;
  bool fullscreen = false;
  /// Live play: open where the window was last (its size and place, kept in
  /// world.prefs(); engine/app/window_place.h) and keep where it is left.
  /// A stored place off every display, or damaged values, fall back to the
  /// default: width x height, centred. Off: always the default (screenshots, replays).
  bool rememberWindow = false;
  /// With rememberWindow: open at width x height whatever size was stored
  /// (the size was asked for); the place is still remembered.
  bool sizeAsked = false;
  /// Hidden windows still render (screenshots, tests).
  bool hidden = false;
  /// Frames to run, then return; -1: until the window is closed.
  int frames = -1;
  /// When set, the last frame run is written here as PNG (the game area).
  /// Needs frames > 0.
  std::string screenshotPath;
  /// Called with false when the window loses focus or is hidden (a browser
  /// page sent to the background) and true when it gets focus back (the
  /// game pauses on loss). Input is released on loss either way.
  std::function<void(bool focused)> onFocusChanged;
  /// Texels of the art across the game area's width; 0: unknown. In the
  /// browser the drawing buffer is then sized to a whole multiple of it
  /// (at most kMaxArtScale), below the device's pixel ratio where that is
  /// finer: every texel stays a whole square of pixels and the fill cost of
  /// a high-density phone stays bounded.
  int artPixelsWide = 0;
  /// 1: the browser draws at the art's own resolution and the page's
  /// compositor enlarges the canvas, texels kept square (image-rendering:
  /// pixelated). Every larger buffer only repeats texels, at the fill cost
  /// of the whole screen: at 3 a phone drew 2 million pixels a frame for
  /// 220,000 texels.
  static constexpr int kMaxArtScale = 1;
  /// Called once each frame has wholly ended (traces, recorders, the
  /// browser page's hooks).
  std::function<void()> afterFrame;
  /// When set, frame N (1-based) lasts what this returns instead of the real
  /// time between frames; the pacing still follows the frame rate (replays).
  std::function<float(int frame)> frameSeconds;
  /// False: the window's touches, mouse and keys do not reach the game, and
  /// losing focus releases nothing (a replay feeds its own input).
  bool liveInput = true;
  /// Keep world.screen() as it is instead of the window's game area, so a
  /// run recorded at another size plays the same; the picture is scaled.
  bool keepScreenSize = false;
};

/// Opens the window, installs the GL render backend, the SDL input feed and
/// the SDL URL opener into `world`, and runs frames until the window is
/// closed (or `options.frames` have run). Frame pacing follows
/// world.device().targetFrameRate and vSyncCount, re-read every frame.
/// Returns 0 on success; 1 when no window or GL context could be made or the
/// screenshot could not be written (the reason is logged). Main thread only;
/// one call at a time.
int RunDesktop(World& world, const DesktopOptions& options);

/// The per-user writable directory SDL suggests for saves ("Updraft"), with
/// a trailing '/' removed; empty when SDL cannot give one.
std::string DesktopDataDirectory();

}  // namespace updraft
