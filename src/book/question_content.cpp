// A question's page of the book: the question, then each answer the learner can choose with its
// feedback, the way on it offers, and, where the course has an answer key, whether it is right.
#include <string>

#include "book/file_pages.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Answers count from 1, as the blocks do: 2 gives B. An answer of 0 would give '@', the character
// before A.
std::string letterOf(int answer) { return std::string(1, static_cast<char>('A' + answer - 1)); }

// The block's lines as the screen shows them, the empty lines at its end left out.
std::string blockText(const BookCourse& book, const QuestionBlock& block) {
  int last = kBlockLines;
  while (last > 0 && block.lines[last].empty()) --last;
  std::string text;
  for (int line = 1; line <= last; ++line) text += glyphText(book, block.lines[line]) + "\n";
  return text;
}

void writeBlock(HtmlWriter& html, const BookCourse& book, const QuestionBlock& block) {
  // The masks keep the classes within those screenStyle defines, f0 to f15 and b0 to b7: a
  // foreground of 30 becomes f14, a background of 9 becomes b1.
  html.open("pre", {{"class", "block f" + std::to_string(book.questionForeground & 0x0F) + " b" +
                                  std::to_string(book.questionBackground & 0x07)}});
  html.text(blockText(book, block));
  html.close();
}

}  // namespace

void writeQuestionContent(BookPage& page, const BookCourse& book, std::size_t file,
                          const Question& question) {
  HtmlWriter& html = page.html();
  const BookFile& shown = book.map.files[file];
  html.open("section", {{"aria-labelledby", "content-heading"}});
  html.element("h2", "The question", {{"id", "content-heading"}});
  // Block 0 is the question itself; the answers are blocks 1 and up.
  writeBlock(html, book, question.blocks[0]);
  // A choice of 1 to blockCount is taken; the block being read when the file ended is shown,
  // though it may be empty.
  const int answers = std::min(question.blockCount, kMaxAnswers);
  // With no answers the letter is still A, because the floor of 1 keeps letterOf from being given
  // 0.
  html.element("p", "The learner types a letter from A to " + letterOf(std::max(answers, 1)) +
                        " and sees the answer's block.");
  // rightAnswers has three states: unset, where nothing is said of right or wrong; set but empty,
  // which gives this warning; and set with letters, which marks each heading below.
  if (shown.rightAnswers && shown.rightAnswers->empty()) {
    html.element("p", "The answer key has no line for this question.", {{"class", "warning"}});
  }
  // The clearing is done on a copy, as `question` is const. Below, the text of a block comes from
  // `question` and only its moreAction from the copy.
  Question chosen = question;
  clearMoreActions(shown.guided, chosen);
  for (int answer = 1; answer <= answers; ++answer) {
    const std::string letter = letterOf(answer);
    html.open("section", {{"class", "answer"}, {"aria-labelledby", "answer-" + letter}});
    std::string heading = "Answer " + letter;
    if (shown.rightAnswers && !shown.rightAnswers->empty()) {
      // With the letters "AC", answers A and C are headed as right and B as not right.
      heading += shown.rightAnswers->find(letter[0]) != std::string::npos
                     ? ": right, by the answer key"
                     : ": not right, by the answer key";
    }
    html.element("h3", heading, {{"id", "answer-" + letter}});
    writeBlock(html, book, question.blocks[answer]);
    const Action& more = chosen.blocks[answer].moreAction;
    // An empty kind means the answer offers nothing further, so the whole paragraph is left out.
    if (!more.kind.empty()) {
      html.open("p");
      html.text("More information (Right arrow): ");
      // The way is looked up under "answer B" for the second answer, so this wording has to agree
      // with the map's.
      writeActionTarget(page, book, file, "answer " + letter, more);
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
  // Without a key the loop runs over an empty vector and the table has a head but no rows. The
  // conditional yields a temporary, which the range-for keeps alive until the loop ends.
  for (const AnswerKeyLine& line :
       book.answerKey ? book.answerKey->lines : std::vector<AnswerKeyLine>{}) {
    html.open("tr");
    html.element("td", std::to_string(line.line), {{"class", "number"}});
    html.open("td");
    bool linked = false;
    for (std::size_t w : book.map.waysOf[file]) {
      const BookWay& way = book.map.ways[w];
      // A way belongs to a key line by its line number. Once one is linked the others are passed
      // over, so a row shows one question at most.
      if (way.from != file || way.line != line.line || linked) continue;
      page.linkTo(way.to);
      linked = true;
    }
    // With no way for this line, the file name is shown as the key has it.
    if (!linked) html.text(printableText(line.questionFile) + " (not reached by the course)");
    html.close();
    html.element("td", line.letters);
    html.close();
  }
  html.close();
  html.close();
  html.close();
}

}  // namespace coursh
