// Program 20: one walk of the finished outline for form controls that no label names, with the
// advice on title attributes. Runs once at the end of the document.
#include <cwchar>

#include "api/StructureStore.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/WideText.h"
#include "engine/ValEngine.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/checks/ElementWalk.h"
#include "rules/interp/InterpreterW.h"

namespace {

const wchar_t *const kLinkWcag1Labels = L"https://www.w3.org/TR/WCAG10-HTML-TECHS/#forms-labels";
const wchar_t *const kLinkF68 = L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F68";
const wchar_t *const kLinkH44 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H44";
const wchar_t *const kLinkH65 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H65";
const wchar_t *const kLinkH89 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H89";

// Bit 25 of the document type flags. control() accepts an aria-label found on an ancestor only in
// documents that have this bit set.
constexpr uint32_t kDocTypeWaiAria = 0x2000000;

using checks::nameOf;

// The lookup ignores case, so TITLE and title are the same attribute here. The callers take null
// to mean that the element lacks the attribute; a result says nothing about whether it has a
// value.
NodeAttributeClass *attributeOf(const ZrNodeClass &node, const wchar_t *name)
{
    return node.findAttributeNoCaseWcs(name, 0);
}

// Returns a copy, with an attribute that has no value read as empty text. That lets a bare type or
// id attribute go through the same comparisons as one with a value.
StrStore valueOf(NodeAttributeClass &attribute)
{
    const StrStore *value = attribute.getValue();
    return value != nullptr ? StrStore(*value) : StrStore();
}

// The parent or one of its ancestors carries aria-label.
bool hasAriaLabelInContext(const ZrNodeClass &node)
{
    // Climbs parent by parent until a node without a parent is reached. The attribute's presence
    // is enough; its value is not read.
    for (const ZrNodeClass *at = node.getParent(); at != nullptr; at = at->getParent())
        if (at->isElement() && attributeOf(*at, L"aria-label") != nullptr) return true;
    return false;
}

// Sentences shared by several messages. LabelCheck builds them once, so a page with many controls
// does not put them together again for each message. Each one starts with a space because it is
// appended directly after the full stop of the text before it.
struct Texts {
    StrStore p2, p3, p4, p5, p6, p7, alt;
};

Texts makeTexts()
{
    Texts t;
    t.p2.append(L" Information attached to controls via the <label> element can be very useful to users of talking "
                L"browsers. Note that \"id\" and \"for\" values are case-sensitive. Visit ");
    t.p2.append(kLinkWcag1Labels).append(L" for more information.");
    t.p3.append(L" Information attached to controls via the <label> element may be used to provide large print, "
                L"braille, speech, symbols, or simpler language and can be very useful to users of talking browsers. "
                L"Note that \"id\" and \"for\" values are case-sensitive.");
    // Carries the links that go with p3. p2 has its own link at the end, which is why the messages
    // use either p2 alone or p3 followed by p4.
    t.p4.append(L" Visit ").append(kLinkF68).append(L" and ").append(kLinkH44).append(L" for more information.");
    t.p5.append(L" When electronic forms are designed to be completed online, the form shall allow people using "
                L"assistive technology to access the information, field elements, and functionality required for "
                L"completion and submission of the form, including all directions and cues [Section 1194.22 (n)].");
    t.p6.append(L" Note: Use the \"title\" attribute when labels cannot be used.");
    t.p7.append(L" Note: Use the \"title\" attribute when labels cannot be used [A, 1.1.1; H65] [A, 1.3.1; H65] "
                L"[A, 3.3.2; H65] [A, 4.1.2; H65].");
    t.alt.append(L" Make sure that all non-text content that is presented to the user has a text alternative that "
                 L"serves the equivalent purpose [A, 1.1.1; H44] [A, 1.3.1; F68, H44] [A, 3.3.2; H44] "
                 L"[A, 4.1.2; F68, H44].");
    return t;
}

// Decides for one control at a time which label message applies. The checking modes are read from
// the engine once, in the constructor, and stay fixed for the whole walk.
class LabelCheck {
public:
    LabelCheck(InterpreterW &interpreter, ValEngine &engine)
        : in(interpreter), engine(engine), texts(makeTexts()), wcag1(engine.isValidatorFlags2Bit21()),
          s508(engine.isValidatorFlags2Bit22()), wcag2(engine.isWcag2Checking()), general(!wcag1 && !s508 && !wcag2),
          moreInfo(engine.showMoreInfoLinks())
    {
    }

