/*
 * Runs small documents through the engine and checks which kind number each run settles on and
 * which messages it reports. A test either builds a job, runs it and reaches the engine through
 * the result handle, or calls runDocument, which does this in one step and returns the result. The
 * kind is read from the engine's run state after the run, while refusals and notices are read from
 * the result's message list. Configuration values and job settings changed in a test stay in force
 * for its later runs, so the order of the runs matters there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "tests/engine/RunFixture.h"

namespace {

class DocumentKindTest : public RunFixture {
protected:
    // Used where other messages may also be present. Tests that allow nothing else compare the
    // whole id list instead.
    bool hasId(const ResultClass *result, int32_t id)
    {
        auto ids = messageIds(result);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Returns the first match in report order, or null when no message has the id, so callers
    // assert on the pointer before reading it.
    const MessageClass *messageWithId(const ResultClass *result, int32_t id)
    {
        for (uint64_t i = 0; i < result->messages->count(); i++)
            if (result->messages->at(i)->getMsgId() == id)
                return result->messages->at(i);
        return nullptr;
    }
};

TEST_F(DocumentKindTest, KindFromJobTypeMediaTypeExtensionAndContent)
{
    // A null mediaType leaves the job's content type unset, so the name and content have to
    // decide.
    struct Case {
        int32_t type;
        const char *name;
        const char *content;
        const wchar_t *mediaType;
        int32_t expected;
    } cases[] = {
        {6, "page.txt", "<p>x</p>\n", L"text/plain", 6},
        {6, "robots.txt", "User-agent: *\n", L"text/plain", 20},
        {6, "ROBOTS.TXT", "User-agent: *\n", nullptr, 20},
        {6, "notes.txt", "some text\n", nullptr, 6},
        {6, "data.json", "hello world\n", nullptr, 19},
        {6, "page.html", "{}\n", L"text/json", 19},
        {6, "page.html", "{}\n", L"application/ld+json", 6},
        {6, "x.html", "{}\n", L"APPLICATION/JSONL", 21},
        {6, "x.html", "{}\n", L"application/x-ndjson", 22},
        {6, "x.html", "CACHE MANIFEST\n", L"text/cache-manifest", 18},
        {6, "x.html", "var a;\n", L"text/javascript", 14},
        {6, "x.css", "<p>x</p>\n", L"text/html", 6},
        {6, "x.html", "p { color: red }\n", L"text/css", 10},
        {6, "style.CSS", "p { color: red }\n", nullptr, 10},
        {6, "app.js", "var a = 1;\n", nullptr, 14},
        {6, "site.appcache", "CACHE MANIFEST\n", nullptr, 18},
        {6, "d.jsonl", "{}\n", nullptr, 21},
        {6, "d.ndjson", "{}\n", nullptr, 22},
        {6, "page.htm", "p { color: red }\n", nullptr, 6},
        {6, "noextension", "body { color: red }\n", nullptr, 10},
        {6, "noextension", "{\"a\": 1}\n", nullptr, 19},
        {6, "noextension", "<p>x</p>\n", nullptr, 6},
        {10, "page.html", "<p>x</p>\n", nullptr, 10},
        {9, "style.css", "p { color: red }\n", nullptr, 9},
        // A link check of a style sheet becomes a style-sheet run that only collects links.
        {8, "style.css", "p { color: red }\n", nullptr, 10},
    };
    for (const auto &c : cases) {
        int64_t job = newJob(c.type, writeFile(c.name, c.content), kNormalJob, kNormalFormat);
        if (c.mediaType != nullptr)
            jobOf(job)->settings.setContentType(c.mediaType);
        int64_t handle = run(job);
        ASSERT_GE(handle, 0) << c.name;
        ValEngine *engine = resultOf(handle)->engine;
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->run().documentKind, c.expected) << c.name << " " << (c.mediaType ? "typed" : "");
        // The engine was reached through this result, so its kind is read before the handle is
        // freed.
        ZEQFreeHandle(handle, 0);
        ZEQFreeHandle(job, 0);
    }
}

TEST_F(DocumentKindTest, LinkCheckOfAStyleSheetShowsNothingAndLeavesTheCallersOptions)
{
    int64_t job = newJob(8, writeFile("style.css", "p { color: red }\n"), kNormalJob, kNormalFormat);
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    const int64_t runConfig = resultOf(handle)->engine->getRunConfigHandle();
    // Each bit is read in both configurations: 0 in the run's and 1 in the caller's shows that the
    // output was switched off for this run alone.
    for (uint32_t bit : {0x2u, 0x8u, 0x400u, 0x1000000u}) {
        EXPECT_EQ(ZEQGetFlag(runConfig, kFlagOutput, bit), 0) << bit;
        EXPECT_EQ(ZEQGetFlag(configHandle, kFlagOutput, bit), 1) << bit;
    }
    EXPECT_TRUE(messageIds(resultOf(handle)).empty());
}

// Both runs use one job. The first, on app.js, leaves bit 0 of scriptMark set in the job's
// settings, and the second must still judge page.html as 6 despite it.
TEST_F(DocumentKindTest, TheScriptMarkOfAnEarlierDecisionIsKeptOnTheJob)
{
    int64_t job = newJob(6, writeFile("app.js", "var a = 1;\n"), kNormalJob, kNormalFormat);
    ASSERT_GE(run(job), 0);
    EXPECT_EQ(jobOf(job)->settings.scriptMark & 1, 1u);
    // Only the source name is replaced. A new job would start without the mark and prove nothing.
    jobOf(job)->settings.setSourceFileName(StrStore(writeFile("page.html", "<p>x</p>\n").c_str()).getString());
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(resultOf(handle)->engine->run().documentKind, 6);
}

TEST_F(DocumentKindTest, RefusedDocuments)
{
    // An empty document, a message export and unsupported media types end the run at once.
    ResultClass *result = runDocument("empty.html", "");
    EXPECT_EQ(messageIds(result), std::vector<int32_t>{2008071000});
    EXPECT_TRUE(result->messages->at(0)->isWarning());

    // Blank lines before the export header do not hide it.
    result = runDocument("export.html", "\n\nlinenum,charnum,charlength,type,group,category,msgid,msgtext\n1,2\n");
    EXPECT_EQ(messageIds(result), std::vector<int32_t>{2016020200});
    result = runDocument("export2.html", "Validator message export for \"x.html\"\n");
    EXPECT_EQ(messageIds(result), std::vector<int32_t>{2016020200});
    // Here markup comes before the same header line, so it is ordinary text. Other messages may
    // appear, hence the search for a single id.
    result = runDocument("later.html", "<p>x</p>\nlinenum,charnum,charlength,type,group,category,msgid,msgtext\n");
    EXPECT_FALSE(hasId(result, 2016020200));

    result = runDocument("image.html", "PNG data\n", kNormalJob, kNormalFormat, L"image/png");
    ASSERT_EQ(messageIds(result), std::vector<int32_t>{2008061800});
    EXPECT_TRUE(result->messages->at(0)->isComment());
    EXPECT_STREQ(result->messages->at(0)->getText().getString(), L"Cannot check documents of type \"image/png\".");

    // Same media type as the image above, but the content starts with a doctype after two spaces.
    // The run is aborted with one error instead of the comment about the type.
    result = runDocument("served.html", "  <!DOCTYPE HTML>\n<p>x</p>\n", kNormalJob, kNormalFormat, L"image/png");
    EXPECT_TRUE(resultOf(result->getHandle())->engine->isAborted());
    ASSERT_EQ(result->messages->count(), 1u);
    EXPECT_TRUE(result->messages->at(0)->isError());

    result = runDocument("macro.vbs", "MsgBox 1\n");
    ASSERT_EQ(messageIds(result), std::vector<int32_t>{2011030802});
    EXPECT_STREQ(result->messages->at(0)->getText().getString(),
                 L"Cannot check VBScript documents (\"vbs\" file extension).");

    // A link check does not look at scripts.
    int64_t job = newJob(8, writeFile("lib.js", "var a;\n"), kNormalJob, kNormalFormat);
    int64_t handle = run(job);
    // The run itself succeeds. It just has nothing to report, unlike the refusals above.
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(messageIds(resultOf(handle)).empty());
}

TEST_F(DocumentKindTest, CacheManifestServedAsHtmlIsPointedOut)
{
    ResultClass *result = runDocument("site.html", "  CACHE MANIFEST\nx\n", kNormalJob, kNormalFormat, L"text/html");
    EXPECT_FALSE(hasId(result, 2014071107));  // the first line must begin with it
    result = runDocument("site2.html", "CACHE MANIFEST\t\nx\n", kNormalJob, kNormalFormat, L"text/html");
    const MessageClass *message = messageWithId(result, 2014071107);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isError());
    EXPECT_EQ(message->getLineNum(), 1);
    EXPECT_EQ(message->getCharNum(), 1);
    // "CACHE MANIFEST" is 14 characters and the tab after it makes 15, so the marked range covers
    // the whole first line without its newline.
    EXPECT_EQ(message->getCharLength(), 15);
    EXPECT_STREQ(message->getText().getString(),
                 L"Is this a cache manifest file? If so, it was served as \"text/html\" when it should have been "
                 L"served as \"text/cache-manifest\".");
}

TEST_F(DocumentKindTest, XmlDocumentsAreNoticed)
{
    ResultClass *result = runDocument("a.html", "<?xml version=\"1.0\"?>\n<root/>\n");
    EXPECT_TRUE(hasId(result, 2006072400));
    EXPECT_NE(result->engine->run().flags & ValEngine::runSniffedAsXml, 0u);

    // The configuration's lists keep XHTML pages and style-sheet documents apart.
    config()->getCfgStore()->setStringValue(15, L"<html");
    // The entry "<html" matches although the tag is indented, in capitals and on the second line.
    result = runDocument("b.html", "<?xml version=\"1.0\"?>\n  <HTML xmlns=\"x\">\n</html>\n");
    EXPECT_FALSE(hasId(result, 2006072400));
    // An <html> tag that follows another root element does not exempt the document.
    result = runDocument("c.html", "<?xml version=\"1.0\"?>\n<xsl:stylesheet version=\"1.0\">\n<html>\n");
    EXPECT_TRUE(hasId(result, 2006072400));

    config()->getCfgStore()->setStringValue(13, L"-//w3c//dtd svg");
    // The lower-case entry matches the capitals of the public identifier, even though the doctype
    // is split over two lines.
    result = runDocument("d.html", "<!DOCTYPE svg PUBLIC\n   \"-//W3C//DTD SVG 1.1//EN\">\n<svg/>\n");
    EXPECT_TRUE(hasId(result, 2006072400));
    // Both lists are still set here, and a plain HTML doctype matches neither as XML.
    result = runDocument("e.html", "<!DOCTYPE html>\n<p>x</p>\n");
    EXPECT_FALSE(hasId(result, 2006072400));
}

TEST_F(DocumentKindTest, DetectedKindsAreNamed)
{
    struct Case {
        const char *name;
        uint32_t formatFlags;
        int32_t id;
        const wchar_t *text;
    } cases[] = {
        {"a.json", 0, 2014071800, L"[Info] JSON detected."},
        {"a.jsonl", 0, 2022052600, L"[Info] JSON Lines document detected."},
        {"a.jsonl", 0x200, 2022081100, L"[Info] [PARTIAL] JSON Lines document detected."},
        {"a.ndjson", 0, 2022052702, L"[Info] NDJSON document detected."},
        {"a.ndjson", 0x200, 2022081101, L"[Info] [PARTIAL] NDJSON document detected."},
        {"a.css", 0, 2002072600, L"[Info] CSS document detected."},
        {"a.css", 0x200, 2018083102, L"[Info] [PARTIAL] CSS document detected."},
    };
    for (const auto &c : cases) {
        // Every row has the same content, even a.css, so the extension alone picks the kind.
        // Format flag 0x200 changes both the id and the text: a.jsonl goes from 2022052600 to
        // 2022081100 and gains "[PARTIAL]".
        ResultClass *result = runDocument(c.name, "{}\n", kNormalJob, c.formatFlags);
        const MessageClass *message = messageWithId(result, c.id);
        ASSERT_NE(message, nullptr) << c.name;
        EXPECT_TRUE(message->isComment());
        EXPECT_STREQ(message->getText().getString(), c.text);
    }
}

}  // namespace
