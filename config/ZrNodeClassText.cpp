// Texts of markup trees: content tests, collected text, places and node paths.
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/Exception.h"
#include "core/NarrowChars.h"
#include "text/CharacterReferences.h"
#include "text/FileStore.h"

namespace {

// A no-break space is not in this set, so a text made of it alone has content under the HTML rule.
bool isHtmlSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

// plainSpace chooses the wider test of iswspace. A vertical tab, for instance, counts as content
// under the HTML rule but as space under iswspace. An empty range has no content.
bool hasNonSpace(const wchar_t *p, size_t n, bool plainSpace)
{
    for (size_t i = 0; i < n; ++i)
        if (plainSpace ? !std::iswspace(static_cast<wint_t>(p[i])) : !isHtmlSpace(p[i]))
            return true;
    return false;
}

// The same of characters a byte each (all below U+0100).
bool hasNonSpace(const unsigned char *p, size_t n, bool plainSpace)
{
    for (size_t i = 0; i < n; ++i)
        if (plainSpace ? !std::iswspace(static_cast<wint_t>(p[i])) : !isHtmlSpace(static_cast<wchar_t>(p[i])))
            return true;
    return false;
}

bool hasNonSpace(const StrStoreBase &s, bool plainSpace)
{
    return hasNonSpace(s.getString(), s.length(), plainSpace);
}

// Returns the length when nothing but whitespace follows, so callers must compare the result with
// the length before they read a character there.
size_t skipHtmlSpace(const StrStore &s, size_t from)
{
    while (from < s.length() && isHtmlSpace(s.getString()[from]))
        ++from;
    return from;
}

}  // namespace

// Judges this node alone, without its children. Bit 1 counts a placeholder as content and is
// tested before comments are ruled out; bit 2 selects iswspace as the meaning of space.
bool ZrNodeClass::ownContent(uint32_t contentFlags) const
{
    if ((contentFlags & 1) && isPlaceholder())
        return true;
    if (isComment())
        return false;
    const bool plain = (contentFlags & 2) != 0;
    // A text held in the node is tested first, so that getDecodedText is not called on it and no
    // decoded string is built just for this check.
    if (textInNode())
        return pooledTextHasContent(plain);
    if (kind == kindText) {
        const StrStore *decoded = getDecodedText();
        return decoded && hasNonSpace(*decoded, plain);
    }
    if (kind == kindTextLines && lines) {
        for (int64_t i = 0; i < lines->getLineCount(); ++i)
            if (const LineRef line = lines->getLine(i); line && hasNonSpace(*line, plain))
                return true;
    }
    return false;
}

// As getDecodedText would answer, without building and keeping the located string: checks
// ask this of nearly every text of a document. Characters before the first reference stay
// as they are when decoded.
bool ZrNodeClass::pooledTextHasContent(bool plainSpace) const
{
    const size_t n = heldTextLength();
    if (heldNarrow()) {
        const unsigned char *bytes = heldBytes();
        // A final text is its own decoded form, so the held characters can be tested directly.
        if (isTextFinal())
            return hasNonSpace(bytes, n, plainSpace);
        if (const StrStore *decoded = textDecoded())
            return hasNonSpace(*decoded, plainSpace);
        const auto *amp = static_cast<const unsigned char *>(std::memchr(bytes, '&', n));
        // Without an ampersand there is nothing to decode. Marking the text final changes the
        // node's state even though the method is const, and spares later calls this search.
        if (!amp) {
            markTextFinal();
            return hasNonSpace(bytes, n, plainSpace);
        }
        // Often settles the matter without decoding: for "a &amp; b" the letter before the
        // reference is enough.
        if (hasNonSpace(bytes, static_cast<size_t>(amp - bytes), plainSpace))
            return true;
        // From the first reference on, the source characters cannot decide: "&#32;" is made of
        // visible characters but decodes to a space. Decoding rewrites its argument, so it gets a
        // widened local copy and the held bytes stay as they are.
        StrStore decoded(0, n + 1);
        widenChars(bytes, n, decoded.data());
        decoded.setWrittenLength(n);
        decodeCharacterReferences(decoded, 0);
        return hasNonSpace(decoded, plainSpace);
    }
    const wchar_t *chars = textChars;
    if (isTextFinal())
        return hasNonSpace(chars, n, plainSpace);
    if (const StrStore *decoded = textDecoded())
        return hasNonSpace(*decoded, plainSpace);
    // The same steps as for narrow texts, on wide characters that need no widening.
    const wchar_t *amp = std::wmemchr(chars, L'&', n);
    if (!amp) {
        markTextFinal();
        return hasNonSpace(chars, n, plainSpace);
    }
    if (hasNonSpace(chars, static_cast<size_t>(amp - chars), plainSpace))
        return true;
    StrStore decoded(chars);
    decodeCharacterReferences(decoded, 0);
    return hasNonSpace(decoded, plainSpace);
}

