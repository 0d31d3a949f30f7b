// The style-sheet parser on plain text: what it collects, what it reports and where, and that
// hostile input ends without exhausting the stack.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "css/syntax/StyleSheetParser.h"
#include "engine/CheckReport.h"
#include "engine/MessageTable.h"

namespace {

struct Raised {
    int32_t id;  // engine errors: their number; -1 a check message without an id
    std::wstring text;
    size_t begin, end;
};

// Records each message as its row composes it.
class RecordingReporter : public StyleReporter {
public:
    using StyleReporter::engineError;
    using StyleReporter::report;

    void nestedTooDeep(Nesting kind, size_t begin, size_t end) override
    {
        report(kind == Nesting::blocks ? CheckMessage::cssBlocksTooDeep : CheckMessage::cssValuesTooDeep, {}, {}, begin,
               end);
    }
    int32_t report(CheckMessage message, int32_t, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const size_t begin = place.begin, end = place.end;
        if (dropAll)
            return notKept;
        raised.push_back({MessageTable::check(message).msgId,
                          composeCheckMessage(message, args, parts, links).getString(), begin, end});
        return 0;
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        const std::wstring text1 = words.text1 != nullptr ? words.text1 : L"";
        const size_t begin = place.begin, end = place.end;
        raised.push_back({number, text1, begin, end});
    }
    void internalError(int32_t id, const std::wstring &text) override { raised.push_back({id, text, 0, 0}); }
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override { return counters[name] += delta; }
    void addResultCounter(int index) override { ++resultCounters[index]; }
    bool holds(StyleRunQuestion question) const override
    {
        switch (question) {
        case StyleRunQuestion::referenceLinks: return links;
        case StyleRunQuestion::standardsCompliant: return compliant;
        case StyleRunQuestion::ampDocument: return amp;
        case StyleRunQuestion::compatibilityNotes: return notes;
        case StyleRunQuestion::messageLimitReached: return limitReached();
        default: return false;
        }
    }
    // With limitOnceAfterReport, the first question after a report is answered "reached".
    bool limitReached() const
    {
        if (limitOnceAfterReport && !raised.empty() && !limitAnswered) {
            limitAnswered = true;
            return true;
        }
        return false;
    }
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override
    {
        return kind == StyleNameKind::property && (name == L"color" || name == L"zoom" || name == L"width");
    }
    bool checkPrelude(Prelude grammar, size_t begin, size_t end) override
    {
        preludes.push_back({grammar, begin, end});
        return true;
    }
    void checkPreludeUrl(size_t begin, size_t end, bool import) override
    {
        urls.push_back({import ? L"import" : L"namespace", begin, end});
    }
    void addImportLink(size_t begin, size_t end) override { urls.push_back({L"link", begin, end}); }
    void addFontFamilyName(std::wstring_view name) override { families.emplace_back(name); }
    int32_t documentCodePage() const override { return codePage; }
    std::wstring headerCharset() const override { return header; }

    std::vector<int32_t> ids() const
    {
        std::vector<int32_t> out;
        for (const Raised &r : raised)
            out.push_back(r.id);
        return out;
    }
    const Raised *find(int32_t id) const
    {
        for (const Raised &r : raised) {
            if (r.id == id)
                return &r;
        }
        return nullptr;
    }

    struct Prelude {
        StyleReporter::Prelude grammar;
        size_t begin, end;
    };
    struct Url {
        std::wstring kind;
        size_t begin, end;
    };
    std::vector<Raised> raised;
    std::vector<Prelude> preludes;
    std::vector<Url> urls;
    std::vector<std::wstring> families;
    int32_t codePage = -1;
    std::wstring header;
    std::map<std::wstring, int64_t> counters;
    std::map<int, int> resultCounters;
    bool links = false;
    bool compliant = false;
    bool amp = false;
    bool notes = false;
    bool dropAll = false;
    bool limitOnceAfterReport = false;
    mutable bool limitAnswered = false;
};

std::wstring repeated(std::wstring_view text, size_t times)
{
    std::wstring out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// One document's parse: sheets, <style> blocks and style attributes into one parsed sheet.
struct Parse {
    ParsedStyleSheet sheet;
    StyleAtRuleCounts counts;
    RecordingReporter reporter;

    void run(const wchar_t *text, uint32_t flags = parseWholeSheet,
             StyleDeclContext context = StyleDeclContext::styleRule, StyleRule *rule = nullptr)
    {
        StrStoreEx source;
        source.setText(text, false);
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        StyleSheetParser parser(sheet, counts, reporter);
        StyleParseArgs args(kept, 0, kept.length(), rule, context, flags);
        parser.parse(args);
    }
    StyleRule *attribute(const wchar_t *text)
    {
        StrStoreEx source;
        source.setText(text, false);
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        StyleSheetParser parser(sheet, counts, reporter);
        StyleRule *rule = parser.addStyleRule(nullptr, kept, StyleSpan{}, StyleRule::createdWithoutSelectors);
        StyleParseArgs args(kept, 0, kept.length(), rule, StyleDeclContext::styleRule, parseStyleAttribute);
        parser.parse(args);
        return rule;
    }
    std::wstring declarations() const
    {
        std::wstring out;
        for (size_t i = 0; i < sheet.declarationCount(); ++i) {
            const StyleDeclaration *d = sheet.declarationAt(i);
            out += std::wstring(d->nameText()) + L"=" + std::wstring(d->valueText()) + L";";
        }
        return out;
    }
    std::wstring selectors() const
    {
        std::wstring out;
        for (size_t i = 0; i < sheet.ruleCount(); ++i)
            out += L"[" + std::wstring(sheet.ruleAt(i)->selectorText()) + L"]";
        return out;
    }
};

}  // namespace

TEST(StyleSheetParser, WellFormedSheetsAreCollectedWithoutAMessage)
{
    struct Case {
        const wchar_t *sheet;
        const wchar_t *selectors;
        const wchar_t *declarations;
    } cases[] = {
        {L"h1 { color: red; margin: 0 }", L"[h1]", L"color=red;margin=0;"},
        {L"a, b > c { x: 1 } d{y:2;}", L"[a, b > c][d]", L"x=1;y=2;"},
        {L"/* c */ a { /* c */ x /* c */ : /* c */ 1 /* c */ ; }", L"[a]", L"x=1 /* c */;"},
        {L"a { background: url(x;y.png) no-repeat; content: \"};{\" }", L"[a]",
         L"background=url(x;y.png) no-repeat;content=\"};{\";"},
        {L"a { font: 12px/1.5 serif }", L"[a]", L"font=12px/1.5 serif;"},
        {L"a:hover { x: 1 }", L"[a:hover]", L"x=1;"},
        {L"a { b { x: 1 } y: 2 }", L"[a][b]", L"x=1;y=2;"},
        {L"a { &:hover { x: 1 } }", L"[a][&:hover]", L"x=1;"},
        {L"@media screen { p { margin: 0 } } a { x: 1 }", L"[p][a]", L"margin=0;x=1;"},
        {L"@import \"a;b.css\"; a { x: 1 }", L"[a]", L"x=1;"},
        {L"@import url(a;b{c.css); a { x: 1 }", L"[a]", L"x=1;"},
        {L"a { x: 1 !important }", L"[a]", L"x=1;"},
        {L"a{x:a(b(c)d)e}", L"[a]", L"x=a(b(c)d)e;"},
        // A brace in a string or an unquoted url() opens no nested rule or block.
        {L"a { content: \"{\"; color: red }", L"[a]", L"content=\"{\";color=red;"},
        {L"b{background:URL( x{y.png);color:red}", L"[b]", L"background=URL( x{y.png);color=red;"},
        // Braces, semicolons and colons in a selector's strings and comments are no structure.
        {L"a[title=\"{\"] { x: 1 } b[title='}'] { y: 2 }", L"[a[title=\"{\"]][b[title='}']]", L"x=1;y=2;"},
        {L"a /* { */ b /* } */ c { x: 1 }", L"[a /* { */ b /* } */ c]", L"x=1;"},
        {L"a { &:is([x=\"}\"]) { y: 1 } }", L"[a][&:is([x=\"}\"])]", L"y=1;"},
        {L"a { &[x=\"{\"] { y: 1 } b /* { */ c { z: 1 } }", L"[a][&[x=\"{\"]][b /* { */ c]", L"y=1;z=1;"},
        {L"a { &:hover /* c */ { x: 1 } b:not(/* ; */ c) { y: 2 } }", L"[a][&:hover /* c */][b:not(/* ; */ c)]",
         L"x=1;y=2;"},
        // Nor in a value's function notation; an unquoted url() holds no comment.
        {L"a { x: f(/* ) */ ; 1); y: url(a/*b.png); z: 1 }", L"[a]", L"x=f(/* ) */ ; 1);y=url(a/*b.png);z=1;"},
        // A custom property's value is any balanced run: its blocks stay in it, braces and all.
        {L"p { --a: { a: b } }", L"[p]", L"--a={ a: b };"},
        {L"p { --b: {x}; color: red }", L"[p]", L"--b={x};color=red;"},
        {L"p { --c: {a;b}; --d: [;]; --e: {\"}\"} }", L"[p]", L"--c={a;b};--d=[;];--e={\"}\"};"},
        {L"p { --f:{}; --g : { x { y: 1 } } !important }", L"[p]", L"--f={};--g={ x { y: 1 } };"},
        {L"", L"", L""},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.sheet);
        EXPECT_EQ(p.selectors(), c.selectors) << narrow(c.sheet);
        EXPECT_EQ(p.declarations(), c.declarations) << narrow(c.sheet);
        std::vector<int32_t> unexpected;
        for (const Raised &r : p.reporter.raised) {
            if (r.id != 2016072804)  // the !important advice
                unexpected.push_back(r.id);
        }
        EXPECT_TRUE(unexpected.empty()) << narrow(c.sheet) << ": " << (unexpected.empty() ? 0 : unexpected[0]);
    }
}

