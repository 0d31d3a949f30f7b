// The tag parser: dissects the text of a markup token into the TagDis (entry 0 the tag name,
// then one entry per attribute with its value, quoting and places), reports the syntax
// problems of names, equals signs, quotation marks and self-closing syntax, and hands a start
// tag's name to the element rules as soon as it is known.
#include <algorithm>
#include <cwchar>

#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/Utf16.h"
#include "core/WideText.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/CharacterReferences.h"

static void parseTagAux(ValEngine &engine, int context, int mode);
static void readTagItem(ValEngine &engine, StrStoreEx &item, TagDis &dis, ValEngine::TagItemState &state, int nameMode);
static void detectSelfClosing(ValEngine &engine, int mode);
static bool checkTagName(ValEngine &engine, int mode);
static void checkSelfClosingElement(ValEngine &engine);
static void reportQuotedAttributeName(ValEngine &engine);

namespace {

bool isBlank(wchar_t c)
{
    return isHtmlWhitespace(c);
}

// Elements that can't contain anything.
const wchar_t *const kVoidElements[] = {L"area",    L"base",   L"basefont", L"br",      L"col",  L"embed", L"frame",
                                        L"hr",      L"img",    L"input",    L"isindex", L"link", L"meta",  L"param",
                                        L"command", L"keygen", L"source",   L"track",   L"wbr",  L""};

// What ends an unquoted item: white space, '=' and the quotation marks, all below 64, so one
// compare passes over the letters of a name.
constexpr uint64_t kItemStops = (uint64_t{1} << L' ') | (uint64_t{1} << L'\t') | (uint64_t{1} << L'\n') |
                                (uint64_t{1} << L'\f') | (uint64_t{1} << L'\r') | (uint64_t{1} << L'=') |
                                (uint64_t{1} << L'"') | (uint64_t{1} << L'\'');

// The shift is defined only for amounts below 64, so the range test must come first. It also turns
// away the letters, which all lie at 65 or above.
bool endsItem(wchar_t c)
{
    return static_cast<uint32_t>(c) < 64 && ((kItemStops >> static_cast<uint32_t>(c)) & 1) != 0;
}

// Asked of every attribute: the length rules out most names before a compare.
bool isLangName(const StrStoreBase &name)
{
    // "lang" matches in any letter case, while "xml:lang" must be written exactly so.
    return (name.length() == 4 && name.equalsNoCase(L"lang")) || (name.length() == 8 && name.equals(L"xml:lang"));
}

}  // namespace

// Fills the record of the tag at the cursor and returns a pointer into that tag, so the result
// belongs to the tag and not to the caller. Null comes back only after the abort flag has been
// set; other engine exceptions go on to the caller with this function's code added.
TagDis *parseTag(ValEngine &engine, int context, int mode)
{
    TagDis &dis = engine.tagCursor().tag->tagDis;
    try {
        dis.reset();
        engine.tagCursor().tag->candidates.clear();
        engine.tagCursor().tag->secondary.clear();
        parseTagAux(engine, context, mode);
    } catch (const ValEngine::TooManyTagDis_Exception &) {
        // The document has a tag no record can hold: its validation ends here.
        engine.setAbortFlag();
        return nullptr;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::parseTagFault, e);
    }
    return &dis;
}

