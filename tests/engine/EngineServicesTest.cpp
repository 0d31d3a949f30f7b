// The engine's services for rules and checkers: vendor-specific names, links and their
// status updates, the style attribute on demand, outline nodes and nested documents.
#include <string>
#include <vector>

#include "EngineMessagesFixture.h"

#include "api/NestedDocument.h"
#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/VendorNameTable.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/LinkState.h"
#include "engine/links/Links.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// Drives the engine's service functions directly and compares their return codes and the state
// they leave behind. Link tests send a URL through add() to addLink, then read the result back
// with row(), rows() or findLinkRow, so they check both the answer and the stored table. Nearly
// all state hangs on the one engine object: the links table, its row index, the run flags, the
// vendor names and the queued nested documents. Steps inside a test therefore build on each other,
// and row numbers and counts depend on the order of the calls before them.
class EngineServices : public EngineMessages {
protected:
    // A row of the links table as text: "url|type|flags|line:column|status".
    std::string row(int64_t index)
    {
        // Reads one cell of the row. A column that does not exist, an index without an element and
        // an undefined element all come out as "-", so a row can be compared as a whole even when
        // it has no place or status.
        auto text = [&](LinksTable::Column c) {
            const VarStore *column = engine.rules().linksTable.variable(c);
            const VarStore *element =
                column != nullptr ? column->getArrayElement(static_cast<uint64_t>(index)) : nullptr;
            if (element == nullptr || element->isUndefined())
                return std::string("-");
            if (const StrStore *s = element->getStringIfString())
                return narrow(s->getString());
            return std::to_string(element->getInt());
        };
        return text(LinksTable::links) + "|" + text(LinksTable::types) + "|" + text(LinksTable::flags) + "|" +
               text(LinksTable::line) + ":" + text(LinksTable::character) + "|" + text(LinksTable::statusIntLocal);
    }
    // Counts by the links column and dereferences it unchecked, so call this only after a link has
    // been added.
    uint64_t rows() { return engine.rules().linksTable.variable(LinksTable::links)->arraySize(); }
    int add(const wchar_t *url, uint32_t kind, int64_t line = -1, const wchar_t *type = L"t")
    {
        // The arguments hold a pointer to this string, so it has to live until addLink has
        // returned.
        StrStore text(url);
        AddLinkArgsClass args(&text, kind);
        args.typeText.setString(type);
        if (line > 0)
            args.getLocation() = LocStore(line, 4);
        return addLink(engine, args);
    }
};

