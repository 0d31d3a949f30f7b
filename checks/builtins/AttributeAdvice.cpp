// Advice sentences that end many messages: the CSS that replaces a presentational attribute,
// and what to use instead of an element HTML5 no longer has. They add no message themselves.
#include <cwctype>

#include "checks/builtins/AttributeAdvice.h"
#include "checks/builtins/JobProgramsInternal.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"

namespace {

// The attribute entry of the current tag with that name, ignoring case; 0 when absent.
int64_t attributeIndexOf(InterpreterW &in, const wchar_t *name)
{
    // Entry 0 of the tag holds the element's own name, so the search starts at 1 and the result 0
    // is free to mean that the attribute is absent. A missing engine or current tag gives the same
    // 0, and callers need no separate test for it.
    ValEngine *engine = in.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr)
        return 0;
    for (uint64_t i = 1; i < tag->tagDis.entryCount; i++) {
        const TagDisAtt *entry = tag->tagDis.getEntry(i);
        if (entry != nullptr && entry->name().equalsNoCase(name))
            return static_cast<int64_t>(i);
    }
    return 0;
}

// Index 0, which attributeIndexOf returns for an absent attribute, gives null here as well as an
// index past the end. Callers can therefore hand over the result of a lookup untested and check
// just the pointer.
const TagDisAtt *attributeAt(InterpreterW &in, int64_t index)
{
    ValEngine *engine = in.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr || index < 1 || static_cast<uint64_t>(index) >= tag->tagDis.entryCount)
        return nullptr;
    return tag->tagDis.getEntry(static_cast<uint64_t>(index));
}

// Appends to the given text and returns that same text, so that calls can be chained; nothing is
// built on the side.
StrStore &quoted(StrStore &text, const wchar_t *word)
{
    return text.appendChar(L'"').append(word).appendChar(L'"');
}

// The value's ASCII digits, or the fallback when it has none.
StrStore digitsOf(const StrStore &value, const wchar_t *fallback)
{
    // Units and signs drop out because digits alone are kept: "10px" gives "10" and "auto" gives
    // the fallback. With a non-empty fallback, as both callers pass, the result has at least one
    // digit.
    StrStore digits;
    for (const wchar_t *p = value.getString(); *p != 0; p++)
        if (*p >= L'0' && *p <= L'9')
            digits.appendChar(*p);
    if (digits.isEmpty())
        digits.setString(fallback);
    return digits;
}

// A text in its document's wording: HTML5 documents are told plainly ("use the ..."), others
// advised ("consider using the ...").
const wchar_t *worded(bool plainly, TextRow advised, TextRow plain)
{
    // The advised row comes before the plain one in the parameters, although the flag in front of
    // them asks for the plain one. Swapping the two rows in a call would compile and turn the tone
    // round for both kinds of document.
    return textRow(plainly ? plain : advised);
}

// One numbered advice. The number is the row's position plus one, so the row does not store it.
struct CssAdviceRow {
    const wchar_t *attribute;
    const wchar_t *property;  // rows 1 to 3; the pseudo-class of rows 4 to 6
    const wchar_t *selector;  // rows 4 to 6
};

// The order is part of the interface: advice number 4 is the row at position 3, alink, and the
// switch in appendRowAdvice relies on the same numbers. A row inserted in the middle would shift
// the ones after it. The upper bound 10 is written out in appendCssAdvice and in the loop of
// getAttributeCssAdvice, so another row needs both changed and a case in the switch. Rows 7 to 10
// have no property because their sentences are built from the digits of the value.
const CssAdviceRow kCssAdviceRows[] = {
    {L"bgcolor", L"background-color", nullptr},
    {L"background", L"background-image", nullptr},
    {L"text", L"color", nullptr},
    {L"alink", L":active", L"a:active {color: "},
    {L"link", L":link", L"a:link {color: "},
    {L"vlink", L":visited", L"a:visited {color: "},
    {L"hspace", nullptr, nullptr},
    {L"vspace", nullptr, nullptr},
    {L"border", nullptr, nullptr},
    {L"frameborder", nullptr, nullptr},
};

