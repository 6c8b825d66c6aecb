#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "PageServer.hpp"
#include "TempDir.hpp"
#include "Xvfb.hpp"
#include "backends/desktop/WebKitViews.hpp"

namespace {

using platform::PointerType;

std::string page(const std::string& title, const std::string& colour, const std::string& body = "") {
  return PageServer::html("<!doctype html><html><head><title>" + title +
                          "</title><style>html,body{margin:0;height:100%;background:" + colour +
                          "}a{display:block;width:100%;height:100%}</style></head><body>" + body + "</body></html>");
}

// One view's events, in order: "complete TITLE", "error", "tap URL" for a
// move the player started, "moving URL" for one the page made by itself.
struct Events {
  std::vector<std::string> seen;
  bool allowMoves = true;
  std::vector<platform::Connection> connections;
  void watch(platform::WebView& v) {
    connections.push_back(v.onComplete.connect([this](const std::string& t) { seen.push_back("complete " + t); }));
    connections.push_back(v.onError.connect([this](const std::string&) { seen.push_back("error"); }));
    connections.push_back(v.onLocationChanging.connect([this](const std::string& to, bool byUser, bool& allow) {
      seen.push_back((byUser ? "tap " : "moving ") + to);
      allow = allowMoves;
    }));
  }
};

// The engine's module as this build made it (the tests' executable has no
// module beside it).
void useBuiltModule() { setenv("MURKO_WEB_ENGINE", MURKO_WEB_MODULE, 1); }

// Pumps until `done` holds, for at most 10 s (the module opens on a thread
// of its own), then a few more times.
void pumpUntil(desktop::WebKitViews& views, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) {
    views.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 5; ++i) views.pump();
}

// GTK holds on to the display it first opened for the rest of the process, so
// the tests of one process share one display.
Xvfb& sharedDisplay() {
  static Xvfb display;
  return display;
}

class WebKitViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sharedDisplay().ok()) << "Xvfb did not start";
    setenv("DISPLAY", sharedDisplay().display().c_str(), 1);
    useBuiltModule();
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
  }
  void TearDown() override {
    views.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // One frame: the engine's work, then a picture of the views over black.
  void frame() {
    views->pump();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    views->draw(renderer, desktop::StageView::fit(640, 960, 640, 960));
    SDL_RenderPresent(renderer);
  }
  // Frames until `done` holds, for at most 60 s of real time (the engine
  // starts its processes on the first load).
  bool frameUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Frames until the engine has had nothing under way for ten frames in a
  // row: what it would still report of the loads so far has come by then.
  bool frameUntilIdle() {
    int quiet = 0;
    return frameUntil([&] { return (quiet = views->idle() ? quiet + 1 : 0) >= 10; });
  }
  std::uint32_t pixel(int x, int y) const {
    return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffff;
  }
  bool seen(const Events& e, const std::string& what) const {
    return std::find(e.seen.begin(), e.seen.end(), what) != e.seen.end();
  }
  void click(platform::Point p) {
    EXPECT_TRUE(views->pointer(PointerType::Press, p));
    EXPECT_TRUE(views->pointer(PointerType::Release, p));
  }

  TempDir cache;
  PageServer server;
  std::unique_ptr<desktop::WebKitViews> views = std::make_unique<desktop::WebKitViews>();
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(WebKitViewsTest, APageIsDrawnInItsRectangleOnlyAndReportsItsTitle) {
  server.route("/ad/murko/murko_icon.php", page("Icon 1", "#ff0000"));
  auto view = views->create();
  Events events;
  events.watch(*view);
  view->setViewport({100, 200, 200, 100});
  view->load(server.url("/ad/murko/murko_icon.php?app_id=49&icon_no=1&xram=7"));
  EXPECT_FALSE(views->engineRunning());  // nothing starts inside load()
  ASSERT_TRUE(frameUntil([&] { return !events.seen.empty(); }));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"complete Icon 1"}));
  ASSERT_TRUE(frameUntil([&] { return pixel(200, 250) == 0xff0000; })) << std::hex << pixel(200, 250);
  EXPECT_EQ(pixel(102, 202), 0xff0000u);
  EXPECT_EQ(pixel(297, 297), 0xff0000u);
  EXPECT_EQ(pixel(98, 250), 0u);
  EXPECT_EQ(pixel(200, 302), 0u);

  // Parked above the stage, or given no rectangle, it draws nothing.
  view->setViewport({100, -1000, 200, 100});
  frame();
  EXPECT_EQ(pixel(200, 250), 0u);
  view->setViewport({0, 0, 0, 0});
  frame();
  EXPECT_EQ(pixel(1, 1), 0u);
  // Moved back, it shows the same page at once, without loading it again.
  auto asked = server.requests().size();
  view->setViewport({300, 500, 200, 100});
  frame();
  EXPECT_EQ(pixel(400, 550), 0xff0000u);
  EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(WebKitViewsTest, LoadsThatCannotBeShownReportAnError) {
  server.route("/missing", PageServer::html("<title>Icon</title>", 404));
  server.route("/broken", PageServer::html("<title>Icon</title>", 500));
  server.route("/binary", PageServer::html(std::string(64, '\x01'), 200, "application/octet-stream"));
  server.route("/good", page("Good", "#00ff00"));
  struct Case {
    std::string url;
    const char* expected;
  };
  // A port held but not listened on refuses every connection, and no other
  // test running meanwhile can take it (as it could a closed server's).
  int held = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(held, reinterpret_cast<sockaddr*>(&addr), &len);
  std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
  const Case cases[] = {{server.url("/missing"), "error"},
                        {server.url("/broken"), "error"},
                        {server.url("/binary"), "error"},
                        {refused, "error"},
                        {"http://127.0.0.1:1/blocked-port", "error"},
                        {server.url("/good"), "complete Good"}};
  std::vector<std::unique_ptr<platform::WebView>> made;
  std::vector<Events> events(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    made.push_back(views->create());
    events[i].watch(*made.back());
    made.back()->setViewport({0, 100.0 * i, 640, 100});
    made.back()->load(cases[i].url);
  }
  EXPECT_TRUE(frameUntil(
      [&] { return std::all_of(events.begin(), events.end(), [](const Events& e) { return !e.seen.empty(); }); }));
  // One report a load: the blank page the engine shows for a refused one is
  // neither a move nor a second error.
  EXPECT_TRUE(frameUntilIdle());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(events[i].seen, (std::vector<std::string>{cases[i].expected}));
  }
  close(held);
}

TEST_F(WebKitViewsTest, EveryMoveOfThePageAsksFirstAndMayBeKept) {
  server.route("/ad", page("Ad", "#0000ff", "<a href=\"/link\">go</a>"));
  server.route("/link", page("Linked", "#ffffff"));
  server.route("/redirecting", PageServer::redirect("/ad"));
  server.route("/popup", page("Popup", "#0000ff", "<a href=\"/opened\" target=\"_blank\">go</a>"));
  server.route("/opened", page("Opened", "#ffffff"));
  auto view = views->create();
  Events events;
  events.watch(*view);
  view->setViewport({0, 0, 640, 100});

  // A redirect of the server is a move too; the game's own load is not.
  view->load(server.url("/redirecting"));
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Ad"); }));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"moving " + server.url("/ad"), "complete Ad"}));

  // A tap on a link that the game keeps: the page stays, nothing is fetched.
  events.seen.clear();
  events.allowMoves = false;
  ASSERT_TRUE(frameUntil([&] { return pixel(320, 50) == 0x0000ff; }));
  click({320, 50});
  ASSERT_TRUE(frameUntil([&] { return !events.seen.empty(); }));
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"tap " + server.url("/link")}));
  auto requests = server.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "/link"), 0);

  // Let go, the page moves and completes there.
  events.seen.clear();
  events.allowMoves = true;
  click({320, 50});
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Linked"); }));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"tap " + server.url("/link"), "complete Linked"}));

  // A link for a new window asks too, and opens in the same view.
  events.seen.clear();
  view->load(server.url("/popup"));
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Popup"); }));
  ASSERT_TRUE(frameUntil([&] { return pixel(320, 50) == 0x0000ff; }));
  click({320, 50});
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Opened"); }));
  EXPECT_EQ(events.seen,
            (std::vector<std::string>{"complete Popup", "tap " + server.url("/opened"), "complete Opened"}));
}

