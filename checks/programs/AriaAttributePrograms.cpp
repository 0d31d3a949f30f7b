// Programs 103 to 106: aria-* attributes on elements that take none (103), an aria-* attribute
// the element's role does not support (104; 105 also notes the attributes WAI-ARIA 1.0 lacks),
// and upper-case letters in token values (106).
#include <cwchar>
#include <string>

#include "checks/programs/CheckPrograms.h"
#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/AttributeNameVocabularies.h"
#include "vocab/NamePredicates.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

using Names = const wchar_t *const *;

// Names accepted on whatever role has a row in kRoles, because checkAriaRoleAttributes tests this
// list after the role's own. The closing null is what ends the loop in inNames, so a new name must
// go before it.
const wchar_t *const kGlobal[] = {L"aria-atomic",       L"aria-busy",
                                  L"aria-controls",     L"aria-current",
                                  L"aria-describedby",  L"aria-disabled",
                                  L"aria-dropeffect",   L"aria-flowto",
                                  L"aria-grabbed",      L"aria-haspopup",
                                  L"aria-hidden",       L"aria-invalid",
                                  L"aria-label",        L"aria-labelledby",
                                  L"aria-live",         L"aria-owns",
                                  L"aria-relevant",     L"aria-roledescription",
                                  L"aria-details",      L"aria-errormessage",
                                  L"aria-keyshortcuts", nullptr};

// An empty list rather than a null pointer, so that inNames and the own[0] test can read it like
// the others. Roles 38, 44 and 63 use it, and it selects the message saying the role has no
// attributes of its own.
const wchar_t *const kNoOwn[] = {nullptr};
// The most widely shared list: many roles in kRoles point here, so a name added for one of them
// becomes accepted for them all. Give a role its own array when it starts to differ.
const wchar_t *const kExpanded[] = {L"aria-expanded", nullptr};
// Shared by roles 2 and 13, the alert dialog and the plain dialog.
const wchar_t *const kDialog[] = {L"aria-expanded", L"aria-modal", nullptr};
// Serves role 19 (group) as well as role 3 (application), so an edit here changes both.
const wchar_t *const kApplication[] = {L"aria-activedescendant", L"aria-expanded", nullptr};
const wchar_t *const kArticle[] = {L"aria-expanded", L"aria-posinset", L"aria-setsize", nullptr};
const wchar_t *const kButton[] = {L"aria-expanded", L"aria-pressed", nullptr};
// WAI-ARIA 1.2 lets a checkbox (and so a switch) be expanded and required.
const wchar_t *const kCheckbox[] = {L"aria-checked", L"aria-expanded", L"aria-readonly", L"aria-required", nullptr};
// The gridcell list plus aria-sort. Roles 8 and 45, column and row headers, both use it, so
// aria-sort is accepted on a row header too.
const wchar_t *const kColumnheader[] = {L"aria-colindex", L"aria-colspan",  L"aria-expanded", L"aria-readonly",
                                        L"aria-required", L"aria-rowindex", L"aria-rowspan",  L"aria-selected",
                                        L"aria-sort",     nullptr};
// aria-controls is also in kGlobal, so listing it here does not change what is accepted. It does
// change the explanation, which prints this list as the role's own attributes.
const wchar_t *const kCombobox[] = {L"aria-activedescendant", L"aria-autocomplete", L"aria-controls", L"aria-expanded",
                                    L"aria-orientation",      L"aria-readonly",     L"aria-required", nullptr};
// The treegrid list further down holds these same names plus aria-orientation and aria-required,
// so a change here probably belongs there as well.
const wchar_t *const kGrid[] = {L"aria-activedescendant", L"aria-colcount", L"aria-expanded", L"aria-level",
                                L"aria-multiselectable",  L"aria-readonly", L"aria-rowcount", nullptr};
const wchar_t *const kGridcell[] = {L"aria-colindex", L"aria-colspan",  L"aria-expanded",
                                    L"aria-readonly", L"aria-required", L"aria-rowindex",
                                    L"aria-rowspan",  L"aria-selected", nullptr};
