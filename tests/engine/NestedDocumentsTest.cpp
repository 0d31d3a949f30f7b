// Documents inside documents run as child jobs whose messages come back at the parent's
// places, at most 16 levels deep; references to IDs and image maps are judged at the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/EngineWideValues.h"
#include "api/NestedDocument.h"
#include "api/ResultClass.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNumbers.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "engine/nested/NestedDocuments.h"
#include "engine/refs/ReferenceState.h"
#include "engine/refs/References.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

// What each engine does when its run starts; the tests set it.
std::function<void(ValEngine &)> atStart;

// The event observer is called for every engine, those of nested documents included. A hook that
// adds a document without asking isRootJob first therefore adds one at every level. Other events
// are passed over, as is every event while no hook is set.
void observe(ValEngine &engine, const wchar_t *name, int64_t, int)
{
    if (atStart && std::wstring(name) == L"onStartValidation")
        atStart(engine);
}

// A record whose text stands at that place of the parent document.
NestedDocument *nestedText(ValEngine &engine, const wchar_t *text, int64_t line, int64_t column)
{
    // Made with new and handed on to addNestedDocument. No test deletes a record, so one that is
    // made here must always be added.
    auto *record = new NestedDocument(&engine);
    StrStoreEx located;
    located.appendRangeWithLoc(text, LocStore(line, column));
    record->takeText(located);
    return record;
}

// Installs observe() around each test, so that a test only has to set atStart before it runs a
// page. The hook is a global shared by all tests here, and TearDown has to clear it.
class NestedDocuments : public HtmlRunFixture {
protected:
    void SetUp() override
    {
        HtmlRunFixture::SetUp();
        // The observer that was there before is kept, so that TearDown can put it back and other
        // tests see no trace of this one.
        previous = setEventObserver(&observe);
    }
    void TearDown() override
    {
        setEventObserver(previous);
        // Hooks often capture locals of the test by reference. Those are gone once the test body
        // ends, so the hook must not survive into another run.
        atStart = nullptr;
        HtmlRunFixture::TearDown();
    }
    static int countOf(const std::string &text, const std::string &part)
    {
        // The search goes on one character after each hit, so overlapping hits count too: "aa"
        // occurs twice in "aaa".
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            n++;
        return n;
    }
    // Read from the engine after the run, which the result still gives access to. The count covers
    // all levels: a chain of 16 documents gives 16, not 1.
    static int64_t nestedJobs(ResultClass *result) { return countNestedJobs(result->engine->nestedDocuments.get()); }

    ValEngine::EventObserver previous = nullptr;
};

TEST_F(NestedDocuments, ChildMessagesStandAtTheParentsPlacesWithTheirNote)
{
    atStart = [](ValEngine &engine) {
        // Only the top document adds the text. Without the question the child would start with the
        // same hook and add one as well.
        if (isRootJob(engine))
            addNestedDocument(engine, nestedText(engine, L"<p>\n<>", 12, 20));
    };
    std::string page;
    for (int i = 0; i < 14; i++)
        page += "text line\n";
    ResultClass *result = html(page);
    ASSERT_NE(result, nullptr);
    const std::vector<Seen> empty = withCode(result, EngineError::emptyTagBlock);
    ASSERT_EQ(empty.size(), 1u);
    // The second line of the nested text is line 13 of the parent; it starts in column 1.
    EXPECT_EQ(empty[0].line, 13);
    EXPECT_EQ(empty[0].column, 1);
    EXPECT_EQ(countOf(empty[0].text, "[nested document message]"), 1);
    EXPECT_EQ(nestedJobs(result), 1);
    // Messages of the child without a place, or placed before the text, move to its start.
    for (const Seen &s : seen(result)) {
        if (s.text.find("[nested document message]") != std::string::npos) {
            EXPECT_TRUE(s.line > 12 || (s.line == 12 && s.column >= 20)) << s.text;
        }
    }
}

