// Files of links and texts with links through qmcheck: their links are counted in a comment.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

namespace fs = std::filesystem;

// Runs qmcheck in a scratch folder on a single text file and looks for the link count among the
// listed messages. Each test first writes its file into that folder, then passes the bare file
// name, since the folder itself is handed to the run. One test uses a file made up of links, the
// other a sentence with a link in it.
class LinkListsEndToEnd : public ::testing::Test {
protected:
    ProcessResult qmcheck(const std::string &file)
    {
        return qmcheckRun(scratch.path, {"-f", "-l", "--format", "%msgid%|%msgtext%", file}).run();
    }

    ScratchFolder scratch{"qm_links_e2e"};
};

TEST_F(LinkListsEndToEnd, AFileOfLinksIsCounted)
{
    writeWholeFile(scratch.path / "links.txt", "http://a.example/\nhttps://b.example/c\nmailto:d@e.example\n");
    const ProcessResult r = qmcheck("links.txt");
    EXPECT_EQ(r.exitCode, 0);
    // Three lines give three links: the http, https and mailto addresses each count, which leaves
    // 0 lines not added.
    EXPECT_NE(r.out.find("2008010700|This document appears to be a text list of links to check. 3 links added; 0 "
                         "lines not added.\n"),
              std::string::npos)
        << r.out;
}

TEST_F(LinkListsEndToEnd, LinksInATextAreDetected)
{
    writeWholeFile(scratch.path / "notes.txt", "QORJOBTYPELINKCHECKTEXTRANDOM\nRead https://a.example/x.\n");
    const ProcessResult r = qmcheck("notes.txt");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("2013081201|Checking detectable links in this document. 1 link detected.\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
