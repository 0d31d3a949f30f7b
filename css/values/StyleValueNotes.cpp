// The notes the value grammars share. Texts are rows of css-value-notes.msgsrc; what follows a
// sentence (browser-support notes, a reference link, the display-limit sentence) is put together
// here from the shared helpers and handed over as the row's "after" argument.
#include "css/values/StyleValueNotes.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueWords.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueContext.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/SupportNotes.h"

namespace {

// The property ids whose limited-support notes get an ending of their own
// (css/db/StylePropertyNames.h).
namespace Id {
enum : uint32_t {
    animationDuration = 15,
    outline = 501,
    outlineColor = 502,
    textDecorationStyle = 713,
    userSelect = 768,
};
}

// The reference page of text-decoration-style, below the reference site of the build.
constexpr const wchar_t *kTextDecorationStylePage = L"/en-US/docs/Web/CSS/text-decoration-style";

// Up to five optional texts of a row, by key. Unused places repeat "text", which every row has
// and always shows, so that the list can be handed over whole.
struct RowParts {
    const wchar_t *keys[5] = {L"text", L"text", L"text", L"text", L"text"};
    size_t count = 0;
    // There is no bounds check, so a caller may add at most five keys. addLimitedSupportValueNote
    // can reach that number: "part", "word", one of the three support wordings, "moz-none" and
    // "after". A sixth needs a longer array and a longer list in give().
    void add(const wchar_t *key) { keys[count++] = key; }
};

// The message at the token under the id given (-1: the row's own); nothing once the value is
// past its nesting limit or budget (it had its one report).
void give(StyleObject &declaration, CheckMessage message, int32_t messageId, const StyleValueToken &token,
          const CheckArgs &args, const RowParts &parts)
{
    StyleReporter *reporter = declaration.getValArgs();
    if (reporter == nullptr || valueDepth(declaration).isExhausted())
        return;
    // A token without a valid place is still reported, with a null place. The place is a local
    // passed by address, as are the texts in args, which belong to the calling method.
    const LocStore where = declaration.tokenLocation(token);
    reporter->reportWithId(message, messageId, args,
                           {parts.keys[0], parts.keys[1], parts.keys[2], parts.keys[3], parts.keys[4]},
                           where.isValid() ? &where : nullptr);
}

// The browser-support note for the key, while reference links are on.
void appendSupportKey(const StyleObject &declaration, StrStore &after, const wchar_t *key)
{
    // A null or empty key means the caller has no support note to offer. With reference links off
    // nothing is appended, which is why callers may end up with an empty "after" text.
    if (key != nullptr && *key != 0 && referenceLinks(declaration))
        appendBrowserSupportNote(after, key, 0);
}

// The ending a property gives its limited-support notes; true when "moz-none" is wanted.
bool appendPropertyEnding(const StyleObject &declaration, const wchar_t *token, StrStore &after)
{
    // Only the listed properties have an ending, and most of these depend on the token: "invert"
    // on outline gets one, another outline value gets none. The text goes to after; the result
    // only says whether the row's "moz-none" part is wanted.
    switch (declaration.getPropertyId()) {
    case Id::outline:
    case Id::outlineColor:
        if (equalsAsciiNoCase(token, L"invert"))
            appendSupportKey(declaration, after, L"outline-color invert");
        return false;
    case Id::animationDuration:
        if (equalsAsciiNoCase(token, L"auto"))
            appendSupportKey(declaration, after, L"animation-duration auto");
        return false;
    case Id::textDecorationStyle:
        // Returns before the link is built, so -moz-none gets the row's own part in place of the
        // reference link that other values of this property receive.
        if (equalsAsciiNoCase(token, L"-moz-none"))
            return true;
        if (referenceLinks(declaration)) {
            // Kept in a named string because args.text1 points into it until wording() has
            // returned.
            const std::wstring link = std::wstring(webReferenceBaseAddress()) + kTextDecorationStylePage;
            CheckArgs args;
            args.text1 = link.c_str();
            after.appendWord(wording(declaration, CheckMessage::cssWordsMoreInfo, args));
        }
        return false;
    case Id::userSelect:
        if (equalsAsciiNoCase(token, L"contain"))
            appendSupportKey(declaration, after, L"user-select contain");
        return false;
    default: return false;
    }
}

// "css_" + middle + id + "_msgcount", raised by one; true while within the limit.
bool countById(StyleObject &declaration, const wchar_t *middle, int32_t messageId, int64_t limit)
{
    // With the middle "msgid_" and the id 57 the name is "css_msgid_57_msgcount". The middle keeps
    // limited-support and experimental notes apart, so the same id used for both has two separate
    // counts.
    std::wstring counter = L"css_";
    counter.append(middle).append(std::to_wstring(messageId)).append(L"_msgcount");
    return declaration.countNote(counter.c_str(), limit);
}

// The record whose marks say which first-use notes a declaration has had.
StyleObject &outermost(StyleObject &declaration)
{
    return *getOutermost(declaration);
}

}  // namespace

