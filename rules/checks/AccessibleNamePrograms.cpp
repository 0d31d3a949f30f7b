// Program 107: once per element, whether its WAI-ARIA role requires, encourages, discourages or
// forbids a name from aria-label or aria-labelledby, and whether an alert dialog has a
// description.
#include <algorithm>
#include <cwchar>
#include <string>

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/NamePredicates.h"

namespace {

constexpr int32_t kCategoryWaiAria = 31;
const wchar_t *const kNamesLink = L"https://www.w3.org/WAI/ARIA/apg/practices/names-and-descriptions/";
const wchar_t *const kRolesLink = L"https://www.w3.org/WAI/ARIA/apg/practices/structural-roles/";

// The values are compared directly with what roleNumber() returns, so they have to keep the same
// numbering. The roles named here are those that get separate treatment below; the lists that
// follow also hold numbers with no name here, such as 3 and 13.
enum Role : int32_t {
    roleAlertdialog = 2, roleCombobox = 9, roleDefinition = 12, roleGrid = 17, roleImg = 21, roleListbox = 24,
    roleMenu = 30, roleNavigation = 35, roleNone = 63, rolePresentation = 38, roleProgressbar = 39, roleSlider = 49,
    roleSpinbutton = 50, roleTextbox = 55, roleToolbar = 57, roleTreegrid = 60, roleSearchbox = 64, roleTable = 66,
    roleMeter = 78, roleFigure = 69, roleTerm = 70,
};

// No number appears in more than one of the four lists, so an element gets at most one of the
// list-based messages. Keep them disjoint when adding a role, otherwise one element could be told,
// for example, that a name is both required and prohibited.
constexpr int32_t kRequired[] = {2, 3, 9, 13, 17, 21, 24, 39, 41, 42, 49, 50, 54, 55, 59, 60, 64, 66, 78};
constexpr int32_t kProhibited[] = {38, 63, 72, 73, 74, 75, 76, 77, 79, 80, 81, 82};
constexpr int32_t kEncouraged[] = {4, 10, 16, 29, 30, 31, 35, 46, 53, 57, 68, 69};
constexpr int32_t kDiscouraged[] = {25, 44, 70, 83};

// A plain linear search; N is deduced from the array, so a list can grow without a separate count
// to update.
template <size_t N> bool among(const int32_t (&set)[N], int32_t role)
{
    for (int32_t r : set)
        if (r == role) return true;
    return false;
}

// The element's own label stands in for aria-label on these native elements.
bool nativelyNamed(int32_t role, const StrStoreEx &element)
{
    // The element name is compared without regard to case. The answer depends on the pairing of
    // role and element alone: a combobox role on <select> passes, while the same role on <div>
    // does not.
    auto is = [&](const wchar_t *name) { return element.equalsNoCase(name); };
    switch (role) {
    case roleCombobox: return is(L"input") || is(L"select");
    case roleGrid:
    case roleTreegrid:
    case roleTable: return is(L"table");
    case roleImg: return is(L"img");
    case roleListbox: return is(L"select");
    case roleProgressbar: return is(L"progress");
    case roleSlider:
    case roleSpinbutton:
    case roleSearchbox: return is(L"input");
    case roleTextbox: return is(L"input") || is(L"textarea");
    case roleMeter: return is(L"meter");
    // Required roles without a case above, such as alertdialog, have no native substitute here and
    // need one of the two ARIA attributes on whatever element carries them.
    default: return false;
    }
}

std::wstring quoted(const wchar_t *text)
{
    return std::wstring(L"\"") + text + L"\"";
}

}  // namespace