// Every way a page can leave itself asks first, as the game's link rule needs:
// those the player started as taps, those of the page's own scripts and
// refreshes as moves; let go, the view loads the new page in its place.
TEST_F(WebKitViewsTest, EveryKindOfNavigationAsksFirstAndSaysWhoStartedIt) {
  const std::string fill =
      "<style>a,button{display:block;width:100vw;height:100vh;border:0;background:#0000ff}</style>";
  struct Case {
    const char* what;
    std::string body;
    bool clicked;  // the player clicks the page's middle once it is drawn
  };
  const Case cases[] = {
      {"a link", fill + "<a href='/to'></a>", true},
      {"a link for a new window", fill + "<a href='/to' target='_blank'></a>", true},
      {"window.open in a click handler", fill + "<a href='#' onclick=\"window.open('/to');return false\"></a>", true},
      {"a form posted by its button", fill + "<form method='post' action='/to'><button></button></form>", true},
      {"a refresh", "<meta http-equiv='refresh' content='1;url=/to'>", false},
      {"a script setting the location", "<script>setTimeout(()=>{location.href='/to'},300)</script>", false},
      {"a script posting a form",
       "<form id=f method='post' action='/to'></form><script>setTimeout(()=>f.submit(),300)</script>", false},
  };
  server.route("/to", page("To", "#ffffff"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.route("/from", page("From", "#0000ff", c.body));
    auto view = views->create();
    Events events;
    events.watch(*view);
    view->setViewport({0, 0, 640, 100});
    view->load(server.url("/from"));
    ASSERT_TRUE(frameUntil([&] { return seen(events, "complete From"); }));
    if (c.clicked) {
      ASSERT_TRUE(frameUntil([&] { return pixel(320, 50) == 0x0000ff; }));
      click({320, 50});
    }
    ASSERT_TRUE(frameUntil([&] { return seen(events, "complete To"); })) << testing::PrintToString(events.seen);
    EXPECT_EQ(events.seen, (std::vector<std::string>{
                               "complete From", (c.clicked ? "tap " : "moving ") + server.url("/to"), "complete To"}));
  }
}

// The frames inside a page come and go by themselves: their first pages, a
// frame the page adds, the page setting a frame's address, a frame's own
// script, a redirect, a frame added by a click on the page. None of that is
// a move of the page, so the game is not asked, not even as the player's
// move after the press; the page's own moves still are, even one a frame
// makes of the top page.
TEST_F(WebKitViewsTest, TheFramesInsideAPageAreNoMovesOfIt) {
  const std::string frame = "style='position:fixed;left:0;top:0;width:320px;height:100px;border:0'";
  server.route("/framed", page("Framed", "#0000ff",
                               "<style>iframe{width:8px;height:8px;border:0}</style>"
                               "<iframe id=a src='/inner?first' " +
                                   frame +
                                   "></iframe><iframe id=b></iframe>"
                                   "<script>setTimeout(()=>{b.src='/hop'},100);"
                                   "setTimeout(()=>{let f=document.createElement('iframe');f.src='/inner?added';"
                                   "document.body.append(f)},200);"
                                   "setTimeout(()=>{a.contentWindow.location='/inner?moved'},300);"
                                   "document.onclick=()=>{let f=document.createElement('iframe');f.src='/late';"
                                   "document.body.append(f)}</script>"));
  server.route("/inner", page("Inner", "#ffffff"));
  server.route("/hop", PageServer::redirect("/inner?redirected"));
  // Well after the press, the frame moves the top page: the page's move, no tap.
  server.route("/late", page("Late", "#ffffff", "<script>setTimeout(()=>{top.location='/to'},1500)</script>"));
  server.route("/to", page("To", "#00ff00"));
  auto view = views->create();
  Events events;
  events.watch(*view);
  view->setViewport({0, 0, 640, 100});
  view->load(server.url("/framed"));
  auto asked = [&](const std::string& path) {
    auto r = server.requests();
    return std::find(r.begin(), r.end(), path) != r.end();
  };
  ASSERT_TRUE(frameUntil([&] {
    return seen(events, "complete Framed") && asked("/inner?first") && asked("/inner?redirected") &&
           asked("/inner?added") && asked("/inner?moved");
  })) << testing::PrintToString(server.requests());
  ASSERT_TRUE(frameUntil([&] { return pixel(500, 50) == 0x0000ff; }));
  click({500, 50});
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete To"); })) << testing::PrintToString(events.seen);
  EXPECT_TRUE(asked("/late"));
  EXPECT_EQ(events.seen, (std::vector<std::string>{"complete Framed", "moving " + server.url("/to"), "complete To"}));
}

// A frame of another site may move the top page without the page's say:
// the game is asked all the same, once the move has begun, and may keep the
// page where it is.
TEST_F(WebKitViewsTest, AFrameOfAnotherSiteMovingThePageIsStillAsked) {
  std::string elsewhere = server.url("/bust");
  elsewhere.replace(elsewhere.find("127.0.0.1"), 9, "localhost");
  server.route("/framing", page("Framing", "#0000ff", "<iframe src='" + elsewhere + "'></iframe>"));
  server.route("/bust", page("Bust", "#ffffff",
                             "<script>setTimeout(()=>{top.location='" + server.url("/to") + "'},200)</script>"));
  server.route("/to", page("To", "#00ff00"));
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow ? "let go" : "kept");
    auto view = views->create();
    Events events;
    events.allowMoves = allow;
    events.watch(*view);
    view->setViewport({0, 0, 640, 100});
    view->load(server.url("/framing"));
    ASSERT_TRUE(frameUntil([&] { return seen(events, "moving " + server.url("/to")); }))
        << testing::PrintToString(events.seen);
    if (allow) {
      ASSERT_TRUE(frameUntil([&] { return seen(events, "complete To"); })) << testing::PrintToString(events.seen);
      EXPECT_EQ(events.seen,
                (std::vector<std::string>{"complete Framing", "moving " + server.url("/to"), "complete To"}));
    } else {
      ASSERT_TRUE(frameUntilIdle());
      EXPECT_EQ(events.seen, (std::vector<std::string>{"complete Framing", "moving " + server.url("/to")}));
      EXPECT_EQ(pixel(320, 80), 0x0000ffu) << "the page stays";
    }
  }
}

