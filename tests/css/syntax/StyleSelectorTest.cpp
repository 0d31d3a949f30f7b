// The selector model and the selector-list parser on plain text: what a list parses into, what
// it reports and where, and the queries the checks ask of the records.
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "css/syntax/StyleSelectorParser.h"
#include "css/syntax/StyleSheetParser.h"
#include "engine/MessageTable.h"

namespace {

// One message as the checks compare it. A check message is stored under the id its table entry
// gives, an engine error under its own number, so one list can hold both kinds in the order they
// were raised.
struct Raised {
    int32_t id;  // engine errors: their number
    // Offsets into the rule's source. Parse makes the tested text the whole source, so here they
    // are also indexes into the text: in "a,, b" the second comma is 2.
    size_t begin, end;
    // Stays 0 for check messages. Engine errors copy their first integer word here, which is where
    // the quoting hint of error 418 is read.
    int32_t int1 = 0;
    std::wstring text1;
};

// Keeps what the parser raises instead of showing it. The using lines keep the base class's other
// overloads of the two names visible, which the overrides below would otherwise hide.
class RecordingReporter : public StyleReporter {
public:
    using StyleReporter::engineError;
    using StyleReporter::report;

    // Dropped without a record, so a check for an empty message list says nothing about nesting
    // depth.
    void nestedTooDeep(Nesting, size_t, size_t) override {}
    int32_t report(CheckMessage message, int32_t, const CheckArgs &args, CheckParts, const StylePlace &place) override
    {
        const size_t begin = place.begin, end = place.end;
        // A null text1 has to become an empty string first, because a std::wstring must not be
        // built from a null pointer.
        raised.push_back({MessageTable::check(message).msgId, begin, end, 0, args.text1 ? args.text1 : L""});
        return 0;
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        const std::wstring text1 = words.text1 != nullptr ? words.text1 : L"";
        const int32_t int1 = words.int1;
        const size_t begin = place.begin, end = place.end;
        raised.push_back({number, begin, end, int1, text1});
    }
    // Returns the total after adding. A name seen for the first time starts at zero, since the map
    // creates its entry on access, and a new reporter therefore starts its counts afresh.
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override { return counters[name] += delta; }
    // Answers yes to one question only, and only while notes is set; any other question gets
    // false.
    bool holds(StyleRunQuestion question) const override
    {
        return question == StyleRunQuestion::compatibilityNotes && notes;
    }

    std::vector<Raised> raised;
    std::map<std::wstring, int64_t> counters;
    bool notes = true;
};

// One rule's selector text, parsed.
struct Parse {
    // Holds the source and the rule that the pointers below refer to, so it has to live as long as
    // they are used.
    ParsedStyleSheet sheet;
    RecordingReporter reporter;
    StyleRule *rule = nullptr;

