/*
 * Pins down how a job turns its settings into names, line ends, a temporary input file and report
 * choices. Each test builds its own job or settings object, sets a few fields and reads the
 * outcome, without an engine fixture. The source file name drives much of this: it decides the
 * extension and the file kind, and later feeds the shortened name and the report names. The
 * temporary file test also relies on the job's destructor, so its scopes matter.
 */
#include "api/JobClass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "api/ConfigClass.h"
#include "core/StringArrayStore.h"
#include "core/SystemUtil.h"
#include "core/Utf8.h"
#include "text/UrlClass.h"

namespace {

TEST(JobClass, NewJobDefaults)
{
    JobClass job;
    EXPECT_EQ(job.kind, ValidatorBaseClass::kindJob);
    EXPECT_EQ(job.handle, -1);
    const JobSettings &s = job.settings;
    EXPECT_EQ(s.jobType, -1);
    EXPECT_EQ(s.inputKind, 2);
    EXPECT_EQ(s.modeIndex, -1);
    EXPECT_EQ(s.codePage, -1);
    EXPECT_EQ(s.docTypeFlags, 1024u);
    EXPECT_EQ(s.lineEndStyle, 4);
    EXPECT_EQ(s.tempFirstLine, -1);
    EXPECT_EQ(s.tempLastLine, 1);
    EXPECT_EQ(s.fileKind, 0);
    // Both lists start out null, so code that reads them must check first; addError() creates the
    // error list when it is first needed.
    EXPECT_EQ(job.errors, nullptr);
    EXPECT_EQ(job.headerLines, nullptr);
    EXPECT_STREQ(job.sourceFileName(), L"");
}

TEST(JobClass, FileKindFollowsTheSourceName)
{
    // The extension is whatever follows the last dot of the whole path, so "dir.d/readme" gives
    // "d/readme". Its kind is 10, the same as for an empty name.
    struct Case {
        const wchar_t *name;
        int32_t kind;
        const wchar_t *extension;
    } cases[] = {
        {L"PAGE.HTML", 1, L"HTML"},
        {L"dir.d/readme", 10, L"d/readme"},
        {L"style.css", -1, L"css"},
        {L"index.php.en", 1, L"en"},  // the kind looks through a language suffix
        {L"", 10, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        JobSettings s;
        // Starting from another name, with its extension read and its URL built, makes anything
        // stale visible after the second name is set.
        s.setSourceFileName(L"old.css");
        EXPECT_STREQ(s.getExtension()->getString(), L"css");
        UrlClass *oldUrl = s.getSourceUrl();
        ASSERT_NE(oldUrl, nullptr);
        // Setting a name drops the URL built for the old one, so oldUrl must not be used past this
        // point.
        s.setSourceFileName(c.name);
        EXPECT_EQ(s.sourceUrl, nullptr);
        EXPECT_EQ(s.fileKind, c.kind);
        EXPECT_STREQ(s.getExtension()->getString(), c.extension);
    }
}

TEST(JobClass, ContentTypeDropsParameters)
{
    JobSettings s;
    s.setContentType(L"text/html; charset=utf-8");
    EXPECT_STREQ(s.contentType.getString(), L"text/html");
    s.setContentType(L"application/json");
    EXPECT_STREQ(s.contentType.getString(), L"application/json");
}

TEST(JobClass, ErrorsAreNumberedWhenTheNumberIsNotNegative)
{
    JobClass job;
    // Zero counts as a number and is printed; only a negative one is left out. A null text is
    // taken as empty, which leaves "Error 0: " with its trailing space.
    job.addError(2008052801, L"can't load");
    job.addError(-1, L"no number");
    job.addError(0, nullptr);
    ASSERT_NE(job.errors, nullptr);
    ASSERT_EQ(job.errors->getCount(), 3u);
    EXPECT_STREQ(job.errors->getString(0), L"Error 2008052801: can't load");
    EXPECT_STREQ(job.errors->getString(1), L"Error: no number");
    EXPECT_STREQ(job.errors->getString(2), L"Error 0: ");
}

TEST(JobClass, ShortenedNamesKeepTheirLast50Characters)
{
    JobClass job;
    StrStore out;
    EXPECT_EQ(job.shortenName(nullptr), nullptr);
    // The document name is used only while there is no source file name. It stays set below, yet
    // the source name wins.
    job.settings.documentName.setString(L"display name");
    EXPECT_STREQ(job.shortenName(&out)->getString(), L"display name");
    std::wstring fifty(50, L'a');
    job.settings.setSourceFileName(fifty.c_str());
    EXPECT_EQ(job.shortenName(&out)->getString(), fifty);
    // Of these 60 characters the ten leading x are cut, and the result is 53 long: three dots and
    // the last 50.
    std::wstring sixty = std::wstring(10, L'x') + fifty;
    job.settings.setSourceFileName(sixty.c_str());
    EXPECT_EQ(std::wstring(job.shortenName(&out)->getString()), L"..." + fifty);
}

TEST(JobClass, LineEndingsByStyle)
{
    JobClass job;
    FileStore lf;
    // The two numberings differ: 2 means LF for a FileStore, but CR as the job's own style, where
    // LF is 3.
    lf.setLineEndStyle(2);  // the first line end loaded was LF
    struct Case {
        int32_t style;
        const FileStore *source;
        const wchar_t *text;
    } cases[] = {
        {2, nullptr, L"\r"},   {3, nullptr, L"\n"},   {4, nullptr, L"\r\n"},
        {1, nullptr, L"\r\n"}, {5, nullptr, L"\r\n"}, {5, &lf, L"\n"},
    };
    // Style 5 takes the line end of the source document and falls back to CR LF when there is
    // none.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        job.settings.lineEndStyle = c.style;
        EXPECT_STREQ(job.lineEndingText(c.source), c.text);
    }
}

TEST(JobClass, HeaderLinesMatchTheWholeName)
{
    JobClass job;
    // Without any header lines the answer is simply false.
    EXPECT_FALSE(job.hasHeaderLine(StrStore(L"Content-Type")));
    job.headerLines = std::make_unique<FileStore>();
    job.headerLines->addLine(L"content-type: text/html", 0);
    job.headerLines->addLine(L"X-Frame-Options-Extra: DENY", 0);
    // Case is ignored, but the name has to reach up to the colon. "Content" therefore does not
    // match "content-type", nor "X-Frame-Options" the longer name that begins with it.
    EXPECT_TRUE(job.hasHeaderLine(StrStore(L"Content-Type")));
    EXPECT_FALSE(job.hasHeaderLine(StrStore(L"X-Frame-Options")));
    EXPECT_FALSE(job.hasHeaderLine(StrStore(L"Content")));
    EXPECT_FALSE(job.hasHeaderLine(StrStore(L"")));
}

TEST(JobClass, DocumentToolTypes)
{
    JobClass job;
    // The range starts at the unset type -1 and covers the gaps between tools, such as 6 to 10, so
    // that a type wrongly counted as a tool shows up.
    for (int32_t type = -1; type <= 23; type++) {
        job.settings.jobType = type;
        bool tool = type == 1 || type == 2 || type == 3 || type == 4 || type == 5 || type == 11 || type == 12 ||
                    type == 13 || type == 16;
        EXPECT_EQ(job.isDocumentTool(), tool) << type;
    }
}

TEST(JobClass, TemporaryInputFileIsPrivateAndRemovedWithTheJob)
{
    // Declared outside the inner scope so that the path is still there once the job is gone.
    std::string path;
    {
        JobClass job;
        FileStore document;
        document.addLine(L"<p>one</p>", 0);
        document.addLine(L"<p>two</p>", 0);
        document.addLine(L"<p>three</p>", 0);
        job.settings.lineEndStyle = 3;
        // Lines count from zero and the last one is included, so 1 to 2 selects the second and
        // third lines and leaves "one" out.
        job.settings.tempFirstLine = 1;
        job.settings.tempLastLine = 2;
        const StrStore &name = job.makeTempInputFile(&document, 1 | 2);
        ASSERT_TRUE(name.isNotEmpty());
        EXPECT_TRUE(name.endsWith(L".html"));
        EXPECT_TRUE(name.contains(L"/~qor_jobin"));
        EXPECT_TRUE(job.settings.tempOutputName.contains(L"/~qor_jobout"));
        // A second request answers the same file.
        EXPECT_EQ(&job.makeTempInputFile(&document, 1), &name);
        // The name is a reference into the job, so it has to be copied before the job is
        // destroyed.
        path = toUtf8StdString(name.getString());
        // Binary mode keeps line ends untranslated, so the comparison sees the LF that style 3
        // asks for.
        FILE *file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char buffer[64] = {};
        size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
        std::fclose(file);
        EXPECT_EQ(std::string(buffer, n), "<p>two</p>\n<p>three</p>\n");
    }
    // Opening must fail now, because destroying the job removed the file.
    EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

TEST(JobClass, FileInputNeedsNoTemporaryFile)
{
    JobClass job;
    job.settings.inputKind = 1;
    job.settings.setSourceFileName(L"/no/such/page.html");
    // With input kind 1 the source name itself is returned. The file need not exist, and the null
    // document is not needed.
    EXPECT_STREQ(job.makeTempInputFile(nullptr, 0).getString(), L"/no/such/page.html");
    EXPECT_EQ(job.settings.state & 1, 0u);
}

TEST(JobClass, ReportChoicesTakeTheJobsOwnBitsFirst)
{
    JobClass job;
    ConfigClass config;
    EXPECT_FALSE(job.wantsOutputFlag(nullptr));
    EXPECT_FALSE(job.wantsOutputFlag2(nullptr));
    config.general.flags = 0x3ffc0005;  // bit 1 on, bit 128 off
    EXPECT_FALSE(job.wantsOutputFlag(&config));
    EXPECT_TRUE(job.wantsOutputFlag2(&config));
    // The job's own choice bits override the configuration in both directions: XML turns on
    // through its write bit, and text turns off because its write bit is missing.
    job.settings.jobFlags = kJobOwnXmlReportChoice | kJobWriteXmlReport | kJobOwnTextReportChoice;
    EXPECT_TRUE(job.wantsOutputFlag(&config));
    EXPECT_FALSE(job.wantsOutputFlag2(&config));
}

TEST(JobClass, ReportFileNames)
{
    ConfigClass config;
    config.general.outputFile.setString(L"./output.txt");
    // Flag 1 asks for the text report's name, and flag 2 keeps a name that is already there. Bit 1
    // of the general flags puts the report beside the source as "page.html.val"; without it the
    // configured output file is used.
    struct Case {
        int32_t type;
        uint32_t generalFlags;
        const wchar_t *before;
        int32_t flags;
        const wchar_t *after;
        // clang-format off
    } cases[] = {
        {6, 1, L"", 1, L"page.html.val"},
        {6, 0, L"", 1, L"./output.txt"},
        {11, 1, L"", 1, L"page.html"},          // a document tool rewrites its source
        {6, 1, L"kept.txt", 1 | 2, L"kept.txt"},
        {6, 1, L"old.txt", 1, L"page.html.val"},
        {6, 1, L"old.txt", 0, L"old.txt"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.flags);
        JobClass job;
        job.settings.jobType = c.type;
        job.settings.setSourceFileName(L"page.html");
        job.settings.outputFileName.setString(c.before);
        config.general.flags = c.generalFlags;
        job.reportFileName(&config, c.flags);
        EXPECT_STREQ(job.settings.outputFileName.getString(), c.after);
        EXPECT_TRUE(job.settings.xmlReportName.isEmpty());
    }
    JobClass job;
    job.settings.xmlReportName.setString(L"before.xml");
    // An XML name is made only when there is both a source name and a configuration, so the first
    // two calls leave "before.xml" alone. The configuration still holds the flags of the last row
    // above, 1, which gives the name beside the source.
    job.reportFileName(&config, 4);
    EXPECT_STREQ(job.settings.xmlReportName.getString(), L"before.xml");
    job.settings.setSourceFileName(L"page.html");
    job.reportFileName(nullptr, 4);
    EXPECT_STREQ(job.settings.xmlReportName.getString(), L"before.xml");
    job.reportFileName(&config, 4);
    EXPECT_STREQ(job.settings.xmlReportName.getString(), L"page.html.val.xml");
}

}  // namespace
