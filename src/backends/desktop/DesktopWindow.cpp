#include "backends/desktop/DesktopWindow.hpp"

#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace desktop {

namespace fs = std::filesystem;

namespace {

constexpr int kMinWidth = 160, kMinHeight = 240;

// Whether a window manager looks after the window. Without one, X does not
// act on a fullscreen request: the window would keep its size while SDL
// believes it covers the display, and the game would be drawn cropped.
bool windowManaged(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return true;
#ifdef SDL_VIDEO_DRIVER_X11
  if (info.subsystem == SDL_SYSWM_X11) {
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &items, &after, &data) == Success &&
                 type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
  }
#endif
  return true;  // Wayland and the rest always have a compositor that does it
}

// Whether the middle of the place lies on one of the displays.
bool onADisplay(const WindowPlace& p) {
  SDL_Point middle{p.x + p.width / 2, p.y + p.height / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return true;
  }
  return false;
}

fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

std::string DesktopWindow::placeFile() {
  fs::path dir;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) dir = x;
  else if (const char* home = std::getenv("HOME"); home && *home) dir = fs::path(home) / ".config";
  else return {};
  return (dir / "murko" / "window").string();
}

std::optional<WindowPlace> DesktopWindow::loadPlace(const std::string& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::map<std::string, int> values;
  std::string key, equals;
  long value = 0;
  while (in >> key >> equals >> value)
    if (equals == "=" && value > -100000 && value < 100000) values[key] = static_cast<int>(value);
  for (const char* k : {"x", "y", "width", "height"})
    if (!values.count(k)) return std::nullopt;
  WindowPlace p{values["x"], values["y"], values["width"], values["height"], values["fullscreen"] == 1};
  if (p.width < kMinWidth || p.height < kMinHeight) return std::nullopt;
  return p;
}

bool DesktopWindow::savePlace(const std::string& file, const WindowPlace& p) {
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  // Written aside and renamed, so that a crash never leaves half a file.
  std::string part = file + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    out << "x = " << p.x << "\ny = " << p.y << "\nwidth = " << p.width << "\nheight = " << p.height << "\n";
    if (p.fullscreen) out << "fullscreen = 1\n";
    if (!out.flush()) return false;
  }
  fs::rename(part, file, ec);
  return !ec;
}

std::string DesktopWindow::iconFile() {
  const std::string name = std::string(MURKO_APP_ID) + ".svg";
  std::error_code ec;
  if (fs::path dir = executableDir(); !dir.empty()) {
    fs::path installed = dir.parent_path() / "share" / "icons" / "hicolor" / "scalable" / "apps" / name;
    if (fs::is_regular_file(installed, ec)) return installed.string();
  }
  if (fs::is_regular_file(MURKO_BUILD_ICON, ec)) return MURKO_BUILD_ICON;
  return {};
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(int width, int height, FullscreenRequest request,
                                                   std::string* error) {
  WindowPlace place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
  std::string file = placeFile();
  auto kept = file.empty() ? std::nullopt : loadPlace(file);
  if (kept && onADisplay(*kept)) place = *kept;
  bool fullscreen =
      request == FullscreenRequest::On || (request == FullscreenRequest::Remembered && kept && kept->fullscreen);
  SDL_Window* w = SDL_CreateWindow("murko", place.x, place.y, place.width, place.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<DesktopWindow> window(new DesktopWindow(w));
  SDL_SetWindowMinimumSize(w, kMinWidth, kMinHeight);
  window->setIcon();
  window->windowed_ = window->place();
  if (fullscreen) window->setFullscreen(true);
  return window;
}

DesktopWindow::~DesktopWindow() {
  std::string file = placeFile();
  if (!file.empty()) {
    WindowPlace kept = fullscreen_ ? windowed_ : place();
    kept.fullscreen = fullscreen_;
    savePlace(file, kept);
  }
  SDL_DestroyWindow(window_);
}

WindowPlace DesktopWindow::place() const {
  WindowPlace p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.width, &p.height);
  // A window manager puts a new window's frame where it is asked to, so the
  // frame's corner is kept, not the drawing's: else the window would creep
  // down by its title bar on every run.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    p.x -= left;
    p.y -= top;
  }
  return p;
}

void DesktopWindow::setIcon() {
  std::string path = iconFile();
  if (path.empty()) return;
  // Drawn from the game's own icon at a size the desktop scales down well.
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return;
  SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 128, 128);
  SDL_RWclose(rw);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void DesktopWindow::setFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) {
    windowed_ = place();
    byHand_ = !windowManaged(window_);
    if (byHand_) {
      // No one to ask: cover the display the window is on ourselves.
      SDL_Rect bounds;
      int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
      if (SDL_GetDisplayBounds(display, &bounds) != 0) return;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      SDL_RaiseWindow(window_);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else {
    if (byHand_) SDL_SetWindowBordered(window_, SDL_TRUE);
    else SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  fullscreen_ = on;
}

}  // namespace desktop
