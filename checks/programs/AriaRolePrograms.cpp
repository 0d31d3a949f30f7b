// Program 102: whether an element may carry the role its role attribute names, and whether
// that role only repeats the element's implicit one. The configuration runs it from the role
// attribute's program with $rolename (the first token) and $roletype (its role number).
#include <cwchar>
#include <string>

#include "checks/programs/CheckPrograms.h"
#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

// ruleFor and runProgram102 compare these numbers with $roletype, and the rules built from them
// stand beside the tag's implicitRoleNumber(), so a value here has to stay in step with the role
// numbers used there. None of them is 0, which leaves 0 free to mean "no implicit role" in the
// tables below.
enum Role : int32_t {
    roleButton = 6,
    roleCheckbox = 7,
    roleCombobox = 9,
    roleImg = 21,
    roleList = 23,
    roleListbox = 24,
    roleListitem = 25,
    roleMath = 29,
    rolePresentation = 38,
    roleRadio = 40,
    roleSearch = 46,
    roleSlider = 49,
    roleSpinbutton = 50,
    roleTextbox = 55,
    roleNone = 63,
    roleSearchbox = 64,
    roleGeneric = 76,
    roleMeter = 78,
};

using RoleList = const wchar_t *const *;

// Lists end with a null entry; kNone is the list that allows nothing.
const wchar_t *const kNone[] = {nullptr};
// The order of the names shows in messages: joinList receives the array as it stands, and a list
// with a single name is quoted through its element 0. The closing null entry is what stops inList
// and listSize, so a list without it would be read past its end.
const wchar_t *const kAHref[] = {L"button",           L"checkbox",      L"link",        L"menuitem",
                                 L"menuitemcheckbox", L"menuitemradio", L"option",      L"radio",
                                 L"switch",           L"tab",           L"treeitem",    L"doc-backlink",
                                 L"doc-biblioref",    L"doc-glossref",  L"doc-noteref", nullptr};
// For an area with href. An area without href gets kNone instead, so there even "link" is
// reported.
const wchar_t *const kLink[] = {L"link", nullptr};
const wchar_t *const kArticle[] = {L"article", L"application",  L"document", L"feed", L"main",
                                   L"none",    L"presentation", L"region",   nullptr};
const wchar_t *const kAside[] = {
    L"complementary",  L"feed",        L"none",         L"note",          L"search",  L"presentation", L"region",
    L"doc-dedication", L"doc-example", L"doc-footnote", L"doc-pullquote", L"doc-tip", nullptr};
const wchar_t *const kApplication[] = {L"application", nullptr};
// body's implicit role is generic, and it takes no other.
const wchar_t *const kBody[] = {L"generic", nullptr};
const wchar_t *const kButtonMenu[] = {L"button",        L"link",  L"menuitem", L"menuitemcheckbox",
                                      L"menuitemradio", L"radio", nullptr};
const wchar_t *const kButton[] = {
    L"button", L"checkbox", L"combobox",  L"gridcell", L"link",   L"menuitem", L"menuitemcheckbox", L"menuitemradio",
    L"option", L"radio",    L"separator", L"slider",   L"switch", L"tab",      L"treeitem",         nullptr};
