// The report as HTML: one page whose chart comes before the tables, whose figures are those of
// the logs, and in which nothing a learner typed or a log holds can open a tag.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "report/activity_report.h"
#include "support/log_bytes.h"
#include "support/test_program.h"

namespace coursh::testing {
namespace {

TEST(HtmlReportTest, TheClassComesFirstThenEveryRun) {
  TestProgram test;
  test.writeFile("USER.DAT", startLines("13:45:00", "menu", "main.mnu") +
                                 startLines("14:00:00", "menu", "<b>.mnu"));
  test.writeFile("U-NOTES.DAT", notesBanner("13:45:00", "subject.dat"));
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runActivityReport({"USER.DAT", "U-NOTES.DAT"}, "html", out, err), 0) << err.str();
  const std::string page = out.str();
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(page.ends_with("</html>\n"));
  const std::size_t chart = page.find("<svg class=\"chart\"");
  const std::size_t tables = page.find("<table class=\"run\">");
  ASSERT_NE(chart, std::string::npos);
  ASSERT_NE(tables, std::string::npos);
  EXPECT_LT(chart, tables);
  EXPECT_NE(page.find("data-measure=\"runs\" data-part=\"2\" data-total=\"2\""), std::string::npos)
      << page;
  EXPECT_NE(
      page.find("Run 2, line 3: started 02-01-1994 14:00:00; start action menu &lt;b&gt;.mnu"),
      std::string::npos)
      << page;
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("subject file subject.dat"), std::string::npos);
  EXPECT_NE(page.find("1 learner, 2 logs."), std::string::npos);
}

}  // namespace
}  // namespace coursh::testing
