// Programs 32, 37, 43 and 39 run by the engine's interpreter: the fragments of links, the URLs
// that refresh <meta> elements and option values add to the link list, and the note on ignored
// CSS properties.
#include "RuleQueriesFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/LinksTable.h"

namespace {

// Within a test the engine keeps its state from one run() to the next: fragments, link rows and
// noted properties pile up, so later expectations count what earlier steps left behind. A test
// sets up its input with tag() or with variables, starts a program through runProgram(), and reads
// the outcome back as variables, link rows or messages.
class LinkCheckPrograms : public RuleQueries {
protected:
    // The link list as (URL, where it was found) pairs.
    std::vector<std::pair<std::string, std::string>> links()
    {
        std::vector<std::pair<std::string, std::string>> list;
        // A column that comes back null is taken as having no rows, so a run that recorded no link
        // gives an empty list. The type is looked up by the URL's index, and a row without one
        // still appears, with an empty string as its second half.
        const VarStore *urls = engine.rules().linksTable.variable(LinksTable::links);
        const VarStore *types = engine.rules().linksTable.variable(LinksTable::types);
        for (uint64_t i = 0; urls != nullptr && i < urls->arraySize(); i++) {
            VarStore *type = types != nullptr ? types->getArrayElement(i) : nullptr;
            list.emplace_back(narrow(urls->getArrayElement(i)->getString().getString()),
                              type != nullptr ? narrow(type->getString().getString()) : "");
        }
        return list;
    }
    std::string element(const wchar_t *array, int64_t index)
    {
        // Reads the element through the interpreter: for internallinksarray and 0 it runs "$r =
        // $internallinksarray[0];". Each call overwrites $r, so a test can't keep a value of its
        // own there.
        const std::wstring source = std::wstring(L"$r = $") + array + L"[" + std::to_wstring(index) + L"];";
        EXPECT_EQ(run(source.c_str(), InterpreterW::programStartTag), 0) << statusText();
        return var(L"r");
    }
};

}  // namespace

TEST_F(LinkCheckPrograms, FragmentsAreCollectedOnceEachInOrderOfFirstUse)
{
    // Fragments beyond ASCII, below U+0100 and past it, are told apart by case and found again.
    const wchar_t *values[] = {L"page.html#intro", L"#intro",     L"#Intro",           L"other.html",
                               L"x.html#",         L"#",          L"a.html#caf\u00E9", L"b.html#\u0100",
                               L"#caf\u00E9",      L"#CAF\u00C9", L"z.html#\u0100"};
    // The value goes between single quotes in the program's source, so it must not contain one
    // itself. A failed ASSERT_EQ leaves only this lambda; the calling loop goes on with the next
    // value.
    auto add = [this](const wchar_t *value) {
        const std::wstring source = std::wstring(L"$value = '") + value + L"'; runProgram(32);";
        ASSERT_EQ(run(source.c_str(), InterpreterW::programAttribute), 0) << statusText();
    };
    for (const wchar_t *value : values)
        add(value);
    EXPECT_EQ(var(L"numinternallinks"), "6");
    EXPECT_EQ(element(L"internallinksarray", 0), "intro");
    EXPECT_EQ(element(L"internallinksarray", 1), "Intro");
    // An empty fragment is an entry too: "x.html#" adds it and the bare "#" finds it again.
    EXPECT_EQ(element(L"internallinksarray", 2), "");
    EXPECT_EQ(element(L"internallinksarray", 3), "caf\u00E9");
    EXPECT_EQ(element(L"internallinksarray", 4), "\u0100");
    EXPECT_EQ(element(L"internallinksarray", 5), "CAF\u00C9");
    // Read once, a fragment is still found; without $value nothing happens.
    add(L"#caf\u00E9");
    add(L"#intro");
    ASSERT_EQ(run(L"unset($value); runProgram(32);", InterpreterW::programAttribute), 0) << statusText();
    EXPECT_EQ(var(L"numinternallinks"), "6");
}

