// The content-model built-ins on outlines the tests build: each check of checkTagContents on
// the element just closed, the allowed-children rule, the placement and use rules, the
// attribute requirements, and programs 1 and 2, also over documents nested very deep.
#include <string>
#include <vector>

#include "RuleQueriesFixture.h"
#include "core/StrStoreEx.h"
#include "engine/ContentModels.h"

namespace {

// Each test builds an outline with open, addText and close, then asks the rule language about it
// through endTag. The checks work on the state the outline is in at that moment, so the order of
// the building calls is part of each test. Messages pile up in the store from one endTag call to
// the next, so a test that counts them must either clear the store or expect the earlier ones as
// well.
class ContentModels : public RuleQueries {
protected:
    // Runs "$r = expression;" as an end-tag program; the answer as text.
    std::string endTag(const wchar_t *expression, uint32_t type = InterpreterW::programEndTag)
    {
        // The answer is assigned to $r because it is read back as that variable after the run. The
        // semicolon is added here, so callers pass a bare expression.
        std::wstring source = std::wstring(L"$r = ") + expression + L";";
        const int32_t status = run(source.c_str(), type);
        // A failed run is noted but does not stop the method, since an ASSERT cannot be used in a
        // method that returns a value. The text returned after such a failure says nothing about
        // the rule.
        EXPECT_EQ(status, 0) << narrow(expression) << ": " << statusText();
        return var(L"r");
    }
    // Gives the whole list in store order, so that one comparison catches a wrong text, a wrong
    // order and an extra or missing message together.
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const MessageClass *m : all())
            out.push_back(text(m));
        return out;
    }
    // Needed before a step that counts messages or reads them by index, because endTag leaves
    // earlier messages in place.
    void clearMessages() { store().reset(); }
    // A comment inside the element that is open now.
    void addComment(const wchar_t *content)
    {
        StrStoreEx text(content);
        result.structure->getCurrentNode()->addChildText(&text, 1);
    }
};

}  // namespace

// The same closed p is checked twice. With 0 the refused div shows in the answer and nothing is
// reported. With 1 the div is reported and the answer is 1 all the same, so in that form the
// message, not the answer, tells of a refusal.
TEST_F(ContentModels, PhrasingOnlyReportsEachRefusedChildAndPassesComments)
{
    open(L"body");
    open(L"p");
    addText(L"a");
    addComment(L" x ");
    open(L"div");
    close(L"div");
    open(L"span");
    close(L"span");
    close(L"p");
    EXPECT_EQ(endTag(L"checkTagContents(3, 0)"), "0");
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(endTag(L"checkTagContents(3, 1)"), "1");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]),
              "The <div> element cannot be used here (in <p>) because only phrasing content is allowed here.");
    // A comment alone never fails the check (it used to end it early with 0).
    open(L"p");
    addComment(L"only");
    addText(L"b");
    close(L"p");
    EXPECT_EQ(endTag(L"checkTagContents(3, 0)"), "1");
}

// Both children of the font are refused. They share one id although their texts differ, so the id
// alone does not tell which hint a message carries.
TEST_F(ContentModels, PhrasingOnlyInFontUsesTheFontIdForEveryChild)
{
    open(L"body");
    open(L"font");
    open(L"meta");
    close(L"meta");
    open(L"div");
    close(L"div");
    close(L"font");
    EXPECT_EQ(endTag(L"checkTagContents(3, 3)"), "1");
    ASSERT_EQ(all().size(), 2u);
    for (const MessageClass *m : all())
        EXPECT_EQ(m->getMsgId(), 2013100200) << text(m);
    // Messages follow the order of the children: index 0 is the meta with its attribute hint,
    // index 1 the div with the note on flow content.
    EXPECT_NE(text(all()[0]).find("Perhaps the \"itemprop\" or \"property\" attribute"), std::string::npos);
    EXPECT_NE(text(all()[1]).find("(in HTML5+, flow content is also allowed here)"), std::string::npos);
}

// The br holds nothing but white space. Flag 2 lets that pass as empty and answers 1, while flag 1
// without it treats the same text as content, answers 0 and reports.
TEST_F(ContentModels, EmptyElementsAndBlankText)
{
    open(L"body");
    open(L"br");
    addText(L" \n ");
    close(L"br");
    EXPECT_EQ(endTag(L"checkTagContents(4, 2)"), "1");
    EXPECT_EQ(endTag(L"checkTagContents(4, 1)"), "0");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]), "The <br> element must be empty but it's not.");
    open(L"hr");
    addComment(L"c");
    close(L"hr");
    // Flag 2 excuses blank text but not a comment: the hr has no text at all and still answers 0.
    EXPECT_EQ(endTag(L"checkTagContents(4, 2)"), "0");
}

