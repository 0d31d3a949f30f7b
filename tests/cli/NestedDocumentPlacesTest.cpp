// Messages of srcdoc documents stand at their places in the outer page, however far down the
// page they are and however deep they nest.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

TEST(NestedDocumentPlaces, MessagesKeepTheOuterLinesFarDownAndTwoLevelsDeep)
{
    ScratchFolder scratch{"qm_nestedplaces"};
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    for (int i = 0; i < 20000; i++)
        page += "<p>a</p>\n";
    // Lines 20,003 and 20,004: a document over two lines; 20,005 and 20,006: one holding another.
    page += "<iframe title=\"f\" srcdoc=\"<zzz>x</zzz>\n"
            "<p>x</p><zzz>y</zzz>\"></iframe>\n"
            "<iframe title=\"g\" srcdoc=\"<p>x</p>\n"
            "<iframe title='h' srcdoc='<qqq>y</qqq>'></iframe>\"></iframe>\n"
            "</body></html>\n";
    writeWholeFile(scratch.path / "a.html", page);
    const ProcessResult r =
        qmcheckRun(scratch.path, {"-l", "--format", "%linenum%:%colnum%|%msgtext%", "a.html"}).run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char *expected : {"20003:28|The <zzz> element is not valid.", "20004:10|The <zzz> element is not valid.",
                                 "20006:28|The <qqq> element is not valid."})
        EXPECT_NE(r.out.find(std::string("\n") + expected), std::string::npos) << expected << "\n" << r.out;
}

}  // namespace
