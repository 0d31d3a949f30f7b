// The at-rules of a style sheet: the name is read and recognised, the prelude checked, and the
// block read by the parser in the at-rule's context. Unknown at-rules are reported and skipped.
// The order rules of @charset, @import and @namespace read the counts of StyleAtRuleCounts.
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/QueryGrammar.h"
#include "css/syntax/StyleScanner.h"
#include "css/syntax/StyleSheetParser.h"
#include "css/syntax/StyleTextReaders.h"
#include "text/CharsetNames.h"
#include "text/CodePages.h"
#include "vocab/AtRuleNames.h"
#include "vocab/VendorPrefixes.h"

namespace {

using Ctx = StyleDeclContext;
using Counts = StyleAtRuleCounts;

// Compared with a counter just raised: with ++n <= 3 the first three at-rules of a kind get the
// note and the fourth does not.
constexpr int kShownUpTo3 = 3;

// The media grammar's reports, placed in the sheet's text.
class PreludeReporter : public StyleReporter {
public:
    using StyleReporter::engineError;
    using StyleReporter::report;

    // sheet: the text whose characters begin and end count, which the reporter's offsets are of.
    PreludeReporter(StyleReporter &to, std::wstring_view sheet, QueryValueMemo &memo, size_t begin, size_t end)
        : to(to), sheet(sheet), memo(memo), begin(begin), end(end)
    {}

    // Shifts the place from the prelude to the sheet: with begin at 40, offset 3 becomes 43. A
    // place left at npos stands for the whole prelude, from begin to end.
    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        return to.reportWithId(message, id, args, parts, at(place.begin, begin), at(place.end, end));
    }
    // A null text goes on as an empty one, because neither a string nor a view may be built from a
    // null pointer. Of the words only text1 is passed on.
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        to.engineError(number, words.text1 != nullptr ? words.text1 : L"", at(place.begin, begin), at(place.end, end));
    }
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override { return to.bumpCounter(name, delta); }
    // Only the questions listed here reach the real reporter. For a query grammar the others are
    // answered with no, so a new check that depends on another question needs its case added here.
    bool holds(StyleRunQuestion question) const override
    {
        switch (question) {
        case StyleRunQuestion::referenceLinks:
        case StyleRunQuestion::standardsCompliant:
        case StyleRunQuestion::compatibilityNotes:
        case StyleRunQuestion::accessibilityChecking:
        case StyleRunQuestion::ampDocument: return to.holds(question);
        default: return false;
        }
    }
    StyleAccessibilityOptions accessibilityOptions() const override { return to.accessibilityOptions(); }
    std::wstring supportNote(const wchar_t *feature) override { return to.supportNote(feature); }
    void recordVendorName(std::wstring_view name) override { to.recordVendorName(name); }
    // The grammar's own last argument is dropped in favour of the member container, which the
    // at-rule's reader sets before the check starts.
    void checkQueryFunction(size_t b, size_t e, bool supports, bool) override
    {
        to.checkQueryFunction(begin + b, begin + e, supports, container);
    }
    // Only property names are looked up; for names of another kind the answer is no.
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override
    {
        return kind == StyleNameKind::property && to.isKnownPropertyName(name);
    }
    std::wstring suggestMediaFeature(std::wstring_view name) override { return to.suggestMediaFeature(name); }
    // Asks about the sheet instead of the text passed in, so that messages land in the right
    // place, then shifts the answer back: with begin at 40, the range 10 to 14 is asked as 50 to
    // 54, and an answer of 54 returns as 14. It relies on the prelude having the same length as
    // its range in the sheet.
    bool recogniseQueryValue(QueryValueKind kind, std::wstring_view, size_t b, size_t e, size_t &taken) override
    {
        if (!to.recogniseQueryValue(kind, sheet, begin + b, begin + e, taken))
            return false;
        // An npos must stay as it is: less begin it would look like an ordinary, very large
        // offset.
        if (taken != std::wstring_view::npos)
            taken -= begin;
        return true;
    }
    // No message can come from here, so the offsets stay those of the passed text and the answer
    // may come from the sheet's memo.
    size_t recogniseQuietly(QueryValueKind kind, std::wstring_view text, size_t b, size_t e) override
    {
        return memo.recognise(kind, text, b, e);
    }

    // The condition is a container's: its style() functions know it.
    bool container = false;

private:
    size_t at(size_t offset, size_t whole) const { return offset == std::wstring_view::npos ? whole : begin + offset; }

    // Nothing here is owned. An adapter is a local of the method that checks one prelude, and must
    // not outlive the reporter, the text or the memo.
    StyleReporter &to;
    std::wstring_view sheet;
    QueryValueMemo &memo;
    size_t begin, end;
};

// Numbered as in dispatch(): @container, @layer, @media, @scope and @supports. @starting-style is
// left out because readStartingStyle() hands over the enclosing rule itself.
bool isConditionalGroup(int kind)
{
    return kind == 6 || kind == 24 || kind == 25 || kind == 49 || kind == 53;
}

// Names a counter style may not take, besides the CSS-wide keywords.
const wchar_t *const kReservedCounterStyleNames[] = {
    L"default", L"inherit", L"initial", L"revert",          L"revert-layer",      L"unset", L"decimal",
    L"disc",    L"square",  L"circle",  L"disclosure-open", L"disclosure-closed", L"none",  nullptr};

// Like the other name lists here it ends in nullptr, which is where isOneOfNoCase() stops.
const wchar_t *const kDocumentFunctions[] = {L"url", L"url-prefix", L"domain", L"media-document", L"regexp", nullptr};

// Compared with the name after its vendor prefix is removed, so prefixed spellings of these pass
// as well.
const wchar_t *const kAmpAtRules[] = {L"font-face", L"keyframes", L"media", L"page", L"supports", nullptr};

// The list must end in nullptr, as no length is passed. An empty list gives false.
bool isOneOfNoCase(std::wstring_view word, const wchar_t *const *list)
{
    for (; *list != nullptr; ++list) {
        if (equalsAsciiNoCase(word, *list))
            return true;
    }
    return false;
}

// Refuses control characters, which a decoded escape can produce. An empty text passes, so the
// caller tests for that separately.
bool isPrintable(std::wstring_view text)
{
    for (wchar_t c : text) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

}  // namespace

// Reads one at-rule and is then discarded. read() finds the name and leaves p behind it,
// dispatch() picks a method by that name, and the method moves p over the prelude and usually ends
// in parseBlock() or endStatement(). For a recognised at-rule the caller's cursor is then set from
// p, so each method has to leave p where the enclosing parser should go on.
class StyleAtRuleReader {
public:
    StyleAtRuleReader(StyleSheetParser &parser, StyleParseArgs &parent, bool nested)
        : parser(parser), a(parent), nested(nested), t(parent.styles->getString()), limit(parent.limit)
    {}

    void read();

private:
    StyleReporter &rep() { return parser.reporter; }
    Counts &counts() { return parser.counts; }
    // Built anew at each call, so it follows limit while nextPreludeToken() has it lowered.
    const StyleText text() const { return StyleText{t, limit}; }

    // ---- Reading ----
    size_t skipSpace(size_t p) const
    {
        while (p < limit && isCssWhiteSpace(t[p]))
            ++p;
        return p;
    }
    // Repeats until a pass moves nothing, so that any run of white space and comments is passed,
    // in whatever order they come.
    size_t skipSpaceAndComments(size_t p)
    {
        for (;;) {
            const size_t before = p;
            skipStyleComment(text(), p, nullptr, nullptr, commentSkipSpaceAfter | commentMoveOnSpace, rep());
            if (p == before)
                return p;
        }
    }
    // For a blank range the result is begin, which is why callers test end > begin to learn
    // whether a prelude holds anything.
    size_t trimEnd(size_t begin, size_t end) const
    {
        while (end > begin && isCssWhiteSpace(t[end - 1]))
            --end;
        return end;
    }
    size_t scanName(size_t p) const;
    void keepName(std::wstring_view decoded);
    size_t skipNameChars(size_t p) const;
    size_t preludeEnd(size_t p);
    size_t notationEnd(size_t open);
    bool isFunctionAt(size_t p, const wchar_t *name) const;
    size_t urlAt(size_t p);