// Covers this node and its whole subtree. An element counts by itself only as a placeholder under
// bit 1; otherwise the texts below it decide through ownContent.
bool ZrNodeClass::hasContent(uint32_t contentFlags) const
{
    // Bits above the first two are dropped, so callers may pass flags that carry other meanings.
    contentFlags &= 3;
    for (const ZrNodeClass *n = this; n; n = nextNodeInSubtree(n, this, n->isElement())) {
        if (n->isElement()) {
            if ((contentFlags & 1) && n->isPlaceholder())
                return true;
        } else if (n->isText() && n->ownContent(contentFlags)) {
            return true;
        }
    }
    return false;
}

// Here an element is content by its mere presence: any element when list is null, otherwise one
// named in the list. Elements not in the list are still entered, and their texts and placeholders
// count.
bool ZrNodeClass::hasContentBelow(const wchar_t *const *list) const
{
    for (const ZrNodeClass *n = nextNodeInSubtree(this, this, true); n; n = nextNodeInSubtree(n, this, true)) {
        if (n->isElement()) {
            if (!list || n->isNamedInList(list))
                return true;
        } else if (n->hasContent(1)) {
            return true;
        }
    }
    return false;
}

// Answers true for a text that is whitespace alone. An empty kindText answers false, while a
// kindTextLines node answers true even when it has no lines at all.
bool ZrNodeClass::getPlainText() const
{
    if (kind == kindText) {
        const StrStoreEx *raw = rawText();
        return raw && raw->isNotEmpty() && raw->isAllWhitespace();
    }
    if (kind == kindTextLines && lines) {
        for (int64_t i = 0; i < lines->getLineCount(); ++i)
            if (const LineRef line = lines->getLine(i); line && hasNonSpace(*line, true))
                return false;
        return true;
    }
    return false;
}

bool ZrNodeClass::textBeginsWithLineBreak() const
{
    if (kind == kindText) {
        const StrStoreEx *raw = rawText();
        if (!raw || raw->length() < 2 || raw->firstChar() != L' ' || !raw->hasLocData())
            return false;
        LocStore first, second;
        raw->getLocation(first, int64_t{0}, 0);
        raw->getLocation(second, int64_t{1}, 0);
        return second.getLine() > first.getLine();
    }
    if (kind == kindTextLines && lines && lines->getLineCount() > 0) {
        // For stored lines, an empty or missing first line means that the text starts with a
        // break.
        const LineRef line = lines->getLine(0);
        return !line || line->isEmpty();
    }
    return false;
}

// For an element one direct child that begins with a break is enough, whichever position it has. A
// kindText node asked directly answers false; its break is seen through its parent.
bool ZrNodeClass::beginsWithLineBreak() const
{
    if (kind == kindTextLines)
        return textBeginsWithLineBreak();
    if (kind == kindElement)
        for (uint64_t i = 0; i < getChildCount(); ++i)
            if (childAt(static_cast<int64_t>(i))->textBeginsWithLineBreak())
                return true;
    return false;
}

void ZrNodeClass::getText(StrStore &out) const
{
    out.clear();
    if (kind == kindText && rawText()) {
        out.assign(*rawText());
    } else if (kind == kindTextLines && lines) {
        const int64_t n = lines->getLineCount();
        // An open last line has no line end yet, so no break is written after it: "a" and "b" give
        // "a\r\nb" when open and "a\r\nb\r\n" when closed. A missing line still adds its break,
        // which keeps the line count right.
        const bool open = lines->getCursorState().lastLineOpen;
        for (int64_t i = 0; i < n; ++i) {
            if (const LineRef line = lines->getLine(i))
                out.append(*line);
            if (i + 1 < n || !open)
                out.append(L"\r\n");
        }
    }
}

