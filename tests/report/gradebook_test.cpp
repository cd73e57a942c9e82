// The gradebook of a class whose answers are known: every figure of each learner, question and
// file checked; an answer drawn again by an F8 note counted once; a question asked again and
// answered with the same letter counted twice; answers after a full trail dump matched to their
// asking; and the CSV tables loaded into sqlite3 by the README's query give the same figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "report/gradebook_builder.h"
#include "report/gradebook_writer.h"
#include "report/log_report.h"
#include "report/question_choices.h"
#include "support/json_value.h"
#include "support/log_bytes.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

// The course every gradebook test here is measured against. The order of files matters:
// learnersOpened and openedByNobody are checked by position in this list, and the JSON test reads
// files[6] as tune.mus.
GradebookCourse fixtureCourse() {
  // Q2.QAM is in capitals while the logs write q2.qam, and the logs also name A.TXT and
  // ./lesson.seq, so the figures come out only if letter case and a leading ./ do not matter when
  // a file is looked up.
  GradebookCourse course;
  course.subject = "subject.dat";
  course.files = {{"main.mnu", CourseFileKind::Menu},   {"a.txt", CourseFileKind::Text},
                  {"b.txt", CourseFileKind::Text},      {"q1.qam", CourseFileKind::Question},
                  {"Q2.QAM", CourseFileKind::Question}, {"lesson.seq", CourseFileKind::Sequence},
                  {"tune.mus", CourseFileKind::Music}};
  // Indexes into files: 3 is q1.qam and 4 is Q2.QAM. A file added above them shifts these numbers
  // and the expected lists.
  course.questions = {3, 4};
  course.texts = 2;
  course.lessons = 1;
  course.hasKey = true;
  course.keyFile = "answer.key";
  // One string for each entry of questions, in the same order. Each letter of a string is right by
  // itself: alice's C on Q2.QAM counts as right under "AC".
  course.rightLetters = {"B", "AC"};
  return course;
}

// alice: q1 B with an F8 note (two records), q2 C; in a second run q1 again, A.
std::string aliceLog() {
  // The letters stand in the answer records and the times in the dump that follows, so the two
  // must be matched. Run 1 has two B records for q1 but one asking, which makes one choice at
  // 08:02:00; run 2 adds the second. The last entry of each dump is the quit entry, which repeats
  // the action before it, so the runs last 480 and 120 seconds and the gap between them is not
  // counted.
  return startLines("08:00:00", "menu", "main.mnu") + answerRecord("q1.qam", "B") +
         answerRecord("q1.qam", "B") + answerRecord("q2.qam", "C") +
         dump({{"08:00:00", "menu", "main.mnu", ""},
               {"08:01:00", "text", "a.txt", "x"},
               {"08:02:00", "qamc", "q1.qam", "q1.jmp"},
               {"08:03:00", "qamc", "END QAMC", "q1.jmp"},
               {"08:04:00", "qamc", "q2.qam", "x"},
               {"08:04:30", "qamc", "END QAMC", "x"},
               {"08:05:00", "sequence", "./lesson.seq", ""},
               {"08:06:00", "text", "A.TXT", "x"},
               {"08:07:00", "menu", "main.mnu", ""},
               {"08:08:00", "menu", "main.mnu", ""}},
              true) +
         startLines("10:00:00", "menu", "main.mnu") + answerRecord("q1.qam", "A") +
         dump({{"10:00:00", "menu", "main.mnu", ""},
               {"10:01:00", "qamc", "q1.qam", "q1.jmp"},
               {"10:01:30", "qamc", "END QAMC", "q1.jmp"},
               {"10:02:00", "qamc", "END QAMC", "q1.jmp"}},
              true);
}

