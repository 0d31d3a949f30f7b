// Program 107: once per element, whether its WAI-ARIA role requires, encourages, discourages or
// forbids a name from aria-label or aria-labelledby, and whether an alert dialog has a
// description.
#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>

#include "checks/programs/CheckPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/NamePredicates.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

enum Role : int32_t {
    roleAlertdialog = 2,
    roleCombobox = 9,
    roleDefinition = 12,
    roleGrid = 17,
    roleImg = 21,
    roleListbox = 24,
    roleMenu = 30,
    roleNavigation = 35,
    roleNone = 63,
    rolePresentation = 38,
    roleProgressbar = 39,
    roleRadiogroup = 41,
    roleSlider = 49,
    roleSpinbutton = 50,
    roleTextbox = 55,
    roleToolbar = 57,
    roleTreegrid = 60,
    roleSearchbox = 64,
    roleTable = 66,
    roleMeter = 78,
    roleFigure = 69,
    roleTerm = 70,
};

// A set of role numbers below 128 as bits: asked at every tag with a role, where a scan of the
// lists cost more than the rest of the test.
class RoleSet {
public:
    template <size_t N>
    constexpr explicit RoleSet(const int32_t (&roles)[N])
    {
        for (int32_t role : roles)
            bits[role >> 6] |= uint64_t{1} << (role & 63);
    }
    constexpr bool holds(int32_t role) const
    {
        return role >= 0 && role < 128 && ((bits[role >> 6] >> (role & 63)) & 1) != 0;
    }

private:
    uint64_t bits[2] = {0, 0};
};

constexpr int32_t kRequiredRoles[] = {2, 3, 9, 13, 17, 21, 24, 39, 41, 42, 49, 50, 54, 55, 59, 60, 64, 66, 78};
constexpr int32_t kProhibitedRoles[] = {38, 63, 72, 73, 74, 75, 76, 77, 79, 80, 81, 82};
constexpr int32_t kEncouragedRoles[] = {4, 10, 16, 29, 30, 31, 35, 46, 53, 57, 68, 69};
constexpr int32_t kDiscouragedRoles[] = {25, 44, 70, 83};
constexpr RoleSet kRequired{kRequiredRoles}, kProhibited{kProhibitedRoles}, kEncouraged{kEncouragedRoles},
    kDiscouraged{kDiscouragedRoles};

bool among(const RoleSet &set, int32_t role)
{
    return set.holds(role);
}

// The element's own label stands in for aria-label on these native elements.
bool nativelyNamed(int32_t role, const StrStoreEx &element)
{
    auto is = [&](const wchar_t *name) { return element.equalsNoCase(name); };
    switch (role) {
    case roleCombobox: return is(L"input") || is(L"select");
    case roleGrid:
    case roleTreegrid:
    case roleTable: return is(L"table");
    case roleImg: return is(L"img");
    case roleListbox: return is(L"select");
    case roleProgressbar: return is(L"progress");
    case roleRadiogroup: return is(L"fieldset");  // named by its legend
    case roleSlider:
    case roleSpinbutton:
    case roleSearchbox: return is(L"input");
    case roleTextbox: return is(L"input") || is(L"textarea");
    case roleMeter: return is(L"meter");
    default: return false;
    }
}

bool isAriaTrue(const StrStore *value)
{
    if (value == nullptr)
        return false;
    StrStore v(*value);
    v.trimHtmlWhitespace();
    return equalsAsciiNoCase(v.getString(), L"true");
}

const StrStore *attributeText(const ZrNodeClass &node, const wchar_t *name)
{
    NodeAttributeClass *attribute = node.findAttributeNoCaseWcs(name, 0);
    return attribute != nullptr ? attribute->getValue() : nullptr;
}