// Needs a number from 1 to 10, since the table is indexed without a test; appendCssAdvice makes
// that check. The function appends only, so whatever the text held stays in front.
void appendRowAdvice(StrStore &text, int32_t which, const StrStore &name, const StrStore &value, bool plainly)
{
    const CssAdviceRow &row = kCssAdviceRows[which - 1];
    text.append(textRow(TextRow::attributeAdviceInsteadOfTheSpaced));
    quoted(text, name.getString());
    switch (which) {
    // In cases 1 to 3 the value goes in as it stands, and the literal after it ends the CSS
    // example and the sentence. The wording row and that literal form one sentence, so a change to
    // the end of a row has to be matched here.
    case 1:
        text.append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingBackgroundColor,
                           TextRow::attributeAdviceAttributeUseBackgroundColor));
        text.append(value).append(L"\".");
        return;
    case 2:
        text.append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingBackgroundImage,
                           TextRow::attributeAdviceAttributeUseBackgroundImage));
        text.append(value).append(L"\").");
        return;
    case 3:
        text.append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingColorCss,
                           TextRow::attributeAdviceAttributeUseColorCss));
        text.append(value).append(L"\".");
        return;
    case 4:
    case 5:
    case 6:
        text.append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingCssPseudo,
                           TextRow::attributeAdviceAttributeUseCssPseudo));
        // With alink and the value red, the row gives ":active" in quotes, then the example text,
        // then a:active {color: red}, the closing quote and the full stop. The closing brace
        // belongs to the literal after the value, because the selector column opens it.
        quoted(text, row.property)
            .append(textRow(TextRow::attributeAdviceExampleQuoted))
            .append(row.selector)
            .append(value)
            .append(L"}\".");
        return;
    case 7:
    case 8: {
        // The number appears three times, once for the first property and once for each side. With
        // hspace="5" the sentence ends in 5px; margin-right: 5px, and with a value that has no
        // digits 10 takes its place.
        const StrStore d = digitsOf(value, L"10");
        if (which == 7) {
            text.append(worded(plainly, TextRow::attributeAdviceHorizontalMargins,
                               TextRow::attributeAdviceHorizontalMarginsPlain));
            text.append(d)
                .append(textRow(TextRow::attributeAdvicePxOrMarginLeft))
                .append(d)
                .append(L"px; margin-right: ");
        } else {
            text.append(
                worded(plainly, TextRow::attributeAdviceVerticalMargins, TextRow::attributeAdviceVerticalMarginsPlain));
            text.append(d)
                .append(textRow(TextRow::attributeAdvicePxZeroOrMarginTop))
                .append(d)
                .append(L"px; margin-bottom: ");
        }
        text.append(d).append(L"px\".");
        return;
    }
    default: {
        // Numbers 9 and 10, border and frameborder, share this case. A value without digits counts
        // as 1, so an empty border attribute gets the example with a visible line.
        const StrStore d = digitsOf(value, L"1");
        // Starting from true is right because the fallback leaves at least one digit to look at.
        // Both "0" and "00" count as zero, while "10" does not, as one other digit is enough to
        // clear the flag.
        bool zero = true;
        for (const wchar_t *p = d.getString(); *p != 0; p++)
            zero = zero && *p == L'0';
        text.append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingBorderCss,
                           TextRow::attributeAdviceAttributeUseBorderCss));
        if (zero)
            text.append(textRow(TextRow::attributeAdviceExampleBorderZero));
        else
            text.append(textRow(TextRow::attributeAdviceExampleBorder))
                .append(d)
                .append(textRow(TextRow::attributeAdvicePxSolid));
        return;
    }
    }
}

// "Instead of the NAME attribute, consider using the "PROPERTY" CSS property" (no full stop).
StrStore &insteadOf(StrStore &out, const wchar_t *name, const wchar_t *property, bool plainly)
{
    // The sentence is left open so that the clear and width branches can put an example between
    // the property and the full stop. Each caller has to add the full stop itself.
    out.append(textRow(TextRow::attributeAdviceInsteadOfThe));
    quoted(out, name).append(
        worded(plainly, TextRow::attributeAdviceAttributeConsiderUsing, TextRow::attributeAdviceAttributeUse));
    return quoted(out, property).append(textRow(TextRow::attributeAdviceCssProperty));
}

