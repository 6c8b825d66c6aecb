#pragma once

namespace murko {

struct GameContext;

// What a scene that embeds the news viewer offers it. The host sets news_open
// to 1 whenever it shows the viewer and calls the viewer's play_loop() every
// frame while it is 1; the viewer sets it back to 0 when it closes.
class NewsHost {
 public:
  virtual ~NewsHost() = default;
  int news_open = 0;
  // Restores the host's own music.
  virtual void _resetSound() = 0;
  // Plays the click sound and flips the shell's sound switch and the host's sound button.
  virtual void _news_sound() = 0;
  // Replays a story; the story scene comes back to the host with the list open.
  virtual void toViewStory(int storyNo) = 0;
  virtual GameContext* newsShell() = 0;
};

}  // namespace murko