// An unquoted url() holds braces, quotes and comment marks that are plain characters; an escape
// or a name character before "url(" makes it none. The scans pass plain characters in blocks of
// sixteen, so each case stands at every offset within a block.
TEST(StyleSheetParser, UrlsAndEscapesAreUnitsWhereverABlockOfTheScanEnds)
{
    struct Case {
        const wchar_t *block;  // after "a{" and the padding
        const wchar_t *selectors;
        const wchar_t *declarations;
        std::vector<int32_t> ids;
    } cases[] = {
        {L"b:url(y{z.png);c:1}", L"[a][d]", L"b=url(y{z.png);c=1;e=1;", {}},
        {L"b:\"x\"url(y{z.png);c:1}", L"[a][d]", L"b=\"x\"url(y{z.png);c=1;e=1;", {}},
        {L"b:x/url(y{z.png);c:1}", L"[a][d]", L"b=x/url(y{z.png);c=1;e=1;", {}},
        {L"b:/**/url(y{z.png);c:1}", L"[a][d]", L"b=url(y{z.png);c=1;e=1;", {}},
        {L"b:f(url(y{z.png));c:1}", L"[a][d]", L"b=f(url(y{z.png));c=1;e=1;", {}},
        {L"b:url( \"y{z.png\");c:1}", L"[a][d]", L"b=url( \"y{z.png\");c=1;e=1;", {}},
        {L"b:url(y\\{z.png);c:1}", L"[a][d]", L"b=url(y\\{z.png);c=1;e=1;", {}},
        {L"b:\\{;c:1}", L"[a][d]", L"b=\\{;c=1;e=1;", {}},
        // No url(): its '{' opens a block that the last '}' closes, and the block has no end.
        {L"b:aurl(y{z.png);c:1}", L"[a]", L"b=aurl(y{z.png);c=1;", {2019070613}},
        {L"b:\\url(y{z.png);c:1}", L"[a]", L"b=\\url(y{z.png);c=1;", {2019070613}},
        {L"b:\\75rl(y{z.png);c:1}", L"[a]", L"b=\\75rl(y{z.png);c=1;", {2019070613}},
    };
    for (const Case &c : cases) {
        for (size_t pad = 0; pad < 16; ++pad) {
            const std::wstring sheet = L"a{" + std::wstring(pad, L' ') + c.block + L" d{e:1}";
            Parse p;
            p.run(sheet.c_str());
            EXPECT_EQ(p.selectors(), c.selectors) << narrow(sheet);
            EXPECT_EQ(p.declarations(), c.declarations) << narrow(sheet);
            EXPECT_EQ(p.reporter.ids(), c.ids) << narrow(sheet);
        }
    }
}

TEST(StyleSheetParser, StructuralFaultsAreReportedAtTheirPlace)
{
    struct Case {
        const wchar_t *sheet;
        std::vector<int32_t> ids;
        size_t begin;  // of the first message
        size_t end;
    } cases[] = {
        {L"h1 {}", {2014102701}, 3, 5},
        {L"h1 { /* x */ }", {2014102701}, 3, 14},
        {L"{ color: red }", {2014100211}, 2, 13},
        {L"a{} ; b{}", {2014102701, 2019070615, 2014102701}, 1, 3},
        {L"a{x:1} }", {2019070616}, 7, 8},
        {L"div { color: red", {2019070613}, 4, 5},
        {L"a { color red; }", {2022100401}, 13, 14},
        {L"a { color red }", {2022100401}, 4, 13},  // the block's text ends before its '}'
        {L"a {;color:red}", {2014011000}, 3, 4},    // an empty declaration: a warning, not an error
        {L"a {color:red;;}", {2014011000}, 13, 14},
        {L"a {color::red}", {462}, 9, 10},
        {L"a {{color:red}}", {462, 2019070616}, 3, 4},
        {L"a { @media print { x: 1 } }", {}, 0, 0},  // CSS nesting
        {L"a { @supports (x: 1) { b { y: 1 } } @layer l { z: 1 } }", {}, 0, 0},
        {L"a { @font-face { x: 1 } }", {2013032605}, 4, 14},
        {L"a { @mediax print { x: 1 } }", {2013032605, 2014010304}, 4, 11},
        {L"a { @starting-style { x: 1 } }", {}, 0, 0},
        // A rule inside a conditional group may hold one too.
        {L"@layer l { a { @media print { x: 1 } } } @supports (x: 1) { b { @supports (y: 2) { } } }",
         {2014102201},
         81,
         84},
        {L"a { x: 1 !important foo; }", {2016072804, -1}, 9, 19},
        {L"a } b { x: 1 }", {2024040102}, 0, 1},
        {L"@foo { a { }", {2014010304, 356}, 0, 4},
        {L"a { x: 'open }", {2014102000}, 8, 9},
        {L"a { b { c { x: 'open } } }", {2014102000}, 16, 17},  // once, not once per enclosing block
        {L"/* open", {346}, 0, 2},
        {L"a { x: 1 } // note\nb { y: 2 }", {-1}, 11, 12},
        {L"a { x: url(http://a) }", {}, 0, 0},
        {L"a { !important: 1 }", {}, 0, 0},
        {L"a { !important }", {2018061100}, 4, 14},
        {L"p { zoom = 1 }", {2015052100}, 4, 12},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.sheet);
        EXPECT_EQ(p.reporter.ids(), c.ids) << narrow(c.sheet);
        if (!c.ids.empty() && !p.reporter.raised.empty()) {
            EXPECT_EQ(p.reporter.raised[0].begin, c.begin) << narrow(c.sheet);
            EXPECT_EQ(p.reporter.raised[0].end, c.end) << narrow(c.sheet);
        }
    }
}

