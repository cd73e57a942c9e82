// Item analysis on a class whose every figure is worked out by hand: five learners who started
// and one on the roster who did not, three questions (one the stronger learners do worse on), a
// run cut off and recovered by the next, notes on a question and a text. Each figure is checked
// as the builder holds it and as the text, CSV and JSON forms print it; the scores' and the
// discrimination's rules are checked on their own for ties and small classes.
#include "report/item_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "report/gradebook_builder.h"
#include "report/gradebook_writer.h"
#include "report/log_report.h"
#include "support/json_value.h"
#include "support/log_bytes.h"

namespace coursh::testing {
namespace {

GradebookCourse threeQuestions() {
  GradebookCourse course;
  course.subject = "subject.dat";
  course.files = {{"main.mnu", CourseFileKind::Menu},
                  {"a.txt", CourseFileKind::Text},
                  {"q1.qam", CourseFileKind::Question},
                  {"q2.qam", CourseFileKind::Question},
                  {"q3.qam", CourseFileKind::Question}};
  course.questions = {2, 3, 4};
  course.texts = 1;
  course.hasKey = true;
  course.keyFile = "answer.key";
  course.rightLetters = {"B", "AC", "D"};
  return course;
}

// One run from `hour`: the menu, then each question asked and answered with its letter ("" for
// not asked), then the quit entry; `cutOff` writes the last entry again at its own time, as the
// next run does for a run killed outright.
std::string runOf(const std::string& hour, const std::vector<std::string>& letters,
                  bool cutOff = false) {
  std::string bytes = startLines(hour + ":00:00", "menu", "main.mnu");
  std::vector<Entry> entries = {{hour + ":00:00", "menu", "main.mnu", ""}};
  for (std::size_t q = 0; q < letters.size(); ++q) {
    if (letters[q].empty()) continue;
    const std::string file = "q" + std::to_string(q + 1) + ".qam";
    bytes += answerRecord(file, letters[q]);
    entries.push_back({hour + ":0" + std::to_string(q + 1) + ":00", "qamc", file, "x"});
    entries.push_back({hour + ":0" + std::to_string(q + 1) + ":30", "qamc", "END QAMC", "x"});
  }
  Entry last = entries.back();
  if (!cutOff) last.time = hour + ":09:00";
  entries.push_back(last);
  return bytes + dump(entries, true);
}

std::string questionNote(const std::string& file, const std::string& time,
                         const std::vector<std::string>& typed) {
  return noteHeader("QAMC.FILE$ = ", file, time) + notesRule('-') + commentLines(typed);
}

struct ClassLog {
  std::string owner;
  LogKind kind;
  std::string bytes;
};

const std::vector<ClassLog>& classLogs() {
  static const std::vector<ClassLog> logs = {
      {"ann", LogKind::Activity, runOf("08", {"B", "A", "A"})},
      {"ann", LogKind::Notes,
       notesBanner("08:00:00", "subject.dat") + noteHeader("TEXT.FILE$ = ", "A.TXT", "08:05:00") +
           notesRule('-') + "  The page\r\n" + notesRule('-') + commentLines({"Too short", ""}) +
           notesRule('<') + noteHeader("MENU.FILE$ = ", "main.mnu", "08:06:00") + notesRule('-') +
           commentLines({"a menu note"}) + notesRule('<')},
      {"ben", LogKind::Activity, runOf("09", {"B", "C", "A"})},
      {"cat", LogKind::Activity, runOf("10", {"A", "A", ""})},
      // dan's first run was killed; the second ran to its end.
      {"dan", LogKind::Activity, runOf("11", {"C", "B", ""}, true) + runOf("12", {"", "", "D"})},
      {"eve", LogKind::Activity, runOf("13", {"A", "D", "D"})},
      {"eve", LogKind::Notes,
       notesBanner("13:00:00", "subject.dat") + questionNote("q3.qam", "13:03:10", {"Why D?"})},
  };
  return logs;
}

Gradebook classBook() {
  GradebookBuilder builder(threeQuestions());
  for (const char* name : {"fay", "ann"}) builder.addToRoster(name);
  for (const ClassLog& log : classLogs()) {
    LogReport report(builder,
                     {log.owner + "/" + (log.kind == LogKind::Notes ? "U-NOTES.DAT" : "USER.DAT"),
                      log.owner, log.kind});
    report.feed(log.bytes);
    report.finish();
  }
  return builder.gradebook();
}

// Scores: ann 2, ben 2, cat 1, dan 1, eve 1. Groups of round(0.27 * 5) = 1 place: ann and ben
// share the strong one (half a place each), cat, dan and eve the weak one (a third each).
TEST(ItemAnalysisTest, EveryFigureOfAClassWorkedOutByHand) {
  const Gradebook book = classBook();
  ASSERT_EQ(book.learners.size(), 6U);
  EXPECT_EQ(book.learnersStarted, 5U);
  const std::pair<std::string_view, std::size_t> scores[] = {{"ann", 2}, {"ben", 2}, {"cat", 1},
                                                             {"dan", 1}, {"eve", 1}, {"fay", 0}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(book.learners[i].learner, scores[i].first);
    EXPECT_EQ(book.learners[i].rightAtFirst, scores[i].second) << scores[i].first;
  }
  EXPECT_FALSE(book.learners[5].started());
  EXPECT_EQ(book.learners[3].runs, 2U);
  EXPECT_EQ(book.learners[3].runsCutOff, 1U);
  EXPECT_EQ(book.learners[0].runsCutOff, 0U);
  EXPECT_EQ(book.learners[3].lastSeen.time, "12:09:00");
  // The note's time is later than any entry of ann's log.
  EXPECT_EQ(book.learners[0].lastSeen.time, "08:09:00");

  EXPECT_EQ(book.scores.learners, 5U);
  EXPECT_EQ(book.scores.outOf, 3U);
  EXPECT_DOUBLE_EQ(book.scores.mean, 1.4);
  EXPECT_DOUBLE_EQ(book.scores.median, 1.0);
  EXPECT_NEAR(book.scores.spread, std::sqrt(0.3), 1e-12);
  EXPECT_EQ(book.scores.histogram, (std::vector<std::size_t>{0, 3, 2, 0}));

  struct Question {
    std::size_t answered, right;
    double discrimination;
    std::string letters;  // letter, * for the key's, count
  };
  const Question kQuestions[] = {
      {5, 2, 1.0, "A2 B*2 C1"},
      {5, 3, 1.0 - 1.0 / 3, "A*2 B1 C*1 D1"},
      {4, 2, 0.0 - 2.0 / 3, "A2 D*2"},
  };
  for (std::size_t q = 0; q < 3; ++q) {
    const QuestionSummary& got = book.questions[q];
    EXPECT_EQ(got.answered, kQuestions[q].answered) << q;
    EXPECT_EQ(got.rightAtFirst, kQuestions[q].right) << q;
    ASSERT_TRUE(got.discrimination.has_value()) << q;
    EXPECT_NEAR(*got.discrimination, kQuestions[q].discrimination, 1e-12) << q;
    EXPECT_EQ(got.reversed(), q == 2) << q;
    std::string letters;
    for (const LetterCount& letter : got.letters) {
      letters += (letters.empty() ? "" : " ") + std::string(1, letter.letter) +
                 (letter.right ? "*" : "") + std::to_string(letter.count);
    }
    EXPECT_EQ(letters, kQuestions[q].letters) << q;
  }

  // The text note and the question note, by file; the menu note is not the gradebook's.
  ASSERT_EQ(book.notes.size(), 2U);
  EXPECT_EQ(book.notes[0].file, 1U);
  EXPECT_EQ(book.notes[0].learner, "ann");
  EXPECT_EQ(book.notes[0].comments, (std::vector<std::string>{"Too short"}));
  EXPECT_EQ(book.notes[1].file, 4U);
  EXPECT_EQ(book.notes[1].learner, "eve");
  EXPECT_EQ(book.notes[1].comments, (std::vector<std::string>{"Why D?"}));
}

TEST(ItemAnalysisTest, TheFormsPrintTheSameFigures) {
  const Gradebook book = classBook();
  std::ostringstream text;
  writeGradebookText(book, text);
  // Each element is one block of the text, its lines joined.
  // NOLINTBEGIN(bugprone-suspicious-missing-comma)
  const std::string_view kLines[] = {
      "6 learners (1 not started); the course has 3 questions",
      "  5 learners started: mean 1.40, median 1.00, spread 0.55 (standard deviation)\n"
      "  score 0        0 learners\n"
      "  score 1        ### 3 learners\n"
      "  score 2        ## 2 learners\n"
      "  score 3        0 learners\n",
      "  dan            score 1 of 3, answered 3 of 3, right at first choice 1, texts 0 of 1, "
      "lessons 0 of 0, time 0:11:30, last seen 02-01-1994 12:09:00\n"
      "                 1 run ended without quitting",
      "  fay            not started\n",
      "  q3.qam         key D       right at first choice 2 of 4 (0.50), discrimination -0.67\n"
      "                 first choices: A 2 (0.50), D* 2 (0.50)\n"
      "                 flag: the stronger learners did worse on it than the weaker\n",
      "  q2.qam         key AC      right at first choice 3 of 5 (0.60), discrimination 0.67\n"
      "                 first choices: A* 2 (0.40), B 1 (0.20), C* 1 (0.20), D 1 (0.20)\n"
      "  q3.qam",
      "  a.txt (text)\n    ann, 02-01-1994 08:05:00:\n      Too short\n"
      "  q3.qam (qamc)\n    eve, 02-01-1994 13:03:10:\n      Why D?\n",
  };
  // NOLINTEND(bugprone-suspicious-missing-comma)
  for (std::string_view line : kLines) {
    EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n---\n" << text.str();
  }

  std::ostringstream grades;
  writeGradebookCsv(book, GradebookTable::Grades, grades);
  EXPECT_EQ(grades.str(),
            "learner,started,last_seen,runs_cut_off,out_of,score,q1.qam,q2.qam,q3.qam\n"
            "ann,1,1994-02-01T08:09:00,0,3,2,1,1,0\n"
            "ben,1,1994-02-01T09:09:00,0,3,2,1,1,0\n"
            "cat,1,1994-02-01T10:09:00,0,3,1,0,1,\n"
            "dan,1,1994-02-01T12:09:00,1,3,1,0,0,1\n"
            "eve,1,1994-02-01T13:09:00,0,3,1,0,0,1\n"
            "fay,0,,0,3,,,,\n");
  std::ostringstream questions;
  writeGradebookCsv(book, GradebookTable::Questions, questions);
  EXPECT_EQ(questions.str(),
            "question,key,answered,right_first,share,discrimination,stronger_did_worse,"
            "first_choices\n"
            "q1.qam,B,5,2,0.40,1.00,0,A=2 B*=2 C=1\n"
            "q2.qam,AC,5,3,0.60,0.67,0,A*=2 B=1 C*=1 D=1\n"
            "q3.qam,D,4,2,0.50,-0.67,1,A=2 D*=2\n");

  std::ostringstream out;
  writeGradebookJson(book, out);
  JsonParse parse = parseJson(out.str());
  ASSERT_TRUE(parse.value) << parse.error << "\n" << out.str();
  const JsonValue& json = *parse.value;
  EXPECT_EQ(json["scores"]["mean"].number, 1.4);
  EXPECT_EQ(json["scores"]["median"].number, 1);
  EXPECT_EQ(json["scores"]["spread"].number, 0.55);
  EXPECT_EQ(json["scores"]["histogram"][1].number, 3);
  EXPECT_EQ(json["questions"][2]["discrimination"].number, -0.67);
  EXPECT_TRUE(json["questions"][2]["strongerDidWorse"].boolean);
  EXPECT_EQ(json["questions"][2]["firstChoices"][1]["letter"].text, "D");
  EXPECT_TRUE(json["questions"][2]["firstChoices"][1]["key"].boolean);
  EXPECT_EQ(json["learners"][3]["runsCutOff"].number, 1);
  EXPECT_EQ(json["learners"][3]["lastSeen"]["isoTime"].text, "1994-02-01T12:09:00");
  EXPECT_FALSE(json["learners"][5]["started"].boolean);
  EXPECT_TRUE(json["learners"][5]["score"].isNull());
  EXPECT_EQ(json["notes"][1]["learner"].text, "eve");
  EXPECT_EQ(json["notes"][1]["typed"][0].text, "Why D?");
}

// The rules on their own: ties at a group's edge share its places, whatever their order.
TEST(ItemAnalysisTest, DiscriminationOfSmallClassesAndTies) {
  struct Case {
    const char* what;
    std::vector<std::size_t> scores;
    std::vector<bool> right;
    std::optional<double> index;
  };
  const Case kCases[] = {
      {"one learner", {3}, {true}, std::nullopt},
      {"two, the stronger right", {3, 1}, {true, false}, 1.0},
      {"two, the stronger wrong", {3, 1}, {false, true}, -1.0},
      {"all tied", {2, 2, 2, 2}, {true, false, true, false}, 0.0},
      // Ten learners: groups of 3; the strong edge (score 4) has 3 tied for 2 places.
      {"ten, a tie at the edge",
       {5, 4, 4, 4, 3, 3, 2, 1, 0, 0},
       {true, true, false, false, true, true, false, false, true, false},
       // Strong: score 5 right, and 2/3 of a place for each 4 (one right): 5/9. Weak: the two
       // 0s (one right) and the 1 (not): 1/3.
       5.0 / 9 - 1.0 / 3},
  };
  for (const Case& c : kCases) {
    const std::optional<double> got = discriminationIndex(c.scores, c.right);
    ASSERT_EQ(got.has_value(), c.index.has_value()) << c.what;
    if (got) {
      EXPECT_NEAR(*got, *c.index, 1e-12) << c.what;
    }
  }
  // Reordering the tied learners changes nothing.
  EXPECT_EQ(discriminationIndex({4, 4, 4, 0}, {true, false, false, false}),
            discriminationIndex({4, 4, 4, 0}, {false, false, true, false}));
}

TEST(ItemAnalysisTest, ScoresOfSmallClasses) {
  const ScoreSummary none = scoreSummary({}, 2);
  EXPECT_EQ(none.learners, 0U);
  EXPECT_EQ(none.histogram, (std::vector<std::size_t>{0, 0, 0}));
  const ScoreSummary one = scoreSummary({1}, 2);
  EXPECT_DOUBLE_EQ(one.median, 1.0);
  EXPECT_DOUBLE_EQ(one.spread, 0.0);
  const ScoreSummary even = scoreSummary({0, 2, 1, 2}, 2);
  EXPECT_DOUBLE_EQ(even.median, 1.5);
  EXPECT_EQ(even.histogram, (std::vector<std::size_t>{1, 1, 2}));
}

}  // namespace
}  // namespace coursh::testing