bool isNumber(const StrStore &text)
{
    // An empty text is no number. The width branch depends on this: for a lone "%" the part before
    // the sign is empty, and it must not pass as a percentage.
    if (text.isEmpty())
        return false;
    for (const wchar_t *p = text.getString(); *p != 0; p++)
        if (*p < L'0' || *p > L'9')
            return false;
    return true;
}

// Appends nothing for a value it does not know. The caller tells that from the text still being
// empty and then adds the general sentence about align, so this function must not write before it
// has recognised the value.
void imgAlignAdvice(StrStore &out, const StrStore &value, bool plainly)
{
    if (value.equalsNoCase(L"left") || value.equalsNoCase(L"right")) {
        // The keyword is written from a literal and not copied from the value, so align="LEFT" is
        // advised as left.
        out.append(worded(plainly, TextRow::attributeAdviceConsiderUsingCssFloat, TextRow::attributeAdviceUseCssFloat))
            .append(value.equalsNoCase(L"left") ? L"left" : L"right");
        out.append(textRow(TextRow::attributeAdviceQuotedInstead));
        return;
    }
    // The three vertical keywords have no single CSS counterpart, so each picks a row with its own
    // choice of values. A value such as center matches none and leaves the pointer null.
    const wchar_t *values = value.equalsNoCase(L"bottom")   ? textRow(TextRow::attributeAdviceBaselineBottomTextBottom)
                            : value.equalsNoCase(L"middle") ? textRow(TextRow::attributeAdviceCentralOrMiddle)
                            : value.equalsNoCase(L"top")    ? textRow(TextRow::attributeAdviceTopOrTextTop)
                                                            : nullptr;
    if (values == nullptr)
        return;
    out.append(worded(plainly, TextRow::attributeAdviceConsiderUsingVerticalAlignCss,
                      TextRow::attributeAdviceUseVerticalAlignCss))
        .append(values);
    out.append(textRow(TextRow::attributeAdviceInstead));
}

}  // namespace

void appendCssAdvice(InterpreterW &interpreter, StrStore &text, int32_t which, int64_t attributeIndex, uint32_t flags)
{
    // Has to be read before the text may be emptied below, as the last step asks what the caller
    // passed in.
    const bool wasEmpty = text.isEmpty();
    // The emptying comes before the checks that can return early. A caller that did not ask to
    // append gets an empty text, not its old one, when the number is out of range or the attribute
    // is absent.
    if ((flags & 1) == 0)
        text.clear();
    if (which < 1 || which > 10)
        return;
    // An attribute that is not in the tag turns into index 0 here, for which attributeAt gives
    // null, and the function ends without adding a sentence.
    if (attributeIndex < 0)
        attributeIndex = attributeIndexOf(interpreter, kCssAdviceRows[which - 1].attribute);
    const TagDisAtt *entry = attributeAt(interpreter, attributeIndex);
    if (entry == nullptr)
        return;
    const StrStore name(entry->name().getString());
    const StrStore value(entry->resolvedValue().getString());
    appendRowAdvice(text, which, name, value, (flags & 2) != 0);
    // A sentence appended to other text may open with a space that sets it off. With nothing in
    // front that space would lead the message, so it is cut, but only in append mode; without flag
    // 1 the opening stays as the row has it.
    if (wasEmpty && (flags & 1) != 0 && text.beginsWith(L" ")) {
        StrStore trimmed(text.getString() + 1);
        text.move(trimmed);
    }
}