// Reads the name, lets the element rules act on it, then reads the attributes one by one. Bit 0 of
// mode turns reporting on. An early return leaves a usable record: dis.count covers just the
// entries completed so far.
static void parseTagAux(ValEngine &engine, int context, int mode)
{
    TagClass &tag = *engine.tagCursor().tag;
    TagDis &dis = tag.tagDis;
    const bool report = (mode & 0x1) != 0;
    // The text is read in place (the scanner keeps no NUL in it); the readers never look past
    // sourceEnd.
    dis.source = &tag.text;
    // Must be set before detectSelfClosing runs, which reads this end and may move it back to
    // leave out a closing slash.
    dis.sourceEnd = static_cast<int64_t>(tag.text.length());
    dis.sourcePos = 0;
    dis.sourceKind = tag.kind;
    dis.sourceMarks = tag.marks;
    dis.count = 0;
    // Has to come before the first read. In "br /" the end moves from 4 to 3, so the reader sees
    // "br " and never takes the slash for an attribute.
    if (engine.htmlRun().runOptions.selfClosingSyntax)
        detectSelfClosing(engine, mode);
    else
        dis.setSelfClosing(false);

    TagDisAtt *nameEntry = dis.getAtt(0);
    nameEntry->reset();
    ValEngine::TagItemState state;
    state.context = context;
    state.mode = mode;
    StrStoreEx &item = dis.item;
    readTagItem(engine, item, dis, state, 0);
    if (state.endReached)
        return;
    // Counted before checkTagName, which puts the count back to 0 when the name turns out to be an
    // equals sign.
    dis.count = 1;
    nameEntry->quoteKind = state.itemQuote;
    item.getStringLocation(dis.namePlace);
    nameEntry->takeName(item);
    if (!checkTagName(engine, mode))
        return;
    tag.clearTagState();
    // The element rules run while the record holds the name alone, so nothing called here can rely
    // on attributes. They may also end the parse: with tagFinished or skipAttributes set, the
    // attributes stay unread and the count stays 1.
    if (context == 0 && report) {
        impliedTagsForStartTag(engine);
        checkElementPlacement(engine, 0);
        if (tag.tagFinished != 0)
            return;
        addElementToOutline(engine, false);
        setAttributeCheckMode(engine);
        if (dis.isSelfClosingSyntax() && engine.docType().html5Rules != 0 && tag.hasDefinitions())
            checkSelfClosingElement(engine);
        if (tag.skipAttributes)
            return;
    }

    // Most tags end with their name (every end tag but a few): the reader would only find the end.
    if (dis.sourcePos >= dis.sourceEnd)
        return;
    readTagItem(engine, item, dis, state, 1);
    // At the top of each pass, item and state already hold the next item, taken as an attribute
    // name. Every path that goes round again must therefore have read one item ahead.
    for (;;) {
        if (state.endReached)
            return;
        // Tested before getAtt, so the index stays below maxEntries. The message gives maxEntries
        // - 1, because entry 0 is taken by the tag name.
        if (dis.count >= TagDis::maxEntries) {
            // The record is full: the tag is checked with the attributes it holds, and the
            // document goes on after the tag.
            if (report) {
                const LocStore place = item.stringLocation();
                printErrorArgs(engine, EngineError::tooManyAttributes, &place, nameEntry->name().getString(), L"",
                               static_cast<int32_t>(TagDis::maxEntries - 1));
            }
            return;
        }
        // The entry is filled at index count, but the count grows only when the attribute is
        // complete. A return in between, as at a doubled equals sign, leaves the half-filled entry
        // outside the record.
        TagDisAtt *entry = dis.getAtt(dis.count);
        entry->reset();
        // An equals sign where a name should stand, as in "a =x", ends the parse of this tag: the
        // attributes before it are kept, the rest of the text is not read.
        if (item.firstChar() == L'=') {
            if (report) {
                const LocStore place = item.stringLocation();
                printErrorArgs(engine, EngineError::misplacedEqualsSignInTag, &place, nameEntry->name().getString());
            }
            return;
        }
        entry->takeName(item);
        if (isLangName(entry->writtenName()))
            tag.setHasLang();
        if (report && state.itemQuote != 0 && entry->writtenName().isNotEmpty()) {
            // The report finds its attribute through this index, since the entry is not yet
            // included in dis.count.
            engine.htmlRun().quotedAttributeIndex = dis.count;
            reportQuotedAttributeName(engine);
        }
        // valueFollows means the reader stopped at a quotation mark right after a known name, as
        // in class"x". No equals sign is there to be read, so the value is fetched directly.
        if (!state.valueFollows) {
            readTagItem(engine, item, dis, state, 0);
            if (state.endReached) {
                // No value: an empty one placed at the name.
                setLocatedText(item, L"", entry->name().stringLocation());
                entry->setValue(item);
                dis.count++;
                return;
            }
            // In "input checked disabled" the read after "checked" yields "disabled": "checked" is
            // stored without a value, and the item in hand becomes the next name.
            if (item.firstChar() != L'=') {
                entry->clearValue();
                dis.count++;
                continue;  // the item just read names the next attribute
            }
            // spaceSeen belongs to the read of the equals sign and covers blanks on either side of
            // it, so "a =b" and "a= b" both give the warning.
            if (report && !engine.htmlRun().runOptions.spacesAroundEqualsAllowed && state.spaceSeen) {
                const LocStore place = item.stringLocation();
                printWarning(engine, 0, 61, &place);
            }
        } else {
            // The reader sets this flag but does not reset it, unlike the other results in state.
            // Left on, it would make the next attribute skip its search for an equals sign.
            state.valueFollows = false;
        }
        readTagItem(engine, item, dis, state, 0);
        // The text ended after the equals sign, as in "a href=". The attribute still counts, but
        // is marked as missing its value, which sets it apart from one written without an equals
        // sign.
        if (state.endReached) {
            if (report) {
                const LocStore place = entry->writtenName().stringLocation();
                printErrorArgs(engine, EngineError::missingAttributeValue, &place, entry->name().getString());
            }
            entry->clearValue();
            entry->setMissingValue();
            dis.count++;
            return;
        }
        // A second equals sign, as in "a b==c", stops the parse before b is counted. The quote
        // test lets b="=" through, where the sign is an ordinary value.
        if (state.itemQuote == 0 && item.equals(L"=")) {
            if (report) {
                const LocStore place = item.stringLocation();
                printErrorArgs(engine, EngineError::misplacedEqualsSign, &place, nameEntry->name().getString());
            }
            return;
        }
        entry->takeValue(item);  // item is cleared by the read below
        entry->quoteKind = state.itemQuote;
        entry->setHasValue();
        dis.count++;
        readTagItem(engine, item, dis, state, 1);
    }
}

