// Programs 103 to 106: aria-* attributes on elements that take none (103), an aria-* attribute
// the element's role does not support (104; 105 also notes the attributes WAI-ARIA 1.0 lacks),
// and upper-case letters in token values (106).
#include <cwchar>
#include <string>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/AttributeNameVocabularies.h"
#include "vocab/NamePredicates.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

constexpr int32_t kCategoryWaiAria = 31;
constexpr int32_t kCategoryWaiAriaCompatibility = 62;
const wchar_t *const kSupportedAttributesLink = L"https://www.w3.org/TR/html-aria/#allowed-aria-roles-states-and-properties";
const wchar_t *const kCaseSensitivityLink = L"https://www.w3.org/TR/html-aria/#case-sensitivity";

using Names = const wchar_t *const *;

// Accepted for every role that has a row in kRoles, in addition to the role's own list. Like the
// lists below it ends with nullptr, which inNames needs in order to stop.
const wchar_t *const kGlobal[] = {
    L"aria-atomic",     L"aria-busy",   L"aria-controls",  L"aria-current",     L"aria-describedby",
    L"aria-disabled",   L"aria-dropeffect", L"aria-flowto", L"aria-grabbed",    L"aria-haspopup",
    L"aria-hidden",     L"aria-invalid", L"aria-label",    L"aria-labelledby",  L"aria-live",
    L"aria-owns",       L"aria-relevant", L"aria-roledescription", L"aria-details", L"aria-errormessage",
    L"aria-keyshortcuts", nullptr};

// An empty list rather than a null pointer, because inNames reads the first entry without testing
// the pointer. checkAriaRoleAttributes recognises it by that null first entry and words its
// message accordingly.
const wchar_t *const kNoOwn[] = {nullptr};
const wchar_t *const kExpanded[] = {L"aria-expanded", nullptr};
const wchar_t *const kDialog[] = {L"aria-expanded", L"aria-modal", nullptr};
const wchar_t *const kApplication[] = {L"aria-activedescendant", L"aria-expanded", nullptr};
const wchar_t *const kArticle[] = {L"aria-expanded", L"aria-posinset", L"aria-setsize", nullptr};
const wchar_t *const kButton[] = {L"aria-expanded", L"aria-pressed", nullptr};
const wchar_t *const kCheckbox[] = {L"aria-checked", L"aria-readonly", nullptr};
const wchar_t *const kColumnheader[] = {L"aria-colindex", L"aria-colspan", L"aria-expanded", L"aria-readonly",
                                        L"aria-required", L"aria-rowindex", L"aria-rowspan", L"aria-selected",
                                        L"aria-sort", nullptr};
// "aria-controls" is also in kGlobal. Repeating it here does not change what is accepted, but it
// makes the name appear in the message that lists the role's own attributes. kMenuitem and
// kScrollbar repeat global names in the same way.
const wchar_t *const kCombobox[] = {L"aria-activedescendant", L"aria-autocomplete", L"aria-controls",
                                    L"aria-expanded", L"aria-orientation", L"aria-required", nullptr};
const wchar_t *const kGrid[] = {L"aria-activedescendant", L"aria-colcount", L"aria-expanded", L"aria-level",
                                L"aria-multiselectable", L"aria-readonly", L"aria-rowcount", nullptr};
const wchar_t *const kGridcell[] = {L"aria-colindex", L"aria-colspan", L"aria-expanded", L"aria-readonly",
                                    L"aria-required", L"aria-rowindex", L"aria-rowspan", L"aria-selected", nullptr};
const wchar_t *const kHeading[] = {L"aria-expanded", L"aria-level", nullptr};
// Besides being the own list of its roles, this list decides when the message for role 61 points
// to the "tree" role. An edit here can therefore change that hint as well.
const wchar_t *const kListbox[] = {L"aria-activedescendant", L"aria-expanded", L"aria-multiselectable",
                                   L"aria-orientation", L"aria-required", nullptr};
