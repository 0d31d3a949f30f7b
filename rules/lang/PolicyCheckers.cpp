/*
 * Checks the text of a Content-Security-Policy, a Feature-Policy or a Permissions-Policy and
 * gathers the problems into one message. Both checkers do all their work in the constructor: clear
 * the result value, trim the policy, cut it into directives, check each one, then hand over to
 * storeResult. Problems pass through addProblem, which counts errors and warnings apart and joins
 * the admitted texts. The directive checks are driven by word tables that end with an empty
 * string. CspChecker also leaves the directive names it met in the result, and uses that set to
 * find repeated directives.
 */
#include "rules/lang/PolicyCheckers.h"

#include <cwchar>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/lang/VarStore.h"
#include "text/Escapes.h"
#include "vocab/SandboxKeywords.h"

namespace {

// ---- Shared pieces ----

// The list ends at an empty entry or a null pointer.
bool isInList(const wchar_t *text, const wchar_t *const *list)
{
    // The end test comes before the comparison, so an empty text matches no entry: the closing
    // empty string is never compared.
    for (; *list != nullptr && **list != 0; ++list) {
        if (equalsAsciiNoCase(text, *list))
            return true;
    }
    return false;
}

// A header value's optional white space is spaces and tabs; an attribute's, and a policy's own
// tokens, are ASCII white space. Neither is the wider white space of texts.
void trimPolicyText(StrStore &text, bool header)
{
    // For a header, a line break at either end stays in the text and is left for the checks to
    // meet.
    if (header)
        text.trimSpacesAndTabs();
    else
        text.trimHtmlWhitespace();
}

// Makes the key under which findDuplicates counts a value. With exact the case is kept; otherwise
// ASCII letters are lowered, so "'SELF'" and "'self'" share one key while letters outside ASCII
// stay distinct.
std::wstring foldedKey(const StrStore &text, bool exact)
{
    std::wstring key(text.getString(), text.length());
    if (!exact) {
        for (wchar_t &c : key)
            c = asciiToLower(c);
    }
    return key;
}

// The values that occur more than once, each once, in the order of their first occurrence
// (as written there). A hash count keeps long lists linear.
void findDuplicates(const StringArrayStore &values, StringArrayStore &out, bool exact)
{
    // The callers pass a member list that is reused from one directive to the next, so results of
    // the earlier one have to go first.
    out.clear();
    std::unordered_map<std::wstring, uint64_t> counts;
    // Room for the worst case, in which all values differ, so the table need not grow while
    // counting.
    counts.reserve(values.getCount());
    for (uint64_t i = 0; i < values.getCount(); ++i)
        ++counts[foldedKey(values.getStrStoreOrEmpty(i), exact)];
    for (uint64_t i = 0; i < values.getCount(); ++i) {
        // The lookup can't fail, because the first loop entered the same keys. With values a, b,
        // A, a and exact false the counts are a=3 and b=1; the first a is put out, its count drops
        // to 0, and the later A and a are passed over.
        auto found = counts.find(foldedKey(values.getStrStoreOrEmpty(i), exact));
        if (found->second > 1) {
            out.appendString(values.get(i));
            found->second = 0;  // named once
        }
    }
}

// The append-with-comma rule with room doubled ahead, so that thousands of problems are
// joined in linear time.
void appendProblemText(StrStore &messages, const StrStore &text)
{
    // With 100 characters gathered and 50 to add, needed is 153 and the buffer grows to 306, so
    // the following problems fit without another copy of the whole text.
    const size_t needed = messages.length() + text.length() + 3;
    if (messages.capacity() < needed)
        messages.reserve(2 * needed);
    messages.appendWithComma(text);
}

// The value must be a terminated string. It goes in as it stands, so quotes inside it are not
// escaped.
void appendQuoted(StrStore &text, const wchar_t *value)
{
    text.appendChar(L'"');
    text.append(value);
    text.appendChar(L'"');
}

// Last step of both constructors. The policy counts as valid when no problem text was gathered, so
// a warning alone is enough to make it invalid. A valid policy gets neither message entry, and
// what the checks put into details stays there.
void storeResult(VarStore &details, StrStore &messages, uint64_t unlisted, int64_t errors, bool &valid)
{
    valid = messages.isEmpty();
    if (valid)
        return;
    // Problems that were counted but not admitted are mentioned after the listed ones, so this has
    // to wait until the checking is finished.
    appendUnlistedProblems(messages, unlisted, L", ");
    details.getArrayElementByName(L"checkmsgtext", 12)->setStrStore(messages);
    // One error is enough for 16; 8 means that there were warnings alone. The 12 is the length of
    // the name, here and for the text entry above, and must follow any change of the name.
    details.setArrayElementInt(errors > 0 ? 16 : 8, L"checkmsgtype", 12);
}

// ---- Content-Security-Policy tables ----

const wchar_t *const kKnownDirectives[] = {L"base-uri",
                                           L"block-all-mixed-content",
                                           L"child-src",
                                           L"connect-src",
                                           L"default-src",
                                           L"font-src",
                                           L"form-action",
                                           L"frame-ancestors",
                                           L"frame-src",
                                           L"img-src",
                                           L"media-src",
                                           L"object-src",
                                           L"report-uri",
                                           L"sandbox",
                                           L"script-src",
                                           L"style-src",
                                           L"worker-src",
                                           L"manifest-src",
                                           L"upgrade-insecure-requests",
                                           L"disown-opener",
                                           L"report-to",
                                           L"prefetch-src",
                                           L"script-src-elem",
                                           L"script-src-attr",
                                           L"style-src-elem",
                                           L"style-src-attr",
                                           L"require-trusted-types-for",
                                           L"trusted-types",
                                           L"webrtc",
                                           L"fenced-frame-src",
                                           L""};
// Consulted only for names missing from kKnownDirectives, so a name entered in both tables would
// not get the obsolete message. The values of these directives are still checked, which is why
// some of them appear in the tables below.
const wchar_t *const kObsoleteDirectives[] = {L"navigate-to",   L"plugin-types",    L"referrer",
                                              L"reflected-xss", L"require-sri-for", L""};
// The names here must be in kKnownDirectives too, because the test for them sits in the branch for
// known names.
const wchar_t *const kMetaIgnoredDirectives[] = {L"frame-ancestors", L"report-uri", L"sandbox", L""};
const wchar_t *const kDeprecatedDirectives[] = {L"block-all-mixed-content", L"prefetch-src", L"report-uri", L""};
// Tested apart from the known, obsolete and deprecated tables, so an entry adds a warning to
// whatever else was said of the directive.
const wchar_t *const kExperimentalDirectives[] = {L"fenced-frame-src", L"require-trusted-types-for", L"trusted-types",
                                                  L""};
// Membership makes a directive kindSourceList: it needs at least one value, its quoted keywords
// are checked, and its duplicates are looked for. The frame-ancestors directive is kept out
// because it has a kind of its own with narrower rules.
const wchar_t *const kSourceListDirectives[] = {
    L"base-uri",  L"child-src",      L"connect-src",    L"default-src",     L"fenced-frame-src",
    L"font-src",  L"frame-src",      L"form-action",    L"img-src",         L"manifest-src",
    L"media-src", L"object-src",     L"script-src",     L"script-src-elem", L"script-src-attr",
    L"style-src", L"style-src-elem", L"style-src-attr", L"worker-src",      L""};
// Exactly one value: none at all is as wrong as two.
const wchar_t *const kOneValueDirectives[] = {L"referrer", L"report-to", L"webrtc", L""};
// Consulted when the value is empty. Source list directives need no entry, since they have their
// own message for that case.
const wchar_t *const kValueRequiredDirectives[] = {L"plugin-types", L"report-uri", L""};
// Consulted when at least one value was found.
const wchar_t *const kNoValueDirectives[] = {L"block-all-mixed-content", L"upgrade-insecure-requests", L""};
// The quotes belong to the keyword, so a bare self is not matched. 'none' is absent because it is
// right only as the sole value, and checkSourceExpressions handles it separately.
const wchar_t *const kSourceKeywords[] = {L"'self'",
                                          L"'unsafe-inline'",
                                          L"'unsafe-eval'",
                                          L"'strict-dynamic'",
                                          L"'unsafe-hashes'",
                                          L"'report-sample'",
                                          L"'unsafe-allow-redirects'",
                                          L"'wasm-unsafe-eval'",
                                          L""};
// Compared with the text just behind the opening quote, so the entries carry no quote themselves.
const wchar_t *const kHashPrefixes[] = {L"sha256-", L"sha384-", L"sha512-", L""};

// The visible ASCII characters other than letters and digits. The hyphen counts as punctuation
// here, while the space (0x20) and the terminator do not.
bool isAsciiPunctuation(wchar_t c)
{
    return c >= 0x21 && c <= 0x7E && !isAsciiLetterOrDigit(c);
}

// A nonce is any run of base64 or base64url characters with at most two '=' at the end.
bool isValidNonce(const wchar_t *p, const wchar_t *end)
{
    // The range ends before end, so the closing quote is not looked at. "abc=" passes; "=" fails
    // for want of a character before it, "abc===" for its three signs, and "ab=c" because the scan
    // stops before the end. The length need not be a multiple of four.
    const wchar_t *start = p;
    while (p < end && (isAsciiLetterOrDigit(*p) || *p == L'+' || *p == L'/' || *p == L'-' || *p == L'_'))
        ++p;
    if (p == start)
        return false;
    const wchar_t *equals = p;
    while (p < end && *p == L'=')
        ++p;
    return p == end && p - equals <= 2;
}

// Shortens a copy for use in a message, so that a very long value doesn't flood it; the caller's
// value is unchanged.
StrStore cut(const StrStore &value)
{
    StrStore copy(value);
    copy.truncateWithEllipsis(64);
    return copy;
}

}  // namespace