namespace checks {

// Gathers the role, the naming attributes and the message locations first, then runs a series of
// independent tests on them. The role lists decide between required, prohibited, encouraged and
// discouraged; definition and alertdialog have tests of their own. An alertdialog with neither a
// name nor a description therefore gets both an error and a warning. The result is 0 on every
// path, since findings are reported through the interpreter.
int64_t runProgram107(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programStartTag | InterpreterW::programAttribute)) return 0;
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    // Entry 0 is read without a further check below, so a tag with no entries has to stop here.
    if (current == nullptr || current->tagDis.count == 0) return 0;
    TagDis &tag = current->tagDis;
    if ((tag.flags & TagDis::flagCheckProgram) != 0) return 0;
    // The mark is set before the role is examined, so an element without a usable role is also
    // finished after its first run. Without it, a run for the start tag and runs for its
    // attributes could repeat the same messages.
    tag.flags |= TagDis::flagCheckProgram;
    const int32_t role = tag.roleNumber();
    if (role <= 0) return 0;

    // Entry 0 holds the element's own name, which is why attribute lookups below count as found
    // only when the index is above 0.
    const StrStoreEx &element = tag.getEntry(0)->name();
    const wchar_t *tagName = tag.getEntry(0)->writtenName().getString();
    const wchar_t *roleName = getAriaRoleName(role);
    if (roleName == nullptr || roleName[0] == 0) return 0;
    const std::wstring shownRole = quoted(roleName);
    const std::wstring because = std::wstring(L"Because of this <") + tagName + L"> element's " + shownRole + L" role, ";

    const int64_t label = tag.findAttNoCase(L"aria-label");
    const int64_t labelledBy = tag.findAttNoCase(L"aria-labelledby");
    // With both attributes present the smaller index wins, so indexes 2 and 4 give 2. With one
    // present at 3 and the other not above 0, the maximum gives 3. With neither, the result stays
    // at 0 or below, which the tests below read as unnamed.
    const int64_t naming = label > 0 && labelledBy > 0 ? std::min(label, labelledBy) : std::max(label, labelledBy);
    LocStore rolePlace, namingPlace;
    const int64_t roleAt = tag.findAttNoCase(L"role");
    // Without a role attribute to point at, the location falls back to the element name at entry
    // 0.
    tag.getEntry(static_cast<uint64_t>(roleAt > 0 ? roleAt : 0))->fillNameLocation(rolePlace);
    // This location stays unfilled when there is no naming attribute, so it may be used just in
    // branches that require naming > 0, as the prohibited and discouraged ones do.
    if (naming > 0) tag.getEntry(static_cast<uint64_t>(naming))->fillNameLocation(namingPlace);
    // Joining element and role gives each pairing its own message counter: a figure role on div
    // ends in "divfigure" and does not use up the allowance of another element.
    const std::wstring counterTail = std::wstring(tagName) + roleName;

    // Unlike the recommendations further down, this message has no counter and is reported for
    // each element that fails the test.
    if (among(kRequired, role) && naming <= 0 && !nativelyNamed(role, element)) {
        StrStore text(because.c_str());
        text.append(L"naming this element with the \"aria-label\" or \"aria-labelledby\" attribute to provide an "
                    L"accessible name is required.");
        const int64_t hidden = tag.findAttNoCase(L"aria-hidden");
        bool downgraded = false;
        if (hidden > 0) {
            const StrStore &value = tag.getEntry(static_cast<uint64_t>(hidden))->resolvedValue();
            std::wstring v(value.getString(), value.length());
            // Trims white space from both ends before the comparison, so " TRUE " downgrades the
            // message. A value of nothing but white space shrinks to an empty string and does not.
            size_t b = 0, e = v.size();
            while (b < e && isHtmlWhitespace(v[b])) b++;
            while (e > b && isHtmlWhitespace(v[e - 1])) e--;
            downgraded = equalsAsciiNoCase(v.substr(b, e - b).c_str(), L"true");
        }
        if (downgraded)
            text.appendWord(L"Note that this message was downgraded because of the aria-hidden=\"true\" attribute.");
        engine->appendMoreInfo(text, kNamesLink);
        if (downgraded)
            interpreter.addWarningEx(0x11, 2024050900, kCategoryWaiAria, text, &rolePlace);
        else
            interpreter.addErrorEx(0x11, -1, kCategoryWaiAria, text, &rolePlace);
    }

    if (among(kProhibited, role) && naming > 0) {
        StrStore text(because.c_str());
        text.append(L"naming the element is prohibited.");
        int32_t id = -1;
        // Both roles share the added explanation but keep separate message numbers; the other
        // prohibited roles stay at -1.
        if (role == rolePresentation || role == roleNone) {
            id = role == rolePresentation ? 2021051802 : 2021051801;
            text.appendWord(L"An element with role=");
            text.append(quoted(roleName).c_str());
            text.append(L" is not part of the accessibility tree (except in error cases).");
        }
        if (engine->showMoreInfoLinks())
            text.appendWord(L"Do not use the \"aria-label\" or \"aria-labelledby\" attribute.");
        else {
            text.appendWord(L"Do not use the \"aria-label\" or \"aria-labelledby\" attribute to provide an accessible "
                            L"name with the ");
            text.append(shownRole.c_str()).append(L" role.");
        }
        engine->appendMoreInfo(text, kNamesLink);
        interpreter.addErrorEx(0x11, id, kCategoryWaiAria, text, &namingPlace);
    }

    if (among(kEncouraged, role) && naming <= 0) {
        bool general = true;
        const StrStore counter((L"wai_aria_naming_encouraged_warn_msgcount_" + counterTail).c_str());
        // A real <figure> element gets no message at all. Elsewhere in HTML5, outside foreign
        // content, advice to use the native elements replaces the general text. Once that advice
        // reaches its limit, general stays true, but the next test raises the same counter again
        // and fails too, so the general text does not take over.
        if (role == roleFigure) {
            if (element.equalsNoCase(L"figure")) {
                general = false;
            } else if (engine->isHtml5DocType() && !engine->isInForeignContent()) {
                if (interpreter.incrementMsgCountByStr(counter) <= 3) {
                    general = false;
                    StrStore text(L"It is strongly recommended that the native HTML <figure> and <figcaption> "
                                  L"elements be used for figures.");
                    engine->appendMoreInfo(text, kNamesLink);
                    text.appendShownTimesNote(3);
                    interpreter.addWarningEx(0x11, 2021051200, kCategoryWaiAria, text, &rolePlace);
                }
            }
        }
        // The order of the operands matters: when general is false, the counter is not raised a
        // second time.
        if (general && interpreter.incrementMsgCountByStr(counter) <= 3) {
            StrStore text(because.c_str());
            int32_t id = -1;
            if (role == roleMenu) {
                id = 2021051800;
                text.append(L"naming the element using \"aria-labelledby\" to refer to the menuitem or button that "
                            L"controls this element's display (or \"aria-label\" otherwise) is strongly recommended "
                            L"even if it is not technically required.");
            } else {
                text.append(L"naming the element (usually by using \"aria-label\" or \"aria-labelledby\" if a visible "
                            L"label is present) is strongly recommended even if it is not technically required.");
            }
            if (role == roleNavigation) {
                id = 2021091400;
                if (engine->showMoreInfoLinks())
                    text.appendWord(L"For example, use something like aria-label=\"Main menu\". Omit the term "
                                    L"\"navigation\" because screen readers will read both the role (which is "
                                    L"navigation) and the label.");
            } else if (role == roleToolbar) {
                id = 2021051805;
                text.appendWord(L"NOTE: If there is more than one toolbar element on the page then naming is required.");
            }
            engine->appendMoreInfo(text, kNamesLink);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x11, id, kCategoryWaiAria, text, &rolePlace);
        }
    }

    // The test looks at labelledBy rather than naming, because the advice is to refer to the term
    // element, and an aria-label alone does not do that. Definition is in none of the four lists,
    // so this is its sole message.
    if (role == roleDefinition && labelledBy <= 0) {
        const StrStore counter((L"wai_aria_naming_encouraged_warn_msgcount_" + counterTail).c_str());
        if (interpreter.incrementMsgCountByStr(counter) <= 3) {
            StrStore text(because.c_str());
            text.append(L"it is strongly recommended that the term being defined use role=\"term\" and be referenced "
                        L"by using \"aria-labelledby\".");
            engine->appendMoreInfo(text, kNamesLink);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x11, 2021051804, kCategoryWaiAria, text, &rolePlace);
        }
    }

    if (among(kDiscouraged, role) && naming > 0) {
        const StrStore counter((L"wai_aria_naming_discouraged_warn_msgcount_" + counterTail).c_str());
        if (interpreter.incrementMsgCountByStr(counter) <= 3) {
            StrStore text;
            int32_t id = -1;
            // The term role gets its own wording, without the shared opening sentence, and its own
            // number.
            if (role == roleTerm) {
                id = 2021051803;
                text.append(L"Since a term is usually the name for the role=<definition> element, it could be "
                            L"confusing if the term itself is given a name by using \"aria-label\" or "
                            L"\"aria-labelledby\".");
            } else {
                text.append(because.c_str());
                text.append(L"naming the element (usually by using \"aria-label\" or \"aria-labelledby\") is strongly "
                            L"discouraged even if it is technically permitted.");
            }
            engine->appendMoreInfo(text, kNamesLink);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x11, id, kCategoryWaiAria, text, &namingPlace);
        }
    }

    // This is separate from the naming test, so an alert dialog that has a name is still checked
    // for a description. It uses its own counter prefix.
    if (role == roleAlertdialog && tag.findAttNoCase(L"aria-describedby") <= 0) {
        const StrStore counter((L"wai_aria_desc_encouraged_warn_msgcount_" + counterTail).c_str());
        if (interpreter.incrementMsgCountByStr(counter) <= 3) {
            StrStore text(because.c_str());
            text.append(L"it is strongly recommended that \"aria-describedby\" be used to refer to the element "
                        L"containing the alert message.");
            engine->appendMoreInfo(text, kRolesLink);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x11, 2021052100, kCategoryWaiAria, text, &rolePlace);
        }
    }
    return 0;
}

}  // namespace checks