TEST_F(EngineServices, VendorNamesByPrefixAndKind)
{
    VendorNameTable &table = engine.vendorNameTable();
    EXPECT_EQ(table.add(L"-webkit-box-shadow", 3), 1);
    EXPECT_EQ(table.add(L"-WebKit-box-shadow", 3), 1);  // the same name ignoring case: kept once
    EXPECT_EQ(table.add(L"x-webkit-speech", 0), 1);
    EXPECT_EQ(table.add(L"-foo-bar", 3), 1);  // another prefix
    // The next three are refused: kind 3 wants the leading dash, kind 1 does not take "-moz-x",
    // and kind 0 wants "x-" in front.
    EXPECT_EQ(table.add(L"webkit-x", 3), 0);
    EXPECT_EQ(table.add(L"-moz-x", 1), 0);
    EXPECT_EQ(table.add(L"webkit-speech", 0), 0);
    EXPECT_EQ(table.add(L"-webkit-scrollbar", 2), 1);
    // Three kind 3 names were accepted, but two differ only in case, which leaves 2.
    EXPECT_EQ(table.count(3), 2);
    EXPECT_EQ(table.count(0), 1);
    StringArrayStore names;
    table.collect(2, names);
    ASSERT_EQ(names.getCount(), 1u);
    // Names of kind 2 are collected with "::" put in front, although they were added without it.
    EXPECT_STREQ(names.getString(0), L"::-webkit-scrollbar");
    // A new array is used so that the count below covers this one call only.
    names = StringArrayStore();
    table.collect(3, names);
    ASSERT_EQ(names.getCount(), 2u);
    EXPECT_STREQ(names.getString(0), L"-webkit-box-shadow");  // prefix 8 before prefix 10
    EXPECT_STREQ(names.getString(1), L"-foo-bar");
    // The rule values 120 to 123 read the table.
    EXPECT_EQ(ruleValueInt(engine, 122), 2);
    // As a string, the same rule value gives the names quoted and joined by commas; as a number it
    // gives their count.
    EXPECT_STREQ(ruleValueString(engine, 122), L"\"-webkit-box-shadow\", \"-foo-bar\"");
    // The flag changes only the answer of add, not what is stored: the count of kind 3 still goes
    // from 2 to 3.
    engine.run().flags |= 0x1;
    EXPECT_EQ(table.add(L"-ms-x", 3), 0);  // recorded, answered 0 in standards-compliant mode
    EXPECT_EQ(table.count(3), 3);
    engine.run().flags = 0;
    // Many distinct names are each kept once, in the order first used, whatever their case later.
    for (int i = 0; i < 300; i++)
        table.add((L"x-moz-n" + std::to_wstring(i)).c_str(), 0);
    // The second pass repeats all 300 names in upper case. The count stays at 300 plus the one
    // "x-webkit-speech" from above, 301, and the collected names keep their first spelling.
    for (int i = 0; i < 300; i++)
        table.add((L"X-MOZ-N" + std::to_wstring(i)).c_str(), 0);
    EXPECT_EQ(table.count(0), 301);
    names = StringArrayStore();
    table.collect(0, names);
    ASSERT_EQ(names.getCount(), 301u);
    EXPECT_STREQ(names.getString(299), L"x-moz-n299");  // moz before webkit
    EXPECT_STREQ(names.getString(300), L"x-webkit-speech");
    table.clear();
    // After clear the name is accepted as new, and the count of 1 shows that nothing of the 301 is
    // left.
    EXPECT_EQ(table.add(L"x-moz-n1", 0), 1);
    EXPECT_EQ(table.count(0), 1);
}

TEST_F(EngineServices, LinksAreRowsOfTheTable)
{
    // An empty URL is answered with 1 and takes no row, so the next link becomes row 0.
    EXPECT_EQ(add(L"", 0), 1);
    EXPECT_EQ(add(L"a.html", 0x2 | 0x40000 | 0x20, 3), 0);
    EXPECT_EQ(add(L"b.html", 0, -1, L"img src"), 0);
    ASSERT_EQ(rows(), 2u);
    // Of the flags passed, just 0x20 reaches the table, which is the 32 in the text. The status is
    // still undefined and shows as "-".
    EXPECT_EQ(row(0), "a.html|t|32|3:4|-");  // 0x2 and 0x40000 are not stored
    EXPECT_EQ(row(1), "b.html|img src|0|-:-|-");

    // Server code in a URL keeps it out, once code was collapsed.
    option(ValidatorFlag::phpMarkers, true);
    // The marker alone does not matter while the count of collapsed server code is 0, so this URL
    // is stored as the third row. With the count at 1 the next one is refused and the table stays
    // at three rows.
    EXPECT_EQ(add(L"!PHP!.html", 0), 0);
    engine.findings().serverCodeCount = 1;
    EXPECT_EQ(add(L"x!PHP!.html", 0), 2);
    EXPECT_EQ(rows(), 3u);
}