void addLimitedSupportValueNote(StyleObject &declaration, const StyleValueToken *token, int32_t messageId,
                                const wchar_t *supportKey, const wchar_t *extraWord, uint32_t options)
{
    // Tested before countById, which raises the counter: a quiet try of a grammar must not use up
    // one of the showings.
    if (token == nullptr || declaration.isQuiet())
        return;
    // The same limit goes to the counter and to appendShownTimesNote below, so the number the
    // reader is told matches the number enforced.
    const int64_t limit = (options & StyleSupportNote::onceOnly) != 0 ? 1 : 3;
    if (!countById(declaration, L"lim_or_no_support_msgid_", messageId, limit))
        return;
    // CheckArgs takes plain pointers, so the token's text is copied into a string that lives until
    // give() returns.
    const std::wstring text(declaration.tokenText(*token));
    RowParts parts;
    if ((options & StyleSupportNote::partOfValue) != 0)
        parts.add(L"part");
    if (extraWord != nullptr && *extraWord != 0)
        parts.add(L"word");
    // Exactly one of the three wordings is chosen. When both bits are set gaining wins over
    // limited; with neither set the note uses "unknown".
    if ((options & StyleSupportNote::gaining) != 0)
        parts.add(L"gaining");
    else if ((options & StyleSupportNote::limited) != 0)
        parts.add(L"limited");
    else
        parts.add(L"unknown");
    StrStore after;
    // The order of the calls is the order of the sentences: the property's own ending, the
    // caller's browser-support note, then how often the note is shown.
    if (appendPropertyEnding(declaration, text.c_str(), after))
        parts.add(L"moz-none");
    appendSupportKey(declaration, after, supportKey);
    after.appendShownTimesNote(limit);
    parts.add(L"after");
    CheckArgs args;
    args.text1 = text.c_str();
    args.text2 = extraWord;
    args.text3 = after.getString();
    give(declaration, CheckMessage::cssValueLimitedSupport, messageId, *token, args, parts);
}

void addExperimentalValueNote(StyleObject &declaration, const StyleValueToken *token, int32_t messageId,
                              const wchar_t *supportKey, uint32_t options)
{
    if (token == nullptr || declaration.isQuiet())
        return;
    // An id below 1 cannot name a counter of its own, so such a note is unlimited, as with
    // everyTime. Because of the short-circuit in the next test, an unlimited note never raises a
    // counter.
    const bool limited = (options & StyleStatusNote::everyTime) == 0 && messageId >= 1;
    if (limited && !countById(declaration, L"msgid_", messageId, 1))
        return;
    const std::wstring text(declaration.tokenText(*token));
    RowParts parts;
    if ((options & StyleStatusNote::partOfValue) != 0)
        parts.add(L"part");
    StrStore after;
    appendSupportKey(declaration, after, supportKey);
    if (limited)
        after.appendShownTimesNote(1);
    // An unlimited note with no support text has nothing to follow its sentence, so the part is
    // left out.
    if (!after.isEmpty())
        parts.add(L"after");
    CheckArgs args;
    args.text1 = text.c_str();
    args.text2 = after.getString();
    // An id of 0 or less becomes -1, which selects the row's own id. everyTime lifts the limit but
    // keeps a real id.
    give(declaration, CheckMessage::cssValueExperimental, messageId >= 1 ? messageId : -1, *token, args, parts);
}

void addNonStandardValueNote(StyleObject &declaration, const StyleValueToken *token, int32_t messageId,
                             uint32_t options)
{
    if (token == nullptr || declaration.isQuiet())
        return;
    // No counter is involved here: each call that gets past the quiet test hands over a note. Of
    // the options only partOfValue is read, so everyTime changes nothing.
    const std::wstring text(declaration.tokenText(*token));
    RowParts parts;
    if ((options & StyleStatusNote::partOfValue) != 0)
        parts.add(L"part");
    CheckArgs args;
    args.text1 = text.c_str();
    give(declaration, CheckMessage::cssValueNonStandard, messageId, *token, args, parts);
}