// Fills out from whichever storage the node uses and leaves it empty for other kinds. A text held
// in the node is built straight into out, and so must be tested before rawText is asked.
void ZrNodeClass::getTextWithLocations(StrStoreEx &out) const
{
    out.clear(true);
    if (textInNode())
        buildPooledText(out);
    else if (kind == kindText && rawText())
        out = *rawText();
    else if (kind == kindTextLines && lines)
        lines->getTextWithLocations(out, 0);
}

// Hands out pointers into the node's own storage without a copy, so they hold only while the node
// keeps its text unchanged. On false the output arguments are left untouched.
bool ZrNodeClass::peekTextChars(const wchar_t *&chars, size_t &length, bool &located) const
{
    if (kind != kindText || !text)
        return false;
    if (textInNode()) {
        // As buildPooledText makes it: the characters to the first NUL, placed when a base or a
        // recorded place comes with them.
        const TextRecord::Extra *extra = textExtra();
        chars = heldChars();
        length = std::wcslen(chars);
        located = (state & stateTextBaseInline) != 0 || (extra != nullptr && extra->placeCount > 0);
        return true;
    }
    const StrStoreEx *raw = rawText();
    if (raw == nullptr)
        return false;
    chars = raw->getString();
    length = raw->length();
    located = raw->hasLocData();
    return true;
}

// Falls back to copy when the characters cannot be lent, as for kindTextLines. chars may then
// point into copy, so the caller must keep copy alive and unchanged while using it.
void ZrNodeClass::readTextChars(StrStoreEx &copy, const wchar_t *&chars, size_t &length, bool &located) const
{
    if (peekTextChars(chars, length, located))
        return;
    getTextWithLocations(copy);
    chars = copy.getString();
    length = copy.length();
    located = copy.hasLocData();
}

// Succeeds only for texts held as one byte per character. On false the outputs are not set, and
// the caller has to read the text another way, such as readTextChars.
bool ZrNodeClass::peekTextBytes(const unsigned char *&bytes, size_t &length, bool &located) const
{
    if (!textInNode() || !heldNarrow())
        return false;
    // As peekTextChars answers: a held text has no NUL, so its length is its bytes'.
    const TextRecord::Extra *extra = textExtra();
    bytes = heldBytes();
    length = heldTextLength();
    located = (state & stateTextBaseInline) != 0 || (extra != nullptr && extra->placeCount > 0);
    return true;
}

bool ZrNodeClass::getTextPlace(LocStore &out, int64_t index) const
{
    // A text with a string of its own already carries its locations, so the string answers
    // directly.
    if (kind == kindText && text != nullptr && !textInNode()) {
        const StrStoreEx *raw = rawText();
        if (raw == nullptr || !raw->hasLocData())
            return false;
        raw->getLocationChecked(out, index, 0);
        return true;
    }
    // An index outside the held characters, or a node of another kind, goes through a fully built
    // string, whose getLocationChecked deals with such indexes. An index equal to the length still
    // takes the quick way below.
    if (!textInNode() || index < 0 ||
        static_cast<uint64_t>(index) > (heldNarrow() ? std::strlen(reinterpret_cast<const char *>(heldBytes()))
                                                     : std::wcslen(textChars != nullptr ? textChars : L""))) {
        StrStoreEx located;
        getTextWithLocations(located);
        if (!located.hasLocData())
            return false;
        located.getLocationChecked(out, index, 0);
        return true;
    }
    // The nearest place at or before index, as buildPooledText records them: the inline base,
    // then the recorded places in ascending order (one at 0 replaces the base).
    const TextExtra *extra = textExtra();
    const uint32_t count = extra != nullptr ? extra->placeCount : 0;
    const bool baseInline = (state & stateTextBaseInline) != 0;
    if (!baseInline && count == 0)
        return false;
    LocStore base;
    const LocStore *entry = nullptr;
    uint64_t from = 0;
    if (baseInline) {
        base = ZrNodeNamePlace::unpackTextBase(namePlace());
        base.setLength(extra != nullptr ? extra->baseLength : -1);
        entry = &base;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = extra->places[i].index;
        // A place recorded at 0 replaces the base, while later ones win as long as they are not
        // past index. Since the places ascend, the last one accepted is the nearest, and from
        // keeps where it starts.
        if (at == 0 && from == 0) {
            entry = &extra->places[i].place;
        } else if (at >= 1 && at <= static_cast<uint64_t>(index)) {
            entry = &extra->places[i].place;
            from = at;
        }
    }
    out.reset();
    // Places exist, but the first begins after index and there is no base. The answer is still
    // true, with out left reset.
    if (entry == nullptr)
        return true;
    out = *entry;
    // Moves from the recorded place to index: a place at 10 with column 1 gives column 3 for index
    // 12. A column below 1 is no real column and is not moved.
    if (out.getColumn() >= 1)
        out.advanceColumn(index - static_cast<int64_t>(from));
    return true;
}