const wchar_t *const kListitem[] = {L"aria-expanded", L"aria-level", L"aria-posinset", L"aria-setsize", nullptr};
const wchar_t *const kMenu[] = {L"aria-activedescendant", L"aria-expanded", L"aria-orientation", nullptr};
const wchar_t *const kMenuitem[] = {L"aria-disabled", L"aria-expanded", L"aria-haspopup", L"aria-posinset",
                                    L"aria-setsize", nullptr};
const wchar_t *const kMenuitemcheckbox[] = {L"aria-checked", L"aria-posinset", L"aria-setsize", nullptr};
const wchar_t *const kOption[] = {L"aria-checked", L"aria-posinset", L"aria-selected", L"aria-setsize", nullptr};
const wchar_t *const kProgressbar[] = {L"aria-valuemax", L"aria-valuemin", L"aria-valuenow", L"aria-valuetext",
                                       nullptr};
// Also decides when the message for roles 19 and 40 points to the "radiogroup" role, so an edit
// here affects more than the radiogroup row.
const wchar_t *const kRadiogroup[] = {L"aria-activedescendant", L"aria-expanded", L"aria-orientation",
                                      L"aria-required", nullptr};
const wchar_t *const kRow[] = {L"aria-activedescendant", L"aria-colindex", L"aria-expanded", L"aria-level",
                               L"aria-posinset", L"aria-rowindex", L"aria-selected", L"aria-setsize", nullptr};
const wchar_t *const kSeparator[] = {L"aria-orientation", L"aria-valuemax", L"aria-valuemin", L"aria-valuenow",
                                     L"aria-valuetext", nullptr};
const wchar_t *const kScrollbar[] = {L"aria-controls", L"aria-expanded", L"aria-orientation", L"aria-valuemax",
                                     L"aria-valuemin", L"aria-valuenow", L"aria-valuetext", nullptr};
const wchar_t *const kSpinbutton[] = {L"aria-readonly", L"aria-required", L"aria-valuemax", L"aria-valuemin",
                                      L"aria-valuenow", L"aria-valuetext", nullptr};
const wchar_t *const kTab[] = {L"aria-expanded", L"aria-posinset", L"aria-selected", L"aria-setsize", nullptr};
const wchar_t *const kTablist[] = {L"aria-activedescendant", L"aria-level", L"aria-multiselectable",
                                   L"aria-orientation", nullptr};
const wchar_t *const kTextbox[] = {L"aria-activedescendant", L"aria-autocomplete", L"aria-multiline",
                                   L"aria-placeholder", L"aria-readonly", L"aria-required", nullptr};
const wchar_t *const kTreegrid[] = {L"aria-activedescendant", L"aria-colcount", L"aria-expanded", L"aria-level",
                                    L"aria-multiselectable", L"aria-orientation", L"aria-readonly",
                                    L"aria-required", L"aria-rowcount", nullptr};
const wchar_t *const kTreeitem[] = {L"aria-checked", L"aria-expanded", L"aria-level", L"aria-posinset",
                                    L"aria-selected", L"aria-setsize", nullptr};
const wchar_t *const kCell[] = {L"aria-colindex", L"aria-colspan", L"aria-rowindex", L"aria-rowspan", nullptr};
const wchar_t *const kTable[] = {L"aria-colcount", L"aria-rowcount", nullptr};

