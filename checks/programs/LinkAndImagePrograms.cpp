// Programs 66, 75, 76, 78 and 79: alt text equal to the title, duplicated and missing link text
// of image links (one walk of the finished document), images in the link table, insecure style
// sheets and scripts, and the link variables of <a> tags.
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "api/StructureStore.h"
#include "checks/builtins/LinkBuiltins.h"
#include "checks/builtins/LinkContent.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/ListTableImagePrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

using checks::isNamed;
using checks::nameOf;

// Gives a copy of the value. A missing attribute and one without a value both come back empty, so
// callers can't tell alt="" from no alt at all.
StrStore attributeValue(const ZrNodeClass &node, const wchar_t *name)
{
    NodeAttributeClass *attribute = node.findAttributeNoCaseWcs(name, 0);
    const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
    return value != nullptr ? StrStore(*value) : StrStore();
}

// A link's content ends where a link inside it begins (linkcontent::contentEnd): the texts and
// images below are read up to there.
StrStore normalisedText(const ZrNodeClass &node)
{
    const ZrNodeClass *end = linkcontent::contentEnd(node);
    StrStore text;
    // With an inner link to stop at, the text is collected leaf by leaf; without one, the node's
    // own getTextContent covers the whole content. Both ways end in the same whitespace
    // normalising, so their results can be compared alike.
    if (end != nullptr) {
        thread_local std::vector<ZrNodeClass::WalkFrame> stack;
        StrStoreEx piece;
        // The callback returns true throughout, so the walk is ended by the end node and not by a
        // leaf. Comments are tested for separately, which keeps their words out of the link's
        // text.
        node.walkLeavesBelow(stack, true, end, [&](const ZrNodeClass &leaf, bool) {
            if (!leaf.isComment() && (leaf.isTextLike() || leaf.isText() || leaf.isCdata())) {
                leaf.getTextWithLocations(piece);
                text.append(piece.getString());
            }
            return true;
        });
    } else {
        StrStoreEx content;
        int state = 0;
        node.getTextContent(&content, 1 | 4, &state);
        text.setString(content.getString());
    }
    text.normalizeWhitespace();
    return text;
}

// Whether a text below the link, up to its end, has content (as hasContent(0)).
bool hasLinkText(const ZrNodeClass &link, const ZrNodeClass *end)
{
    if (end == nullptr)
        return link.hasContent(0);
    thread_local std::vector<ZrNodeClass::WalkFrame> stack;
    bool found = false;
    // Returning false stops the walk at the first leaf with content, so found keeps that leaf's
    // answer and can't be overwritten by a later blank one.
    link.walkLeavesBelow(stack, true, end, [&found](const ZrNodeClass &leaf, bool) {
        found = leaf.hasContent(0);
        return !found;
    });
    return found;
}

// False for an empty text as well as for one of nothing but whitespace, so alt=" " counts as no
// alternative text.
bool hasNonSpace(const StrStore &text)
{
    for (size_t i = 0; i < text.length(); i++)
        if (!isHtmlWhitespace(text.getString()[i]))
            return true;
    return false;
}

// The place of the first text with content below the node, else the node's own.
LocStore firstTextPlace(const ZrNodeClass &node)
{
    const ZrNodeClass *end = linkcontent::contentEnd(node);
    LocStore place;
    std::vector<std::pair<const ZrNodeClass *, uint64_t>> stack{{&node, 0}};
    while (!stack.empty()) {
        // These are references into the stack's last frame. The child is fetched and next advanced
        // before emplace_back below, which may move the frames and leave both references dangling.
        auto &[at, next] = stack.back();
        if (next >= at->getChildCount()) {
            stack.pop_back();
            continue;
        }
        const ZrNodeClass *child = at->getChild(static_cast<int64_t>(next++));
        // The inner link ends the search even when no text was found before it; the node's own
        // place is then the answer.
        if (child == end)
            break;
        if (child == nullptr)
            continue;
        if (child->isElement()) {
            // The child is walked before its later siblings, which gives document order. An
            // element without children is popped in the next round.
            stack.emplace_back(child, 0);
        } else if (child->isText() && !child->isComment() && child->hasContent(0)) {
            child->getLocation(place);
            return place;
        }
    }
    node.getLocation(place);
    return place;
}