// Serves the datalist row and also a select that ruleFor finds to be a list box, so a name added
// here changes both.
const wchar_t *const kListbox[] = {L"listbox", nullptr};
const wchar_t *const kDefinition[] = {L"definition", nullptr};
const wchar_t *const kGroup[] = {L"group", nullptr};
const wchar_t *const kDialog[] = {L"dialog", L"alertdialog", nullptr};
const wchar_t *const kDl[] = {L"group", L"list", L"none", L"presentation", nullptr};
const wchar_t *const kDt[] = {L"term", L"listitem", nullptr};
// Shared by embed and iframe.
const wchar_t *const kEmbed[] = {L"application", L"document", L"img", L"none", L"presentation", nullptr};
const wchar_t *const kFieldset[] = {L"group", L"none", L"presentation", L"radiogroup", nullptr};
const wchar_t *const kFigcaption[] = {L"group", L"none", L"presentation", nullptr};
const wchar_t *const kFooter[] = {L"contentinfo", L"group", L"none", L"presentation", L"doc-footnote", nullptr};
const wchar_t *const kForm[] = {L"form", L"none", L"presentation", L"search", nullptr};
// Shared by the six rows h1 to h6; a role meant for one heading level needs a list of its own.
const wchar_t *const kHeading[] = {L"heading", L"none", L"presentation", L"tab", L"doc-subtitle", nullptr};
const wchar_t *const kHeader[] = {L"banner", L"group", L"none", L"presentation", nullptr};
const wchar_t *const kHr[] = {L"none", L"presentation", L"separator", L"doc-pagebreak", nullptr};
// Used whether alt is missing or has text. With an empty alt runProgram102 decides before it looks
// at the list, so these names play no part then.
const wchar_t *const kImg[] = {
    L"img",           L"button", L"checkbox", L"link",        L"math",      L"menuitem",  L"menuitemcheckbox",
    L"menuitemradio", L"meter",  L"option",   L"progressbar", L"radio",     L"scrollbar", L"separator",
    L"slider",        L"switch", L"tab",      L"treeitem",    L"doc-cover", nullptr};
const wchar_t *const kLi[] = {L"listitem",    L"menuitem", L"menuitemcheckbox", L"menuitemradio",
                              L"none",        L"option",   L"presentation",     L"radio",
                              L"separator",   L"tab",      L"treeitem",         L"doc-biblioentry",
                              L"doc-endnote", nullptr};
const wchar_t *const kMain[] = {L"main", nullptr};
const wchar_t *const kMath[] = {L"math", nullptr};
const wchar_t *const kMeter[] = {L"meter", nullptr};
// Shared by menu, ol and ul.
const wchar_t *const kList[] = {L"list",         L"directory",  L"group",   L"listbox", L"menu", L"menubar", L"none",
                                L"presentation", L"radiogroup", L"tablist", L"toolbar", L"tree", nullptr};
const wchar_t *const kNav[] = {L"navigation", L"menu",         L"menubar", L"tablist",
                               L"doc-index",  L"doc-pagelist", L"doc-toc", nullptr};
const wchar_t *const kObject[] = {L"application", L"document", L"img", nullptr};
const wchar_t *const kOption[] = {L"option", nullptr};
const wchar_t *const kProgress[] = {L"progressbar", nullptr};
const wchar_t *const kSection[] = {L"alert",
                                   L"alertdialog",
                                   L"application",
                                   L"banner",
                                   L"complementary",
                                   L"contentinfo",
                                   L"dialog",
                                   L"document",
                                   L"feed",
                                   L"generic",
                                   L"log",
                                   L"main",
                                   L"marquee",
                                   L"navigation",
                                   L"none",
                                   L"note",
                                   L"presentation",
                                   L"region",
                                   L"search",
                                   L"status",
                                   L"tabpanel",
                                   L"doc-abstract",
                                   L"doc-acknowledgments",
                                   L"doc-afterword",
                                   L"doc-appendix",
                                   L"doc-bibliography",
                                   L"doc-chapter",
                                   L"doc-colophon",
                                   L"doc-conclusion",
                                   L"doc-credit",
                                   L"doc-credits",
                                   L"doc-dedication",
                                   L"doc-endnotes",
                                   L"doc-epigraph",
                                   L"doc-epilogue",
                                   L"doc-errata",
                                   L"doc-example",
                                   L"doc-foreword",
                                   L"doc-glossary",
                                   L"doc-index",
                                   L"doc-introduction",
                                   L"doc-notice",
                                   L"doc-pagefooter",
                                   L"doc-pageheader",
                                   L"doc-pagelist",
                                   L"doc-part",
                                   L"doc-preface",
                                   L"doc-prologue",
                                   L"doc-pullquote",
                                   L"doc-qna",
                                   L"doc-toc",
                                   nullptr};
// For a select that drops down. With multiple, or with a size above 1, ruleFor takes kListbox
// instead.
const wchar_t *const kSelect[] = {L"combobox", L"menu", nullptr};
const wchar_t *const kSummary[] = {L"button", nullptr};
const wchar_t *const kTextarea[] = {L"textbox", nullptr};
// Input types.
const wchar_t *const kInputImage[] = {L"button",        L"link",  L"menuitem", L"menuitemcheckbox",
                                      L"menuitemradio", L"radio", L"switch",   nullptr};