// bob: q1 asked three times through its jump words, A, then B, then B again.
std::string bobLog() {
  // Three records for three askings, so the repeated B is a choice of its own, unlike alice's. The
  // three END QAMC entries come together because each asking was reached from inside the one
  // before. The second b.txt entry is the quit entry, 360 seconds after the start.
  return startLines("08:09:00", "menu", "main.mnu") + answerRecord("q1.qam", "A") +
         answerRecord("q1.qam", "B") + answerRecord("q1.qam", "B") +
         dump({{"08:09:00", "menu", "main.mnu", ""},
               {"08:10:00", "qamc", "q1.qam", "q1.jmp"},
               {"08:11:00", "qamc", "q1.qam", "q1.jmp"},
               {"08:12:00", "qamc", "q1.qam", "q1.jmp"},
               {"08:13:00", "qamc", "END QAMC", "q1.jmp"},
               {"08:13:00", "qamc", "END QAMC", "q1.jmp"},
               {"08:13:00", "qamc", "END QAMC", "q1.jmp"},
               {"08:14:00", "text", "b.txt", "x"},
               {"08:15:00", "text", "b.txt", "x"}},
              true);
}

// carol: 32 entries fill a trail dump first; then q1 B drawn three times (two notes), q2 D.
std::string carolLog() {
  // One menu entry and the 31 added below make the 32. This dump is written with false, as not the
  // final one, and the answers come after it, so their askings must be looked for in the second
  // dump, not among these entries.
  std::vector<Entry> first = {{"09:00:00", "menu", "main.mnu", ""}};
  for (int i = 0; i < 31; ++i) first.push_back({"09:01:00", "text", "a.txt", "x"});
  // Both dumps belong to one run: the time runs from 09:00:00 in the first to the quit entry at
  // 09:10:00 in the second, 600 seconds. The single asking of q1 at 09:05:00 turns its three
  // records into one choice.
  return startLines("09:00:00", "menu", "main.mnu") + dump(first, false) +
         answerRecord("q1.qam", "B") + answerRecord("q1.qam", "B") + answerRecord("q1.qam", "B") +
         answerRecord("q2.qam", "D") +
         dump({{"09:05:00", "qamc", "q1.qam", "q1.jmp"},
               {"09:06:00", "qamc", "END QAMC", "q1.jmp"},
               {"09:07:00", "qamc", "q2.qam", "x"},
               {"09:08:00", "qamc", "END QAMC", "x"},
               {"09:10:00", "qamc", "END QAMC", "x"}},
              true);
}

// Feeds the three logs through one builder, which gathers the class while each log gets a
// LogReport of its own.
Gradebook fixtureBook() {
  GradebookBuilder builder(fixtureCourse());
  // Deliberately not in alphabetical order: the tests expect alice, bob, carol, so the order of
  // the learners must not depend on the order in which logs are fed.
  const std::pair<std::string, std::string> logs[] = {
      {"carol", carolLog()}, {"alice", aliceLog()}, {"bob", bobLog()}};
  for (const auto& [owner, bytes] : logs) {
    LogReport report(builder, {owner + "/USER.DAT", owner, LogKind::Activity});
    report.feed(bytes);
    // Each report is finished before the next log starts, and all of them before the gradebook is
    // taken from the builder.
    report.finish();
  }
  return builder.gradebook();
}