// An empty result means there is no advice, which callers test. The work has two stages: the ten
// numbered attributes go through appendCssAdvice, and the chain of names below deals with the
// rest. No name is in both, so just one stage writes. The numbered stage reads the value from the
// current tag, not from the value parameter, and gives nothing when the tag lacks the attribute.
void getAttributeCssAdvice(InterpreterW &interpreter, StrStore &out, const wchar_t *attributeName,
                           const wchar_t *elementName, const wchar_t *value, uint32_t flags)
{
    out.clear();
    if (attributeName == nullptr || *attributeName == 0)
        return;
    const StrStore attribute(attributeName);
    const StrStore element(elementName != nullptr ? elementName : L"");
    StrStore given(value != nullptr ? value : L"");
    // Null and an empty string become the same text in the line above, so the difference between
    // no value and an empty one is kept here.
    const bool hasValue = value != nullptr;
    const wchar_t *name = attributeName;
    // HTML5 documents are told plainly.
    ValEngine *engine = interpreter.getEngine();
    // Flag 1, a missing engine and a document type other than HTML5 each lead to the softer
    // wording.
    const bool plainly = (flags & 1) == 0 && engine != nullptr && isHtml5DocType(*engine);
    // The attributes of the numbered advice texts, read from the current tag.
    for (int32_t which = 1; which <= 10; which++)
        if (attribute.equalsNoCase(kCssAdviceRows[which - 1].attribute))
            appendCssAdvice(interpreter, out, which, -1, plainly ? 2 : 0);
    if (attribute.equalsNoCase(L"align")) {
        // The special sentences hold for img alone. Other elements, a missing value and an img
        // value that imgAlignAdvice does not know all leave the text empty and fall through to the
        // general sentence.
        if (element.equalsNoCase(L"img") && hasValue)
            imgAlignAdvice(out, given, plainly);
        if (out.isEmpty())
            out.append(worded(plainly, TextRow::valueStringInsteadAlignAttributeConsiderUsing,
                              TextRow::valueStringInsteadAlignAttributeUse));
    } else if (attribute.equalsNoCase(L"bottommargin") || attribute.equalsNoCase(L"rightmargin")) {
        out.append(textRow(TextRow::attributeAdviceUseThe));
        // The enclosing condition has narrowed the name to two, so whatever is not bottommargin is
        // rightmargin. The next branch and the one for cellspacing, color and height choose their
        // property in the same way; a name added to such a condition needs its own case in the
        // choice.
        quoted(out, attribute.equalsNoCase(L"bottommargin") ? L"margin-bottom" : L"margin-right");
        out.append(textRow(TextRow::attributeAdviceInsteadOfProprietaryIe));
        quoted(out, name).append(textRow(TextRow::attributeAdviceAttribute));
    } else if (attribute.equalsNoCase(L"leftmargin") || attribute.equalsNoCase(L"topmargin")) {
        out.append(textRow(TextRow::attributeAdviceUseThe));
        quoted(out, attribute.equalsNoCase(L"leftmargin") ? L"margin-left" : L"margin-top");
        out.append(textRow(TextRow::attributeAdviceInsteadOfProprietary));
        quoted(out, name).append(textRow(TextRow::attributeAdviceAttribute));
    } else if (attribute.equalsNoCase(L"cellpadding")) {
        out.append(textRow(TextRow::attributeAdviceInsteadOfThe));
        quoted(out, name).append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingPaddingCss,
                                        TextRow::attributeAdviceAttributeUsePaddingCss));
    } else if (attribute.equalsNoCase(L"cellspacing") || attribute.equalsNoCase(L"color") ||
               attribute.equalsNoCase(L"height")) {
        const wchar_t *property = attribute.equalsNoCase(L"cellspacing") ? L"border-spacing"
                                  : attribute.equalsNoCase(L"color")     ? L"color"
                                                                         : L"height";
        insteadOf(out, name, property, plainly).append(L".");
    } else if (attribute.equalsNoCase(L"clear")) {
        insteadOf(out, name, L"clear", plainly);
        if (hasValue) {
            StrStore converted;
            // The converted value goes in before the full stop, which is why insteadOf leaves the
            // sentence open.
            convertStringEx(interpreter, converted, 4, given);
            out.append(converted);
        }
        out.append(L".");
    } else if (attribute.equalsNoCase(L"compact")) {
        out.append(textRow(TextRow::attributeAdviceInsteadOfThe));
        quoted(out, name).append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingFontSize,
                                        TextRow::attributeAdviceAttributeUseFontSize));
    } else if (attribute.equalsNoCase(L"char") || attribute.equalsNoCase(L"charoff")) {
        out.append(textRow(TextRow::attributeAdviceUseCssInstead));
    } else if (attribute.equalsNoCase(L"frame") || attribute.equalsNoCase(L"rules")) {
        out.append(textRow(TextRow::attributeAdviceInsteadOfThe));
        quoted(out, name).append(textRow(TextRow::attributeAdviceAttributeUseCssLikeBorder));
        // For rules the last row takes the place of the bare full stop, so the sentence must get
        // one or the other and not both.
        out.append(attribute.equalsNoCase(L"rules") ? textRow(TextRow::attributeAdviceOnAppropriateTableElements)
                                                    : L".");
    } else if (attribute.beginsWithNoCase(L"margin") &&
               (attribute.equalsNoCase(L"marginbottom") || attribute.equalsNoCase(L"marginheight") ||
                attribute.equalsNoCase(L"marginleft") || attribute.equalsNoCase(L"marginright") ||
                attribute.equalsNoCase(L"margintop") || attribute.equalsNoCase(L"marginwidth"))) {
        // The prefix test in the condition just spares most names the six comparisons. It does not
        // decide by itself: a name such as marginfoo passes it, fails the equalities and goes on
        // down the chain.
        out.append(textRow(TextRow::attributeAdviceUseMarginCssPropertiesInstead));
        quoted(out, name).append(textRow(TextRow::attributeAdviceAttribute));
    } else if (attribute.equalsNoCase(L"name")) {
        // The document type is asked again instead of using plainly, because flag 1 may soften the
        // wording but must not change which of the two rules applies. HTML5 documents get the
        // advice even when the tag has an id. Others get it only while the id is absent, and
        // otherwise the result stays empty.
        if (engine != nullptr && isHtml5DocType(*engine)) {
            out.append(textRow(TextRow::attributeAdviceUseIdAttributeInstead));
            quoted(out, name).append(textRow(TextRow::attributeAdviceAttribute));
        } else if (attributeIndexOf(interpreter, L"id") == 0) {
            out.append(textRow(TextRow::attributeAdviceConsiderUsingIdAttributeInstead));
            quoted(out, name).append(textRow(TextRow::attributeAdviceAttribute));
        }
    } else if (attribute.equalsNoCase(L"nowrap")) {
        out.append(textRow(TextRow::attributeAdviceInsteadOfThe));
        quoted(out, name).append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingCssLike,
                                        TextRow::attributeAdviceAttributeUseCssLike));
    } else if (attribute.equalsNoCase(L"scrolling")) {
        out.append(textRow(TextRow::attributeAdviceInsteadOfThe));
        quoted(out, name).append(worded(plainly, TextRow::attributeAdviceAttributeConsiderUsingOverflowCss,
                                        TextRow::attributeAdviceAttributeUseOverflowCss));
    } else if (attribute.equalsNoCase(L"type")) {
        // On elements other than these two lists, type is no presentational attribute, and the
        // result stays empty.
        if (element.equalsNoCase(L"ul") || element.equalsNoCase(L"ol"))
            insteadOf(out, name, L"list-style-type", plainly).append(L".");
    } else if (attribute.equalsNoCase(L"valign")) {
        if (hasValue && given.equalsNoCase(L"top")) {
            // The name goes in without quotes here, unlike in the other branches, since the row
            // that follows continues it with the value.
            out.append(textRow(TextRow::attributeAdviceInsteadOf))
                .append(name)
                .append(worded(plainly, TextRow::attributeAdviceTopConsiderUsingCssLike,
                               TextRow::attributeAdviceTopUseCssLike));
        } else {
            insteadOf(out, name, L"vertical-align", plainly).append(L".");
        }
    } else if (attribute.equalsNoCase(L"width")) {
        insteadOf(out, name, L"width", plainly);
        given.trimHtmlWhitespace();
        // The value was trimmed first, so one of white space alone counts as empty. The test also
        // protects the length minus one below, which would wrap round for an empty text.
        if (hasValue && given.isNotEmpty()) {
            StrStore number;
            // Splits off the last character to tell a percentage from a plain number. For "50%"
            // the number is "50" and the sign fits, so the example shows 50%. For "200" the sign
            // test fails but the whole is a number, so it shows 200px, or 200em on pre. For "2*"
            // neither holds and the sentence ends without an example.
            number.setStringN(given.getString(), given.length() - 1);
            const bool percentage = given.getString()[given.length() - 1] == L'%' && isNumber(number);
            if (percentage) {
                out.append(textRow(TextRow::attributeAdviceLikeStyleWidth)).append(given).append(L"\"");
            } else if (isNumber(given)) {
                out.append(textRow(TextRow::attributeAdviceLikeStyleWidth)).append(given);
                out.append(element.equalsNoCase(L"pre") ? L"em" : L"px").append(L"\"");
            }
        }
        out.append(L".");
    }
}