// Replaces the wider list of a text-like input as soon as the element has a list attribute:
// "searchbox" passes on a plain text field but is reported once list is present.
const wchar_t *const kCombobox[] = {L"combobox", nullptr};
const wchar_t *const kInputText[] = {L"textbox", L"combobox", L"searchbox", L"spinbutton", nullptr};
const wchar_t *const kInputCheckbox[] = {L"button", L"checkbox", L"menuitemcheckbox", L"option", L"switch", nullptr};
const wchar_t *const kInputRadio[] = {L"menuitemradio", L"radio", nullptr};
const wchar_t *const kButtonOnly[] = {L"button", nullptr};
// A search, e-mail, telephone or URL field may be made a combobox by script, list or not.
const wchar_t *const kSearchboxOrCombobox[] = {L"searchbox", L"combobox", nullptr};
const wchar_t *const kTextboxOrCombobox[] = {L"textbox", L"combobox", nullptr};
const wchar_t *const kSpinbutton[] = {L"spinbutton", nullptr};
const wchar_t *const kSlider[] = {L"slider", nullptr};

// Elements whose rule needs no condition.
struct PlainRule {
    const wchar_t *element;
    RoleList allowed;
    int32_t implicit;  // the role number that marks the given role redundant, or 0
};
// ruleFor reaches this table after the elements with conditions, so a row for a, area, button,
// img, select or input would have no effect. The scan stops at the first matching name, which
// makes this table win over kNoRoleElements for a name that stands in both.
const PlainRule kPlainRules[] = {
    {L"article", kArticle, 0},
    {L"aside", kAside, 0},
    {L"audio", kApplication, 0},
    {L"video", kApplication, 0},
    {L"body", kBody, roleGeneric},
    {L"caption", kNone, 0},
    {L"label", kNone, 0},
    {L"legend", kNone, 0},
    {L"map", kNone, 0},
    {L"meta", kNone, 0},
    {L"meter", kMeter, roleMeter},
    {L"slot", kNone, 0},
    {L"source", kNone, 0},
    {L"style", kNone, 0},
    {L"datalist", kListbox, 0},
    {L"dd", kDefinition, 0},
    {L"details", kGroup, 0},
    {L"dialog", kDialog, 0},
    {L"dl", kDl, 0},
    {L"dt", kDt, 0},
    {L"embed", kEmbed, 0},
    {L"iframe", kEmbed, 0},
    {L"fieldset", kFieldset, 0},
    {L"figcaption", kFigcaption, 0},
    {L"footer", kFooter, 0},
    {L"form", kForm, 0},
    {L"h1", kHeading, 0},
    {L"h2", kHeading, 0},
    {L"h3", kHeading, 0},
    {L"h4", kHeading, 0},
    {L"h5", kHeading, 0},
    {L"h6", kHeading, 0},
    {L"header", kHeader, 0},
    {L"hr", kHr, 0},
    {L"li", kLi, roleListitem},
    {L"link", kNone, 0},
    {L"main", kMain, 0},
    {L"math", kMath, roleMath},
    {L"menu", kList, 0},
    {L"ol", kList, 0},
    {L"ul", kList, 0},
    {L"nav", kNav, 0},
    {L"object", kObject, 0},
    {L"optgroup", kGroup, 0},
    {L"option", kOption, 0},
    {L"progress", kProgress, 0},
    {L"section", kSection, 0},
    {L"summary", kSummary, 0},
    {L"textarea", kTextarea, 0},
};

// Elements that take no role at all when no rule above names them.
const wchar_t *const kNoRoleElements[] = {
    L"meta", L"script", L"style",    L"source",   L"param",   L"track",   L"label",
    L"map",  L"col",    L"colgroup", L"head",     L"html",    L"picture", L"title",
    L"base", L"keygen", L"noscript", L"template", L"caption", L"legend",  L"slot",
};

