// The colour-scheme, multi-column and containment grammars.
#include "css/values/StyleGrammarColumns.h"
#include "core/MessageIds.h"

#include <array>
#include <string>

#include "core/TextRows.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleComponentGroup.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

constexpr int32_t kAnchoredNoteId = MessageId::columnsAnchoredNote;

const wchar_t *const kColorSchemes[] = {L"light", L"dark", nullptr};
const wchar_t *const kColumnFills[] = {L"auto", L"balance", L"balance-all", nullptr};
const wchar_t *const kContainShorthands[] = {L"none", L"strict", L"content", nullptr};
const wchar_t *const kSizeContainments[] = {L"size", L"inline-size", nullptr};
const wchar_t *const kContentVisibilities[] = {L"visible", L"auto", L"hidden", nullptr};
const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kNone[] = {L"none", L""};

// "light", "dark" or a scheme a page names itself ("auto", "my-theme"); "only" and "normal" are not
// names, and neither is a CSS-wide keyword.
bool matchSchemeName(StyleObject &object)
{
    if (matchKeywordTable(object, kColorSchemes))
        return true;
    const uint64_t saved = object.getPos();
    // A successful keyword match has already moved the position, so it must be put back before the
    // refusal. Leaving "only" unread is what lets checkColorScheme pick it up in its next pass.
    if (matchKeywordText(object, L"only"sv) || matchKeywordText(object, L"normal"sv)) {
        object.restorePos(saved);
        return false;
    }
    return matchCustomIdentEx(object, 0);
}

bool matchColumnWidthItem(StyleObject &object)
{
    return object.matchValueType(kAuto, StyleValueMask::length, StyleValueOption::nonNegative);
}

bool matchColumnCountItem(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchPositiveInteger(object);
}

// Does not itself notice a repeated keyword; the "once" is kept by the flags in checkContain,
// which skip the call when the keyword was already seen.
bool matchKeywordOnce(StyleObject &object, const wchar_t *keyword)
{
    return matchKeywordText(object, keyword);
}

bool matchIntrinsicLengthItem(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // The result is dropped on purpose: auto is optional here, and the value behind it decides.
    // "auto 300px" and "none" pass, while "auto" alone fails and is given back.
    matchKeywordText(object, L"auto"sv);
    return object.acceptOrRestore(object.matchValueType(kNone, StyleValueMask::length, StyleValueOption::nonNegative),
                                  saved);
}

bool matchContainerNameItem(StyleObject &object)
{
    return matchCustomIdentEx(object, StyleMatchOption::refuseQueryWords);
}

}  // namespace

bool checkColorScheme(StyleObject &object)
{
    if (matchKeywordText(object, L"normal"sv))
        return true;
    const uint64_t saved = object.getPos();
    bool only = false;
    bool names = false;
    // Two passes, one for each part, let "only" stand before or after the names. For "dark only"
    // the first pass takes dark, since the name list stops at "only", and the second takes "only".
    for (int pass = 0; pass < 2; ++pass) {
        if (!only && matchKeywordText(object, L"only"sv))
            only = true;
        else if (!names && matchSpaceList(object, matchSchemeName, 1, 0, nullptr, 0x1))
            names = true;
        else
            break;
    }
    // Names are required, so "only" by itself is refused and the position restored.
    return object.acceptOrRestore(names, saved);
}

bool checkColumnCount(StyleObject &object)
{
    return matchColumnCountItem(object);
}

