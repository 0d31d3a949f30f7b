// Programs 39, 41 and 42: the CSS properties the style checker ignored, image sizes given in
// percent beside absolute ones and spacer images, and text content that begins or ends with
// white space.
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "api/JobClass.h"
#include "checks/builtins/ElementTextEdges.h"
#include "checks/builtins/LinkContent.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/LinkPrograms.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/CharacterReferences.h"
#include "text/NumberSyntax.h"
#include "text/UrlClass.h"

namespace {

using checks::attributeOf;
using checks::CurrentTag;
using checks::withoutEndTagSlash;

// A number followed by "%", white space around allowed.
bool isPercentage(const StrStore &value)
{
    // The pointer moves over blanks, then digits with at most one point, then the sign, and must
    // end on the terminating zero. " 12.5% " passes. "%" fails because no digit or point was read,
    // "1.2.3%" stops at its second point, and "50" lacks the sign. A leading "+" or "-" is refused
    // too.
    const wchar_t *p = value.getString();
    while (isHtmlWhitespace(*p))
        p++;
    const wchar_t *digits = p;
    bool point = false;
    while ((*p >= L'0' && *p <= L'9') || (*p == L'.' && !point)) {
        point = point || *p == L'.';
        p++;
    }
    if (p == digits || *p != L'%')
        return false;
    p++;
    while (isHtmlWhitespace(*p))
        p++;
    return *p == 0;
}

// The declared size as a plain number; larger numbers stop at the largest value, not beyond.
bool declaredSize(TagClass &tag, const wchar_t *name, int64_t &value)
{
    // False for a missing attribute or one without a value, and value then keeps what the caller
    // put there.
    const TagDisAtt *attribute = attributeOf(tag, name);
    if (attribute == nullptr || attribute->hasNoValue())
        return false;
    return parseInteger(&value, attribute->resolvedValue().getString(), nullptr, nullptr, 0);
}

// The address a source resolves against: the document's own, or else the local file's "file:"
// address, so that a page checked from the command line is judged as well.
const UrlClass *documentBase(ValEngine &engine, UrlClass &fileBase)
{
    // The result points either to the address held by the job's settings or to the caller's
    // fileBase, so fileBase must live as long as the result is used. Null means there is nothing
    // to resolve against: no job, no source name, or a path that could not be made absolute or
    // parsed.
    JobClass *job = engine.getJobContext().job;
    if (job == nullptr)
        return nullptr;
    if (UrlClass *url = job->settings.getSourceUrl(); url != nullptr && url->isValid())
        return url;
    const wchar_t *name = job->sourceFileName();
    if (name == nullptr || *name == 0)
        return nullptr;
    // The overload with an error code reports a failure through failed instead of throwing.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(name), failed);
    if (failed)
        return nullptr;
    const std::wstring path = absolute.wstring();
    StrStore address(L"file://");
    for (wchar_t c : path) {
        // These four characters would change meaning inside an address: "#" starts a fragment, "?"
        // a query, and a literal "%" would be read as an escape. Each is written as two hex
        // digits, high half first, so a blank (0x20) becomes "%20" and "#" (0x23) becomes "%23".
        if (c == L' ' || c == L'%' || c == L'#' || c == L'?') {
            static const wchar_t hex[] = L"0123456789ABCDEF";
            address.appendChar(L'%').appendChar(hex[(c >> 4) & 0xF]).appendChar(hex[c & 0xF]);
        } else {
            address.appendChar(c);
        }
    }
    return fileBase.parse(address, nullptr) && fileBase.isValid() ? &fileBase : nullptr;
}

// A source is tried as written first. Only if that fails and it holds a blank is it tried again
// with each blank as "%20", so "my spacer.gif" still counts. Without a blank the second attempt
// would parse the same text again.
bool resolves(const StrStore &source, const UrlClass &base)
{
    UrlClass url;
    if (url.parse(source, &base) && url.isValid())
        return true;
    if (source.findChar(L' ') < 0)
        return false;
    StrStore escaped(source);
    escaped.replaceAll(L" ", L"%20");
    UrlClass again;
    return again.parse(escaped, &base) && again.isValid();
}

// The whole value must match, letter case aside, so alt="Spacer" counts and alt="spacer between
// columns" does not.
bool isSpacerName(const StrStore &value)
{
    return value.equalsNoCase(L"spacer") || value.equalsNoCase(L"spacer image") || value.equalsNoCase(L"space");
}

// A file named "1x1.*" is a spacer; one named "1.*" only while nothing says otherwise, since
// numbered callout and step images ("callouts/1.png" with alt="1") are content.
bool hasSpacerFileName(const StrStore &source, const TagDisAtt *alt)
{
    const wchar_t *chars = source.getString();
    // start ends up just after the last slash or colon: "img/1x1.gif" leaves "1x1.gif", and a
    // source with neither is taken whole.
    size_t start = 0;
    for (size_t i = 0; i < source.length(); i++)
        if (chars[i] == L'/' || chars[i] == L':')
            start = i + 1;
    const std::wstring file(chars + start);
    if (file.rfind(L"1x1.", 0) == 0)
        return true;
    if (file.rfind(L"1.", 0) != 0)
        return false;
    // Reached only for names such as "1.gif". A missing, empty or blank alt says nothing against a
    // spacer, while any other alt text keeps the image as content.
    return alt == nullptr || alt->hasNoValue() || alt->resolvedValue().isEmpty() ||
           alt->resolvedValue().isAllWhitespace();
}

// Reports up to two messages for the same image, one for accessibility checking and one for mobile
// checking, each decided on its own. The caller has already settled that the image is a spacer.
void spacerMessages(InterpreterW &interpreter, ValEngine &engine, const TagDisAtt &sourceAttribute,
                    const StrStore &source)
{
    // The shortening works on a copy, as source is the attribute's own value. args keeps only a
    // pointer into that copy, so shown has to outlive both reports.
    StrStore shown(source);
    shown.collapseWhitespace(0);
    shown.trim();
    shown.truncateWithEllipsis(-40);
    LocStore place;
    sourceAttribute.fillValueLocation(place);
    const CheckArgs args{.text1 = shown.getString()};
    if (isAccessibilityChecking(engine))
        report(interpreter,
               isWcag2Checking(engine) && isWcag2LevelA(engine) ? CheckMessage::spacerImageWcag2
                                                                : CheckMessage::spacerImage,
               &place, args);
    if (!isMobileChecking(engine))
        return;
    const wchar_t *counter = L"spacer_image_mobile_msgcount";
    // The mobile message is counted before it is reported and dropped once the count passes 3. The
    // accessibility message above has no such limit here.
    if (incrementMsgCount(interpreter, counter) > 3)
        return;
    // When the lowest bit of the result is set, the count is taken back by one, so this report
    // does not use up one of the three. The engine's own interpreter is preferred for the
    // variable, with the one passed in as fallback.
    if ((report(interpreter, CheckMessage::spacerImageMobile, &place, args) & 0x1) != 0) {
        InterpreterW *own = engine.getInterpreter();
        addToIntVariable(*(own != nullptr ? own : &interpreter), counter, -1);
    }
}

// The null at the end stops the loop in holdsBlockContent, so it must stay last when names are
// added.
const wchar_t *const kBlockContent[] = {L"div",  L"h1", L"h2", L"h3",      L"h4",    L"h5", L"h6",
                                        L"menu", L"ol", L"p",  L"section", L"table", L"ul", nullptr};

// A block element anywhere below the node before end (null: the whole), never entering math or
// svg.
bool holdsBlockContent(const ZrNodeClass &top, const ZrNodeClass *end)
{
    bool found = false;
    checks::forEachElementBelow(top, [&found, end](const ZrNodeClass &element) {
        if (&element == end)
            return false;
        // The loop tests found before each comparison, so a match is neither overwritten by the
        // next name nor lost if another element is visited afterwards.
        for (const wchar_t *const *block = kBlockContent; *block != nullptr && !found; block++)
            found = equalsAsciiNoCase(checks::nameOf(element), *block);
        return !found;
    });
    return found;
}

// Whether a node of the chain of first children below top is named name, the content ending
// at end (null: the whole).
bool firstChainHasName(const ZrNodeClass &top, const ZrNodeClass *end, const wchar_t *name)
{
    if (end == nullptr)
        return top.firstChildChainHasName(name, true);
    // Follows first children only: in a link that starts with a b element holding an img, it looks
    // at b and then at img. Reaching end stops the walk, since what lies from there on is not part
    // of the content.
    for (const ZrNodeClass *n = top.firstChild(); n != nullptr && n != end; n = n->firstChild())
        if (n->isNamed(name))
            return true;
    return false;
}

// The same for the chain of last children: where the content ends at end, the elements around
// end hold what came before it, the last of that being the node just before end.
bool lastChainHasName(const ZrNodeClass &top, const ZrNodeClass *end, const wchar_t *name)
{
    if (end == nullptr)
        return top.lastChildChainHasName(name, true);
    const ZrNodeClass *parent = end->getParent();
    // The elements between end and top are still open where the content stops, so each of them is
    // on the last chain. top itself is not tested.
    for (const ZrNodeClass *n = parent; n != nullptr && n != &top; n = n->getParent())
        if (n->isNamed(name))
            return true;
    // An index of 0 means nothing precedes end within its parent, and -1 stands for a missing
    // parent. With an img at index 0 and end at index 1, the node looked at is the img.
    const int64_t index = parent != nullptr ? parent->getIndexInParent(end) : -1;
    if (index <= 0)
        return false;
    const ZrNodeClass *before = parent->childAt(index - 1);
    return before->isNamed(name) || before->lastChildChainHasName(name, true);
}

// The edges of getValueString(32), decoded.
ElementTextEdges wholeTextEdges(InterpreterW &interpreter)
{
    // Decoding has to come before the edges are read: a text that begins with "&nbsp;" begins with
    // a no-break space, not with "&". An empty text returns the edges as they were constructed.
    StrStore text;
    interpreter.getValueString(text, 32);
    decodeCharacterReferences(text, 0);
    ElementTextEdges edges;
    if (text.isEmpty())
        return edges;
    const wchar_t *chars = text.getString();
    edges.empty = false;
    edges.first = chars[0];
    edges.last = chars[text.length() - 1];
    // The first character that is not HTML white space makes onlyHtmlSpace false and ends the
    // loop, so long texts are usually not read through.
    for (size_t i = 0; i < text.length() && edges.onlyHtmlSpace; i++)
        edges.onlyHtmlSpace = isHtmlWhitespace(chars[i]);
    return edges;
}

}  // namespace