// The text past the source's end holds the slash that self-closing syntax removed: a marker
// test, which reads up to a NUL, sees the source alone.
static bool isServerCodeMarkerBefore(const ValEngine &engine, const TagDis &dis, int64_t position, StrStore &scratch)
{
    const StrStoreEx &source = *dis.source;
    // When no slash was cut off, the end of the source is the end of the text and the marker test
    // can read in place. Otherwise the cheap tests below come first, because the remainder has to
    // be copied to get a NUL at sourceEnd.
    if (dis.sourceEnd >= static_cast<int64_t>(source.length()))
        return isServerCodeMarkerAt(engine, source, position);
    if (engine.findings().serverCodeCount == 0 || position < 0 || position >= dis.sourceEnd)
        return false;
    scratch.setStringN(source.getString() + position, static_cast<uint64_t>(dis.sourceEnd - position));
    return findServerCodeMarker(engine, scratch.getString(), 2);
}

// Reads one item from sourcePos on: a lone equals sign, a quoted text without its marks, or an
// unquoted run. itemQuote becomes 0 for no quotes, 1 for single and 2 for double; endReached means
// only blanks were left. Each item read moves sourcePos forward, which is what lets the caller's
// loop end. nameMode 1 says an attribute name is expected and allows a known name to be split from
// a quotation mark that touches it.
static void readTagItem(ValEngine &engine, StrStoreEx &item, TagDis &dis, ValEngine::TagItemState &state, int nameMode)
{
    try {
        item.clear(true);
        state.itemQuote = 0;
        state.spaceSeen = false;
        state.endReached = false;
        const bool report = (state.mode & 0x1) != 0;
        const int32_t marks = dis.sourceMarks;
        const StrStoreEx &source = *dis.source;
        const wchar_t *s = source.getString();
        const int64_t n = std::min<int64_t>(dis.sourceEnd, static_cast<int64_t>(source.length()));
        int64_t i = dis.sourcePos;
        while (i < n && isBlank(s[i])) {
            i++;
            state.spaceSeen = true;
        }
        if (i >= n) {
            state.endReached = true;
            dis.sourcePos = n;
            return;
        }
        if (s[i] == L'=') {
            setLocatedRange(item, source, i, i);
            i++;
            // The blank is noted but not consumed. The next read skips it, but the caller needs to
            // know of it now, for the warning about spaces around the equals sign.
            if (i < n && isBlank(s[i]))
                state.spaceSeen = true;
            dis.sourcePos = i;
            return;
        }
        int64_t unquotedFrom = i;
        if (isQuoteChar(s[i])) {
            const wchar_t mark = s[i];
            const int64_t start = i + 1;
            const bool assumedClosed = (marks & TagClass::markQuoteClosed) != 0;
            int64_t j = start;
            if (!assumedClosed && j < n) {
                // Values are the longest items of most tags: their closing mark is searched for.
                const wchar_t *close = std::wmemchr(s + j, mark, static_cast<size_t>(n - j));
                j = close != nullptr ? close - s : n;
            }
            // After the search above this loop ends at once, since j is at the mark or at n. It
            // does its work only for a value assumed closed, which is walked character by
            // character.
            while (j < n && s[j] != mark) {
                // The scanner took a missing mark as closed: the value may end at white space.
                if (assumedClosed && isBlank(s[j]) && isAttributeAhead(engine, s + j, s + n, nullptr))
                    break;
                j++;
            }
            // A value assumed closed is accepted even when j reached n: it then takes the rest of
            // the source.
            if (j < n || assumedClosed) {
                state.itemQuote = mark == L'"' ? 2 : 1;
                // Ranges include their last character, hence j - 1. An empty value has no such
                // range and gets only a location, held at n - 1 when the opening mark is the last
                // character.
                if (j > start)
                    setLocatedRange(item, source, start, j - 1);
                else
                    item.setBaseLoc(source.locationAt(start <= n - 1 ? start : n - 1, 0));
                const bool closed = j < n && s[j] == mark;
                // Repeated closing marks are passed over together, so the extra mark in a="x""
                // does not begin another item.
                if (closed)
                    while (j < n && s[j] == mark)
                        j++;
                if (j < n && isBlank(s[j]))
                    state.spaceSeen = true;
                // With this flag the blanks and quotation marks after the value are skipped as
                // well, so the next read starts at something that can be a name or an equals sign.
                if ((marks & TagClass::markQuoteSkipped) != 0) {
                    while (j < n && (isBlank(s[j]) || isQuoteChar(s[j]))) {
                        if (isBlank(s[j]))
                            state.spaceSeen = true;
                        j++;
                    }
                }
                dis.sourcePos = j;
                // Finds an item that touches the closing mark. In a="b"c, j moves from the mark at
                // 4 to 5, where "c" stands, and the error is placed there. An equals sign may
                // follow a quoted name, and a '?' in context 2 or a server code marker is not an
                // attribute, so these are let through.
                const bool joined = j < n && !isBlank(s[j]) && s[j] != L'=' && !state.spaceSeen &&
                                    !(state.context == 2 && s[j] == L'?') &&
                                    !isServerCodeMarkerBefore(engine, dis, j, engine.htmlRun().markerScratch);
                if (joined) {
                    int64_t k = j;
                    while (k < n && s[k] == mark)
                        k++;
                    if (k < n && !isBlank(s[k]) && s[k] != L'=' && report) {
                        LocStore place;
                        source.getLocation(place, k, 0);
                        place.setLength(1);
                        printErrorArgs(engine, EngineError::missingSpaceBetweenAttributes, &place);
                    }
                }
                return;
            }
            // No closing mark: read again, unquoted, after the opening one.
            if (report && !assumedClosed)
                printErrorArgs(engine, EngineError::extraOrMissingQuote, &engine.places().token);
            // itemQuote stays 0 from here on. For a="b c the value becomes b, and c is read later
            // as an attribute of its own.
            unquotedFrom = start;
        }
        int64_t j = unquotedFrom;
        for (;;) {
            while (j < n && !endsItem(s[j]))
                j++;
            if (j >= n || !isQuoteChar(s[j]))
                break;
            // For class"x" in name mode, j is 5 and "class" is a configured attribute name. The
            // item ends before the mark and sourcePos stays on it, so the next read takes x as a
            // quoted value. An unknown name keeps the mark as part of its text.
            if (nameMode == 1 && j > unquotedFrom &&
                isConfiguredAttributeName(engine, s + unquotedFrom, static_cast<size_t>(j - unquotedFrom))) {
                setLocatedRange(item, source, unquotedFrom, j - 1);
                if (report) {
                    LocStore place;
                    source.getLocation(place, j, 0);
                    place.setLength(1);
                    printErrorArgs(engine, EngineError::missingEqualsSign, &place, item.getString());
                }
                state.valueFollows = true;
                dis.sourcePos = j;
                return;
            }
            if (report && (marks & TagClass::markQuoteClosed) == 0) {
                LocStore place;
                source.getLocation(place, j, 0);
                place.setLength(1);
                printErrorArgs(engine, EngineError::quoteInText, &place);
            }
            j++;  // the mark is part of the item
        }
        // The item is empty when nothing usable follows an unclosed opening mark. In a=" the run
        // would start at 3, which equals n, so the location falls back to the mark at 2.
        if (j > unquotedFrom)
            setLocatedRange(item, source, unquotedFrom, j - 1);
        else
            item.setBaseLoc(source.locationAt(unquotedFrom < n ? unquotedFrom : n - 1, 0));
        if (j < n && isBlank(s[j]))
            state.spaceSeen = true;
        dis.sourcePos = j;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::readTagItemFault, e);
    }
}