// Returns 1 for a node without children. Otherwise bit 8 makes it a test whose result comes from
// textContentLevel, and collecting returns 0. Bit 0x10 appends to what out already holds instead
// of clearing it. Both out and state may be null.
int ZrNodeClass::getTextContent(StrStoreEx *out, int contentFlags, int *state) const
{
    if (state)
        *state = 0;
    if (out && !(contentFlags & 0x10))
        out->clear(true);
    if (!hasChildren())
        return 1;
    return textContentLevel(out, contentFlags, state);
}

void ZrNodeClass::throwMissingChild()
{
    throw Exception(L"ZrNodeClass::getTextContent(): node is nullptr");
}

// The children of one level; element children are walked below, since their results are not
// used and they never set the state.
int ZrNodeClass::textContentLevel(StrStoreEx *out, int contentFlags, int *state) const
{
    const bool testOnly = (contentFlags & 8) != 0;
    std::vector<WalkFrame> stack;
    StrStoreEx piece;
    int answer = 0;
    // A nested test decides nothing and appends nothing: elements are entered only to collect.
    walkLeavesBelow(stack, !testOnly, nullptr, [&](const ZrNodeClass &node, bool top) {
        const ZrNodeClass *child = &node;
        // Tested before the kinds, so a placeholder is collected even without bit 1. It adds a
        // fixed marker at its own location, and in a test it is passed over.
        if ((contentFlags & 0x20) && child->isPlaceholder()) {
            if (out && !testOnly) {
                LocStore place;
                child->getLocation(place);
                out->appendRangeWithLoc(L"{text}", place);
            }
            return true;
        }
        const bool comment = child->isComment();
        // Bit 1 is what admits texts, CDATA and comments at all; bit 4 then takes comments out
        // again.
        bool taken = (contentFlags & 1) && (child->isTextLike() || child->isText() || child->isCdata() || comment);
        if (comment && (contentFlags & 4))
            taken = false;
        if (!taken)
            return true;
        // The first child at the top level that is not blank decides, and returning false ends the
        // walk. A comment, or a text starting with "!--", gives 1, while CDATA or other text gives
        // 0.
        if (testOnly) {
            if (!top)
                return true;
            if (comment) {
                answer = 1;
                return false;
            }
            if (child->isCdata() && !child->isTextLike())
                return false;
            StrStore plain;
            child->getText(plain);
            plain.trim();
            if (plain.isEmpty())
                return true;
            answer = plain.beginsWith(L"!--") ? 1 : 0;
            return false;
        }
        if (!out)
            return true;
        child->getTextWithLocations(piece);
        // Bit 2 removes comment delimiters and wins over bit 0x40. The stored piece has no angle
        // brackets, so the opening looked for is "!--".
        if ((contentFlags & 2) && (comment || child->isTextLike())) {
            size_t start = skipHtmlSpace(piece, 0);
            if (piece.length() >= start + 3 && wcsncmp(piece.getString() + start, L"!--", 3) == 0) {
                start += 3;
                // Only the first opening met among the top-level children sets the state: 1 if
                // nothing but whitespace was collected before it, 2 if other text was. It must be
                // read before the piece is appended.
                if (top && state && *state == 0)
                    *state = (out->isEmpty() || out->isAllHtmlWhitespace()) ? 1 : 2;
                int64_t end = static_cast<int64_t>(piece.length()) - 1;
                while (end >= static_cast<int64_t>(start) && isHtmlSpace(piece.getString()[end]))
                    --end;
                // The end is inclusive. For "!--a--" start is 3 and end falls from 5 to 3, leaving
                // "a". For "!---" the lone hyphen stays, because the test against start keeps the
                // closing from reusing characters of the opening.
                if (end - 1 >= static_cast<int64_t>(start) && piece.getString()[end] == L'-' &&
                    piece.getString()[end - 1] == L'-')
                    end -= 2;
                out->appendRange(piece, static_cast<int64_t>(start), end, 0);
            } else {
                out->append(piece);
            }
        } else if ((contentFlags & 0x40) && (comment || child->isTextLike())) {
            // The shortest piece with both delimiters is "!----", with 5 characters. In a shorter
            // one such as "!---" the opening and closing would share hyphens.
            if (piece.length() > 4 && piece.beginsWith(L"!--") && piece.endsWith(L"--")) {
                // The delimiters take the places of the characters next to them.
                LocStore first, last;
                piece.getLocation(first, int64_t{0}, 0);
                piece.getLocation(last, static_cast<int64_t>(piece.length() - 1), 0);
                out->appendRangeWithLoc(L"<", first);
                out->append(piece);
                out->appendRangeWithLoc(L">", last);
            } else {
                out->append(piece);
            }
        } else {
            out->append(piece);
        }
        return true;
    });
    return answer;
}