    // The tests run from the cheapest way out to the messages: a title attribute, an exempt input
    // type, an id, an inherited aria-label. The first one that applies settles the control, so
    // moving a test changes which message an author sees.
    void control(ZrNodeClass &node)
    {
        const wchar_t *e = nameOf(node);
        // Any title, even an empty one, ends the check here: the control can get the note about
        // titles but none of the label messages.
        if (NodeAttributeClass *title = attributeOf(node, L"title")) {
            titleSubstitute(*title);
            return;
        }
        if (equalsNoCase(e, L"input")) {
            // An <input> without a type goes on to the label tests, as does one whose type is not
            // in the list, such as type="text". The listed types leave without a message.
            if (NodeAttributeClass *type = attributeOf(node, L"type")) {
                const StrStore value = valueOf(*type);
                static const wchar_t *const exempt[] = {L"hidden", L"submit", L"reset", L"image", L"button"};
                for (const wchar_t *word : exempt)
                    if (equalsNoCase(value.getString(), word)) return;
            }
        }
        // Taken once the exempt types are gone; the messages from here on point to the control's
        // tag name.
        LocStore place;
        node.getTagNameLocation(place);
        // Having an id attribute decides which group of messages is possible. An id found in
        // labelforarray counts as labelled and leads at most to the advice about titles; one that
        // is not found leads to idMessages. The return keeps such controls away from the messages
        // about a missing id.
        if (NodeAttributeClass *idAttribute = attributeOf(node, L"id")) {
            const StrStore id = valueOf(*idAttribute);
            if (!checks::ruleArrayHolds(in, L"labelforarray", id.getString(), id.length()))
                idMessages(e, id, place);
            else
                titleHelp(id, place);
            return;
        }
        // The flag is tested first, so the ancestors are climbed only in documents where the
        // result can matter.
        if ((engine.getDocTypeFlags() & kDocTypeWaiAria) != 0 && hasAriaLabelInContext(node)) return;
        noIdMessages(e, place);
    }

private:
    // Every titled control raises the counter, but the note goes out only when the count becomes
    // 1, which is what its closing sentence promises.
    void titleSubstitute(NodeAttributeClass &title)
    {
        if (in.incrementMsgCount(L"titlesubforlabelaccessibility_msgcount") != 1) return;
        // The attribute's own stored name is quoted in the text rather than a fixed word.
        const StrStore &t = title.name;
        StrStore text(L"Note: Use the \"");
        text.append(t);
        if (wcag2) {
            text.append(L"\" attribute to label form controls only when a label cannot be accommodated, like when there "
                        L"is no room for a label or it might be confusing [A, 1.1.1; H65] [A, 1.3.1; H65] "
                        L"[A, 3.3.2; H65] [A, 4.1.2; H65]. Visit for ");
            text.append(kLinkH65).append(L" more information. If a label can be accomodated, then use the \"");
            text.append(t).append(L"\" attribute to provide context-sensitive help [AAA, 3.3.5; H89]. ");
        } else {
            text.append(L"\" attribute to label form controls only when a label cannot be accommodated, like when there "
                        L"is no room for a label or it might be confusing. Visit for ");
            text.append(kLinkH65).append(L" more information. If a label can be accomodated, then use the \"");
            text.append(t).append(L"\" attribute to provide context-sensitive help. ");
        }
        text.append(L"Visit for ").append(kLinkH89).append(L" more information.");
        text.appendWord(L"This message is displayed only once.");
        // This note points to the title attribute itself, unlike the label messages, which point
        // to the tag name.
        LocStore place;
        title.getNameLocation(place);
        if (wcag2)
            in.addInfoEx(0x8011, 2012021703, 29, text, &place);
        else
            in.addInfoEx(0x11, 2010040208, 29, text, &place);
    }

    // Reached for a control that has no title but whose id a label refers to. It is advice for
    // level AAA, so it needs both WCAG 2 checking and that level.
    void titleHelp(const StrStore &id, const LocStore &place)
    {
        if (!wcag2 || !engine.isWcag2LevelAAA()) return;
        // The level is tested before this line so that the counter does not rise when nothing can
        // be shown. The sixth call gives 6 > 5 and returns; the limit must agree with the number
        // given to appendShownTimesNote below.
        if (in.incrementMsgCount(L"titleattforcshelpaccessibility_msgcount") > 5) return;
        StrStore text(L"No \"title\" attribute was used. Because this element has an explicitly associated label (a "
                      L"<label> element with for=\"");
        text.append(id).append(L"\"), use the \"title\" attribute to provide context-sensitive help "
                               L"[AAA, 3.3.5; H89].");
        if (moreInfo) {
            text.appendWord(L"For example, for an address field: title=\"Example: 101 Validation St, Dallas, TX\", or "
                            L"for an account number field: title=\"The account number can be found in the upper left "
                            L"corner of your statement.\"");
            StrStore visit(L"Visit ");
            visit.append(kLinkH89).append(L" for more information.");
            text.appendWord(visit);
        }
        text.appendShownTimesNote(5);
        in.addWarningEx(0x20015, 2010040908, 23, text, &place);
    }