TEST(GradebookTest, EveryFigureOfAClassWhoseAnswersAreKnown) {
  const Gradebook book = fixtureBook();
  ASSERT_EQ(book.learners.size(), 3U);
  // What is expected of one learner on one question. For a question never answered, choices is 0,
  // first and time are empty, and right holds no value, which is different from false.
  struct Answer {
    std::size_t choices;
    std::string_view first;
    std::optional<bool> right;
    std::string_view time;
  };
  struct Learner {
    std::string_view name;
    std::size_t runs, answered, right, texts, lessons;
    std::int64_t seconds;
    Answer q1, q2;
  };
  // The seconds are quit time minus start time, summed over runs: 480 + 120 for alice. Her right
  // count is 2 although she chose A on q1 later, since only the first choice, B, is judged.
  const Learner kLearners[] = {
      {"alice", 2, 2, 2, 1, 1, 480 + 120, {2, "B", true, "08:02:00"}, {1, "C", true, "08:04:00"}},
      {"bob", 1, 1, 0, 1, 0, 360, {3, "A", false, "08:10:00"}, {0, "", std::nullopt, ""}},
      {"carol", 1, 2, 1, 1, 0, 600, {1, "B", true, "09:05:00"}, {1, "D", false, "09:07:00"}},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    const Learner& want = kLearners[i];
    const LearnerResult& got = book.learners[i];
    EXPECT_EQ(got.learner, want.name);
    EXPECT_EQ(got.runs, want.runs) << want.name;
    EXPECT_EQ(got.mixedRuns, 0U) << want.name;
    EXPECT_EQ(got.questionsAnswered, want.answered) << want.name;
    EXPECT_EQ(got.rightAtFirst, want.right) << want.name;
    EXPECT_EQ(got.textsOpened, want.texts) << want.name;
    EXPECT_EQ(got.lessonsOpened, want.lessons) << want.name;
    EXPECT_EQ(got.secondsInCourse, want.seconds) << want.name;
    // Pointers to the two expected answers, in the order of the course's questions, so that one
    // loop can compare them with got.questions.
    const Answer* answers[] = {&want.q1, &want.q2};
    for (std::size_t q = 0; q < 2; ++q) {
      const QuestionResult& answered = got.questions[q];
      EXPECT_EQ(answered.choices, answers[q]->choices) << want.name << " q" << q + 1;
      EXPECT_EQ(answered.firstChoice, answers[q]->first) << want.name << " q" << q + 1;
      EXPECT_EQ(answered.rightAtFirst, answers[q]->right) << want.name << " q" << q + 1;
      EXPECT_EQ(answered.firstTime.time, answers[q]->time) << want.name << " q" << q + 1;
    }
  }
  // Shares are taken over those who answered, not over the class: q1 is 2 of 3, or 0.67, and
  // Q2.QAM is 1 of 2, or 0.50, because bob was never asked it.
  ASSERT_EQ(book.questions.size(), 2U);
  EXPECT_EQ(book.questions[0].answered, 3U);
  EXPECT_EQ(book.questions[0].rightAtFirst, 2U);
  EXPECT_EQ(shareText(book.questions[0].share), "0.67");
  EXPECT_EQ(book.questions[1].answered, 2U);
  EXPECT_EQ(book.questions[1].rightAtFirst, 1U);
  EXPECT_EQ(shareText(book.questions[1].share), "0.50");
  // Learners are counted, not openings: a.txt has 2, alice and carol, though carol's log names it
  // 31 times. Position 6, tune.mus, has 0 and so is the one entry of openedByNobody.
  EXPECT_EQ(book.learnersOpened, (std::vector<std::size_t>{3, 2, 1, 3, 2, 1, 0}));
  EXPECT_EQ(book.openedByNobody, (std::vector<std::size_t>{6}));
}

TEST(GradebookTest, WithoutAKeyLineNothingIsRightOrWrong) {
  GradebookCourse course = fixtureCourse();
  // An empty string stands for a question the key has no line for; Q2.QAM keeps its letters, so
  // both cases meet in one book.
  course.rightLetters = {"", "AC"};
  GradebookBuilder builder(course);
  LogReport report(builder, {"alice/USER.DAT", "alice", LogKind::Activity});
  report.feed(aliceLog());
  report.finish();
  const Gradebook book = builder.gradebook();
  // The choices are still counted without a key; only the judgement is absent. The one right
  // answer left to alice is her C on Q2.QAM.
  EXPECT_EQ(book.learners[0].questions[0].choices, 2U);
  EXPECT_FALSE(book.learners[0].questions[0].rightAtFirst.has_value());
  EXPECT_EQ(book.learners[0].rightAtFirst, 1U);
  EXPECT_FALSE(book.questions[0].share.has_value());
}

// One table of the book as a string, for the exact comparisons below and for the file sqlite3
// loads.
std::string csvOf(const Gradebook& book, GradebookTable table) {
  std::ostringstream out;
  writeGradebookCsv(book, table, out);
  return out.str();
}

