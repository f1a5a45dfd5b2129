#include "engine/app/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>
#include <thread>

#include <stb/stb_image_write.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app/frame_pacing.h"
#include "engine/app/game_area.h"
#include "engine/app/window_place.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/backend/sdl_gamepads.h"
#include "engine/input/input.h"
#include "engine/render/backend/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

#ifdef __EMSCRIPTEN__
// The link sends SDL's own calls of SDL_ConvertSurface here
// (cmake/web/Package.cmake). In the browser only a cursor made from an
// image converts a surface, and the game makes none; SDL's converter would
// bring every pixel-format blitter into the download, a tenth of it.
extern "C" SDL_Surface* __wrap_SDL_ConvertSurface(SDL_Surface*, const SDL_PixelFormat*, Uint32) {
  SDL_SetError("No surface conversion in the browser");
  return nullptr;
}
#endif

#ifdef __EMSCRIPTEN__
// The page's safe-area insets (web/index.html pads #safe-area with
// env(safe-area-inset-*)), as far as they reach into the canvas, in
// drawing-buffer pixels: left, top, right, bottom.
EM_JS(void, updraft_page_safe_insets, (int* out), {
  var probe = document.getElementById('safe-area');
  var canvas = Module['canvas'];
  var inset = [0, 0, 0, 0];
  if (probe && canvas && canvas.getBoundingClientRect) {
    var style = getComputedStyle(probe);
    var box = canvas.getBoundingClientRect();
    var sx = canvas.width / Math.max(box.width, 1);
    var sy = canvas.height / Math.max(box.height, 1);
    inset = [((parseFloat(style.paddingLeft) || 0) - box.left) * sx,
             ((parseFloat(style.paddingTop) || 0) - box.top) * sy,
             ((parseFloat(style.paddingRight) || 0) - (window.innerWidth - box.right)) * sx,
             ((parseFloat(style.paddingBottom) || 0) - (window.innerHeight - box.bottom)) * sy];
  }
  for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = Math.max(0, Math.round(inset[i]));
});

// True once after the page saw something that may move the insets (web/pre.js).
// The page's share sheet (Web Share API) where the browser has one, else its
// clipboard: 2 for the share sheet, 1 for the clipboard (both answer
// asynchronously), 0 when the page has neither.
EM_JS(int, updraft_page_share_text, (const char* text), {
  var line = UTF8ToString(text);
  if (navigator.share && (!navigator.canShare || navigator.canShare({text: line}))) {
    navigator.share({text: line}).catch(function (e) {
      if (e && e.name !== 'AbortError' && navigator.clipboard) navigator.clipboard.writeText(line).catch(function () {});
    });
    Module['updraftShared'] = line;
    return 2;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(line).catch(function (e) { err('The line could not be copied: ' + e); });
    Module['updraftShared'] = line;
    return 1;
  }
  return 0;
});

// A phone's vibration where the browser has one (not every phone's does).
EM_JS(void, updraft_page_vibrate, (int milliseconds), {
  if (navigator.vibrate) {
    try { navigator.vibrate(milliseconds); } catch (e) {}
  }
});

EM_JS(int, updraft_page_safe_area_changed, (), {
  var changed = Module['updraftSafeAreaChanged'];
  Module['updraftSafeAreaChanged'] = false;
  return changed ? 1 : 0;
});
#endif