TEST(StyleSheetParser, ABraceTooFewOrTooManyIsReportedWhereItWentAmissAndTheRestReadsOn)
{
    struct Case {
        const wchar_t *sheet;
        std::vector<int32_t> ids;
        const wchar_t *at;  // the first message stands at this text's first character but spaces
        const wchar_t *selectors;
    } cases[] = {
        // A rule without its '{': reported where the selector ends, and its '}' is its own.
        {L"*,\n*::after\n  color: red;\n}\nb { width: 1px }", {2024040102}, L"r\n  color", L"[b]"},
        {L"a:hover\n  -moz-x: 1;\n  color: red\n}", {2024040102}, L"r\n  -moz", L""},
        {L"@media print {\n  a\n    color: red;\n  }\n  b { width: 1px }\n}\nc { width: 1px }",
         {2024040102},
         L"a\n    color",
         L"[b][c]"},
        // Text without a declaration after it is no rule: the '}' ends the block as before.
        {L"a:hover } b { width: 1px }", {2024040102}, L"a:hover", L"[b]"},
        // A declaration there is no rule: it is ignored, and the '}' is the block's.
        {L"@media print {\n  a { width: 1px }\n  color: red;\n}\nb { width: 1px }", {2026122181}, L"color", L"[a][b]"},
        // A '}' too many inside a block, on a line of its own deeper than the block's opening line
        // while the block's own '}' follows: reported there, and the block reads on.
        {L"@media print {\n  a { width: 1px }\n  } b { width: 1px }\n}\nc { width: 1px }",
         {2019070616},
         L"} b",
         L"[a][b][c]"},
        {L"@media print {\n  } b { width: 1px }\n}", {2019070616}, L"} b", L"[b]"},
        {L"@media print {\n  @media screen {\n    a { width: 1px }\n    }\n    b { width: 1px }\n  }\n}",
         {2019070616},
         L"}\n    b",
         L"[a][b]"},
        // A rule's '}' too early leaves its declarations stray; the block's '}' by indentation was
        // the rule's, one too many where it stands.
        {L"@media print {\n  a {\n    color: red; }\n    width: 1px;\n  }\n  b { width: 1px }\n}\nc { x: 1 }",
         {2026122181, 2019070616},
         L"width: 1px;\n",
         L"[a][b][c]"},
        // A nested rule without its '{' ends at its '}', and by indentation the next '}' is the
        // outer rule's own, at any depth and after any selector start.
        {L"a {\n  color: red;\n  &:hover\n    color: blue;\n  }\n  width: 1px;\n}\nb { width: 1px }",
         {2024040102},
         L"r\n    color",
         L"[a][b]"},
        {L"a {\n  > .c\n    color: blue;\n    width: 1px;\n  }\n}\nb { width: 1px }",
         {2024040102},
         L"c\n    color",
         L"[a][b]"},
        {L"a {\n  &:focus { width: 1px }\n  #c\n    color: blue;\n  }\n}\nb { width: 1px }",
         {2024040102},
         L"c\n    color",
         L"[a][&:focus][b]"},
        {L"@media print {\n  a {\n    .b {\n      :hover\n        color: blue;\n      }\n    }\n  }\n}\nc { x: 1 }",
         {2024040102},
         L"r\n        color",
         L"[a][.b][c]"},
        // Without lines to go by, the outer rule's '}' is the one left over.
        {L"a{color:red;&:hover color:blue}}b{width:1px}", {2024040102, 2019070616}, L"r color", L"[a][b]"},
        // A rule's selector on the @media prelude's last lines, its declarations after the '{':
        // the @media block's '{' is missing where the query ends, and the block holds the rule.
        {L"@media print\n  .a {\n    color: red;\n  }\n  b { width: 1px }\n}\nc { width: 1px }",
         {2019070610},
         L"t\n  .a",
         L"[.a][b][c]"},
        {L"@media (min-width: 1px)\n  .a,\n  #b {\n    color: red;\n  }\n}\nc { width: 1px }",
         {2019070610},
         L")\n  .a",
         L"[.a,\n  #b][c]"},
        {L"@media (width >= 40rem)\n  .a {\n    color: red;\n  }\n}\nc { width: 1px }",
         {2019070610},
         L")\n  .a",
         L"[.a][c]"},
        // A query that runs over lines is none.
        {L"@media screen and\n  (min-width: 1px) {\n  .a { width: 1px }\n}\n", {}, nullptr, L"[.a]"},
        {L"@media print,\n  screen {\n  .a { width: 1px }\n}\n", {}, nullptr, L"[.a]"},
        // Odd indentation alone is no fault.
        {L"@media print {\n  a {\n    color: red;\n    }\n  }\nb { width: 1px }\n", {}, nullptr, L"[a][b]"},
        {L"@media print {\n  a { width: 1px }\n  }\nb { width: 1px }\n", {}, nullptr, L"[a][b]"},
        {L"@media print {\n  a { width: 1px }\n  }\n", {}, nullptr, L"[a]"},
        {L"@media print {\n  }\n", {2010020400}, nullptr, L""},
        // Nor inside another block, whose own '}' follows at the opening indentation: with the
        // braces balanced, no '}' is one too many.
        {L"@supports (display: grid) {\n@media print {\n  a { width: 1px }\n  }\n}\nb { width: 1px }",
         {},
         nullptr,
         L"[a][b]"},
        {L"@supports (display: grid) {\n@media print {\n    }\n}\n", {2010020400}, nullptr, L""},
        // Without lines to go by, a '}' too many is found where it is left over.
        {L"@media print{a{width:1px}}}b{width:1px}", {2019070616}, L"}b", L"[a][b]"},
        {L"@media print {\n  a { width: 1px }\n}\n  }\n", {2019070616}, L"\n  }\n", L"[a]"},
        // Whether a '}' is in doubt or a rule lost its '{' depends on the whole sheet's braces,
        // wherever the '}' too many stands: before, after or nowhere.
        {L"a {\n  &:hover\n    color: blue;\n    }\nb { width: 1px }\n", {2024040102}, nullptr, L"[a][b]"},
        {L"a {\n  b\n    color: red;\n  }\n  c { x: 1 }\n", {}, nullptr, L"[a][c]"},
        {L"a {\n  &:hover\n    color: blue;\n  }\n  width: 1px;\n}\nb { width: 1px }\n}\n",
         {2024040102, 2019070616},
         nullptr,
         L"[a][b]"},
        {L"a {\n  &:hover\n    color: blue;\n  }\n  &:focus\n    color: red;\n  }\n}\n",
         {2024040102, 2024040102, 2019070616},
         nullptr,
         L"[a]"},
        {L"a {\n  b\n    color: red;\n  .c { x: 1 }\n  }\n}\n", {2019070616}, nullptr, L"[a][.c]"},
        {L"@media print\n  .a {\n    color: red;\n  }\n", {390, 2026122181}, nullptr, L""},
        {L"@media print\n  .a {\n    color: red;\n  }\n}\n", {2019070610}, nullptr, L"[.a]"},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.sheet);
        const std::wstring text(c.sheet);
        EXPECT_EQ(p.reporter.ids(), c.ids) << narrow(c.sheet);
        if (c.at != nullptr && !p.reporter.raised.empty()) {
            const size_t at = text.find(c.at) + std::wstring_view(c.at).find_first_not_of(L" \n");
            EXPECT_EQ(p.reporter.raised[0].begin, at) << narrow(c.sheet);
        }
        EXPECT_EQ(narrow(p.selectors()), narrow(c.selectors)) << narrow(c.sheet);
    }
}