    // Flags, marks and parent are set before parsing because the outcome depends on them: "> p" is
    // an error on its own but passes with a parent rule.
    explicit Parse(const wchar_t *text, uint32_t flags = 0, uint32_t marks = 0, StyleRule *parent = nullptr)
    {
        StrStoreEx source;
        source.setText(text, false);
        // The rule points at the sheet's stored source, not at the local one, which has been moved
        // from and ends with this constructor. The length below is read from the stored source for
        // the same reason.
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        rule = sheet.addRule();
        rule->source = &kept;
        rule->selector = StyleSpan{0, static_cast<uint32_t>(kept.length())};
        rule->flags = flags;
        rule->marks = marks;
        rule->setParentRule(parent);
        StyleSelectorParser(sheet, reporter).parseSelectorList(*rule);
    }
    // Gives "id@begin " for each message in the order raised, with a trailing blank that the
    // expected texts must include. No message gives an empty string, and the end offset is left
    // out.
    std::wstring messages() const
    {
        std::wstring out;
        for (const Raised &r : reporter.raised)
            out += std::to_wstring(r.id) + L"@" + std::to_wstring(r.begin) + L" ";
        return out;
    }
    // Each selector as its compounds: name, then .class #id [attr op value] :pseudo ::element.
    std::wstring shape() const
    {
        // Tokens are grouped by kind, not by source order, so "#i&.b" prints as "(.b#i)".
        // Combinators and attribute prefixes are not printed: "a+b~c d" gives four bare compounds,
        // and "[xl|href]" gives "[href]".
        std::wstring out;
        for (const auto &selector : rule->selectors) {
            out += L"{";
            for (size_t i = 0; i < selector->partCount(); ++i) {
                const StyleSelectorSimple &p = *selector->partAt(i);
                out += L"(";
                // A missing prefix token and an empty one both print as a bare "|", so "|b" comes
                // out as "(|b)".
                if (p.hasNamespace())
                    out += std::wstring(p.namespacePrefix() ? p.namespacePrefix()->getString() : L"") + L"|";
                // The type name is printed decoded, while the class names below are printed as
                // written: "a\.b" gives "(a.b)", but ".a\&b" keeps its backslash.
                out += p.typeText();
                for (size_t k = 0; k < p.getClassCount(); ++k)
                    out += std::wstring(L".") + p.className(k).getString();
                for (size_t k = 0; k < p.getIdCount(); ++k)
                    out += std::wstring(L"#") + p.idName(k).getString();
                for (size_t k = 0; k < p.getAttributeCount(); ++k) {
                    out += std::wstring(L"[") + p.attributeName(k).getString();
                    // Operator and value are asked for separately because one can stand without
                    // the other. "[title=]" and an empty quoted value both print "[title=]"; only
                    // the mark for an invalid compound tells them apart.
                    if (p.hasAttributeOperator(k))
                        out += p.attributeOperator(k).getString();
                    if (p.hasAttributeValue(k))
                        out += p.attributeValue(k).getString();
                    out += L"]";
                }
                for (size_t k = 0; k < p.getPseudoClassCount(); ++k)
                    out += std::wstring(L":") + p.pseudoClass(k).getString();
                for (size_t k = 0; k < p.getPseudoElementCount(); ++k)
                    out += std::wstring(L"::") + p.pseudoElement(k).getString();
                out += p.isInvalid() ? L"!)" : L")";
            }
            out += L"}";
        }
        return out;
    }
};

// Converts each wide character to one char, so it suits ASCII text. Texts with wider characters
// have to be compared as wide strings.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

TEST(StyleSelectorList, ValidListsParseIntoSelectorsAndCompoundsWithoutAMessage)
{
    struct Case {
        const wchar_t *text;
        const wchar_t *shape;
    } cases[] = {
        {L"a, b", L"{(a)}{(b)}"},
        {L"nav > ul li.item:hover", L"{(nav)(ul)(li.item:hover)}"},
        {L"a.nav#top[href^=x]:hover::after", L"{(a.nav#top[href^=x]:hover::after)}"},
        {L"a+b~c d", L"{(a)(b)(c)(d)}"},
        {L"[title]", L"{([title])}"},
        {L"[title=\"\"]", L"{([title=])}"},
        {L"[lang='a b']", L"{([lang=a b])}"},
        {L"a /* note */ b", L"{(a)(b)}"},
        {L"p:nth-child(2n+1):not(.x, .y)", L"{(p:nth-child(2n+1):not(.x, .y))}"},
        {L".a.b.c", L"{(.a.b.c)}"},
        {L"*.a", L"{(*.a)}"},
        {L"[a~=b][c|=d][e$=f][g*=h]", L"{([a~=b][c|=d][e$=f][g*=h])}"},
        {L"a\\.b", L"{(a.b)}"},
        {L"  a ,\n b  ", L"{(a)}{(b)}"},
    };
    // The shape alone would not do here: a list can parse into the right compounds and still raise
    // a message, so both are checked.
    for (const Case &c : cases) {
        Parse p(c.text);
        EXPECT_EQ(narrow(p.shape()), narrow(c.shape)) << narrow(c.text);
        EXPECT_EQ(narrow(p.messages()), "") << narrow(c.text);
    }
}

TEST(StyleSelectorList, SyntaxErrorsAreReportedAtTheirCharacterAndMarkTheCompound)
{
    // Messages are listed in the order raised. In "[title=a b]" error 418 points at the opening
    // bracket, 0, and the next message at the blank after the value, 8. A trailing comma is
    // reported at the comma itself, and a dangling combinator at the combinator, even with a
    // comment after it.
    struct Case {
        const wchar_t *text;
        const wchar_t *messages;
        // The "!" marks a compound as invalid. Errors between compounds, such as a doubled comma
        // or combinator, leave the neighbouring compounds unmarked, and the parser goes on to the
        // next one.
        const wchar_t *shape;
    } cases[] = {
        {L"a,, b", L"2021081700@2 ", L"{(a)}{(b)}"},
        {L"a,", L"2021081701@1 ", L"{(a)}"},
        {L", a", L"2021081700@0 ", L"{(a)}"},
        {L"a > > b", L"2024031100@4 ", L"{(a)(b)}"},
        {L"> p", L"2024031100@0 ", L"{(p)}"},
        {L"a >", L"2024031100@2 ", L"{(a)}"},
        {L"a + b ~", L"2024031100@6 ", L"{(a)(b)}"},
        {L"a > /* c */", L"2024031100@2 ", L"{(a)}"},
        {L"p.a.5", L"2019070617@3 ", L"{(p.a!)}"},
        {L"p::", L"505@1 ", L"{(p!)}"},
        {L"p:", L"423@1 ", L"{(p!)}"},
        {L"p#", L"426@1 ", L"{(p!)}"},
        {L"[]", L"424@0 ", L"{([]!)}"},
        {L"[title=]", L"417@1 ", L"{([title=]!)}"},
        {L"[title=a b]", L"418@0 2019070617@8 ", L"{([title=a]!)}"},
        {L"[lang=en x]", L"418@0 2019070617@8 ", L"{([lang=en]!)}"},
        {L"[lang=en", L"418@0 ", L"{([lang=en]!)}"},
        {L"[a=b]]", L"462@5 ", L"{([a=b])}"},
        // The stray ']' stays in the second selector's type selector, which the checks judge.
        {L"[data-x=a,b]", L"418@0 ", L"{([data-x=a]!)}{(b])}"},
        {L"a)", L"2021081702@1 ", L"{(a)}"},
        {L"ns|a", L"2010011101@0 2010010803@0 ", L"{(ns|a)}"},
        {L"*|a, |b", L"2010011101@0 ", L"{(*|a)}{(|b)}"},
        {L"[xl|href]", L"2010010803@1 ", L"{([href])}"},
    };
    for (const Case &c : cases) {
        Parse p(c.text);
        EXPECT_EQ(narrow(p.messages()), narrow(c.messages)) << narrow(c.text);
        EXPECT_EQ(narrow(p.shape()), narrow(c.shape)) << narrow(c.text);
    }
}

TEST(StyleSelectorList, TheQuotingHintAndTheExtraBracketFollowTheText)
{
    // The hint is 1 only where an unquoted value is followed by more text, as in "[title=a b]". An
    // attribute that just lacks its bracket, or whose value is already quoted, gives 0.
    struct Case {
        const wchar_t *text;
        int32_t hint;
    } cases[] = {{L"[title=a b]", 1}, {L"[lang=en", 0}, {L"[title='a' b]", 0}};
    for (const Case &c : cases) {
        Parse p(c.text);
        // Stops the test before raised[0] is read from an empty list. Only the first entry is
        // looked at, since "[title=a b]" raises a second message after 418.
        ASSERT_FALSE(p.reporter.raised.empty()) << narrow(c.text);
        EXPECT_EQ(p.reporter.raised[0].id, 418) << narrow(c.text);
        EXPECT_EQ(p.reporter.raised[0].int1, c.hint) << narrow(c.text);
    }
    Parse extra(L"[a=b]]");
    ASSERT_EQ(extra.reporter.raised.size(), 1u);
    EXPECT_EQ(narrow(extra.reporter.raised[0].text1), "end bracket");
    Parse value(L"[title=]");
    ASSERT_EQ(value.reporter.raised.size(), 1u);
    EXPECT_EQ(narrow(value.reporter.raised[0].text1), "title");
}

TEST(StyleSelectorList, TheRuleKindDecidesCombinatorsAndCommas)
{
    // With this flag on the rule a combinator is reported where it stands: the blank of "a b" and
    // the ">" of "a>b" are both at 1.
    const uint32_t compoundOnly = 0x40000;
    Parse descendant(L"a b", compoundOnly);
    EXPECT_EQ(narrow(descendant.messages()), "2020051302@1 ");
    Parse child(L"a>b", compoundOnly);
    EXPECT_EQ(narrow(child.messages()), "2020051302@1 ");
    // Once per rule, and never the after-comma error.
    Parse list(L"a, b, c,", compoundOnly);
    // Of the three commas in "a, b, c," only the first, at 1, is reported. The last one does not
    // add 2021081701, as it would in an ordinary list.
    EXPECT_EQ(narrow(list.messages()), "2024061300@1 ");

    // The parent needs no text; having one is enough to make the leading combinator of "> p"
    // legal.
    StyleRule parent;
    Parse nested(L"> p", 0, 0, &parent);
    EXPECT_EQ(narrow(nested.messages()), "");
    // The mark allows a leading combinator without any parent rule.
    Parse relative(L"+ p", 0, StyleRule::markRelativeSelectors);
    EXPECT_EQ(narrow(relative.messages()), "");
    // A selector argument is no nested rule.
    Parse argument(L"> p", 0x20000, 0, &parent);
    // The flag wins over the parent, so the leading ">" is reported at 0 just as in a rule of its
    // own.
    EXPECT_EQ(narrow(argument.messages()), "2024031100@0 ");
}

TEST(StyleSelectorList, NotesAreCountedPerDocumentAndShownAFewTimes)
{
    Parse column(L"a || b, c || d, e || f, g || h");
    // Each "x || y, " is 8 characters long, so the columns stand at 2, 10, 18 and 26. The fourth
    // is parsed like the others but no longer reported.
    EXPECT_EQ(narrow(column.messages()), "2020051303@2 2020051303@10 2020051303@18 ");
    EXPECT_EQ(narrow(column.shape()), "{(a)(b)}{(c)(d)}{(e)(f)}{(g)(h)}");
    Parse modifiers(L"[a=b i], [a=b s], [a=b I]");
    // The place is the modifier's own letter: 5 in the first selector, then 9 further on for each
    // next one. "i" and "I" share a message, while "s" has another.
    EXPECT_EQ(narrow(modifiers.messages()), "2018092102@5 2021081003@14 2018092102@23 ");
    Parse quiet(L"[a=b i]");
    quiet.reporter.raised.clear();
    // A second reporter with its own counters parses the same rule again. Its silence therefore
    // comes from the answer of holds(), not from a count already used up.
    RecordingReporter off;
    off.notes = false;
    StyleSelectorParser(quiet.sheet, off).parseSelectorList(*quiet.rule);
    EXPECT_TRUE(off.raised.empty());
}

TEST(StyleSelectorModel, SetNameSplitsThePrefixAndTheNestingMark)
{
    // Only a "&" at the end of the token is split off as the nesting mark; "&div" stays whole as a
    // name. "ns|" has an empty name but counts as the namespace form, not as a missing type
    // selector. In "d\69v" the escape is hexadecimal for "i", giving "div".
    struct Case {
        const wchar_t *token;
        const wchar_t *name;
        const wchar_t *prefix;  // null: none
        uint32_t flags;
    } cases[] = {
        {L"|p", L"p", L"", StyleSelectorSimple::namespaceForm},
        {L"*|*", L"*", L"*", StyleSelectorSimple::namespaceForm},
        {L"ns|", L"", L"ns", StyleSelectorSimple::namespaceForm},
        {L"&", L"", nullptr, StyleSelectorSimple::nesting},
        {L"div&", L"div", nullptr, StyleSelectorSimple::nesting},
        {L"&div", L"&div", nullptr, 0},
        {L"", L"", nullptr, StyleSelectorSimple::noTypeSelector},
        {L"d\\69v", L"div", nullptr, 0},
    };
    for (const Case &c : cases) {
        StyleSelectorSimple part(nullptr);
        CssString token(c.token);
        part.setName(token);
        EXPECT_EQ(narrow(part.typeText()), narrow(c.name)) << narrow(c.token);
        // Compares the whole flag word, so a stray extra bit fails as well as a missing one.
        EXPECT_EQ(part.flags, c.flags) << narrow(c.token);
        // No prefix and an empty prefix are different results: "p" would have none, while "|p" has
        // one that is empty. The pointer reader shows the first case as null.
        if (c.prefix == nullptr)
            EXPECT_EQ(part.namespacePrefix(), nullptr) << narrow(c.token);
        else
            EXPECT_EQ(narrow(part.getNamespacePrefix().getString()), narrow(c.prefix)) << narrow(c.token);
    }
    // A later token replaces the name, its prefix and its marks whole.
    StyleSelectorSimple part(nullptr);
    // Sets prefix, decoded name and nesting mark all at once, so that the empty token after it has
    // something of each to clear.
    part.setName(CssString(L"ns|d\\69v&"));
    EXPECT_EQ(narrow(part.typeText()), "div");
    EXPECT_EQ(part.flags, StyleSelectorSimple::namespaceForm | StyleSelectorSimple::nesting);
    EXPECT_TRUE(part.hasUnescaped());
    part.setName(CssString(L""));
    EXPECT_TRUE(part.isEmpty());
    EXPECT_FALSE(part.hasUnescaped());
    EXPECT_EQ(part.flags, StyleSelectorSimple::noTypeSelector);
    EXPECT_EQ(part.namespacePrefix(), nullptr);
    EXPECT_FALSE(part.stringLocation().isValid());
}

TEST(StyleSelectorModel, QueriesAnswerOnTheSubjectAndOverAllCompounds)
{
    Parse p(L"nav.nav > ul li#Top:HOVER, .a, *.b, div.c, p::before");
    // By index: 0 is the long selector whose subject is "li", 1 is ".a", 2 is "*.b", 3 is "div.c"
    // and 4 is "p::before".
    const auto &s = p.rule->selectors;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_TRUE(s[0]->subjectIsElement(L"LI"));
    // The subject is the last compound, so the "ul" in the middle does not count here, whereas
    // hasTypeName below looks through all compounds and finds it.
    EXPECT_FALSE(s[0]->subjectMatchesElement(L"ul"));
    // Class and ID names are compared with their case and as whole names, while element and
    // pseudo-class names ignore case.
    EXPECT_FALSE(s[0]->hasClassName(L"Nav"));
    EXPECT_TRUE(s[0]->hasClassName(L"nav"));
    EXPECT_FALSE(s[0]->hasClassName(L"na"));
    EXPECT_TRUE(p.rule->hasClassName(L"b"));
    EXPECT_TRUE(s[0]->hasIdName(L"Top"));
    EXPECT_FALSE(s[0]->hasIdName(L"top"));
    EXPECT_TRUE(s[0]->hasPseudoClass(L"hover"));
    EXPECT_TRUE(s[0]->hasTypeName(L"UL"));
    EXPECT_TRUE(s[0]->hasIdSelector());
    // A subject without a type selector, or with "*", matches any element. subjectIsElement is the
    // stricter question, asking for the name itself.
    EXPECT_TRUE(s[1]->subjectMatchesElement(L"span"));
    EXPECT_TRUE(s[2]->subjectMatchesElement(L"span"));
    EXPECT_TRUE(s[3]->subjectMatchesElement(L"DIV"));
    EXPECT_FALSE(s[3]->subjectMatchesElement(L"span"));
    static const wchar_t *const before[] = {L"after", L"BEFORE", L""};
    EXPECT_TRUE(s[4]->subject()->hasPseudoElementNamed(before));

    // Returns the index of the first selector that could match. "li" does not fit "span", but ".a"
    // fits any element, hence 1.
    EXPECT_EQ(p.rule->findSelectorMatchingElement(L"span"), 1);
    // Wants the element named outright, so ".a" and "*.b" are passed over and "div.c" at 3 is the
    // answer.
    EXPECT_EQ(p.rule->findSelectorForElement(L"div"), 3);
    EXPECT_EQ(p.rule->findSelectorWithPseudoClass(L"Hover"), 0);
    EXPECT_EQ(p.rule->countInvalidSelectors(), 0u);
    static const wchar_t *const subjects[] = {L"li", L"p", nullptr};
    // One subject outside the list is enough for false, and "div.c" is such a one.
    EXPECT_FALSE(p.rule->allSubjectsIn(subjects));

    // A selector without a rule has no compound to be its subject. The queries have to answer
    // false for it rather than reach for one.
    StyleSelector empty(nullptr, 0, 1);
    EXPECT_FALSE(empty.subjectMatchesElement(L"x"));
    EXPECT_FALSE(empty.subjectIsElement(L"x"));
    EXPECT_FALSE(empty.isInvalid());
    StyleSelectorSimple lone(nullptr);
    EXPECT_FALSE(lone.isInRuleFlag0x40000());
    lone.markRuleAfter();  // no rule: nothing happens
    EXPECT_TRUE(lone.className(3).isEmpty());
    EXPECT_TRUE(lone.classText(3).empty());
}

TEST(StyleSelectorModel, ASelectorsTextIsItsSpanOfTheSourceWithThePlacesOfItsCharacters)
{
    ParsedStyleSheet sheet;
    RecordingReporter reporter;
    StrStoreEx source;
    source.setText(L"{ a ,  b.c > d\t, e }", false);
    source.setBaseLoc(LocStore(3, 5));
    const StrStoreEx &kept = sheet.addSource(std::move(source));
    StyleRule *rule = sheet.addRule();
    rule->source = &kept;
    // Begins after the opening brace and ends before the closing one. The places still count from
    // the start of the source, not from the start of this span.
    rule->selector = StyleSpan{1, static_cast<uint32_t>(kept.length()) - 1};
    StyleSelectorParser(sheet, reporter).parseSelectorList(*rule);
    ASSERT_EQ(rule->selectorCount(), 3u);
    struct Case {
        const wchar_t *text;
        int64_t column;
    };
    // "b" has index 7 and so column 12, and "e" has 17 and so 22. Blanks and the tab around a
    // selector are left out of its text; the blanks around ">" inside it stay.
    const Case cases[] = {{L"a", 7}, {L"b.c > d", 12}, {L"e", 22}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const StyleSelector &selector = *rule->selectorAt(i);
        EXPECT_EQ(std::wstring(selector.text()), cases[i].text);
        const CssString located = selector.locatedText();
        EXPECT_EQ(std::wstring(located.getString()), cases[i].text);
        const LocStore place = selector.stringLocation();
        EXPECT_EQ(place.getLine(), 3);
        EXPECT_EQ(place.getColumn(), cases[i].column);
        EXPECT_EQ(place.getLength(), static_cast<int64_t>(std::wcslen(cases[i].text)));
    }
    // A class token is made from the source the same way, with its place.
    const StyleSelectorSimple &classed = *rule->selectorAt(1)->partAt(0);
    ASSERT_EQ(classed.getClassCount(), 1u);
    EXPECT_EQ(std::wstring(classed.classText(0)), L"c");
    const CssString token = classed.className(0);
    EXPECT_EQ(std::wstring(token.getString()), L"c");
    // The token points into the stored source itself: "c" is at index 9, so its column is 14.
    EXPECT_EQ(token.sourceptr, kept.getString() + 9);
    EXPECT_EQ(token.stringLocation().getLine(), 3);
    EXPECT_EQ(token.stringLocation().getColumn(), 14);
    EXPECT_FALSE(token.isQuotedToken());
    // So is a compound's place: its first character over its length.
    const LocStore compound = classed.compoundPlace();
    EXPECT_EQ(compound.getLine(), 3);
    EXPECT_EQ(compound.getColumn(), 12);
    // Three characters for "b.c". The compound ends before the blank, so the combinator belongs to
    // neither compound; "d" at index 13 gives column 18.
    EXPECT_EQ(compound.getLength(), 3);
    const LocStore subject = rule->selectorAt(1)->subject()->compoundPlace();
    EXPECT_EQ(subject.getColumn(), 18);
    EXPECT_EQ(subject.getLength(), 1);
    // A compound without a rule has no source to take a place from, so its place is invalid rather
    // than a made-up position.
    EXPECT_FALSE(StyleSelectorSimple(nullptr).compoundPlace().isValid());
    // Without a rule there is no text and no place.
    const StyleSelector alone(nullptr, 4, 2);
    EXPECT_TRUE(alone.text().empty());
    EXPECT_TRUE(alone.locatedText().isEmpty());
    EXPECT_FALSE(alone.stringLocation().isValid());
}

TEST(StyleSelectorModel, EveryTokenOfACompoundIsMadeFromTheSourceWithItsPlaceAndItsQuotes)
{
    ParsedStyleSheet sheet;
    RecordingReporter reporter;
    StrStoreEx source;
    source.setText(L"{ svg|rect&#i:hover::after[xml|lang~=\"en\"], d\\69v }", false);
    source.setBaseLoc(LocStore(3, 5));
    const StrStoreEx &kept = sheet.addSource(std::move(source));
    StyleRule *rule = sheet.addRule();
    rule->source = &kept;
    rule->selector = StyleSpan{1, static_cast<uint32_t>(kept.length()) - 1};
    StyleSelectorParser(sheet, reporter).parseSelectorList(*rule);
    ASSERT_EQ(rule->selectorCount(), 2u);
    const StyleSelectorSimple &part = *rule->selectorAt(0)->subject();
    EXPECT_EQ(part.flags, StyleSelectorSimple::namespaceForm | StyleSelectorSimple::nesting);
    ASSERT_NE(part.namespacePrefix(), nullptr);
    EXPECT_EQ(std::wstring(part.namespacePrefix()->getString()), L"svg");
    ASSERT_EQ(part.getAttributeCount(), 1u);
    // The later checks pick tokens by their position in this table, 5 for the attribute name and 7
    // for the value, so its order matters.
    struct Case {
        const char *label;
        StrStoreEx token;
        const wchar_t *text;
        // "rect" starts at index 6, after "svg|", and so at column 11. The value's place lies
        // inside its quotes: the opening quote is at 42, "en" at 43, and its length is 2.
        int64_t column;  // of the source's index 0 at column 5
    };
    const Case cases[] = {
        {"type", part.typeName(), L"rect", 11},
        {"id", part.idName(0), L"i", 17},
        {"pseudo-class", part.pseudoClass(0), L"hover", 19},
        {"pseudo-element", part.pseudoElement(0), L"after", 26},
        {"attribute prefix", part.attributeNamespace(0), L"xml", 32},
        {"attribute name", part.attributeName(0), L"lang", 36},
        {"operator", part.attributeOperator(0), L"~=", 40},
        {"value", part.attributeValue(0), L"en", 43},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(std::wstring(c.token.getString(), c.token.length()), c.text);
        EXPECT_EQ(c.token.stringLocation().getLine(), 3);
        EXPECT_EQ(c.token.stringLocation().getColumn(), c.column);
        EXPECT_EQ(c.token.stringLocation().getLength(), static_cast<int64_t>(std::wcslen(c.text)));
    }
    EXPECT_EQ(part.typeName().sourceptr, kept.getString() + 6);
    // The quotes are not part of the token's text, so these flags are what still tells a quoted
    // value from a bare one.
    EXPECT_EQ(cases[7].token.getUserFlags() & (cssMarkQuoted | cssMarkDoubleQuoted),
              cssMarkQuoted | cssMarkDoubleQuoted);
    EXPECT_EQ(cases[5].token.getUserFlags() & cssMarkQuoted, 0u);
    EXPECT_EQ(part.getAttributeValueFlags(0), 0x6u);
    EXPECT_TRUE(part.hasAttributeOperator(0));
    EXPECT_FALSE(part.isQuotedToken());
    EXPECT_FALSE(part.hasUnescaped());
    // An escaped type selector keeps its decoded copy, placed at the characters as written.
    const StyleSelectorSimple &escaped = *rule->selectorAt(1)->subject();
    EXPECT_EQ(std::wstring(escaped.typeText()), L"div");
    EXPECT_TRUE(escaped.hasUnescaped());
    EXPECT_TRUE(escaped.isElement(L"DIV"));
    // "d" is at index 44, hence column 49. The place is that of the written escape, although the
    // decoded text is shorter.
    EXPECT_EQ(escaped.typeName().stringLocation().getColumn(), 49);
    // Out of range every reader gives an empty token.
    EXPECT_TRUE(part.idName(1).isEmpty());
    EXPECT_TRUE(part.attributeName(1).isEmpty());
    EXPECT_FALSE(part.hasAttributeValue(1));
    EXPECT_TRUE(part.pseudoElementText(3).empty());
}

TEST(StyleSelectorModel, ADeclarationAsksWhetherEverySelectorEndsInAnElementAndWhetherOneUsesAPseudoClass)
{
    // allImages asks about the subject of each selector, so "div > IMG" qualifies and "img.logo,
    // *" fails on its "*". focus needs just one selector with that exact pseudo-class, in any
    // case; ":focus-visible" is a different name.
    struct Case {
        const wchar_t *selectors;
        bool allImages;
        bool focus;
    };
    const Case cases[] = {
        {L"img", true, false},
        {L"div > IMG, a img:focus", true, true},
        {L"img, p", false, false},
        {L"img.logo, *", false, false},
        {L"a:hover, a:Focus", false, true},
        {L"a:focus-visible", false, false},
        {L"picture img::before", true, false},
    };
    static const wchar_t *const images[] = {L"img", nullptr};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.selectors, c.selectors + std::wcslen(c.selectors)));
        Parse p(c.selectors);
        StyleDeclaration declaration;
        declaration.rule = p.rule;
        EXPECT_EQ(declaration.allSelectorsEndInElement(images), c.allImages);
        EXPECT_EQ(declaration.ruleUsesPseudoClass(L"focus"), c.focus);
    }
    // Without a rule neither holds; a rule without selectors ends in every element.
    StyleDeclaration alone;
    EXPECT_FALSE(alone.allSelectorsEndInElement(images));
    EXPECT_FALSE(alone.ruleUsesPseudoClass(L"focus"));
    // With no selector to fail the test the answer is true, unlike for a declaration that has no
    // rule at all.
    StyleRule empty;
    alone.rule = &empty;
    EXPECT_TRUE(alone.allSelectorsEndInElement(images));
}