namespace updraft {

namespace {
namespace FILE_LOCAL {

using Clock = std::chrono::steady_clock;

struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
};

// The usable areas of the displays now connected.
std::vector<WindowRect> DisplayAreas() {
  std::vector<WindowRect> out;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

bool CreateWindowAndContext(const DesktopOptions& options, const WindowPlace& place, Window& out) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
  // A browser offers GL ES 3.0 as WebGL2 and nothing else.
  const int profiles[1][3] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#else
  // Desktop GL 3.3 core first; GL ES 3.0 where only that exists (some EGL setups).
  const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
#endif
  for (const auto& p : profiles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // Nothing is depth tested. A browser clears whatever buffers the canvas
    // has before every frame, and a software one pays for a depth buffer's
    // pixels as for the picture's.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    out.window = SDL_CreateWindow(options.title.c_str(), place.centred ? SDL_WINDOWPOS_CENTERED : place.x,
                                  place.centred ? SDL_WINDOWPOS_CENTERED : place.y, std::max(place.width, 1),
                                  std::max(place.height, 1), flags);
    if (!out.window) continue;
    out.context = SDL_GL_CreateContext(out.window);
    if (out.context) return true;
    SDL_DestroyWindow(out.window);
    out.window = nullptr;
  }
  Log::Error(std::string("Cannot open a window with an OpenGL context: ") + SDL_GetError());
  return false;
}

void SetIcon(SDL_Window* window, const std::string& path) {
#ifdef __EMSCRIPTEN__
  // The page has its own icons; SDL's surface conversion behind a window
  // icon would be a tenth of the download, for nothing.
  (void)window;
  (void)path;
  return;
#else
  if (path.empty()) return;
  // The sprites' checked path: a PNG only, its size known and bounded before
  // any pixel is allocated (a 35-byte file may claim 16000 x 16000 pixels).
  std::string why;
  std::shared_ptr<Texture> icon = Texture::LoadPng(path, &why);
  if (!icon) {
    Log::Warning("window icon not set: " + why);  // an icon is optional
    return;
  }
  // Textures keep the bottom row first; a surface wants the top row first.
  const int w = icon->width(), h = icon->height();
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * row,
                icon->pixels().data() + static_cast<std::size_t>(h - 1 - y) * row, row);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, static_cast<int>(row),
                                                            SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
#endif
}

bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
    case SDL_KEYDOWN: case SDL_KEYUP:
    case SDL_CONTROLLERDEVICEADDED: case SDL_CONTROLLERDEVICEREMOVED: case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
  }
}

bool MapKey(SDL_Keycode code, Key& key) {
  switch (code) {
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_d: key = Key::D; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_F11: key = Key::F11; return true;
    case SDLK_p: key = Key::P; return true;
    default: return false;
  }
}

class Desktop {
 public:
  Desktop(World& world, const DesktopOptions& options, Window& window, SdlGamepads* gamepads = nullptr)
      : world_(world), options_(options), window_(window), gamepads_(gamepads) {}

  void UpdateViewport() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_.window, &dw, &dh);
    SDL_GetWindowSize(window_.window, &ww, &wh);
    viewport_ = FitGameArea(dw, dh);
    pixelScaleX_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    pixelScaleY_ = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    if (!options_.keepScreenSize) {
      world_.screen().width = viewport_.width;
      world_.screen().height = viewport_.height;
    }
#ifdef __EMSCRIPTEN__
    world_.safeInsets() = BrowserSafeInsets(viewport_);
#endif
    RenderSystem::Of(world_).SetViewport(viewport_);
  }

#ifdef __EMSCRIPTEN__
  static SafeInsets BrowserSafeInsets(const Viewport& v) {
    int page[4] = {0, 0, 0, 0};
    updraft_page_safe_insets(page);
    SafeInsets in;
    // Side bars (a landscape window) already keep the game clear of the sides.
    in.left = std::max(0, page[0] - v.x);
    in.right = std::max(0, page[2] - (v.drawableWidth - v.x - v.width));
    in.top = page[1];
    in.bottom = page[3];
    return in;
  }
