// A question's page of the book: the question, then each answer the learner can choose with its
// feedback, the way on it offers, and, where the course has an answer key, whether it is right.
#include <string>

#include "book/file_pages.h"
#include "book/screen_html.h"
#include "screens/question_screen.h"
#include "services/base/printable_text.h"
#include "services/console/screen.h"

namespace coursh {
namespace {

// Answers count from 1, so 1 gives A and 4 gives D.
std::string letterOf(int answer) { return std::string(1, static_cast<char>('A' + answer - 1)); }

}  // namespace

void writeQuestionContent(BookPage& page, const BookCourse& book, std::size_t file,
                          const Question& question) {
  HtmlWriter& html = page.html();
  const BookFile& shown = book.map.files[file];
  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The question", {{"id", "content-heading"}});
  const int plain =
      plainAttribute(book.look.colors.questionForeground, book.look.colors.questionBackground);
  Screen asked;
  drawQuestionScreen(asked, question, book.look);
  writeScreen(html, asked, "The question, as the learner sees it", plain);
  // A choice of 1 to blockCount is taken; the block being read when the file ended is shown,
  // though it may be empty.
  const int answers = std::min(question.blockCount, kMaxAnswers);
  // With no answers the max keeps the letter at A, since letterOf(0) would give '@', the character
  // before it.
  html.element("p", "The learner types a letter from A to " + letterOf(std::max(answers, 1)) +
                        " and sees the answer's block.");
  // rightAnswers has three states: unset says nothing about right or wrong, set but empty gives
  // this warning, and letters mark the headings below.
  if (shown.rightAnswers && shown.rightAnswers->empty()) {
    html.element("p", "The answer key has no line for this question.", {{"class", "warning"}});
  }
  // A copy, because the question is const and clearMoreActions may change what it is given. The
  // answer screens and the test for more information both read the copy, so the two agree; the
  // question screen above is drawn from the question as it came.
  Question chosen = question;
  clearMoreActions(shown.guided, chosen);
  for (int answer = 1; answer <= answers; ++answer) {
    const std::string letter = letterOf(answer);
    html.open("section", {{"class", "answer"}, {"aria-labelledby", "answer-" + letter}});
    std::string heading = "Answer " + letter;
    if (shown.rightAnswers && !shown.rightAnswers->empty()) {
      // A letter found in the key is a right answer: with "AC", A and C are right and B is not.
      // The match is by capital letters, as letterOf gives them.
      heading += shown.rightAnswers->find(letter[0]) != std::string::npos
                     ? ": right, by the answer key"
                     : ": not right, by the answer key";
    }
    html.element("h3", heading, {{"id", "answer-" + letter}});
    Screen answered;
    drawAnswerScreen(answered, chosen, answer, book.look);
    writeScreen(html, answered, "Answer " + letter + ", as the learner sees it", plain);
    if (offersMoreInformation(chosen, answer)) {
      // The Right arrow opens the question's jump file; the "/more" line gave only its kind.
      html.open("p");
      html.text("More information (Right arrow): the jump words ");
      // The way is found by the words "Right arrow"; the Action made here serves only for the text
      // shown if the map has no such way.
      writeActionTarget(page, book, file, "Right arrow",
                        makeAction(ActionKind::Question, shown.jumpFile));
      html.close();
    }
    html.close();
  }
  html.close();
}

void writeAnswerKeyContent(BookPage& page, const BookCourse& book, std::size_t file) {
  HtmlWriter& html = page.html();
  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The right answers", {{"id", "content-heading"}});
  html.element("p",
               "The teacher's gradebook scores each learner's first choice with these "
               "letters; the program itself never reads this file.");
  html.open("table", {{"class", "key"}});
  html.element("caption", "Each line of the key");
  html.open("thead");
  html.open("tr");
  html.element("th", "Line", {{"scope", "col"}, {"class", "number"}});
  html.element("th", "Question", {{"scope", "col"}});
  html.element("th", "Right", {{"scope", "col"}});
  html.close();
  html.close();
  html.open("tbody");
  // Without a key the table has no rows. One side of the choice is a temporary, so the loop runs
  // over a temporary copy of the lines, which lives until the loop ends.
  for (const AnswerKeyLine& line :
       book.answerKey ? book.answerKey->lines : std::vector<AnswerKeyLine>{}) {
    html.open("tr");
    html.element("td", std::to_string(line.line), {{"class", "number"}});
    html.open("td");
    bool linked = false;
    // A key line is tied to its question by line number, through the way from this file with the
    // same number. Once one is linked the others are passed over, so a cell holds one link at
    // most.
    for (std::size_t w : book.map.waysOf[file]) {
      const BookWay& way = book.map.ways[w];
      if (way.from != file || way.line != line.line || linked) continue;
      page.linkTo(way.to);
      linked = true;
    }
    if (!linked) html.text(nameText(book.map, line.questionFile) + " (not reached by the course)");
    html.close();
    html.element("td", line.letters);
    html.close();
  }
  html.close();
  html.close();
  html.close();
}

}  // namespace coursh
