// The ARIA role of a start tag: the role its role attribute names, else the role its element
// has implicitly in HTML. Ancestors are asked of the open-element index, never by a walk.
#include <cwchar>
#include <string>
#include <string_view>

#include "api/StructureStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRules.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

enum Role : int32_t {
    roleArticle = 4,
    roleBanner = 5,
    roleButton = 6,
    roleCheckbox = 7,
    roleCombobox = 9,
    roleComplementary = 10,
    roleContentinfo = 11,
    roleDefinition = 12,
    roleDialog = 13,
    roleForm = 16,
    roleGroup = 19,
    roleHeading = 20,
    roleImg = 21,
    roleLink = 22,
    roleList = 23,
    roleListbox = 24,
    roleListitem = 25,
    roleMain = 27,
    roleMath = 29,
    roleMenuitem = 32,
    roleMenuitemcheckbox = 33,
    roleMenuitemradio = 34,
    roleNavigation = 35,
    roleOption = 37,
    rolePresentation = 38,
    roleProgressbar = 39,
    roleRadio = 40,
    roleRegion = 42,
    roleRow = 43,
    roleRowgroup = 44,
    roleSearch = 46,
    roleSeparator = 47,
    roleSlider = 49,
    roleSpinbutton = 50,
    roleStatus = 51,
    roleTextbox = 55,
    roleCell = 62,
    roleSearchbox = 64,
    roleTable = 66,
    roleFigure = 69,
    roleTerm = 70,
    roleSvg = 301,
};

// Input types by their number (the shared input-type vocabulary).
enum InputType : int32_t {
    typeImage = 1,
    typeText = 4,
    typeCheckbox = 5,
    typeRadio = 6,
    typeSubmit = 9,
    typeReset = 10,
    typeButton = 11,
    typeSearch = 12,
    typeTel = 13,
    typeUrl = 14,
    typeEmail = 15,
    typeDatetime = 16,
    typeNumber = 22,
    typeRange = 23,
};

std::wstring trimmed(const StrStoreBase &text)
{
    const wchar_t *s = text.getString();
    size_t begin = 0, end = text.length();
    while (begin < end && isHtmlWhitespace(s[begin]))
        begin++;
    while (end > begin && isHtmlWhitespace(s[end - 1]))
        end--;
    return std::wstring(s + begin, end - begin);
}

struct NamedRole {
    std::wstring_view name;
    int32_t role;
};

// Elements whose implicit role needs no condition.
constexpr NamedRole kPlainRoles[] = {
    {L"article", roleArticle},  {L"button", roleButton},    {L"summary", roleButton},
    {L"portal", roleButton},    {L"datalist", roleListbox}, {L"dd", roleDefinition},
    {L"details", roleGroup},    {L"fieldset", roleGroup},   {L"optgroup", roleGroup},
    {L"dfn", roleTerm},         {L"dt", roleTerm},          {L"dialog", roleDialog},
    {L"figure", roleFigure},    {L"h1", roleHeading},       {L"h2", roleHeading},
    {L"h3", roleHeading},       {L"h4", roleHeading},       {L"h5", roleHeading},
    {L"h6", roleHeading},       {L"hr", roleSeparator},     {L"li", roleListitem},
    {L"main", roleMain},        {L"math", roleMath},        {L"menu", roleList},
    {L"ol", roleList},          {L"ul", roleList},          {L"nav", roleNavigation},
    {L"option", roleOption},    {L"output", roleStatus},    {L"progress", roleProgressbar},
    {L"svg", roleSvg},          {L"table", roleTable},      {L"td", roleCell},
    {L"tbody", roleRowgroup},   {L"thead", roleRowgroup},   {L"tfoot", roleRowgroup},
    {L"textarea", roleTextbox}, {L"tr", roleRow},
};

// Whether the innermost open sectioning element or <main> around the tag is sectioning content
// (an <aside> other than the tag's own element counts).
bool isScopedToSectioningContent(const ValEngine &engine, const ZrNodeClass *self)
{
    const OpenElementIndex &open = engine.htmlRun().openElements;
    const OpenElementIndex::Open main = open.innermost(L"main");
    OpenElementIndex::Open deepest = open.innermostExcept(L"aside", self);
    for (const wchar_t *name : {L"article", L"nav", L"section"})
        if (const OpenElementIndex::Open found = open.innermost(name); found.isInside(deepest) || !deepest)
            deepest = found;
    return deepest && (!main || deepest.isInside(main));
}

}  // namespace

int32_t TagDis::computeRoleNumber()
{
    cachedRoleNumber = 0;
    if (count == 0)
        return cachedRoleNumber;
    const int64_t at = findAttNoCase(L"role");
    if (at > 0) {
        // The role is the first token that names a role (the later ones are fallbacks for
        // older readers); a value naming none leaves the implicit role.
        const StrStore &value = getEntry(static_cast<uint64_t>(at))->resolvedValue();
        const wchar_t *s = value.getString();
        std::wstring token;
        for (size_t i = 0, length = value.length(); i < length;) {
            while (i < length && isHtmlWhitespace(s[i]))
                i++;
            const size_t begin = i;
            while (i < length && !isHtmlWhitespace(s[i]))
                i++;
            if (i == begin)
                break;
            token.assign(s + begin, i - begin);
            if (const int32_t number = ariaRoleOfSynonym(findAriaRole(token.c_str())); number > 0)
                return cachedRoleNumber = number;
            // A digital-publishing or graphics role is the element's role as much as a core one:
            // its implicit role (a <section>'s region) no longer says anything of it. Numbered as
            // the rule programs number them.
            if (const int32_t dpub = findDpubAriaRole(token.c_str()); dpub > 0)
                return cachedRoleNumber = 200 + dpub;
            if (const int32_t graphics = findGraphicsAriaRole(token.c_str()); graphics > 0)
                return cachedRoleNumber = 300 + graphics;
        }
    }
    const int32_t implicit = implicitRoleNumber();
    return cachedRoleNumber = implicit < 0 ? 0 : implicit;
}