TEST_F(ContentModels, LabelsAndTheirControls)
{
    open(L"body");
    // The for value and the id differ only in the spaces around them, and the pair still counts as
    // a match: the answer is 1 and no message appears.
    open(L"label", {{L"for", L" x "}});
    open(L"input", {{L"id", L"x "}});
    close(L"input");
    close(L"label");
    EXPECT_EQ(endTag(L"checkTagContents(6)"), "1");
    EXPECT_TRUE(all().empty());

    // Of three controls, the first input is accepted, the select is the one too many, and the
    // hidden input is not held against the label. That leaves exactly one message, about the
    // select.
    open(L"label");
    open(L"input");
    close(L"input");
    open(L"select");
    close(L"select");
    open(L"input", {{L"type", L"hidden"}});
    close(L"input");
    close(L"label");
    EXPECT_EQ(endTag(L"checkTagContents(6)"), "0");
    ASSERT_EQ(all().size(), 1u);
    // Calling rfind with position 0 can match only at the very start, so this compares a prefix
    // and leaves the rest of the message open. The same idiom is used further down.
    EXPECT_EQ(text(all()[0]).rfind("The <select> element is in a <label> element, but it's not valid here", 0), 0u);

    clearMessages();
    open(L"label");
    addText(L"Name");
    close(L"label");
    // A label without a control still answers 1. What is missing shows up only as a warning, so a
    // rule that looks at the answer alone would not notice it.
    EXPECT_EQ(endTag(L"checkTagContents(6)"), "1");
    ASSERT_EQ(withId(2013080103).size(), 1u);
    EXPECT_TRUE(withId(2013080103)[0]->isWarning());
}

TEST_F(ContentModels, InteractiveContentAndNestedLinks)
{
    open(L"body");
    open(L"a", {{L"href", L"#"}});
    // The span puts the inner link one level deeper, so the check has to look at all descendants
    // and not just at the children.
    open(L"span");
    open(L"a", {{L"href", L"#b"}});
    close(L"a");
    close(L"span");
    open(L"input", {{L"type", L"hidden"}});
    close(L"input");
    close(L"a");
    // Flags 4 and 5 give the same answer 0 for the nested link. Bit 1, which only 5 has, adds the
    // message. The hidden input draws none in either call.
    EXPECT_EQ(endTag(L"checkTagContents(7, 4)"), "0");
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(endTag(L"checkTagContents(7, 5)"), "0");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]), "The <a> element (with the \"href\" attribute) cannot be used here because <a> elements "
                              "cannot be nested in other <a> elements.");
    clearMessages();
    open(L"button");
    open(L"span", {{L"tabindex", L"0"}});
    close(L"span");
    close(L"button");
    // Without bit 4 the check is about interactive content in general. A span becomes interactive
    // here through its tabindex attribute, and the message names that attribute as the reason.
    EXPECT_EQ(endTag(L"checkTagContents(7, 1)"), "0");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]), "The <span> element (with the \"tabindex\" attribute) cannot be used here because "
                              "interactive content is not allowed in <button> elements.");
}

// The ruby holds, in order, text, rp, rt, a blank, rp, text, rp. The first rp stands right before
// the rt and the second follows it after the blank; the third has the text "y" between itself and
// anything else.
TEST_F(ContentModels, RubyParenthesesNeedAnAdjacentRt)
{
    open(L"body");
    open(L"ruby");
    addText(L"x");
    open(L"rp");
    close(L"rp");
    open(L"rt");
    close(L"rt");
    addText(L" ");
    open(L"rp");
    close(L"rp");
    addText(L"y");
    open(L"rp");
    close(L"rp");
    close(L"ruby");
    EXPECT_EQ(endTag(L"checkTagContents(8, 1)"), "0");
    // White space between elements keeps the second one next to its rt; text parts the third.
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]).rfind("The <rp> element is not valid here.", 0), 0u);
}