const wchar_t *const kHeading[] = {L"aria-expanded", L"aria-level", nullptr};
// In kRoles this is the list of role 59, the tree; the listbox itself uses kListboxOwn. It is also
// read for role 61, to tell whether an attribute misplaced on a tree item belongs on the tree
// around it.
const wchar_t *const kListbox[] = {L"aria-activedescendant", L"aria-expanded", L"aria-multiselectable",
                                   L"aria-orientation",      L"aria-required", nullptr};
// A listbox may be read-only; a tree, which shares the rest, may not.
const wchar_t *const kListboxOwn[] = {
    L"aria-activedescendant", L"aria-expanded", L"aria-multiselectable", L"aria-orientation", L"aria-readonly",
    L"aria-required",         nullptr};
const wchar_t *const kListitem[] = {L"aria-expanded", L"aria-level", L"aria-posinset", L"aria-setsize", nullptr};
// One list for roles 30, 31 and 57: menu, menubar and toolbar.
const wchar_t *const kMenu[] = {L"aria-activedescendant", L"aria-expanded", L"aria-orientation", nullptr};
// aria-disabled and aria-haspopup are global as well. Repeating them has no effect on the test but
// puts them in the list shown to the user.
const wchar_t *const kMenuitem[] = {L"aria-disabled", L"aria-expanded", L"aria-haspopup",
                                    L"aria-posinset", L"aria-setsize",  nullptr};
// A menu item that checks or picks is still a menu item, which may open a submenu.
const wchar_t *const kMenuitemcheckbox[] = {L"aria-checked", L"aria-expanded", L"aria-posinset", L"aria-setsize",
                                            nullptr};
// Shared by roles 37 and 40, option and radio, so both accept aria-checked and aria-selected
// alike.
const wchar_t *const kOption[] = {L"aria-checked", L"aria-posinset", L"aria-selected", L"aria-setsize", nullptr};
const wchar_t *const kProgressbar[] = {L"aria-valuemax", L"aria-valuemin", L"aria-valuenow", L"aria-valuetext",
                                       nullptr};
// Besides being role 41's own list, this is consulted for roles 19 and 40: a name rejected there
// but found here earns the hint that it belongs on the radiogroup.
const wchar_t *const kRadiogroup[] = {L"aria-activedescendant", L"aria-expanded", L"aria-orientation",
                                      L"aria-readonly",         L"aria-required", nullptr};
const wchar_t *const kRow[] = {
    L"aria-activedescendant", L"aria-colindex", L"aria-expanded", L"aria-level", L"aria-posinset",
    L"aria-rowindex",         L"aria-selected", L"aria-setsize",  nullptr};
// The value attributes matter for a separator that can be focused and moved. The list does not
// look at focusability, so they are accepted on every separator.
const wchar_t *const kSeparator[] = {L"aria-orientation", L"aria-valuemax",  L"aria-valuemin",
                                     L"aria-valuenow",    L"aria-valuetext", nullptr};
const wchar_t *const kSlider[] = {L"aria-orientation", L"aria-readonly",  L"aria-valuemax", L"aria-valuemin",
                                  L"aria-valuenow",    L"aria-valuetext", nullptr};
const wchar_t *const kScrollbar[] = {L"aria-controls", L"aria-expanded", L"aria-orientation", L"aria-valuemax",
                                     L"aria-valuemin", L"aria-valuenow", L"aria-valuetext",   nullptr};
// A spin button is a composite widget, so it may point at its active descendant.
const wchar_t *const kSpinbutton[] = {L"aria-activedescendant", L"aria-readonly", L"aria-required",  L"aria-valuemax",
                                      L"aria-valuemin",         L"aria-valuenow", L"aria-valuetext", nullptr};
const wchar_t *const kTab[] = {L"aria-expanded", L"aria-posinset", L"aria-selected", L"aria-setsize", nullptr};
const wchar_t *const kTablist[] = {L"aria-activedescendant", L"aria-level", L"aria-multiselectable",
                                   L"aria-orientation", nullptr};