void getPresentationalAttributeAdvice(InterpreterW &interpreter, StrStore &out, const StringArrayStore *names,
                                      int64_t *firstIndex)
{
    // The advice comes out in the order of this list, not in the order of the tag. The first index
    // follows the list too: with bgcolor at index 1 and align at index 2, the caller gets 2.
    static const wchar_t *const attributes[] = {L"align",  L"alink", L"background", L"bgcolor", L"border",
                                                L"hspace", L"link",  L"text",       L"vlink",   L"vspace"};
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    // The element name is needed for the rules that depend on it, such as align on img. Without a
    // tag it is empty and no attribute is found either, so the loop adds nothing.
    const TagDisAtt *nameEntry = tag != nullptr && tag->tagDis.entryCount > 0 ? tag->tagDis.getEntry(0) : nullptr;
    const StrStore element(nameEntry != nullptr ? nameEntry->name().getString() : L"");
    bool first = true;
    for (const wchar_t *attribute : attributes) {
        const int64_t index = attributeIndexOf(interpreter, attribute);
        if (index == 0)
            continue;
        // A null list means no restriction, while an empty one would shut out every attribute.
        if (names != nullptr && !names->containsStringNoCase(attribute))
            continue;
        const TagDisAtt *entry = attributeAt(interpreter, index);
        StrStore advice;
        getAttributeCssAdvice(interpreter, advice, attribute, element.getString(),
                              entry != nullptr ? entry->resolvedValue().getString() : nullptr, 0);
        // The result is not emptied in this function, so the sentences join whatever the caller
        // already has in it.
        if (advice.isNotEmpty())
            out.appendWord(advice);
        // Stored once, for the first attribute that is present and admitted by the list. When
        // there is none the caller's variable is left alone, so it should be set before the call.
        if (first && firstIndex != nullptr)
            *firstIndex = index;
        first = false;
    }
}