// The img elements below a link in document order, up to end (math and svg not entered).
std::vector<const ZrNodeClass *> imagesIn(const ZrNodeClass &link, const ZrNodeClass *end)
{
    std::vector<const ZrNodeClass *> images;
    checks::forEachElementBelow(link, [&images, end](const ZrNodeClass &element) {
        if (&element == end)
            return false;
        if (isNamed(&element, L"img"))
            images.push_back(&element);
        return true;
    });
    return images;
}

// The next sibling that is an element or a text with content.
const ZrNodeClass *nextItem(const ZrNodeClass &node)
{
    // Comments between two links are passed over. A text with content is returned itself, so a
    // caller looking for an adjacent <a> sees that something stands in between.
    for (const ZrNodeClass *n = node.nextSibling(0); n != nullptr; n = n->nextSibling(0))
        if (n->isElement() || (n->isText() && !n->isComment() && n->hasContent(1)))
            return n;
    return nullptr;
}

// Judges one image link at a time and gives at most one message for it. An alt on the last image
// without link text is compared with the link that follows; an alt with link text is compared with
// that text; neither alt nor text is reported as a link without text. The three cases count their
// messages separately.
class ImageLinkCheck {
public:
    explicit ImageLinkCheck(InterpreterW &interpreter) : in(interpreter) {}

    void link(const ZrNodeClass &a)
    {
        const ZrNodeClass *end = linkcontent::contentEnd(a);
        const std::vector<const ZrNodeClass *> images = imagesIn(a, end);
        if (images.empty())
            return;
        // The last image decides which case applies. With alt="Logo" on the first image and alt=""
        // on the second, alt is empty here, and the first image is looked at again only in the
        // loop near the end.
        const ZrNodeClass &image = *images.back();
        StrStore alt = attributeValue(image, L"alt");
        alt.normalizeWhitespace();
        const bool hasText = hasLinkText(a, end);
        if (alt.isNotEmpty() && !hasText) {
            const ZrNodeClass *next = nextItem(a);
            // nextItem gives null when nothing follows, and the lines below dereference next, so a
            // null must not get past this test.
            if (!isNamed(next, L"a"))
                return;
            const StrStore href = attributeValue(a, L"href");
            // Two links side by side are a duplicate only if they lead to the same address; the
            // comparison ignores case.
            if (!attributeValue(*next, L"href").equalsNoCase(&href))
                return;
            if (!normalisedText(*next).equalsNoCase(&alt))
                return;
            // Counted after the other tests, so links that are in order don't use up the limit.
            // Counts 1 to 3 are reported, and the fourth match returns here.
            if (incrementMsgCount(in, L"wcag20techsh2warn_msgcount") > 3)
                return;
            // The message points at the text of the second link, since that is where the words of
            // the alt are repeated.
            const LocStore place = firstTextPlace(*next);
            report(in, CheckMessage::imageLinkDuplicatesNextLink, &place,
                   {.text1 = nameOf(a), .text2 = nameOf(image), .text3 = nameOf(*next)});
            return;
        }
        if (alt.isNotEmpty()) {
            // Both sides are normalised and compared without case: alt="Home" matches the text "
            // home ", but not "Home page".
            if (!normalisedText(a).equalsNoCase(&alt))
                return;
            if (incrementMsgCount(in, L"wcag20techsh2warnmsg2_msgcount") > 3)
                return;
            const LocStore place = firstTextPlace(a);
            report(in, CheckMessage::imageLinkTextIsAltText, &place, {.text1 = nameOf(a), .text2 = nameOf(image)});
            return;
        }
        if (hasText)
            return;
        // Reached when the last image has no alt and the link has no text. An alt with visible
        // characters on another of its images still names the link, so nothing is reported then.
        for (const ZrNodeClass *other : images)
            if (hasNonSpace(attributeValue(*other, L"alt")))
                return;
        if (incrementMsgCount(in, L"wcag20techsh2err_msgcount") > 3)
            return;
        LocStore place;
        // There is no text to point at in this case, so the place is the tag name of the link.
        a.getTagNameLocation(place);
        report(in, CheckMessage::imageLinkWithoutText, &place, {.text1 = nameOf(a)});
    }

private:
    InterpreterW &in;
};

using checks::CurrentTag;