TEST_F(ContentModels, FigureWithOnlyATableAndItsCaption)
{
    open(L"body");
    open(L"figure");
    open(L"table");
    open(L"caption");
    close(L"caption");
    close(L"table");
    open(L"figcaption");
    close(L"figcaption");
    close(L"figure");
    EXPECT_EQ(endTag(L"checkTagContents(9, 1)"), "0");
    // A figure whose content is a captioned table and a figcaption has two captions for one thing,
    // which gives the answer 0 and this message. The second figure differs only by the text
    // "more", and that alone turns the answer to 1.
    ASSERT_EQ(withId(2013082600).size(), 1u);
    open(L"figure");
    open(L"table");
    open(L"caption");
    close(L"caption");
    close(L"table");
    addText(L"more");
    open(L"figcaption");
    close(L"figcaption");
    close(L"figure");
    EXPECT_EQ(endTag(L"checkTagContents(9, 1)"), "1");
}

TEST_F(ContentModels, TableChildrenInOrder)
{
    // A row lists the children put into a fresh table, in order. The two ways of mixing tr and
    // tbody have separate ids: 2013082700 when the tr comes first, 2013082701 when the tbody does.
    // The lone td answers 0 but has id 0, so a failing answer does not imply a message.
    struct Case {
        std::vector<const wchar_t *> children;
        const char *answer;
        int32_t id;  // of the one report; 0 none
    } cases[] = {
        {{L"caption", L"thead", L"tbody", L"tfoot"}, "1", 0},
        {{L"tfoot", L"tbody"}, "0", 2022110401},
        {{L"tbody", L"tfoot", L"tbody"}, "0", 2014030400},
        {{L"tr", L"tbody"}, "0", 2013082700},
        {{L"tbody", L"tr"}, "0", 2013082701},
        {{L"caption", L"caption"}, "0", 1020715019},
        {{L"td"}, "0", 0},
    };
    open(L"body");
    for (const Case &c : cases) {
        // Each row expects one message at most. Without this, a message of the row before would
        // still be in the store and spoil the count.
        clearMessages();
        open(L"table");
        for (const wchar_t *child : c.children) {
            open(child);
            close(child);
        }
        close(L"table");
        EXPECT_EQ(endTag(L"checkTagContents(10, 1)"), c.answer);
        if (c.id == 0) {
            EXPECT_TRUE(all().empty());
        } else {
            ASSERT_EQ(all().size(), 1u);
            EXPECT_EQ(all()[0]->getMsgId(), c.id) << text(all()[0]);
        }
    }
}

TEST_F(ContentModels, PictureSourcesBeforeASrcset)
{
    // In the first row the source with media " all " is refused: it has no type, and the padded
    // "all" narrows nothing. In the second row one source has a type and the other a real media
    // query, so both pass. In the third the img has a src but no srcset, and a bare source is
    // accepted.
    struct Case {
        std::vector<std::vector<ContentModels::Entry>> children;  // each: the name, then attributes
        const char *answer;
    } cases[] = {
        {{{{L"source", nullptr}, {L"srcset", L"a.webp"}, {L"media", L" all "}},
          {{L"img", nullptr}, {L"srcset", L"d.png"}}},
         "0"},
        {{{{L"source", nullptr}, {L"srcset", L"a.webp"}, {L"type", L"image/webp"}},
          {{L"source", nullptr}, {L"srcset", L"b.webp"}, {L"media", L"(min-width: 9em)"}},
          {{L"img", nullptr}, {L"srcset", L"d.png"}}},
         "1"},
        {{{{L"source", nullptr}, {L"srcset", L"a.webp"}}, {{L"img", nullptr}, {L"src", L"d.png"}}}, "1"},
    };
    open(L"body");
    for (const Case &c : cases) {
        clearMessages();
        open(L"picture");
        for (const auto &child : c.children) {
            // Entry 0 of a child carries the element name with a null value, so the attributes
            // start at index 1. They are added while the element is still open, before the check
            // can see it.
            ZrNodeClass *node = open(child[0].first);
            for (size_t i = 1; i < child.size(); i++)
                node->addAttribute(child[i].first, child[i].second);
            close(child[0].first);
        }
        close(L"picture");
        EXPECT_EQ(endTag(L"checkTagContents(12, 1)"), c.answer);
        // Ties the message to the answer: a row answering "0" must have exactly one with this id,
        // the others none.
        EXPECT_EQ(withId(2019052900).size(), std::string(c.answer) == "0" ? 1u : 0u);
    }
    open(L"div");
    close(L"div");
    // The element closed last is now a div. On an element that is no picture, mode 12 answers -1
    // rather than pass or fail.
    EXPECT_EQ(endTag(L"checkTagContents(12, 1)"), "-1");
}