// An ad that moves itself every 100 ms must not pass for a player tapping it:
// only a press on the view lends a move the player's hand, and to one move.
TEST_F(WebKitViewsTest, APageThatMovesByItselfIsNeverTakenForATap) {
  server.route("/restless", page("Restless", "#0000ff",
                                 "<script>setInterval(()=>{location.href='/to?'+Math.random()},100)</script>"));
  auto view = views->create();
  Events events;
  events.allowMoves = false;
  events.watch(*view);
  view->setViewport({0, 0, 640, 100});
  view->load(server.url("/restless"));
  auto count = [&](const std::string& kind) {
    return std::count_if(events.seen.begin(), events.seen.end(),
                         [&](const std::string& s) { return s.rfind(kind, 0) == 0; });
  };
  ASSERT_TRUE(frameUntil([&] { return count("moving ") >= 5; })) << testing::PrintToString(events.seen);
  EXPECT_EQ(count("tap "), 0);
  ASSERT_TRUE(frameUntil([&] { return pixel(320, 50) == 0x0000ff; }));
  click({320, 50});
  auto moved = count("moving ");
  ASSERT_TRUE(frameUntil([&] { return count("moving ") >= moved + 20; })) << testing::PrintToString(events.seen);
  EXPECT_EQ(count("tap "), 1) << testing::PrintToString(events.seen);
  // Kept every time, the page never left.
  auto requests = server.requests();
  EXPECT_EQ(
      std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.rfind("/to", 0) == 0; }), 0);
}