TEST_F(NestedDocuments, QueuedDocumentsKeepTheirOwnTitlesAndEqualNeighboursShareOne)
{
    std::vector<std::wstring> titles;
    const NestedDocument *first = nullptr;
    const NestedDocument *second = nullptr;
    atStart = [&](ValEngine &engine) {
        if (!isRootJob(engine))
            return;
        // The first two titles are equal neighbours, the fourth repeats them after a different
        // one, and the null stands for a document queued without a title.
        const wchar_t *given[] = {L"iframe srcdoc document", L"iframe srcdoc document", L"\"data\" document",
                                  L"iframe srcdoc document", nullptr};
        for (const wchar_t *title : given) {
            StrStoreEx text;
            text.appendRangeWithLoc(L"<p>x</p>", LocStore(1, 1));
            // The store is built even for the null entry, from an empty string, but its address is
            // passed on only when there is a title. The untitled record then reports an empty
            // title.
            const StrStore named(title != nullptr ? title : L"");
            // A failed assertion returns from the hook only, not from the test. The checks after
            // the run still take place and show the missing documents.
            ASSERT_TRUE(queueEmbeddedDocument(engine, text, title != nullptr ? &named : nullptr, 0));
        }
        for (uint64_t i = 0; i < engine.nestedDocuments->getCount(); i++)
            titles.push_back(engine.nestedDocuments->get(i)->title());
        first = engine.nestedDocuments->get(0);
        second = engine.nestedDocuments->get(1);
        // Compares the pointers: equal neighbours share one description object, not just equal
        // text.
        EXPECT_EQ(first->description.get(), second->description.get());
    };
    ResultClass *result = html("<p>x</p>\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"iframe srcdoc document", L"iframe srcdoc document",
                                                 L"\"data\" document", L"iframe srcdoc document", L""}));
    EXPECT_EQ(nestedJobs(result), 5);
}

