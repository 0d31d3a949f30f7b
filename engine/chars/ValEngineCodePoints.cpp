// After the last token the raw lines of the document are searched once more for characters a
// reader's browser may show wrongly: in a Unicode document code points HTML5 does not allow,
// replacement characters and (on request) every code point above 127; in a legacy 8-bit
// document (each on request) characters 128 to 159 and any character above 127.
#include <cwchar>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRules.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/CheckRowParts.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/CharacterReferences.h"
#include "text/CharacterValidity.h"
#include "text/FileStore.h"

namespace {

// Windows-1252's characters for the codes 128 to 159 it defines (all but 129, 141, 143, 144
// and 157), as the published encoding gives them.
struct Windows1252 {
    int32_t code;
    int32_t codePoint;
};
const Windows1252 kWindows1252[] = {
    {128, 8364}, {130, 8218}, {131, 402},  {132, 8222}, {133, 8230}, {134, 8224}, {135, 8225},
    {136, 710},  {137, 8240}, {138, 352},  {139, 8249}, {140, 338},  {142, 381},  {145, 8216},
    {146, 8217}, {147, 8220}, {148, 8221}, {149, 8226}, {150, 8211}, {151, 8212}, {152, 732},
    {153, 8482}, {154, 353},  {155, 8250}, {156, 339},  {158, 382},  {159, 376},  {-1, -1},
};

// Characters whose advice names them (a sentence of the message tables) and their entity.
struct NamedCharacter {
    int32_t code;
    const wchar_t *nameSentence;
    int32_t codePoint;
    const wchar_t *entity;
};
const NamedCharacter kNamedCharacters[] = {
    {128, L"character-euro-sign", 8364, L"euro"},
    {146, L"character-right-single-quote", 8217, L"rsquo"},
    {163, L"character-pound-sign", 163, L"pound"},
    {169, L"character-copyright-sign", 169, L"copy"},
};

bool isAllowedHtml5CodePoint(uint32_t c)
{
    return !isControlOrNonchar(c) && isValidCharacter(c);
}

// "U+" digits, " / #", decimal, ") in line N at character K.": the tail the three Unicode
// texts share.
StrStore &appendCodePointPlace(StrStore &text, const wchar_t *sentence, uint32_t c, int64_t line, int64_t column)
{
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%04X", c);
    MessageTable::compose(text, MessageTable::sentence(sentence), {.text1 = hex, .int1 = c});
    MessageTable::compose(text, MessageTable::sentence(L"codepoint-in-line"), {.int1 = line});
    MessageTable::compose(text, MessageTable::sentence(L"at-character"), {.int1 = column});
    return text;
}

// The replacement-character warning's text, from its row's parts.
void appendReplacementCharacterText(StrStore &text, int64_t line, int64_t column, bool moreInfo)
{
    appendCheckPart(text, CheckMessage::replacementCharacter, L"text", {.text1 = L"FFFD", .int1 = 0xFFFD});
    appendCheckPart(text, CheckMessage::replacementCharacter, L"in-line", {.int1 = line});
    appendCheckPart(text, CheckMessage::replacementCharacter, L"at-character", {.int1 = column});
    if (moreInfo)
        appendCheckPart(text, CheckMessage::replacementCharacter, L"advice", {}, true);
}

// "Note: The HTML entit..." listing the named references of the character, when it has any.
void appendReferenceNote(StrStore &text, uint32_t c)
{
    wchar_t character[3] = {0, 0, 0};
    if (c > 0xFFFF) {
        const uint32_t v = c - 0x10000;
        character[0] = static_cast<wchar_t>(0xD800 + (v >> 10));
        character[1] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
    } else {
        character[0] = static_cast<wchar_t>(c);
    }
    StrStore names;
    const int64_t count = setCharacterReferenceNames(names, character);
    if (count <= 0)
        return;
    MessageTable::composeWord(text, MessageTable::sentence(count == 1 ? L"codepoint-entity" : L"codepoint-entities"),
                              {.text1 = names.getString(), .text1Length = names.length()});
}

bool isPrintableAscii(wchar_t c)
{
    return static_cast<uint32_t>(c) - 32 <= 126 - 32;
}

#ifdef __SSE2__
// Bit i set when character i of the sixteen at p is not printable ASCII. Narrowing keeps the
// answer: below 0 becomes 0 and above 255 becomes 255, both outside.
unsigned nonPrintableMask16(const wchar_t *p)
{
    const __m128i *v = reinterpret_cast<const __m128i *>(p);
    const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
    const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
    const __m128i bytes = _mm_packus_epi16(low, high);
    // Bytes from 128 on compare as negative, so below 32.
    const __m128i outside =
        _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(32)), _mm_cmpgt_epi8(bytes, _mm_set1_epi8(126)));
    return static_cast<unsigned>(_mm_movemask_epi8(outside));
}