TEST(StyleSelectorModel, EscapedNamesKeepTheirWrittenTokenAndADecodedCopy)
{
    // "\31" is hexadecimal for the digit "1", so the ID decodes to "x1".
    Parse p(L".a\\:b#x\\31");
    const StyleSelectorSimple &part = *p.rule->selectors[0]->subject();
    EXPECT_EQ(narrow(part.className(0).getString()), "a\\:b");
    EXPECT_EQ(narrow(part.classNameUnescaped(0).getString()), "a:b");
    EXPECT_EQ(narrow(part.idNameUnescaped(0).getString()), "x1");
    EXPECT_TRUE(part.idNameUnescaped(1).isEmpty());
}

TEST(StyleSelectorModel, DecodedCopiesStayIndexForIndexAroundPlainTokens)
{
    // Plain tokens before and after an escaped one, of each kind: the decoded copies are made
    // only once an escape is met and must still line up with the tokens.
    Parse p(L"a.p.a\\:b.q#y#x\\31#z:focus:hov\\65r::before > b.c");
    const StyleSelector &selector = *p.rule->selectors[0];
    const StyleSelectorSimple &part = *selector.partAt(0);
    ASSERT_EQ(part.getClassCount(), 3u);
    EXPECT_EQ(narrow(part.classNameUnescaped(0).getString()), "p");
    EXPECT_EQ(narrow(part.className(0).getString()), "p");
    EXPECT_EQ(narrow(part.classNameUnescaped(1).getString()), "a:b");
    EXPECT_EQ(narrow(part.className(1).getString()), "a\\:b");
    EXPECT_EQ(narrow(part.classNameUnescaped(2).getString()), "q");
    EXPECT_EQ(narrow(part.idNameUnescaped(0).getString()), "y");
    EXPECT_EQ(narrow(part.idNameUnescaped(1).getString()), "x1");
    EXPECT_EQ(narrow(part.idNameUnescaped(2).getString()), "z");
    EXPECT_EQ(narrow(part.pseudoClassUnescaped(0).getString()), "focus");
    // In "hov\65r" the escape is hexadecimal for "e" and ends at the "r", which is no hex digit.
    EXPECT_EQ(narrow(part.pseudoClassUnescaped(1).getString()), "hover");
    EXPECT_EQ(narrow(part.pseudoElementUnescaped(0).getString()), "before");
    EXPECT_TRUE(part.classNameUnescaped(3).isEmpty());
    // Each compound's text is its span of the rule's source.
    EXPECT_EQ(narrow(std::wstring(part.compoundText())), "a.p.a\\:b.q#y#x\\31#z:focus:hov\\65r::before");
    EXPECT_EQ(narrow(std::wstring(selector.partAt(1)->compoundText())), "b.c");
    // No token of this compound is escaped, so the unescaped reader has to fall back on the token
    // as written.
    const StyleSelectorSimple &plain = *selector.partAt(1);
    EXPECT_EQ(narrow(plain.classNameUnescaped(0).getString()), "c");
}