// Decides whether a slash at the end of the tag, blanks after it aside, is self-closing syntax or
// the last character of an unquoted value. If it is syntax, sourceEnd moves back to the slash; the
// tag's text itself stays unchanged.
static void detectSelfClosing(ValEngine &engine, int mode)
{
    try {
        TagDis &dis = engine.tagCursor().tag->tagDis;
        dis.setSelfClosing(false);
        const StrStoreEx &source = *dis.source;
        const wchar_t *s = source.getString();
        const int64_t n = dis.sourceEnd;
        int64_t k = n - 1;
        while (k >= 0 && isBlank(s[k]))
            k--;
        if (k <= 0 || s[k] != L'/')
            return;  // none, or a '/' that is the whole tag
        const wchar_t before = s[k - 1];
        bool counts = isQuoteChar(before) || isBlank(before);
        // The slash touches a word, so the word's start decides. "a href=x/" stops at the equals
        // sign and "a href= x/" finds it behind the blank: in both the slash belongs to the value.
        // In "input checked/" a letter stands before the blank, so the slash counts.
        if (!counts) {
            int64_t w = k - 1;
            while (w >= 0 && !isQuoteChar(s[w]) && s[w] != L'=' && !isBlank(s[w]))
                w--;
            if (w < 0) {
                counts = true;  // the tag name itself, as in "br/"
            } else if (isBlank(s[w])) {
                int64_t v = w;
                while (v >= 0 && isBlank(s[v]))
                    v--;
                counts = !(v >= 0 && s[v] == L'=');  // an attribute without value
            }
        }
        if (!counts)
            return;
        dis.setSelfClosing(true);
        const bool report = (mode & 0x1) != 0;
        LocStore slash;
        source.getLocation(slash, k, 0);
        slash.setLength(1);
        if (report && k < n - 1)
            printMessageArgs(engine, EngineMessage::spaceBetweenSlashAndGreaterThan, &slash);
        dis.sourceEnd = k;
        if (report && !isBlank(before) && engine.htmlRun().runOptions.spaceBeforeSlashWarning)
            printWarning(engine, 0, 109, &slash);
        // Only blanks stand before the slash, so the tag has no name; the error is placed at the
        // whole token.
        if (report && std::all_of(s, s + k, [](wchar_t c) { return isHtmlWhitespace(c); }))
            printErrorArgs(engine, EngineError::missingEndTagShort, &engine.places().token);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::detectSelfClosingFault, e);
    }
}