// The same for the four characters at p (bits 0 to 3).
unsigned nonPrintableMask4(const wchar_t *p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
    const __m128i outside =
        _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(32)), _mm_cmpgt_epi8(bytes, _mm_set1_epi8(126)));
    return static_cast<unsigned>(_mm_movemask_epi8(outside)) & 0xF;
}
#endif

// The first character in [p, end) that is not printable ASCII, else end. Nearly every character
// of a page is printable: they are passed sixteen (or four) at a time, and a line's last block
// is read ending at the line's end, over characters already passed, so that no tail goes one by
// one.
const wchar_t *skipPrintableAscii(const wchar_t *p, const wchar_t *end)
{
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    const wchar_t *const start = p;
    for (; end - p >= 16; p += 16)
        if (const unsigned mask = nonPrintableMask16(p); mask != 0)
            return p + __builtin_ctz(mask);
    if (p == end)
        return end;
    if (p != start) {
        const wchar_t *last = end - 16;
        const unsigned mask = nonPrintableMask16(last);
        return mask != 0 ? last + __builtin_ctz(mask) : end;
    }
    for (; end - p >= 4; p += 4)
        if (const unsigned mask = nonPrintableMask4(p); mask != 0)
            return p + __builtin_ctz(mask);
    if (p == end)
        return end;
    if (p != start) {
        const wchar_t *last = end - 4;
        const unsigned mask = nonPrintableMask4(last);
        return mask != 0 ? last + __builtin_ctz(mask) : end;
    }
#endif
    while (p < end && isPrintableAscii(*p))
        ++p;
    return p;
}

// The same for a line held at one byte a character: sixteen at a time.
const unsigned char *skipPrintableAscii(const unsigned char *p, const unsigned char *end)
{
#ifdef __SSE2__
    const unsigned char *const start = p;
    const auto mask16 = [](const unsigned char *at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i outside =
            _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(32)), _mm_cmpgt_epi8(bytes, _mm_set1_epi8(126)));
        return static_cast<unsigned>(_mm_movemask_epi8(outside));
    };
    for (; end - p >= 16; p += 16)
        if (const unsigned mask = mask16(p); mask != 0)
            return p + __builtin_ctz(mask);
    if (p == end)
        return end;
    if (p != start) {
        const unsigned char *last = end - 16;
        const unsigned mask = mask16(last);
        return mask != 0 ? last + __builtin_ctz(mask) : end;
    }
#endif
    while (p < end && *p >= 32 && *p <= 126)
        ++p;
    return p;
}

LocStore characterPlace(int64_t line, int64_t column)
{
    LocStore place(line, column);
    place.setLength(1);
    return place;
}

// Hands over the first character of each line whose code is within [low, high], with its line
// and column from 0, while the run may go on.
template <typename Found>
void firstInEachLine(const ValEngine &engine, const FileStore &document, uint32_t low, uint32_t high, Found found)
{
    for (int64_t n = document.firstHeldLine(); n < document.getLineCount() && canContinue(engine); n++) {
        document.visitLine(n, [&](const auto *chars, uint64_t length) {
            for (size_t k = 0; k < length; k++) {
                const uint32_t c = static_cast<uint32_t>(chars[k]);
                if (c >= low && c <= high) {
                    found(n, k, c);
                    break;
                }
            }
        });
    }
}

}  // namespace

int32_t windows1252CodePoint(int32_t code)
{
    for (const Windows1252 *row = kWindows1252; row->code != -1; ++row)
        if (row->code == code)
            return row->codePoint;
    return -1;
}

StrStore &appendWindows1252Advice(StrStore &text, int32_t code)
{
    try {
        MessageTable::Args args;
        for (const NamedCharacter &named : kNamedCharacters) {
            if (named.code != code)
                continue;
            args.text1 = MessageTable::sentence(named.nameSentence);
            args.text2 = named.entity;
            args.int1 = named.codePoint;
            MessageTable::composeWord(text, MessageTable::sentence(L"windows-1252-reference"), args);
            return text;
        }
        args.int1 = windows1252CodePoint(code);
        if (args.int1 >= 0)
            MessageTable::composeWord(text, MessageTable::sentence(L"windows-1252-code-point"), args);
        return text;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::appendWindows1252AdviceFault, e);
    }
}

