// The interface's yes-or-no questions about texts, the engine-wide values and the small
// functions that read no handle's values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "api/ConfigClass.h"
#include "api/EngineState.h"
#include "api/EngineWideValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/NameAndMediaTypeValues.h"
#include "api/PathMapping.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/StrStore.h"
#include "core/Utf8.h"
#include "tests/api/EngineTestSupport.h"

namespace {

class InterfaceValues : public EngineTest {};

// The answer arrives through the pointer as 0 or 1, while the return value tells only whether the
// question could be asked.
TEST_F(InterfaceValues, MediaTypeQuestionsWithoutAHandle)
{
    struct Case {
        int32_t id;
        const wchar_t *text;
        int64_t answer;
    };
    // Case is ignored (APPLICATION/JSON), and so are parameters after a semicolon, as in the
    // video/mp4 row. A bare "image/" without a subtype answers 0, a null text answers 0, and the
    // font question 25011 looks through surrounding spaces and quotes.
    const Case cases[] = {
        {25008, L"text/plain", 1},
        {25008, L"application/atom+xml", 1},
        {25008, L"application/pdf", 0},
        {25008, L"APPLICATION/JSON", 1},
        {25008, nullptr, 0},
        {25013, L"application/x-tar", 1},
        {25013, L"application/x-sql", 0},
        {25013, L"application/x-sqlite", 0},
        {25013, L"application/a+binary", 1},
        {25013, L"text/csv", 0},
        {25014, L"image/", 0},
        {25014, L"image/png", 1},
        {25015, L"audio/ogg", 1},
        {25015, L"application/x-shockwave-flash", 1},
        {25016, L"video/mp4; codecs=\"avc1\"", 1},
        {25016, L"audio/ogg", 0},
        {25019, L"image/svg+xml", 1},
        {25009, L"text/javascript", 1},
        {25010, L"TEXT/CSS", 1},
        {25022, L"font/woff", 1},
        {25023, L"application/xhtml+xml", 1},
        {25024, L"application/jsonl", 1},
        {25025, L"application/x-ndjson", 1},
        {25011, L"Courier New", 1},
        {25011, L" 'Webdings' ", 1},
        {25011, L"Arial", 0},
    };
    for (const Case &c : cases) {
        // -5 is not a possible answer, so a call that returned 0 without writing its result would
        // be noticed.
        int64_t out = -5;
        EXPECT_EQ(ZEQGetInteger5W(c.id, c.text, &out), 0) << c.id;
        EXPECT_EQ(out, c.answer) << c.id << " " << (c.text ? toUtf8StdString(c.text) : std::string("null"));
    }
    // Ids 25000 and 25004 both return -1 but leave different values behind, -1 and 0, so a caller
    // cannot take the output as untouched after a failure.
    int64_t out = 7;
    EXPECT_EQ(ZEQGetInteger5W(25000, L"x", &out), -1);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(ZEQGetInteger5W(25004, L"x", &out), -1);
    EXPECT_EQ(out, 0);
    ::testing::internal::CaptureStderr();
    // An unknown id gives -3 and a missing output pointer -4, which keeps both apart from the -1
    // above.
    EXPECT_EQ(ZEQGetInteger5W(25027, L"x", &out), -3);
    EXPECT_EQ(ZEQGetInteger5W(25008, L"x", nullptr), -4);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find(errorLine("ZEQGetInteger5W", "bad value identifier parameter passed to function")),
              std::string::npos);
    // This variant takes narrow text and returns the answer itself, leaving no room for a separate
    // error code.
    EXPECT_EQ(ZEQGetInteger5Value(25020, "image/png"), 1);
}