// The ins has no content rule of its own, so the p around it decides and the div is refused. The p
// is left open on purpose, since it only has to be an ancestor. As in mode 3, flag 1 reports the
// child and answers 1, while 0 stays silent and answers 0.
TEST_F(ContentModels, TransparentContentFollowsTheAncestor)
{
    open(L"body");
    open(L"p");
    open(L"ins");
    open(L"div");
    close(L"div");
    close(L"ins");
    EXPECT_EQ(endTag(L"checkTagContents(13, 1)"), "1");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]), "The <div> element cannot be used here (in <ins> which is in <p>).");
    EXPECT_EQ(all()[0]->getMsgId(), 0);  // the rule program's form carries no id
    EXPECT_EQ(endTag(L"checkTagContents(13, 0)"), "0");
}

TEST_F(ContentModels, HeadingsMediaAndText)
{
    open(L"body");
    open(L"section");
    open(L"article");
    open(L"h1");
    close(L"h1");
    close(L"article");
    close(L"section");
    // The only h1 sits in an article nested in the section. With 0 it is counted and the answer is
    // 1; with 1 a heading inside that nested article does not count and the answer is 0.
    EXPECT_EQ(endTag(L"checkTagContents(14, 0)"), "1");
    EXPECT_EQ(endTag(L"checkTagContents(14, 1)"), "0");

    open(L"a");
    open(L"video");
    close(L"video");
    close(L"a");
    EXPECT_EQ(endTag(L"checkTagContents(15, 1)"), "0");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]), "The <video> element cannot be used here because media element descendants are not "
                              "allowed in <a> elements.");

    clearMessages();
    open(L"title");
    close(L"title");
    // The empty title answers -2 here without a message, a third outcome beside 0 and 1. The next
    // call, with other flags, reports it and answers 1; its third argument, 77, comes back as the
    // message id.
    EXPECT_EQ(endTag(L"checkTagContents(100, 8, -1)"), "-2");
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(endTag(L"checkTagContents(100, 6, 77)"), "1");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0]->getMsgId(), 77);
    EXPECT_EQ(text(all()[0]), "The <title> element is empty but it must contain non-whitespace text.");
    EXPECT_EQ(endTag(L"checkTagContents(101, 0)"), "0");

    clearMessages();
    open(L"textarea");
    open(L"b");
    close(L"b");
    close(L"textarea");
    // The fourth argument is the reason given in the message: it is placed after "because" and a
    // full stop is added, so rules pass it without one.
    EXPECT_EQ(endTag(L"checkTagContents(100, 0x21, -1, 'it holds plain text')"), "0");
    EXPECT_EQ(texts(), std::vector<std::string>{"The <b> element cannot be used here (in <textarea>) because it holds "
                                                "plain text."});
}

TEST_F(ContentModels, UndefinedModesAndArgumentForms)
{
    open(L"body");
    open(L"div");
    close(L"div");
    // These mode numbers have no check behind them and answer -1. The two calls after the loop
    // show that 0 and 250 answer 0 instead and put up with extra arguments, so an unknown mode
    // cannot be recognised by its size alone.
    for (const wchar_t *call : {L"checkTagContents(16)", L"checkTagContents(99, 1)", L"checkTagContents(150, 1, 2)"})
        EXPECT_EQ(endTag(call), "-1") << narrow(call);
    EXPECT_EQ(endTag(L"checkTagContents(0, 1, 2, 'x')"), "0");
    EXPECT_EQ(endTag(L"checkTagContents(250, 1, 2, 'x', 'y')"), "0");
    EXPECT_EQ(endTag(L"checkTag(2)"), "-1");
}