void checkCodePoints128To159(ValEngine &engine)
{
    if (engine.htmlRun().runOptions.html5CodePointCheck || !isRootJob(engine) || engine.run().context.job == nullptr)
        return;
    const FileStore &document = engine.run().context.job->document;
    const bool moreInfo = showMoreInfoLinks(engine);
    firstInEachLine(engine, document, 128, 159, [&](int64_t n, size_t k, uint32_t c) {
        StrStore text;
        MessageTable::Args args;
        args.int1 = n + 1;
        MessageTable::compose(text, MessageTable::sentence(L"code-points-128-159"), args);
        args.int1 = static_cast<int64_t>(k + 1);
        MessageTable::compose(text, MessageTable::sentence(L"at-character"), args);
        if (moreInfo)
            text.appendWord(MessageTable::sentence(L"code-points-windows"));
        appendWindows1252Advice(text, static_cast<int32_t>(c));
        const LocStore place = characterPlace(n + 1, static_cast<int64_t>(k + 1));
        addMessageCategoryText(engine, 1, 134, InterpreterW::msgWarning, L"Char(s) 128-159 Found", text, &place);
    });
}

void checkHighAscii(ValEngine &engine)
{
    if (engine.run().context.job == nullptr)
        return;
    const FileStore &document = engine.run().context.job->document;
    const int32_t msgId = messageIdIfEnabled(MessageId::checkHighAsciiId);
    firstInEachLine(engine, document, 128, UINT32_MAX, [&](int64_t n, size_t k, uint32_t c) {
        StrStore text;
        MessageTable::Args args;
        args.int1 = c;
        MessageTable::compose(text, MessageTable::sentence(L"high-ascii"), args);
        appendWindows1252Advice(text, static_cast<int32_t>(c));
        const LocStore place(n + 1, static_cast<int64_t>(k + 1));
        addWarningEx(*engine.getInterpreter(), 1, msgId, 0, text, &place);
    });
}

void checkHtml5CodePoints(ValEngine &engine)
{
    try {
        if (engine.run().context.job == nullptr)
            return;
        const bool everyCodePoint = engine.isOptionSet(ValidatorFlag2::everyCodePoint);
        const bool html5 = isHtml5OrNoDocType(engine);
        const bool moreInfo = showMoreInfoLinks(engine);
        const int32_t invalidId = messageIdIfEnabled(MessageId::checkHtml5CodePointsId);
        const int32_t aboveId = messageIdIfEnabled(MessageId::checkHtml5CodePointsId2);
        FileStore &document = engine.run().context.job->document;
        int64_t lastLine = -1;
        for (int64_t n = document.firstHeldLine(); n < document.getLineCount() && canContinue(engine); n++) {
            lastLine = n;
            const int64_t number = n + 1;
            document.visitLine(n, [&](const auto *chars, uint64_t length) {
                bool replacementReported = false;
                const auto *const end = chars + length;
                for (const auto *at = skipPrintableAscii(chars, end); at < end; at = skipPrintableAscii(at + 1, end)) {
                    const uint32_t c = static_cast<uint32_t>(*at);
                    const size_t k = static_cast<size_t>(at - chars);
                    // Only a message can end the run here: asked where one may follow, not per character.
                    if (!canContinue(engine))
                        break;
                    const int64_t column = static_cast<int64_t>(k + 1);
                    const LocStore place = characterPlace(number, column);
                    if (html5 && c <= 0xD7FF && !isAllowedHtml5CodePoint(c)) {
                        StrStore text;
                        appendCodePointPlace(text, L"codepoint-invalid-html5", c, number, column);
                        appendReferenceNote(text, c);
                        addMessage(*engine.getInterpreter(), 1, invalidId, InterpreterW::msgError, 0, text, &place);
                    }
                    if (c == 0xFFFD && !replacementReported) {
                        StrStore text;
                        appendReplacementCharacterText(text, number, column, moreInfo);
                        if ((reportCheckText(*engine.getInterpreter(), CheckMessage::replacementCharacter, text,
                                             &place) &
                             MsgStore::addRejected) == 0)
                            replacementReported = true;
                    }
                    if (everyCodePoint && c > 127 && c <= 0xD7FF) {
                        StrStore text;
                        appendCodePointPlace(text, L"codepoint-above-127", c, number, column);

                        appendReferenceNote(text, c);
                        addWarningEx(*engine.getInterpreter(), 1, aboveId, 0, text, &place);
                    }
                }
            });
        }
        // The document's cursor stands on the last line read, as a pass line by line leaves it;
        // placed without fetching the line, which would make a long one's wide copy.
        if (lastLine >= 0) {
            document.resetLocation();
            document.setCursor(lastLine + 1, -1);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkHtml5CodePointsFault, e);
    }
}