// ---- Content-Security-Policy ----

CspChecker::CspChecker(ValEngine *engine, VarStore &details, const wchar_t *policyText, int context)
    : details(&details), policy(policyText != nullptr ? policyText : L""), context(context), engine(engine)
{
    // The parameter hides the member of the same name; both mean the same value. Clearing it first
    // keeps entries of an earlier check from being taken for directives of this policy or for its
    // messages.
    details.clear();
    trimPolicyText(policy, context == contextHeader);
    checkPolicy();
    // Must follow checkPolicy, because it reads the gathered messages and the error count that the
    // check leaves behind.
    storeResult(details, messages, listed.unlisted(), errors, valid);
}

// The counter is raised even when the text is not admitted, so an error that isn't listed still
// decides the message type in storeResult.
void CspChecker::addProblem(bool error, const StrStore &text)
{
    ++(error ? errors : warnings);
    if (listed.admit())
        appendProblemText(messages, text);
}

// Builds one message about the current directive, so name must be set before the call. The parts
// are the opening row, the name, a closing quote and a space, tail, then a space and the quoted
// text if given, then after. No space is put before after; a caller that needs one brings it
// along, as the duplicate lists do.
void CspChecker::addDirectiveProblem(bool error, const wchar_t *tail, const wchar_t *quoted, const wchar_t *after)
{
    StrStore text(textRow(TextRow::policyDirective));
    text.append(name);
    text.append(L"\" ");
    text.append(tail);
    if (quoted != nullptr) {
        text.appendChar(L' ');
        appendQuoted(text, quoted);
    }
    if (after != nullptr)
        text.append(after);
    addProblem(error, text);
}

