#pragma once

namespace murko {

// What one run of the game remembers across scenes and never stores: the
// background, the full-screen ad's once-a-run rule, the own-apps page, the
// one-time hints, the play-time counter and what the news viewer last checked.
struct PlayState {
  int chudanFlg = 0;      // 1 while the game is in the background
  int infoDialogFlg = 0;  // scenes started since launch or a long absence
  int osusumeFlg = 0;     // 1 while the own-apps page is open; the area scene idles
  int eatPopFlg = 0;      // the area scene's one-time hints
  int firstplayPopFlg = 0;
  // Frames (25 to a count) and the counts not yet added to the record's play_jikan.
  int frmCnt = 0;
  int timerCnt = 0;
  int clearArea = 0;   // the last cleared-area check
  int ending_flg = 0;  // the last ending check

  // One frame of play time.
  void playTick() {
    ++frmCnt;
    if (frmCnt > 24) {
      frmCnt = 0;
      ++timerCnt;
    }
  }
};

}  // namespace murko