// An element without a branch leaves the text empty and the message id untouched.
void getObsoleteElementAdvice(InterpreterW &interpreter, StrStore &out, const wchar_t *elementName, int32_t *messageId,
                              uint32_t flags)
{
    out.clear();
    if (elementName == nullptr)
        return;
    const StrStore element(elementName);
    // Governs more than the links: for big and font the whole advice depends on it, so their
    // result is empty when it is off.
    const bool moreInfo = showsMoreInfo(interpreter);
    ValEngine *engine = interpreter.getEngine();
    // The value -1 stands for no special message. It is also what the caller's variable must hold
    // for the last step to replace it.
    int32_t id = -1;
    auto link = [&](const wchar_t *address) {
        if (moreInfo)
            out.append(textRow(TextRow::attributeAdviceVisit))
                .append(address)
                .append(textRow(TextRow::attributeAdviceForMoreInformation));
    };
    auto is = [&](const wchar_t *name) { return element.equalsNoCase(name); };
    if (is(L"acronym")) {
        out.append(textRow(TextRow::attributeAdviceUseAbbrInstead));
    } else if (is(L"applet")) {
        out.append(textRow(TextRow::attributeAdviceUseEmbedObjectInstead));
    } else if (is(L"basefont")) {
        out.append(textRow(TextRow::attributeAdviceUseCssInstead));
    } else if (is(L"bgsound")) {
        out.append(textRow(TextRow::attributeAdviceUseAudioInstead));
    } else if (is(L"big")) {
        if (moreInfo)
            out.append(textRow(TextRow::attributeAdviceInsteadUseHeadingElementLike));
    } else if (is(L"blink")) {
        out.append(textRow(TextRow::attributeAdviceUseCssAnimationsInstead));
        link(L"https://developer.mozilla.org/en-US/docs/Web/CSS/CSS_animations");
    } else if (is(L"center")) {
        out.append(textRow(TextRow::attributeAdviceUseCssInstead));
        if (moreInfo)
            out.append(textRow(TextRow::attributeAdviceCenterBlocksUseMarginLeft));
        // Set whether or not the extra sentence was added, as the choice of message does not
        // depend on that option.
        id = MessageId::getObsoleteElementAdviceId;
    } else if (is(L"dir")) {
        out.append(textRow(TextRow::attributeAdviceUseUlInstead));
    } else if (is(L"font")) {
        if (moreInfo)
            out.append(textRow(TextRow::attributeAdviceUseCssPropertiesInsteadLike));
    } else if (is(L"frame") || is(L"frameset") || is(L"noframes")) {
        out.append(textRow(TextRow::attributeAdviceUseIframeCssInsteadUse));
    } else if (is(L"isindex")) {
        out.append(textRow(TextRow::attributeAdviceSupportIsindexBeenRemovedModern));
    } else if (is(L"keygen")) {
        // Leaving here skips the last step too, so without flag 1 neither text nor message id
        // comes back. The branch for menuitem does the same.
        if ((flags & 1) == 0)
            return;
        out.append(textRow(TextRow::attributeAdviceElementWasRemovedHtml5Limited));
        link(L"https://html.spec.whatwg.org/multipage/obsolete.html#keygen");
        id = MessageId::getObsoleteElementAdviceId2;
    } else if (is(L"listing")) {
        out.append(textRow(TextRow::attributeAdviceUsePreCodeInstead));
    } else if (is(L"marquee")) {
        out.append(textRow(TextRow::attributeAdviceVisitHttpsQuillmarkInvalidHelp));
        id = MessageId::getObsoleteElementAdviceId3;
    } else if (is(L"menuitem")) {
        if ((flags & 1) == 0)
            return;
        out.append(textRow(TextRow::attributeAdviceImplementCustomContextMenuUse));
        // Without an engine the document type is unknown and is treated like HTML5.
        id = engine == nullptr || isHtml5OrNoDocType(*engine) ? MessageId::getObsoleteElementAdviceId4
                                                              : MessageId::getObsoleteElementAdviceId5;
    } else if (is(L"multicol")) {
        out.append(textRow(TextRow::attributeAdviceUseCssInstead));
        link(L"https://developer.mozilla.org/en-US/docs/Web/CSS/CSS_multicol_layout");
    } else if (is(L"nextid")) {
        out.append(textRow(TextRow::attributeAdviceUseGuidsInstead));
    } else if (is(L"noembed")) {
        out.append(textRow(TextRow::attributeAdviceUseObjectInsteadEmbedWhen));
    } else if (is(L"plaintext")) {
        out.append(textRow(TextRow::attributeAdviceUsePreCodeDivCss));
    } else if (is(L"rb") || is(L"rtc")) {
        out.append(textRow(TextRow::attributeAdviceProvideRubyBaseDirectlyInside));
        // Both elements get the same sentence but keep a message of their own.
        id = is(L"rb") ? MessageId::rbId : MessageId::rbId2;
    } else if (is(L"s")) {
        out.append(textRow(TextRow::attributeAdviceUseCssLineThrough));
    } else if (is(L"spacer")) {
        out.append(textRow(TextRow::attributeAdviceUseCssInsteadSuchMargin));
    } else if (is(L"strike")) {
        out.append(textRow(TextRow::attributeAdviceUseDelInsteadIfElement));
    } else if (is(L"tt")) {
        out.append(textRow(TextRow::attributeAdviceUseKbdKeyboardInputVar));
    } else if (is(L"u")) {
        out.append(textRow(TextRow::attributeAdviceUseCssUnderline));
    } else if (is(L"xmp")) {
        out.append(textRow(TextRow::attributeAdviceUsePreCodeInsteadDon));
    }
    // An id that the caller has already chosen wins, and a caller that wants only the text passes
    // null.
    if (id != -1 && messageId != nullptr && *messageId == -1)
        *messageId = id;
}