void CspChecker::checkPolicy()
{
    // Created before the empty test, so the result holds a directive set even for a policy without
    // directives.
    VarStore *directiveSet = details->getArrayElementByName(L"directiveset", 12);
    directiveSet->makeArray();
    // An empty policy gives a warning, not an error.
    if (policy.isEmpty()) {
        addProblem(false, StrStore(textRow(TextRow::policyNoDirectivesFound)));
        return;
    }
    // One piece at a time in a reused buffer: a policy may hold 100,000 directives.
    StrStore piece;
    // The loop ends at the terminator, not at a semicolon. For "a; ;b" the pieces are "a", a blank
    // one and "b"; the blank one is skipped without complaint, so a trailing semicolon is accepted
    // too.
    for (const wchar_t *start = policy.getString();;) {
        const wchar_t *end = start;
        while (*end != 0 && *end != L';')
            ++end;
        piece.setStringN(start, static_cast<size_t>(end - start));
        // Trimming has to come before checkDirective, which takes the name from the very first
        // character of the piece.
        piece.trimHtmlWhitespace();
        if (piece.isNotEmpty())
            checkDirective(piece, *directiveSet);
        if (*end == 0)
            break;
        start = end + 1;
    }
}

// Splits the piece into name, valueText and values and sets kind; the later checks read these
// members instead of taking parameters. The piece must be trimmed and not empty.
void CspChecker::checkDirective(const StrStore &piece, VarStore &directiveSet)
{
    const wchar_t *text = piece.getString();
    const wchar_t *space = text;
    while (*space != 0 && !isHtmlWhitespace(*space))
        ++space;
    name.setStringN(text, static_cast<size_t>(space - text));
    // Steps over one white space character; without any, the value is the empty text at the
    // terminator.
    valueText = *space != 0 ? space + 1 : space;

    int64_t index = -1;
    // The first occurrence stands. A repeated directive gives one error and its value is not
    // checked at all, in line with the rule that user agents ignore it.
    if (directiveSet.findKeyIndex(name, index)) {
        StrStore problem(textRow(TextRow::policyMultipleDirectivesNamed));
        appendQuoted(problem, name.getString());
        problem.append(textRow(TextRow::policyUserAgentsWillIgnoreAll));
        addProblem(true, problem);
        return;
    }
    const wchar_t *directive = name.getString();
    if (!isInList(directive, kKnownDirectives)) {
        if (isInList(directive, kObsoleteDirectives)) {
            addDirectiveProblem(true, textRow(TextRow::policyObsoleteNoSupport));
        } else {
            StrStore shortened;
            // The guard keeps an empty name from wrapping the unsigned length.
            shortened.setStringN(directive, name.length() > 0 ? name.length() - 1 : 0);
            // Catches a stray sign at the end of a name. For "img-src:" the last character is
            // punctuation and "img-src" is known, so the message proposes the shorter name and
            // shows the colon. Without a known shorter name the plain message is given.
            if (isAsciiPunctuation(name.lastChar()) && isInList(shortened.getString(), kKnownDirectives)) {
                StrStore hint(textRow(TextRow::policyTryShortenedName));
                appendQuoted(hint, shortened.getString());
                hint.append(textRow(TextRow::policyWithoutTheCharacter));
                hint.appendChar(name.lastChar());
                hint.append(textRow(TextRow::policyCharacterClosing));
                addDirectiveProblem(true, textRow(TextRow::policyIsUnrecognized), nullptr, hint.getString());
            } else {
                addDirectiveProblem(true, textRow(TextRow::policyIsUnrecognized));
            }
        }
    } else if (context == contextMeta && isInList(directive, kMetaIgnoredDirectives)) {
        // A warning alone: the directive is still recorded and its value goes through the same
        // checks.
        addDirectiveProblem(false, textRow(TextRow::policyIgnoredSupportedWhenSetMeta));
    }
    if (isInList(directive, kDeprecatedDirectives)) {
        // This one has a direct successor to name; the other deprecated directives get the general
        // wording.
        if (equalsAsciiNoCase(directive, L"report-uri"))
            addDirectiveProblem(false, textRow(TextRow::policyDeprecatedFavor), L"report-to");
        else
            addDirectiveProblem(false, textRow(TextRow::policyObsoleteDeprecatedMayHaveLimited));
    }
    if (isInList(directive, kExperimentalDirectives))
        addDirectiveProblem(false, textRow(TextRow::policyExperimentalMayHaveLimitedNo));

    // Unknown and obsolete names are recorded as well, so a second occurrence of them is reported
    // as a repeat. This must come after the lookup above, or each directive would find itself.
    directiveSet.getArrayElementByKey(name)->setInt(static_cast<int64_t>(1));
    // From here on name, values and kind describe the same directive, and the four checks at the
    // end depend on that.
    values.clear();
    values.split(valueText, 0, 8 | 2 | 1);
    kind = isInList(directive, kSourceListDirectives)         ? kindSourceList
           : equalsAsciiNoCase(directive, L"frame-ancestors") ? kindFrameAncestors
                                                              : kindOther;
    checkValueCharacters();
    checkSourceExpressions();
    checkValueCount();
    checkDirectiveValues();
}