TEST_F(EngineServices, StatusUpdatesMarkTheNextUnmarkedRow)
{
    add(L"a.html", 0);
    add(L"b.html", 0);
    add(L"a.html", 0);
    add(L"#top", 0);
    StrStore url(L"a.html");
    // Kind 0x1 turns the call into a status update: it looks for a row of this URL instead of
    // adding one.
    AddLinkArgsClass update(&url, 0x1);
    update.statusText = L"404";
    EXPECT_EQ(findLinkRow(engine, url, 0), 0);
    EXPECT_EQ(addLink(engine, update), 0);
    // The update sets flag 0x1 on the row, which is what marks it, and the text "404" is stored as
    // the number 3.
    EXPECT_EQ(row(0), "a.html|t|1|-:-|3");
    // Row 0 is marked now, so the search goes on to the next row of the same URL, row 2.
    EXPECT_EQ(findLinkRow(engine, url, 0), 2);
    addLink(engine, update);
    EXPECT_EQ(row(2), "a.html|t|1|-:-|3");
    EXPECT_EQ(findLinkRow(engine, url, 0), -1);
    addLink(engine, update);  // nothing left to mark: nothing changes
    EXPECT_EQ(rows(), 4u);
    // An anchor name is looked up with '#'.
    StrStore anchor(L"top");
    // With 0x2 the name "top" is searched as "#top", which is row 3; without it the plain text
    // matches no row.
    EXPECT_EQ(findLinkRow(engine, anchor, 0x2), 3);
    EXPECT_EQ(findLinkRow(engine, anchor, 0), -1);
    StrStore missing(L"nowhere");
    AddLinkArgsClass none(&missing, 0x1 | 0x2);
    // An update that finds no row still answers 0, so the answer alone does not tell whether a row
    // was marked.
    EXPECT_EQ(addLink(engine, none), 0);
    EXPECT_EQ(rows(), 4u);
    // Rows a rule program adds itself are found too.
    engine.rules().linksTable.variable(LinksTable::links)->setElementWcs(4, L"c.html");
    // Rows 0 to 3 exist, so 4 is the next free index. Both columns are written directly, past
    // addLink, and the look-up has to notice the new row by itself.
    engine.rules().linksTable.variable(LinksTable::flags)->setElementInt64(4, 0);
    EXPECT_EQ(findLinkRow(engine, StrStore(L"c.html"), 0), 4);
}

TEST_F(EngineServices, StatusUpdatesOfManyLinksToOneUrlStayLinear)
{
    for (int i = 0; i < 20000; i++)
        add(L"same.html", 0);
    StrStore url(L"same.html");
    AddLinkArgsClass update(&url, 0x1);
    // Were each update to start again at row 0, the k-th would pass k - 1 marked rows, about 200
    // million steps in total. The -1 afterwards shows that each of the 20000 updates marked a row
    // of its own.
    for (int i = 0; i < 20000; i++)
        addLink(engine, update);
    EXPECT_EQ(findLinkRow(engine, url, 0), -1);
}