    // The at-rule's name with its '@': where a rule without selectors made for it is placed.
    StyleSpan nameSpan() const
    {
        return StyleSpan{static_cast<uint32_t>(at), static_cast<uint32_t>(at + 1 + nameLength)};
    }

    // ---- Messages ----
    int32_t atRule(CheckMessage message, const CheckArgs &args = {}) { return atRuleParts(message, args, {}); }
    int32_t atRuleParts(CheckMessage message, const CheckArgs &args, CheckParts parts)
    {
        return rep().report(message, args, parts, at, at + 1 + nameLength);
    }
    // A note with the browser-support note of the feature.
    void supportNote(CheckMessage message, const wchar_t *feature)
    {
        // Held in a local so that the pointer put into the arguments stays valid while the message
        // is reported.
        const std::wstring note = rep().supportNote(feature);
        atRule(message, {.text1 = note.c_str()});
    }
    // Raises the counter as it asks, so it may be asked once for an at-rule. It stands on the left
    // of an && for the same reason: the at-rule is counted even when its note is not wanted.
    bool first(int counter) { return ++counts()[counter] == 1; }

    // ---- Dispatch ----
    bool dispatch();
    void reportUnknown();
    void checkAmp();
    void parseBlock(Ctx kind, bool braced, StyleRule *rule = nullptr, uint32_t flags = 0);
    size_t ruleAfterPrelude(size_t begin, size_t end);
    // Stays npos unless readMedia() infers a missing brace; parseBlock() hands it on to the parse
    // of the block.
    size_t lostBrace = std::wstring_view::npos;  // where the block's '{' is missing
    void readMarginRule(Ctx kind);

    // ---- Block at-rules ----
    void readMedia();
    void readContainer();
    void readSupports();
    void readDocumentList(bool families);
    void readKeyframes();
    void readCounterStyle();
    void readFontFace();
    void readCheckedPrelude(StyleReporter::Prelude grammar);
    void readScope();
    void checkImportConditions(size_t begin, size_t end);
    void checkLayerFunction(size_t begin, size_t end);
    // The next token of [q, end) after white space and comments: a function notation, a
    // parenthesised run, a quoted string, a word or one character; false at the end.
    bool nextPreludeToken(size_t &q, size_t end, size_t &tokenBegin, size_t &tokenEnd);
    bool isKeywordToken(size_t begin, size_t end, const wchar_t *word) const;
    bool isFunctionToken(size_t begin, size_t end, const wchar_t *fn) const;
    void reportLeftover(size_t begin, size_t end);
    void readProperty();
    void readStartingStyle();
    void readViewport();

    // ---- Statement at-rules ----
    void checkPosition(int code);
    bool readSpaceAfterName();
    bool readUrlOrString(bool import);
    void endStatement(bool wellFormed);
    void readCharset();
    void readImport();
    void readNamespace();
    void readPhoneticAlphabet();
    void readLayer();

    StyleSheetParser &parser;
    StyleParseArgs &a;
    const bool nested;
    const wchar_t *t;
    // Not const, because nextPreludeToken() lowers it for the length of one call and restores it.
    size_t limit;
    size_t at = 0;         // the '@'
    size_t nameStart = 0;  // the name as written
    size_t nameEnd = 0;
    // The name with its escapes decoded and its vendor prefix kept, NUL-ended: in shortName
    // (nearly every name fits), else in longName.
    const wchar_t *name = L"";
    size_t nameLength = 0;
    // Room for 31 characters and the NUL. As name may point into this array, a copy of the reader
    // would still point into the one it was copied from.
    wchar_t shortName[32];
    std::wstring longName;
    // A view of the tail of name's buffer, so it is NUL-ended too, and invalid once keepName()
    // runs again.
    std::wstring_view dispatchName;  // without a known vendor prefix
    // As splitVendorPrefix() answers; read() takes 1 to 9 as known prefixes and cuts only those
    // off.
    int32_t prefixKind = 0;
    size_t p = 0;  // the position pointer
};