// Ties a role number, as given by TagDis::roleNumber, to the message id for an unsupported
// attribute and to the attributes the role accepts beyond the global ones.
struct RoleRow {
    int32_t role;
    int32_t messageId;
    Names own;
};
// Rows are found by their number and not by position, so gaps do no harm. There is no row for 67,
// and an element with that role gets no report from checkAriaRoleAttributes.
const RoleRow kRoles[] = {
    {1, 2015100100, kExpanded},    {2, 2015100101, kDialog},        {3, 2015100102, kApplication},
    {4, 2015100103, kArticle},     {5, 2015100104, kExpanded},      {6, 2015100126, kButton},
    {7, 2015100127, kCheckbox},    {8, 2015100128, kColumnheader},  {9, 2015100129, kCombobox},
    {10, 2015100105, kExpanded},   {11, 2015100106, kExpanded},     {12, 2015100107, kExpanded},
    {13, 2015100108, kDialog},     {14, 2015100109, kExpanded},     {15, 2015100110, kExpanded},
    {16, 2015100111, kExpanded},   {17, 2015100130, kGrid},         {18, 2015100131, kGridcell},
    {19, 2015100132, kApplication}, {20, 2015100133, kHeading},     {21, 2015100112, kExpanded},
    {22, 2015100113, kExpanded},   {23, 2015100114, kExpanded},     {24, 2015100134, kListbox},
    {25, 2015100135, kListitem},   {26, 2015100115, kExpanded},     {27, 2015100116, kExpanded},
    {28, 2015100117, kExpanded},   {29, 2015100118, kExpanded},     {30, 2015100136, kMenu},
    {31, 2015100137, kMenu},       {32, 2015100138, kMenuitem},     {33, 2015100139, kMenuitemcheckbox},
    {34, 2015100140, kMenuitemcheckbox}, {35, 2015100119, kExpanded}, {36, 2015100120, kExpanded},
    {37, 2015100141, kOption},     {38, 2015100142, kNoOwn},        {39, 2015100143, kProgressbar},
    {40, 2015100144, kOption},     {41, 2015100145, kRadiogroup},   {42, 2015100121, kExpanded},
    {43, 2015100146, kRow},        {44, 2015100147, kNoOwn},        {45, 2015100148, kGridcell},
    {46, 2015100149, kExpanded},   {47, 2015100150, kSeparator},    {48, 2015100151, kScrollbar},
    {49, 2015100152, kSeparator},  {50, 2015100153, kSpinbutton},   {51, 2015100122, kExpanded},
    {52, 2015100154, kTab},        {53, 2015100155, kTablist},      {54, 2015100123, kExpanded},
    {55, 2015100156, kTextbox},    {56, 2015100124, kExpanded},     {57, 2015100157, kMenu},
    {58, 2015100125, kExpanded},   {59, 2015100158, kListbox},      {60, 2015100159, kTreegrid},
    {61, 2015100160, kTreeitem},   {62, 2017031000, kCell},         {63, 2017031003, kNoOwn},
    {64, 2017031004, kTextbox},    {65, 2015100161, kCheckbox},     {66, 2017031005, kTable},
    {68, 2017031001, kExpanded},   {69, 2017031002, kExpanded},     {70, 2017031006, kExpanded},
};

// A null result means that nothing is known about the role's attributes; the caller then stays
// silent instead of reporting the attribute.
const RoleRow *findRole(int32_t role)
{
    for (const RoleRow &row : kRoles)
        if (row.role == role) return &row;
    return nullptr;
}

// Compares whole names without regard to case, so "ARIA-Level" matches "aria-level". The list may
// be empty but must end with nullptr.
bool inNames(Names names, const wchar_t *name)
{
    for (size_t i = 0; names[i] != nullptr; i++)
        if (equalsAsciiNoCase(names[i], name)) return true;
    return false;
}

std::wstring quoted(const wchar_t *text)
{
    return std::wstring(L"\"") + text + L"\"";
}

// Accepts "true" in any letter case with HTML whitespace around it, so " TRUE " passes and "true
// x" does not. A value of whitespace alone trims to length 0 and fails the length test.
bool isTrimmedTrue(const StrStore &value)
{
    const wchar_t *s = value.getString();
    size_t begin = 0, end = value.length();
    while (begin < end && isHtmlWhitespace(s[begin])) begin++;
    while (end > begin && isHtmlWhitespace(s[end - 1])) end--;
    // The length is tested first, so the copy of four characters stays inside the value. The copy
    // is needed because the trimmed part is not itself null-terminated.
    return end - begin == 4 && equalsAsciiNoCase(std::wstring(s + begin, 4).c_str(), L"true");
}