// Reports at most one problem for each directive, at the first bad character. In "img-src a.com,
// b.com" the first value is "a.com," and its comma is the fault. A semicolon can't get this far
// from checkPolicy, which cuts the policy there.
void CspChecker::checkValueCharacters()
{
    for (uint64_t i = 0; i < values.getCount(); ++i) {
        for (const wchar_t *p = values.getString(i); *p != 0; ++p) {
            if (*p < 0x21 || *p > 0x7E || *p == L',' || *p == L';') {
                addDirectiveProblem(true, textRow(TextRow::policyValueContainsInvalidCharacterValid));
                return;
            }
        }
    }
}

// Looks at values in single quotes; hosts and schemes are passed over. Nonces and hashes are
// checked even for kindOther, whereas the keyword rules apply to source lists alone.
void CspChecker::checkSourceExpressions()
{
    const uint64_t count = values.getCount();
    // 'none' is right when it stands alone. Together with other values it goes on into the loop
    // and is reported there.
    if (count == 1 && kind != kindOther && equalsAsciiNoCase(values.getString(0), L"'none'"))
        return;
    for (uint64_t i = 0; i < count; ++i) {
        const StrStore &value = values.getStrStoreOrEmpty(i);
        // A lone quote both starts and ends with a quote. The length test keeps it out, since
        // closing would otherwise lie before inside.
        if (value.length() < 2 || !value.startsWithChar(L'\'') || !value.endsWithChar(L'\''))
            continue;
        const wchar_t *text = value.getString();
        if (kind == kindFrameAncestors) {
            // 'self' is the one quoted word accepted here. 'none' beside another value ends up in
            // this error too, and the first such value ends the check.
            if (!equalsAsciiNoCase(text, L"'self'")) {
                addDirectiveProblem(true, textRow(TextRow::policyHasInvalidValue), cut(value).getString());
                return;
            }
            continue;
        }
        const wchar_t *inside = text + 1;
        // Points at the closing quote itself. In 'nonce-abc', 11 characters with the quotes,
        // inside is at index 1 and closing at 10, so the nonce behind the 6 prefix characters is
        // at indexes 7 to 9.
        const wchar_t *closing = text + value.length() - 1;
        // Zero means neither nonce nor hash, and the value is then judged as a keyword.
        size_t prefix = 0;
        bool nonce = false;
        if (beginsWithAsciiNoCase(inside, L"nonce-")) {
            prefix = 6;
            nonce = true;
        } else {
            for (const wchar_t *const *hash = kHashPrefixes; **hash != 0; ++hash) {
                if (beginsWithAsciiNoCase(inside, *hash))
                    prefix = std::wcslen(*hash);
            }
        }
        // Equality means that nothing follows the prefix. For 'nonce-' the nonce check then gets
        // an empty range and refuses it.
        if (prefix != 0 && inside + prefix <= closing) {
            StrStore problemText;
            bool good;
            if (nonce) {
                good = isValidNonce(inside + prefix, closing);
                if (!good)
                    problemText.setString(textRow(TextRow::policyInvalidBase64String));
            } else {
                StrStore data;
                // Takes the part between prefix and closing quote, so that neither disturbs the
                // base64 check.
                data.setStringN(inside + prefix, static_cast<size_t>(closing - (inside + prefix)));
                ErrorStore problems;
                good = checkBase64(data, &problems, 0);
                problems.getText(problemText);
            }
            if (!good) {
                // Names the sort of expression instead of repeating the data: a bad 'sha256-...'
                // is shown as 'sha256-*', with the prefix in the case in which it was written.
                StrStore expression(L"'");
                expression.append(inside, static_cast<int64_t>(prefix));
                expression.append(L"*'");
                StrStore after(textRow(TextRow::policyExpression));
                if (problemText.isNotEmpty()) {
                    after.append(L" (");
                    after.append(problemText);
                    after.appendChar(L')');
                }
                addDirectiveProblem(true, textRow(TextRow::policyHasBase64ValueError), expression.getString(),
                                    after.getString());
            }
            // A nonce or hash is finished here, good or bad; going on would report it as an
            // unknown keyword as well.
            continue;
        }
        // Quoted values of other directives, such as 'allow' for webrtc, are left to
        // checkDirectiveValues.
        if (kind != kindSourceList || isInList(text, kSourceKeywords))
            continue;
        // Reached only with more than one value, because a sole 'none' returned at the top. The
        // rest of the list is not examined after this error.
        if (equalsAsciiNoCase(text, L"'none'")) {
            addDirectiveProblem(true, textRow(TextRow::policyUsesKeyword), text,
                                textRow(TextRow::policyWhereCannotUsed));
            return;
        }
        // An unknown keyword is a warning and the loop goes on, so one directive can give several
        // of these.
        addDirectiveProblem(false, textRow(TextRow::policyHasUnrecognizedKeyword), cut(value).getString());
    }
}