// A fresh reader for each at-rule, so no position or name carries over from the one before. An
// exception is thrown on with this function's number in front of its text, which shows the way it
// came.
void StyleSheetParser::checkStyleAtRule(StyleParseArgs &a, bool nested)
{
    try {
        StyleAtRuleReader(*this, a, nested).read();
    } catch (const Exception &e) {
        StrStore text(L"20110411109: ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}

// ---- The name ----

size_t StyleAtRuleReader::skipNameChars(size_t q) const
{
    while (q < limit) {
        const wchar_t c = t[q];
        if (c == L'\\' && isValidCssEscape(t + q)) {
            const wchar_t *r = t + q;
            skipCssEscape(r);
            // skipCssEscape() is given no limit, so an escape cut off by the end of the range
            // could carry q past it.
            q = std::min(static_cast<size_t>(r - t), limit);
        } else if (isStyleNameChar(c)) {
            ++q;
        } else {
            break;
        }
    }
    return q;
}

// Answers q itself when no name starts there. A hyphen alone does not make one: for "-webkit-x"
// the w after it decides and the whole name is taken, while "-1" gives an empty name.
size_t StyleAtRuleReader::scanName(size_t q) const
{
    size_t r = q;
    if (r < limit && t[r] == L'-')
        ++r;
    if (r >= limit)
        return q;
    const bool start = isStyleNameStart(t[r]) || (t[r] == L'\\' && isValidCssEscape(t + r));
    return start ? skipNameChars(r) : q;
}

void StyleAtRuleReader::keepName(std::wstring_view decoded)
{
    wchar_t *room = shortName;
    // The NUL needs a place as well: 31 characters go into shortName, 32 into longName.
    if (decoded.size() >= std::size(shortName)) {
        longName.assign(decoded);
        room = longName.data();
    } else {
        std::copy(decoded.begin(), decoded.end(), shortName);
        shortName[decoded.size()] = 0;
    }
    name = room;
    nameLength = decoded.size();
}

void StyleAtRuleReader::read()
{
    // When no '@' follows, the cursor moves over the white space and nothing is reported; the
    // caller has to deal with the character found.
    p = skipSpace(a.cursor);
    if (p >= limit || t[p] != L'@') {
        a.cursor = p;
        return;
    }
    at = p;
    // White space between '@' and the name is accepted, so "@ media" is still read as a media
    // rule. The count is kept for the message given after a successful dispatch.
    nameStart = skipSpace(at + 1);
    const size_t spaces = nameStart - at - 1;
    nameEnd = scanName(nameStart);
    const std::wstring_view written(t + nameStart, nameEnd - nameStart);
    const bool escaped = written.find(L'\\') != std::wstring_view::npos;
    if (escaped) {
        // The lookup needs the decoded name: "\6d edia" is media. Places in messages still come
        // from nameStart and nameEnd, which count the characters as written.
        CssString unescaped{std::wstring(written).c_str()};
        unescaped.unescape();
        keepName(std::wstring_view(unescaped.getString(), unescaped.length()));
    } else {
        keepName(written);
    }
    const std::wstring_view decoded(name, nameLength);
    const wchar_t *rest = nullptr;
    prefixKind = splitVendorPrefix(name, &rest);
    dispatchName = decoded;
    // For "-webkit-keyframes" rest points 8 characters in, leaving "keyframes". An unknown prefix
    // stays on, so that such a name is not taken for the standard at-rule.
    if (prefixKind >= 1 && prefixKind <= 9 && rest != nullptr)
        dispatchName.remove_prefix(static_cast<size_t>(rest - name));

    if (escaped && rep().bumpCounter(L"cssatrulenamecontainsescapedchar_msgcount") <= kShownUpTo3) {
        const std::wstring writtenText(written);
        // The decoded name is shown as an example only when it can be printed; otherwise the
        // message goes out without words.
        if (!decoded.empty() && !written.empty() && isPrintable(decoded))
            rep().report(CheckMessage::noteEscapedAtRuleName, {.text1 = name, .text2 = writtenText.c_str()},
                         {L"example"}, nameStart, nameEnd);
        else
            rep().report(CheckMessage::noteEscapedAtRuleName, {}, {}, nameStart, nameEnd);
    }
    // Counted before the name is looked up, so at-rules that turn out to be unknown are in the
    // count too.
    counts().addAtRule();
    if (rep().ampDocument())
        checkAmp();
    // Each method called by dispatch() starts reading at p, so it has to stand behind the name by
    // now.
    p = nameEnd;
    // reportUnknown() sets the cursor itself, past the whole at-rule, so p must not overwrite it.
    if (!dispatch()) {
        reportUnknown();
        return;
    }
    if (spaces > 0)
        rep().report(CheckMessage::cssAtRuleSpaceAfterAt, {}, {}, at + 1, nameStart);
    // The cursor ends behind the name at the least, so the enclosing parser cannot meet the same
    // '@' again.
    a.cursor = std::max(p, nameEnd);
}

void StyleAtRuleReader::checkAmp()
{
    if (isOneOfNoCase(dispatchName, kAmpAtRules))
        return;
    const std::wstring shown = L"@" + std::wstring(dispatchName);
    rep().report(equalsAsciiNoCase(dispatchName, L"import") ? CheckMessage::cssImportNotInAmp
                                                            : CheckMessage::cssAtRuleNotInAmp,
                 {.text1 = shown.c_str()}, {}, nameStart, nameEnd);
}

// The first test that fits decides, so one message at most is given. The tests use the name as
// written, with its prefix and escapes, and not dispatchName.
void StyleAtRuleReader::reportUnknown()
{
    const std::wstring shown(t + at, nameEnd - at);
    const CheckArgs args{.text1 = shown.c_str()};
    const std::wstring afterAt = shown.substr(1);
    auto report = [&](CheckMessage message, CheckParts parts) { rep().report(message, args, parts, at, nameEnd); };
    // Nothing stands between the '@' and what follows, as in "@{".
    if (nameEnd == at + 1) {
        report(CheckMessage::cssAtRuleUnknown, {L"missing"});
    } else if (CssString(afterAt.c_str()).getVendorPrefixKind(nullptr) != 0) {
        report(CheckMessage::cssAtRuleProprietary, {});
    } else if (equalsAsciiNoCase(afterAt.c_str(), L"apply")) {
        if (rep().bumpCounter(L"css_at_rule_ignored_tailwind_apply_msgcount") <= kShownUpTo3)
            report(CheckMessage::cssAtRuleApplyIgnored, {});
    } else if (equalsAsciiNoCase(afterAt.c_str(), L"tailwind")) {
        report(CheckMessage::cssAtRuleTailwindIgnored, {});
    } else if (equalsAsciiNoCase(afterAt.c_str(), L"custom-media")) {
        // A draft no browser ships: ignored, but not misspelt.
        report(CheckMessage::cssAtRuleCustomMediaUnsupported, {});
    } else if (a.context == Ctx::page) {
        report(CheckMessage::cssAtRuleUnknown, {L"unknown", L"page", L"links-page"});
    } else {
        report(CheckMessage::cssAtRuleUnknown, {L"unknown", L"misspelled"});
    }
    // Skipping starts from the '@' again and takes the at-rule's block with it, so that the rules
    // inside are not read as rules of the sheet. The max keeps the cursor from falling back into
    // the name.
    a.cursor = std::max(skipAtRuleRest(t, at, limit, rep()), nameEnd);
}

// False means that the at-rule is unknown; read() then reports and skips it. With true, p stands
// behind what was read.
bool StyleAtRuleReader::dispatch()
{
    if (dispatchName.empty())
        return false;
    // Recognised by its name, ahead of the lookup by id, and so without a number in the switch
    // below.
    if (equalsAsciiNoCase(dispatchName, L"phonetic-alphabet")) {
        readPhoneticAlphabet();
        return true;
    }
    // The name ends where name does, in a NUL.
    const int32_t kind = getAtRuleIdByName(dispatchName.data());
    // A decoded escape can put white space into a name. Such a name is refused even if the lookup
    // gives an id.
    if (kind == 0 || dispatchName.find_first_of(L" \t\n\r\f") != std::wstring_view::npos)
        return false;
    // For these ids the number of the at-rule is also that of its context, so one cast replaces a
    // case for each of them.
    if ((kind >= 11 && kind <= 17) || (kind >= 30 && kind <= 45)) {
        readMarginRule(static_cast<Ctx>(kind));
        return true;
    }
    switch (kind) {
    case 4: readCharset(); break;
    case 5:
        if (first(Counts::colorProfiles))
            supportNote(CheckMessage::cssColorProfileNote, L"@color-profile");
        p = skipSpaceAndComments(p);
        while (p < limit && t[p] != L'{')
            ++p;
        readMarginRule(Ctx::colorProfile);
        break;
    case 6: readContainer(); break;
    case 7: readCounterStyle(); break;
    case 8:
        if (first(Counts::documents))
            supportNote(CheckMessage::cssDocumentNote, L"@document");
        readDocumentList(false);
        readMarginRule(Ctx::document);
        break;
    case 9:
        if (first(Counts::fontFeatureValues) && rep().compatibilityNotes())
            supportNote(CheckMessage::cssFontFeatureValuesNote, L"@font-feature-values");
        readDocumentList(true);
        readMarginRule(Ctx::fontFeatureValues);
        break;
    case 19: readFontFace(); break;
    case 20:
        if (first(Counts::fontPaletteValues) && rep().compatibilityNotes())
            supportNote(CheckMessage::cssFontPaletteValuesNote, L"@font-palette-values");
        p = preludeEnd(p);
        parseBlock(Ctx::fontPaletteValues, true);
        break;
    case 21:
        if (++counts()[Counts::functions] <= kShownUpTo3)
            atRule(CheckMessage::cssFunctionNote);
        p = skipSpaceAndComments(p);
        while (p < limit && t[p] != L'{') {
            const size_t before = p;
            if (t[p] == L'/')
                p = skipSpaceAndComments(p);
            if (p == before)
                ++p;
        }
        readMarginRule(Ctx::function);
        break;
    case 22: readImport(); break;
    case 23: readKeyframes(); break;
    case 24: readLayer(); break;
    case 25: readMedia(); break;
    case 26: readNamespace(); break;
    case 28:
        ++counts()[Counts::pages];
        readMarginRule(Ctx::page);
        break;
    case 47:
        if (first(Counts::positionTries) &&
            supportNoteGiven(CheckMessage::cssPositionTryNote, rep().compatibilityNotes()))
            supportNote(CheckMessage::cssPositionTryNote, L"@position-try");
        // The outcome of the check is not asked for: the block is read whether the name was good
        // or not.
        readCheckedPrelude(StyleReporter::Prelude::positionTryName);
        readMarginRule(Ctx::positionTry);
        break;
    case 48: readProperty(); break;
    case 49:
        if (++counts()[Counts::scopes] <= kShownUpTo3 &&
            supportNoteGiven(CheckMessage::cssScopeNote, rep().compatibilityNotes()))
            supportNote(CheckMessage::cssScopeNote, L"@scope");
        readScope();
        parseBlock(Ctx::scope, true);
        break;
    case 50:
        if (++counts()[Counts::scrollTimelines] <= kShownUpTo3)
            atRule(CheckMessage::cssScrollTimelineNote);
        readCheckedPrelude(StyleReporter::Prelude::timelineName);
        parseBlock(Ctx::scrollTimeline, true);
        break;
    case 51:
    // Both ids lead to the same method, which tells the two forms apart by nested and not by the
    // id.
    case 52: readStartingStyle(); break;
    case 53: readSupports(); break;
    case 54:
        ++counts()[Counts::viewTransitions];
        readMarginRule(Ctx::viewTransition);
        break;
    case 55: readViewport(); break;
    // An id that the lookup knows but that has no case here is treated like an unknown name.
    default: return false;
    }
    return true;
}

// ---- Blocks ----

void StyleAtRuleReader::parseBlock(Ctx kind, bool braced, StyleRule *rule, uint32_t flags)
{
    // In a style rule's block (CSS nesting) a conditional group holds declarations of that rule.
    if (nested && a.rule != nullptr && isConditionalGroup(static_cast<int>(kind))) {
        rule = a.rule;
        flags |= parseDeclarationsOnly;
        braced = true;
    }
    // The block gets arguments of its own, starting at p; its end comes back in inner.cursor.
    StyleParseArgs inner(*a.styles, p, limit, rule, kind, flags);
    inner.atname = name;
    inner.parent = &a;
    // Only the lowest bit passes from the enclosing block to this one.
    inner.inherited = a.inherited & 0x1;
    inner.nesting = a.nesting;
    inner.braced = braced;
    inner.lostBraceAt = lostBrace;
    // Holds one level of nesting until this method returns, so that deep nesting is bounded. It
    // tests false when no level could be had.
    StyleNesting::Level level(parser.nesting, StyleReporter::Nesting::blocks, at, at + 1);
    // Past the message limit the parser reads nothing more: the block is stepped over whole, so
    // that its content is not taken for rules of the enclosing block.
    if (!level || rep().messageLimitReached()) {
        p = skipAtRuleRest(t, p, limit, rep());
        return;
    }
    parser.parse(inner);
    // p may only move forward, even if the inner parse stopped without reading anything.
    p = std::max(p, inner.cursor);
}

// Serves more than page margins: @page, @property, @function, @counter-style and others end here
// once their prelude is read. The context decides about notes, about a rule without selectors, and
// about how the block is opened.
void StyleAtRuleReader::readMarginRule(Ctx kind)
{
    const int k = static_cast<int>(kind);
    // The margin at-rules share one counter, so three notes are given for all of them together.
    if (k >= 30 && k <= 45 && rep().bumpCounter(L"css_page_margin_atrule_compat_msgcount") <= kShownUpTo3)
        atRule(CheckMessage::cssMarginAtRuleNote);
    // dispatch() has raised this counter already, so 1 means the first one. Using first() here
    // would count the at-rule twice.
    if (k == 54 && counts()[Counts::viewTransitions] == 1)
        atRule(CheckMessage::cssViewTransitionNote);
    p = skipSpace(p);
    StyleRule *rule = nullptr;
    // The blocks of these kinds get a rule of their own, made without selectors and placed at the
    // at-rule's name. For the other kinds rule stays null, unless parseBlock() puts the enclosing
    // rule in its place.
    if (k == 5 || k == 7 || k == 9 || k == 21 || k == 48 || k == 54) {
        // Serves addStyleRule() alone, telling it the position and the context; parseBlock()
        // builds separate arguments for the block.
        StyleParseArgs owner(*a.styles, p, limit, nullptr, kind, 0);
        rule = parser.addStyleRule(&owner, *a.styles, nameSpan(), StyleRule::createdWithoutSelectors);
    }
    // @page reads its page selectors and its block as one rule; every other kind opens a block.
    parseBlock(kind, k != 28, rule);
}

// Callers look at the character found there, '{' or ';', to tell a block from a statement, and
// have to compare with limit before they do.
size_t StyleAtRuleReader::preludeEnd(size_t q)
{
    return styleStatementEnd(t, q, limit, rep());
}

// The name given must be in lower case, since only the text is lowered. White space before the '('
// is allowed: "URL (" matches url.
bool StyleAtRuleReader::isFunctionAt(size_t q, const wchar_t *fn) const
{
    for (; *fn != 0; ++fn, ++q) {
        if (q >= limit || asciiToLower(t[q]) != *fn)
            return false;
    }
    q = skipSpace(q);
    return q < limit && t[q] == L'(';
}

// The end of the function notation whose '(' is at open (after its ')'), or limit.
size_t StyleAtRuleReader::notationEnd(size_t open)
{
    FunctionNotationMemo memo;
    // A 0 means that no end was found. The notation then runs to limit, so an unclosed '(' takes
    // the rest of the text with it.
    const size_t end = readFunctionNotation(text(), open, notationQuiet, memo);
    return end != 0 ? end : limit;
}

// A url() notation at q: its end, or q when there is none.
size_t StyleAtRuleReader::urlAt(size_t q)
{
    if (!isFunctionAt(q, L"url"))
        return q;
    // The unquoted form is tried first, because its address is raw text in which the usual
    // matching of brackets and quotes does not apply. An answer of q means that the argument has
    // another form, such as a quoted string.
    const size_t unquoted = unquotedUrlEnd(t, q, limit);
    if (unquoted != q)
        return unquoted;
    // 3 is the length of "url". The white space is skipped again because isFunctionAt() allows it
    // before the '('.
    return notationEnd(skipSpace(q + 3));
}

void StyleAtRuleReader::readMedia()
{
    ++counts()[Counts::media];
    const size_t begin = skipSpace(p);
    p = preludeEnd(p);
    size_t end = trimEnd(begin, p);
    // A rule's selector on the prelude's last line, a declaration after its '{': the at-rule's
    // '{' is missing where the line before ends, and its block starts with that rule.
    if (const size_t rule = nested || p >= limit || t[p] != L'{' || !parser.holdsCloserTooMany(a)
                                ? std::wstring_view::npos
                                : ruleAfterPrelude(begin, end);
        rule != std::wstring_view::npos) {
        // Take "@media print", then on the next line ".a { color: red }". The prelude was first
        // read as both "print" and ".a"; now it ends behind "print", lostBrace is the offset of
        // its "t", and p goes back to ".a", so the block starts with that rule. The rule found
        // lies behind begin, which is no white space, so end - 1 stays inside the prelude.
        end = trimEnd(begin, rule);
        lostBrace = end - 1;
        p = rule;
    }
    if (end > begin) {
        // The old browser hack "(min-width: 0\0)" is read as it is in declaration values: the
        // "\0" or "\9" before the ')' is none of the value, outside standards mode.
        std::wstring prelude(t + begin, end - begin);
        // Works on a copy, as the sheet's text must stay as written.
        for (size_t i = 0; !rep().standardsCompliant() && i + 2 < prelude.size(); ++i) {
            if (prelude[i] != L'\\' || (prelude[i + 1] != L'0' && prelude[i + 1] != L'9'))
                continue;
            size_t j = i + 2;
            while (j < prelude.size() && isCssWhiteSpace(prelude[j]))
                ++j;
            if (j < prelude.size() && prelude[j] == L')') {
                // Two spaces replace the two characters, so the copy keeps its length and the
                // adapter's offsets still fit the sheet: "0\0)" becomes "0  )".
                prelude[i] = prelude[i + 1] = L' ';
                rep().addResultCounter(16);
            }
        }
        PreludeReporter adapter(rep(), std::wstring_view(t, limit), parser.queryValues, begin, end);
        checkMediaQueryList(prelude, 1, adapter);
    }
    // Reached for an empty prelude too, so "@media {" still has its block read.
    parseBlock(Ctx::media, true);
}

// Answers where a style rule begins inside what was read as the prelude, or npos. It guesses with
// care: the rule has to be first on its line, the query before it complete, and the parser has to
// agree that a brace is missing.
size_t StyleAtRuleReader::ruleAfterPrelude(size_t begin, size_t end)
{
    // The first word outside parentheses, not after a ',', that starts as a selector and no
    // query may: a selector list may run over lines.
    size_t rule = std::wstring_view::npos;
    uint64_t depth = 0;
    for (size_t q = begin; q < end && rule == std::wstring_view::npos; ++q) {
        const wchar_t c = t[q];
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            // A ')' without its '(' is ignored; depth has no sign and would wrap to a huge value,
            // after which no rule could be found.
            if (depth > 0)
                --depth;
        } else if (depth == 0 && q > begin && isCssWhiteSpace(t[q - 1]) &&
                   (c == L'.' || c == L'#' || c == L':' || c == L'*' || c == L'[' || c == L'&' || c == L'>') &&
                   t[trimEnd(begin, q) - 1] != L',') {
            // Only the first candidate is looked at, as the loop ends once rule is set. If it
            // fails a test below, no later one is tried.
            rule = q;
        }
    }
    size_t indent = 0;
    bool first = false;
    if (rule == std::wstring_view::npos || !parser.linePlace(a, rule, indent, first) || !first)
        return std::wstring_view::npos;
    const size_t headEnd = trimEnd(begin, rule);
    // The query before it must be whole: not cut after a ',' or a joining word.
    if (t[headEnd - 1] == L',')
        return std::wstring_view::npos;
    // Collects the last word before the rule. In "screen and" followed by a line with ".a {" it is
    // "and": the query is cut short, and a missing brace is not the likely reading.
    size_t word = headEnd;
    while (word > begin && isCssNameChar(t[word - 1]))
        --word;
    std::wstring last(t + word, headEnd - word);
    for (wchar_t &ch : last)
        ch = asciiToLower(ch);
    if (last == L"and" || last == L"or" || last == L"not" || last == L"only")
        return std::wstring_view::npos;
    return parser.missingLeftBraceAt(a, rule, limit) != std::wstring_view::npos ? rule : std::wstring_view::npos;
}

void StyleAtRuleReader::readContainer()
{
    // Every engine has shipped @container since 2023: no support note.
    const size_t begin = skipSpace(p);
    p = preludeEnd(p);
    const size_t end = trimEnd(begin, p);
    if (end > begin) {
        PreludeReporter adapter(rep(), std::wstring_view(t, limit), parser.queryValues, begin, end);
        // Has to be set before the condition is checked, because the adapter passes it on with
        // each query function.
        adapter.container = true;
        checkContainerCondition(std::wstring_view(t + begin, end - begin), adapter);
    }
    parseBlock(Ctx::container, true);
}

void StyleAtRuleReader::readSupports()
{
    if (first(Counts::supports) && rep().compatibilityNotes())
        supportNote(CheckMessage::cssSupportsNote, L"@supports");
    const size_t begin = p;
    p = preludeEnd(p);
    // Tested from directly behind the name, so a prelude that holds just a comment also counts as
    // a missing condition.
    if (parser.onlySpaceAndComments(a, begin, p)) {
        rep().report(CheckMessage::cssSupportsConditionMissing, {}, {}, p, p + 1);
    } else {
        // From here on the local first hides the method first(), which has done its work above.
        const size_t first = skipSpace(begin), last = trimEnd(first, p);
        PreludeReporter adapter(rep(), std::wstring_view(t, limit), parser.queryValues, first, last);
        // The checker's own messages name details; a false answer adds one message on the
        // condition as a whole.
        if (!checkSupportsCondition(std::wstring_view(t + first, last - first), adapter))
            rep().report(CheckMessage::supportsConditionInvalid, {}, {L"links-supports-rule"}, first, last);
    }
    parseBlock(Ctx::supports, true);
}

// The comma-separated list before the block of @document (matching functions) and of
// @font-feature-values (family names).
void StyleAtRuleReader::readDocumentList(bool families)
{
    const CheckMessage missing =
        families ? CheckMessage::cssFontFeatureValuesFamilyMissing : CheckMessage::cssDocumentFunctionMissing;
    // True at the start and after a comma, when an item has to follow. "a,,b" is reported once, at
    // the second comma, and "a, {" once, at the brace.
    bool expected = true;
    p = skipSpace(p);
    for (;;) {
        p = skipSpaceAndComments(p);
        // The character that ends the list is not consumed, because reading the block starts at p.
        if (p >= limit || t[p] == L'{' || t[p] == L';' || t[p] == L'}') {
            if (expected)
                rep().report(missing, {}, {}, p, p);
            return;
        }
        const size_t begin = p;
        if (t[p] == L',') {
            if (expected)
                rep().report(missing, {}, {}, begin, begin);
            expected = true;
            ++p;
            continue;
        }
        if (families) {
            // A family name runs to the next comma or the block: its words are one name.
            std::wstring family;
            std::wstring quotedName;
            bool quoted = false;
            while (p < limit && t[p] != L',' && t[p] != L'{' && t[p] != L';' && t[p] != L'}') {
                if (t[p] == L'"' || t[p] == L'\'') {
                    StyleSpan contents;
                    const size_t before = p;
                    if (readStyleQuoted(text(), p, &contents, nullptr, quotedMayBeAbsent, rep()) && p > before) {
                        quotedName.assign(t + contents.begin, contents.end - contents.begin);
                        family += quotedName;
                        quoted = true;
                        continue;
                    }
                    // The string could not be read. Just its quote is passed, and dropped from the
                    // name, so the loop moves on.
                    p = before + 1;
                    continue;
                }
                if (t[p] == L'/' && p + 1 < limit && t[p + 1] == L'*') {
                    p = skipSpaceAndComments(p);
                    family += L' ';
                    continue;
                }
                family += isCssWhiteSpace(t[p]) ? L' ' : t[p];
                ++p;
            }
            const size_t from = family.find_first_not_of(L' ');
            const size_t to = family.find_last_not_of(L' ');
            // True when the whole item is a single quoted string. "A  B" in quotes then keeps both
            // spaces, while the same words without quotes are collapsed to one space below.
            if (quoted && from != std::wstring::npos && family.compare(from, to + 1 - from, quotedName) == 0) {
                // A quoted name keeps its own spaces; those around it are none of it.
                family = quotedName;
            } else {
                std::wstring collapsed;
                for (wchar_t c : family) {
                    if (c == L' ' && (collapsed.empty() || collapsed.back() == L' '))
                        continue;
                    collapsed += c;
                }
                while (!collapsed.empty() && collapsed.back() == L' ')
                    collapsed.pop_back();
                family = collapsed;
            }
            // Reached for an empty quoted name, for example; no name is added then.
            if (family.empty()) {
                rep().report(missing, {}, {}, begin, begin);
            } else {
                rep().addFontFamilyName(family);
            }
            expected = false;
            continue;
        }
        // A matching function: name(...) as one token; anything else up to white space or a comma.
        size_t end = p;
        // Escapes count as part of the name only through their backslash, which is enough to find
        // the '(' behind it.
        while (end < limit && (isCssNameChar(t[end]) || t[end] == L'\\'))
            ++end;
        bool function = false;
        if (end < limit && t[end] == L'(' && end > p) {
            const std::wstring fn(t + p, end - p);
            function = isOneOfNoCase(fn, kDocumentFunctions);
            end = equalsAsciiNoCase(fn.c_str(), L"url") || equalsAsciiNoCase(fn.c_str(), L"url-prefix")
                      ? urlAt(p)
                      : notationEnd(end);
            // urlAt() knows only "url(" and answers p for "url-prefix(". Its bracket is then read
            // as that of any function, starting right behind the name; without this the item would
            // have no length.
            if (end == p)
                end = notationEnd(p + fn.size());
        } else {
            while (end < limit && !isCssWhiteSpace(t[end]) && t[end] != L',' && t[end] != L'{' && t[end] != L';' &&
                   t[end] != L'}')
                ++end;
        }
        if (!function)
            rep().report(CheckMessage::cssDocumentFunctionExpected, {}, {}, begin, end);
        // Takes at least one character, whatever the search for the end gave, so that the list
        // cannot stand still.
        p = std::max(end, begin + 1);
        expected = false;
    }
}

// An identifier or a quoted string is taken as the name. A bad or absent one is reported, and the
// block is read in either case.
void StyleAtRuleReader::readKeyframes()
{
    ++counts()[Counts::keyframes];
    p = skipSpaceAndComments(p);
    const wchar_t c = p < limit ? t[p] : 0;
    // A hyphen starts a name only before a name-start code point, a second hyphen or an escape:
    // "-" alone and "-1" are no identifiers.
    const wchar_t next = p + 1 < limit ? t[p + 1] : 0;
    const bool nameAfterDash = isStyleNameStart(next) || next == L'-' || (next == L'\\' && isValidCssEscape(t + p + 1));
    if (isStyleNameStart(c) || c == L'\\' || (c == L'-' && nameAfterDash)) {
        p = skipNameChars(p);
    } else if (c == L'"' || c == L'\'') {
        const size_t before = p;
        // An unreadable string costs one character, its quote; what follows is left for the parse
        // of the block.
        if (!readStyleQuoted(text(), p, nullptr, nullptr, quotedMayBeAbsent, rep()) || p == before)
            p = before + 1;
    } else {
        const size_t begin = p;
        // Passes the bad name so that the message can cover it: "-1" is the hyphen stepped over by
        // hand and then the digit. At '{' nothing is passed, begin equals p, and the message goes
        // to the at-rule's name instead.
        if (c != L'{')
            p = skipNameChars(p + (c == L'-' ? 1 : 0));
        if (p > begin)
            rep().report(CheckMessage::cssKeyframesNameMissing, {}, {}, begin, p);
        else
            atRule(CheckMessage::cssKeyframesNameMissing);
    }
    parseBlock(Ctx::keyframes, true);
}

void StyleAtRuleReader::readCounterStyle()
{
    if (first(Counts::counterStyles) && supportNoteGiven(CheckMessage::cssCounterStyleNote, rep().compatibilityNotes()))
        supportNote(CheckMessage::cssCounterStyleNote, L"@counter-style");
    p = skipSpaceAndComments(p);
    const size_t begin = p;
    // The token runs to white space, a brace or a semicolon, so that a malformed name is shown
    // whole in the message.
    while (p < limit && !isCssWhiteSpace(t[p]) && t[p] != L'{' && t[p] != L';' && t[p] != L'}')
        ++p;
    const std::wstring token(t + begin, p - begin);
    const CssString ident(token.c_str());
    // Only a name that passes all three tests is added to the sheet. A reserved word such as
    // "decimal" is a valid identifier, and is refused by the list.
    if (!token.empty() && ident.isIdentifier() && !isOneOfNoCase(token, kReservedCounterStyleNames)) {
        parser.sheet.addCounterStyleName(token);
    } else if (!token.empty()) {
        rep().report(CheckMessage::cssCounterStyleNameInvalid, {.text1 = token.c_str()}, {L"identifier"}, begin, p);
    } else {
        rep().report(CheckMessage::cssCounterStyleNameMissing, {}, {}, begin, begin + 1);
    }
    // Follows in all three cases, so the descriptors are checked even when the name is bad or
    // missing.
    readMarginRule(Ctx::counterStyle);
}

void StyleAtRuleReader::readFontFace()
{
    if (first(Counts::fontFaces)) {
        // For a mobile check this note comes in addition to the general one, and before it.
        if (rep().mobileChecking() && rep().compatibilityNotes())
            atRule(CheckMessage::cssFontFaceMobileNote);
        if (rep().compatibilityNotes())
            atRule(CheckMessage::cssFontFaceNote);
    }
    // Made here as readMarginRule() does it for its own kinds: @font-face has no prelude to read,
    // and its descriptors need a rule to belong to.
    StyleParseArgs owner(*a.styles, p, limit, nullptr, Ctx::fontFace, 0);
    StyleRule *rule = parser.addStyleRule(&owner, *a.styles, nameSpan(), StyleRule::createdWithoutSelectors);
    parseBlock(Ctx::fontFace, true, rule);
}

// Leaves p at the end of the prelude for the caller, which opens the block. The reporter is asked
// about an empty prelude too, with begin equal to end.
void StyleAtRuleReader::readCheckedPrelude(StyleReporter::Prelude grammar)
{
    const size_t begin = skipSpace(p);
    p = preludeEnd(p);
    const size_t end = trimEnd(begin, p);
    rep().checkPrelude(grammar, begin, end);
}

void StyleAtRuleReader::readProperty()
{
    if (first(Counts::properties) && rep().compatibilityNotes())
        supportNote(CheckMessage::cssPropertyAtRuleNote, L"@property");
    const size_t begin = skipSpaceAndComments(p);
    p = preludeEnd(p);
    const size_t end = trimEnd(begin, p);
    const std::wstring prelude(t + begin, end - begin);
    // Two hyphens alone are no property name, hence the length: "--x", with 3 characters, is the
    // shortest one accepted.
    if (!CssString(prelude.c_str()).isDashedIdent() || prelude.size() < 3) {
        if (end > begin)
            rep().report(CheckMessage::cssPropertyAtRuleNameInvalid, {}, {}, begin, end);
        else
            atRule(CheckMessage::cssPropertyAtRuleNameInvalid);
    }
    readMarginRule(Ctx::property);
}

void StyleAtRuleReader::readStartingStyle()
{
    // The two forms are counted apart, but a sum of 1 below means that one note serves both,
    // whichever comes first.
    ++counts()[nested ? Counts::startingStyleNested : Counts::startingStyles];
    if (counts()[Counts::startingStyleNested] + counts()[Counts::startingStyles] == 1 &&
        supportNoteGiven(CheckMessage::cssStartingStyleNote, rep().compatibilityNotes()))
        supportNote(CheckMessage::cssStartingStyleNote, L"@starting-style");
    p = skipSpace(p);
    // The nested form belongs to the enclosing style rule and passes it on; the form at the top
    // holds rules of its own and passes none.
    if (nested)
        parseBlock(Ctx::startingStyleNested, false, a.rule);
    else
        parseBlock(Ctx::startingStyle, true);
}

void StyleAtRuleReader::readViewport()
{
    // The first @viewport gets the note, except one with prefix kind 5 outside standards mode.
    // That one is counted all the same, so a later @viewport gets no note in its place.
    if (first(Counts::viewports) && (rep().standardsCompliant() || prefixKind != 5))
        supportNote(CheckMessage::cssViewportNote, L"@viewport");
    parseBlock(Ctx::viewport, true);
}

// ---- Statement at-rules ----

// The order rules (code 4 @charset, 22 @import, 26 @namespace), at the '@'.
void StyleAtRuleReader::checkPosition(int code)
{
    try {
        // The at-rule that asks is in these counts already, because each caller raises its counter
        // before calling. The order must stay so, as the predecessor tests work on the raised
        // counts.
        const Counts &n = counts();
        if (code == 4) {
            if (!rep().atDocumentStart(at))
                atRuleParts(CheckMessage::cssCharsetPlacement, {},
                            {rep().htmlDocument() ? L"links-html" : L"links-sheet"});
            static const wchar_t kLiteral[] = L"@charset \"";
            // The literal has 10 characters, up to and including the quote. The length is tested
            // first, so the comparison stays inside the text. A single quote, a capital letter or
            // a second space makes it fail.
            if (limit - at < 10 || std::wstring_view(t + at, 10) != kLiteral)
                atRule(CheckMessage::cssCharsetNotLiteral);
        } else if (code == 22) {
            // This case has its own message and is tested first, so an @import behind a @namespace
            // is not reported twice.
            if (n[Counts::namespaces] > 0) {
                atRule(CheckMessage::cssImportAfterNamespace);
            } else if (!n.onlyImportPredecessors(parser.sheet.declarationCount())) {
                atRule(CheckMessage::cssImportPlacement);
            }
        } else if (code == 26) {
            if (!n.onlyNamespacePredecessors())
                atRule(CheckMessage::cssNamespacePlacement);
        }
    } catch (const Exception &e) {
        StrStore message(L"20110411110: ");
        message.appendException(e);
        throw Exception(message.getString());
    }
}

// Skips the white space after the name; answers whether there was any.
bool StyleAtRuleReader::readSpaceAfterName()
{
    const size_t before = p;
    p = skipSpace(p);
    return p > before;
}

// At the end of a statement: a well-formed one stands before its ';'. A malformed one is read
// to the end of its prelude, so that its rest is not taken for a rule.
void StyleAtRuleReader::endStatement(bool wellFormed)
{
    p = skipSpace(p);
    if (!wellFormed && (p >= limit || t[p] != L';')) {
        const size_t end = preludeEnd(p);
        // Only a ';' is moved to. If the prelude ends at a '{' instead, p stays where it was, and
        // the parser goes on from there.
        if (end < limit && t[end] == L';')
            p = end;
    }
    if (p < limit && t[p] == L';')
        ++p;
}

// Reads on after each fault, so that one @charset can give messages on its place, its name and its
// syntax. Only the last call decides how much text is skipped.
void StyleAtRuleReader::readCharset()
{
    counts().addCharset();
    checkPosition(4);
    const bool space = readSpaceAfterName();
    StyleSpan contents;
    const size_t before = p;
    // The reader may succeed without moving, since the string is allowed to be absent; p > before
    // makes sure that one was read.
    const bool named = p < limit && (t[p] == L'"' || t[p] == L'\'') &&
                       readStyleQuoted(text(), p, &contents, nullptr, quotedMayBeAbsent, rep()) && p > before;
    if (named) {
        const std::wstring charset(t + contents.begin, contents.end - contents.begin);
        // An empty name still gets a range of one character, so that the message has something to
        // mark.
        const size_t b = contents.begin, e = std::max<size_t>(contents.end, contents.begin + 1);
        if (isKnownCharsetName(charset.c_str())) {
            const int32_t given = codePageFromCharsetName(charset.c_str());
            const int32_t actual = rep().documentCodePage();
            const bool givenKnown = given >= 0, actualKnown = actual >= 0;
            // Negative code pages mean unknown and cannot contradict anything. With 1252 given in
            // a document of 65001 the name is reported as incorrect; in the other cases the name
            // is compared with the one from the header, by its spelling.
            if (!givenKnown || !actualKnown || given == actual) {
                const std::wstring header = rep().headerCharset();
                if (!header.empty() && !equalsAsciiNoCase(header.c_str(), charset.c_str()))
                    rep().report(CheckMessage::cssCharsetDiffersFromHeader,
                                 {.text1 = charset.c_str(), .text2 = header.c_str()}, {}, b, e);
            } else {
                const std::wstring g = std::to_wstring(given), d = std::to_wstring(actual);
                rep().report(CheckMessage::cssCharsetIncorrect,
                             {.text1 = charset.c_str(), .text2 = g.c_str(), .text3 = d.c_str()}, {}, b, e);
            }
        } else {
            StrStore suggestion;
            if (normalizeCharsetName(suggestion, charset.c_str()))
                rep().report(CheckMessage::cssCharsetUnknown,
                             {.text1 = charset.c_str(), .text2 = suggestion.getString()}, {L"suggestion"}, b, e);
            else
                rep().report(CheckMessage::cssCharsetUnknown, {.text1 = charset.c_str()}, {}, b, e);
        }
        // Comes on top of the messages above, for unknown names as well as for known ones.
        if (!equalsAsciiNoCase(charset.c_str(), L"utf-8"))
            rep().report(CheckMessage::cssCharsetNotUtf8, {.text1 = charset.c_str()}, {}, b, e);
    } else {
        // Goes back to before the failed read and passes an unquoted word: in "@charset utf-8;" p
        // stops at the ';', so the message names the quoted name as what is missing and not the
        // semicolon.
        p = before;
        while (p < limit && !isCssWhiteSpace(t[p]) && t[p] != L';')
            ++p;
    }
    p = skipSpace(p);
    const bool semicolon = p < limit && t[p] == L';';
    // The parts name what is missing. If name and semicolon are both there, only the space is, as
    // in @charset"utf-8";, and the message goes out without parts.
    if (!semicolon || !space || !named) {
        if (!named && !semicolon)
            atRuleParts(CheckMessage::cssCharsetSyntax, {}, {L"name", L"semicolon"});
        else if (!named)
            atRuleParts(CheckMessage::cssCharsetSyntax, {}, {L"name"});
        else if (!semicolon)
            atRuleParts(CheckMessage::cssCharsetSyntax, {}, {L"semicolon"});
        else
            atRule(CheckMessage::cssCharsetSyntax);
    }
    endStatement(semicolon && space && named);
}

// The url() or the quoted string of @import (a link) or @namespace; false when neither is there.
bool StyleAtRuleReader::readUrlOrString(bool import)
{
    const size_t url = urlAt(p);
    if (url != p) {
        // Has to come before p moves, because the checker is given the whole notation.
        rep().checkPreludeUrl(p, url, import);
        p = url;
        return true;
    }
    if (p >= limit || (t[p] != L'"' && t[p] != L'\''))
        return false;
    StyleSpan contents;
    const size_t before = p;
    if (!readStyleQuoted(text(), p, &contents, nullptr, quotedMayBeAbsent, rep()) || p == before)
        return false;
    // The range of the contents, without the quotes. A string in a @namespace is read but not
    // added as a link.
    if (import)
        rep().addImportLink(contents.begin, contents.end);
    return true;
}

void StyleAtRuleReader::readImport()
{
    counts().addImport();
    checkPosition(22);
    const bool space = readSpaceAfterName();
    const bool read = readUrlOrString(true);
    p = skipSpace(p);
    // Conditions are looked for only behind an address that was read. Without one the rest means
    // nothing, and endStatement() skips it.
    if (read) {
        const size_t end = preludeEnd(p);
        const size_t trimmed = trimEnd(p, end);
        if (trimmed > p)
            checkImportConditions(p, trimmed);
        p = end;
    }
    p = skipSpace(p);
    const bool semicolon = p < limit && t[p] == L';';
    // The semicolon is named as missing only when it is the sole fault; otherwise the message
    // covers the statement as a whole.
    if (!semicolon || !space || !read) {
        if (space && read)
            atRuleParts(CheckMessage::cssImportSyntax, {}, {L"semicolon"});
        else
            atRule(CheckMessage::cssImportSyntax);
    }
    endStatement(semicolon && space && read);
}

void StyleAtRuleReader::readNamespace()
{
    ++counts()[Counts::namespaces];
    checkPosition(26);
    rep().addNamespaceNote(at, 1);
    const bool space = readSpaceAfterName();
    // What is no string, no ';' and no url() has to be the prefix. In "@namespace url "x"" the
    // word url is the prefix itself, because no '(' follows it.
    if (p < limit && t[p] != L'"' && t[p] != L'\'' && t[p] != L';' && !isFunctionAt(p, L"url")) {
        const size_t begin = p;
        p = skipNameChars(p);
        if (p > begin) {
            CssString prefix(std::wstring(t + begin, p - begin).c_str());
            // The sheet gets the decoded prefix and not its spelling.
            prefix.unescape();
            parser.sheet.addNamespacePrefix(std::wstring_view(prefix.getString(), prefix.length()));
        }
    }
    p = skipSpace(p);
    const bool read = readUrlOrString(false);
    p = skipSpace(p);
    const bool ok = p < limit && t[p] == L';' && space && read;
    if (!ok)
        rep().engineError(525, L"", at, at + 1 + nameLength);
    endStatement(ok);
}

void StyleAtRuleReader::readPhoneticAlphabet()
{
    ++counts()[Counts::phoneticAlphabets];
    const bool space = readSpaceAfterName();
    const size_t before = p;
    // As in readCharset(), a read that did not move p found no string.
    const bool read = p < limit && (t[p] == L'"' || t[p] == L'\'') &&
                      readStyleQuoted(text(), p, nullptr, nullptr, quotedMayBeAbsent, rep()) && p > before;
    p = skipSpace(p);
    const bool ok = p < limit && t[p] == L';' && space && read;
    if (!ok)
        rep().engineError(524, L"", at, at + 1 + nameLength);
    // Each use gets one of these two messages, besides a possible syntax error: the first is told
    // that the at-rule is obsolete, the later ones that it is repeated.
    if (counts()[Counts::phoneticAlphabets] == 1)
        atRule(CheckMessage::cssPhoneticAlphabetObsolete);
    else
        atRule(CheckMessage::cssPhoneticAlphabetRepeated);
    endStatement(ok);
}

void StyleAtRuleReader::readLayer()
{
    counts().addLayer();
    // Every engine has shipped @layer since 2022: no support note.
    const size_t begin = skipSpace(p);
    p = preludeEnd(p);
    const size_t end = trimEnd(begin, p);
    // The names: the items between top-level commas that hold more than white space.
    int32_t names = 0;
    bool item = false;
    for (size_t q = begin; q < end; ++q) {
        if (t[q] == L',') {
            // "a, b" counts 2 and so does "a,,b", as an empty item adds nothing; the last item has
            // no comma behind it and is counted after the loop.
            names += item ? 1 : 0;
            item = false;
        } else if (!isCssWhiteSpace(t[q])) {
            item = true;
        }
    }
    names += item ? 1 : 0;
    if (end > begin)
        rep().checkPrelude(StyleReporter::Prelude::layerNames, begin, end);
    p = skipSpace(p);
    // The statement form, which only names layers and has no block. With no names, as in
    // "@layer;", it is reported and not counted as a statement.
    if (p < limit && t[p] == L';') {
        if (names == 0)
            rep().report(CheckMessage::cssLayerBlockExpected, {}, {}, p, p + 1);
        else
            counts().addLayerStatement();
        ++p;
        return;
    }
    // A block belongs to one layer or to an unnamed one. With more names it is reported, and read
    // all the same.
    if (p < limit && t[p] == L'{' && names > 1) {
        const std::wstring count = std::to_wstring(names);
        rep().report(CheckMessage::cssLayerTooManyNames, {.text1 = count.c_str()}, {}, begin, end);
    }
    parseBlock(Ctx::layer, true);
}

// ---- Prelude grammars read on the text ----

bool StyleAtRuleReader::nextPreludeToken(size_t &q, size_t end, size_t &tokenBegin, size_t &tokenEnd)
{
    const size_t saved = limit;
    // skipSpaceAndComments() stops at limit, so it is lowered for this call: a comment that is not
    // closed inside the range must not carry q beyond it.
    limit = end;
    q = skipSpaceAndComments(q);
    limit = saved;
    // The two results keep their old values here, which readScope() relies on.
    if (q >= end)
        return false;
    tokenBegin = q;
    const wchar_t c = t[q];
    if (c == L'"' || c == L'\'') {
        const StyleText part{t, end};
        // Quiet, because the same text may be read as tokens more than once. A string that cannot
        // be read takes the rest of the range.
        if (!readStyleQuoted(part, q, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, rep()) || q == tokenBegin)
            q = end;
    } else if (c == L'(') {
        // notationEnd() works with the full limit, so an unclosed '(' would run past the range
        // without the min.
        q = std::min(notationEnd(q), end);
    } else if (isCssNameChar(c) || c == L'\\') {
        q = std::min(skipNameChars(q), end);
        // A backslash that starts no escape is a token of one character; otherwise q would not
        // move.
        if (q == tokenBegin)
            ++q;
        // The '(' has to follow directly. "to(" begins a function, while "to (" is a word and then
        // a parenthesised run.
        if (q < end && t[q] == L'(')
            q = std::min(notationEnd(q), end);
    } else {
        ++q;
    }
    tokenEnd = q;
    return true;
}

bool StyleAtRuleReader::isKeywordToken(size_t begin, size_t end, const wchar_t *word) const
{
    const std::wstring token(t + begin, end - begin);
    return equalsAsciiNoCase(token.c_str(), word);
}

bool StyleAtRuleReader::isFunctionToken(size_t begin, size_t end, const wchar_t *fn) const
{
    const size_t n = std::wcslen(fn);
    // The length is tested first, so both brackets can be looked at: "layer()" has 7 characters,
    // more than the 6 compared with. A function without its ')' is not accepted.
    return end > begin + n + 1 && t[begin + n] == L'(' && t[end - 1] == L')' && equalsNNoCase(t + begin, fn, n);
}

void StyleAtRuleReader::reportLeftover(size_t begin, size_t end)
{
    rep().engineError(390, std::wstring(t + begin, end - begin), begin, end);
}

// layer(name): the argument is one layer name.
void StyleAtRuleReader::checkLayerFunction(size_t begin, size_t end)
{
    // 5 is the length of "layer", and end - 1 is the ')'. Both hold only because callers have
    // tested the token with isFunctionToken().
    const size_t open = begin + 5;
    const size_t argBegin = skipSpace(open + 1);
    const size_t argEnd = trimEnd(argBegin, end - 1);
    // "layer()" leaves nothing between the brackets and is reported as a whole.
    if (argEnd > argBegin)
        rep().checkPrelude(StyleReporter::Prelude::layerNames, argBegin, argEnd);
    else
        reportLeftover(begin, end);
}

// What follows the URL of an @import: an optional layer or layer(), an optional supports(),
// then a media query list; a layer() later is misplaced.
void StyleAtRuleReader::checkImportConditions(size_t begin, size_t end)
{
    // q moves past a part only when that part is recognised; otherwise it is set back and the next
    // part is tried on the same token. For "layer(base) supports(display: grid) screen" it passes
    // the first two in turn, and "screen" is left as the media query list.
    size_t q = begin, b = 0, e = 0;
    if (!nextPreludeToken(q, end, b, e))
        return;
    if (isFunctionToken(b, e, L"layer"))
        checkLayerFunction(b, e);
    else if (!isKeywordToken(b, e, L"layer"))
        q = b;
    const size_t afterLayer = q;
    if (!nextPreludeToken(q, end, b, e))
        return;
    // A layer() in the first place was consumed above, so one found here is a second, as in "layer
    // layer(a)". Its name is still checked.
    if (isFunctionToken(b, e, L"layer")) {
        checkLayerFunction(b, e);
        rep().report(CheckMessage::cssImportLayerMisplaced, {}, {}, b, e);
    } else if (isFunctionToken(b, e, L"supports")) {
        // Its argument is a supports condition or a declaration: the function's own grammar.
        rep().checkQueryFunction(b, e, false, false);
    } else {
        q = afterLayer;
    }
    const size_t afterSupports = q;
    // The joining word is reported and passed, so that the query behind it is checked as if the
    // word were not there.
    if (nextPreludeToken(q, end, b, e) && isKeywordToken(b, e, L"and"))
        rep().report(CheckMessage::cssImportConditionsAnd, {}, {}, b, e);
    else
        q = afterSupports;
    // The media query list runs up to a layer() that came too late.
    const size_t mediaBegin = skipSpace(q);
    size_t mediaEnd = end;
    // Looks ahead with a position of its own. For "screen layer(a)" the media query list becomes
    // "screen", and the layer() is reported by the last loop.
    for (size_t r = mediaBegin; nextPreludeToken(r, end, b, e);) {
        if (isFunctionToken(b, e, L"layer")) {
            mediaEnd = trimEnd(mediaBegin, b);
            break;
        }
    }
    if (mediaEnd > mediaBegin) {
        PreludeReporter adapter(rep(), std::wstring_view(t, limit), parser.queryValues, mediaBegin, mediaEnd);
        checkMediaQueryList(std::wstring_view(t + mediaBegin, mediaEnd - mediaBegin), 1, adapter);
    }
    // If no late layer() was found, mediaEnd is end and there is nothing left to read.
    for (q = mediaEnd; nextPreludeToken(q, end, b, e);) {
        if (isFunctionToken(b, e, L"layer")) {
            checkLayerFunction(b, e);
            rep().report(CheckMessage::cssImportLayerMisplaced, {}, {}, b, e);
        } else {
            // One report covers everything from this token to the end, so nothing after it is
            // read.
            reportLeftover(b, end);
            return;
        }
    }
}

// [ ( <scope-start> ) ]? [ to ( <scope-end> ) ]?; the selector list inside each parenthesis is
// checked as a rule of its own (through the reporter), from after "(" to its ")".
void StyleAtRuleReader::readScope()
{
    const size_t begin = skipSpace(p);
    // p is moved before anything is checked, so each of the early returns below leaves it right
    // for the block that dispatch() opens next.
    p = preludeEnd(p);
    const size_t end = trimEnd(begin, p);
    size_t q = begin, b = 0, e = 0;
    // A scope without a prelude is allowed and gives no message.
    if (!nextPreludeToken(q, end, b, e))
        return;
    if (t[b] == L'(') {
        // The token of an unclosed '(' runs to the end of the prelude and does not end in ')', so
        // there is no selector list to check.
        if (t[e - 1] != L')') {
            reportLeftover(b, end);
            return;
        }
        rep().checkPrelude(StyleReporter::Prelude::scope, b + 1, e);
        if (!nextPreludeToken(q, end, b, e))
            return;
    }
    if (!isKeywordToken(b, e, L"to")) {
        reportLeftover(b, end);
        return;
    }
    const size_t to = b;
    const size_t toEnd = e;
    // The || keeps t[b] from being read for a new token when there is none.
    if (!nextPreludeToken(q, end, b, e) || t[b] != L'(') {
        rep().report(CheckMessage::cssScopeEndExpected, {}, {}, to, toEnd);
        // e has moved past toEnd only if another token was read. In "(.a) to .b" the word "to" is
        // reported first and then ".b" as left over; after a bare "to" there is just the first
        // message.
        if (e > toEnd && b < end)
            reportLeftover(b, end);
        return;
    }
    if (t[e - 1] != L')') {
        reportLeftover(b, end);
        return;
    }
    rep().checkPrelude(StyleReporter::Prelude::scope, b + 1, e);
    // Nothing may follow the end of the scope; whatever does is reported in one piece.
    if (nextPreludeToken(q, end, b, e))
        reportLeftover(b, end);
}