TEST(StyleSheetParser, EmptyDeclarationsAreWarnedOncePerRunOfSemicolonsAndLoseNothing)
{
    struct Case {
        const wchar_t *text;
        bool attribute;  // a style attribute's value, else a sheet
        const wchar_t *declarations;
        std::vector<std::pair<size_t, size_t>> warnings;  // the places of 2014011000
    } cases[] = {
        {L"p { height: auto;; }", false, L"height=auto;", {{17, 18}}},
        {L"a {;color:red}", false, L"color=red;", {{3, 4}}},
        {L"a { ; ; color: red }", false, L"color=red;", {{4, 7}}},
        {L"a { color: red; ; }", false, L"color=red;", {{16, 17}}},
        {L"a { ; }", false, L"", {{4, 5}}},
        {L"a {;;;}", false, L"", {{3, 6}}},
        {L"a { x: 1;; y: 2;; }", false, L"x=1;y=2;", {{9, 10}, {16, 17}}},
        {L"a { x: 1; /* c */ ; y: 2 }", false, L"x=1;y=2;", {{18, 19}}},
        {L"a { b { x: 1 }; y: 2 }", false, L"x=1;y=2;", {{14, 15}}},
        {L"a { x: 1 !important;; }", false, L"x=1;", {{20, 21}}},
        {L"color: red;;", true, L"color=red;", {{11, 12}}},
        {L";color: red", true, L"color=red;", {{0, 1}}},
    };
    for (const Case &c : cases) {
        Parse p;
        if (c.attribute)
            p.attribute(c.text);
        else
            p.run(c.text);
        EXPECT_EQ(p.declarations(), c.declarations) << narrow(c.text);
        std::vector<std::pair<size_t, size_t>> warnings;
        for (const Raised &r : p.reporter.raised) {
            if (r.id == 2014011000)
                warnings.emplace_back(r.begin, r.end);
            else
                EXPECT_EQ(r.id, 2016072804) << narrow(c.text);  // nothing but the !important advice
        }
        EXPECT_EQ(warnings, c.warnings) << narrow(c.text);
    }
    // The semicolons that stand between two rules of a sheet are still an error.
    Parse top;
    top.run(L"a{x:1};b{y:2}");
    EXPECT_EQ(top.reporter.ids(), std::vector<int32_t>{2019070615});
}

TEST(StyleSheetParser, MissingColonHintsDependOnWhereTheDeclarationStands)
{
    Parse p;
    p.reporter.links = true;
    p.run(L"a { color red; }");
    ASSERT_EQ(p.reporter.raised.size(), 1u);
    EXPECT_EQ(p.reporter.raised[0].text, L"Bad CSS declaration; cannot find the colon separating the property name "
                                         L"from its value. Is there a missing or misplaced colon?");

    Parse attribute;
    const StyleRule *rule = attribute.attribute(L"color red");
    ASSERT_EQ(attribute.reporter.ids(), std::vector<int32_t>{2022100402});
    EXPECT_EQ(attribute.reporter.raised[0].text,
              L"Bad CSS declaration; cannot find the colon separating the property name from its value. Should this "
              L"be the value of a \"class\" attribute instead?");
    EXPECT_TRUE(rule->declarations.empty());

    Parse nested;
    nested.attribute(L"@media print { color: red }");
    EXPECT_EQ(nested.reporter.ids(), std::vector<int32_t>{2013032605});

    Parse sheet;
    sheet.run(L"a { color red");
    EXPECT_EQ(sheet.reporter.ids(), (std::vector<int32_t>{2019070613, 2022100401}));
}

TEST(StyleSheetParser, ImportantIsNotedOncePerDocumentAndWarnedInKeyframes)
{
    Parse p;
    p.run(L"p{margin:0 !important} q{margin:0 ! IMPORTANT}");
    EXPECT_EQ(p.reporter.ids(), std::vector<int32_t>{2016072804});
    ASSERT_EQ(p.sheet.declarationCount(), 2u);
    EXPECT_NE(p.sheet.declarationAt(1)->flags & declImportant, 0u);
    EXPECT_EQ(std::wstring(p.sheet.declarationAt(1)->valueText()), L"0");

    Parse keyframes;
    keyframes.run(L"{ from { margin: 0 !important } }", 0, StyleDeclContext::keyframes);
    EXPECT_EQ(keyframes.reporter.ids(), std::vector<int32_t>{2024080100});

    Parse amp;
    amp.reporter.amp = true;
    amp.run(L"a{x:1!important}");
    EXPECT_EQ(amp.reporter.ids(), (std::vector<int32_t>{2016072805, 2016072804}));
}

TEST(StyleSheetParser, HacksAreCountedOutsideStandardsCompliantMode)
{
    Parse p;
    p.run(L"a { *zoom: 1; width: 10px\\9; color: red !important!; _x: 1 }");
    EXPECT_EQ(p.declarations(), L"zoom=1;width=10px;color=red;_x=1;");
    EXPECT_NE(p.sheet.declarationAt(0)->flags & declNameHack, 0u);
    EXPECT_NE(p.sheet.declarationAt(1)->flags & declValueHack, 0u);
    EXPECT_NE(p.sheet.declarationAt(2)->flags & declValueHack, 0u);
    EXPECT_EQ(p.sheet.declarationAt(3)->flags & declNameHack, 0u);  // no property named x
    EXPECT_EQ(p.reporter.resultCounters[10], 1);
    EXPECT_EQ(p.reporter.resultCounters[16], 2);

    Parse compliant;
    compliant.reporter.compliant = true;
    compliant.run(L"a { *zoom: 1; width: 10px\\9 }");
    EXPECT_EQ(compliant.declarations(), L"*zoom=1;width=10px\\9;");
    EXPECT_TRUE(compliant.reporter.resultCounters.empty());
}

TEST(StyleSheetParser, NestedRulesBelongToTheirParents)
{
    Parse p;
    p.run(L"a { b { color: blue } }");
    ASSERT_EQ(p.sheet.ruleCount(), 2u);
    const StyleRule *a = p.sheet.ruleAt(0);
    const StyleRule *b = p.sheet.ruleAt(1);
    EXPECT_EQ(b->parentRule(), a);
    EXPECT_EQ(b->ownerRule(), a);
    EXPECT_EQ(a->ownerRule(), nullptr);
    ASSERT_EQ(a->childRules().size(), 1u);
    EXPECT_EQ(a->childRules()[0], b);
    EXPECT_TRUE(b->childRules().empty());
    EXPECT_TRUE(a->declarations.empty());
    ASSERT_EQ(b->declarations.size(), 1u);
    EXPECT_EQ(b->firstDeclaration(), b->declarations[0]);
    EXPECT_EQ(a->firstDeclaration(), nullptr);
    EXPECT_EQ(b->findDeclaration(L"COLOR"), 0);
    EXPECT_EQ(b->findDeclaration(L"colour"), -1);

    // Every engine has shipped CSS nesting since 2023: no support note, even with the notes on.
    Parse note;
    note.reporter.notes = true;
    note.run(L"a { b { x: 1 } c { y: 2 } }");
    EXPECT_TRUE(note.reporter.ids().empty());
    Parse other;
    other.reporter.notes = true;
    other.run(L"@namespace x url(y); a { b { x: 1 } }");
    EXPECT_EQ(other.reporter.ids(), std::vector<int32_t>{2010011100});
}

TEST(StyleSheetParser, OnlyAStyleBlockStartsTheSheetCounts)
{
    Parse p;
    p.run(L"@a; @b;", parseStyleElement);
    EXPECT_EQ(p.counts[StyleAtRuleCounts::sheetAtRules], 2);
    // A nested rule read after the at-rule must not start the counts again.
    p.run(L"x { y: 1 } @c; x { z { w: 1 } }", parseStyleElement);
    EXPECT_EQ(p.counts[StyleAtRuleCounts::sheetAtRules], 1);
    EXPECT_EQ(p.counts[StyleAtRuleCounts::declarationsAtSheetStart], 0);
    p.run(L"q { r: 1 }", parseStyleElement);
    EXPECT_EQ(p.counts[StyleAtRuleCounts::declarationsAtSheetStart], 2);
    EXPECT_EQ(p.counts[StyleAtRuleCounts::styleRules], 4);
}