// Used for role 64, the search box, as well as role 55, the text box.
const wchar_t *const kTextbox[] = {L"aria-activedescendant",
                                   L"aria-autocomplete",
                                   L"aria-multiline",
                                   L"aria-placeholder",
                                   L"aria-readonly",
                                   L"aria-required",
                                   nullptr};
const wchar_t *const kTreegrid[] = {
    L"aria-activedescendant", L"aria-colcount", L"aria-expanded", L"aria-level",    L"aria-multiselectable",
    L"aria-orientation",      L"aria-readonly", L"aria-required", L"aria-rowcount", nullptr};
const wchar_t *const kTreeitem[] = {L"aria-checked",  L"aria-expanded", L"aria-level", L"aria-posinset",
                                    L"aria-selected", L"aria-setsize",  nullptr};
// The four position and span names only. A gridcell, role 18, has these too but adds the
// interactive ones such as aria-selected.
const wchar_t *const kCell[] = {L"aria-colindex", L"aria-colspan", L"aria-rowindex", L"aria-rowspan", nullptr};
const wchar_t *const kTable[] = {L"aria-colcount", L"aria-rowcount", nullptr};

// Ties a role number to the attributes it accepts beyond kGlobal and to its two messages. own must
// point to a null-terminated list and never be null, since it is read without a test. message is
// reported when accessibility checking is on, messagePlain otherwise.
struct RoleRow {
    int32_t role;
    Names own;
    CheckMessage message, messagePlain;
};
// One message id per role, each with and without the accessibility flag.
const RoleRow kRoles[] = {
    {1, kExpanded, CheckMessage::ariaAttributeForAlert, CheckMessage::ariaAttributeForAlertPlain},
    {2, kDialog, CheckMessage::ariaAttributeForAlertdialog, CheckMessage::ariaAttributeForAlertdialogPlain},
    {3, kApplication, CheckMessage::ariaAttributeForApplication, CheckMessage::ariaAttributeForApplicationPlain},
    {4, kArticle, CheckMessage::ariaAttributeForArticle, CheckMessage::ariaAttributeForArticlePlain},
    {5, kExpanded, CheckMessage::ariaAttributeForBanner, CheckMessage::ariaAttributeForBannerPlain},
    {6, kButton, CheckMessage::ariaAttributeForButton, CheckMessage::ariaAttributeForButtonPlain},
    {7, kCheckbox, CheckMessage::ariaAttributeForCheckbox, CheckMessage::ariaAttributeForCheckboxPlain},
    {8, kColumnheader, CheckMessage::ariaAttributeForColumnheader, CheckMessage::ariaAttributeForColumnheaderPlain},
    {9, kCombobox, CheckMessage::ariaAttributeForCombobox, CheckMessage::ariaAttributeForComboboxPlain},
    {10, kExpanded, CheckMessage::ariaAttributeForComplementary, CheckMessage::ariaAttributeForComplementaryPlain},
    {11, kExpanded, CheckMessage::ariaAttributeForContentinfo, CheckMessage::ariaAttributeForContentinfoPlain},
    {12, kExpanded, CheckMessage::ariaAttributeForDefinition, CheckMessage::ariaAttributeForDefinitionPlain},
    {13, kDialog, CheckMessage::ariaAttributeForDialog, CheckMessage::ariaAttributeForDialogPlain},
    {14, kExpanded, CheckMessage::ariaAttributeForDirectory, CheckMessage::ariaAttributeForDirectoryPlain},
    {15, kExpanded, CheckMessage::ariaAttributeForDocument, CheckMessage::ariaAttributeForDocumentPlain},
    {16, kExpanded, CheckMessage::ariaAttributeForForm, CheckMessage::ariaAttributeForFormPlain},
    {17, kGrid, CheckMessage::ariaAttributeForGrid, CheckMessage::ariaAttributeForGridPlain},
    {18, kGridcell, CheckMessage::ariaAttributeForGridcell, CheckMessage::ariaAttributeForGridcellPlain},
    {19, kApplication, CheckMessage::ariaAttributeForGroup, CheckMessage::ariaAttributeForGroupPlain},
    {20, kHeading, CheckMessage::ariaAttributeForHeading, CheckMessage::ariaAttributeForHeadingPlain},
    {21, kExpanded, CheckMessage::ariaAttributeForImg, CheckMessage::ariaAttributeForImgPlain},
    {22, kExpanded, CheckMessage::ariaAttributeForLink, CheckMessage::ariaAttributeForLinkPlain},
    {23, kExpanded, CheckMessage::ariaAttributeForList, CheckMessage::ariaAttributeForListPlain},
    {24, kListboxOwn, CheckMessage::ariaAttributeForListbox, CheckMessage::ariaAttributeForListboxPlain},
    {25, kListitem, CheckMessage::ariaAttributeForListitem, CheckMessage::ariaAttributeForListitemPlain},
    {26, kExpanded, CheckMessage::ariaAttributeForLog, CheckMessage::ariaAttributeForLogPlain},
    {27, kExpanded, CheckMessage::ariaAttributeForMain, CheckMessage::ariaAttributeForMainPlain},
    {28, kExpanded, CheckMessage::ariaAttributeForMarquee, CheckMessage::ariaAttributeForMarqueePlain},
    {29, kExpanded, CheckMessage::ariaAttributeForMath, CheckMessage::ariaAttributeForMathPlain},
    {30, kMenu, CheckMessage::ariaAttributeForMenu, CheckMessage::ariaAttributeForMenuPlain},
    {31, kMenu, CheckMessage::ariaAttributeForMenubar, CheckMessage::ariaAttributeForMenubarPlain},
    {32, kMenuitem, CheckMessage::ariaAttributeForMenuitem, CheckMessage::ariaAttributeForMenuitemPlain},
    {33, kMenuitemcheckbox, CheckMessage::ariaAttributeForMenuitemcheckbox,
     CheckMessage::ariaAttributeForMenuitemcheckboxPlain},
    {34, kMenuitemcheckbox, CheckMessage::ariaAttributeForMenuitemradio,
     CheckMessage::ariaAttributeForMenuitemradioPlain},
    {35, kExpanded, CheckMessage::ariaAttributeForNavigation, CheckMessage::ariaAttributeForNavigationPlain},
    {36, kExpanded, CheckMessage::ariaAttributeForNote, CheckMessage::ariaAttributeForNotePlain},
    {37, kOption, CheckMessage::ariaAttributeForOption, CheckMessage::ariaAttributeForOptionPlain},
    {38, kNoOwn, CheckMessage::ariaAttributeForPresentation, CheckMessage::ariaAttributeForPresentationPlain},
    {39, kProgressbar, CheckMessage::ariaAttributeForProgressbar, CheckMessage::ariaAttributeForProgressbarPlain},
    {40, kOption, CheckMessage::ariaAttributeForRadio, CheckMessage::ariaAttributeForRadioPlain},
    {41, kRadiogroup, CheckMessage::ariaAttributeForRadiogroup, CheckMessage::ariaAttributeForRadiogroupPlain},
    {42, kExpanded, CheckMessage::ariaAttributeForRegion, CheckMessage::ariaAttributeForRegionPlain},
    {43, kRow, CheckMessage::ariaAttributeForRow, CheckMessage::ariaAttributeForRowPlain},
    {44, kNoOwn, CheckMessage::ariaAttributeForRowgroup, CheckMessage::ariaAttributeForRowgroupPlain},
    {45, kColumnheader, CheckMessage::ariaAttributeForRowheader, CheckMessage::ariaAttributeForRowheaderPlain},
    {46, kExpanded, CheckMessage::ariaAttributeForSearch, CheckMessage::ariaAttributeForSearchPlain},
    {47, kSeparator, CheckMessage::ariaAttributeForSeparator, CheckMessage::ariaAttributeForSeparatorPlain},
    {48, kScrollbar, CheckMessage::ariaAttributeForScrollbar, CheckMessage::ariaAttributeForScrollbarPlain},
    {49, kSlider, CheckMessage::ariaAttributeForSlider, CheckMessage::ariaAttributeForSliderPlain},
    {50, kSpinbutton, CheckMessage::ariaAttributeForSpinbutton, CheckMessage::ariaAttributeForSpinbuttonPlain},
    {51, kExpanded, CheckMessage::ariaAttributeForStatus, CheckMessage::ariaAttributeForStatusPlain},
    {52, kTab, CheckMessage::ariaAttributeForTab, CheckMessage::ariaAttributeForTabPlain},
    {53, kTablist, CheckMessage::ariaAttributeForTablist, CheckMessage::ariaAttributeForTablistPlain},
    {54, kExpanded, CheckMessage::ariaAttributeForTabpanel, CheckMessage::ariaAttributeForTabpanelPlain},
    {55, kTextbox, CheckMessage::ariaAttributeForTextbox, CheckMessage::ariaAttributeForTextboxPlain},
    {56, kExpanded, CheckMessage::ariaAttributeForTimer, CheckMessage::ariaAttributeForTimerPlain},
    {57, kMenu, CheckMessage::ariaAttributeForToolbar, CheckMessage::ariaAttributeForToolbarPlain},
    {58, kExpanded, CheckMessage::ariaAttributeForTooltip, CheckMessage::ariaAttributeForTooltipPlain},
    {59, kListbox, CheckMessage::ariaAttributeForTree, CheckMessage::ariaAttributeForTreePlain},
    {60, kTreegrid, CheckMessage::ariaAttributeForTreegrid, CheckMessage::ariaAttributeForTreegridPlain},
    {61, kTreeitem, CheckMessage::ariaAttributeForTreeitem, CheckMessage::ariaAttributeForTreeitemPlain},
    {62, kCell, CheckMessage::ariaAttributeForCell, CheckMessage::ariaAttributeForCellPlain},
    {63, kNoOwn, CheckMessage::ariaAttributeForNone, CheckMessage::ariaAttributeForNonePlain},
    {64, kTextbox, CheckMessage::ariaAttributeForSearchbox, CheckMessage::ariaAttributeForSearchboxPlain},
    {65, kCheckbox, CheckMessage::ariaAttributeForSwitch, CheckMessage::ariaAttributeForSwitchPlain},
    {66, kTable, CheckMessage::ariaAttributeForTable, CheckMessage::ariaAttributeForTablePlain},
    {68, kExpanded, CheckMessage::ariaAttributeForFeed, CheckMessage::ariaAttributeForFeedPlain},
    {69, kExpanded, CheckMessage::ariaAttributeForFigure, CheckMessage::ariaAttributeForFigurePlain},
    {70, kExpanded, CheckMessage::ariaAttributeForTerm, CheckMessage::ariaAttributeForTermPlain},
};