// Status updates against a plain model of the table (the first unmarked row of equal text):
// enough distinct URLs that the index grows several times while rows are added between
// look-ups, URLs that differ only by a leading '#', a NUL inside or a character past 16 bits,
// and a row whose URL is not text.
TEST_F(EngineServices, StatusUpdatesFindTheSameRowsAsAScanOfTheTable)
{
    // The model: entry r of both vectors stands for row r of the table, so they must grow together
    // with it.
    std::vector<std::wstring> texts;
    std::vector<bool> marked;
    auto addRow = [&](const std::wstring &url) {
        StrStore text;
        // The length is passed along because a URL here may hold a NUL, at which a plain C string
        // would end.
        text.setStringN(url.c_str(), url.size());
        AddLinkArgsClass args(&text, 0);
        ASSERT_EQ(addLink(engine, args), 0);
        texts.push_back(url);
        marked.push_back(false);
    };
    // The plain scan the index must agree with: the lowest unmarked row of exactly equal text, or
    // -1.
    auto expected = [&](const std::wstring &url) {
        for (size_t r = 0; r < texts.size(); r++)
            if (!marked[r] && texts[r] == url)
                return static_cast<int64_t>(r);
        return int64_t{-1};
    };
    // The text with the NUL needs its explicit length of 3. The empty string is never added as a
    // row; it is looked up only, where nothing may be found.
    const std::wstring odd[] = {L"top", L"#top", L"##top", L"a", std::wstring(L"a\0c", 3), L"\x1F600.html", L""};
    for (const std::wstring &url : odd)
        if (!url.empty())
            addRow(url);  // an empty URL is no link
    // A rule program's row of a number, then the rows again behind it.
    engine.rules().linksTable.variable(LinksTable::links)->setElementInt64(texts.size(), 7);
    // The number sits at index 6, behind the six odd URLs. The model needs an entry there too, or
    // its later row numbers would be off by one; being marked, it is never expected.
    texts.push_back(L"\1");  // matches nothing
    marked.push_back(true);
    for (int round = 0; round < 3; round++) {
        // Since 7 and 300 have no common factor, the first 300 steps reach each of p0 to p299 once
        // and the last 100 repeat some. Each round thus adds duplicates as well as further rows
        // for known URLs.
        for (int i = 0; i < 400; i++)
            addRow(L"p" + std::to_wstring((i * 7 + round) % 300) + L".html");
        for (const std::wstring &url : odd)
            if (!url.empty())
                addRow(url);
        // Names from p300 up were never added, so for example i = 300 looks up a URL that must
        // give -1, while i = 312 comes back to p2.
        for (int i = 0; i < 500; i += 3) {
            const std::wstring url = L"p" + std::to_wstring(i % 310) + L".html";
            StrStore text(url.c_str());
            const int64_t row = expected(url);
            ASSERT_EQ(findLinkRow(engine, text, 0), row) << narrow(url.c_str());
            AddLinkArgsClass update(&text, 0x1);
            addLink(engine, update);
            // The update changes the table only when a row was found, so the model is marked under
            // the same condition.
            if (row >= 0)
                marked[static_cast<size_t>(row)] = true;
        }
        // Every URL again, so that those marked to their last row are seen so before more come.
        for (int i = 0; i < 310; i++) {
            const std::wstring url = L"p" + std::to_wstring(i) + L".html";
            ASSERT_EQ(findLinkRow(engine, StrStore(url.c_str()), 0), expected(url)) << narrow(url.c_str());
        }
        for (const std::wstring &url : odd) {
            StrStore text;
            text.setStringN(url.c_str(), url.size());
            ASSERT_EQ(findLinkRow(engine, text, 0), expected(url));
            // An anchor name gets its '#' unless it has one.
            const std::wstring anchor = !url.empty() && url[0] == L'#' ? url : L"#" + url;
            ASSERT_EQ(findLinkRow(engine, text, 0x2), expected(anchor));
        }
    }
    // A table emptied behind the index is indexed anew.
    engine.rules().linksTable.variable(LinksTable::links)->setToEmptyArray();
    // Both columns are emptied to keep them the same length. The old index still knows p1.html,
    // yet the answer must be -1, and the next link added must be found as row 0.
    engine.rules().linksTable.variable(LinksTable::flags)->setToEmptyArray();
    EXPECT_EQ(findLinkRow(engine, StrStore(L"p1.html"), 0), -1);
    add(L"p1.html", 0);
    EXPECT_EQ(findLinkRow(engine, StrStore(L"p1.html"), 0), 0);
}

TEST_F(EngineServices, CaseNotesOnHostsAndSchemes)
{
    option(kFlagOutput, kLinks, true);
    // White space around the URL is no part of it (the first one has some).
    for (int i = 0; i < 5; i++)
        add(((i == 0 ? L" \t" : L"") + std::wstring(L"HTTP://Example.COM/") + std::to_wstring(i)).c_str(), 0, 2 + i);
    std::vector<MessageClass *> hosts = withId(2016071400);
    // Five links qualify, but each kind of note stops at three; the host notes do not use up the
    // limit of the scheme notes.
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(text(hosts[0]),
              "This link contains a hostname (Example.COM) with uppercase characters. Although uppercase "
              "is technically allowed, it is recommended that only lowercase characters be used. "
              "Hostnames are case insensitive and user agents often convert them to lowercase and "
              "display them as lowercase. This message is displayed up to 3 times.");
    std::vector<MessageClass *> schemes = withId(2016071401);
    ASSERT_EQ(schemes.size(), 3u);
    EXPECT_EQ(text(schemes[0]).rfind("This link contains a protocol (HTTP) with uppercase characters. ", 0), 0u);
    // Without a place there is no note.
    store().reset();
    // The table and its row index are reset together, so that the index does not describe rows
    // that are gone. The host below has upper case too, but add() gets no line, so the link has no
    // place.
    ruleVariables(engine).clear();
    engine.rules().linksTable = LinksTable();
    engine.linkRows().clearIndex();
    add(L"http://Example.com/", 0);
    EXPECT_TRUE(withId(2016071400).empty());
}