TEST_F(LinkCheckPrograms, ARefreshMetaAddsItsUrlAndOtherMetasClearTheVariable)
{
    // Attribute name and value are matched whatever their case. The URL is all that follows
    // "URL=", with the space inside it kept.
    tag({{L"meta", nullptr}, {L"HTTP-EQUIV", L"Refresh"}, {L"content", L"5; URL=next page.html"}});
    ASSERT_EQ(run(L"runProgram(37);", InterpreterW::programStartTag), 0) << statusText();
    EXPECT_EQ(var(L"runprogram37url"), "next page.html");
    // A name attribute of "refresh" serves as well as http-equiv, and quotes around the URL stay
    // part of it.
    tag({{L"meta", nullptr}, {L"name", L"refresh"}, {L"content", L"0;url='quoted.html'"}});
    ASSERT_EQ(run(L"runProgram(37);", InterpreterW::programStartTag), 0) << statusText();
    EXPECT_EQ(var(L"runprogram37url"), "'quoted.html'");
    const std::vector<std::pair<std::string, std::string>> expected = {{"next page.html", "meta refresh"},
                                                                       {"'quoted.html'", "meta refresh"}};
    EXPECT_EQ(links(), expected);

    // An initializer_list doesn't own its entries. They live as long as the cases array here, so a
    // Case must not be copied out to something that outlives it.
    struct Case {
        const char *label;
        std::initializer_list<Entry> tag;
    } cases[] = {
        {"no url=", {{L"meta", nullptr}, {L"http-equiv", L"refresh"}, {L"content", L"5"}}},
        {"not a refresh", {{L"meta", nullptr}, {L"http-equiv", L"content-type"}, {L"content", L"url=x"}}},
        {"no content", {{L"meta", nullptr}, {L"http-equiv", L"refresh"}}},
    };
    for (const Case &c : cases) {
        tag(c.tag);
        // The variable is filled first so that a program which merely left it alone would fail:
        // the empty string below has to come from program 37 itself.
        ASSERT_EQ(run(L"$runprogram37url = 'stale'; runProgram(37);", InterpreterW::programStartTag), 0) << c.label;
        EXPECT_EQ(var(L"runprogram37url"), "") << c.label;
    }
    // Still the two rows from the first half of the test; none of the three cases added one.
    EXPECT_EQ(links().size(), 2u);
}

TEST_F(LinkCheckPrograms, OptionValuesThatAreUrlsAreLinksCutAtTheWindowMarker)
{
    tag({{L"option", nullptr}, {L"value", L"  https://a.example/x~WINDOW:main "}});
    ASSERT_EQ(run(L"runProgram(43);", InterpreterW::programStartTag), 0) << statusText();
    tag({{L"option", nullptr}, {L"value", L"mailto:me@b.example "}});
    ASSERT_EQ(run(L"runProgram(43);", InterpreterW::programStartTag), 0) << statusText();
    // Neither a value that isn't a URL nor an option without a value adds a row, though both runs
    // still return 0.
    tag({{L"option", nullptr}, {L"value", L"plain words"}});
    ASSERT_EQ(run(L"runProgram(43);", InterpreterW::programStartTag), 0) << statusText();
    tag({{L"option", nullptr}});
    ASSERT_EQ(run(L"runProgram(43);", InterpreterW::programStartTag), 0) << statusText();
    const std::vector<std::pair<std::string, std::string>> expected = {{"https://a.example/x", "option value"},
                                                                       {"mailto:me@b.example", "option value"}};
    EXPECT_EQ(links(), expected);
}

TEST_F(LinkCheckPrograms, IgnoredCssPropertiesAreNamedInOneComment)
{
    // With no property noted yet, program 39 must stay silent.
    ASSERT_EQ(run(L"runProgram(39);", InterpreterW::programEndOfValidation), 0) << statusText();
    EXPECT_TRUE(withId(2006053000).empty());
    // Setting string value 12 notes a property, and integer value 37 then reads 1, the number
    // noted so far.
    ASSERT_EQ(
        run(L"setValueString(12, 'zoom'); $n = getValueInt(37); runProgram(39);", InterpreterW::programEndOfValidation),
        0)
        << statusText();
    EXPECT_EQ(var(L"n"), "1");
    ASSERT_EQ(withId(2006053000).size(), 1u);
    EXPECT_EQ(narrow(withId(2006053000)[0]->getText().getString()),
              "The following CSS property was ignored: \"zoom\".");
    ASSERT_EQ(run(L"setValueString(12, 'behavior'); runProgram(39);", InterpreterW::programEndOfValidation), 0)
        << statusText();
    // The first run's message is still in the list, so the new one is at index 1. Value 12 adds to
    // the names instead of replacing them: "zoom" returns beside "behavior", and the wording turns
    // plural.
    ASSERT_EQ(withId(2006053000).size(), 2u);
    EXPECT_EQ(narrow(withId(2006053000)[1]->getText().getString()),
              "The following CSS properties were ignored: \"zoom\", and \"behavior\".");
}