// Searches by number instead of indexing because the numbers have a gap: there is no row for 67,
// so role 68 sits at index 66. The result points into the constant table and needs no freeing.
const RoleRow *findRole(int32_t role)
{
    for (const RoleRow &row : kRoles)
        if (row.role == role)
            return &row;
    // Null means the role has no row, and the caller then accepts whatever aria attribute it
    // carries without a message.
    return nullptr;
}

// Tests membership in a null-terminated list, ignoring ASCII case, so ARIA-Level matches
// aria-level. An empty list gives false at once.
bool inNames(Names names, const wchar_t *name)
{
    for (size_t i = 0; names[i] != nullptr; i++)
        if (equalsAsciiNoCase(names[i], name))
            return true;
    return false;
}

// Tells whether the value is the word true in any ASCII case once HTML whitespace is cut from both
// ends. An empty or all-whitespace value leaves begin equal to end and gives false.
bool isTrimmedTrue(const StrStore &value)
{
    const wchar_t *s = value.getString();
    size_t begin = 0, end = value.length();
    while (begin < end && isHtmlWhitespace(s[begin]))
        begin++;
    while (end > begin && isHtmlWhitespace(s[end - 1]))
        end--;
    // The length is checked first, so exactly four characters are copied. The copy supplies the
    // terminating null that the slice lacks when whitespace follows it: for " TRUE " begin is 1,
    // end is 5, and "TRUE" is compared.
    return end - begin == 4 && equalsAsciiNoCase(std::wstring(s + begin, 4).c_str(), L"true");
}