TEST(StyleSheetParser, IgnoreMarkersHideTextAndSlashesAfterAColonAreNoComment)
{
    Parse p;
    p.run(L"a { x: 1 } /*zeqignore*/ b { y: 'open } /*/qorignore*/ c { z: 1 }");
    EXPECT_EQ(p.selectors(), L"[a][c]");
    EXPECT_TRUE(p.reporter.raised.empty());

    Parse unended;
    unended.run(L"/*qorignore*/ a { x: 1 }");
    EXPECT_EQ(unended.selectors(), L"[a]");
}

TEST(StyleSheetParser, NestedCommentsAreWarnedThreeTimesAndADroppedOneIsNotCounted)
{
    Parse p;
    p.reporter.dropAll = true;
    p.run(L"/* /* */ a{x:1}");
    EXPECT_EQ(p.reporter.counters[L"MSGSTORESTYLENESTEDCOMMENT_msgcount"], 0);
    p.reporter.dropAll = false;
    p.run(L"/* /* */ /* /* */ /* /* */ /* /* */ a{x:1}");
    EXPECT_EQ(p.reporter.ids(), (std::vector<int32_t>{2004060300, 2004060300, 2004060300}));

    // In a long comment, at its place; a lone '*' or '/' ends nothing.
    Parse q;
    q.run(L"/* 0123456789 * abcdef / ghijklmn /* */ a{x:1}");
    ASSERT_EQ(q.reporter.ids(), (std::vector<int32_t>{2004060300}));
    EXPECT_EQ(q.reporter.raised[0].begin, 34u);
    EXPECT_EQ(q.declarations(), L"x=1;");
}

TEST(StyleSheetParser, EscapedPropertyNamesAreNotedWithBothForms)
{
    Parse p;
    p.run(L"a { \\63 olor: red }");
    ASSERT_EQ(p.reporter.ids(), std::vector<int32_t>{2013122701});
    EXPECT_NE(p.reporter.raised[0].text.find(L"use \"color\" instead of \"\\63 olor\""), std::wstring::npos);
    EXPECT_EQ(std::wstring(p.sheet.declarationAt(0)->propertyName().getString()), L"color");
}

TEST(StyleSheetParser, DeepNestingIsCutAtTheLimitAndReportedOnce)
{
    for (const int depth : {200, 300, 100000}) {
        std::wstring text;
        for (int i = 0; i < depth; ++i)
            text += L"a{";
        text += L"x:1";
        for (int i = 0; i < depth; ++i)
            text += L"}";
        Parse p;
        p.run(text.c_str());
        int tooDeep = 0;
        for (const Raised &r : p.reporter.raised)
            tooDeep += r.id == 2026121722 ? 1 : 0;
        EXPECT_EQ(tooDeep, depth > StyleNesting::maxBlocks ? 1 : 0) << depth;
        EXPECT_EQ(p.sheet.declarationCount(), depth > StyleNesting::maxBlocks ? 0u : 1u) << depth;
    }
    // Unclosed, as written by a fuzzer: one missing brace per level within the limit, then the cut.
    std::wstring open;
    for (int i = 0; i < 100000; ++i)
        open += L"a{";
    Parse p;
    p.run(open.c_str());
    EXPECT_NE(p.reporter.find(2026121722), nullptr);
}

TEST(StyleSheetParser, HostileInputEndsAndKeepsWhatItCan)
{
    struct Case {
        std::wstring text;
        size_t declarations;
    } cases[] = {
        {std::wstring(100000, L';'), 0},
        {std::wstring(100000, L'}'), 0},
        {L"/*" + std::wstring(1000000, L'x') + L"*/ a{x:1}", 1},
        {L"a{" + std::wstring(100000, L'(') + L"}", 0},  // a name with no colon
        {L"a{x:" + std::wstring(100000, L'(') + L";y:1}", 2},
        {L"a{" + std::wstring(50000, L':') + L"}", 1},
        {std::wstring(100000, L'@'), 0},
        {std::wstring(100000, L'{'), 0},
        // Unclosed runs in every declaration: each is looked for to the end once per block, not per
        // declaration (else this is quadratic).
        {L"a{" + repeated(L"x:(;", 100000) + L"}", 100000},
        {L"a{" + repeated(L"--x:{;", 100000) + L"}", 100000},
        {L"a{" + repeated(L"--x:[(;", 100000) + L"}", 100000},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.text.c_str());
        EXPECT_EQ(p.sheet.declarationCount(), c.declarations) << narrow(c.text.substr(0, 8));
    }
}

TEST(StyleSheetParser, AMissingTextIsAnInternalErrorThatEndsTheParseQuietly)
{
    Parse p;
    StrStoreEx empty;
    StyleSheetParser parser(p.sheet, p.counts, p.reporter);
    StyleParseArgs args(empty, 0, 0, nullptr, StyleDeclContext::styleRule, parseWholeSheet);
    args.styles = nullptr;
    parser.parse(args);
    ASSERT_EQ(p.reporter.ids(), std::vector<int32_t>{2024021300});
    EXPECT_EQ(p.reporter.raised[0].text.rfind(L"20110411111: ", 0), 0u);
    EXPECT_NE(p.reporter.raised[0].text.find(L"a.styles is nullptr"), std::wstring::npos);
}

// ---- At-rules ----

namespace {

// The ids a sheet raises, the !important advice left out.
std::vector<int32_t> atRuleIds(const wchar_t *sheet, bool notes = false, uint32_t flags = parseWholeSheet)
{
    Parse p;
    p.reporter.notes = notes;
    p.run(sheet, flags);
    std::vector<int32_t> out;
    for (int32_t id : p.reporter.ids()) {
        if (id != 2016072804)
            out.push_back(id);
    }
    return out;
}

// A sheet, the ids it raises and the place of its first (or last) message.
struct PlacedCase {
    const wchar_t *sheet;
    std::vector<int32_t> ids;
    size_t begin, end;
};

void expectPlaced(const PlacedCase &c, bool last)
{
    Parse p;
    p.run(c.sheet);
    EXPECT_EQ(p.reporter.ids(), c.ids) << narrow(c.sheet);
    if (c.ids.empty() || p.reporter.raised.empty())
        return;
    const Raised &placed = last ? p.reporter.raised.back() : p.reporter.raised.front();
    EXPECT_EQ(placed.begin, c.begin) << narrow(c.sheet);
    EXPECT_EQ(placed.end, c.end) << narrow(c.sheet);
}

}  // namespace