TEST_F(ContentModels, AllowedChildrenRule)
{
    open(L"body");
    open(L"dl");
    open(L"dd");
    close(L"dd");
    open(L"dt");
    close(L"dt");
    close(L"dl");
    // After the flags come the message id, the parent and then the child names, which these flags
    // require in the order given. The dd stands first where a dt is due.
    EXPECT_EQ(endTag(L"checkTagContents(1, 0x49, 5, 'dl', 'dt', 'dd')"), "0");
    // The dd is refused; the dt after it still matches the first entry.
    EXPECT_EQ(texts(), std::vector<std::string>{"The <dd> element is not valid here (as a child of the <dl> element). "
                                                "The <dl> element must contain, in order, one of each of these child "
                                                "elements: \"dt\" and \"dd\"."});
    for (const MessageClass *m : all())
        EXPECT_EQ(m->getMsgId(), 5);

    clearMessages();
    open(L"dl");
    open(L"dt");
    close(L"dt");
    close(L"dl");
    EXPECT_EQ(endTag(L"checkTagContents(1, 0x49, 5, 'dl', 'dt', 'dd')"), "1");
    ASSERT_EQ(all().size(), 1u);  // fewer children than the list
    // With the dt alone no child is refused and the answer is 1, yet the list is not complete.
    // This message gets the given id plus one, 5 + 1 = 6, so it can be told from the per-child
    // message with id 5.
    EXPECT_EQ(all()[0]->getMsgId(), 6);
    EXPECT_EQ(text(all()[0]), "The <dl> element must contain, in order, one of each of these child elements: \"dt\", "
                              "\"dd\".");

    clearMessages();
    open(L"details");
    open(L"p");
    addText(L"intro");
    close(L"p");
    addText(L"loose text");
    open(L"summary");
    close(L"summary");
    close(L"details");
    // Only text directly inside the details is reported. The p and the text within it draw no
    // message under these flags, and the answer stays 1 although a message was added.
    EXPECT_EQ(endTag(L"checkTagContents(1, 0x2D, -1, 'details', 'summary')"), "1");
    EXPECT_EQ(texts(), std::vector<std::string>{"Text is not valid here. The <details> element must contain only "
                                                "<summary> child elements."});

    clearMessages();
    open(L"ul");
    addText(L" ");
    open(L"zeqignore");
    close(L"zeqignore");
    open(L"div");
    close(L"div");
    close(L"ul");
    // The blank text and the zeqignore element pass without a word. The div is refused when it is
    // reached, and the missing li can only be known after the last child, so its message comes
    // second.
    EXPECT_EQ(endTag(L"checkTagContents(1, 0x8F, 7, 'ul', 'li')"), "0");
    std::vector<std::string> ul = {
        "The <div> element is not valid here (as a child of the <ul> element). The <ul> element must contain only "
        "<li> child elements and script-supporting child elements (like <script>).",
        "The <ul> element must contain at least one <li> child element."};
    EXPECT_EQ(texts(), ul);
    EXPECT_EQ(all()[0]->getMsgId(), -1);  // flag 4: per-child messages without an id
    EXPECT_EQ(all()[1]->getMsgId(), 7);   // and the closing one with the id unchanged
}