bool checkColumnFill(StyleObject &object)
{
    if (!matchKeywordTable(object, kColumnFills))
        return false;
    // Read after a successful match, so it is the keyword just taken and can be dereferenced
    // without a null test.
    const StyleValueToken *keyword = object.lastToken();
    // Reporting and the keyword are tested before the counter, so a quiet run or another keyword
    // does not use up the limit of 3.
    if (object.isReporting() && object.isKeyword(*keyword, L"balance-all"sv) &&
        object.countNote(L"css_column_fill_balance_all_msgcount", 3)) {
        const std::wstring name(object.asPropertyName());
        StrStore support;
        appendSupportLinkFor(object, support, nullptr);
        object.report(CheckMessage::cssColumnFillBalanceAll, keyword,
                      {.text1 = name.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
    }
    return true;
}

bool checkColumnRule(StyleObject &object)
{
    // Like the group for a border side, but without messages for a component given twice; one
    // component of the three is enough.
    static constexpr std::array<StyleGroupComponent, 3> components = {{
        {matchLineWidth, CheckMessage{}, false},
        {matchLineStyle, CheckMessage{}, false},
        {matchColor, CheckMessage{}, false},
    }};
    return matchComponentGroup(object, components, {}) != 0;
}

bool checkColumnWidth(StyleObject &object)
{
    return matchColumnWidthItem(object);
}

bool checkColumns(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool width = false;
    bool count = false;
    bool any = false;
    // auto has to be tried before the two items, because both accept it as well. In "auto 12em"
    // the width item would otherwise take auto and close its slot, and 12em, being no count, would
    // be left over. As it stands, auto closes neither slot and 12em becomes the width.
    for (int pass = 0; pass < 2; ++pass) {
        // A bare auto fills either slot, so it may come twice.
        if (matchKeywordText(object, L"auto"sv))
            any = true;
        else if (!width && matchColumnWidthItem(object))
            any = width = true;
        else if (!count && matchColumnCountItem(object))
            any = count = true;
        else
            break;
    }
    return object.acceptOrRestore(any, saved);
}

bool checkContain(StyleObject &object)
{
    // These keywords stand alone, so the match ends here and does not combine them with the single
    // containment words below.
    if (matchKeywordTable(object, kContainShorthands))
        return true;
    const uint64_t saved = object.getPos();
    bool layout = false, style = false, paint = false, size = false;
    // One pass for each kind, in whatever order they are written. size and inline-size share one
    // slot, so "size inline-size" stops after the first word and leaves the second unread.
    for (int pass = 0; pass < 4; ++pass) {
        if (!layout && matchKeywordOnce(object, L"layout"))
            layout = true;
        else if (!style && matchKeywordOnce(object, L"style"))
            style = true;
        else if (!paint && matchKeywordOnce(object, L"paint"))
            paint = true;
        else if (!size && matchKeywordTable(object, kSizeContainments))
            size = true;
        else
            break;
    }
    return object.acceptOrRestore(layout || style || paint || size, saved);
}

bool checkContainIntrinsicLength(StyleObject &object)
{
    return matchIntrinsicLengthItem(object);
}

bool checkContainIntrinsicSize(StyleObject &object)
{
    // Each of the two items may carry its own auto, so "auto 300px auto 200px" is two items
    // although it has four words.
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchIntrinsicLengthItem, 1, 2, nullptr);
    list.setExpected(textRow(TextRow::cssValuesColumnWidthExpected));
    return list.run();
}

bool checkContainer(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!checkContainerName(object))
        return false;
    // A name without a slash is a complete value; the type is optional.
    if (!matchSlash(object))
        return true;
    if (checkContainerType(object))
        return true;
    if (object.isReporting()) {
        // When the value ends at the slash there is no next token, so the message falls back to
        // the last one read.
        const StyleValueToken *at = object.peekToken();
        object.report(CheckMessage::cssContainerTypeAfterSlash, at != nullptr ? at : object.lastToken());
    }
    // Goes back to before the name: a slash without a valid type makes the whole value fail, not
    // just its tail.
    return object.restorePos(saved);
}

bool checkContainerName(StyleObject &object)
{
    // Tried before the list because none stands alone and is not one name among others.
    if (matchKeywordText(object, L"none"sv))
        return true;
    // A minimum of 1 with a maximum of 0 means one or more names, with no upper limit.
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchContainerNameItem, 1, 0, nullptr);
    list.setExpected(L"<custom-ident> value");
    return list.run();
}

bool checkContainerType(StyleObject &object)
{
    if (matchKeywordText(object, L"normal"sv))
        return true;
    const uint64_t saved = object.getPos();
    bool size = false, scrollState = false, anchored = false;
    // Three passes for three kinds, each taken at most once and in whatever order. A second size
    // keyword finds its slot closed and ends the loop.
    for (int pass = 0; pass < 3; ++pass) {
        if (!size && matchKeywordTable(object, kSizeContainments)) {
            size = true;
        } else if (!scrollState && matchKeywordText(object, L"scroll-state"sv)) {
            scrollState = true;
        } else if (!anchored && matchKeywordText(object, L"anchored"sv)) {
            anchored = true;
            // Given as soon as the word matches, while it is still the last token read; after a
            // further pass lastToken could be a different word.
            if (object.isReporting())
                addLimitedSupportValueNote(object, object.lastToken(), kAnchoredNoteId, L"container-type anchored",
                                           nullptr, StyleSupportNote::limited);
        } else {
            break;
        }
    }
    return object.acceptOrRestore(size || scrollState || anchored, saved);
}

bool checkContentVisibility(StyleObject &object)
{
    if (!matchKeywordTable(object, kContentVisibilities))
        return false;
    const StyleValueToken *keyword = object.lastToken();
    const StyleReporter *reporter = object.getValArgs();
    // The counter comes last in the chain, so its single use is spent only when reporting is on,
    // the keyword is auto and the accessibility checks are enabled. The null test must precede the
    // use of the reporter.
    if (object.isReporting() && object.isKeyword(*keyword, L"auto"sv) && reporter != nullptr &&
        reporter->accessibilityOptions().accessibility &&
        object.countNote(L"css_content_visibility_auto_access_msgcount", 1))
        object.report(CheckMessage::cssContentVisibilityAuto, keyword,
                      {.text1 = accessibilitylinks::contentVisibilityAccessibility});
    return true;
}
