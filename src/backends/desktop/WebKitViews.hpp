#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/StageView.hpp"
#include "platform/display/PointerEvent.hpp"
#include "platform/Services.hpp"

namespace desktop {

// Web views on the desktop, drawn by WebKitGTK. Each view is a WebKitWebView in
// a GtkOffscreenWindow: the page renders there, its pixels are copied into an
// SDL texture when it repaints, and the texture is drawn in the view's stage
// rectangle over the game. Input over a shown view is handed to the page.
//
// Every move of a page asks the game first, as the headless views do: a link,
// a link or window.open for a new window (which loads in the same view, there
// being no other), a form, a refresh, a script setting the location and a
// server's redirect; the game's own loads do not. A move counts as the
// player's when the engine says a gesture started it, or when it comes just
// after a press on the view (one move a press). A load is reported once: its
// completion or its one error.
//
// Everything runs on the game thread: pump() iterates GLib's main context
// without blocking, for a few milliseconds a frame, and the page's events
// reach the game from there. A view's widget is drawn by GTK only once its
// page has begun to arrive and the game shows it: GTK's draw of a page with
// nothing yet waits for the page process. The engine starts on the first load, not before. Without a display
// GTK can use, every load fails on the next pump, with one line on stderr,
// and the game goes on without its pages.
//
// The engine lives in a module of its own (murko-webkit.so), opened on the
// first load: a game that shows no page never maps WebKit, and a system
// without it still plays. The views made before then wait in this class and
// hand over to the module's once it is open. The module is looked for at
// $MURKO_WEB_ENGINE when that is set, else beside the executable (a build
// tree), else in ../lib/murko/engine/ from it (an install). When it cannot be
// opened, loads fail as they do without a display.
class WebKitViews : public platform::WebViews {
 public:
  WebKitViews();
  ~WebKitViews() override;
  WebKitViews(const WebKitViews&) = delete;
  WebKitViews& operator=(const WebKitViews&) = delete;

  std::unique_ptr<platform::WebView> create() override;

  // Runs the engine's pending work and delivers the views' events. Once a frame.
  void pump() override;
  // Draws every shown view over what the renderer holds, clipped to the screen.
  void draw(SDL_Renderer* renderer, const StageView& view);
  // A pointer event at a stage point. True when a shown view took it: it then
  // goes to the page, and not to the stage. A press taken by a view keeps the
  // moves and the release that follow it.
  bool pointer(platform::PointerType type, platform::Point stagePoint);
  // A wheel turn over a stage point (x and y in lines); true when a view took it.
  bool wheel(platform::Point stagePoint, double dx, double dy);
  // The keyboard: once a press has gone to a shown view, its keys (SDL_KEYDOWN,
  // SDL_KEYUP, SDL_TEXTINPUT) go to that page, until a press lands on the
  // stage, the view is no longer shown, or Escape is pressed. True when the
  // page took the event. Escape and F11 always stay the game's.
  bool key(const SDL_Event& event);
  // The key presses the page had no use for (a letter outside a text field,
  // Return with no form, an arrow with nothing to scroll), as they came in:
  // they are the game's after all. They come a frame or two late, once the
  // page has answered.
  std::vector<SDL_Event> takeUnusedKeys();

  // Whether the engine runs (false before the first load, and for good once it
  // could not start).
  bool engineRunning() const;
  // Whether the views have nothing under way: no load, nor a report of one
  // still to come. Tests wait for it before they say that nothing came.
  bool idle() const;
  // Why the module could not be opened; empty while it is or has not been tried.
  std::string moduleError() const;
  struct Registry;

 private:
  std::shared_ptr<Registry> registry_;
};

}  // namespace desktop