    // The modes are tested one after another, not as alternatives: with WCAG 1 and Section 508
    // checking both on, one control gets two messages. The general message is left for the case
    // where none of the three modes is on.
    void idMessages(const wchar_t *e, const StrStore &id, const LocStore &place)
    {
        // Builds the common first sentences, with "should" or "must" as the only difference. It
        // captures the parameters by reference, so it must not be kept beyond this call.
        auto opening = [&](const wchar_t *should) {
            StrStore text(L"This <");
            text.append(e).append(L"> tag has an \"id\" value that ").append(should);
            text.append(L" be used to explicitly associate this control with a <label> element using the <label> "
                        L"element's \"for\" attribute (for=\"");
            text.append(id).append(L"\").");
            return text;
        };
        if (wcag1) {
            StrStore text = opening(L"should");
            text.append(L" Labels should be explicitly associated with their controls [P2, 12.4].");
            text.append(texts.p2).append(texts.p6);
            in.addWarningEx(0x51, 2003050800, 2, text, &place);
        }
        if (wcag2) {
            StrStore text = opening(L"should");
            text.append(texts.alt);
            // The setting for more information controls just the explanation in p3. The links in
            // p4 and the title note in p7 are added either way.
            if (moreInfo) text.append(texts.p3);
            text.append(texts.p4).append(texts.p7);
            // Sent as an error, while noIdMessages reports the WCAG 2 case without an id as a
            // warning.
            in.addMessage(0x8011, 2009082601, InterpreterW::msgError, 23, text, &place);
        }
        if (s508) {
            StrStore text = opening(L"must");
            text.append(texts.p5).append(texts.p2).append(texts.p6);
            in.addErrorEx(0x11, 2003050803, 1, text, &place);
        }
        if (general) {
            StrStore text = opening(L"should");
            text.append(texts.p2).append(texts.p6);
            in.addWarningEx(0x11, 2003050801, 4, text, &place);
        }
    }

    // Has the same four branches as idMessages, with different message numbers. There is no id to
    // quote here, so the text names the missing attribute and mentions a WAI-ARIA label as another
    // way.
    void noIdMessages(const wchar_t *e, const LocStore &place)
    {
        if (wcag1) {
            StrStore text(L"The <");
            text.append(e).append(L"> tag does not have an \"id\" attribute which should be used to explicitly "
                                  L"associate this control with a <label> element. Labels should be explicitly "
                                  L"associated with their controls [P2, 12.4]. A WAI-ARIA label is also acceptable.");
            text.append(texts.p2).append(texts.p6);
            in.addWarningEx(0x51, 2003050701, 2, text, &place);
        }
        if (wcag2) {
            StrStore text(L"The <");
            text.append(e).append(L"> tag does not have an \"id\" attribute which should be used to explicitly "
                                  L"associate this control with a <label> element.");
            text.append(texts.alt).append(L" A WAI-ARIA label is also acceptable.");
            if (moreInfo) text.append(texts.p3);
            text.append(texts.p4).append(texts.p7);
            in.addWarningEx(0x8011, 2009082600, 23, text, &place);
        }
        if (s508) {
            StrStore text(L"This <");
            text.append(e).append(L"> tag does not have an \"id\" value which must be used to explicitly associate "
                                  L"this control with a <label> element. A WAI-ARIA label is also acceptable.");
            text.append(texts.p5).append(texts.p2).append(texts.p6);
            in.addErrorEx(0x11, 2003050802, 1, text, &place);
        }
        if (general) {
            StrStore text(L"This <");
            text.append(e).append(L"> tag does not have an \"id\" value which should be used to explicitly associate "
                                  L"this control with a <label> element. A WAI-ARIA label is also acceptable.");
            if (moreInfo) text.append(texts.p3);
            text.append(texts.p4).append(texts.p6);
            in.addWarningEx(0x11, 2003050702, 4, text, &place);
        }
    }

    // Neither reference is owned. runProgram20 keeps the object on its stack for one walk, within
    // the life of both.
    InterpreterW &in;
    ValEngine &engine;
    const Texts texts;
    // The order of declaration matters: general is computed from the three members before it, and
    // C++ initializes members in the order in which they are declared.
    const bool wcag1, s508, wcag2, general, moreInfo;
};

}  // namespace

namespace checks {

// Leaves without a message when accessibility checking is off or there is no outline to walk. The
// result is 0 in either case, so it tells the caller nothing about what was found.
int64_t runProgram20(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !engine->isAccessibilityChecking()) return 0;
    StructureStore *outline = engine->structureStore();
    if (outline == nullptr || outline->getRoot() == nullptr) return 0;
    LabelCheck check(interpreter, *engine);
    forEachElementBelow(*outline->getRoot(), [&check](ZrNodeClass &element) {
        const wchar_t *name = nameOf(element);
        // The other elements are passed over here, so control() sees just these three names, and
        // its test for exempt types concerns <input> alone.
        if (equalsNoCase(name, L"input") || equalsNoCase(name, L"select") || equalsNoCase(name, L"textarea"))
            check.control(element);
        // True keeps the walk going, so one reported control does not hide the ones after it.
        return true;
    });
    return 0;
}

}  // namespace checks