TEST(StyleAtRules, NamesAreRecognisedInAnyCaseWithPrefixesAndEscapes)
{
    const PlacedCase cases[] = {
        {L"@MEDIA screen { p { x: 1 } }", {}, 0, 0},
        {L"@-webkit-keyframes k { from { x: 1 } }", {}, 0, 0},
        {L"@ media screen { p { x: 1 } }", {2013052901}, 1, 2},
        {L"@\\6d edia screen { p { x: 1 } }", {2014010200}, 1, 9},
        {L"@foo; p { x: 1 }", {2014010304}, 0, 4},
        {L"@-foo-bar { p { x: 1 } }", {2014010303}, 0, 9},
        {L"@-webkit-foo;", {2014010303}, 0, 12},
        {L"@{ p { x: 1 } }", {2014010304}, 0, 1},
        {L"@ { p { x: 1 } }", {2014010304}, 0, 2},
        {L"@tailwind base; @tailwind utilities;", {2024021900, 2024021900}, 0, 9},
        {L"@apply a; @apply b; @apply c; @apply d;", {2024021901, 2024021901, 2024021901}, 0, 6},
        {L"@page { @foo; margin: 0 }", {2013032605, 2014010304}, 8, 12},
        // Names longer than the reader's own room for them.
        {L"@-webkit-keyframes-with-a-long-name-of-forty k { from { x: 1 } }", {2014010303}, 0, 44},
        {L"@an-unknown-at-rule-with-a-long-name-of-48-chars;", {2014010304}, 0, 48},
        {L"@\\6d edia-with-an-escape-and-a-long-name-of-49-chars { }", {2014010200, 2014010304}, 1, 52},
    };
    for (const PlacedCase &c : cases)
        expectPlaced(c, false);
    Parse unknown;
    unknown.reporter.links = true;
    unknown.run(L"@foo; a { x: 1 } @page { @bar { } }");
    ASSERT_EQ(unknown.reporter.ids(), (std::vector<int32_t>{2014010304, 2013032605, 2014010304}));
    EXPECT_EQ(unknown.reporter.raised[0].text,
              L"The @foo at-rule is not a recognized at-rule. Is it misspelled? This at-rule will be ignored.");
    EXPECT_EQ(unknown.reporter.raised[2].text,
              L"The @bar at-rule is not a recognized at-rule. The @page at-rule must not contain any at-rules except "
              L"for margin at-rules. Visit https://developer.mozilla.org/en-US/docs/Web/CSS/@page#margin_at-rules for "
              L"more information.");
    EXPECT_EQ(unknown.declarations(), L"x=1;");

    // In an AMP page an at-rule outside the short list is an error, and still checked.
    Parse amp;
    amp.reporter.amp = true;
    amp.run(L"@import \"a.css\"; @foo; @media print { p { x: 1 } }");
    EXPECT_EQ(amp.reporter.ids(), (std::vector<int32_t>{2016072808, 2016072807, 2014010304}));
    EXPECT_EQ(amp.reporter.urls.size(), 1u);
}

TEST(StyleAtRules, NamesTakeEveryNonAsciiCodePoint)
{
    const PlacedCase cases[] = {
        {L"@keyframes caf\u00e9 { from { x: 1 } }", {}, 0, 0},
        {L"@keyframes \u00f1 { from { x: 1 } }", {}, 0, 0},
        {L"@keyframes -\u00f1a { from { x: 1 } }", {}, 0, 0},
        {L"@keyframes gr\u00f6\u00dfe { from { x: 1 } }", {}, 0, 0},
        {L"@keyframes \u65e5\u672c { from { x: 1 } }", {}, 0, 0},
        {L"@keyframes a\u0080b { from { x: 1 } }", {}, 0, 0},
        // A digit still may not start the name, nor follow a lone hyphen.
        {L"@keyframes 1\u00e9 { from { x: 1 } }", {2013032201}, 11, 13},
        {L"@keyframes -1\u00e9 { from { x: 1 } }", {2013032201}, 11, 14},
        // A hyphen alone is no name either; two hyphens, or one before an escape, are.
        {L"@keyframes - { from { x: 1 } }", {2013032201}, 11, 12},
        {L"@keyframes -{ from { x: 1 } }", {2013032201}, 11, 12},
        {L"@keyframes -- { from { x: 1 } }", {}, 0, 0},
        {L"@keyframes -\\31 { from { x: 1 } }", {}, 0, 0},
        // A non-ASCII at-rule name is a name, one that is not known.
        {L"@\u00f1; p { x: 1 }", {2014010304}, 0, 2},
        {L"@m\u00e9dia screen { p { x: 1 } }", {2014010304}, 0, 6},
    };
    for (const PlacedCase &c : cases)
        expectPlaced(c, false);
    Parse unknown;
    unknown.reporter.links = true;
    unknown.run(L"@\u00f1;");
    ASSERT_EQ(unknown.reporter.ids(), (std::vector<int32_t>{2014010304}));
    EXPECT_EQ(unknown.reporter.raised[0].text,
              L"The @\u00f1 at-rule is not a recognized at-rule. Is it misspelled? This at-rule will be ignored.");
}

TEST(StyleAtRules, BlocksAreReadInTheirAtRulesContext)
{
    struct Case {
        const wchar_t *sheet;
        const wchar_t *selectors;
        const wchar_t *declarations;
        std::vector<int> contexts;  // of the declarations
    } cases[] = {
        {L"@media screen { p { x: 1 } @media print { q { y: 2 } } }", L"[p][q]", L"x=1;y=2;", {25, 25}},
        {L"@supports (display: grid) { p { x: 1 } } @layer base { q { y: 2 } }", L"[p][q]", L"x=1;y=2;", {53, 24}},
        {L"@container (min-width: 1px) { p { x: 1 } } @scope (.a) to (.b) { q { y: 2 } }",
         L"[p][q]",
         L"x=1;y=2;",
         {6, 49}},
        // Declarations directly in @scope apply to its root: each run is a rule without a selector.
        {L"@scope (.a) { x: 1; /* c */ w: 0; q { y: 2 } z: 3 }", L"[][q][]", L"x=1;w=0;y=2;z=3;", {49, 49, 49, 49}},
        {L"@media print { @scope { --x: a; } }", L"[]", L"--x=a;", {49}},
        // So do those of a conditional group rule in a @scope block, as in a style rule's block.
        {L"@scope (.a) { x: 1; @media print { y: 2; @supports (z: 3) { z: 3 } } }",
         L"[][][]",
         L"x=1;y=2;z=3;",
         {49, 25, 53}},
        // A descriptor at-rule's rule has no selectors: its text is the at-rule's name, where it is placed.
        {L"@font-face { font-family: f; src: url(a.woff) }",
         L"[@font-face]",
         L"font-family=f;src=url(a.woff);",
         {19, 19}},
        {L"@page :first { margin: 0; @top-left { content: 'x' } }", L"[:first]", L"margin=0;content='x';", {28, 31}},
        {L"@keyframes k { from { x: 0 } to { x: 1 } }", L"[from][to]", L"x=0;x=1;", {23, 23}},
        {L"@font-feature-values F { @styleset { nice: 12 } }", L"[@font-feature-values]", L"nice=12;", {15}},
        {L"@starting-style { p { x: 1 } q { y: 2 } }", L"[p][q]", L"x=1;y=2;", {52, 52}},
        {L"p { @starting-style { x: 1 } }", L"[p][]", L"x=1;", {51}},
        // CSS nesting: a conditional group in a style rule holds declarations of that rule.
        {L"p { @media print { x: 1; &:hover { y: 2 } } }", L"[p][&:hover]", L"x=1;y=2;", {25, 25}},
        {L"@counter-style c { system: cyclic } @property --x { syntax: '*' }",
         L"[@counter-style][@property]",
         L"system=cyclic;syntax='*';",
         {7, 48}},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.sheet);
        EXPECT_EQ(p.selectors(), c.selectors) << narrow(c.sheet);
        EXPECT_EQ(p.declarations(), c.declarations) << narrow(c.sheet);
        std::vector<int> contexts;
        for (size_t i = 0; i < p.sheet.declarationCount(); ++i)
            contexts.push_back(static_cast<int>(p.sheet.declarationAt(i)->context));
        EXPECT_EQ(contexts, c.contexts) << narrow(c.sheet);
        // Nothing but the support notes of the newer at-rules.
        for (int32_t id : p.reporter.ids())
            EXPECT_TRUE(id == 2023121808 || id == 2014100101 || id == 2023121806 || id == 2014102003)
                << narrow(c.sheet) << ": " << id;
    }
}