#endif

  // Drawable pixels (y from the top) to game-area pixels (y from the bottom), clamped into the area.
  Vector2 ToGame(float drawX, float drawY) const {
    float x = drawX - static_cast<float>(viewport_.x);
    float y = static_cast<float>(viewport_.drawableHeight) - drawY - static_cast<float>(viewport_.y);
    return {std::clamp(x, 0.0f, static_cast<float>(viewport_.width)),
            std::clamp(y, 0.0f, static_cast<float>(viewport_.height))};
  }

  /// Returns false when the window was closed.
  bool PumpEvents() {
    Input& input = Input::Of(world_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (!options_.liveInput && IsInputEvent(e.type)) continue;
#ifndef __EMSCRIPTEN__
      if (gamepads_ && gamepads_->HandleEvent(e)) continue;
#endif
      switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateViewport();
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED)
            NoteWindowRect();
          if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
              options_.liveInput) {
            input.ReleaseAll();
#ifndef __EMSCRIPTEN__
            if (gamepads_) gamepads_->ReleaseAll();
#endif
            mouseDown_ = false;
            if (options_.onFocusChanged) options_.onFocusChanged(false);
          }
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && options_.onFocusChanged) options_.onFocusChanged(true);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // The mouse is fed below as its own finger; never take it twice.
          if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
          const Vector2 p = ToGame(e.tfinger.x * static_cast<float>(viewport_.drawableWidth),
                                   e.tfinger.y * static_cast<float>(viewport_.drawableHeight));
          const long long id = static_cast<long long>(e.tfinger.fingerId);
          if (e.type == SDL_FINGERDOWN) input.FingerDown(id, p);
          else if (e.type == SDL_FINGERMOTION) input.FingerMove(id, p);
          else input.FingerUp(id);
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          if (e.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown_ = true;
            input.FingerDown(Input::kMouseFingerId, ToGame(static_cast<float>(e.button.x) * pixelScaleX_,
                                                           static_cast<float>(e.button.y) * pixelScaleY_));
          } else if (mouseDown_) {
            mouseDown_ = false;
            input.FingerUp(Input::kMouseFingerId);
          }
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
          input.FingerMove(Input::kMouseFingerId, ToGame(static_cast<float>(e.motion.x) * pixelScaleX_,
                                                         static_cast<float>(e.motion.y) * pixelScaleY_));
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          Key key;
          if (!MapKey(e.key.keysym.sym, key)) break;
          input.SetKey(key, e.type == SDL_KEYDOWN);
          if (key == Key::F11 && e.type == SDL_KEYDOWN) {
            const bool full = (SDL_GetWindowFlags(window_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            UpdateViewport();
          }
          break;
        }
        default: break;
      }
    }
    return true;
  }

  /// Keeps the window's rect while it is a normal window (not fullscreen,
  /// maximised or minimised), to be remembered at the end.
  void NoteWindowRect() {
    if (!options_.rememberWindow) return;
    const Uint32 flags = SDL_GetWindowFlags(window_.window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
      return;
    WindowRect r;
    SDL_GetWindowPosition(window_.window, &r.x, &r.y);
    SDL_GetWindowSize(window_.window, &r.width, &r.height);
    normalRect_ = r;
  }

  /// Stores the last normal rect. The preferences are read again first: a
  /// second copy of the game may have changed them since this one started.
  void RememberWindowRect() {
    if (!options_.rememberWindow || !normalRect_) return;
    Prefs& prefs = world_.prefs();
    prefs.Load();
    SaveWindowRect(prefs, *normalRect_);
  }

  void ApplySwapInterval() {
    const int want = world_.device().vSyncCount > 0 ? 1 : 0;
    if (want == swapInterval_) return;
    swapInterval_ = want;
    if (SDL_GL_SetSwapInterval(want) != 0 && want == 1)
      Log::Warning(std::string("Vertical sync unavailable: ") + SDL_GetError());
  }

  // Sleeps to the deadline itself. Spinning the last stretch with yields
  // gave the core away on a busy machine: each yield let every other
  // runnable thread take its whole slice first (48 ms frames on two cores
  // with six busy threads). The timer's slack is kept small instead (see
  // KeepTimersPrecise).
  static void WaitUntil(Clock::time_point deadline) { std::this_thread::sleep_until(deadline); }

  // A sleeping thread wakes up to its timer's slack late (50 us by default):
  // the frame loop asks for the least, so its sleeps end at the deadline.
  static void KeepTimersPrecise() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  }

  int Run() {
    KeepTimersPrecise();
    UpdateViewport();
    NoteWindowRect();
    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    std::vector<std::uint8_t> shot;
    int shotW = 0, shotH = 0;
    bool haveShot = false;
    for (int frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
      if (!PumpEvents()) break;
      ApplySwapInterval();
      const Clock::time_point now = Clock::now();
      const float delta = std::chrono::duration<float>(now - last).count();
      last = now;
      world_.Frame(options_.frameSeconds ? options_.frameSeconds(frame + 1) : frame == 0 ? 1.0f / 60.0f : delta);
      if (options_.afterFrame) options_.afterFrame();
      const bool lastFrame = options_.frames > 0 && frame == options_.frames - 1;
      if (lastFrame && !options_.screenshotPath.empty())
        haveShot = RenderSystem::Of(world_).backend().ReadPixels(shot, shotW, shotH);
      SDL_GL_SwapWindow(window_.window);

      const int target = world_.device().targetFrameRate;
      if (target > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
        const auto after = Clock::now();
        deadline = NextFrameDeadline(deadline, now, period, after);
        WaitUntil(deadline);
      } else {
        deadline = Clock::now();
      }
    }
    RememberWindowRect();
    if (!options_.screenshotPath.empty()) {
      if (!haveShot) {
        Log::Error("No frame to write to " + options_.screenshotPath + " (frames must be above 0)");
        return 1;
      }
      if (!stbi_write_png(options_.screenshotPath.c_str(), shotW, shotH, 4, shot.data(), shotW * 4)) {
        Log::Error("Cannot write screenshot " + options_.screenshotPath);
        return 1;
      }
    }
    return 0;
  }