void CspChecker::checkValueCount()
{
    const wchar_t *directive = name.getString();
    const uint64_t count = values.getCount();
    // Runs before the empty test on purpose: a report-to without a value has a count of 0 and must
    // be reported here.
    if (isInList(directive, kOneValueDirectives) && count != 1)
        addDirectiveProblem(true, textRow(TextRow::policyMustHaveOneOnlyOne));
    if (count == 0) {
        if (kind == kindSourceList)
            addDirectiveProblem(true, textRow(TextRow::policyMissingSourceList));
        else if (isInList(directive, kValueRequiredDirectives))
            addDirectiveProblem(true, textRow(TextRow::policyMissingValue));
        // What follows deals with values that are present; an empty list has nothing to compare.
        return;
    }
    if (equalsAsciiNoCase(directive, L"require-sri-for")) {
        findDuplicates(values, duplicates, false);
        if (duplicates.getCount() != 0) {
            // Starts with a space because addDirectiveProblem appends this text directly behind
            // its own.
            StrStore list(L" ");
            duplicates.join(list, 0x04 | 0x08);
            addDirectiveProblem(false, textRow(TextRow::policyDuplicateCaseInsensitiveValues), nullptr,
                                list.getString());
        }
    }
    if (kind == kindSourceList) {
        // Compared with case, since the data of nonces and hashes depends on it: 'nonce-Ab' and
        // 'nonce-ab' are two different sources. The price is that 'self' and 'SELF' are not seen
        // as duplicates.
        findDuplicates(values, duplicates, true);
        if (duplicates.getCount() != 0) {
            StrStore list(L" ");
            duplicates.join(list, 0x04 | 0x08);
            addDirectiveProblem(false, textRow(TextRow::policyDuplicateSourceExpressions), nullptr, list.getString());
        }
    } else if (isInList(directive, kNoValueDirectives)) {
        // Shows the value as it was written, not the split values: "upgrade-insecure-requests 1"
        // is reported with "1".
        addDirectiveProblem(true, textRow(TextRow::policyHasTheValue), valueText,
                            textRow(TextRow::policyWhenDirectiveShouldUsedWithout));
    }
}

// Checks the two directives that have a fixed vocabulary. A sandbox without values passes, and
// each unknown token in it is an error of its own.
void CspChecker::checkDirectiveValues()
{
    if (equalsAsciiNoCase(name.getString(), L"sandbox")) {
        for (uint64_t i = 0; i < values.getCount(); ++i) {
            if (!isInList(values.getString(i), sandboxKeywords))
                addDirectiveProblem(true, textRow(TextRow::policyInvalidValue), values.getString(i));
        }
    } else if (equalsAsciiNoCase(name.getString(), L"webrtc") && values.getCount() != 0) {
        // Looks at the first value alone; a missing or a second one was already reported by
        // checkValueCount. The quotes are part of the word, so a bare allow is an error.
        const wchar_t *first = values.getString(0);
        if (!equalsAsciiNoCase(first, L"'allow'") && !equalsAsciiNoCase(first, L"'block'"))
            addDirectiveProblem(true, textRow(TextRow::policyInvalidValue), first,
                                textRow(TextRow::policyUseAllowOrBlock));
    }
}