// The attribute whose program runs, or null.
TagDisAtt *currentAttribute(InterpreterW &interpreter, TagDis *&tag)
{
    // A non-null result implies that the engine and the tag both exist, and callers rely on this
    // when they use them without another test. The tag parameter is set even when the result is
    // null, so only the returned pointer tells success.
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    tag = current != nullptr ? &current->tagDis : nullptr;
    // Interpreter value 21 carries the attribute's index in the current tag. Entry 0 is the
    // element name, so an index below 1 is refused; testing that before the cast also keeps a
    // negative number from turning into a huge unsigned one.
    const int64_t index = interpreter.getValueInt(21);
    if (tag == nullptr || index < 1 || !tag->isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return tag->getEntry(static_cast<uint64_t>(index));
}

// The WAI-ARIA 1.0 compatibility note of program 105 (three of each kind per document).
void noteAria11Attribute(InterpreterW &interpreter, const TagDisAtt &attribute)
{
    // The name is not checked against any list of newer attributes. Whatever attribute runs
    // program 105 is noted, so the rules must attach that program only to attributes that WAI-ARIA
    // 1.0 lacks.
    const wchar_t *name = attribute.name().getString();
    static const wchar_t *const rows[] = {L"aria-rowcount", L"aria-rowindex", L"aria-rowspan", nullptr};
    static const wchar_t *const columns[] = {L"aria-colcount", L"aria-colindex", L"aria-colspan", nullptr};
    // By default each attribute name has a counter of its own. The row and column groups below
    // replace the key, so the three names of a group share one counter and one message.
    std::wstring key = name;
    CheckMessage message = CheckMessage::aria11Attribute;
    Names group = nullptr;
    if (inNames(rows, name))
        key = L"3rowatts", message = CheckMessage::aria11RowAttributes, group = rows;
    else if (inNames(columns, name))
        key = L"3colatts", message = CheckMessage::aria11ColumnAttributes, group = columns;
    const StrStore counter((L"wai_aria_att_11_compat_msgcount_" + key).c_str());
    // The counter goes up before the comparison, so the first three calls report and the fourth
    // and later ones return here. With aria-rowcount, aria-rowindex twice and then aria-rowspan,
    // the aria-rowspan is silent although it is the first of its name.
    if (incrementMsgCountByStr(interpreter, counter) > 3)
        return;
    // For a group the message names all its attributes, not just the one met. Otherwise the name
    // is shown as the document spells it.
    const StrStore shown = group != nullptr ? joinList(group, 4) : StrStore(attribute.writtenName().getString());
    LocStore place;
    attribute.fillNameLocation(place);
    report(interpreter, message, &place, {.text1 = shown.getString()});
}

}  // namespace