// One input type with its rule. When byList is false, allowedWithList and implicitWithList are not
// read, which is why such rows can hold a null list there; a row with byList true needs both
// lists.
struct InputRule {
    int32_t type;
    const wchar_t *typeName;
    bool byList;  // the rule splits on the list attribute
    RoleList allowed, allowedWithList;
    int32_t implicit, implicitWithList;
};
// The first number has to agree with what getInputTypeNumber returns for the type. 3 and 16 have
// no row because ruleFor handles them before the search: 3 ends without a rule and 16 is turned
// into 4.
const InputRule kInputRules[] = {
    {1, L"image", false, kInputImage, nullptr, roleButton, 0},
    {2, L"file", false, kNone, nullptr, 0, 0},
    {4, L"text", true, kInputText, kCombobox, roleTextbox, roleCombobox},
    {5, L"checkbox", false, kInputCheckbox, nullptr, roleCheckbox, 0},
    {6, L"radio", false, kInputRadio, nullptr, roleRadio, 0},
    {7, L"password", false, kNone, nullptr, 0, 0},
    {8, L"hidden", false, kNone, nullptr, 0, 0},
    {9, L"submit", false, kButtonOnly, nullptr, roleButton, 0},
    {10, L"reset", false, kButtonOnly, nullptr, roleButton, 0},
    // An input button takes the roles of a <button>.
    {11, L"button", false, kButton, nullptr, roleButton, 0},
    {12, L"search", true, kSearchboxOrCombobox, kCombobox, roleSearchbox, roleCombobox},
    {13, L"tel", true, kTextboxOrCombobox, kCombobox, roleTextbox, roleCombobox},
    {14, L"url", true, kTextboxOrCombobox, kCombobox, roleTextbox, roleCombobox},
    {15, L"email", true, kTextboxOrCombobox, kCombobox, roleTextbox, roleCombobox},
    {17, L"date", false, kNone, nullptr, 0, 0},
    {18, L"month", false, kNone, nullptr, 0, 0},
    {19, L"week", false, kNone, nullptr, 0, 0},
    {20, L"time", false, kNone, nullptr, 0, 0},
    {21, L"datetime-local", false, kNone, nullptr, 0, 0},
    {22, L"number", false, kSpinbutton, nullptr, roleSpinbutton, 0},
    {23, L"range", false, kSlider, nullptr, roleSlider, 0},
    {24, L"color", false, kNone, nullptr, 0, 0},
};

// Moves both ends inward over HTML white space and copies what is left, so "  img " gives "img".
// The second loop stops at begin, so a value of nothing but white space gives an empty string and
// the length cannot go below zero.
std::wstring trimmedHtml(const StrStoreBase &text)
{
    const wchar_t *s = text.getString();
    size_t begin = 0, end = text.length();
    while (begin < end && isHtmlWhitespace(s[begin]))
        begin++;
    while (end > begin && isHtmlWhitespace(s[end - 1]))
        end--;
    return std::wstring(s + begin, end - begin);
}

// The condition of an element's rule (" with type=..."), by the parts of its row.
std::wstring condition(CheckParts parts, const wchar_t *type = nullptr)
{
    return composeCheckMessage(CheckMessage::ariaRoleCondition, {.text1 = type}, parts, false).getString();
}

// The element's rule: its list (null: not checked), context phrase and implicit mark.
struct ElementRule {
    // Null and kNone are opposites: with null runProgram102 skips the list check and any role
    // passes, while with kNone any role is reported.
    RoleList allowed = nullptr;
    std::wstring phrase;
    int32_t implicit = 0;
    bool emptyAlt = false;  // img with alt="": only presentation (or none) is the element's own
};

// Entry 0 of a tag is the element's own name, so a real attribute has an index of 1 or more.
// Callers therefore test for > 0, which also treats a failed search as absent.
int64_t attributeAt(const TagDis &tag, const wchar_t *name)
{
    return tag.findAttNoCase(name);
}

// A missing attribute and an empty one both give an empty string. Callers that must tell them
// apart, as the alt test does, go through attributeAt instead.
std::wstring attributeValue(const TagDis &tag, const wchar_t *name)
{
    const int64_t at = tag.findAttNoCase(name);
    return at > 0 ? trimmedHtml(tag.getEntry(static_cast<uint64_t>(at))->resolvedValue()) : std::wstring();
}

