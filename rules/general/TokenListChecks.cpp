// Token list checks (checkArray) and the keys check (checkArrayKeys): an array of tokens, such
// as the split value of a rel or sandbox attribute, against the vocabularies and token grammars
// of HTML. Failing checks leave their findings in "checkarray" + number + a suffix.
#include <cwchar>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "rules/general/AutofillTokens.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "vocab/FoldedWordIndex.h"
#include "vocab/KeywordSets.h"
#include "vocab/MediaTypes.h"
#include "vocab/SandboxKeywords.h"
#include "vocab/VocabularyLists.h"
#include "vocab/WordTests.h"

namespace {

// A relation that is itself a URL; it is one entry of the link list and is matched as a whole
// token.
constexpr const wchar_t *kCmisAclRelation = L"http://docs.oasis-open.org/ns/cmis/link/200908/acl";

// The vocabulary of checks 2 and 5. Both only ask whether a token is found, so the position of an
// entry carries no meaning. "footnote" stands here and in the dropped list too: check 2 accepts it
// as listed, while check 3 still reports it.
const wchar_t *const kLinkRelTokens[] = {L"alternate",
                                         L"author",
                                         L"canonical",
                                         L"dns-prefetch",
                                         L"expect",
                                         L"help",
                                         L"icon",
                                         L"license",
                                         L"manifest",
                                         L"modulepreload",
                                         L"next",
                                         L"pingback",
                                         L"preconnect",
                                         L"prefetch",
                                         L"preload",
                                         L"prev",
                                         L"privacy-policy",
                                         L"search",
                                         L"stylesheet",
                                         L"terms-of-service",
                                         L"appendix",
                                         L"chapter",
                                         L"child",
                                         L"contents",
                                         L"copyright",
                                         L"glossary",
                                         L"its-rules",
                                         L"me",
                                         L"parent",
                                         L"previous",
                                         L"section",
                                         L"start",
                                         L"subsection",
                                         L"toc",
                                         L"transformation",
                                         L"pronunciation",
                                         L"directory",
                                         L"enclosure",
                                         L"home",
                                         L"payment",
                                         L"vcs-bzr",
                                         L"vcs-git",
                                         L"vcs-svn",
                                         L"about",
                                         L"amphtml",
                                         L"apple-touch-icon",
                                         L"apple-touch-icon-precomposed",
                                         L"apple-touch-startup-image",
                                         L"archived",
                                         L"attachment",
                                         L"authorization_endpoint",
                                         L"category",
                                         L"chrome-webstore-item",
                                         L"code-repository",
                                         L"code-license",
                                         L"component",
                                         L"content-repository",
                                         L"content-license",
                                         L"DCTERMS.conformsTo",
                                         L"DCTERMS.contributor",
                                         L"DCTERMS.creator",
                                         L"DCTERMS.description",
                                         L"DCTERMS.hasFormat",
                                         L"DCTERMS.hasPart",
                                         L"DCTERMS.hasVersion",
                                         L"DCTERMS.isFormatOf",
                                         L"DCTERMS.isPartOf",
                                         L"DCTERMS.isReferencedBy",
                                         L"DCTERMS.isReplacedBy",
                                         L"DCTERMS.isRequiredBy",
                                         L"DCTERMS.isVersionOf",
                                         L"DCTERMS.license",
                                         L"DCTERMS.mediator",
                                         L"DCTERMS.publisher",
                                         L"DCTERMS.references",
                                         L"DCTERMS.relation",
                                         L"DCTERMS.replaces",
                                         L"DCTERMS.requires",
                                         L"DCTERMS.rightsHolder",
                                         L"DCTERMS.source",
                                         L"DCTERMS.subject",
                                         L"discussion",
                                         L"donation",
                                         L"edit",
                                         L"EditURI",
                                         L"enclosure",
                                         L"first",
                                         L"gbfs",
                                         L"gtfs-static",
                                         L"gtfs-realtime",
                                         L"home",
                                         L"hub",
                                         L"import",
                                         L"in-reply-to",
                                         L"index",
                                         L"issues",
                                         L"jslicense",
                                         L"last",
                                         L"main",
                                         L"mask-icon",
                                         L"meta",
                                         L"micropub",
                                         L"openid.delegate",
                                         L"openid.server",
                                         L"openid2.local_id",
                                         L"openid2.provider",
                                         L"p3pv1",
                                         L"pgpkey",
                                         L"profile",
                                         L"publisher",
                                         L"radioepg",
                                         L"rendition",
                                         L"reply-to",
                                         L"root",
                                         L"schema.DCTERMS",
                                         L"service",
                                         L"shortlink",
                                         L"sidebar",
                                         L"sitemap",
                                         L"subresource",
                                         L"sword",
                                         L"syndication",
                                         L"timesheet",
                                         L"token_endpoint",
                                         L"webmention",
                                         L"widget",
                                         L"wlwmanifest",
                                         L"image_src",
                                         kCmisAclRelation,
                                         L"stylesheet/less",
                                         L"yandex-tableau-widget",
                                         L"archive",
                                         L"archives",
                                         L"comment",
                                         L"contribution",
                                         L"EditURI",
                                         L"endorsed",
                                         L"fan",
                                         L"feed",
                                         L"footnote",
                                         L"kinetic-stylesheet",
                                         L"lightbox",
                                         L"made",
                                         L"meta",
                                         L"microsummary",
                                         L"openid.delegate",
                                         L"openid.server",
                                         L"permalink",
                                         L"pgpkey",
                                         L"popover",
                                         L"privacy",
                                         L"publickey",
                                         L"referral",
                                         L"related",
                                         L"replies",
                                         L"respond-proxy",
                                         L"respond-redirect",
                                         L"resource",
                                         L"sitemap",
                                         L"sponsor",
                                         L"tooltip",
                                         L"trackback",
                                         L"unendorsed",
                                         L"user",
                                         L"schema.DC",
                                         L"schema.DCTERMS",
                                         L"up",
                                         L"prerender",
                                         nullptr};

// The vocabulary of checks 15 and 16, much shorter than the one for links. The null entry at the
// end marks where the list stops.
const wchar_t *const kFormRelTokens[] = {L"external",   L"help",   L"license", L"next",   L"nofollow", L"noopener",
                                         L"noreferrer", L"opener", L"prev",    L"search", nullptr};
// Check 3 reports these tokens. Checks 2, 7 and 16 pass over them, so that a token found here does
// not also count as unknown there.
const wchar_t *const kDroppedRelTokens[] = {L"banner",     L"begin",       L"biblioentry", L"bibliography", L"citation",
                                            L"collection", L"definition",  L"disclaimer",  L"editor",       L"end",
                                            L"footnote",   L"navigate",    L"origin",      L"pointer",      L"top",
                                            L"trademark",  L"translation", L"urc",         nullptr};
// Check 4 reports these, and the checks with skipDropped pass over them in the same way as the
// dropped ones.
const wchar_t *const kRejectedRelTokens[] = {L"logo", L"pavatar", nullptr};
const wchar_t *const kAcceptWildcardTokens[] = {L"audio/*", L"video/*", L"image/*", nullptr};

// Each use of the macro is a lambda of its own and so has its own static index, built when that
// use first runs and kept until the program ends. An ordinary function with the list as its
// parameter would build one index from the first list it got and then return it for all the
// others.
#define QM_LIST_INDEX(list)                                                                                            \
    []() -> const FoldedWordIndex & {                                                                                  \
        static const FoldedWordIndex index(list);                                                                      \
        return index;                                                                                                  \
    }()

const FoldedWordIndex &linkRelIndex()
{
    return QM_LIST_INDEX(kLinkRelTokens);
}
// Checks 6 and 7 test against this list, which comes from the shared vocabulary and not from the
// tables above.
const FoldedWordIndex &anchorRelIndex()
{
    return QM_LIST_INDEX(linkRelationList);
}
const FoldedWordIndex &formRelIndex()
{
    return QM_LIST_INDEX(kFormRelTokens);
}
const FoldedWordIndex &droppedRelIndex()
{
    return QM_LIST_INDEX(kDroppedRelTokens);
}
const FoldedWordIndex &rejectedRelIndex()
{
    return QM_LIST_INDEX(kRejectedRelTokens);
}
// Serves check 8 with the shared sandbox vocabulary.
const FoldedWordIndex &sandboxIndex()
{
    return QM_LIST_INDEX(sandboxKeywords);
}
const FoldedWordIndex &acceptWildcardIndex()
{
    return QM_LIST_INDEX(kAcceptWildcardTokens);
}

// The option has to be set before checkSyntax runs. A new MediaTypeClass for each call keeps one
// token's parse from affecting the next.
bool isMediaTypeWithoutParameters(const wchar_t *text)
{
    MediaTypeClass mediaType;
    mediaType.syntaxOptions = MediaTypeClass::syntaxNoParameters;
    return mediaType.checkSyntax(text);
}

// The key for the sets and maps below. Only ASCII letters are lowered, so "NoOpener" and
// "noopener" share a key while letters such as É and é stay different. Both sides of a comparison
// must go through here, or tokens that differ in case would not meet.
std::wstring folded(const wchar_t *text)
{
    std::wstring key(text);
    for (wchar_t &c : key)
        c = asciiToLower(c);
    return key;
}

// The tokens a check reports: each once, ignoring case, in the form and order first met.
class ResultList {
public:
    void add(const wchar_t *token)
    {
        // insert tells whether the key is new. After "Foo" a later "FOO" is dropped, so the list
        // keeps "Foo" and the count stays 1.
        if (!seen.insert(folded(token)).second)
            return;
        list.addArrayText(token);
    }
    bool isEmpty() const { return seen.empty(); }
    // "<prefix>num" and "<prefix>": the count and the tokens quoted, "and " before the last.
    void store(InterpreterW &in, const wchar_t *prefix)
    {
        // With the prefix "checkarray2badlist" the count goes to "checkarray2badlistnum" and the
        // text to "checkarray2badlist". The checks call this only when the list is not empty, so a
        // check that passes leaves both variables as they were before.
        std::wstring name(prefix);
        in.getVariables().setVariableInt(StrStore((name + L"num").c_str()), static_cast<int64_t>(seen.size()));
        StrStore text;
        list.toTextList(text, 4);
        in.getVariables().setStringValue(name.c_str(), text);
    }

private:
    // Holds the tokens as written, while seen holds their folded keys. add extends both together,
    // which is why the size of seen can serve as the count.
    VarStore list;
    std::unordered_set<std::wstring> seen;
};

// Options of collectTokensByList. They are separate bits, so a check can combine several excuses.
enum : uint32_t {
    // Turns the test round: listed tokens are reported and the rest are passed over. The other
    // options have no effect with it.
    keepListed = 0x1,
    // Passes over tokens of the dropped and the rejected list, which checks 3 and 4 report.
    skipDropped = 0x2,
    emailExcuse = 0x4,
    extensionExcuse = 0x8,
    mediaTypeExcuse = 0x10,
    // Adds a hint for a reported token that would be listed if its colons were dots. It needs a
    // suggestions store and a list.
    suggestColons = 0x20,
};

// Each token runs through a chain of excuses, and one that reaches the end is reported. Nothing is
// returned: the caller reads the outcome from out, where an empty list means that no token failed.
// Only suggestions may be null without changing what is reported.
void collectTokensByList(VarStore &array, const FoldedWordIndex *list, ResultList &out, StrStore *suggestions,
                         uint32_t options)
{
    const uint64_t count = array.arraySize();
    for (uint64_t i = 0; i < count; ++i) {
        VarStore *element = array.elementAt(i);
        // Elements that are not strings are passed over and never reported, so an array without
        // strings passes the checks that rest on this function alone.
        if (element == nullptr || !element->isString())
            continue;
        const wchar_t *token = element->getText();
        // Without a list no token counts as listed, and each then needs one of the excuses. Check
        // 9 works this way.
        bool listed = list != nullptr && list->find(token) != 0;
        // This branch must leave the loop round for both outcomes, because the code after it
        // reports tokens that are not listed.
        if (options & keepListed) {
            if (listed)
                out.add(token);
            continue;
        }
        if (listed)
            continue;
        if ((options & skipDropped) && (droppedRelIndex().find(token) != 0 || rejectedRelIndex().find(token) != 0))
            continue;
        if ((options & emailExcuse) && isValidEmailAddress(token))
            continue;
        if ((options & extensionExcuse) && token[0] == L'.')
            continue;
        if ((options & mediaTypeExcuse) && !StrStore(token).endsWith(L"/*") && isMediaTypeWithoutParameters(token))
            continue;
        out.add(token);
        // A token such as "a:b" is tried again as "a.b", with every colon replaced, and the hint
        // is written only if that form is listed. The token itself has already been reported, with
        // or without a hint.
        if ((options & suggestColons) && suggestions != nullptr && std::wcschr(token, L':') != nullptr) {
            std::wstring corrected(token);
            for (wchar_t &c : corrected)
                if (c == L':')
                    c = L'.';
            if (list != nullptr && list->find(corrected.c_str()) != 0) {
                suggestions->appendSpaceIfNeeded();
                suggestions->append(L"Should \"").append(token).append(L"\" be \"");
                suggestions->append(corrected.c_str()).append(L"\"?");
            }
        }
    }
}

// Works in two passes: the first counts each token, the second counts down and reports a token
// while more of its kind follow. For "a b A" without flag 1 the count of "a" is 2; the first "a"
// lowers it to 1 and is reported, "b" drops to 0, and "A" drops to 0.
int64_t duplicates(InterpreterW &in, int32_t flags, VarStore &array)
{
    // Flag 1 compares tokens as written; without it their case is ignored.
    const bool exact = (flags & 1) != 0;
    const uint64_t count = array.arraySize();
    std::unordered_map<std::wstring, int64_t> remaining;
    for (uint64_t i = 0; i < count; ++i) {
        VarStore *element = array.elementAt(i);
        if (element != nullptr && element->isString())
            remaining[exact ? std::wstring(element->getText()) : folded(element->getText())]++;
    }
    ResultList out;
    for (uint64_t i = 0; i < count; ++i) {
        VarStore *element = array.elementAt(i);
        if (element == nullptr || !element->isString())
            continue;
        // The key must be made just as in the first pass. Otherwise the lookup would add a new
        // entry at 0 and the duplicate would be missed.
        int64_t &left = remaining[exact ? std::wstring(element->getText()) : folded(element->getText())];
        if (--left > 0)
            out.add(element->getText());
    }
    if (out.isEmpty())
        return 1;
    out.store(in, L"checkarray1duplist");
    return 0;
}

// Accepts an optional minus, digits and an optional fraction, and nothing else: "-0.5" and ".5"
// pass, while "5.", "+5", "1e3" and the empty text fail. Flag 1 allows HTML spaces before the
// number and flag 2 after it.
bool isDecimalNumber(const wchar_t *p, int32_t flags)
{
    if (flags & 1)
        while (isHtmlSpace(*p))
            ++p;
    if (*p == L'-')
        ++p;
    // Records that some digit was seen, so that "-" alone or a text of spaces does not pass.
    bool digits = false;
    while (*p >= L'0' && *p <= L'9') {
        ++p;
        digits = true;
    }
    if (*p == L'.') {
        ++p;
        // A point needs at least one digit behind it, but none before it.
        if (*p < L'0' || *p > L'9')
            return false;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        digits = true;
    }
    if (flags & 2)
        while (isHtmlSpace(*p))
            ++p;
    // The end test refuses anything left over, such as a unit in "5px" or a trailing space without
    // flag 2.
    return digits && *p == 0;
}

// Digits only, with a value above zero: "007" passes, while "0", "+3" and "3px" fail.
bool isPositiveIntegerText(const wchar_t *p)
{
    if (*p < L'0' || *p > L'9')
        return false;
    int64_t value = 0;
    // The value stops growing once it is above 1000000000000, so a long row of digits cannot
    // overflow it. The loop still walks over the remaining digits, because the end test needs p
    // behind the last of them.
    for (; *p >= L'0' && *p <= L'9'; ++p)
        value = value > 1000000000000LL ? value : value * 10 + (*p - L'0');
    return *p == 0 && value > 0;
}

// Passes an empty array, or "reversed" and one positive integer, each at most once and in either
// order.
int64_t reversedList(VarStore &array)
{
    const uint64_t count = array.arraySize();
    if (count == 0)
        return 1;
    // With two kinds of token, each allowed once, a third element can never fit.
    if (count >= 3)
        return 0;
    bool reversed = false, number = false;
    for (uint64_t i = 0; i < count; ++i) {
        VarStore *element = array.elementAt(i);
        if (element == nullptr || !element->isString())
            return 0;
        const wchar_t *text = element->getText();
        // A second "reversed" fails this test, is no number either, and so ends in the 0 below. A
        // second number ends there in the same way.
        if (equalsAsciiNoCase(text, L"reversed") && !reversed)
            reversed = true;
        else if (isPositiveIntegerText(text) && !number)
            number = true;
        else
            return 0;
    }
    return 1;
}

// The caller must have made sure that the value is an array. 1 means that nothing was found. Most
// checks that answer 0 leave their findings in variables, but 5, 6, 12, 13 and 15 give the bare
// answer.
int64_t checkArrayUnchecked(InterpreterW &in, int32_t flags, int32_t number, VarStore &array,
                            const StringArrayStore *extra)
{
    ResultList out;
    switch (number) {
    case 1: return duplicates(in, flags, array);
    // Dropped and rejected tokens are left to checks 3 and 4, so a rule can run all three and give
    // each kind its own message.
    case 2:
        collectTokensByList(array, &linkRelIndex(), out, nullptr, skipDropped);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray2badlist");
        return 0;
    case 3:
        collectTokensByList(array, &droppedRelIndex(), out, nullptr, keepListed);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray3droplist");
        return 0;
    case 4:
        collectTokensByList(array, &rejectedRelIndex(), out, nullptr, keepListed);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray4rejlist");
        return 0;
    // The strict form of check 2: without skipDropped a token such as "banner" fails here,
    // although check 2 lets it pass.
    case 5: collectTokensByList(array, &linkRelIndex(), out, nullptr, 0); return out.isEmpty() ? 1 : 0;
    // A single token is put to isKnownLinkRelation instead of the list, and a single element that
    // is not a string fails. With any other number of elements, those that are not strings are
    // passed over.
    case 6:
        if (array.arraySize() == 1) {
            VarStore *element = array.elementAt(0);
            return element != nullptr && element->isString() && isKnownLinkRelation(element->getText()) ? 1 : 0;
        }
        collectTokensByList(array, &anchorRelIndex(), out, nullptr, 0);
        return out.isEmpty() ? 1 : 0;
    // Like check 2 but against the anchor list, with hints for tokens written with a colon.
    case 7: {
        StrStore suggestions;
        collectTokensByList(array, &anchorRelIndex(), out, &suggestions, skipDropped | suggestColons);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray7badlist");
        // The leading space lets a rule put the hints straight behind its own message text.
        if (suggestions.isNotEmpty())
            suggestions.prependText(L" ");
        // Stored even when empty, so that hints from an earlier failure do not end up in this
        // message.
        in.getVariables().setStringValue(L"checkarray7msgappend", suggestions);
        return 0;
    }
    case 8:
        collectTokensByList(array, &sandboxIndex(), out, nullptr, 0);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray8badlist");
        return 0;
    // There is no vocabulary here: each string token has to be a valid email address.
    case 9:
        collectTokensByList(array, nullptr, out, nullptr, emailExcuse);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray9badlist");
        return 0;
    // A token passes as a listed wildcard, as an extension such as .png, or as a media type
    // without parameters such as image/png.
    case 10:
        collectTokensByList(array, &acceptWildcardIndex(), out, nullptr, extensionExcuse | mediaTypeExcuse);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray10badlist");
        return 0;
    case 11: {
        ErrorStore problems;
        int64_t answer = checkAutofillTokens(in, array, problems);
        // Both signs must be good, since a recorded problem fails the check even when the answer
        // is 1.
        if (answer == 1 && !problems.isSet())
            return 1;
        StrStore details;
        if (problems.isSet())
            problems.getText(details);
        // Set on every failure, and empty when no problem was recorded, so that the details of an
        // earlier call do not remain.
        in.getVariables().setStringValue(L"checkarray11details", details);
        return 0;
    }
    case 12: return reversedList(array);
    // Unlike the list checks, an element that is not a string fails here. An empty array passes.
    // The flags go on to isDecimalNumber and say where spaces may stand.
    case 13: {
        const uint64_t count = array.arraySize();
        for (uint64_t i = 0; i < count; ++i) {
            VarStore *element = array.elementAt(i);
            if (element == nullptr || !element->isString() || !isDecimalNumber(element->getText(), flags))
                return 0;
        }
        return 1;
    }
    // The vocabulary comes from the caller. If extra is null or empty, every string token is
    // reported.
    case 14: {
        const uint64_t count = array.arraySize();
        std::unordered_set<std::wstring> allowed;
        // The allowed texts are folded like the tokens, so the comparison ignores ASCII case on
        // both sides.
        if (extra != nullptr)
            for (uint64_t i = 0; i < extra->getCount(); ++i)
                allowed.insert(folded(extra->get(i)->getString()));
        for (uint64_t i = 0; i < count; ++i) {
            VarStore *element = array.elementAt(i);
            if (element != nullptr && element->isString() && allowed.count(folded(element->getText())) == 0)
                out.add(element->getText());
        }
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray14badlist");
        return 0;
    }
    case 15: collectTokensByList(array, &formRelIndex(), out, nullptr, 0); return out.isEmpty() ? 1 : 0;
    // Check 15 with dropped and rejected tokens passed over, and with the findings stored.
    case 16:
        collectTokensByList(array, &formRelIndex(), out, nullptr, skipDropped);
        if (out.isEmpty())
            return 1;
        out.store(in, L"checkarray16badlist");
        return 0;
    // An unknown number gives 0, which a caller cannot tell from a check that failed.
    default: return 0;
    }
}

}  // namespace