TEST_F(InterfaceValues, NameQuestionsOnAConfiguration)
{
    const int64_t handle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    // The handle serves the interface calls, while this pointer to the same object lets the test
    // fill the store directly.
    auto *config = static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
    config->prepareStores(1);
    CfgStore *store = config->getCfgStore();
    // Apart from their names the two entries differ only in the fifth argument, 1 against 5.
    // Question 21003 then answers 1 for "section" and 0 for "loc".
    store->addEntry(CfgStore::tagNames, L"section", -1, 0, 1, 0, 0);
    store->addEntry(CfgStore::tagNames, L"loc", -1, 0, 5, 0, 0);
    struct Case {
        int32_t id;
        const wchar_t *text;
        int64_t answer;
    };
    // Case matters to some questions and not to others: 21003 accepts "url" but not "URL", while
    // 21013 accepts "STRLEN". Question 21007 also knows names that were not added above, such as
    // "marquee", and an empty name answers 0.
    const Case cases[] = {
        {21000, L"text/plain", 1},    {21000, L"image/png", 0},
        {21000, L"image/svg+xml", 1}, {21001, L"text/javascript", 1},
        {21002, L"text/css", 1},      {21003, L"section", 1},
        {21003, L"loc", 0},           {21003, L"url", 1},
        {21003, L"URL", 0},           {21007, L"section", 1},
        {21007, L"marquee", 1},       {21007, L"bq", 1},
        {21007, L"nothing", 0},       {21007, L"", 0},
        {21012, L"aria-label", 1},    {21012, L"aria-nothing", 0},
        {21013, L"STRLEN", 1},        {21014, L"media screen", 1},
        {21014, L"mediascreen", 0},   {21015, L"data-hx-get", 1},
        {21015, L"hx-on:click", 1},   {21015, L"hx-nothing", 0},
        {21005, L"fill", 0},          {21010, L"-foo-calc", 0},
    };
    for (const Case &c : cases) {
        int64_t out = -5;
        EXPECT_EQ(ZEQGetInteger4W(handle, c.id, c.text, &out), 0) << c.id;
        EXPECT_EQ(out, c.answer) << c.id << " " << toUtf8StdString(c.text);
    }
    // The htmx names: the "data-" prefix comes off once, in any case.
    const std::pair<const wchar_t *, int64_t> htmx[] = {
        {L"DATA-hx-swap-oob", 1}, {L"data-hx-on:htmx:after-request", 1}, {L"hx-on:", 1},
        {L"data-data-hx-get", 0}, {L"data-data-hx-on:click", 0},         {L"data-", 0},
    };
    // "data-data-hx-get" loses one prefix and becomes "data-hx-get", which is not a known name, so
    // the answer is 0. "hx-on:" is accepted even with nothing after the colon.
    for (const auto &[name, answer] : htmx) {
        int64_t out = -5;
        EXPECT_EQ(ZEQGetInteger4W(handle, 21015, name, &out), 0);
        EXPECT_EQ(out, answer) << toUtf8StdString(name);
    }
    ::testing::internal::CaptureStderr();
    int64_t out = 0;
    // With a handle the codes differ from those of ZEQGetInteger5W: -3 is still an unknown id, but
    // a null output is -7 and a bad handle -2.
    EXPECT_EQ(ZEQGetInteger4W(handle, 21016, L"x", &out), -3);
    EXPECT_EQ(ZEQGetInteger4W(handle, 21000, L"x", nullptr), -7);
    EXPECT_EQ(ZEQGetInteger4W(handle + 50, 21000, L"x", &out), -2);
    ::testing::internal::GetCapturedStderr();
}

TEST_F(InterfaceValues, EngineWideIntegers)
{
    struct Case {
        int32_t id;
        int32_t code;
        int32_t value;
    };
    const Case cases[] = {{16000, 0, 260020}, {16037, 0, 80}, {16010, 0, -1},  {16009, 0, 1},  {16005, 0, -1},
                          {16011, 0, 0},      {16007, 0, 0},  {16004, -3, -1}, {16041, -3, -1}};
    ::testing::internal::CaptureStderr();
    for (const Case &c : cases) {
        // A refused id still writes its output: 16004 returns -3 and replaces 99 with -1.
        int32_t out = 99;
        EXPECT_EQ(ZEQGetInteger3(c.id, &out), c.code) << c.id;
        EXPECT_EQ(out, c.value) << c.id;
    }
    // 16001 may be set, whereas 16000 can only be read and refuses with -3.
    EXPECT_EQ(ZEQSetInteger3(16001, 5), 0);
    EXPECT_EQ(ZEQSetInteger3(16000, 5), -3);
    EXPECT_EQ(ZEQGetInteger3(16000, nullptr), -4);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ZEQGetInteger3Value(16000), 260020);
}