TEST_F(ContentModels, RangesAndTextSections)
{
    // The elements stay open because these rules look outward from the current place through its
    // ancestors. The tag set below is the li that the start-tag programs judge.
    open(L"html");
    open(L"body");
    open(L"ul");
    open(L"li");
    tag({{L"li", nullptr}});
    // The first name is the outer section, the others are the elements of which one must lie
    // between. The answer is 0 when the outer one is not around the current place, 1 when none of
    // the others is found, and otherwise the position of the one found: ul is third in the list,
    // hence 3.
    EXPECT_EQ(endTag(L"checkRange(0, 0, 'body', 'ol', 'ul')", InterpreterW::programStartTag), "3");
    EXPECT_EQ(endTag(L"checkRange(2, 0, 'body', 'ol', 'ul')", InterpreterW::programStartTag), "3");
    EXPECT_EQ(endTag(L"checkRange(1, 0, 'table', 'td')", InterpreterW::programStartTag), "0");
    EXPECT_EQ(endTag(L"checkRange(1, 0, 'body', 'ol', 'dl')", InterpreterW::programStartTag), "1");
    EXPECT_EQ(texts(), std::vector<std::string>{"The <li> element is contained in a <body> element. Because <li> is "
                                                "contained in this element, <li> must also be contained in one of the "
                                                "following elements: <ol>, <dl>."});
    clearMessages();
    // Run as a text program, the same rule words its message about the text and not about the li.
    // With a single name there is nothing that could make the text valid, so the second call says
    // the element cannot contain text at all.
    EXPECT_EQ(endTag(L"checkRange(1, 0, 'ul', 'ol')", InterpreterW::programText), "1");
    EXPECT_EQ(endTag(L"checkRange(1, 0, 'ul')", InterpreterW::programText), "1");
    std::vector<std::string> textCases = {
        "Text is not valid here. Because the text is contained in an <ul> element, it must also be contained in an "
        "<ol> element.",
        "Text is not valid here because the <ul> element cannot contain text."};
    EXPECT_EQ(texts(), textCases);
    // The further element must stand below the first one.
    EXPECT_EQ(endTag(L"checkRange(0, 0, 'li', 'body')", InterpreterW::programText), "1");

    clearMessages();
    // Here every name is a section of its own and the answer is the position of the one found, 2
    // for ul. The start-tag run answers 0 inside the same ul, so these flags concern text only,
    // and one message is left after both calls.
    EXPECT_EQ(endTag(L"checkRangeEx(3, 'ol', 'ul')", InterpreterW::programText), "2");
    EXPECT_EQ(endTag(L"checkRangeEx(3, 'ul')", InterpreterW::programStartTag), "0");
    EXPECT_EQ(texts(), std::vector<std::string>{"Text was found in an <ul> section. Text cannot be here."});

    // One name plus 99 more makes 100, which the built-in refuses. The run itself then fails with
    // this status, so the test calls run directly: endTag expects status 0.
    std::string names = "'a'";
    for (int i = 0; i < 99; i++)
        names += ", 'a'";
    std::wstring call = L"$r = checkRange(0, 0, " + std::wstring(names.begin(), names.end()) + L");";
    EXPECT_EQ(run(call.c_str(), InterpreterW::programText), 101061201);
}

TEST_F(ContentModels, TagLocations)
{
    open(L"body");
    open(L"dl");
    open(L"div");
    addText(L"x");
    ZrNodeClass *dt = open(L"dt");
    (void)dt;
    tag({{L"dt", nullptr}});
    EXPECT_EQ(endTag(L"checkTagLocation(6)", InterpreterW::programStartTag), "1");
    // The text "x" comes before the dt inside the div, so the dt is not the first content there.
    // That gives the answer 0 and the one message. The call with 6 before it answers 1 and adds
    // none.
    EXPECT_EQ(endTag(L"checkTagLocation(3, 1)", InterpreterW::programStartTag), "0");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]).rfind("The <dt> element is not valid here. It must be used before any other content in "
                                   "<div> except for whitespace.",
                                   0),
              0u);
    EXPECT_EQ(endTag(L"checkTagLocation(1, 0)", InterpreterW::programStartTag), "0");
    EXPECT_EQ(endTag(L"checkTagLocation(9)", InterpreterW::programStartTag), "-1");
}

TEST_F(ContentModels, TagUsedInSections)
{
    open(L"html");
    ZrNodeClass *head = open(L"head");
    (void)head;
    open(L"meta");
    close(L"meta");
    close(L"head");
    tag({{L"head", nullptr}});
    // An answer of 1 means that none of the names was found. A hit answers one more than its place
    // among the names looked for: below, title is missing and meta is second, so the result is 3.
    EXPECT_EQ(endTag(L"checkTagUsed(3, 0, 'title')"), "1");
    EXPECT_EQ(texts(), std::vector<std::string>{"The <title> element must be used at least once in this <head> "
                                                "section."});
    EXPECT_EQ(endTag(L"checkTagUsed(2, 0, 'title', 'meta')"), "3");
    clearMessages();
    // Flag 0x200 records the start line even when nothing is found.
    EXPECT_EQ(endTag(L"checkTagUsed(0x202, 0, 'base')"), "1");
    EXPECT_NE(var(L"checktagusedopenlinenum"), "(missing)");
    // Flag 4: the current node itself is no use of the name.
    open(L"body");
    open(L"form");
    open(L"form");
    tag({{L"form", nullptr}});
    // Without bit 2 the first name is the section to search and the rest are looked for in it. Two
    // forms are open, the inner one being the current node. In the second call the section is a
    // form and that inner form is not counted because of flag 4, so the answer is 1.
    EXPECT_EQ(endTag(L"checkTagUsed(0, 0, 'body', 'form')", InterpreterW::programStartTag), "2");
    EXPECT_EQ(endTag(L"checkTagUsed(4, 0, 'form', 'form')", InterpreterW::programStartTag), "1");
    EXPECT_EQ(endTag(L"checkTagUsed(0x11, 1, 0, 'form', 'body', 'form')", InterpreterW::programStartTag), "1");
}