// False stops the parse with an empty record, which happens when the name is a lone equals sign,
// as in "=x". A quoted name is reported but accepted, and parsing goes on.
static bool checkTagName(ValEngine &engine, int mode)
{
    TagDis &dis = engine.tagCursor().tag->tagDis;
    TagDisAtt *nameEntry = dis.getAtt(0);
    const StrStoreEx &name = nameEntry->name();
    if (name.length() == 1 && name.getString()[0] == L'=') {
        dis.count = 0;
        if ((mode & 0x1) != 0) {
            const LocStore place = nameEntry->writtenName().stringLocation();
            printErrorArgs(engine, EngineError::misplacedEqualsSign, &place, name.getString());
        }
        return false;
    }
    if (nameEntry->quoteKind != 0 && (mode & 0x1) != 0)
        printErrorArgs(engine, EngineError::quotedTagName, &dis.namePlace, name.getString());
    return true;
}

// Reports self-closing syntax on an element that is not void. It is called before the attributes
// are read, so it judges by the name, the document type and the open elements alone.
static void checkSelfClosingElement(ValEngine &engine)
{
    try {
        TagDis &dis = engine.tagCursor().tag->tagDis;
        const StrStoreEx &name = dis.getAtt(0)->name();
        if (name.isInListNoCase(kVoidElements) || name.equalsNoCase(L"svg") || name.equalsNoCase(L"math"))
            return;
        // Without an open html element nothing is reported, nor inside foreign content, where an
        // element may close itself.
        if (!engine.htmlRun().openElements.mayBeOpen(L"html") || engine.htmlRun().openElements.inForeignContent())
            return;
        const bool html5 = isHtml5DocType(engine);
        const bool xml = engine.docType().xmlMode != 0;
        // XML syntax lets any element close itself; polyglot markup still may not.
        if (xml && html5 && !isPolyglotMode(engine))
            return;
        // The return above leaves XML with HTML5 here only in polyglot mode, so the first id
        // stands for polyglot documents.
        const int32_t id = xml && html5 ? MessageId::checkSelfClosingElementId
                           : html5      ? MessageId::checkSelfClosingElementId2
                           : xml        ? MessageId::checkSelfClosingElementId3
                                        : MessageId::checkSelfClosingElementId4;
        StrStore text(MessageTable::sentence(L"tag-self-closing"));
        // The advice about an end tag names the element, so it is given only for one the engine
        // knows, by its definitions or from the configuration.
        if (engine.tagCursor().tag->hasDefinitions() ||
            isConfiguredElementName(engine, name.getString(), name.length()))
            MessageTable::compose(text, MessageTable::sentence(L"tag-self-closing-end-tag"),
                                  {.text1 = name.getString(), .text1Length = name.length()});
        if (showMoreInfoLinks(engine))
            text.appendWord(MessageTable::sentence(L"tag-self-closing-foreign"));
        addErrorEx(*engine.getInterpreter(), 1, id, 0, text, &dis.namePlace);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkSelfClosingElementFault, e);
    }
}