// At the end of an <svg> with role="img": its <title> child names it as well as aria-label does,
// and only now are its children known.
int64_t svgImageName(InterpreterW &interpreter, ValEngine &engine)
{
    const ZrNodeClass *svg = currentNodeLastChild(engine);
    if (svg == nullptr || !svg->isElement() || svg->getTagName() == nullptr ||
        !svg->getTagName()->equalsNoCase(L"svg", 3))
        return 0;
    NodeAttributeClass *roleAttribute = svg->findAttributeNoCaseWcs(L"role", 0);
    const StrStore *role = roleAttribute != nullptr ? roleAttribute->getValue() : nullptr;
    if (role == nullptr)
        return 0;
    // The first of the role's tokens.
    StrStore roleText(*role);
    roleText.trimHtmlWhitespace();
    size_t end = 0;
    while (end < roleText.length() && !isHtmlWhitespace(roleText.getString()[end]))
        end++;
    roleText.truncateTo(end);
    if (ariaRoleOfSynonym(findAriaRole(roleText.getString())) != roleImg)
        return 0;
    for (const wchar_t *naming : {L"aria-label", L"aria-labelledby"}) {
        const StrStore *value = attributeText(*svg, naming);
        if (value != nullptr && value->hasNonHtmlWhitespace())
            return 0;
    }
    for (uint64_t i = 0; i < svg->getChildCount(); i++) {
        const ZrNodeClass *child = svg->getChild(static_cast<int64_t>(i));
        if (child == nullptr || !child->isElement() || child->getTagName() == nullptr ||
            !child->getTagName()->equalsNoCase(L"title", 5))
            continue;
        if (child->hasContent(3))
            return 0;
    }
    LocStore place;
    roleAttribute->getNameLocation(place);
    const StrStore roleName(getAriaRoleName(roleImg));
    report(interpreter,
           isAriaTrue(attributeText(*svg, L"aria-hidden")) ? CheckMessage::ariaNameRequiredHidden
                                                           : CheckMessage::ariaNameRequired,
           &place, {.text1 = svg->getTagName()->getString(), .text2 = roleName.getString()});
    return 0;
}

}  // namespace