TEST_F(ContentModels, AttributeRequirements)
{
    tag({{L"img", nullptr}, {L"height", L"3"}, {L"alt", L""}});
    // The tag has a height and an empty alt, but no src, srcset, width or type. An empty attribute
    // still counts as present. For one required attribute the answer is -1 for none, else the
    // position of the one found; for exclusive ones it is -2 for none and -1 for more than one.
    // Flag 5 of requireAllAttributes turns the first name into the reason for the others instead
    // of a required attribute.
    struct Case {
        const wchar_t *call;
        const char *answer;
        const char *message;  // null: none
    } cases[] = {
        {L"requireAllAttributes(1, 'width', 'height')", "1",
         "The <img> element requires all of the following attributes: \"width\" and \"height\"."},
        {L"requireAllAttributes(1, 'height')", "0", nullptr},
        {L"requireAllAttributes(5, 'type', 'src')", "1",
         "Because of the value of the \"type\" attribute, this <img> tag requires the \"src\" attribute."},
        {L"requireOneAttribute(1, 0, 'src', 'srcset')", "-1",
         "The <img> element requires one or more of the following attributes: \"src\", \"srcset\"."},
        {L"requireOneAttribute(3, 0, 'src', 'srcset')", "-1",
         "The <img> element requires one of the following attributes: \"src\", \"srcset\"."},
        {L"requireOneAttribute(1, 8, 'alt', 'height')", "1", nullptr},
        {L"requireOneAttribute(1, 1, 'src', 'alt')", "2", nullptr},
        {L"requireMutuallyExclusiveAttributes(1, 0, 'src', 'srcset')", "-2", nullptr},
        {L"requireMutuallyExclusiveAttributes(0, 0, 'alt', 'height')", "-1", nullptr},
        {L"requireMutuallyExclusiveAttributes(1, 0, 'height', 'alt', 'src')", "-1",
         "The <img> tag requires that the following attributes be mutually exclusive: \"height\", \"alt\", \"src\". "
         "No more than one of these attributes may be used simultaneously."},
        {L"requireMutuallyExclusiveAttributes(0, 1, 'alt', 'src')", "1", nullptr},
    };
    for (const Case &c : cases) {
        clearMessages();
        EXPECT_EQ(endTag(c.call, InterpreterW::programStartTag), c.answer) << narrow(c.call);
        if (c.message == nullptr)
            EXPECT_TRUE(all().empty()) << narrow(c.call);
        else
            EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << narrow(c.call);
    }
    clearMessages();
    // With 0x10 in the flags a category text follows them as the second argument, before the usual
    // number, and the message carries it.
    EXPECT_EQ(endTag(L"requireOneAttribute(0x11, 'HTML obsolete', 0, 'src')", InterpreterW::programStartTag), "-1");
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(narrow(all()[0]->getCategoryText()), "HTML obsolete");
    tag({{L"img", nullptr}, {L"alt", L" "}});
    clearMessages();
    // The title is absent and is passed over; the alt is present but blank, and that is what gets
    // reported.
    EXPECT_EQ(endTag(L"checkTagAttributes(2, 1, 'title', 'alt')", InterpreterW::programStartTag), "1");
    EXPECT_EQ(texts(), std::vector<std::string>{"The value of the \"alt\" attribute contains only whitespace. This is "
                                                "not allowed."});
}

TEST_F(ContentModels, DeepDocumentsAreWalkedWithoutRecursion)
{
    // Deep enough that a walk using one stack frame per level would be likely to exhaust the
    // stack. The link sits at the bottom, so a walk must go all the way down to find it.
    constexpr int kDepth = 100000;
    open(L"body");
    open(L"ul");
    for (int i = 0; i < kDepth; i++)
        open(L"span");
    open(L"a", {{L"href", L"#"}});
    close(L"a");
    for (int i = 0; i < kDepth; i++)
        close(L"span");
    close(L"ul");
    EXPECT_EQ(endTag(L"checkTagContents(7, 0)"), "0");
    EXPECT_EQ(endTag(L"checkTagContents(1, 0, -1, 'ul', 'li')"), "1");  // the last node visited passed
    // The same outline answers 1 with flags 0 and 0 with flag 8, so without that flag the answer
    // does not show that a refused node was met on the way.
    EXPECT_EQ(endTag(L"checkTagContents(1, 8, -1, 'ul', 'li')"), "0");
    EXPECT_EQ(endTag(L"checkTagUsed(2, 0, 'a')"), "2");
}

