// The two screens of a question: the question (block 0, a blank row, "ENTER YOUR SELECTION" on
// row 24) and the answer of a choice (its block, and on row 25 the invitation to more information
// when the answer offers it). Both in the question colours, cleared first. The question viewer
// draws them; the checker and the course book draw the same screens.
#pragma once

#include <string_view>

#include "course/question_reader.h"
#include "screens/course_look.h"

namespace coursh {

class Screen;

inline constexpr std::string_view kSelectionPrompt = "ENTER YOUR SELECTION";
inline constexpr std::string_view kMorePrompt = "      --> FOR MORE INFORMATION OR 'ESC'";
inline constexpr int kMorePromptRow = 25;

// Whether the chosen answer offers more information: its "/more" kind survived clearMoreActions.
bool offersMoreInformation(const Question& question, int answer);

void drawQuestionScreen(Screen& screen, const Question& question, const CourseLook& look);

// `question` as clearMoreActions left it after the choice; `answer` from 1 to 16.
void drawAnswerScreen(Screen& screen, const Question& question, int answer, const CourseLook& look);

}  // namespace coursh