TEST(GradebookTest, EachCsvTableHasItsFixedHeader) {
  const Gradebook book = fixtureBook();
  // A star marks the key's letters, which are listed even when nobody chose them, as in A*=0.
  // Discrimination compares groups of one learner here: alice, with score 2, was right on both
  // questions and bob, with score 0, on neither, which gives 1.00.
  EXPECT_EQ(csvOf(book, GradebookTable::Questions),
            "question,key,answered,right_first,share,discrimination,stronger_did_worse,"
            "first_choices\n"
            "q1.qam,B,3,2,0.67,1.00,0,A=1 B*=2\n"
            "Q2.QAM,AC,2,1,0.50,1.00,0,A*=0 C*=1 D=1\n");
  EXPECT_EQ(csvOf(book, GradebookTable::Files),
            "file,kind,learners_opened\nmain.mnu,menu,3\na.txt,text,2\nb.txt,text,1\n"
            "q1.qam,qamc,3\nQ2.QAM,qamc,2\nlesson.seq,sequence,1\ntune.mus,music,0\n");
  EXPECT_EQ(csvOf(book, GradebookTable::Learners),
            "learner,logs,runs,mixed_runs,questions,answered,right_first,texts,texts_opened,"
            "lessons,lessons_opened,seconds\n"
            "alice,1,2,0,2,2,2,2,1,1,1,600\n"
            "bob,1,1,0,2,1,0,2,1,1,0,360\n"
            "carol,1,1,0,2,2,1,2,1,1,0,600\n");
  // Only the start of this table is compared. The last field, 3, is the line of the first answer
  // record, after the two start lines.
  const std::string answers = csvOf(book, GradebookTable::Answers);
  EXPECT_TRUE(answers.starts_with(
      "learner,question,choices,first_choice,right,date,time,iso_time,log,line\n"
      "alice,q1.qam,2,B,1,02-01-1994,08:02:00,1994-02-01T08:02:00,alice/USER.DAT,3\n"))
      << answers;
  // A question never answered keeps its row, with 0 choices and the other fields empty. A query on
  // this table must leave such rows out itself.
  EXPECT_NE(answers.find("\nbob,Q2.QAM,0,,,,,,,\n"), std::string::npos) << answers;
}

TEST(GradebookTest, TheJsonHoldsTheSameFigures) {
  std::ostringstream out;
  writeGradebookJson(fixtureBook(), out);
  JsonParse parse = parseJson(out.str());
  ASSERT_TRUE(parse.value) << parse.error << "\n" << out.str();
  const JsonValue& book = *parse.value;
  EXPECT_EQ(book["answerKey"].text, "answer.key");
  // Learner 1 is bob, who has both an answered and an unanswered question, so one learner shows
  // values and nulls.
  const JsonValue& bob = book["learners"][1];
  EXPECT_EQ(bob["learner"].text, "bob");
  EXPECT_EQ(bob["answers"][0]["choices"].number, 3);
  EXPECT_EQ(bob["answers"][0]["firstChoice"].text, "A");
  EXPECT_FALSE(bob["answers"][0]["right"].boolean);
  EXPECT_EQ(bob["answers"][0]["time"]["isoTime"].text, "1994-02-01T08:10:00");
  EXPECT_TRUE(bob["answers"][1]["firstChoice"].isNull());
  EXPECT_TRUE(bob["answers"][1]["time"].isNull());
  // The share is written rounded to two places, not as 2/3, so an exact comparison holds.
  EXPECT_EQ(book["questions"][0]["share"].number, 0.67);
  EXPECT_EQ(book["files"][6]["learnersOpened"].number, 0);
  EXPECT_EQ(book["openedByNobody"][0].text, "tune.mus");
}