#ifdef __EMSCRIPTEN__
  // The browser owns the frame loop: it calls BrowserFrame once per animation
  // frame (which is also its vertical sync, so the game's frame-rate and sync
  // settings have nothing to pace). This never returns: emscripten unwinds
  // out of main without running destructors. Each caller with cleanup code
  // frees the stack below its own frame on the way, so only the outermost
  // such caller's locals (the world, in the command line) stay valid; what
  // the loop needs from deeper frames (this object, its window and options)
  // lives on the heap.
  [[noreturn]] void RunInBrowser() {
    UpdateViewport();
    last_ = Clock::now();
    emscripten_set_main_loop_arg([](void* self) { static_cast<Desktop*>(self)->BrowserFrame(); }, this, 0, 1);
    __builtin_unreachable();
  }

  void BrowserFrame() {
    if (!PumpEvents()) {
      emscripten_cancel_main_loop();
      return;
    }
    // A rotation or a browser bar can move the insets without resizing the canvas.
    if (updraft_page_safe_area_changed()) UpdateViewport();
    const Clock::time_point now = Clock::now();
    const float delta = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    world_.Frame(browserFrames_ == 0 ? 1.0f / 60.0f : delta);
    ++browserFrames_;
    PublishToPage();
    if (options_.afterFrame) options_.afterFrame();
    if (options_.frames > 0 && browserFrames_ >= options_.frames) emscripten_cancel_main_loop();
  }

  // What the page and its tests can watch: frames run and the
  // active scene, which is also logged when it changes.
  void PublishToPage() {
    const std::string& scene = world_.activeSceneName();
    if (scene != publishedScene_) {
      publishedScene_ = scene;
      Log::Info("Scene " + scene);
      EM_ASM({ Module["updraftScene"] = UTF8ToString($0); }, scene.c_str());
    }
    EM_ASM({ Module["updraftFrames"] = $0; }, browserFrames_);
  }
#endif

 private:
  World& world_;
  const DesktopOptions& options_;
  Window& window_;
  [[maybe_unused]] SdlGamepads* gamepads_;  // always null in the browser
  Viewport viewport_;
  float pixelScaleX_ = 1, pixelScaleY_ = 1;
  bool mouseDown_ = false;
  int swapInterval_ = -1;
  std::optional<WindowRect> normalRect_;
#ifdef __EMSCRIPTEN__
  Clock::time_point last_;
  int browserFrames_ = 0;
  std::string publishedScene_;