TEST_F(WebKitViewsTest, OnlyAShownViewTakesInputAndAStageDragStaysOnTheStage) {
  server.route("/page", page("Page", "#ff0000"));
  auto view = views->create();
  Events events;
  events.watch(*view);
  view->setViewport({0, 0, 640, 100});
  view->load(server.url("/page"));
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Page"); }));
  EXPECT_TRUE(views->pointer(PointerType::Move, {10, 10}));
  EXPECT_FALSE(views->pointer(PointerType::Move, {10, 110}));
  EXPECT_TRUE(views->wheel({10, 10}, 0, -1));
  EXPECT_FALSE(views->wheel({10, 500}, 0, -1));
  // A press on the stage keeps its moves and release, even over the page.
  EXPECT_FALSE(views->pointer(PointerType::Press, {10, 500}));
  EXPECT_FALSE(views->pointer(PointerType::Move, {10, 10}));
  EXPECT_FALSE(views->pointer(PointerType::Release, {10, 10}));
  // A press on the page keeps the moves and the release that follow it.
  EXPECT_TRUE(views->pointer(PointerType::Press, {10, 10}));
  EXPECT_TRUE(views->pointer(PointerType::Move, {10, 500}));
  EXPECT_TRUE(views->pointer(PointerType::Release, {10, 500}));
  // Parked, it takes nothing.
  view->setViewport({0, -1000, 640, 100});
  EXPECT_FALSE(views->pointer(PointerType::Press, {10, 10}));
  EXPECT_FALSE(views->pointer(PointerType::Release, {10, 10}));
}

// A page with a text field at its top left; it tells the server what the
// field holds, how far it is scrolled and which keys reached it.
std::string keysPage() {
  return page("Keys", "#ffffff",
              "<input id=f style='position:fixed;left:0;top:0;width:320px;height:100px;font-size:40px'>"
              "<div style='height:4000px'></div><script>"
              "var n=0;function tell(){fetch('/state?n='+(++n)+'&v='+encodeURIComponent(f.value)+'&y='+scrollY)}"
              "f.addEventListener('input',tell);addEventListener('scroll',tell);</script>");
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event textEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

class WebKitViewsKeysTest : public WebKitViewsTest {
 protected:
  void SetUp() override {
    WebKitViewsTest::SetUp();
    // As in a window: SDL's text events are on.
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    server.route("/keys", keysPage());
    server.route("/state", PageServer::html("ok"));
    view = views->create();
    events.watch(*view);
    view->setViewport({0, 0, 640, 400});
    view->load(server.url("/keys"));
    ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Keys"); }));
    ASSERT_TRUE(frameUntil([&] { return pixel(500, 300) == 0xffffff; }));
  }
  // A key as SDL sends it: down, its text (for a key that writes), up. True
  // when the page took all of it.
  bool press(SDL_Keycode sym, const char* text = nullptr, Uint16 mod = 0) {
    bool took = views->key(keyEvent(SDL_KEYDOWN, sym, mod));
    if (text) took = views->key(textEvent(text)) && took;
    return views->key(keyEvent(SDL_KEYUP, sym, mod)) && took;
  }
  // The last state the page told of: "v=VALUE&y=SCROLL".
  std::string state() { return server.lastReport("/state"); }
  // The unused keys the page gives back. The page answers its keys in
  // order, so once a last key it has no use for (F2, pressed on the page
  // beside its field) has come back, every earlier one it gives back has too.
  std::vector<SDL_Keycode> unused() {
    click({500, 300});
    EXPECT_TRUE(press(SDLK_F2));
    std::vector<SDL_Keycode> keys;
    bool last = false;
    EXPECT_TRUE(frameUntil([&] {
      for (const SDL_Event& e : views->takeUnusedKeys()) {
        if (e.key.keysym.sym == SDLK_F2) last = true;
        else if (!last) keys.push_back(e.key.keysym.sym);
      }
      return last;
    }));
    return keys;
  }
  std::unique_ptr<platform::WebView> view;
  Events events;
};

TEST_F(WebKitViewsKeysTest, APressedFieldTakesTextEditingKeysAndInputMethodText) {
  // Before any press on the page, keys are the game's.
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_a)));
  click({100, 50});
  EXPECT_TRUE(press(SDLK_a, "a"));
  EXPECT_TRUE(press(SDLK_b, "B", KMOD_LSHIFT));
  EXPECT_TRUE(views->key(textEvent("ゾンビ")));  // an input method's text comes with no key
  EXPECT_TRUE(press(SDLK_BACKSPACE));
  EXPECT_TRUE(press(SDLK_LEFT));
  EXPECT_TRUE(press(SDLK_LEFT));
  EXPECT_TRUE(press(SDLK_SPACE, " "));
  ASSERT_TRUE(frameUntil([&] { return state() == "v=aB%20%E3%82%BE%E3%83%B3&y=0"; })) << state();
  // A held key repeats in the page.
  views->key(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE));
  views->key(keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, 0, true));
  views->key(keyEvent(SDL_KEYUP, SDLK_BACKSPACE));
  ASSERT_TRUE(frameUntil([&] { return state() == "v=a%E3%82%BE%E3%83%B3&y=0"; })) << state();
  // Shortcuts: select all and type over it.
  EXPECT_TRUE(press(SDLK_a, nullptr, KMOD_LCTRL));
  EXPECT_TRUE(press(SDLK_x, "x"));
  ASSERT_TRUE(frameUntil([&] { return state() == "v=x&y=0"; })) << state();
  EXPECT_TRUE(unused().empty());
}