TEST_F(NestedDocuments, AnEmptyNestedTextStillRunsAndCounts)
{
    atStart = [](ValEngine &engine) {
        // The record is added without takeText, so it holds no text and no place at all.
        if (isRootJob(engine))
            addNestedDocument(engine, new NestedDocument(&engine));
    };
    ResultClass *result = html("<p>x</p>\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(nestedJobs(result), 1);
}

TEST_F(NestedDocuments, DocumentsNestAtMostSixteenLevelsDeep)
{
    // Every document, the nested ones too, holds one more, a line further down (the same
    // message twice in a row would be kept once).
    atStart = [](ValEngine &engine) {
        const int level = nestingLevel(engine.getJobContext().job);
        addNestedDocument(engine, nestedText(engine, L"<>", 3 + level, 1));
    };
    // Leaves room for the 17 expected errors. With a lower limit the run could stop before the
    // sixteenth level was reached.
    maximumErrors(100);
    ResultClass *result = html("text\n<>\n");
    ASSERT_NE(result, nullptr);
    // The top document's own error and one from each of the 16 levels that ran.
    const std::vector<Seen> empty = withCode(result, EngineError::emptyTagBlock);
    EXPECT_EQ(empty.size(), 17u);
    const std::vector<Seen> tooDeep = withId(result, 2026121501);
    ASSERT_EQ(tooDeep.size(), 1u);
    EXPECT_EQ(tooDeep[0].type, MessageClass::typeWarning);
    EXPECT_EQ(tooDeep[0].text, "This nested document was not checked because documents are nested more than 16 "
                               "levels deep here. [nested document message]");
    EXPECT_EQ(tooDeep[0].line, 3 + 16);
    // A message from the deepest level is passed up through every parent, yet the note must be
    // added only once on the way.
    for (const Seen &s : seen(result))
        EXPECT_LE(countOf(s.text, "[nested document message]"), 1) << s.text;
    // Every level is counted on the top document's record.
    EXPECT_EQ(nestedJobs(result), 16);
}

TEST_F(NestedDocuments, ChildrenInheritTheModeAndSomeJobFlags)
{
    // Static, so that the hook can write them without a capture. Statics keep their values when
    // the test is repeated in one process, so they are reset before the run.
    static uint32_t childFlags;
    static int64_t childMode;
    childFlags = 0;
    // A mode of -1 would show that the child never started.
    childMode = -1;
    atStart = [](ValEngine &engine) {
        const JobClass *job = engine.getJobContext().job;
        if (isRootJob(engine)) {
            addNestedDocument(engine, nestedText(engine, L"<p>x</p>", 1, 1));
        } else {
            childFlags = job->settings.jobFlags;
            childMode = job->settings.modeIndex;
        }
    };
    const int64_t job =
        newJob(6, writeFile("page.html", "<p>x</p>\n"), kNormalJob | 0x2 | 0x800 | 0x100, kNormalFormat);
    // Set before the run, because the child takes its settings from the parent job while that
    // runs.
    jobOf(job)->settings.modeIndex = 2;
    ASSERT_GE(run(job), 0);
    // The mask looks at five bits only. 0x2 and 0x800 must pass from the parent to the child,
    // 0x100 must not although the parent has it, and 0x8 and 0x10 must be clear in the child.
    EXPECT_EQ(childFlags & (0x2 | 0x800 | 0x100 | 0x8 | 0x10), 0x2u | 0x800u);
    EXPECT_EQ(childMode, 2);
}

TEST_F(NestedDocuments, NoChildRunsOnceTheParentMustStop)
{
    // The page alone holds three errors, so the limit of one is reached before the queued
    // documents get their turn.
    maximumErrors(1);
    atStart = [](ValEngine &engine) {
        if (isRootJob(engine))
            for (int i = 0; i < 3; i++)
                addNestedDocument(engine, nestedText(engine, L"< >", 1, 1));
    };
    ResultClass *result = html("< >\n< >\n< >\n");
    ASSERT_NE(result, nullptr);
    // Three documents were added, but the count is of jobs that ran, so it stays at zero.
    EXPECT_EQ(nestedJobs(result), 0);
}

// Feeds the reference checks straight from the start hook. The IDs, attributes, links and maps go
// into the engine's state, and the end of the run judges them. The page itself is a single
// paragraph, so the reported problems come from what the hook put there.
class References : public NestedDocuments {
protected:
    struct Reference {
        const wchar_t *name;
        const wchar_t *value;
    };
    // Runs a document whose IDs and references the scan would have collected.
    ResultClass *check(std::vector<const wchar_t *> ids, std::vector<Reference> attributes,
                       std::vector<const wchar_t *> fragmentLinks = {}, std::vector<const wchar_t *> maps = {},
                       bool withMapSet = true)
    {
        // Captures by value, since the hook stays in atStart after this function and its
        // parameters are gone.
        atStart = [=](ValEngine &engine) {
            SymbolValueStore &variables = ruleVariables(engine);
            // Made an array before the loop, so that the variable exists and is empty when a test
            // gives no IDs.
            variables.findOrAdd(L"idattusedarray")->value.makeArray();
            for (const wchar_t *id : ids)
                variables.addArrayValue(L"idattusedarray", id);
            int64_t line = 1;
            for (const Reference &r : attributes) {
                if (std::wstring(r.name) == L"usemap")
                    addUsemapAttribute(engine, StrStore(r.value), LocStore(line++, 5));
                else
                    addIdReferenceAttribute(engine, StrStore(r.name), StrStore(r.value), LocStore(line++, 5));
            }
            for (const wchar_t *url : fragmentLinks) {
                const StrStore text(url);
                AddLinkArgsClass link(&text, 0);
                link.setSameDocument();
                link.getLocation() = LocStore(9, 3);
                // The place counts only with its presence bit, so both are set together. A link
                // without a place sets neither.
                link.presence |= AddLinkArgsClass::locationSet;
                addLink(engine, link);
            }
            // Without the set the variable is not created at all, which is a different case from a
            // set with no names in it.
            if (withMapSet) {
                SymbolValueEntry *set = variables.findOrAdd(L"mapnameset");
                // The type must be set before names are added. It makes map names compare without
                // case, so "MyMap" finds "mymap".
                set->value.setType(VarStore::typeSetNoCase);
                for (const wchar_t *name : maps)
                    set->value.addToSet(StrStore(name));
            }
        };
        return html("<p>x</p>\n");
    }
    static std::vector<Seen> problems(ResultClass *result)
    {
        std::vector<Seen> list;
        // Keeps the reference messages in the order in which the report lists them. The map
        // message is recognised by its wording, the others by their ids.
        for (const Seen &s : seen(result))
            if (s.id == 2014060400 || s.id == 2018062501 || s.id == 2021052401 ||
                s.text.find("nonexistent map") != std::string::npos)
                list.push_back(s);
        return list;
    }
};

TEST_F(References, FragmentsOfLinksNameExistingIds)
{
    // The third and fourth entries are the ones that must be reported: "#Main" differs from the ID
    // only in case and gets the longer text with the note, and "#nothere" matches nothing.
    ResultClass *result =
        check({L"main", L"top2"},
              {{L"href", L"#main"}, {L"HREF", L"page.html#top"}, {L"href", L"#Main"}, {L"href", L"#nothere"}});
    std::vector<Seen> found = problems(result);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "Bad reference. Does this document contain an element with an ID of \"Main\"? This "
                             "link should be removed or it should link to a location in the document that is "
                             "specified by the attribute id=\"Main\". Note: A case-insensitive match with \"main\" "
                             "was found, but IDs should match case-sensitively.");
    EXPECT_EQ(found[0].type, MessageClass::typeError);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[1].id, 2014060400);
    EXPECT_NE(found[1].text.find("\"nothere\""), std::string::npos);
}

