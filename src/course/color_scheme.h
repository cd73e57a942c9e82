// The colours of every screen of a course: eighteen console colours, sixteen of them set by the
// subject file's colour keys, with the values a course has when its subject file sets none.
#pragma once

namespace coursh {

struct ColorScheme {
  int menuForeground = 15;
  int menuBackground = 3;
  int menuNotesForeground = 8;
  int menuJumpForeground = 3;
  int textForeground = 3;
  int textBackground = 0;
  int textPromptForeground = 6;
  int jumpForeground = 2;
  int jumpBackground = 0;
  int jumpMessageForeground = 3;
  int questionForeground = 3;
  int questionBackground = 0;
  int quitForeground = 14;
  int quitBackground = 0;
  int shellForeground = 7;
  int shellBackground = 0;
  int commentsForeground = 3;
  int commentsBackground = 0;
};

}  // namespace coursh