namespace checks {

// An aria-label or aria-labelledby on a <div> or <span> whose role attribute names no role (or
// that has none): the implicit generic role takes no name, and ARIA in HTML says authors should
// not give it one (a warning, as "should not"). An explicit role=generic is another program's.
static bool namesGenericElement(InterpreterW &interpreter, TagDis &tag, const TagDisAtt &attribute)
{
    // Returns true only after reporting, which tells checkAriaRoleAttributes to stop with 1. Each
    // false leaves the attribute to the ordinary role check.
    const StrStoreEx &name = attribute.name();
    if (!name.equalsNoCase(L"aria-label") && !name.equalsNoCase(L"aria-labelledby"))
        return false;
    const StrStoreEx &element = tag.getEntry(0)->name();
    // Role number 0 stands for no recognised role here. Any other number ends the test, so a div
    // with a known role goes on to be judged by its row in kRoles.
    if ((!element.equalsNoCase(L"div") && !element.equalsNoCase(L"span")) || tag.roleNumber() != 0)
        return false;
    // The warning is limited to HTML5 document types. Elsewhere the caller goes on, finds role 0
    // and returns 0 without a message.
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isHtml5DocType(*engine))
        return false;
    LocStore place;
    attribute.fillNameLocation(place);
    report(interpreter,
           isAccessibilityChecking(*engine) ? CheckMessage::ariaNameOnGeneric : CheckMessage::ariaNameOnGenericPlain,
           &place, {.text1 = attribute.writtenName().getString(), .text2 = tag.getEntry(0)->writtenName().getString()});
    return true;
}