TEST_F(EngineServices, DataUrlDocumentsAreQueuedFromTheirLocatedText)
{
    const uint32_t data = AddLinkArgsClass::kindDataDocument;
    auto addLocated = [&](const wchar_t *url, uint32_t kind) {
        StrStore text(url);
        AddLinkArgsClass args(&text, kind);
        args.locatedText = std::make_unique<StrStoreEx>(text);
        args.locatedText->setBaseLoc(LocStore(2, 7));
        return addLink(engine, args);
    };
    // None of the next five is queued: an image type, a call without the data kind, a scheme that
    // is not "data", a base64 page and a link without located text. Each still becomes a row of
    // the table.
    EXPECT_EQ(addLocated(L"data:image/png;base64,AAAA", data), 0);
    EXPECT_EQ(addLocated(L"data:text/html,<p>x", 0), 0);
    EXPECT_EQ(addLocated(L"dataX:text/html,<p>x", data), 0);
    EXPECT_EQ(addLocated(L"data:text/html;base64,PHA+", data), 0);
    EXPECT_EQ(add(L"data:text/html,<p>unplaced", data, 3), 0);  // no text to take places from
    EXPECT_EQ(engine.nestedDocuments, nullptr);
    for (const wchar_t *url :
         {L" DATA:Text/HTML,<p>x", L"data:text/css,p%7B%7D", L"data:image/svg+xml,<svg/>", L"data:text/html,%20%0A"})
        EXPECT_EQ(addLocated(url, data), 0);
    ASSERT_NE(engine.nestedDocuments, nullptr);
    ASSERT_EQ(engine.nestedDocuments->getCount(), 3u);  // the blank page is not queued
    EXPECT_EQ(engine.nestedDocuments->get(0)->jobType, 6);
    // Type 10 goes to the style sheet, while the page and the SVG image both get 6. The text of
    // the style sheet is stored with its percent escapes decoded.
    EXPECT_EQ(engine.nestedDocuments->get(1)->jobType, 10);
    EXPECT_EQ(std::wstring(engine.nestedDocuments->get(1)->text.getString()), L"p{}");
    EXPECT_EQ(engine.nestedDocuments->get(2)->jobType, 6);
    LocStore start;
    engine.nestedDocuments->get(0)->text.getLocation(start, 0, 0);
    EXPECT_EQ(start.getLine(), 2);
    // The part up to and including the comma, with its leading space, is 16 characters long, and 7
    // + 16 = 23.
    EXPECT_EQ(start.getColumn(), 23);  // after " DATA:Text/HTML,"
    EXPECT_TRUE(withId(-1).empty());
    // Five links that were not queued and four more, the blank page among them: queuing and adding
    // a row do not depend on each other.
    EXPECT_EQ(rows(), 9u);
}

TEST_F(EngineServices, LinkValuesAreStringsOrArrays)
{
    VarStore list;
    list.appendArrayString(L"one.html");
    list.appendArrayString(L"two.html");
    AddLinkArgsClass args(nullptr, 0);
    args.value = &list;
    // An array adds a row for each of its strings and answers 3; a single string answers 0 as
    // addLink does. A number answers 1 and adds no row, so the total ends at 2 + 1 = 3.
    EXPECT_EQ(addLinkValue(engine, args), 3);
    EXPECT_EQ(rows(), 2u);
    VarStore single;
    single.setWcs(L"three.html");
    args.value = &single;
    EXPECT_EQ(addLinkValue(engine, args), 0);
    VarStore number;
    number.setInt(int64_t{5});
    args.value = &number;
    EXPECT_EQ(addLinkValue(engine, args), 1);
    EXPECT_EQ(rows(), 3u);
}