// Picks the rule in three stages: elements whose rule depends on their attributes, then
// kPlainRules, then kNoRoleElements. An element found in none of them leaves with the default
// rule, whose null list means that its role is not checked against a list.
ElementRule ruleFor(const TagDis &tag)
{
    ElementRule rule;
    const StrStoreEx &name = tag.getEntry(0)->name();
    const bool hasHref = attributeAt(tag, L"href") > 0;
    if (name.equalsNoCase(L"a")) {
        // Without href the default rule is returned, so an anchor that is no link may carry any
        // role as far as the list check goes.
        if (hasHref)
            rule.allowed = kAHref, rule.phrase = condition({L"href"});
        return rule;
    }
    if (name.equalsNoCase(L"area")) {
        rule.allowed = hasHref ? kLink : kNone;
        rule.phrase = hasHref ? condition({L"href"}) : condition({L"no-href"});
        return rule;
    }
    // The type is compared after trimming and without regard to case. The phrase is filled for
    // type=menu alone, so that the message can say why the shorter list applies; other buttons are
    // named without a condition.
    if (name.equalsNoCase(L"button")) {
        const bool menu = equalsAsciiNoCase(attributeValue(tag, L"type").c_str(), L"menu");
        rule.allowed = menu ? kButtonMenu : kButton;
        if (menu)
            rule.phrase = condition({L"type"}, L"menu");
        return rule;
    }
    if (name.equalsNoCase(L"img")) {
        rule.allowed = kImg;
        // Three cases follow. Without alt the list applies and no implicit role is set here. With
        // alt="" or alt="  " the image is decorative and its implicit role is presentation. With
        // text, or with alt written without a value, the implicit role is img.
        const int64_t alt = attributeAt(tag, L"alt");
        if (alt <= 0)
            return rule;
        const TagDisAtt *entry = tag.getEntry(static_cast<uint64_t>(alt));
        if (!entry->hasNoValue() && trimmedHtml(entry->resolvedValue()).empty()) {
            rule.emptyAlt = true;
            rule.implicit = rolePresentation;
        } else {
            rule.implicit = roleImg;
        }
        return rule;
    }
    if (name.equalsNoCase(L"select")) {
        // The multiple attribute settles the matter by its presence, whatever its value. Otherwise
        // the leading digits of size decide: "4" gives 4 and a list box, "1" or a missing size
        // gives a combobox, and "3px" stops at the p and counts as 3.
        bool listbox = attributeAt(tag, L"multiple") > 0;
        if (!listbox) {
            const std::wstring size = attributeValue(tag, L"size");
            long number = 0;
            for (wchar_t c : size) {
                if (c < L'0' || c > L'9')
                    break;
                number = number * 10 + (c - L'0');
                // Keeps a long run of digits from overflowing. Before each step number is at most
                // 1000, so it cannot pass 10009, and a value above 1000 already answers the
                // question whether it is greater than 1.
                if (number > 1000)
                    break;
            }
            listbox = number > 1;
        }
        rule.allowed = listbox ? kListbox : kSelect;
        rule.implicit = listbox ? roleListbox : roleCombobox;
        return rule;
    }
    if (name.equalsNoCase(L"input")) {
        // A missing type reads as an empty string, and a result of 0 or less is moved to 4, the
        // text row, below. The condition phrase then names "text" because it comes from the row
        // and not from the attribute.
        int32_t type = getInputTypeNumber(attributeValue(tag, L"type").c_str());
        if (type == 3)
            return rule;  // "textarea" is no input type a role list is kept for
        // An unknown type and the dropped datetime type have the text state.
        if (type <= 0 || type == 16)
            type = 4;
        for (const InputRule &input : kInputRules) {
            if (input.type != type)
                continue;
            rule.phrase = condition({L"type"}, input.typeName);
            // For these types the list attribute changes both the allowed roles and the implicit
            // one. A text field has textbox (55) as its implicit role, but with list it is
            // combobox (9), so role="combobox" is redundant in the second case and merely allowed
            // in the first.
            if (input.byList) {
                const bool list = attributeAt(tag, L"list") > 0;
                rule.phrase = list ? condition({L"type", L"list"}, input.typeName)
                                   : condition({L"type", L"no-list"}, input.typeName);
                rule.allowed = list ? input.allowedWithList : input.allowed;
                rule.implicit = list ? input.implicitWithList : input.implicit;
            } else {
                rule.allowed = input.allowed;
                rule.implicit = input.implicit;
            }
            return rule;
        }
        return rule;
    }
    for (const PlainRule &plain : kPlainRules)
        if (name.equalsNoCase(plain.element)) {
            rule.allowed = plain.allowed;
            rule.implicit = plain.implicit;
            return rule;
        }
    for (const wchar_t *element : kNoRoleElements)
        if (name.equalsNoCase(element)) {
            rule.allowed = kNone;
            return rule;
        }
    return rule;
}