// ---- Feature-Policy and Permissions-Policy ----

namespace {

// Consulted for a Feature-Policy when the name is not in the table below, so a feature missing
// here but present there is still accepted.
const wchar_t *const kFeaturePolicyFeatures[] = {L"accelerometer",
                                                 L"ambient-light-sensor",
                                                 L"autoplay",
                                                 L"battery",
                                                 L"camera",
                                                 L"clipboard-read",
                                                 L"clipboard-write",
                                                 L"display-capture",
                                                 L"document-domain",
                                                 L"encrypted-media",
                                                 L"execution-while-not-rendered",
                                                 L"execution-while-out-of-viewport",
                                                 L"focus-without-user-activation",
                                                 L"fullscreen",
                                                 L"gamepad",
                                                 L"geolocation",
                                                 L"gyroscope",
                                                 L"layout-animations",
                                                 L"legacy-image-formats",
                                                 L"magnetometer",
                                                 L"microphone",
                                                 L"midi",
                                                 L"navigation-override",
                                                 L"oversized-images",
                                                 L"payment",
                                                 L"picture-in-picture",
                                                 L"publickey-credentials-get",
                                                 L"screen-wake-lock",
                                                 L"speaker",
                                                 L"speaker-selection",
                                                 L"sync-xhr",
                                                 L"unoptimized-images",
                                                 L"unsized-media",
                                                 L"usb",
                                                 L"vibrate",
                                                 L"vr",
                                                 L"wake-lock",
                                                 L"web-share",
                                                 L"webauthn",
                                                 L"xr",
                                                 L"xr-spatial-tracking",
                                                 L""};
// Consulted for both policies. For a Permissions-Policy it is the sole authority: a name found
// only in the older table gives a warning there.
const wchar_t *const kPermissionsPolicyFeatures[] = {L"accelerometer",
                                                     L"ambient-light-sensor",
                                                     L"aria-notify",
                                                     L"attribution-reporting",
                                                     L"autoplay",
                                                     L"battery",
                                                     L"bluetooth",
                                                     L"browsing-topics",
                                                     L"camera",
                                                     L"captured-surface-control",
                                                     L"clipboard-read",
                                                     L"clipboard-write",
                                                     L"compute-pressure",
                                                     L"cross-origin-isolated",
                                                     L"deferred-fetch",
                                                     L"deferred-fetch-minimal",
                                                     L"display-capture",
                                                     L"document-domain",
                                                     L"encrypted-media",
                                                     L"execution-while-not-rendered",
                                                     L"execution-while-out-of-viewport",
                                                     L"fullscreen",
                                                     L"gamepad",
                                                     L"geolocation",
                                                     L"gyroscope",
                                                     L"hid",
                                                     L"identity-credentials-get",
                                                     L"idle-detection",
                                                     L"local-fonts",
                                                     L"magnetometer",
                                                     L"microphone",
                                                     L"midi",
                                                     L"on-device-speech-recognition",
                                                     L"otp-credentials",
                                                     L"payment",
                                                     L"picture-in-picture",
                                                     L"publickey-credentials-create",
                                                     L"publickey-credentials-get",
                                                     L"screen-wake-lock",
                                                     L"serial",
                                                     L"speaker-selection",
                                                     L"storage-access",
                                                     L"summarizer",
                                                     L"usb",
                                                     L"web-share",
                                                     L"window-management",
                                                     L"xr-spatial-tracking",
                                                     L""};

// The terminator is no name character, so the scan in checkDirective stops at the end of the text
// without a separate test.
bool isFeatureNameChar(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || c == L'-';
}

// The common beginning of the messages about a whole allow list; the caller appends the rest.
StrStore listName(const StrStore &feature)
{
    StrStore text(textRow(TextRow::policyTheAllowListFor));
    appendQuoted(text, feature.getString());
    return text;
}

}  // namespace

// Two switches select the syntax. With permissions and a header it is name=(...), with directives
// parted by commas; in the other three cases it is a name followed by values, with directives
// parted by semicolons.
PolicyChecker::PolicyChecker(VarStore &details, const wchar_t *policyText, int mode, bool permissions)
    : details(&details), policy(policyText != nullptr ? policyText : L""), mode(mode), permissions(permissions)
{
    details.clear();
    // The mode must be set by now, since the choice of white space depends on it; the initializer
    // list has done so.
    trimPolicyText(policy, header());
    check();
    storeResult(details, messages, listed.unlisted(), errors, valid);
}

void PolicyChecker::addProblem(bool error, const StrStore &text)
{
    // Counted before it is known whether the text is admitted, so the message type stays right
    // when the list is full.
    ++(error ? errors : warnings);
    if (listed.admit())
        appendProblemText(messages, text);
}