// The attribute whose program runs, or null.
TagDisAtt *currentAttribute(InterpreterW &interpreter, TagDis *&tag)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    // The tag is handed back through the parameter even when the result is null because of the
    // index. A non-null result, on the other hand, implies that engine, current tag and index were
    // all valid.
    tag = current != nullptr ? &current->tagDis : nullptr;
    const int64_t index = interpreter.getValueInt(21);
    // Index 0 is the element name and is refused, as is a negative number, before the conversion
    // to unsigned.
    if (tag == nullptr || index < 1 || !tag->isValidIndex(static_cast<uint64_t>(index))) return nullptr;
    return tag->getEntry(static_cast<uint64_t>(index));
}

// The WAI-ARIA 1.0 compatibility note of program 105 (three of each kind per document).
void noteAria11Attribute(InterpreterW &interpreter, const TagDisAtt &attribute)
{
    // The name is compared just to choose the group; any attribute passed in is described as a
    // WAI-ARIA 1.1 attribute.
    const wchar_t *name = attribute.name().getString();
    static const wchar_t *const rows[] = {L"aria-rowcount", L"aria-rowindex", L"aria-rowspan", nullptr};
    static const wchar_t *const columns[] = {L"aria-colcount", L"aria-colindex", L"aria-colspan", nullptr};
    // By default an attribute has a counter of its own. The row attributes share one counter,
    // message id and text, and so do the column attributes: aria-rowcount followed by
    // aria-rowindex counts 1 and 2 under "3rowatts", so the row group as a whole is noted at most
    // three times.
    std::wstring key = name;
    int32_t id = 2017031600;
    Names group = nullptr;
    // The commas join three assignments into one statement, so all of them depend on the
    // condition.
    if (inNames(rows, name)) key = L"3rowatts", id = 2017031601, group = rows;
    else if (inNames(columns, name)) key = L"3colatts", id = 2017031602, group = columns;
    const StrStore counter((L"wai_aria_att_11_compat_msgcount_" + key).c_str());
    // The count is raised on every call, and from the fourth call for the same key nothing is
    // added. The 3 must agree with the one in appendShownTimesNote.
    if (interpreter.incrementMsgCountByStr(counter) > 3) return;
    StrStore text(L"The ");
    if (group != nullptr) {
        text.append(joinList(group, 4));
        text.append(L" attributes are WAI-ARIA 1.1 attributes and are not WAI-ARIA 1.0 compatible.");
    } else {
        text.append(quoted(attribute.writtenName().getString()).c_str());
        text.append(L" attribute is a WAI-ARIA 1.1 attribute and is not WAI-ARIA 1.0 compatible.");
    }
    text.appendShownTimesNote(3);
    LocStore place;
    attribute.fillNameLocation(place);
    interpreter.addInfoEx(0x11, id, kCategoryWaiAriaCompatibility, text, &place);
}

}  // namespace