TEST_F(WebKitViewsKeysTest, KeysThePageHasNoUseForComeBackAndEscapeIsTheGames) {
  click({500, 300});  // on the page, not in its field
  // Page Down scrolls the page; a letter, F1 and Return there do nothing in it.
  EXPECT_TRUE(press(SDLK_PAGEDOWN));
  ASSERT_TRUE(frameUntil([&] { return state().find("&y=0") == std::string::npos && !state().empty(); })) << state();
  EXPECT_TRUE(press(SDLK_m, "m"));
  EXPECT_TRUE(press(SDLK_F1));
  EXPECT_TRUE(press(SDLK_RETURN));
  EXPECT_EQ(unused(), (std::vector<SDL_Keycode>{SDLK_m, SDLK_F1, SDLK_RETURN}));
  // Given back, the keys leave the page taking the next ones itself.
  click({100, 50});
  EXPECT_TRUE(press(SDLK_q, "q"));
  ASSERT_TRUE(frameUntil([&] { return state().rfind("v=q&", 0) == 0; })) << state();
  EXPECT_TRUE(unused().empty());

  // Escape and F11 stay the game's; after Escape so does every key.
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_F11)));
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)));
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_z)));
  EXPECT_FALSE(views->key(textEvent("z")));
  // So after a press on the stage, and once the page is parked.
  click({100, 50});
  EXPECT_TRUE(press(SDLK_w, "w"));
  EXPECT_FALSE(views->pointer(PointerType::Press, {100, 600}));
  views->pointer(PointerType::Release, {100, 600});
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_w)));
  click({100, 50});
  view->setViewport({0, -1000, 640, 400});
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_w)));
  view->setViewport({0, 0, 640, 400});
  EXPECT_FALSE(views->key(keyEvent(SDL_KEYDOWN, SDLK_w)));
  ASSERT_TRUE(frameUntil([&] { return state().rfind("v=qw&", 0) == 0; })) << state();
  EXPECT_TRUE(unused().empty());
}

TEST_F(WebKitViewsTest, AServerThatNeverAnswersHoldsNothingUp) {
  server.route("/slow", page("Slow", "#ff0000"));
  server.hold();
  auto view = views->create();
  Events events;
  events.watch(*view);
  view->setViewport({0, 0, 640, 100});
  view->load(server.url("/slow"));
  // Were any frame to wait for the answer, this would never end: the server
  // answers only once these frames have run.
  ASSERT_TRUE(frameUntil([&] { return !server.requests().empty(); }));
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_TRUE(events.seen.empty());
  server.release();
  ASSERT_TRUE(frameUntil([&] { return seen(events, "complete Slow"); }));
}

