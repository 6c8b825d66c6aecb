/*
 * Feeds made-up SDL mouse and touch events to PointerInput and compares the pointer events that
 * come out, written as short strings. The helpers build single events, play runs a sequence
 * through one translator, and the table pairs each sequence with the lines expected. Order matters
 * within a sequence, since what a finger does depends on which finger went down before it.
 */
#include "backends/desktop/PointerInput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::PointerType;

// The window the fingers are scaled to: 400 by 800 window units.
constexpr int kW = 400, kH = 800;

// x and y are fractions of the window, as SDL reports touches, so 0.25 and 0.5 become 100 and 400
// in the 400 by 800 window. A finger is known by touch and id together; cases that leave touch out
// all use screen 1.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Here which is the button pressed, while SDL's own field of that name holds the mouse the event
// came from, given here as mouse. Passing SDL_TOUCH_MOUSEID as mouse imitates the mouse event SDL
// makes out of a touch. Unlike a finger's, these positions are already in window units.
SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = mouse;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Carries no button, so a move is told from others only by its mouse; the default 0 stands for an
// ordinary one.
SDL_Event motion(int x, int y, Uint32 mouse = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = mouse;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// What a run of events makes of the pointer: "press 200 400" a line.
std::vector<std::string> play(const std::vector<SDL_Event>& events) {
  // A new translator for each run, so a finger left down in one case cannot affect the next.
  desktop::PointerInput input;
  std::vector<std::string> out;
  for (auto& e : events) {
    // An empty result means the event does not concern the pointer. It adds no line, so the
    // expected lists also prove that nothing extra came out.
    auto p = input.translate(e, kW, kH);
    if (!p) continue;
    const char* kind = p->type == PointerType::Press ? "press" : p->type == PointerType::Release ? "release" : "move";
    // Positions are cut to whole numbers for the text, and the fractions used in the cases scale
    // to whole units anyway.
    out.push_back(std::string(kind) + " " + std::to_string(int(p->windowX)) + " " + std::to_string(int(p->windowY)));
  }
  return out;
}

// The events go in from first to last; pointer holds every line they must produce, and an empty
// list means they must produce none.
struct Case {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<std::string> pointer;
};

TEST(PointerInput, OnlyTheLeftButtonOrTheFirstFingerDrivesThePointer) {
  // In the case of the lifted first finger, finger 2 is still down when finger 1 goes up, yet it
  // does not take over: its move and lift give nothing. Only finger 3, put down after both are
  // gone, presses again, at 0.5 * 400 = 200 and 0.25 * 800 = 200.
  const std::vector<Case> cases = {
      {"a click",
       {button(SDL_MOUSEBUTTONDOWN, 10, 20), motion(11, 21), button(SDL_MOUSEBUTTONUP, 12, 22)},
       {"press 10 20", "move 11 21", "release 12 22"}},
      {"the right and middle buttons do nothing",
       {button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), button(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_RIGHT),
        button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_MIDDLE)},
       {}},
      {"a touch SDL also sends as the mouse is not pressed twice",
       {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
        button(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), motion(201, 401, SDL_TOUCH_MOUSEID),
        button(SDL_MOUSEBUTTONUP, 200, 400, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
       {"press 200 400", "release 200 400"}},
      {"a mouse SDL also sends as a finger is not pressed twice",
       {button(SDL_MOUSEBUTTONDOWN, 200, 400), finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
        finger(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), button(SDL_MOUSEBUTTONUP, 200, 400)},
       {"press 200 400", "release 200 400"}},
      {"a tap, scaled from the window's fractions",
       {finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 1, 0.75f, 0.25f)},
       {"press 100 400", "move 200 400", "release 300 200"}},
      {"a second finger does nothing while the first is down",
       {finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f),
        finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), finger(SDL_FINGERUP, 2, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 1, 0.25f, 0.5f)},
       {"press 100 400", "release 100 400"}},
      {"nor once the first is lifted, until it is lifted itself",
       {finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f),
        finger(SDL_FINGERUP, 1, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 2, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f),
        finger(SDL_FINGERUP, 3, 0.5f, 0.25f)},
       {"press 100 400", "release 100 400", "press 200 200", "release 200 200"}},
      {"the same finger number on another touch screen is another finger",
       {finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f, 1), finger(SDL_FINGERDOWN, 1, 0.75f, 0.75f, 2),
        finger(SDL_FINGERUP, 1, 0.75f, 0.75f, 2), finger(SDL_FINGERUP, 1, 0.25f, 0.5f, 1)},
       {"press 100 400", "release 100 400"}},
      {"a finger's moves and lifts with none down do nothing",
       {finger(SDL_FINGERMOTION, 4, 0.5f, 0.5f), finger(SDL_FINGERUP, 4, 0.5f, 0.5f)},
       {}},
  };
  // A mismatch is reported under the case's name and the remaining cases still run.
  for (auto& c : cases) EXPECT_EQ(play(c.events), c.pointer) << c.name;
}

}  // namespace