namespace checks {

int64_t runProgram107(InterpreterW &interpreter)
{
    if (interpreter.isEventMode(InterpreterW::programEndTag)) {
        ValEngine *engine = interpreter.getEngine();
        return engine != nullptr ? svgImageName(interpreter, *engine) : 0;
    }
    if (!interpreter.isEventMode(InterpreterW::programStartTag | InterpreterW::programAttribute))
        return 0;
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (current == nullptr || current->tagDis.count == 0)
        return 0;
    TagDis &tag = current->tagDis;
    if ((tag.flags & TagDis::flagCheckProgram) != 0)
        return 0;
    tag.flags |= TagDis::flagCheckProgram;
    const int32_t role = tag.roleNumber();
    if (role <= 0)
        return 0;
    // Most roles (a link's) ask nothing of a name: their tags are left before any look-up.
    if (!among(kRequired, role) && !among(kProhibited, role) && !among(kEncouraged, role) &&
        !among(kDiscouraged, role) && role != roleDefinition && role != roleAlertdialog)
        return 0;

    const StrStoreEx &element = tag.getEntry(0)->name();
    const wchar_t *tagName = tag.getEntry(0)->writtenName().getString();
    const wchar_t *roleName = getAriaRoleName(role);
    if (roleName == nullptr || roleName[0] == 0)
        return 0;
    const CheckArgs named{.text1 = tagName, .text2 = roleName};

    const int64_t label = tag.findAttNoCase(L"aria-label");
    const int64_t labelledBy = tag.findAttNoCase(L"aria-labelledby");
    const int64_t naming = label > 0 && labelledBy > 0 ? std::min(label, labelledBy) : std::max(label, labelledBy);
    // The places and the counters' names are made only for a message: at most tags with a role
    // (every link) none is raised.
    LocStore roleLocation, namingLocation;
    bool roleLocated = false, namingLocated = false;
    auto rolePlace = [&]() -> const LocStore * {
        if (!roleLocated) {
            const int64_t roleAt = tag.findAttNoCase(L"role");
            tag.getEntry(static_cast<uint64_t>(roleAt > 0 ? roleAt : 0))->fillNameLocation(roleLocation);
            roleLocated = true;
        }
        return &roleLocation;
    };
    auto namingPlace = [&]() -> const LocStore * {
        if (!namingLocated && naming > 0)
            tag.getEntry(static_cast<uint64_t>(naming))->fillNameLocation(namingLocation);
        namingLocated = true;
        return &namingLocation;
    };
    auto counterTail = [&]() { return std::wstring(tagName) + roleName; };

    // An image's text alternative names it whatever its role.
    const auto altNamed = [&] {
        const int64_t alt = element.equalsNoCase(L"img") ? tag.findAttNoCase(L"alt") : 0;
        return alt > 0 && tag.getEntry(static_cast<uint64_t>(alt))->resolvedValue().hasNonHtmlWhitespace();
    };
    // An <svg> image may be named by its <title> child, which its end tag judges; one closed by
    // "/>" has no children and no end tag, so its start tag judges it.
    const auto svgImage = [&] { return role == roleImg && element.equalsNoCase(L"svg") && !tag.isSelfClosingSyntax(); };
    // A title is the name of last resort of any element.
    const auto titled = [&] {
        const int64_t title = tag.findAttNoCase(L"title");
        return title > 0 && tag.getEntry(static_cast<uint64_t>(title))->resolvedValue().hasNonHtmlWhitespace();
    };
    if (among(kRequired, role) && naming <= 0 && !altNamed() && !svgImage() && !nativelyNamed(role, element) &&
        !titled()) {
        const int64_t hidden = tag.findAttNoCase(L"aria-hidden");
        const bool downgraded = hidden > 0 && isAriaTrue(&tag.getEntry(static_cast<uint64_t>(hidden))->resolvedValue());
        report(interpreter, downgraded ? CheckMessage::ariaNameRequiredHidden : CheckMessage::ariaNameRequired,
               rolePlace(), named);
    }

    if (among(kProhibited, role) && naming > 0) {
        const CheckMessage message = role == rolePresentation ? CheckMessage::ariaNamingProhibitedPresentation
                                     : role == roleNone       ? CheckMessage::ariaNamingProhibitedNone
                                                              : CheckMessage::ariaNamingProhibited;
        if (showMoreInfoLinks(*engine))
            report(interpreter, message, namingPlace(), named);
        else
            report(interpreter, message, namingPlace(), named, {L"plain"});
    }

    // A <form> takes the form role only once it has a name, and a <dd> is defined by its <dt>,
    // which is a term already: their own roles say nothing of them without a role attribute.
    const bool ownRole = (among(kEncouraged, role) || role == roleDefinition) && tag.findAttNoCase(L"role") > 0;
    if (among(kEncouraged, role) && naming <= 0 && (ownRole || !element.equalsNoCase(L"form"))) {
        bool general = true;
        const StrStore counter((L"wai_aria_naming_encouraged_warn_msgcount_" + counterTail()).c_str());
        if (role == roleFigure) {
            if (element.equalsNoCase(L"figure")) {
                general = false;
            } else if (isHtml5DocType(*engine) && !isInForeignContent(*engine)) {
                if (incrementMsgCountByStr(interpreter, counter) <= 3) {
                    general = false;
                    report(interpreter, CheckMessage::ariaFigureRole, rolePlace());
                }
            }
        }
        if (general && incrementMsgCountByStr(interpreter, counter) <= 3) {
            const CheckMessage message = role == roleMenu         ? CheckMessage::ariaNamingEncouragedMenu
                                         : role == roleNavigation ? CheckMessage::ariaNamingEncouragedNavigation
                                         : role == roleToolbar    ? CheckMessage::ariaNamingEncouragedToolbar
                                                                  : CheckMessage::ariaNamingEncouraged;
            report(interpreter, message, rolePlace(), named);
        }
    }

    if (role == roleDefinition && labelledBy <= 0 && (ownRole || !element.equalsNoCase(L"dd"))) {
        const StrStore counter((L"wai_aria_naming_encouraged_warn_msgcount_" + counterTail()).c_str());
        if (incrementMsgCountByStr(interpreter, counter) <= 3) {
            report(interpreter, CheckMessage::ariaDefinitionUnlabelled, rolePlace(), named);
        }
    }

    if (among(kDiscouraged, role) && naming > 0) {
        const StrStore counter((L"wai_aria_naming_discouraged_warn_msgcount_" + counterTail()).c_str());
        if (incrementMsgCountByStr(interpreter, counter) <= 3) {
            report(interpreter,
                   role == roleTerm ? CheckMessage::ariaNamingDiscouragedTerm : CheckMessage::ariaNamingDiscouraged,
                   namingPlace(), named);
        }
    }

    if (role == roleAlertdialog && tag.findAttNoCase(L"aria-describedby") <= 0) {
        const StrStore counter((L"wai_aria_desc_encouraged_warn_msgcount_" + counterTail()).c_str());
        if (incrementMsgCountByStr(interpreter, counter) <= 3) {
            report(interpreter, CheckMessage::ariaAlertDialogUndescribed, rolePlace(), named);
        }
    }
    return 0;
}

}  // namespace checks