// The list must not be null; the caller tests for that first. An empty list such as kNone gives
// false at once, which is how a role on an element that takes none comes to be reported.
bool inList(RoleList list, const std::wstring &role)
{
    for (size_t i = 0; list[i] != nullptr; i++)
        if (equalsAsciiNoCase(list[i], role.c_str()))
            return true;
    return false;
}

// Counts the names before the null entry. The caller chooses its wording by the result: 0 for no
// role, 1 for a single valid role, more for a joined list.
size_t listSize(RoleList list)
{
    size_t n = 0;
    while (list[n] != nullptr)
        n++;
    return n;
}

}  // namespace

namespace checks {

// Runs two checks in turn. The first compares the role with the element's rule and reports a
// misfit; the second, for accessibility checking, tells that the role repeats the implicit one.
// The result is 0 on all paths, so the findings show solely in what is reported and in the display
// counter.
int64_t runProgram102(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (current == nullptr || current->tagDis.count == 0)
        return 0;
    TagDis &tag = current->tagDis;
    SymbolValueStore &variables = interpreter.getVariables();
    // An undefined $roletype becomes -1, which matches neither a rule's implicit number nor the
    // tag's own, because both comparisons below ask for non-negative numbers.
    const int64_t roleType = variables.isVariableDefined(L"roletype") ? variables.getVariableInt(L"roletype") : -1;
    // Index 0 would be the element name, so it is refused along with indexes outside the tag. The
    // program goes on without an attribute if $rolename has text; its messages then carry no
    // place.
    const int64_t attIndex = interpreter.getValueInt(21);
    const TagDisAtt *attribute = attIndex >= 1 && tag.isValidIndex(static_cast<uint64_t>(attIndex))
                                     ? tag.getEntry(static_cast<uint64_t>(attIndex))
                                     : nullptr;
    std::wstring role;
    // $rolename wins when it has text. The fallback is the attribute's whole value and not its
    // first token, so a value with several tokens would be looked up as one name.
    const wchar_t *given = variables.isVariableDefined(L"rolename") ? variables.getVariableWcs(L"rolename") : nullptr;
    if (given != nullptr && given[0] != 0)
        role = given;
    else if (attribute != nullptr)
        role = attribute->value().getString();
    else
        return 0;

    // Both places stay unfilled when there is no attribute, so the reports below pass a null
    // pointer in that case and not the address of an empty place.
    LocStore valuePlace, namePlace;
    if (attribute != nullptr) {
        attribute->fillValueLocation(valuePlace);
        attribute->fillNameLocation(namePlace);
    }
    const StrStoreEx &written = tag.getEntry(0)->writtenName();
    const wchar_t *tagName = written.getString();
    const bool accessibility = isAccessibilityChecking(*engine);
    const ElementRule rule = ruleFor(tag);
    bool implicit = false;

    // none is presentation's other name, and a decorative image may take either.
    const bool presentational = roleType == rolePresentation || roleType == roleNone;
    // A decorative image is settled without the list: <img alt="" role="button"> is reported here
    // although kImg holds button. The place is the attribute's name, not its value.
    if (rule.emptyAlt && !presentational) {
        report(interpreter,
               accessibility ? CheckMessage::ariaRoleWithEmptyAlt : CheckMessage::ariaRoleWithEmptyAltPlain,
               attribute != nullptr ? &namePlace : nullptr, {.text1 = tagName});
    } else if (rule.emptyAlt) {
        // Set directly because the rule holds one number, 38 for presentation, and role="none"
        // arrives as 63, which the comparison in the other branch would miss.
        implicit = true;
    } else {
        // Redundant and allowed are separate questions, so both tests run. <li role="listitem">
        // matches number 25 here and passes the list test below as well.
        if (rule.implicit > 0 && roleType == rule.implicit)
            implicit = true;
        // The lookup uses the name that ariaRoleNameOfSynonym returns, while the message quotes
        // the role as it was given.
        if (rule.allowed != nullptr && !inList(rule.allowed, ariaRoleNameOfSynonym(role.c_str()))) {
            const wchar_t *phrase = rule.phrase.c_str();
            // The element is composed with its condition phrase first, because the finished text
            // is an argument of the final report and also of the sentence for elements without
            // roles.
            const StrStore element =
                composeCheckMessage(CheckMessage::ariaRoleElement, {.text1 = tagName, .text2 = phrase}, {}, false);
            const size_t n = listSize(rule.allowed);
            StrStore allowed;
            CheckMessage message =
                accessibility ? CheckMessage::ariaRoleNotAllowed : CheckMessage::ariaRoleNotAllowedPlain;
            // The closing sentence depends on the size of the list: <main role="note"> has one
            // valid role to name, <hr role="note"> has four to join, and <caption role="note"> has
            // none. In the last case the main message is exchanged too.
            if (n == 1) {
                allowed = composeCheckMessage(CheckMessage::ariaRoleOnlyValid,
                                              {.text1 = tagName, .text2 = phrase, .text3 = rule.allowed[0]}, {}, false);
            } else if (n > 1) {
                // The joined text needs a named variable, since the arguments of the next call
                // hold a bare pointer into it.
                const StrStore list = joinList(rule.allowed, 4);
                allowed =
                    composeCheckMessage(CheckMessage::ariaRoleValidRoles,
                                        {.text1 = tagName, .text2 = phrase, .text3 = list.getString()}, {}, false);
            } else {
                message = accessibility ? CheckMessage::ariaRoleNoneAllowed : CheckMessage::ariaRoleNoneAllowedPlain;
                allowed = composeCheckMessage(
                    CheckMessage::ariaRoleNoRoles,
                    {.text1 = element.getString(),
                     .text2 = attribute != nullptr ? attribute->writtenName().getString() : L"role"},
                    {}, false);
            }
            report(interpreter, message, attribute != nullptr ? &valuePlace : nullptr,
                   {.text1 = role.c_str(), .text2 = element.getString(), .text3 = allowed.getString()});
        }
    }

    if (!accessibility)
        return 0;
    // Many rows hold 0 as their implicit number, so for those elements this comparison with the
    // tag's own implicit role is what finds the repetition.
    if (!implicit && roleType >= 0 && roleType == tag.implicitRoleNumber())
        implicit = true;
    // Has to follow both tests for an implicit role, because it overrides their result: search on
    // a form is never called redundant.
    if (roleType == roleSearch && tag.getEntry(0)->name().equalsNoCase(L"form"))
        implicit = false;
    if (!implicit)
        return 0;
    // The counter is raised before the report, so the sixth redundant role reads 6 and ends here
    // without a message.
    const int64_t shown = addToIntVariable(interpreter, L"arianotneedmsgdisplaycount", 1);
    if (shown > 5)
        return 0;
    // A list role on ul has a message of its own. On ol or menu the general wording is used.
    const bool list = roleType == roleList && tag.getEntry(0)->name().equalsNoCase(L"ul");
    // A result with bit 0 set gives the count back, so that such a report does not use up one of
    // the five. The counter and the test above must stay a pair: raise, report, then lower.
    if ((report(interpreter, list ? CheckMessage::ariaImplicitListRole : CheckMessage::ariaImplicitRole,
                attribute != nullptr ? &valuePlace : nullptr,
                {.text1 = role.c_str(), .text2 = tagName, .text3 = rule.phrase.c_str()}) &
         0x1) != 0)
        addToIntVariable(interpreter, L"arianotneedmsgdisplaycount", -1);
    return 0;
}

}  // namespace checks
