// The minimum and maximum sizing grammar.
#include "css/values/StyleGrammarSizing.h"
#include "core/MessageIds.h"

#include <string_view>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
namespace Id = CssPropertyId;

constexpr int32_t kStretchNoteId = MessageId::sizingStretchNote;
constexpr int32_t kContainNoteId = MessageId::sizingContainNote;

// The last entry of these keyword tables is an empty string that marks the end, so new keywords go
// before it.
const wchar_t *const kIntrinsic[] = {L"max-content", L"min-content", L"fit-content", L""};
const wchar_t *const kPrefixedIntrinsic[] = {L"-webkit-max-content",
                                             L"-webkit-min-content",
                                             L"-webkit-fit-content",
                                             L"-moz-max-content",
                                             L"-moz-min-content",
                                             L"-moz-fit-content",
                                             L""};

// A range test on the ids: it holds only while the max-* properties, and no others, are numbered
// from maxBlockSize to maxWidth. An id added between those two would be taken as a maximum.
bool isMaxProperty(uint32_t id)
{
    return id >= Id::maxBlockSize && id <= Id::maxWidth;
}

// The same kind of range test as isMaxProperty, with the same need for the min-* ids to stay
// together.
bool isMinProperty(uint32_t id)
{
    return id >= Id::minBlockSize && id <= Id::minWidth;
}

// The physical and flow-relative sizes: all but the logical-height and logical-width ones.
bool isBoxSizeProperty(uint32_t id)
{
    return (isMaxProperty(id) || isMinProperty(id)) && id != Id::maxLogicalHeight && id != Id::maxLogicalWidth &&
           id != Id::minLogicalHeight && id != Id::minLogicalWidth;
}

// fit-content, with or without one vendor prefix ("-webkit-fit-content").
bool isFitContentName(std::wstring_view name)
{
    constexpr std::wstring_view base = L"fit-content";
    if (equalsAsciiNoCase(name, base))
        return true;
    // The shortest prefixed form has one letter between two hyphens, three characters more than
    // the base, so a name up to two longer is refused. An empty name stops here too, before
    // name[0] is read.
    if (name.size() <= base.size() + 2 || name[0] != L'-')
        return false;
    // The second hyphen must end the prefix exactly where the base begins. In
    // "-webkit-fit-content" it is at 7, and 7 + 1 equals 19 - 11, so the rest is compared.
    // "-a-b-fit-content" has it at 2, and 3 is not 16 - 11, so two prefixes are refused.
    const size_t prefixEnd = name.find(L'-', 1);
    return prefixEnd != std::wstring_view::npos && prefixEnd + 1 == name.size() - base.size() &&
           equalsAsciiNoCase(name.substr(prefixEnd + 1), base);
}

}  // namespace

bool checkMaxBlockSize(StyleObject &object)
{
    if (object.matchValueType(nullptr, StyleValueMask::length | StyleValueMask::percentage,
                              StyleValueOption::nonNegative))
        return true;
    const uint32_t id = object.getPropertyId();
    // Each refusal after a token has been read goes back to this position, so the caller finds the
    // value untouched.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // The keyword is known, but the property decides: on a min-* property "none" goes back to the
    // saved position and is refused, as "auto" is on a max-* one.
    if (object.isKeyword(*token, L"none"sv))
        return object.acceptOrRestore(isMaxProperty(id), saved);
    if (object.isKeyword(*token, L"auto"sv))
        return object.acceptOrRestore(isMinProperty(id), saved);
    // The table matchers read the token themselves, so it is put back first. When both refuse it,
    // it is read again below and the token pointer still stands for it.
    object.ungetToken();
    if (matchKeywordTable(object, kIntrinsic) || matchKeywordTable(object, kPrefixedIntrinsic))
        return true;
    object.nextToken();
    if (object.isFunctionToken(*token) && isFitContentName(functionName(object, *token))) {
        // Taken whatever its arguments' check says: that check reports for itself.
        checkFunction(object, *token);
        return object.accept();
    }
    if (isBoxSizeProperty(id)) {
        if (object.isKeyword(*token, L"stretch"sv) || object.isKeyword(*token, L"contain"sv)) {
            addLimitedSupportValueNote(object, token,
                                       object.isKeyword(*token, L"stretch"sv) ? kStretchNoteId : kContainNoteId,
                                       nullptr, nullptr, 0);
            return object.accept();
        }
        // anchor-size() is matched from the token itself, so the token goes back once more. If
        // that fails too, the restore at the end works from either position.
        object.ungetToken();
        if (matchFunctionToken(object, L"anchor-size"sv))
            return true;
    }
    return object.restorePos(saved);
}