void addMissingTimeUnitNote(StyleObject &declaration, const StyleValueToken *token, uint32_t expectedMask,
                            int32_t messageId)
{
    if (token == nullptr || declaration.isQuiet())
        return;
    // A quoted "5" is a string and not a number lacking its unit. The flag tested here is the one
    // set at the end of this method, which limits the hint to one per declaration.
    if ((expectedMask & (StyleValueMask::time | StyleValueMask::timeSecondOption)) == 0 ||
        (declaration.getFlagsB() & StyleFlagB::timeUnitHintGiven) != 0 || declaration.isQuoted(*token))
        return;
    const std::wstring text(declaration.tokenText(*token));
    // The whole token must be a number: "5", "-0.5", "1e3"; not "5px" and not "".
    StyleNumberText number;
    if (text.empty() || !readStyleNumberText(text.c_str(), text.size(), 0, number) || number.end != text.size())
        return;
    RowParts parts;
    // Only numbers above 1 add the "ms" part: 200 gives "ms" and "missing", while 1, 0.5 and -0.5
    // give "missing" alone and 0 gives "zero".
    if (number.value > 1)
        parts.add(L"ms");
    parts.add(number.value == 0 ? L"zero" : L"missing");
    CheckArgs args;
    args.text1 = text.c_str();
    give(declaration, CheckMessage::cssTimeUnitMissing, messageId, *token, args, parts);
    // Set only after a token has passed every test, so a token turned away above leaves the hint
    // available for a later one in the same declaration.
    declaration.setFlagsB(StyleFlagB::timeUnitHintGiven);
}

void addUnitCapitalsNote(StyleValueContext &context, size_t unitBegin, size_t unitEnd, std::wstring_view unit,
                         CheckMessage message)
{
    if (context.quiet())
        return;
    // The unit is part of the name, so each has its own count: "ms" uses
    // "css_unit_ms_capital_letters_msgcount".
    std::wstring counter = L"css_unit_";
    counter.append(unit).append(L"_capital_letters_msgcount");
    // bumpCounter answers the value after the raise, so answers 1, 2 and 3 are reported and the
    // fourth is the first to stay silent.
    if (context.bumpCounter(counter) > 3)
        return;
    // A view need not end in a zero, which the pointer in args.text1 requires.
    const std::wstring shown(unit);
    CheckArgs args;
    args.text1 = shown.c_str();
    context.report(message, args, {}, unitBegin, unitEnd);
}

void addVarFunctionNote(StyleObject &declaration, const StyleValueToken &token)
{
    // The mark sits on the outermost record, so a var() in a declaration read inside another
    // shares it with the enclosing one.
    StyleObject &record = outermost(declaration);
    if (!currentRunnerHost().isCompatNoteOn3() || !tokenHasLocation(declaration, token) ||
        (record.getFlagsB() & StyleFlagB::varNoteGiven) != 0 || declaration.isQuiet())
        return;
    // Comes after the tests above so that a var() that cannot be noted leaves the count alone. The
    // counter differs from the one noteVarOrEnvFunction uses, so the two notes are limited
    // independently.
    if (!declaration.countNote(L"css_var_funcused_msgcount", 1))
        return;
    record.setFlagsB(StyleFlagB::varNoteGiven);
    StrStore after;
    appendSupportKey(declaration, after, L"CSS var()");
    after.appendShownTimesNote(1);
    CheckArgs args;
    args.text1 = after.getString();
    RowParts parts;
    parts.add(L"after");
    give(declaration, CheckMessage::cssVarFirstUse, -1, token, args, parts);
}

bool addEnvFunctionNote(StyleObject &declaration, const StyleValueToken &token)
{
    StyleObject &record = outermost(declaration);
    const StyleRunnerHost &host = currentRunnerHost();
    if (!host.isCompatNoteOn4() || !tokenHasLocation(declaration, token) ||
        (record.getFlagsB() & StyleFlagB::envNoteGiven) != 0 || declaration.isQuiet())
        return true;
    // The count is per document and the mark per declaration: two env() in one value use one of
    // the three showings, not two.
    if (!declaration.countNote(L"css_env_funcused_msgcount", 3))
        return true;
    record.setFlagsB(StyleFlagB::envNoteGiven);
    StrStore after;
    appendSupportKey(declaration, after, L"css env()");
    after.appendShownTimesNote(3);
    CheckArgs args;
    args.text1 = after.getString();
    RowParts parts;
    // The "fallback" part is shown only along with reference links, whereas "after" is always
    // included because it carries the shown-times note.
    if (referenceLinks(declaration))
        parts.add(L"fallback");
    parts.add(L"after");
    // The host's switch picks between two rows that receive the same arguments and parts, so a
    // part added here has to exist in both. The -1 keeps the chosen row's own id.
    give(declaration, host.isCompatNoteOn1() ? CheckMessage::cssEnvFirstUse : CheckMessage::cssEnvFirstUseMessage, -1,
         token, args, parts);
    return true;
}

void reportExtraComma(StyleObject &declaration, const StyleValueToken &token, int32_t messageId)
{
    // There is no quiet test here, but give() still drops the report when the declaration has no
    // reporter or its value is past the nesting limit or budget. The empty parts leave just the
    // row's "text".
    give(declaration, CheckMessage::cssValueExtraComma, messageId, token, {}, {});
}

void reportExtraSlash(StyleObject &declaration, const StyleValueToken &token, int32_t messageId)
{
    give(declaration, CheckMessage::cssValueExtraSlash, messageId, token, {}, {});
}