// Composes the message and lets a user function change or suppress it before it is added. Bit 0 of
// flags decides whether it goes out; without a user function the defaults hold and it does.
static void reportQuotedAttributeName(ValEngine &engine)
{
    const TagDis &dis = engine.tagCursor().tag->tagDis;
    const StrStoreEx &name = dis.getEntry(engine.htmlRun().quotedAttributeIndex)->writtenName();
    StrStore text;
    MessageTable::compose(text, MessageTable::sentence(L"tag-quoted-attribute-name"),
                          {.text1 = name.getString(), .text1Length = name.length()});
    int64_t flags = 1, msgId = -1, type = InterpreterW::msgError;
    const int64_t index = findUserFunction(engine, L"onAttributeQuotedMessage");
    if (index >= 0) {
        SymbolValueStore &variables = ruleVariables(engine);
        variables.setStringValue(L"oaqm_attname", name);
        variables.setVariableInt(L"oaqm_msgflags", flags);
        variables.setVariableInt(L"oaqm_msgid", msgId);
        variables.setStringValue(L"oaqm_msgtext", text);
        variables.setVariableInt(L"oaqm_msgtype", type);
        // The name is also kept in the run's state before the event is raised, so it is there
        // while the user function runs.
        engine.htmlRun().quotedAttributeName.setString(name.getString());
        // The phase is 4 only while the user function runs; the former value is put back so that
        // the caller's phase carries on.
        const int32_t phase = engine.rules().eventPhase;
        engine.rules().eventPhase = 4;
        raiseEvent(engine, L"onAttributeQuotedMessage", index, 5);
        engine.rules().eventPhase = phase;
        flags = variables.getVariableInt(L"oaqm_msgflags");
        // The other variables are read back only if the message is still wanted. A missing text
        // becomes an empty one, so setString gets no null.
        if ((flags & 0x1) != 0) {
            msgId = variables.getVariableInt(L"oaqm_msgid");
            type = variables.getVariableInt(L"oaqm_msgtype");
            const wchar_t *changed = variables.getVariableWcs(L"oaqm_msgtext");
            text.setString(changed != nullptr ? changed : L"");
        }
    }
    // A user function that clears bit 0 suppresses both the message and the WCAG note that goes
    // with it.
    if ((flags & 0x1) == 0)
        return;
    LocStore place = name.stringLocation();
    if (name.isEmpty())
        place.setLength(2);
    addMessage(*engine.getInterpreter(), static_cast<uint32_t>(flags), static_cast<int32_t>(msgId),
               static_cast<int32_t>(type), 0, text, &place);
    addWcagParsingNote(engine, text.getString(), &place);
}