// Enough places that the place index grows several times; a second recording at a place is
// refused only for the same name there, compared with case.
TEST_F(References, AnAttributeIsRecordedOncePerPlaceAndName)
{
    constexpr int64_t kPlaces = 300;
    std::vector<bool> first, again, others;
    size_t recorded = 0;
    atStart = [&](ValEngine &engine) {
        const StrStore label(L"label"), input(L"input"), forName(L"for"), listName(L"list"), forUpper(L"For");
        for (int64_t i = 0; i < kPlaces; i++)
            first.push_back(
                addIdReferenceAttributeOnce(engine, label, forName, StrStore(L"x"), LocStore(i / 10, i % 10)));
        // The same places and attribute name, but another element and value. All 300 must be
        // refused, so element and value play no part in the comparison.
        for (int64_t i = 0; i < kPlaces; i++)
            again.push_back(
                addIdReferenceAttributeOnce(engine, input, forName, StrStore(L"y"), LocStore(i / 10, i % 10)));
        // Another name at a recorded place is accepted, and so is "For" next to "for".
        others.push_back(addIdReferenceAttributeOnce(engine, input, listName, StrStore(L"z"), LocStore(0, 0)));
        others.push_back(addIdReferenceAttributeOnce(engine, input, forUpper, StrStore(L"z"), LocStore(0, 0)));
        others.push_back(addIdReferenceAttributeOnce(engine, input, forName, StrStore(L"z"), LocStore(0, 10)));
        others.push_back(addIdReferenceAttributeOnce(engine, input, forName, StrStore(L"z"), LocStore(1, 0)));
        recorded = engine.referenceChecks().idReferences.size();
        const ReferenceState::AttributeReference &last = engine.referenceChecks().idReferences.back();
        EXPECT_STREQ(last.name().getString(), L"for");
        EXPECT_STREQ(last.element().getString(), L"input");
        EXPECT_STREQ(last.value.getString(), L"z");
        EXPECT_EQ(last.location.getColumn(), 10);
        const ReferenceState::AttributeReference &start = engine.referenceChecks().idReferences.front();
        // The refused second recording must not have overwritten the first: element and value are
        // still those of the first pass.
        EXPECT_STREQ(start.element().getString(), L"label");
        EXPECT_STREQ(start.value.getString(), L"x");
    };
    html("<p>x</p>\n");
    EXPECT_EQ(first, std::vector<bool>(kPlaces, true));
    EXPECT_EQ(again, std::vector<bool>(kPlaces, false));
    // Line 0 column 10 is a new place; line 1 column 0 was recorded.
    EXPECT_EQ(others, std::vector<bool>({true, true, true, false}));
    // The 300 places of the first pass and the three accepted ones of the last four.
    EXPECT_EQ(recorded, static_cast<size_t>(kPlaces) + 3);
}