TEST_F(EngineServices, StyleAttributeIsCheckedOncePerTag)
{
    TagDis &dis = engine.getCurrentTag()->tagDis;
    dis.setEngine(&engine);
    dis.getOrCreateAtt(0)->setName(StrStoreEx(L"p"));
    dis.getOrCreateAtt(1)->setName(StrStoreEx(L"class"));
    dis.count = 2;
    // Clearing the flags makes the tag count as not yet looked at. Without it the following call
    // would answer 1 whatever attributes the tag has, so it is repeated before each new setup.
    dis.flags = 0;
    EXPECT_EQ(setTagDisStyleSsg(engine, 0), 0);  // no style attribute
    EXPECT_EQ(setTagDisStyleSsg(engine, 0), 1);  // the tag was already looked at
    dis.flags = 0;
    dis.getOrCreateAtt(2)->setName(StrStoreEx(L"STYLE"));
    // The count is kept by hand here and has to cover the new entry at index 2.
    dis.count = 3;
    option(StyleCheckerFlag::cssChecking, false);
    EXPECT_EQ(setTagDisStyleSsg(engine, 0), 1);  // CSS checking off: found, not parsed
    dis.flags = 0;
    option(StyleCheckerFlag::styleAttributeForm, false);
    EXPECT_EQ(setTagDisStyleSsg(engine, 0x4), 1);
}

TEST_F(EngineServices, NodesNestedDocumentsAndModeFlags)
{
    EXPECT_EQ(getStructureNode(engine, 0), currentNode(engine));
    openElement(L"div");
    openElement(L"p");
    EXPECT_STREQ(getStructureNode(engine, 0)->getTagName()->getString(), L"p");
    // With 0x10 there is no node to give, although elements are open.
    EXPECT_EQ(getStructureNode(engine, 0x10), nullptr);

    addNestedDocument(engine, nullptr);
    EXPECT_EQ(engine.nestedDocuments, nullptr);
    // The test passes the bare pointer on and does not delete it. The checks below read the same
    // object through it after it has been handed over.
    auto *record = new NestedDocument(&engine);
    StrStoreEx text;
    text.appendRangeWithLoc(L"<p>x</p>", LocStore(4, 9));
    record->setText(text);
    record->nestedJobs = 2;
    addNestedDocument(engine, record);
    ASSERT_NE(engine.nestedDocuments, nullptr);
    EXPECT_EQ(engine.nestedDocuments->getCount(), 1u);
    EXPECT_EQ(record->jobType, 6);
    EXPECT_EQ(record->text.locationAt(0, 0).getColumn(), 9);
    // The sum is built from nestedJobs alone: one record with 2 gives 2, not 3.
    EXPECT_EQ(countNestedJobs(engine.nestedDocuments.get()), 2);
    EXPECT_EQ(countNestedJobs(nullptr), 0);

    setModeFlags0x6(engine);
    EXPECT_EQ(engine.run().modeFlags & 0x6, 0x6u);
    setModeFlags0x6To(engine, false);
    // Setting to false clears just 0x2; the 0x4 set by the call before stays.
    EXPECT_EQ(engine.run().modeFlags & 0x6, 0x4u);
    setModeFlag0x8To(engine, true);
    EXPECT_TRUE(isModeFlag0x8(engine));
    setModeFlag0x8To(engine, false);
    EXPECT_FALSE(isModeFlag0x8(engine));
}

TEST_F(EngineServices, UnquotedValues)
{
    TagDis &dis = engine.getCurrentTag()->tagDis;
    dis.setEngine(&engine);
    TagDisAtt *entry = dis.getOrCreateAtt(1);
    option(ValidatorFlag::unquotedValuesAccepted, false);
    struct Case {
        const wchar_t *value;
        int32_t quote;
        int32_t answer;
    } cases[] = {{L"abc", 0, -1}, {L"a b", 2, -1}, {L"a=b", 0, 302}, {L"", 0, 302}, {L"a`", 0, 302}};
    for (const Case &c : cases) {
        // The one entry serves every case, so it is emptied first to keep the previous value out.
        // hasValue is then set by hand, which makes the empty string count as a value that is
        // there.
        entry->reset();
        entry->setValue(StrStoreEx(c.value));
        entry->hasValue = 1;
        entry->quoteKind = c.quote;
        EXPECT_EQ(unquotedValueError(engine, *entry), c.answer) << narrow(c.value);
    }
    option(ValidatorFlag::unquotedValuesAccepted, true);
    // The entry still holds the last case, the unquoted value with a backtick that gave 302. Only
    // the option has changed, so it alone turns the answer into -1.
    EXPECT_EQ(unquotedValueError(engine, *entry), -1);
}

}  // namespace