TEST(StyleAtRules, OnlyScopeTakesDeclarationsAmongItsRules)
{
    // Elsewhere a declaration among rules is reported.
    for (const wchar_t *sheet : {L"@media print { x: 1; q { y: 2 } }", L"@layer l { color: red; }", L"color: red;"}) {
        Parse p;
        p.run(sheet);
        const std::vector<int32_t> ids = p.reporter.ids();
        EXPECT_FALSE(ids.empty()) << narrow(sheet);
    }
    Parse scope;
    scope.run(L"@scope (.a) { color: red; q:hover { y: 2 } }");
    EXPECT_EQ(scope.selectors(), L"[][q:hover]");
}

TEST(StyleAtRules, ADeclarationAmongTopLevelRulesIsIgnoredAndTheNextRuleStands)
{
    // A browser reads the declaration as one and drops it: no selector, and the next rule is its own.
    struct Case {
        const wchar_t *sheet;
        const wchar_t *selectors;
        const wchar_t *declarations;
        size_t begin, end;  // of the message
        const wchar_t *text;
    } cases[] = {
        {L"@media (max-width: 67em) {\n  target-scroll-margin-top: calc(0.5rem + 1px);\n  span:target { x: 1 } }",
         L"[span:target]", L"x=1;", 29, 73,
         L"This declaration is not in a style rule. Only rules may stand directly in this @media block, so the "
         L"declaration is ignored."},
        {L"@supports (x: 1) { color: red; q { y: 2 } }", L"[q]", L"y=2;", 19, 29, nullptr},
        {L"@layer l { --x: a; p { y: 2 } }", L"[p]", L"y=2;", 11, 17, nullptr},
        {L"@container (width > 1px) { q { y: 2 } x: 1 }", L"[q]", L"y=2;", 38, 42, nullptr},
        {L"@starting-style { x: 1 ; q { y: 2 } }", L"[q]", L"y=2;", 18, 22, nullptr},
        {L"@media print { @media screen { x: 1; q:hover { y: 2 } } }", L"[q:hover]", L"y=2;", 31, 35, nullptr},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.sheet);
        EXPECT_EQ(p.selectors(), c.selectors) << narrow(c.sheet);
        EXPECT_EQ(p.declarations(), c.declarations) << narrow(c.sheet);
        ASSERT_EQ(p.reporter.ids(), std::vector<int32_t>{2026122181}) << narrow(c.sheet);
        const Raised *m = p.reporter.find(2026122181);
        EXPECT_EQ(m->begin, c.begin) << narrow(c.sheet);
        EXPECT_EQ(m->end, c.end) << narrow(c.sheet);
        if (c.text != nullptr) {
            EXPECT_EQ(m->text, c.text);
        }
    }
    // With reference links on, the message shows where a declaration belongs.
    Parse linked;
    linked.reporter.links = true;
    linked.run(L"@media print { color: red }");
    ASSERT_EQ(linked.reporter.ids(), std::vector<int32_t>{2026122181});
    EXPECT_NE(linked.reporter.raised[0].text.find(L"@media print { h1 {color: red;} }"), std::wstring::npos);
    // In a style rule's block, and so in a conditional group there, a declaration is the rule's.
    for (const wchar_t *sheet : {L"p { @media print { x: 1; q { y: 2 } } }", L"@media print { p { x: 1 } }"}) {
        Parse p;
        p.run(sheet);
        EXPECT_TRUE(p.reporter.ids().empty()) << narrow(sheet);
    }
}