int64_t checkArrayRP(InterpreterW &interpreter, int32_t flags, int32_t number, VarStore &array,
                     const StringArrayStore *extra)
{
    // The checks behind this test read the size and elements without asking again, so the test has
    // to come first. A wrong type is recorded as an error in the interpreter's status, and the 0
    // alone does not show it.
    if (!array.isArray()) {
        interpreter.getStatus().setError(MessageId::kNullTextErrorId,
                                         textRow(TextRow::tokenListCheckarrayrpVariableArray));
        return 0;
    }
    return checkArrayUnchecked(interpreter, flags, number, array, extra);
}

int64_t checkArrayKeys(InterpreterW &interpreter, int32_t flags, int32_t number, int32_t messageId,
                       int64_t attributeIndex, VarStore &array, const StringArrayStore &allowed)
{
    // A value that is not an array gives 0 here without recording an error, unlike in
    // checkArrayRP.
    if (number != 1 || !array.isArray())
        return 0;
    std::unordered_set<std::wstring> allowedKeys;
    for (uint64_t i = 0; i < allowed.getCount(); ++i)
        allowedKeys.insert(folded(allowed.get(i)->getString()));
    StringArrayStore bad;
    // Counts the keys that are not allowed whatever the flags, since the answer depends on it;
    // their texts are gathered only when flag 1 asks for a message.
    int64_t badCount = 0;
    const int64_t last = array.lastIndex();
    for (int64_t i = 0; i <= last; ++i) {
        const VarArrayKey *key = array.getKeyOfIndex(i);
        // Positions without a key are passed over. The others are compared with ASCII case
        // ignored.
        if (key == nullptr || allowedKeys.count(folded(key->text.getString())) != 0)
            continue;
        ++badCount;
        if (flags & 1)
            bad.appendString(key->text.getString());
    }
    if (badCount > 0 && (flags & 1)) {
        // The rule program gives the id: the row gives the text alone.
        StrStore found, kept;
        bad.join(found, 4);
        allowed.join(kept, 4);
        // The two words choose the wording for each list by its size: two bad keys and a single
        // allowed one give "many" and "allowed-one".
        const StrStore message = checkMessageText(
            CheckMessage::componentsNotAllowed, {.text1 = found.getString(), .text2 = kept.getString()},
            {bad.getCount() == 1 ? L"one" : L"many", allowed.getCount() == 1 ? L"allowed-one" : L"allowed-many"});
        // With flag 4 the message sits at the value of the current tag's attribute.
        LocStore place;
        const StringCheckServices &services = stringCheckServices();
        // The order of the tests matters: the engine and the service must both be there before the
        // service is called through its pointer. If one is missing or the service finds no place,
        // the message is still given, but without a location.
        const bool located = (flags & 4) && interpreter.getEngine() != nullptr &&
                             services.attributeValueLocation != nullptr &&
                             services.attributeValueLocation(*interpreter.getEngine(), attributeIndex, place);
        addErrorEx(interpreter, 0x1, messageId, 0, message, located ? &place : nullptr);
    }
    // The answer is the same with or without flag 1, which only decides whether a message is
    // given.
    return badCount == 0 ? 1 : 0;
}