// The style attribute declares the property (a plain reading of "name: value" pairs).
bool styleSets(const CurrentTag &current, const wchar_t *property)
{
    const TagDisAtt *style = current.at(current.find(L"style"));
    if (style == nullptr)
        return false;
    const std::wstring value(style->resolvedValue().getString(), style->resolvedValue().length());
    size_t start = 0;
    // For "width:10px;height:5px" the first round reads 0 to 10 and finds "width", the next starts
    // at 11 and finds "height". The last declaration has no semicolon, so end becomes the size,
    // 21, and start = 22 ends the loop.
    while (start <= value.size()) {
        size_t end = value.find(L';', start);
        if (end == std::wstring::npos)
            end = value.size();
        const size_t colon = value.find(L':', start);
        // The search for the colon may run past this declaration into a later one. In
        // "x;width:1px" the piece "x" finds the colon after "width", which the comparison with end
        // rejects.
        if (colon != std::wstring::npos && colon < end) {
            size_t a = start, b = colon;
            while (a < b && isHtmlWhitespace(value[a]))
                a++;
            while (b > a && isHtmlWhitespace(value[b - 1]))
                b--;
            // The whole trimmed name must match, so "max-width" does not count as "width".
            if (equalsNoCase(value.substr(a, b - a).c_str(), property))
                return true;
        }
        start = end + 1;
    }
    return false;
}

// Creates the variable when it is not there yet and otherwise replaces its value.
void setInt(InterpreterW &interpreter, const SymbolName &name, int64_t value)
{
    interpreter.getVariables().findOrAdd(name)->value.setInt(value);
}

// The attributes program 79 reads, in the order of LinkAttributes.
constexpr std::wstring_view kLinkAttributeNames[] = {L"href", L"accesskey", L"selected", L"alt",
                                                     L"id",   L"name",      L"onclick",  L"rel"};

// Each attribute's first index as CurrentTag::find gives it (0: none), found in one pass over
// the tag's attributes instead of one per name: this runs at every <a>.
struct LinkAttributes {
    int64_t href = 0, accesskey = 0, selected = 0, alt = 0, id = 0, name = 0, onclick = 0, rel = 0;

    explicit LinkAttributes(const checks::CurrentTag &current)
    {
        // The order must be that of kLinkAttributeNames, as entry k of one belongs to entry k of
        // the other. The assertion below compares just the lengths; two swapped entries would
        // still compile and fill the wrong fields.
        int64_t *const found[] = {&href, &accesskey, &selected, &alt, &id, &name, &onclick, &rel};
        static_assert(std::size(found) == std::size(kLinkAttributeNames));
        const TagDis &dis = current.tag->tagDis;
        // Starts at 1 because index 0 is the value for "not found".
        for (uint64_t i = 1; i < dis.count; i++) {
            const TagDisAtt *entry = dis.getEntry(i);
            if (entry == nullptr)
                continue;
            const StrStoreEx &written = entry->name();
            for (size_t k = 0; k < std::size(found); k++) {
                const std::wstring_view wanted = kLinkAttributeNames[k];
                // The test for 0 keeps the first of repeated attributes: with href at 1 and again
                // at 3, href stays 1.
                if (*found[k] == 0 && written.equalsNoCase(wanted.data(), static_cast<int64_t>(wanted.size())))
                    *found[k] = static_cast<int64_t>(i);
            }
        }
    }
};

}  // namespace