TEST_F(WebKitViewsTest, StoppingALoadReportsNothing) {
  server.route("/slow", page("Slow", "#ff0000"));
  server.hold();
  auto view = views->create();
  Events events;
  events.watch(*view);
  view->setViewport({0, 0, 640, 100});
  view->load(server.url("/slow"));
  ASSERT_TRUE(frameUntil([&] { return !server.requests().empty(); }));
  view->stop();
  server.release();
  // Once the engine has nothing under way, a report it was going to make has come.
  EXPECT_TRUE(frameUntilIdle());
  EXPECT_TRUE(events.seen.empty());
}

TEST(WebKitViewsNoDisplayTest, WithoutADisplayEveryLoadFailsAndTheGameGoesOn) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  useBuiltModule();
  desktop::WebKitViews views;
  if (views.engineRunning()) GTEST_SKIP() << "the engine already runs in this process";
  auto first = views.create();
  auto second = views.create();
  auto dropped = views.create();
  auto stopped = views.create();
  Events a, b, c;
  a.watch(*first);
  b.watch(*second);
  c.watch(*stopped);
  // The game may drop views from an error handler, another one too.
  auto dropping = first->onError.connect([&](const std::string&) { dropped.reset(); });
  auto never = dropped->onError.connect([&](const std::string&) { ADD_FAILURE() << "a dropped view reported"; });
  first->load("http://127.0.0.1:1/ad/murko/murko_fotter.php");
  dropped->load("http://127.0.0.1:1/ad/murko/murko_icon.php?icon_no=1");
  second->load("http://127.0.0.1:1/ad/murko/murko_icon.php?icon_no=2");
  stopped->load("http://127.0.0.1:1/prof/index.php");
  stopped->stop();
  EXPECT_TRUE(a.seen.empty());  // never from inside load()
  testing::internal::CaptureStderr();
  pumpUntil(views, [&] { return !a.seen.empty() && !b.seen.empty(); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.seen, (std::vector<std::string>{"error"}));
  EXPECT_EQ(b.seen, (std::vector<std::string>{"error"}));
  EXPECT_TRUE(c.seen.empty());
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(views.engineRunning());
  // A later load fails as well, with no second line.
  testing::internal::CaptureStderr();
  first->load("http://127.0.0.1:1/again");
  views.pump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(a.seen.size(), 2u);
}

// Without the engine's module (not installed, or a library of it missing), the
// views fail their loads as they do without a display, and say why once.
TEST(WebKitViewsNoModuleTest, LoadsFailWithOneLineNamingWhy) {
#ifdef MURKO_WEB_ENGINE_BUILT_IN
  GTEST_SKIP() << "this build links the engine in";
#endif
  TempDir dir;
  std::string missing = dir.path() + "/murko-webkit.so";
  setenv("MURKO_WEB_ENGINE", missing.c_str(), 1);
  desktop::WebKitViews views;
  auto early = views.create();
  early->setViewport({0, 0, 640, 100});
  Events a, b;
  a.watch(*early);
  testing::internal::CaptureStderr();
  early->load("http://127.0.0.1:1/ad/murko/murko_fotter.php");
  auto late = views.create();
  b.watch(*late);
  late->load("http://127.0.0.1:1/prof/index.php");
  EXPECT_TRUE(a.seen.empty());  // never from inside load()
  pumpUntil(views, [&] { return !a.seen.empty() && !b.seen.empty(); });
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(a.seen, (std::vector<std::string>{"error"}));
  EXPECT_EQ(b.seen, (std::vector<std::string>{"error"}));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(missing), std::string::npos) << err;
  EXPECT_NE(views.moduleError().find(missing), std::string::npos);
  EXPECT_FALSE(views.engineRunning());
  EXPECT_FALSE(views.pointer(PointerType::Press, {10, 10}));
  // A stopped load reports nothing; a later one fails again, with no second line.
  testing::internal::CaptureStderr();
  late->load("http://127.0.0.1:1/again");
  late->stop();
  early->load("http://127.0.0.1:1/again");
  views.pump();
  views.pump();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(a.seen.size(), 2u);
  EXPECT_EQ(b.seen.size(), 1u);
  useBuiltModule();
}

}  // namespace