TEST_F(References, TopIsTheTopOfThePageButTopInCapitalsIsNot)
{
    // The document has the ID "top", yet "#Top" is still reported, with the note about the match
    // that ignores case.
    ResultClass *result = check({L"top"}, {{L"href", L"#Top"}});
    std::vector<Seen> found = problems(result);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].text.find("case-insensitive match with \"top\""), std::string::npos);

    // No ID is given here at all, so "#top" has to be accepted for its own sake, both as an
    // attribute and as a link without one.
    EXPECT_TRUE(problems(check({}, {{L"href", L"#top"}}, {L"#top"})).empty());
}

TEST_F(References, AnExclamationMarkFragmentIsAWarning)
{
    std::vector<Seen> found = problems(check({}, {{L"href", L"#!"}}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 2021052401);
    EXPECT_EQ(found[0].type, MessageClass::typeWarning);
    EXPECT_NE(found[0].text.find("This looks like a \"hack\""), std::string::npos);
}

TEST_F(References, AttributesListingIdsAreSplitAtBlanks)
{
    // Five attributes give three problems. The double blank in "a  b" yields no empty ID, "closest
    // div" has no fragment and is not reported, "top" is accepted in for, and what remains is b, x
    // and label.
    ResultClass *result = check({L"a"}, {{L"aria-labelledby", L"a  b"},
                                         {L"hx-target", L"closest div"},
                                         {L"hx-target", L"#x "},
                                         {L"for", L"top"},
                                         {L"for", L"label"}});
    std::vector<Seen> found = problems(result);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, "Bad reference. The value of the \"aria-labelledby\" attribute appears to reference a "
                             "nonexistent element with an ID of \"b\".");
    // The name of category 31 is fetched from the engine, so the test compares with the engine's
    // own wording instead of a copy of it.
    StrStore aria;
    messageCategoryName(*result->engine, aria, 31);
    for (uint64_t i = 0; i < result->messages->count(); i++) {
        // Of the messages with this id, only the one about "b" comes from the ARIA attribute, so
        // the category is checked on that one alone.
        const MessageClass *m = result->messages->at(i);
        if (m->getMsgId() == 2014060400 && narrow(m->getText().getString()).find("\"b\"") != std::string::npos) {
            EXPECT_STREQ(m->getCategoryText(), aria.getString());
        }
    }
    // hx-target is judged by its fragment, without the trailing blank.
    EXPECT_NE(found[1].text.find("an ID of \"x\""), std::string::npos);
    // "top" stands for the top of the page in any attribute but an ARIA one.
    EXPECT_NE(found[2].text.find("\"for\" attribute appears to reference a nonexistent element with an ID of "
                                 "\"label\""),
              std::string::npos);
}