void PolicyChecker::check()
{
    if (policy.isEmpty()) {
        addProblem(false, StrStore(permissions ? textRow(TextRow::policyNoPolicyDirectivesFound)
                                               : textRow(TextRow::policyNoDirectivesFound)));
        return;
    }
    if (!header()) {
        // An attribute holds a single policy, so commas are not separators here; checkAllowList
        // meets them as probable slips.
        checkPolicyPart(policy);
        return;
    }
    StringArrayStore parts;
    parts.split(policy, L',', 0);
    for (uint64_t i = 0; i < parts.getCount(); ++i) {
        // A copy, because it is trimmed and the list is read only. A part that is blank after
        // trimming is an error, and the parts after it are still checked.
        StrStore part(parts.getStrStoreOrEmpty(i));
        part.trimSpacesAndTabs();
        if (part.isEmpty())
            addProblem(true, StrStore(permissions ? textRow(TextRow::policyMissingPermissionPolicyWhereOne)
                                                  : textRow(TextRow::policyMissingFeaturePolicyWhereOne)));
        else if (permissions)
            checkDirective(part);
        else
            checkPolicyPart(part);
    }
}

// Handles the syntax with semicolons. Unlike in a Content-Security-Policy, a blank directive is an
// error here.
void PolicyChecker::checkPolicyPart(const StrStore &part)
{
    StringArrayStore directives;
    directives.split(part, L';', 0);
    for (uint64_t i = 0; i < directives.getCount(); ++i) {
        StrStore directive(directives.getStrStoreOrEmpty(i));
        trimPolicyText(directive, header());
        if (directive.isEmpty())
            addProblem(true, StrStore(textRow(TextRow::policyMissingPolicyDirectiveWhereOne)));
        else
            checkDirective(directive);
    }
}

// Takes the feature name from the start of the text, then reads the allow list in the syntax that
// applies and passes it to checkAllowList. The text must be trimmed: a leading space would give an
// empty name and an error.
void PolicyChecker::checkDirective(const StrStore &directive)
{
    const wchar_t *text = directive.getString();
    const wchar_t *p = text;
    while (isFeatureNameChar(*p))
        ++p;
    StrStore feature;
    feature.setStringN(text, static_cast<size_t>(p - text));
    if (feature.isEmpty()) {
        addProblem(true, StrStore(permissions ? textRow(TextRow::policyMissingInvalidPolicyDirectiveWhere)
                                              : textRow(TextRow::policyMissingInvalidFeatureIdentifierWhere)));
        return;
    }
    // The allow attribute names the features of today's permissions policy in the older syntax.
    if (!isInList(feature.getString(), kPermissionsPolicyFeatures) &&
        (permissions || !isInList(feature.getString(), kFeaturePolicyFeatures))) {
        // A warning alone; the allow list of an unknown feature is checked like the others.
        StrStore problem(permissions ? textRow(TextRow::policyUnrecognizedPolicyDirective)
                                     : textRow(TextRow::policyUnrecognizedFeatureName));
        appendQuoted(problem, feature.getString());
        addProblem(false, problem);
    }
    StringArrayStore list;
    if (permissions && header()) {
        // The sign must follow the name at once, so "camera =()" is an error. Each syntax error in
        // this branch ends the check of the directive, since there is no list to rely on.
        if (*p != L'=') {
            StrStore problem(textRow(TextRow::policyMissingAfterPolicyDirective));
            appendQuoted(problem, feature.getString());
            addProblem(true, problem);
            return;
        }
        ++p;
        // "camera=*" is complete without parentheses. With anything behind the star the next test
        // fails and reports the missing parenthesis.
        if (p[0] == L'*' && p[1] == 0)
            return;
        if (*p != L'(') {
            StrStore problem(textRow(TextRow::policyMissingStartAllowListPolicy));
            problem.append(feature);
            problem.append(L"=\"");
            addProblem(true, problem);
            return;
        }
        if (!directive.endsWithChar(L')')) {
            StrStore problem(textRow(TextRow::policyMissingEndAllowListPolicy));
            appendQuoted(problem, feature.getString());
            addProblem(true, problem);
            return;
        }
        StrStore inside;
        // In "geolocation=(self)", 18 characters, p is at index 12 and last at 17, so 17 - 12 - 1
        // = 4 characters are taken: "self". For "()" the length is 0 and the list is empty.
        const wchar_t *last = text + directive.length() - 1;
        if (last > p)
            inside.setStringN(p + 1, static_cast<size_t>(last - p - 1));
        list.split(inside, 0, 8 | 2 | 1);
    } else {
        // Whatever follows the name becomes the list. An equals sign is not skipped, so
        // "camera=self" in an attribute gives the value "=self", which is then judged as an
        // origin.
        while (*p == L'\t' || *p == L'\n' || *p == L'\r' || *p == L' ')
            ++p;
        list.split(p, 0, 8 | 2 | 1);
    }
    checkAllowList(feature, list);
}