namespace checks {

// Shared by programs 104 and 105. It looks up the row for the element's role and reports the
// current attribute if it is neither in the role's own list nor in kGlobal. Returns 1 when an
// error was added and 0 otherwise.
int64_t checkAriaRoleAttributes(InterpreterW &interpreter)
{
    TagDis *tag = nullptr;
    TagDisAtt *attribute = currentAttribute(interpreter, tag);
    if (attribute == nullptr) return 0;
    const int32_t role = tag->roleNumber();
    // An element without a positive role number is not judged here.
    if (role <= 0) return 0;
    const wchar_t *name = attribute->name().getString();
    if (!isAriaAttributeName(name)) return 0;
    const RoleRow *row = findRole(role);
    if (row == nullptr || inNames(row->own, name) || inNames(kGlobal, name)) return 0;
    // May be dereferenced without a test because currentAttribute found an attribute, which it can
    // do just with an engine present.
    ValEngine &engine = *interpreter.getEngine();
    const wchar_t *roleName = getAriaRoleName(role);
    const std::wstring shownName = quoted(attribute->writtenName().getString());
    StrStore text(L"The ");
    text.append(shownName.c_str()).append(L" attribute is not supported by this element's ");
    text.append(quoted(roleName).c_str()).append(L" WAI-ARIA role.");
    if (engine.showMoreInfoLinks()) {
        // Names a related role that does take the attribute. For role 61 with
        // aria-multiselectable, kListbox has the name and "tree" is suggested; for role 40 with
        // aria-required, kRadiogroup has it and "radiogroup" is suggested. Names in the role's own
        // list have already returned above, so aria-expanded on role 61 does not get this far.
        const wchar_t *container = nullptr;
        if (role == 61 && inNames(kListbox, name)) container = L"tree";
        else if ((role == 19 || role == 40) && inNames(kRadiogroup, name)) container = L"radiogroup";
        if (container != nullptr) {
            text.appendWord(L"The ");
            text.append(shownName.c_str()).append(L" attribute is supported by the ").append(quoted(container).c_str());
            text.append(L" role but not by the ").append(quoted(roleName).c_str()).append(L" role.");
        }
        // Tells a role with a list of its own from one that uses kNoOwn, whose first entry is the
        // terminator.
        if (row->own[0] != nullptr) {
            text.append(L" In addition to any supported global \"aria-*\" attributes, the ");
            text.append(quoted(roleName).c_str()).append(L" role also supports the following attribute(s): ");
            text.append(joinList(row->own, 4));
            text.append(L".");
        } else {
            text.append(L" The ").append(quoted(roleName).c_str());
            text.append(L" role does not support any \"aria-*\" attributes (except for any global attributes that "
                        L"may apply).");
        }
        engine.appendMoreInfo(text, kSupportedAttributesLink);
    }
    LocStore place;
    attribute->fillNameLocation(place);
    // With accessibility checking on, the first argument gains the bit 0x10 (0x15 against 0x5).
    // The rest of the report is the same in both cases, and the place is that of the attribute's
    // name.
    interpreter.addErrorEx(engine.isAccessibilityChecking() ? 0x15 : 0x5, row->messageId, kCategoryWaiAria, text,
                           &place);
    return 1;
}

// Examines the whole tag rather than one attribute. It adds at most one error, placed at the first
// attribute that counts, while the text speaks of all the aria-* attributes. The element then
// decides the message id and the wording.
int64_t runProgram103(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (current == nullptr || current->tagDis.count == 0) return 0;
    TagDis &tag = current->tagDis;
    const StrStoreEx &element = tag.getEntry(0)->name();
    const bool img = element.equalsNoCase(L"img");
    const TagDisAtt *found = nullptr;
    // Starts at 1 to pass over the element name and stops once an attribute has been found.
    for (uint64_t i = 1; i < tag.count && found == nullptr; i++) {
        const TagDisAtt *entry = tag.getEntry(i);
        if (entry == nullptr || !beginsWithAsciiNoCase(entry->name().getString(), L"aria")) continue;
        // On img, aria-hidden with the value true is tolerated, but the search goes on: with
        // aria-hidden="true" followed by aria-label, it is aria-label that is reported.
        if (img && entry->name().equalsNoCase(L"aria-hidden") && isTrimmedTrue(entry->resolvedValue())) continue;
        found = entry;
    }
    if (found == nullptr) return 0;
    // Defaults for an element that matches neither special case below: no specific id, and a
    // message that just says "here".
    int32_t id = -1;
    std::wstring phrase = L"here";
    if (img) {
        const int64_t alt = tag.findAttNoCase(L"alt");
        // Index 0 is the element itself, so just a positive index means that an alt attribute was
        // found. An img with no alt, or with one that is not blank, keeps the default wording.
        const TagDisAtt *entry = alt > 0 ? tag.getEntry(static_cast<uint64_t>(alt)) : nullptr;
        if (entry != nullptr && entry->hasBlankValue()) {
            id = 2021051104;
            phrase = L"with <img> elements with alt=\"\" (except for aria-hidden=\"true\")";
        }
    } else if (element.equalsNoCase(L"input")) {
        const int64_t at = tag.findAttNoCase(L"type");
        std::wstring type;
        if (at > 0) {
            const StrStore &value = tag.getEntry(static_cast<uint64_t>(at))->resolvedValue();
            const wchar_t *s = value.getString();
            // Whitespace around the type is removed first, so " hidden " is looked up as "hidden".
            // A value of whitespace alone gives an empty type.
            size_t begin = 0, end = value.length();
            while (begin < end && isHtmlWhitespace(s[begin])) begin++;
            while (end > begin && isHtmlWhitespace(s[end - 1])) end--;
            type.assign(s + begin, end - begin);
        }
        // Number 8 is the type that the message below calls "hidden"; an input of another type
        // keeps the default wording.
        if (getInputTypeNumber(type.c_str()) == 8) {
            id = 2021051105;
            phrase = L"with <input> elements with type=\"hidden\"";
        }
    }
    StrStore text(L"\"aria-*\" attributes must not be used ");
    text.append(phrase.c_str()).append(L". Remove all \"aria-*\" attributes that must not be used.");
    LocStore place;
    found->fillNameLocation(place);
    interpreter.addErrorEx(0x15, id, kCategoryWaiAria, text, &place);
    return 0;
}

// Does nothing beyond the shared role check, and only in an attribute program; the text passed to
// isProgramTypeIn names this program.
int64_t runProgram104(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute, L"runProgram(104)")) return 0;
    return checkAriaRoleAttributes(interpreter);
}