TEST(StyleSelectorList, AClassNameStartsWithALetterAnUnderscoreADashAnEscapeOrAWideCharacter)
{
    // Plain classes keep only their places, escaped ones a decoded copy beside.
    Parse p(L"a._b.-c.\\31x.\u00e9d.e");
    EXPECT_EQ(narrow(p.messages()), "");
    // Compared as wide strings, because narrow() would not keep the accented letter.
    EXPECT_EQ(p.shape(), L"{(a._b.-c.\\31x.\u00e9d.e)}");
    const StyleSelectorSimple &part = *p.rule->selectors[0]->subject();
    ASSERT_EQ(part.getClassCount(), 5u);
    // Index 2 is the name written with an escape. Its decoded form starts with a digit, which
    // unescaped is an error, as "p.a.5" shows.
    EXPECT_EQ(narrow(part.classNameUnescaped(2).getString()), "1x");
    EXPECT_EQ(part.classText(4), L"e");
    EXPECT_EQ(narrow(part.classNameUnescaped(4).getString()), "e");
}

TEST(StyleSelectorModel, IdentifierCharactersFollowTheNameRule)
{
    // This rule is stricter than the class check above: "-x" and a leading accented letter fail
    // here. A leading digit passes only as an escape, where the blank in "\31 a" ends the escape
    // and is not part of the name. The option lets a name stop at its parenthesis.
    struct Case {
        const wchar_t *name;
        uint32_t options;
        bool expected;
    } cases[] = {
        {L"nav", 0, true},     {L"_x-1", 0, true},
        {L"-x", 0, false},     {L"1a", 0, false},
        {L"", 0, false},       {L"a\\:b", 0, true},
        {L"\\31 a", 0, true},  {L"a.b", 0, false},
        {L"nth(2)", 0, false}, {L"nth(2)", identifierCharsParenthesisEnds, true},
        {L"é", 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isIdentifierChars(c.name, c.options), c.expected) << narrow(c.name);
}

TEST(StyleSelectorList, LongListsAndCompoundsParseWhole)
{
    std::wstring classes = L"p";
    for (int i = 0; i < 10000; ++i)
        classes += L".c" + std::to_wstring(i);
    Parse many(classes.c_str());
    ASSERT_EQ(many.rule->selectors.size(), 1u);
    EXPECT_EQ(many.rule->selectors[0]->subject()->getClassCount(), 10000u);

    // Each repeated piece is 26 characters, so the loop stops at 38462 pieces, 1000012 characters.
    // The closing "b" makes one selector more, 38463, which is the length divided by 26, rounded
    // down, plus 1. It also keeps the list from ending in a comma, which would be reported.
    std::wstring list;
    while (list.size() < 1000000)
        list += L"div.a > p[title=x]:hover, ";
    list += L"b";
    Parse big(list.c_str());
    EXPECT_EQ(big.rule->selectors.size(), list.size() / 26 + 1);
    EXPECT_TRUE(big.reporter.raised.empty());
}

TEST(StyleSelectorList, PrefixesDeclaredByNamespaceRulesAreKnownToTheSelectors)
{
    // The rule's keyword ignores case, but the prefix does not: declaring "svg" leaves "SVG"
    // unknown. A namespace rule without a prefix declares none, and "*|" and "|" need no
    // declaration.
    struct Case {
        const wchar_t *sheet;
        bool undeclared;
    } cases[] = {
        {L"@namespace svg url(http://www.w3.org/2000/svg); svg|a { }", false},
        {L"@NAMESPACE svg \"http://www.w3.org/2000/svg\"; svg|a { }", false},
        {L"@namespace url(http://www.w3.org/2000/svg); svg|a { }", true},
        {L"@namespace svg url(x); SVG|a { }", true},
        {L"*|a, |b { }", false},
        {L"svg|a { }", true},
    };
    for (const Case &c : cases) {
        ParsedStyleSheet sheet;
        StyleAtRuleCounts counts;
        RecordingReporter reporter;
        StrStoreEx source;
        source.setText(c.sheet, false);
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        // Here the sheet parser runs instead of the selector parser alone, since the namespace
        // rule has to be read before the selector that uses its prefix.
        StyleSheetParser parser(sheet, counts, reporter);
        StyleParseArgs args(kept, 0, kept.length(), nullptr, StyleDeclContext::styleRule, parseWholeSheet);
        parser.parse(args);
        // Looks only for the undeclared-prefix message, because a namespace form also raises a
        // message of its own even when its prefix is declared.
        bool found = false;
        for (const Raised &r : reporter.raised)
            found = found || r.id == 2010010803;
        EXPECT_EQ(found, c.undeclared) << narrow(c.sheet);
    }
}

// The nesting selector may follow any simple selector of a compound: it ends the class, ID or
// pseudo-class name before it and marks the compound, with no error. An escaped '&' stays in the
// name, one in a pseudo-class's arguments is the argument's, and after a pseudo-element it is
// still an error (end to end in CssMiscGrammarsEndToEnd).
TEST(StyleSelectorParser, TheNestingSelectorEndsTheNameBeforeIt)
{
    struct Case {
        const wchar_t *text;
        const char *shape;
        // In "p .a& > .c" the mark belongs to the middle compound, so the subject ".c" does not
        // carry it.
        bool nesting;  // of the subject compound
        bool clean;    // nothing reported
    };
    const Case cases[] = {
        {L".l&", "{(.l)}", true, true},
        {L"#i&.b", "{(.b#i)}", true, true},
        {L"[a]&", "{([a])}", true, true},
        {L":hover&", "{(:hover)}", true, true},
        {L".a&:hover", "{(.a:hover)}", true, true},
        {L":is(.a, .b)&", "{(:is(.a, .b))}", true, true},
        {L"p .a& > .c", "{(p)(.a)(.c)}", false, true},
        {L"&.l", "{(.l)}", true, true},
        {L"div&", "{(div)}", true, true},
        {L".a\\&b", "{(.a\\&b)}", false, true},
        {L":not(&)", "{(:not(&))}", false, true},
        {L"::before&", "{(::before&)}", false, true},  // the name check reports the '&'

        {L"::before:hover&", "{(:hover::before!)}", false, false},
    };
    for (const Case &c : cases) {
        Parse p(c.text);
        EXPECT_EQ(narrow(p.shape()), c.shape) << narrow(c.text);
        // Stops here on an empty list, as back() on it would be undefined.
        ASSERT_FALSE(p.rule->selectors.empty()) << narrow(c.text);
        EXPECT_EQ(p.rule->selectors.back()->subject()->isNestingSelector(), c.nesting) << narrow(c.text);
        EXPECT_EQ(p.reporter.raised.empty(), c.clean) << narrow(c.text) << " " << narrow(p.messages());
    }
}
