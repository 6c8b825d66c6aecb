#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace murko {

class Main;

// The keyboard, as a phone's back button and a desktop's habits would have it:
// Escape closes the open pop-up or does what the scene's back button does,
// Space and Return tap on through the opening, the news, the notices and
// the help sheets and press a battle's advance button, M presses the
// sound button, F1 the help button. A key never has rules of its own: it taps
// a button that a finger could tap right now, through the button's own
// handlers, so guards, click sounds and scene switches stay as they are.
class KeyMap {
 public:
  // For one key, the buttons it may press, by path from the live scene (or
  // from the shell when it starts with '^'), topmost pop-up first. The first
  // one a tap could reach gets the tap; with none, the key does nothing.
  struct Binding {
    std::string_view key;
    std::vector<std::string_view> buttons;
    // The sound switch works even under a pop-up, where a finger cannot reach
    // it: a player muting the game wants it quiet now.
    bool evenCovered = false;
  };

  // The bindings of a scene class; empty for a scene without keys.
  static const std::vector<Binding>& of(std::string_view sceneClass);

  // Handles a key (SDL's name) in whatever scene is live. Returns the path of
  // the button it tapped, or empty when it did nothing.
  static std::string press(Main& shell, std::string_view key);
};

}  // namespace murko