// Sections closed from the innermost out, as end tags close them: what the run keeps of the
// inner ones gives each outer one the first element of every name in document order, as a
// fresh walk of its subtree does; an element that gained a child is walked again.
TEST_F(ContentModels, FirstElementsOfEachNameAgreeWithAFreshWalkAtEveryLevel)
{
    const std::vector<StrStore> names = {StrStore(L"div"), StrStore(L"p"), StrStore(L"ul")};
    // The reference answer, worked out without anything kept by the run. It visits the descendants
    // with a stack of its own, leaves out the section itself, and returns one entry per name, null
    // where the name does not occur.
    auto freshWalk = [&](const ZrNodeClass *section) {
        std::vector<const ZrNodeClass *> firsts(names.size(), nullptr);
        std::vector<const ZrNodeClass *> pending;
        // Children are pushed last to first so that they are popped in document order; the first
        // match would otherwise be the last one. The counter is unsigned, so it runs from the
        // count down to 1 and the index is taken as i - 1.
        for (uint64_t i = section->getChildCount(); i > 0; i--)
            pending.push_back(section->childAt(static_cast<int64_t>(i - 1)));
        while (!pending.empty()) {
            const ZrNodeClass *n = pending.back();
            pending.pop_back();
            if (!n->isElement())
                continue;
            for (size_t k = 0; k < names.size(); k++)
                if (n->hasNameNoCase(names[k]) && firsts[k] == nullptr)
                    firsts[k] = n;
            for (uint64_t i = n->getChildCount(); i > 0; i--)
                pending.push_back(n->childAt(static_cast<int64_t>(i - 1)));
        }
        return firsts;
    };
    // b > (P, b > (span > div, b > (p, UL)), div)
    std::vector<ZrNodeClass *> sections;
    sections.push_back(open(L"b"));
    open(L"P");
    close(L"P");
    sections.push_back(open(L"b"));
    open(L"span");
    open(L"div");
    close(L"div");
    close(L"span");
    sections.push_back(open(L"b"));
    open(L"p");
    addText(L"x");
    close(L"p");
    open(L"UL");
    close(L"UL");
    close(L"b");
    close(L"b");
    open(L"div");
    close(L"div");
    close(L"b");
    // Goes from the innermost section outward, the order in which end tags would ask, so that each
    // outer level is asked after the levels it contains.
    for (size_t level = sections.size(); level > 0; level--) {
        const ZrNodeClass *section = sections[level - 1];
        EXPECT_EQ(content::firstElementsNamed(engine, *section, names), freshWalk(section)) << "level " << level;
    }
    // The outermost holds the first P (an upper-case name), the div of the span and the UL.
    const std::vector<const ZrNodeClass *> outer = content::firstElementsNamed(engine, *sections[0], names);
    ASSERT_NE(outer[1], nullptr);
    EXPECT_STREQ(outer[1]->getTagName()->getString(), L"P");
    // There is a div inside the span and another at the end of the outermost section. The parent
    // shows that the earlier one was chosen.
    EXPECT_EQ(outer[0]->getParent()->getTagName()->equals(L"span"), true);
    // A child added to a section already read is found.
    ZrNodeClass *inner = sections[2];
    inner->addChildElement(L"div", 0);
    // Before the new child this section had no div. The next line makes sure one is found now,
    // since two null entries would also compare equal.
    EXPECT_EQ(content::firstElementsNamed(engine, *inner, names), freshWalk(inner));
    EXPECT_NE(content::firstElementsNamed(engine, *inner, names)[0], nullptr);
    // A level an outer one took in gains a child; every level, asked again, agrees still.
    sections[1]->addChildElement(L"ul", 0);
    // The first round asks after the change, the second asks again with whatever the first round
    // left behind. Both must match the fresh walk at each level, including the outermost, which
    // was not changed directly.
    for (int round = 0; round < 2; round++)
        for (size_t level = sections.size(); level > 0; level--) {
            const ZrNodeClass *section = sections[level - 1];
            EXPECT_EQ(content::firstElementsNamed(engine, *section, names), freshWalk(section)) << "level " << level;
        }
}