TEST(StyleAtRules, SupportNotesAreGivenOnceAndOnlyWithTheOption)
{
    struct Case {
        const wchar_t *sheet;
        bool notes;
        std::vector<int32_t> ids;
    } cases[] = {
        // Only the empty blocks: a size feature is no CSS3 media query, and @container itself and
        // the range syntax, shipped by every engine since 2023, have no note.
        {L"@container (width > 1px) { } @container (width > 2px) { }", true, {2021072300, 2021072300}},
        {L"@container (width > 1px) { } @media (width > 1px) { }", true, {2021072300, 2010020205, 2010020400}},
        {L"@container (width > 1px) { p { x: 1 } }", false, {}},
        {L"@document url(a) { } @document url(b) { }", false, {2021073000, 2014101700, 2014101700}},
        {L"@scope (.a) { p { x: 1 } } @scope (.b) { p { x: 1 } }", false, {}},
        {L"@scope (.a) { p { x: 1 } } @scope (.b) { p { x: 1 } } @scope (.c) { p { x: 1 } } "
         L"@scope (.d) { p { x: 1 } }",
         true,
         {2023121808, 2023121808, 2023121808}},
        {L"@starting-style { p { x: 1 } } q { @starting-style { y: 1 } }", false, {}},
        {L"@starting-style { p { x: 1 } } q { @starting-style { y: 1 } }", true, {2023121806}},
        // The first @counter-style of a document is noted before its name is checked.
        {L"@counter-style a { system: cyclic } @counter-style b { system: cyclic }", false, {}},
        {L"@counter-style none { system: cyclic } @counter-style b { system: cyclic }", true, {2014102003, 2021080400}},
        {L"@layer a; @layer b;", true, {}},
        {L"@viewport { width: 1px }", false, {2021073004}},
        {L"@-ms-viewport { width: 1px }", false, {}},
        {L"@page { @top-left { x: 1 } @top-right { x: 1 } @bottom-left { x: 1 } @bottom-right { x: 1 } }",
         false,
         {2014100101, 2014100101, 2014100101}},
        {L"@font-face { src: url(a) }", true, {2007100900}},
        {L"@namespace url(x); @namespace q url(y);", true, {2010011100}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(atRuleIds(c.sheet, c.notes), c.ids) << narrow(c.sheet);
}

TEST(StyleAtRules, PreludesOfBlockAtRulesAreChecked)
{
    // Placed: the last message.
    const PlacedCase cases[] = {
        {L"@counter-style none { system: cyclic }", {2021080400}, 15, 19},
        {L"@counter-style DECIMAL { system: cyclic }", {2021080400}, 15, 22},
        {L"@counter-style { system: cyclic }", {2021080401}, 15, 16},
        {L"@counter-style thumbs { system: cyclic }", {}, 0, 0},
        {L"@-moz-document url-prefix(\"x\") domain(x) { p { x: 1 } }", {2021073000}, 0, 14},
        {L"@document , url(a) { p { x: 1 } }", {2021073000, 2014101605}, 10, 10},
        {L"@document url(a), { p { x: 1 } }", {2021073000, 2014101605}, 18, 18},
        {L"@document foo(a) { p { x: 1 } }", {2021073000, 2014101606}, 10, 16},
        {L"@font-feature-values { @styleset { a: 1 } }", {2011101805}, 21, 21},
        {L"@keyframes { from { x: 1 } }", {2013032201}, 0, 10},
        {L"@keyframes 1x { from { x: 1 } }", {2013032201}, 11, 13},
        {L"@keyframes \"k\" { from { x: 1 } }", {}, 0, 0},
        {L"@property x { syntax: '*' }", {-1}, 10, 11},
        {L"@supports { p { x: 1 } }", {2019070607}, 10, 11},
        {L"@supports /* c */ { p { x: 1 } }", {2019070607}, 18, 19},
        {L"@scope (.a) to .b { p { x: 1 } }", {2024032900, 390}, 15, 17},
        {L"@scope { p { x: 1 } } @scope to (.b) { p { x: 1 } }", {}, 0, 0},
        {L"@media screen and (color) or (hover: hover) { p { x: 1 } }", {2019022504}, 26, 28},
        {L"@media (min-hover) { p { x: 1 } }", {2010020202, 2010020303}, 8, 17},
        // The old browser hack before the ')' is no part of the value.
        {L"@media screen and (min-width: 0\\0) { p { x: 1 } }", {}, 0, 0},
    };
    for (const PlacedCase &c : cases)
        expectPlaced(c, true);
    Parse families;
    families.run(L"@font-feature-values Font   One, \"Font Two\" { @styleset { nice: 12 } }");
    EXPECT_EQ(families.reporter.families, (std::vector<std::wstring>{L"Font One", L"Font Two"}));
    EXPECT_TRUE(families.reporter.ids().empty());

    Parse grammars;
    grammars.run(L"@position-try --a { top: 0 } @scroll-timeline t { x: 1 } @layer x.y, z;");
    ASSERT_EQ(grammars.reporter.preludes.size(), 3u);
    EXPECT_EQ(grammars.reporter.preludes[0].grammar, StyleReporter::Prelude::positionTryName);
    EXPECT_EQ(grammars.reporter.preludes[1].grammar, StyleReporter::Prelude::timelineName);
    EXPECT_EQ(grammars.reporter.preludes[2].grammar, StyleReporter::Prelude::layerNames);
    EXPECT_EQ(grammars.reporter.preludes[2].begin, 64u);
    EXPECT_EQ(grammars.reporter.preludes[2].end, 70u);
}

TEST(StyleAtRules, StatementAtRulesAndTheirOrder)
{
    struct Case {
        const wchar_t *sheet;
        std::vector<int32_t> ids;
    } cases[] = {
        {L"@charset \"UTF-8\"; p { x: 1 }", {}},
        {L" @charset \"UTF-8\";", {-1}},                // not at the very start
        {L"@charset 'UTF-8';", {2010010800}},           // single quotes
        {L"@CHARSET \"UTF-8\";", {2010010800}},         // capitals
        {L"@charset \"ISO-8859-1\";", {2022121400}},    // the document's code page is unknown
        {L"@charset \"nonsense\";", {-1, 2022121400}},  // unknown charset
        {L"@charset \"UTF-8\"", {-1}},                  // no semicolon
        {L"@charset;", {2010010800, -1}},               // no name
        {L"p { x: 1 } @import \"a.css\";", {2022071500}},
        {L"@media print { } @import \"a.css\";", {2010020400, 2022071500}},
        {L"@charset \"UTF-8\"; @layer a, b; @import url(a.css) layer(b); p { x: 1 }", {}},
        {L"@namespace url(x); @import \"a.css\";", {2010010801}},
        // @layer statements may stand before @import and @namespace, but not after either.
        {L"@layer a; @namespace url(x);", {}},
        {L"@charset \"UTF-8\"; @layer a; @layer b, c; @import \"a.css\"; @namespace url(x);", {}},
        {L"@import \"a.css\"; @layer a; @namespace url(x);", {2010010802}},
        {L"@namespace url(x); @layer a; @namespace q url(y);", {2010010802}},
        {L"@layer a { p { x: 1 } } @namespace url(x);", {2010010802}},
        {L"@layer a; @media print { } @namespace url(x);", {2010020400, 2010010802}},
        {L"p { x: 1 } @namespace url(x);", {2010010802}},
        {L"@charset \"UTF-8\"; @import \"a\"; @namespace url(x); @namespace q url(y);", {}},
        // No semicolon before the next rule: "p" is read as the media list.
        {L"@import url(a.css) p { x: 1 }", {2019022601, -1, 2014100211}},
        {L"@import\"a.css\";", {-1}},            // no space
        {L"@import foo.css; p { x: 1 }", {-1}},  // neither url() nor string
        {L"@import url(a.css) supports(display: grid) layer(b);", {2022121202}},
        {L"@import url(a.css) and screen;", {-1}},
        {L"@import url(a.css) layer supports(display: grid) screen;", {}},
        {L"@namespace;", {525}},
        {L"@namespace q;", {525}},
        {L"@phonetic-alphabet \"ipa\"; @phonetic-alphabet \"x\";", {2021073002, 2009120915}},
        {L"@phonetic-alphabet;", {524, 2021073002}},
        {L"@layer a, b;", {}},
        {L"@layer a, b { p { x: 1 } }", {2022071402}},
        {L"@layer;", {2022071401}},
        {L"@layer { p { x: 1 } } @layer a { p { x: 1 } }", {}},
        // A nested rule does not start the sheet's counts again.
        {L"a { color: red; b { } } @import \"x.css\";", {2014102701, 2022071500}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(atRuleIds(c.sheet), c.ids) << narrow(c.sheet);

    // The @import URL is a link, its string form too; @namespace judges its url() and links nothing.
    Parse links;
    links.run(L"@import url(a.css); @import 'b.css' screen; @namespace url(n);");
    ASSERT_EQ(links.reporter.urls.size(), 3u);
    EXPECT_EQ(links.reporter.urls[0].kind, L"import");
    EXPECT_EQ(links.reporter.urls[1].kind, L"link");
    EXPECT_EQ(links.reporter.urls[1].begin, 29u);
    EXPECT_EQ(links.reporter.urls[1].end, 34u);
    EXPECT_EQ(links.reporter.urls[2].kind, L"namespace");

    Parse prefixes;
    prefixes.run(L"@namespace svg url(http://www.w3.org/2000/svg); svg|a { x: 1 }");
    EXPECT_TRUE(prefixes.sheet.isNamespacePrefixKnown(L"svg"));
    EXPECT_EQ(prefixes.reporter.find(2010010803), nullptr);  // no undeclared prefix

    // The charset against the document's code page and the HTTP header's charset.
    Parse charset;
    charset.reporter.codePage = 65001;
    charset.run(L"@charset \"ISO-8859-1\";");
    EXPECT_EQ(charset.reporter.ids(), (std::vector<int32_t>{2022121300, 2022121400}));
    Parse header;
    header.reporter.header = L"windows-1252";
    header.run(L"@charset \"utf-8\";");
    EXPECT_EQ(header.reporter.ids(), std::vector<int32_t>{2011021703});
}

TEST(StyleAtRules, PastTheMessageLimitABlockIsSteppedOverWhole)
{
    // The limit is met just after the support note, when the block is to be read: its content
    // must not be taken for rules of the sheet.
    Parse p;
    p.reporter.limitOnceAfterReport = true;
    p.reporter.notes = true;
    p.run(L"@starting-style { .e { x: 0 } } b { z: 2 }");
    EXPECT_EQ(p.selectors(), L"[b]");
    EXPECT_EQ(p.reporter.ids(), std::vector<int32_t>{2023121806});
}

TEST(StyleAtRules, HostileAtRulesEndInLinearTime)
{
    struct Case {
        std::wstring text;
        size_t declarations;
    } cases[] = {
        {repeated(L"@import \"a.css\";", 10000) + L"p{x:1}", 1},
        {repeated(L"@layer a;", 10000) + L"p{x:1}", 1},
        {repeated(L"@foo;", 10000) + L"p{x:1}", 1},
        {L"@media " + std::wstring(1000000, L'a') + L" { p { x: 1 } }", 1},
        {L"@import url(" + std::wstring(1000000, L'(') + L");", 0},
        {repeated(L"@media x {", 100000), 0},
        {repeated(L"@supports (", 100000), 0},
        {repeated(L"@scope (", 100000), 0},
        // Every block closed by a '}' indented deeper than its opening line: each look-ahead
        // for the block's own '}' ends at the next statement.
        {repeated(L"@media x {\n  p { x: 1 }\n    }\n", 20000), 20000},
        {L"@media x {\n" + repeated(L"  @media y {\n    p { x: 1 }\n        }\n", 20000) + L"}", 20000},
    };
    for (const Case &c : cases) {
        Parse p;
        p.run(c.text.c_str());
        EXPECT_EQ(p.sheet.declarationCount(), c.declarations) << narrow(c.text.substr(0, 12));
    }
}