// The shared body of programs 104 and 105. It returns 1 when it has reported the attribute and 0
// when there is nothing to report.
int64_t checkAriaRoleAttributes(InterpreterW &interpreter)
{
    TagDis *tag = nullptr;
    TagDisAtt *attribute = currentAttribute(interpreter, tag);
    if (attribute == nullptr)
        return 0;
    // This must come before the role test below: it concerns elements with role number 0, which
    // that test sends away.
    if (namesGenericElement(interpreter, *tag, *attribute))
        return 1;
    const int32_t role = tag->roleNumber();
    if (role <= 0)
        return 0;
    const wchar_t *name = attribute->name().getString();
    if (!isAriaAttributeName(name))
        return 0;
    // An attribute passes if the role has no row, if the role's own list has it, or if it is
    // global. For example aria-level on role 6 (button) is in neither kButton nor kGlobal and is
    // reported, while aria-label on the same button passes.
    const RoleRow *row = findRole(role);
    if (row == nullptr || inNames(row->own, name) || inNames(kGlobal, name))
        return 0;
    // No null test is needed, because currentAttribute returned an attribute and it does so only
    // when there is an engine.
    ValEngine &engine = *interpreter.getEngine();
    const wchar_t *roleName = getAriaRoleName(role);
    const wchar_t *shownName = attribute->writtenName().getString();
    // Stays empty unless more-info output is wanted, and is passed to the message either way. When
    // filled, it holds the container hint, if there is one, followed by the role's own attributes.
    StrStore explanation;
    // The hint covers attributes put on a child instead of its container. aria-multiselectable on
    // a tree item (61) is in kListbox, so "tree" is suggested; aria-required on a radio (40) is in
    // kRadiogroup, so "radiogroup" is. Names the child accepts never get here, having passed the
    // test above.
    if (showMoreInfoLinks(engine)) {
        const wchar_t *container = nullptr;
        if (role == 61 && inNames(kListbox, name))
            container = L"tree";
        else if ((role == 19 || role == 40) && inNames(kRadiogroup, name))
            container = L"radiogroup";
        if (container != nullptr)
            explanation = composeCheckMessage(CheckMessage::ariaAttributeContainer,
                                              {.text1 = shownName, .text2 = container, .text3 = roleName}, {}, false);
        // The first slot is null only for kNoOwn, where there would be nothing to list, so a
        // different sentence is used. Both branches append, which keeps a container hint already
        // written.
        if (row->own[0] != nullptr) {
            const StrStore list = joinList(row->own, 4);
            explanation.append(composeCheckMessage(CheckMessage::ariaRoleOwnAttributes,
                                                   {.text1 = roleName, .text2 = list.getString()}, {}, false));
        } else {
            explanation.append(
                composeCheckMessage(CheckMessage::ariaRoleNoOwnAttributes, {.text1 = roleName}, {}, false));
        }
    }
    LocStore place;
    attribute->fillNameLocation(place);
    report(interpreter, isAccessibilityChecking(engine) ? row->message : row->messagePlain, &place,
           {.text1 = shownName, .text2 = roleName, .text3 = explanation.getString()});
    return 1;
}