TEST_F(References, InlineCssNamesThatNothingUsesAreListed)
{
    atStart = [](ValEngine &engine) {
        ReferenceState &refs = engine.referenceChecks();
        // The three variables must become sets before names can be added. They keep case, and
        // ignoring it for type selectors is left to the check.
        for (VarStore *set : {&refs.declaredClasses, &refs.usedClasses, &refs.declaredTypeSelectors})
            set->setType(VarStore::typeSetCase);
        for (const wchar_t *name : {L"a", L"b", L"c"})
            refs.declaredClasses.addToSet(StrStore(name));
        // Of a, b and c only a is used, so the message has to name b and c.
        refs.usedClasses.addToSet(StrStore(L"a"));
        for (const wchar_t *name : {L"P", L"table"})
            refs.declaredTypeSelectors.addToSet(StrStore(name));
        refs.selectorLocations[L"b"] = LocStore(4, 2);
    };
    ResultClass *result = html("<p>x</p>\n");
    const std::vector<Seen> classes = withId(result, 2017120500);
    ASSERT_EQ(classes.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests that the text begins with
    // these words, whatever follows.
    EXPECT_EQ(classes[0].text.rfind("The following inline CSS classes were declared but were not detected as being "
                                    "used in any \"class\" attribute: \"b\" and \"c\". Check the spelling",
                                    0),
              0u);
    EXPECT_EQ(classes[0].line, 4) << classes[0].text;
    // Type selectors compare without case outside XML.
    const std::vector<Seen> types = withId(result, 2017121900);
    ASSERT_EQ(types.size(), 1u);
    // The selector P is used by the page's <p>, so table alone is left in the list.
    EXPECT_NE(types[0].text.find("used: \"table\"."), std::string::npos);
    EXPECT_TRUE(withId(result, 2017120501).empty());
}

TEST_F(References, SameDocumentLinksWithoutAttributeAreJudgedToo)
{
    std::vector<Seen> found = problems(check({L"here"}, {}, {L"#here", L"#gone", L"#top"}));
    // Of the three links only "#gone" is a problem: "here" is an ID of the document, and "top"
    // needs none.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 2018062501);
    EXPECT_EQ(found[0].text, "Bad reference. Does this document contain an element with an ID of \"gone\"?");
    EXPECT_EQ(found[0].line, 9);
}

// Fragment links stand among other rows of the links table; each is judged by its own row's
// URL and keeps its own place, or none.
TEST_F(References, FragmentLinksAreReadFromTheirRowsWithTheirPlaces)
{
    struct Link {
        const wchar_t *url;
        bool sameDocument;
        int64_t line;  // 0: no place
    };
    // Three of the six rows must be reported. page.html has no fragment, "#here" names an existing
    // ID, and "#lost" is not marked as a link into the same document although it looks like one.
    const std::vector<Link> links = {{L"page.html", false, 2}, {L"#gone", true, 9},    {L"#here", true, 4},
                                     {L"#lost", false, 5},     {L"#missing", true, 0}, {L"#far", true, 7}};
    // Captures links by reference, which holds because html() runs the whole check before the test
    // returns.
    atStart = [&](ValEngine &engine) {
        SymbolValueStore &variables = ruleVariables(engine);
        variables.findOrAdd(L"idattusedarray")->value.makeArray();
        variables.addArrayValue(L"idattusedarray", L"here");
        for (const Link &entry : links) {
            const StrStore text(entry.url);
            AddLinkArgsClass link(&text, 0);
            if (entry.sameDocument)
                link.setSameDocument();
            if (entry.line > 0) {
                link.getLocation() = LocStore(entry.line, 3);
                link.presence |= AddLinkArgsClass::locationSet;
            }
            addLink(engine, link);
        }
    };
    std::vector<Seen> found = problems(html("<p>x</p>\n"));
    ASSERT_EQ(found.size(), 3u);
    // The report puts messages without a line first, then in line order.
    const std::vector<std::pair<std::string, int64_t>> expected = {{"missing", -1}, {"far", 7}, {"gone", 9}};
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_NE(found[i].text.find("\"" + expected[i].first + "\""), std::string::npos) << found[i].text;
        EXPECT_EQ(found[i].line, expected[i].second) << expected[i].first;
        // A link without a place must report -1 for the column as well as for the line, not a
        // place borrowed from a neighbouring row.
        EXPECT_EQ(found[i].column, expected[i].second > 0 ? 3 : -1) << expected[i].first;
    }
}