TEST_F(InterfaceValues, EngineWideTextsAndNames)
{
    // These are the digits of integer 16000, 260020, with a point after the second.
    EXPECT_STREQ(ZEQGetString3W(17000), L"26.0020");
    EXPECT_STREQ(ZEQGetString3W(17001), L"2026");
    EXPECT_STREQ(ZEQGetString3W(17003), L"");
    // Text 17014 is a single line without doubled spaces, while 17013, checked below, keeps the
    // blank line between its paragraphs.
    const std::wstring oneLine = ZEQGetString3W(17014);
    EXPECT_EQ(oneLine.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(oneLine.find(L"  "), std::wstring::npos);
    // rfind() with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(oneLine.rfind(L"HTML5 (sometimes called just HTML) is a \"living standard\"", 0), 0u);
    EXPECT_NE(std::wstring(ZEQGetString3W(17013)).find(L"supported by browsers.\n\nWhen using HTML5"),
              std::wstring::npos);
    EXPECT_EQ(ZEQSetString3W(17006, L"9.1"), 0);
    EXPECT_STREQ(ZEQGetString3W(17006), L"9.1");
    // The narrow setter fills the same kind of value as the wide one, so the text can be read back
    // wide.
    EXPECT_EQ(ZEQSetString3(17007, "beta"), 0);
    EXPECT_STREQ(ZEQGetString3W(17007), L"beta");

    EXPECT_STREQ(ZEQGetString6W(27000, 3), L"Comment");
    EXPECT_STREQ(ZEQGetString6W(27001, 3), L"[CSS][ACCESSIBILITY]");
    // An unknown job type still yields a readable phrase. An unknown message type, such as 6
    // below, yields nullptr and an error line instead.
    EXPECT_STREQ(ZEQGetString6W(27002, 17), L"(not available or unknown jobtype)");
    EXPECT_STREQ(ZEQGetString6W(27002, 15), L"Extract Links - Text List");
    // 0x22 has two bits set, yet a single name comes back.
    EXPECT_STREQ(ZEQGetString6W(27003, 0x22), L"Accessibility");
    EXPECT_STREQ(ZEQGetString5W(24012, L"RebeccaPurple"), L"663399");
    EXPECT_STREQ(ZEQGetString5W(24005, L"a&amp;b"), L"a&b");
    EXPECT_EQ(ZEQGetString5W(24008, L"color"), nullptr);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZEQGetString6W(27000, 6), nullptr);
    EXPECT_EQ(ZEQGetString3W(17002), nullptr);
    // 17000 is read-only, unlike 17006 and 17007 above, so setting it fails with -2.
    EXPECT_EQ(ZEQSetString3W(17000, L"x"), -2);
    EXPECT_EQ(ZEQGetString5W(24017, L"x"), nullptr);
    EXPECT_EQ(ZEQSetString7W(28009), -2);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Error in ZEQGetString6W(): bad arg (message type) for ZEQMSGTYPESTRING; arg is 6\n"),
              std::string::npos);

    EXPECT_EQ(ZEQSetString7W(28001), 0);
    EXPECT_EQ(ZEQSetString7W(28003), -1);
    int64_t code = 0;
    // An empty text and nullptr mean different things here: 31001 has an empty value, while 31000
    // fails and sets the code to -6, the value the unsupported calls below also return.
    EXPECT_STREQ(ZEQGetStringById(31001, &code), L"");
    EXPECT_EQ(ZEQGetStringById(31000, &code), nullptr);
    EXPECT_EQ(code, -6);
    EXPECT_EQ(ZEQUnsupported(1), -6);
    EXPECT_EQ(ZEQUnsupported2A(1, "x", 2), -6);
    EXPECT_EQ(ZEQIdle(), 0);
}