#endif
};

}  // namespace FILE_LOCAL
}  // namespace

int RunDesktop(World& world, const DesktopOptions& options) {
  // The mouse is fed as finger Input::kMouseFingerId; no synthesized events either way.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (!options.windowClass.empty()) {
    // SDL's video drivers read these from the environment when they start;
    // one the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", options.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.windowClass.c_str(), 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError());
    return 1;
  }
  int result = 1;
#ifdef __EMSCRIPTEN__
  // web/library_page.js sizes the drawing buffer from these (the pixel ratio
  // SDL asks the page for).
  // The page then fits its canvas to whole steps of the art (web/index.html).
  EM_ASM({
    Module["updraftArtWidth"] = $0; Module["updraftArtAspect"] = $1; Module["updraftMaxArtScale"] = $2;
    if (Module["updraftFitCanvas"]) Module["updraftFitCanvas"]();
  }, options.artPixelsWide, kWidestGameArea, DesktopOptions::kMaxArtScale);
#endif
  {
#ifdef __EMSCRIPTEN__
    // These outlive this call in the browser (see RunInBrowser).
    FILE_LOCAL::Window& window = *new FILE_LOCAL::Window;
#else
    FILE_LOCAL::Window window;
#endif
    WindowPlace place;
    place.width = options.width;
    place.height = options.height;
    if (options.rememberWindow)
      place = PlaceWindow(LoadWindowRect(world.prefs()), options.width, options.height, options.sizeAsked,
                          FILE_LOCAL::DisplayAreas());
    if (FILE_LOCAL::CreateWindowAndContext(options, place, window)) {
      FILE_LOCAL::SetIcon(window.window, options.iconPath);
      RenderSystem& render = RenderSystem::Of(world);
      render.SetBackend(std::make_unique<GlRenderBackend>());
      Input::Of(world);
      world.device().SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open " + url + ": " + SDL_GetError());
      });
      world.device().SetVibrator([](int milliseconds) {
#ifdef __EMSCRIPTEN__
        updraft_page_vibrate(milliseconds);
#else
        // Every controller that is open and can rumble does; the others are passed over.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
          if (SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_JoystickRumble(stick, 0x6000, 0xC000, static_cast<Uint32>(milliseconds));
#endif
      });
      world.device().SetTextSharer([](const std::string& text) {
#ifdef __EMSCRIPTEN__
        // The share sheet or the clipboard answer later; the tap that asked
        // still counts as the user's gesture for both.
        switch (updraft_page_share_text(text.c_str())) {
          case 2: return Device::ShareResult::Shared;
          case 1: return Device::ShareResult::Copied;
          default: break;
        }
#endif
        if (SDL_SetClipboardText(text.c_str()) == 0) return Device::ShareResult::Copied;
        Log::Warning(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
        return Device::ShareResult::Failed;
      });
#ifdef __EMSCRIPTEN__
      if (!options.screenshotPath.empty()) Log::Warning("Screenshots are not taken in the browser");
      (new FILE_LOCAL::Desktop(world, *new DesktopOptions(options), window))->RunInBrowser();
#else
      // Only live play reads controllers; a replay feeds its own input.
      std::unique_ptr<SdlGamepads> gamepads;
      if (options.liveInput) gamepads = std::make_unique<SdlGamepads>(Input::Of(world));
      FILE_LOCAL::Desktop desktop(world, options, window, gamepads.get());
      result = desktop.Run();
#endif
      // The GL objects go while their context still exists.
      render.SetBackend(nullptr);
      world.device().SetUrlOpener(nullptr);
      world.device().SetTextSharer(nullptr);
      world.device().SetVibrator(nullptr);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return result;
}

std::string DesktopDataDirectory() {
#ifdef __EMSCRIPTEN__
  // web/pre.js mounts the browser's persistent storage here and loads it
  // before main runs.
  return "/saves";
#else
  char* path = SDL_GetPrefPath("", "Updraft");
  if (!path) return {};
  std::string out(path);
  SDL_free(path);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
#endif
}

}  // namespace updraft