// Runs the trail cannot tell everything of: the choices still come out once each.
TEST(GradebookTest, ChoicesWhereTheTrailSaysLittle) {
  struct Case {
    const char* what;
    std::string log;
    std::vector<std::string> letters;  // the choices, in order
    std::vector<std::string> times;    // of the asking each is matched to; empty for none
  };
  // In the second case the 08:03:00 entry is the quit entry, so q1 was asked twice, at 08:01:00
  // and 08:02:00. Two askings and two B records would pair off as two choices; as the last asking
  // was still open at the quit, both records belong to the first.
  const Case kCases[] = {
      // The run was killed before any dump: two drawings of one answer, no time.
      {"no trail",
       startLines("08:00:00", "menu", "main.mnu") + answerRecord("q1.qam", "B") +
           answerRecord("q1.qam", "B"),
       {"B"},
       {""}},
      // Asked, answered B with a note, asked again and left unanswered when the keys ran out.
      {"last asking unanswered",
       startLines("08:00:00", "menu", "main.mnu") + answerRecord("q1.qam", "B") +
           answerRecord("q1.qam", "B") +
           dump({{"08:00:00", "menu", "main.mnu", ""},
                 {"08:01:00", "qamc", "q1.qam", "q1.jmp"},
                 {"08:02:00", "qamc", "q1.qam", "q1.jmp"},
                 {"08:03:00", "qamc", "q1.qam", "q1.jmp"}},
                true),
       {"B"},
       {"08:01:00"}},
      // Two questions, their answers in turn, each matched to its own asking.
      {"two questions",
       startLines("08:00:00", "menu", "main.mnu") + answerRecord("q1.qam", "A") +
           answerRecord("q2.qam", "A") + answerRecord("q1.qam", "C") +
           dump({{"08:01:00", "qamc", "q1.qam", "x"},
                 {"08:02:00", "qamc", "q2.qam", "x"},
                 {"08:03:00", "qamc", "q1.qam", "x"},
                 {"08:04:00", "qamc", "END QAMC", "x"},
                 {"08:04:00", "qamc", "END QAMC", "x"},
                 {"08:04:00", "qamc", "END QAMC", "x"},
                 {"08:05:00", "menu", "main.mnu", ""}},
                true),
       {"A", "A", "C"},
       {"08:01:00", "08:02:00", "08:03:00"}},
  };
  for (const Case& c : kCases) {
    std::vector<LoggedRun> runs;
    // The splitter cuts the bytes into lines for the reader, which hands over each run it
    // completes. The runs are copied into the vector and so outlive the callback.
    ActivityLogReader reader([&](const LoggedRun& run) { runs.push_back(run); });
    LogLineSplitter lines(reader);
    lines.feed(c.log);
    // The splitter is finished before the reader, so that a line it still holds can reach the
    // reader before the last run is closed.
    lines.finish();
    reader.finish();
    ASSERT_EQ(runs.size(), 1U) << c.what;
    const std::vector<RunChoice> choices = choicesOf(runs[0]);
    ASSERT_EQ(choices.size(), c.letters.size()) << c.what;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      EXPECT_EQ(choices[i].letter, c.letters[i]) << c.what << " " << i;
      // A choice with no asking has a null pointer, compared as the empty time the table gives for
      // it.
      EXPECT_EQ(choices[i].asking != nullptr ? choices[i].asking->stamp.time : "", c.times[i])
          << c.what << " " << i;
    }
  }
}

// The README's query, run by sqlite3 on the answers table as the teacher would.
TEST(GradebookTest, TheCsvLoadedIntoSqliteGivesTheSameShares) {
  TestProgram test;
  test.writeFile("answers.csv", csvOf(fixtureBook(), GradebookTable::Answers));
  // WHERE choices > 0 drops bob's empty Q2.QAM row, leaving an average over 2 learners. Error
  // output joins the normal output, so a failure shows its reason in the test's message.
  const std::string command =
      "cd '" + test.directory() +
      "' && sqlite3 :memory: -cmd '.import --csv answers.csv answers' "
      "\"SELECT question, COUNT(*), SUM(right), ROUND(AVG(right), 2) FROM answers "
      "WHERE choices > 0 GROUP BY question ORDER BY question;\" 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  // A line longer than the buffer arrives in pieces, which the loop joins again.
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // The status is zero only if both cd and sqlite3 succeeded, and it is known only after the
  // output has been read to its end.
  ASSERT_EQ(::pclose(pipe), 0) << out;
  // Q2.QAM comes first because sqlite3 by default sorts text by byte value, capitals before small
  // letters. ROUND gives 0.5 where the gradebook prints 0.50.
  EXPECT_EQ(out, "Q2.QAM|2|1|0.5\nq1.qam|3|2|0.67\n");
}

}  // namespace
}  // namespace coursh::testing