namespace checks {

// Both the number and the names are read from the interpreter's values. A count of zero or less
// reports nothing, and the last argument picks the singular or plural wording.
int64_t runProgram39(InterpreterW &interpreter)
{
    const int64_t count = interpreter.getValueInt(37);
    if (count <= 0)
        return 0;
    StrStore names;
    interpreter.getValueString(names, 26);
    report(interpreter, CheckMessage::cssPropertiesIgnored, nullptr, {.text1 = names.getString()},
           {count == 1 ? L"one" : L"many"});
    return 0;
}

// Runs two separate checks on the current tag. The first compares the units of width and height on
// whatever tag has both. The second looks for spacer images and is limited to img and input, going
// from the cheap tests on names to the costly resolving of the address.
int64_t runProgram41(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine *engine = current.engine;
    TagClass *tag = current.tag;
    TagDisAtt *width = current.attribute(L"width");
    TagDisAtt *height = current.attribute(L"height");
    if (width != nullptr && height != nullptr) {
        const bool widthPercent = isPercentage(width->resolvedValue());
        const bool heightPercent = isPercentage(height->resolvedValue());
        // Exactly one of the two must be a percentage. With width="50%" and height="200" the
        // message is placed at the width value and names width first, height second. Anything that
        // is not a percentage counts as the other kind, an empty value included.
        if (widthPercent != heightPercent) {
            const TagDisAtt &percent = widthPercent ? *width : *height;
            const TagDisAtt &other = widthPercent ? *height : *width;
            LocStore place;
            percent.fillValueLocation(place);
            report(interpreter, CheckMessage::sizePercentMixed, &place,
                   {.text1 = percent.name().getString(), .text2 = other.name().getString()});
        }
    }
    // All that follows serves the accessibility and mobile messages, so with both kinds of
    // checking off there is nothing left to do.
    if (!isAccessibilityChecking(*engine) && !isMobileChecking(*engine))
        return 0;
    const StrStore &tagName = tag->tagDis.getEntry(0)->name();
    if (!tagName.equalsNoCase(L"img") && !tagName.equalsNoCase(L"input"))
        return 0;
    TagDisAtt *sourceAttribute = attributeOf(*tag, L"src");
    if (sourceAttribute == nullptr || sourceAttribute->hasNoValue() || sourceAttribute->resolvedValue().isEmpty())
        return 0;
    const StrStore &source = sourceAttribute->resolvedValue();
    // The word counts anywhere in the address, folders included, so "spacers/line.png" is a
    // candidate as well.
    bool spacer = source.containsNoCase(L"spacer");
    int64_t declaredWidth = -1, declaredHeight = -1;
    const bool hasWidth = declaredSize(*tag, L"width", declaredWidth);
    const bool hasHeight = declaredSize(*tag, L"height", declaredHeight);
    // An image declared as 1 by 1 gets no message, even if its address says "spacer". Both sizes
    // must have been read: width="1" alone, or width="1" with height="20", goes on to the tests
    // below.
    if (hasWidth && hasHeight && declaredWidth == 1 && declaredHeight == 1)
        return 0;
    // The file name is asked first, then alt, then title. title counts only where alt is missing
    // or has no value, so alt="Logo" with title="spacer" is not a spacer.
    if (!spacer) {
        if (hasSpacerFileName(source, attributeOf(*tag, L"alt"))) {
            spacer = true;
        } else if (TagDisAtt *alt = attributeOf(*tag, L"alt"); alt != nullptr && !alt->hasNoValue()) {
            spacer = isSpacerName(alt->resolvedValue());
        } else if (TagDisAtt *title = attributeOf(*tag, L"title"); title != nullptr && !title->hasNoValue()) {
            spacer = isSpacerName(title->resolvedValue());
        }
    }
    // Resolving the source is the costly part: only a spacer needs it.
    if (!spacer)
        return 0;
    // Declared here because base may point to it until the source has been resolved.
    UrlClass fileBase;
    const UrlClass *base = documentBase(*engine, fileBase);
    if (base == nullptr || !resolves(source, *base))
        return 0;
    spacerMessages(interpreter, *engine, *sourceAttribute, source);
    return 0;
}

// Reports text that starts or ends with white space when an element closes. It finds the two edge
// characters, drops texts that are white space alone and links whose content makes the space
// harmless to report, then picks message and counter by tag and by which end is affected. A text
// with both faults gets one message, not two.
int64_t runProgram42(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isProgramFlag(interpreter, 118))
        return 0;
    // Only the ends of the closed element's text matter: they are read from its texts, and the
    // whole text is built only where a reference or a NUL makes that necessary.
    ElementTextEdges edges;
    if (!closedElementTextEdges(interpreter, edges))
        edges = wholeTextEdges(interpreter);
    const LocStore place = engine->places().elementText;
    if (edges.empty)
        return 0;
    // std::iswspace follows the C locale of the process and accepts other characters than
    // isHtmlWhitespace does, so a text can pass this test and still not count as HTML white space
    // alone below.
    const bool begins = std::iswspace(static_cast<wint_t>(edges.first)) != 0;
    bool ends = std::iswspace(static_cast<wint_t>(edges.last)) != 0;
    if (!begins && !ends)
        return 0;
    // A text made of white space alone has it at both ends, so the question arises only here.
    if (begins && ends) {
        // Only the whole text says whether references in it stand for white space alone.
        if (!edges.spaceKnown)
            edges = wholeTextEdges(interpreter);
        if (edges.onlyHtmlSpace)
            return 0;
    }
    const TagDisAtt *nameEntry = CurrentTag(engine).nameEntry();
    if (nameEntry == nullptr)
        return 0;
    // Without the slash an end tag's "/a" compares equal to "a", and the counter and the message
    // use the bare name.
    const StrStore tagName = withoutEndTagSlash(nameEntry->name());
    const bool link = tagName.equalsNoCase(L"a");
    const bool title = tagName.equalsNoCase(L"title");
    const ZrNodeClass *element = currentNodeLastChild(*engine);
    // Only links have a content end. For other elements, or when it is null, the helpers take the
    // whole content.
    const ZrNodeClass *end = link && element != nullptr ? linkcontent::contentEnd(*element) : nullptr;
    if (link && element != nullptr && holdsBlockContent(*element, end))
        return 0;
    // The limit applies to each counter name separately, and that name includes the tag and the
    // message id. Spaces in td therefore do not use up the messages for li.
    const int64_t limit = link ? 10 : 5;
    const bool endsInImage = link && element != nullptr && lastChainHasName(*element, end, L"img");
    // The counters' names keep the message ids they were first named by.
    int32_t id = 0;
    CheckMessage message;
    StrStore counter;
    if (begins) {
        // A link that starts with an image gets no message at all, not even for a space at its
        // end.
        if (link && element != nullptr && firstChainHasName(*element, end, L"img"))
            return 0;
        // An image at the end cancels only the complaint about the end: the space at the start is
        // still reported, with the plain wording and without the "_andends" suffix on the counter.
        if (endsInImage)
            ends = false;
        id = link    ? MessageId::linkTextBeginsWithSpace
             : title ? MessageId::titleTextBeginsWithSpace
                     : MessageId::textBeginsWithSpace;
        message = link    ? CheckMessage::linkTextBeginsWithSpace
                  : title ? CheckMessage::titleTextBeginsWithSpace
                          : CheckMessage::textBeginsWithSpace;
        counter.append(L"beginswithwhitespace").append(tagName).appendLongLong(id).append(L"_msgcount");
        // Texts with both faults have a counter of their own, so they are limited apart from those
        // that only begin with white space.
        if (ends)
            counter.append(L"_andends");
    } else {
        if (endsInImage)
            return 0;
        id = link    ? MessageId::linkTextEndsWithSpace
             : title ? MessageId::titleTextEndsWithSpace
                     : MessageId::textEndsWithSpace;
        message = link    ? CheckMessage::linkTextEndsWithSpace
                  : title ? CheckMessage::titleTextEndsWithSpace
                          : CheckMessage::textEndsWithSpace;
        counter.append(L"endswithwhitespace").append(tagName).appendLongLong(id).append(L"_msgcount");
    }
    if (incrementMsgCountByStr(interpreter, counter) > limit)
        return 0;
    const wchar_t *explanation = showMoreInfoLinks(*engine) ? L"explained" : L"brief";
    const CheckArgs args{.text1 = tagName.getString()};
    // Without a valid place the message is reported with no location rather than a wrong one.
    const LocStore *at = place.isValid() ? &place : nullptr;
    if (begins && ends)
        report(interpreter, message, at, args, {L"and-ends", explanation});
    else
        report(interpreter, message, at, args, {explanation});
    return 0;
}

}  // namespace checks