namespace checks {

// Compares copies of the two resolved values, so normalising them leaves the tag's attributes as
// they are. The message is placed at the name of the alt attribute.
int64_t runProgram66(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    const TagDisAtt *title = current.at(current.find(L"title"));
    TagDisAtt *alt = current.at(current.find(L"alt"));
    if (title == nullptr || alt == nullptr)
        return 0;
    StrStore altText(alt->resolvedValue()), titleText(title->resolvedValue());
    altText.normalizeWhitespace();
    titleText.normalizeWhitespace();
    // Two empty values are equal but say nothing, so they are ruled out before the comparison.
    if (altText.isEmpty() || titleText.isEmpty() || !altText.equalsNoCase(&titleText))
        return 0;
    if (incrementMsgCount(interpreter, L"altsameastitle_msgcount") > 10)
        return 0;
    // The comparison used the full text; this separate copy is shortened for the message.
    StrStore shown(altText);
    shown.normalizeAndTruncate(40);
    LocStore place;
    alt->fillNameLocation(place);
    report(interpreter,
           isAccessibilityChecking(*current.engine) ? CheckMessage::altSameAsTitle : CheckMessage::altSameAsTitlePlain,
           &place, {.text1 = shown.getString()});
    return 0;
}

// Works on the element tree and not on the current tag, because a link is compared with what
// follows it. Without an outline or a root there is nothing to walk.
int64_t runProgram75(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    StructureStore *outline = engine != nullptr ? structureStore(*engine) : nullptr;
    if (outline == nullptr || outline->getRoot() == nullptr)
        return 0;
    ImageLinkCheck check(interpreter);
    forEachElementBelow(*outline->getRoot(), [&check](const ZrNodeClass &element) {
        if (isNamed(&element, L"a"))
            check.link(element);
        return true;
    });
    return 0;
}

// Handles <img> and <input>: the src is checked for an insecure address and added to the links
// table, then a note on alt text and dimensions is written beside it if the element is an image.
// The steps depend on each other, as the note goes into the row that addLink has just made.
int64_t runProgram76(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    const bool img = equalsNoCase(current.name(), L"img");
    if (!img && !equalsNoCase(current.name(), L"input"))
        return 0;
    const int64_t srcIndex = current.find(L"src");
    TagDisAtt *src = current.at(srcIndex);
    if (src == nullptr)
        return 0;
    ValEngine &engine = *current.engine;
    const StrStore address(src->resolvedValue());
    // Stands before the early return below, so addresses that are not added to the links table are
    // checked too.
    checkInsecureLinkAtAttribute(interpreter, address, srcIndex);
    if (address.isEmpty() || hasServerCodeMarker(engine, address, 1))
        return 0;
    StrStore type(current.name());
    type.toLowerCase();
    AddLinkArgsClass args(&address, 544);
    args.attribute = src;
    // The lower-cased name makes this "img src" for <IMG> as for <img>.
    args.typeText.append(type).append(L" src");
    if (isJobFlag0x40(engine))
        src->fillNameLocation(args.getLocation());
    // The code below takes the last row of the table to be this link's, so it must not go on
    // unless addLink returned 0; the note would otherwise land on another link's row.
    if (addLink(engine, args) != 0)
        return 0;
    VarStore *urls = engine.rules().linksTable.variable(LinksTable::links);
    VarStore *comments = engine.rules().linksTable.variable(LinksTable::comments);
    // The test for an empty array also protects the subtraction below, which is unsigned and would
    // wrap round to a huge row number.
    if (urls == nullptr || comments == nullptr || urls->arraySize() == 0)
        return 0;
    const uint64_t row = urls->arraySize() - 1;
    bool image = img;
    // An <input> counts as an image only if its type attribute passes the string check with result
    // 1. Without a type it stays in the links table but gets no note.
    if (!image) {
        const TagDisAtt *typeAttribute = current.at(current.find(L"type"));
        if (typeAttribute != nullptr) {
            const StrStore typeValue(typeAttribute->resolvedValue());
            image = checkStringExRP(interpreter, 0, 27, &typeValue) == 1;
        }
    }
    if (!image)
        return 0;
    StrStore note;
    const TagDisAtt *alt = current.at(current.find(L"alt"));
    // An empty alt gets the same note as a missing one.
    if (alt != nullptr && alt->resolvedValue().isNotEmpty())
        note.append(textRow(TextRow::imageNoteAltTextIs)).append(alt->resolvedValue()).appendChar(L'"');
    else
        note.append(textRow(TextRow::imageNoteMissingAlt));
    // A dimension counts as given by the attribute or by the style, so width="10" together with
    // style="height:5px" has both.
    const bool height = current.find(L"height") > 0 || styleSets(current, L"height");
    const bool width = current.find(L"width") > 0 || styleSets(current, L"width");
    if (height && width)
        note.append(textRow(TextRow::imageNoteHeightAndWidthPresent));
    else if (!height && !width)
        note.append(textRow(TextRow::imageNoteMissingHeightAndWidth));
    else
        note.append(textRow(height ? TextRow::imageNoteMissingWidth : TextRow::imageNoteMissingHeight));
    note.upperCaseFirstLetter(0);
    // The note's last part may end in a full stop already; this avoids a second one.
    if (!note.endsWithChar(L'.'))
        note.appendChar(L'.');
    comments->setElementStrPacked(row, note);
    return 0;
}

// Picks the attribute that loads the resource: href for a <link>, src for a <script>. The rel
// value must be "stylesheet" as a whole, in any case, so a <link> for an icon is left alone.
int64_t runProgram78(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    int64_t index = 0;
    if (equalsNoCase(current.name(), L"link")) {
        const TagDisAtt *rel = current.at(current.find(L"rel"));
        if (rel == nullptr || !rel->resolvedValue().equalsNoCase(L"stylesheet"))
            return 0;
        index = current.find(L"href");
    } else if (equalsNoCase(current.name(), L"script")) {
        index = current.find(L"src");
    }
    // For other elements, and where the attribute is missing, index is 0 and no attribute is
    // found.
    const TagDisAtt *attribute = current.at(index);
    if (attribute == nullptr)
        return 0;
    checkInsecureLinkAtAttribute(interpreter, attribute->resolvedValue(), index);
    return 0;
}

// Publishes what it finds on the tag as interpreter variables, then adds the link and checks its
// address. The index variables are set even when an attribute is absent, with 0, so that nothing
// remains from the <a> before.
int64_t runProgram79(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine &engine = *current.engine;
    const LinkAttributes found(current);
    const int64_t href = found.href;
    const int64_t accesskey = found.accesskey;
    const int64_t selected = found.selected;
    setInt(interpreter, L"accesskeyindex", accesskey);
    setInt(interpreter, L"altindex", found.alt);
    setInt(interpreter, L"hrefindex", href);
    setInt(interpreter, L"idindex", found.id);
    setInt(interpreter, L"nameindex", found.name);
    setInt(interpreter, L"onclickindex", found.onclick);
    setInt(interpreter, L"selectedindex", selected);
    const TagDisAtt *hrefAttribute = current.at(href);
    // An absent href and an empty one both give an empty hrefvalue; hrefindex tells them apart,
    // being 0 for the absent one.
    const StrStore hrefValue(hrefAttribute != nullptr ? hrefAttribute->resolvedValue().getString() : L"");
    interpreter.getVariables().findOrAdd(SymbolName(L"hrefvalue"))->value.setStrStore(hrefValue);
    setInt(interpreter, L"nameidok", 0);
    incrementMsgCount(interpreter, SymbolName(L"atagused"));
    if (accesskey > 0)
        incrementMsgCount(interpreter, SymbolName(L"aaccesskeyused"));
    if (selected > 0)
        incrementMsgCount(interpreter, SymbolName(L"selectedbodyusedmessage"));
    uint32_t kind = AddLinkFlags::byIndex | AddLinkFlags::kindFromElement;
    const TagDisAtt *rel = current.at(found.rel);
    // Searches within the value, so rel="noopener nofollow" matches as well.
    if (rel != nullptr && findStringNoCase(rel->resolvedValue().getString(), L"nofollow") >= 0) {
        kind |= 0x20000;
        if (isSearchEngineChecking(engine))
            incrementMsgCount(interpreter, SymbolName(L"atagusedwithrelnofollow"));
    }
    if (hrefValue.isEmpty()) {
        // Has to be set before leaving, or the answer for an earlier link would still stand.
        setInt(interpreter, L"mailtohref", 0);
        return 0;
    }
    const wchar_t *start = hrefValue.getString();
    // Leading whitespace is skipped for the mailto test alone; hrefValue itself goes on unchanged
    // to the string check.
    while (isHtmlWhitespace(*start))
        start++;
    const bool mailto = beginsWithNoCase(start, L"mailto:");
    setInt(interpreter, L"mailtohref", mailto ? 1 : 0);
    if (mailto)
        incrementMsgCount(interpreter, SymbolName(L"mailtotip_msgcount"));
    // Reached for mailto addresses too, so they are added like other links. The href is passed by
    // its index, in line with the byIndex flag in kind.
    addLinkFromParts(interpreter, kind, nullptr, nullptr, href, nullptr, nullptr);
    if (checkString(interpreter, 256, hrefValue) != 0) {
        // Set before program 84 is started, so that the index of this href is in place when it
        // runs.
        setInt(interpreter, L"p84_attindex", href);
        interpreter.runProgram(84);
    }
    return 0;
}

}  // namespace checks