// The role check of program 104 with a compatibility note before it. The two are independent: one
// attribute can get both the note and the error, and the returned value reflects the error alone.
int64_t runProgram105(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute, L"runProgram(105)")) return 0;
    ValEngine *engine = interpreter.getEngine();
    TagDis *tag = nullptr;
    const TagDisAtt *attribute = currentAttribute(interpreter, tag);
    // The note depends on output flag 0x800; without that flag the program behaves like 104.
    if (engine != nullptr && attribute != nullptr && engine->isOutputFlag0x800())
        noteAria11Attribute(interpreter, *attribute);
    return checkAriaRoleAttributes(interpreter);
}

// Looks at the value alone and does not test which attribute it belongs to. One capital letter is
// enough: "True" is reported because of its T, while "true" passes.
int64_t runProgram106(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programAttribute)) return 0;
    TagDis *tag = nullptr;
    TagDisAtt *attribute = currentAttribute(interpreter, tag);
    if (attribute == nullptr) return 0;
    const StrStoreEx &value = attribute->valueText();
    bool upper = false;
    // Stops at the first capital. The range A to Z is tested directly, so capitals outside ASCII
    // are not noticed and an empty value passes.
    for (size_t i = 0; i < value.length() && !upper; i++)
        upper = value.getString()[i] >= L'A' && value.getString()[i] <= L'Z';
    if (!upper) return 0;
    StrStore text(L"Token values for ARIA attributes MUST use lowercase ASCII letters. The value for ");
    text.append(quoted(attribute->writtenName().getString()).c_str()).append(L" contains uppercase letters.");
    // The engine is known to exist here because currentAttribute returned an attribute.
    interpreter.getEngine()->appendMoreInfo(text, kCaseSensitivityLink);
    LocStore place;
    // Points at the value, since that is where the letters are; the role check and program 103
    // point at the attribute's name instead.
    attribute->fillValueLocation(place);
    interpreter.addErrorEx(0x11, -1, kCategoryWaiAria, text, &place);
    return 0;
}

}  // namespace checks