// Works on the whole tag rather than one attribute: it looks for the first aria attribute, picks a
// message by element and reports once at that attribute's name. It returns 0 even after reporting,
// unlike the role check.
int64_t runProgram103(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    // An empty tag has no entry 0, and the element name is read from that entry just below.
    if (current == nullptr || current->tagDis.count == 0)
        return 0;
    TagDis &tag = current->tagDis;
    const StrStoreEx &element = tag.getEntry(0)->name();
    const bool img = element.equalsNoCase(L"img");
    const TagDisAtt *found = nullptr;
    // Starts at 1 to skip the element name and stops at the first hit, so a tag with several such
    // attributes still gets a single message.
    for (uint64_t i = 1; i < tag.count && found == nullptr; i++) {
        const TagDisAtt *entry = tag.getEntry(i);
        if (entry == nullptr || !beginsWithAsciiNoCase(entry->name().getString(), L"aria"))
            continue;
        // On an img, aria-hidden with the value true is passed over and the search continues. So
        // aria-hidden=true alone brings no message, but followed by aria-label it is the
        // aria-label that is reported; aria-hidden=false is reported itself.
        if (img && entry->name().equalsNoCase(L"aria-hidden") && isTrimmedTrue(entry->resolvedValue()))
            continue;
        found = entry;
    }
    if (found == nullptr)
        return 0;
    CheckMessage message = CheckMessage::ariaAttributesNotHere;
    if (img) {
        // Only an alt that is present and blank changes the message. With alt missing or holding
        // text, the general one stays.
        const int64_t alt = tag.findAttNoCase(L"alt");
        const TagDisAtt *entry = alt > 0 ? tag.getEntry(static_cast<uint64_t>(alt)) : nullptr;
        if (entry != nullptr && entry->hasBlankValue()) {
            message = CheckMessage::ariaAttributesOnEmptyAltImage;
        }
    } else if (element.equalsNoCase(L"input")) {
        // The index must be above 0 to count as found, as entry 0 is the element itself. Without a
        // type attribute the string stays empty and is looked up that way.
        const int64_t at = tag.findAttNoCase(L"type");
        std::wstring type;
        if (at > 0) {
            const StrStore &value = tag.getEntry(static_cast<uint64_t>(at))->resolvedValue();
            const wchar_t *s = value.getString();
            size_t begin = 0, end = value.length();
            while (begin < end && isHtmlWhitespace(s[begin]))
                begin++;
            while (end > begin && isHtmlWhitespace(s[end - 1]))
                end--;
            // Only the part between the outer whitespace is looked up, so padding around the type
            // does not affect the match.
            type.assign(s + begin, end - begin);
        }
        // Type number 8 selects the hidden-input message. Every other type keeps the general one.
        if (getInputTypeNumber(type.c_str()) == 8) {
            message = CheckMessage::ariaAttributesOnHiddenInput;
        }
    }
    LocStore place;
    found->fillNameLocation(place);
    report(interpreter, message, &place);
    return 0;
}

// Runs the role check only if the interpreter confirms that this is an attribute program;
// otherwise it returns 0 and reports nothing.
int64_t runProgram104(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute, L"runProgram(104)"))
        return 0;
    return checkAriaRoleAttributes(interpreter);
}

int64_t runProgram105(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute, L"runProgram(105)"))
        return 0;
    ValEngine *engine = interpreter.getEngine();
    TagDis *tag = nullptr;
    const TagDisAtt *attribute = currentAttribute(interpreter, tag);
    // The note depends on an output flag and has no influence on the result, which comes from the
    // role check alone. One attribute can therefore get both messages: aria-rowcount on a button
    // is noted here and then rejected for the role.
    if (engine != nullptr && attribute != nullptr && isOutputFlag0x800(*engine))
        noteAria11Attribute(interpreter, *attribute);
    return checkAriaRoleAttributes(interpreter);
}

// Reports at most once per attribute, at its value, and returns 0 whether or not it found
// anything.
int64_t runProgram106(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programAttribute))
        return 0;
    TagDis *tag = nullptr;
    TagDisAtt *attribute = currentAttribute(interpreter, tag);
    if (attribute == nullptr)
        return 0;
    // Only A to Z count, and the scan stops at the first hit. "True" is reported because of its T,
    // while a capital outside ASCII, such as É, is not noticed. An empty value never enters the
    // loop.
    const StrStoreEx &value = attribute->valueText();
    bool upper = false;
    for (size_t i = 0; i < value.length() && !upper; i++)
        upper = value.getString()[i] >= L'A' && value.getString()[i] <= L'Z';
    if (!upper)
        return 0;
    LocStore place;
    attribute->fillValueLocation(place);
    report(interpreter, CheckMessage::ariaTokenUppercase, &place, {.text1 = attribute->writtenName().getString()});
    return 0;
}

}  // namespace checks