// An element is placed at its tag name and a text at its first character that is not HTML
// whitespace. Other nodes, and texts without location data, leave out reset.
void ZrNodeClass::getLocation(LocStore &out) const
{
    out.reset();
    if (kind == kindElement) {
        getTagNameLocation(out);
        return;
    }
    if (!isText())
        return;
    StrStoreEx located;
    getTextWithLocations(located);
    if (!located.hasLocData())
        return;
    size_t first = skipHtmlSpace(located, 0);
    // A text of whitespace alone has no such character, so the location of the whole string is
    // used.
    if (first >= located.length())
        located.getStringLocation(out);
    else
        located.getLocation(out, static_cast<int64_t>(first), 0);
}

// Builds an XPath-like path such as "/html[1]/body[1]/p[2]", climbing from this node and writing
// the steps in reverse. An ancestor with a usable id ends the climb early, giving
// "//div[@id='x']/p[2]"; bit 1 turns this off. Nodes that are not elements get an empty path.
void ZrNodeClass::getNodePath(StrStore &out, uint32_t pathFlags) const
{
    out.clear();
    if (!isElement())
        return;
    std::vector<StrStore> steps;  // innermost first
    StrStore base;
    for (const ZrNodeClass *n = this;;) {
        const ZrNodeClass *up = n->getParent();
        while (up && up->isFlag80())
            up = up->getParent();
        // The topmost node gets no step of its own; it is what the leading slash stands for.
        if (!up) {
            base = L"/";
            break;
        }
        if (!(pathFlags & 1)) {
            const StrStore *id = n->getAttributeValue(L"id", 1);
            if (id && id->isNotEmpty()) {
                // The id is quoted with the mark it does not contain. An id holding both marks
                // fits neither form, so the node gets a numbered step and the climb goes on.
                const bool single = id->hasChar(L'\''), twice = id->hasChar(L'"');
                if (!(single && twice)) {
                    base = L"//";
                    base.append(*n->getTagName());
                    base.append(single ? L"[@id=\"" : L"[@id='");
                    base.append(*id);
                    base.append(single ? L"\"]" : L"']");
                    break;
                }
            }
        }
        // Steps count from 1 among siblings of the same tag name, this node included. In p, div, p
        // the second p becomes p[2].
        int64_t count = 0;
        for (uint64_t i = 0; i < up->getChildCount(); ++i) {
            const ZrNodeClass *sibling = up->childAt(static_cast<int64_t>(i));
            if (sibling->isElement() && sibling->getTagName()->equals(n->getTagName()))
                ++count;
            if (sibling == n)
                break;
        }
        StrStore step(L"/");
        step.append(*n->getTagName());
        step.appendChar(L'[');
        step.appendLong(count);
        step.appendChar(L']');
        steps.push_back(std::move(step));
        n = up;
    }
    // Each step brings its own slash, so a base of "/" is written only when there are no steps.
    // Otherwise the path would start with "//", which means a search at any depth.
    if (!(steps.size() && base.equals(L"/")))
        out.assign(base);
    for (size_t i = steps.size(); i-- > 0;)
        out.append(steps[i]);
}