// Writes advice on a named character reference into value. For a null or empty reference, or a
// numeric one such as "&#160;", value is left as it was.
void polyglotReferenceNote(ValEngine &, StrStore &value, const wchar_t *reference)
{
    if (reference == nullptr)
        return;
    if (*reference == L'&')
        reference++;
    if (*reference == 0 || *reference == L'#')
        return;
    // Set before the lookup, so that a name that is unknown, or has no single code point, still
    // leaves the general advice.
    value.setString(MessageTable::sentence(L"tag-polyglot-references"));
    StrStore name(reference);
    if (name.endsWithChar(L';'))
        name.removeLast(1);
    const wchar_t *replacement = lookupNamedCharacterReference(name.getString());
    if (replacement == nullptr)
        return;
    uint32_t code = 0;
    const size_t length = std::wcslen(replacement);
    // The advice needs one code point. "&nbsp;" is looked up as "nbsp" and gives one unit, 160,
    // shown as A0 in hexadecimal. A surrogate pair is joined, D835 and DD04 making 1D504; a
    // replacement of several characters has no single number and ends here.
    if (length == 1)
        code = static_cast<uint32_t>(replacement[0]);
    else if (length == 2 && isHighSurrogate(static_cast<uint32_t>(replacement[0])) &&
             isLowSurrogate(static_cast<uint32_t>(replacement[1])))
        code = combineSurrogates(static_cast<uint32_t>(replacement[0]), static_cast<uint32_t>(replacement[1]));
    else
        return;
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", code);
    MessageTable::compose(value, MessageTable::sentence(L"tag-polyglot-reference-use"),
                          {.text1 = hex, .int1 = static_cast<int64_t>(code)});
}