// Judges duplicates first, then each value by itself, then the combinations. An empty list passes
// without a problem.
void PolicyChecker::checkAllowList(const StrStore &feature, const StringArrayStore &list)
{
    const uint64_t count = list.getCount();
    if (count > 1) {
        // Case is ignored, so "self SELF" is one duplicate value.
        findDuplicates(list, duplicates, false);
        if (duplicates.getCount() != 0) {
            StrStore problem = listName(feature);
            problem.append(duplicates.getCount() == 1 ? textRow(TextRow::policyContainsDuplicateValue)
                                                      : textRow(TextRow::policyContainsDuplicateValues));
            duplicates.join(problem, 0x04 | 0x08);
            addProblem(false, problem);
        }
    }
    // Bare keywords belong to the structured Permissions-Policy header only: the Feature-Policy
    // header quotes them as the allow attribute does.
    const bool structured = permissions && header();
    // Noted during the loop and judged after it, because both are right alone and wrong beside
    // other values.
    bool star = false, none = false;
    for (uint64_t i = 0; i < count; ++i) {
        StrStore value(list.getStrStoreOrEmpty(i));
        const wchar_t *text = value.getString();
        if (value.equals(L"*")) {
            star = true;
            continue;
        }
        // In the structured header a quoted 'none' is no keyword: it goes on to the origin branch,
        // loses its quotes there and is reported for having no scheme.
        if (equalsAsciiNoCase(text, structured ? L"none" : L"'none'")) {
            none = true;
            continue;
        }
        if (equalsAsciiNoCase(text, structured ? L"self" : L"'self'") ||
            (!header() && equalsAsciiNoCase(text, L"'src'")))
            continue;
        if (structured) {
            // Past the keywords, the structured header expects an origin in double or single
            // quotes, with the same sign at both ends. The length test keeps a single quote sign
            // from serving as both.
            const wchar_t quote = value.firstChar();
            if (value.length() >= 2 && (quote == L'"' || quote == L'\'') && value.lastChar() == quote) {
                value.setStringN(text + 1, value.length() - 2);
                // Fetched again because value was just rewritten; the tests below must see the
                // origin without its quotes.
                text = value.getString();
            } else {
                StrStore problem(textRow(TextRow::policyExpectedOrigin));
                appendQuoted(problem, text);
                problem.append(textRow(TextRow::policyToBeQuoted));
                addProblem(true, problem);
                continue;
            }
        }
        // Finds the first character that may not stand in an origin. A value without one is judged
        // by its scheme.
        const wchar_t *special = std::wcspbrk(text, L"'*,;");
        if (special == nullptr) {
            if (beginsWithAsciiNoCase(text, L"http://") || beginsWithAsciiNoCase(text, L"https://"))
                continue;
            StrStore problem(textRow(TextRow::policyTheOrigin));
            appendQuoted(problem, text);
            if (std::wcsstr(text, L"://") == nullptr) {
                problem.append(textRow(TextRow::policyDoesContainSchemeFollowed));
                if (permissions)
                    problem.append(textRow(TextRow::policySuchAsHttpOrHttps));
                addProblem(true, problem);
            } else {
                problem.append(textRow(TextRow::policyDoesBeginHttpHttpsEnsure));
                addProblem(false, problem);
            }
            continue;
        }
        const wchar_t c = *special;
        if (!permissions && value.equals(L",")) {
            addProblem(true, StrStore(textRow(TextRow::policyProbableUseCommaWhereSemicolon)));
            // The values behind a lone comma probably belong to another directive, so they are not
            // judged as part of this list.
            break;
        }
        if (permissions && !header() && c == L',') {
            addProblem(true, StrStore(textRow(TextRow::policyProbableUseCommaWhereSemicolon)));
        } else if (permissions && !header() && value.startsWithChar(L'\'')) {
            StrStore problem = listName(feature);
            problem.append(textRow(TextRow::policyContains));
            problem.append(value);
            problem.append(textRow(TextRow::policyButExpectedNoneSelfSrc));
            addProblem(true, problem);
        } else {
            StrStore problem = listName(feature);
            problem.append(textRow(TextRow::policyContainsValueUsesCharacter));
            problem.appendChar(c);
            problem.append(textRow(TextRow::policyMustUsedPercentEncodeThese));
            addProblem(true, problem);
        }
        // A first special character that is a comma ends the list here as well. The star and none
        // noted so far still count below.
        if (permissions && c == L',')
            break;
    }
    // One report at most, and the star comes first: a list with both "*" and "'none'" gets the
    // message about the star. The count takes in all values of the list, including duplicates and
    // those after an early break.
    if (count > 1 && star) {
        StrStore problem = listName(feature);
        problem.append(textRow(TextRow::policyUsesEnableAllOriginsAlong));
        addProblem(true, problem);
    } else if (count > 1 && none) {
        StrStore problem = listName(feature);
        problem.append(textRow(TextRow::policyUsesNoneDisableAllOrigins));
        addProblem(true, problem);
    }
}