TEST_F(References, UsemapValuesNameMaps)
{
    std::vector<Seen> found =
        problems(check({}, {{L"usemap", L"m"}, {L"usemap", L" #MyMap"}, {L"usemap", L"#nomap"}}, {}, {L"mymap"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "This map reference appears to specify a nonexistent map with the name \"nomap\". This "
                             "map reference should be removed or it should link to a map in the document with "
                             "name=\"nomap\".");
    EXPECT_EQ(found[0].line, 3);
    // Without the set every '#' value is an error.
    EXPECT_EQ(problems(check({}, {{L"usemap", L"#a"}, {L"usemap", L"#b"}}, {}, {}, false)).size(), 2u);
}

}  // namespace

namespace {

TEST_F(NestedDocuments, TheBatchReaderAnswersFromTheRunsVariables)
{
    ResultClass *plain = html("<p>x</p>\n");
    ASSERT_NE(plain, nullptr);
    ZEQBatchRecord record;
    // The call returns 0 in every case of this test, and the answer lies in record.kind. Kind 0
    // means that the run has no _BatchWizard variable.
    EXPECT_EQ(ZEQBatchResult(plain->getHandle(), L"title", &record), 0);
    EXPECT_EQ(record.kind, 0);
    // The engine's first look-up decides for the rest of its run.
    ruleVariables(*plain->engine).findOrAdd(L"_BatchWizard")->value.makeArray();
    EXPECT_EQ(ZEQBatchResult(plain->getHandle(), L"title", &record), 0);
    EXPECT_EQ(record.kind, 0);

    // A second run with a fresh engine, whose variable is filled before the first question is
    // asked.
    ResultClass *result = html("<p>y</p>\n");
    ASSERT_NE(result, nullptr);
    SymbolValueEntry *batch = ruleVariables(*result->engine).findOrAdd(L"_BatchWizard");
    batch->value.makeArray();
    VarStore text, number, real;
    // One value of each type the reader tells apart: a text answers as kind 2, an integer as kind
    // 3 and a real number as kind 4.
    text.setWcs(L"Home");
    number.setInt(int64_t{42});
    real.setFloat(2.5);
    VarStore key;
    key.setWcs(L"title");
    // The value comes first and the key second. One key variable serves for all three entries and
    // gets a new text before each call.
    batch->value.setElementByKey(text, key);
    key.setWcs(L"count");
    batch->value.setElementByKey(number, key);
    key.setWcs(L"ratio");
    batch->value.setElementByKey(real, key);

    EXPECT_EQ(ZEQBatchResult(result->getHandle(), L"title", &record), 0);
    EXPECT_EQ(record.kind, 2);
    EXPECT_STREQ(record.text, L"Home");
    // Counts the characters of "Home" without the terminator.
    EXPECT_EQ(record.length, 4);
    EXPECT_EQ(ZEQBatchResult(result->getHandle(), L"count", &record), 0);
    EXPECT_EQ(record.kind, 3);
    EXPECT_EQ(record.integer, 42);
    EXPECT_EQ(ZEQBatchResult(result->getHandle(), L"ratio", &record), 0);
    EXPECT_EQ(record.kind, 4);
    EXPECT_FLOAT_EQ(record.number, 2.5f);
    // Only the answered kind's fields are written.
    EXPECT_STREQ(record.text, L"Home");
    // The variable is there but has no such key, which is kind 1 and differs from kind 0 for a run
    // without the variable. A null name is answered the same way.
    EXPECT_EQ(ZEQBatchResult(result->getHandle(), L"missing", &record), 0);
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(ZEQBatchResult(result->getHandle(), nullptr, &record), 0);
    EXPECT_EQ(record.kind, 1);
}

}  // namespace