int32_t TagDis::implicitRoleNumber() const
{
    if (count == 0)
        return -1;
    const StrStoreEx &name = getEntry(0)->name();
    // The table's names are lower-case ASCII, and a case-folded match has the same length up to
    // the NUL: the length and an ASCII first letter rule out most rows without a comparison (this
    // runs for every element when roles are checked).
    const wchar_t *written = name.getString();
    const size_t nameLength = written != nullptr ? std::wcslen(written) : 0;
    const wchar_t first = nameLength != 0 ? written[0] : L'\0';
    const bool asciiFirst = static_cast<uint32_t>(first) < 0x80;
    for (const NamedRole &entry : kPlainRoles)
        if (entry.name.size() == nameLength && (!asciiFirst || asciiToLower(first) == entry.name[0]) &&
            name.equalsNoCase(entry.name.data()))
            return entry.role;
    auto has = [&](const wchar_t *attribute) { return findAttNoCase(attribute) > 0; };
    auto value = [&](const wchar_t *attribute) {
        const int64_t at = findAttNoCase(attribute);
        return at > 0 ? trimmed(getEntry(static_cast<uint64_t>(at))->resolvedValue()) : std::wstring();
    };
    // Named by an attribute: what makes an aside within sectioning content, or a section, a landmark.
    auto named = [&] {
        return !value(L"aria-label").empty() || !value(L"aria-labelledby").empty() || !value(L"title").empty();
    };
    if (name.equalsNoCase(L"a") || name.equalsNoCase(L"area"))
        return has(L"href") ? roleLink : -1;
    if (name.equalsNoCase(L"header") || name.equalsNoCase(L"footer")) {
        if (engine == nullptr || !isOutsideSectioningContent(*engine))
            return -1;
        return name.equalsNoCase(L"header") ? roleBanner : roleContentinfo;
    }
    // An aside is complementary where it is scoped to the body or <main>; inside other sectioning
    // content it is generic until it is named.
    if (name.equalsNoCase(L"aside")) {
        if (engine == nullptr || named())
            return roleComplementary;
        const TagClass *current = engine->getCurrentTag();
        const ZrNodeClass *self = current != nullptr && &current->tagDis == this ? current->startTagNode : nullptr;
        return isScopedToSectioningContent(*engine, self) ? -1 : roleComplementary;
    }
    // A section is a region only when it is named; unnamed it is generic, as is <body>: neither
    // is a role the rules ask anything of.
    if (name.equalsNoCase(L"section"))
        return named() ? roleRegion : -1;
    if (name.equalsNoCase(L"form"))
        return engine != nullptr && isElementOpen(*engine, L"search") ? roleSearch : roleForm;
    if (name.equalsNoCase(L"img")) {
        const int64_t at = findAttNoCase(L"alt");
        return at > 0 && trimmed(getEntry(static_cast<uint64_t>(at))->resolvedValue()).empty() ? rolePresentation
                                                                                               : roleImg;
    }
    if (name.equalsNoCase(L"input")) {
        const std::wstring type = has(L"type") ? value(L"type") : std::wstring(L"text");
        switch (getInputTypeNumber(type.c_str())) {
        case typeImage:
        case typeSubmit:
        case typeReset:
        case typeButton: return roleButton;
        case typeText:
        case typeDatetime:  // dropped from HTML: the text state
        case typeTel:
        case typeUrl:
        case typeEmail: return has(L"list") ? roleCombobox : roleTextbox;
        case typeCheckbox: return roleCheckbox;
        case typeRadio: return roleRadio;
        case typeSearch: return has(L"list") ? roleCombobox : roleSearchbox;
        case typeNumber: return roleSpinbutton;
        case typeRange: return roleSlider;
        default: return -1;
        }
    }
    if (name.equalsNoCase(L"menuitem")) {
        const std::wstring type = value(L"type");
        if (equalsAsciiNoCase(type.c_str(), L"checkbox"))
            return roleMenuitemcheckbox;
        if (equalsAsciiNoCase(type.c_str(), L"radio"))
            return roleMenuitemradio;
        return roleMenuitem;
    }
    if (name.equalsNoCase(L"select")) {
        if (has(L"multiple"))
            return roleListbox;
        const std::wstring size = value(L"size");
        long number = 0;
        for (wchar_t c : size) {
            if (c < L'0' || c > L'9')
                break;
            number = number * 10 + (c - L'0');
            if (number > 1000)
                break;
        }
        return number >= 2 ? roleListbox : roleCombobox;
    }
    return -1;
}