TEST_F(InterfaceValues, PathMappingPrefersTheKindOfTargetAsked)
{
    const int64_t handle = ZEQGetNewHandle(kNewConfiguration);
    auto *config = static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
    // Without kNewPrivate the new configuration becomes the engine's current one. The lookups
    // below take no handle, so they depend on this.
    ASSERT_EQ(EngineState::instance()->getCurrentConfig(), config);
    auto tree = std::make_unique<ZrNodeClass>();
    tree->setTagName(L"linkcheckercfg");
    struct Entry {
        const wchar_t *prefix;
        const wchar_t *target;
    };
    // The three prefixes are equal apart from case, so the kind of target has to decide. 24003 and
    // 24010 return the first folder, while 24007 passes over both folders to reach the web
    // address.
    for (const Entry &e : {Entry{L"C:\\site\\", L"D:\\copy\\"}, Entry{L"c:\\SITE\\", L"E:\\other\\"},
                           Entry{L"C:\\site\\", L"https://www.example.com/"}}) {
        ZrNodeClass *entry = tree->addChildElement(L"pathmapcfg", 0);
        entry->setAttribute(L"basebeginswith", e.prefix, 1);
        entry->setAttribute(L"mapto", e.target, 1);
    }
    // Ownership of the tree moves to the configuration, and the local pointer is empty from here
    // on.
    config->setLinkCheckerConfigTree(std::move(tree));
    EXPECT_STREQ(ZEQGetString5W(24003, L"C:\\site\\a.html"), L"D:\\copy\\");
    EXPECT_STREQ(ZEQGetString5W(24010, L"C:\\site\\a.html"), L"D:\\copy\\");
    EXPECT_STREQ(ZEQGetString5W(24007, L"C:\\site\\a.html"), L"https://www.example.com/");
    // A lookup also leaves the prefix it matched in the engine state, so this reads what the call
    // just before it stored.
    EXPECT_STREQ(EngineState::instance()->pathMapFrom.getString(), L"C:\\site\\");
    EXPECT_EQ(ZEQGetString5W(24003, L"F:\\a.html"), nullptr);

    StrStore target, prefix;
    // Passing true asks for a web target, as 24007 does, but the target and prefix come back in
    // the caller's own stores.
    EXPECT_TRUE(lookUpConfiguredPathMapping(L"C:\\site\\b.html", true, target, prefix));
    EXPECT_STREQ(target.getString(), L"https://www.example.com/");
}

TEST_F(InterfaceValues, HandleOperationsAndTheBatchReader)
{
    const int64_t from = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    const int64_t to = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    auto *source = static_cast<ConfigClass *>(getHandleOfType(from, ValidatorBaseClass::kindConfig));
    auto *target = static_cast<ConfigClass *>(getHandleOfType(to, ValidatorBaseClass::kindConfig));
    source->validator.maximumErrors = 7;
    // Operation 0 succeeds without copying. The check after it also shows that 7 is not the
    // default, so the 7 found after operation 1 must come from the source.
    EXPECT_EQ(ZEQHandleOperation(from, to, 0), 0);
    EXPECT_NE(target->validator.maximumErrors, 7);
    EXPECT_EQ(ZEQHandleOperation(from, to, 1), 0);
    EXPECT_EQ(target->validator.maximumErrors, 7);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZEQHandleOperation(from, to + 40, 1), -1);
    EXPECT_EQ(ZEQWriteToRegistry(nullptr, to + 40, 1), -1);
    ::testing::internal::GetCapturedStderr();
    // A private configuration says nothing about saving.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ZEQWriteToRegistry(nullptr, to, 1), to);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

    ZEQBatchRecord record;
    // The 9 stands for stale content: a configuration handle is refused with 255, and the record's
    // kind is reset all the same.
    record.kind = 9;
    EXPECT_EQ(ZEQBatchResult(to, L"key", &record), 255);
    EXPECT_EQ(record.kind, 0);
    const int64_t result = ZEQGetNewHandle(kNewResult);
    // A result handle gets a different code, 254, so the two failures can be told apart.
    EXPECT_EQ(ZEQBatchResult(result, L"key", &record), 254);
}

}  // namespace
