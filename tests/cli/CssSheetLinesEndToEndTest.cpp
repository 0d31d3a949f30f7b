// A style sheet is read where its lines lie: the text report still shows each line as loaded,
// and places stay right across empty lines, CR LF ends and a value that spans lines.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

TEST(CssSheetLinesEndToEnd, TheReportShowsTheLinesAndPlacesOfTheSheet)
{
    const std::string sheet = "\n\na {\r\n\r\n  width: 10 px;\r\n  margin: 1px\r\n\r\n     2px 3px 4px 5px }\n\n\n"
                              "b { color: #ggg }\n\n";
    const std::string out = qmcheckOnFiles("qm_css_sheet_lines", {{"lines.css", sheet}}, {"--css", "lines.css"}).out;
    for (const char *line :
         {"Checking \"lines.css\" (82 characters).", " Number of lines in document: 12", "   5:   width: 10 px;",
          "[QOR] Error number 1 in line 5:10:", "[QOR] Error number 2 in line 5:10:", "   6:   margin: 1px",
          "[QOR] Error number 3 in line 6:11:", "   8:      2px 3px 4px 5px }", "-----------------------|||",
          "[QOR] Error number 4 in line 8:18:", "  11: b { color: #ggg }",
          "[QOR] Error number 5 in line 11:12:", "[QOR] Error number 6 in line 11:12:"})
        EXPECT_TRUE(hasLine(out, line)) << line << "\n" << out;
}