namespace {

// An integer argument followed by its comma; false after an error.
bool readIntThenComma(BuiltinCall &call, const wchar_t *context, int64_t &value)
{
    // The value is written even when the evaluation fails, so callers must look at the result
    // first. Testing for the failure before the comma keeps the parser from going on after an
    // error.
    value = call.interpreter.evaluateToInt(call.view);
    return !call.failed() && call.view.expectComma(context);
}

// "(flags, number," as both checkArray forms begin.
bool readFlagsAndNumber(BuiltinCall &call, const wchar_t *context, int64_t &flags, int64_t &number)
{
    // The chain stops at the first part that fails, and its order is the order of the arguments in
    // the rule text.
    return call.view.expectLeftParenthesis(context) && readIntThenComma(call, context, flags) &&
           readIntThenComma(call, context, number);
}

// The array argument, then (when texts is given) every further ", text" into texts, then ")".
bool readArrayAndTexts(BuiltinCall &call, const wchar_t *context, VarStore &array, StringArrayStore *texts)
{
    call.interpreter.evaluate(array, call.view, true);
    if (call.failed())
        return false;
    // Without texts a further comma is not taken here, so the call for the closing parenthesis
    // meets it instead.
    while (texts != nullptr && call.view.acceptComma()) {
        StrStore text;
        call.interpreter.evaluateToString(text, call.view);
        if (call.failed())
            return false;
        texts->appendString(&text);
    }
    return call.view.expectRightParenthesis(context);
}

// checkArray(flags, number, array [, texts of check 14 ...])
int64_t process_checkArray(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkArray()";
    int64_t flags = 0, number = 0;
    if (!readFlagsAndNumber(call, context, flags, number))
        return 0;
    VarStore array;
    StringArrayStore extra;
    // Only check 14 takes more texts after the array. For the other numbers extra stays empty.
    if (!readArrayAndTexts(call, context, array, number == 14 ? &extra : nullptr))
        return 0;
    return checkArrayRP(call.interpreter, static_cast<int32_t>(flags), static_cast<int32_t>(number), array, &extra);
}

// checkArrayKeys(flags, number, [message id,] [attribute index,] array, allowed keys ...)
int64_t process_checkArrayKeys(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkArrayKeys()";
    int64_t flags = 0, number = 0;
    if (!readFlagsAndNumber(call, context, flags, number))
        return 0;
    // Both stay -1 when the call does not give them.
    int64_t messageId = -1, attributeIndex = -1;
    // Flags 2 and 4 change the shape of the call, and the id comes before the index: with flags 7
    // the arguments are 7, 1, id, index, array, keys, and with flags 1 they are 1, 1, array, keys.
    // Reading in another order would take one for the other.
    if (number == 1 && (flags & 2) && !readIntThenComma(call, context, messageId))
        return 0;
    if (number == 1 && (flags & 4) && !readIntThenComma(call, context, attributeIndex))
        return 0;
    VarStore array;
    StringArrayStore allowed;
    // For a number other than 1 no keys are read, and checkArrayKeys then answers 0.
    if (!readArrayAndTexts(call, context, array, number == 1 ? &allowed : nullptr))
        return 0;
    return checkArrayKeys(call.interpreter, static_cast<int32_t>(flags), static_cast<int32_t>(number),
                          static_cast<int32_t>(messageId), attributeIndex, array, allowed);
}

// Joins each name of the rule language to its token kind and handler. The table has static
// storage, so it still exists after the registration returns.
const BuiltinEntry kTokenListBuiltins[] = {
    {L"checkArray", tkCheckArray, BuiltinForm::integer, 0, 0, process_checkArray, MessageId::checkarrayId},
    {L"checkArrayKeys", tkCheckArrayKeys, BuiltinForm::integer, 0, 0, process_checkArrayKeys,
     MessageId::checkarraykeysId},
};

}  // namespace

// The handlers and the table are private to this source, so this function is the way by which they
// reach the interpreter.
void registerTokenListBuiltins()
{
    registerBuiltinFamily({L"token lists", kTokenListBuiltins});
}
