/*
 * Holds one style declaration or similar value as two spans, name and value, of a source text that
 * the record either owns or views. Setting a text drops the token list, and the next read of a
 * token splits the value again; readers then step through the tokens by index. The token list,
 * reporter and outer link sit in a check state borrowed from a pool of the thread, and rarely
 * needed data sits in a block made on demand. Notes can be held back on the record, while reports
 * go straight to the reporter unless the record is quiet or its budget is spent.
 */
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <new>
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "css/db/StylePropertyNames.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleScanner.h"
#include "css/values/StyleIssuedMarks.h"
#include "vocab/AtRuleNames.h"
#include "vocab/SupportNotes.h"
#include "vocab/VendorPrefixes.h"

static bool isDescriptorContext(const StyleObject &object);
static bool inMediaQueryList(const StyleObject &object);

namespace {

// The words that name a declaration in messages.
namespace Word {
const wchar_t *const descriptor = L"descriptor";
const wchar_t *const declaration = L"declaration";
const wchar_t *const mediaFeature = L"media feature";
const wchar_t *const sizeFeature = L"size feature";
const wchar_t *const property = L"property";
const wchar_t *const descriptors = L"descriptors";
const wchar_t *const properties = L"properties";
const wchar_t *const descriptorValue = L"descriptor value";
const wchar_t *const declarationValue = L"declaration value";
const wchar_t *const mediaFeatureValue = L"media feature value";
const wchar_t *const attributeValue = L"attribute value";
const wchar_t *const value = L"value";
const wchar_t *const keyframeSelector = L"keyframe selector";
const wchar_t *const propertyValue = L"property value";
const wchar_t *const pseudoClass = L"pseudo-class";
const wchar_t *const pseudoElement = L"pseudo-element";
const wchar_t *const function = L"function";
const wchar_t *const layerNameList = L"<layer-name> list";
const wchar_t *const supportsCondition = L"<supports-condition>";
const wchar_t *const mediaQueryList = L"<media-query-list>";
const wchar_t *const timelineName = L"<timeline-name>";
const wchar_t *const containerCondition = L"<container-condition>";
}  // namespace Word

// ASCII classes of the plain-value reader, one look-up a character. A word runs over what the
// scanner's value mode runs over without a closer look: letters, digits, '-', '_', '%', code
// points above 127, and '.', '#' and '+', which the scanner steps over inside a word as well.
enum : uint8_t { plainSpace = 0x1, plainWord = 0x2, plainName = 0x4, plainNameStart = 0x8 };
// Built at compile time. A character may hold several classes: 'a' is word, name and name start,
// '7' and '-' are word and name, '%' is word only. A ',' or '(' has no class, which is what stops
// the word loops of the reader.
constexpr std::array<uint8_t, 128> kPlainClasses = [] {
    std::array<uint8_t, 128> table{};
    table[' '] = table['\t'] = table['\n'] = table['\r'] = table['\f'] = plainSpace;
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit || c == '-' || c == '_' || c == '%' || c == '.' || c == '#' || c == '+')
            table[c] |= plainWord;
        if (letter || digit || c == '-' || c == '_')
            table[c] |= plainName;
        if (letter || c == '_')
            table[c] |= plainNameStart;
    }
    return table;
}();

// Every character from 0x80 up is a word and a name character; one below 0 is a word character
// only, as the unsigned test of a word took it.
uint8_t plainClass(wchar_t c)
{
    // One test for the ASCII characters most values are made of.
    if (static_cast<uint32_t>(c) < 0x80)
        return kPlainClasses[static_cast<size_t>(c)];
    // The cast in the test above turns a negative character into a large number, so it lands here
    // instead of indexing the table.
    return c < 0 ? uint8_t{plainWord} : uint8_t{plainWord | plainName | plainNameStart};
}

// The value tokens of a text made only of plain words, commas, white space and function notations
// closed in the text that hold no string, comment or escape: the spans the general scan gives
// them, found in one pass. False (tokens left partial) for any other text, which the scanner reads.
// A word that starts with a letter is a name: its kind is known from the scan, with no number
// test (styleValueTokenKind gives the same).
bool readPlainValueTokens(std::wstring_view text, std::vector<StyleValueToken> &tokens)
{
    // For "10px, calc(1px + 2px)" this gives offset 0 length 4 (dimension), offset 4 length 1
    // (delimiter) and offset 6 length 15 (function). A function notation is one token with all its
    // arguments inside.
    const size_t n = text.size();
    size_t p = 0;
    for (;;) {
        while (p < n && (plainClass(text[p]) & plainSpace) != 0)
            ++p;
        if (p >= n)
            return true;
        const size_t begin = p;
        // A leading digit or '-' is not a name start here, so "10px" and "-webkit-box" go to
        // styleValueTokenKind below, which tells a number from a name.
        const bool nameLed = (plainClass(text[p]) & plainNameStart) != 0;
        // Name characters are word characters too: the name run, then the rest of the word.
        while (p < n && (plainClass(text[p]) & plainName) != 0)
            ++p;
        const size_t nameEnd = p;
        while (p < n && (plainClass(text[p]) & plainWord) != 0)
            ++p;
        if (p == begin) {
            // No word character stands here. Only a comma is a token by itself; a lone '(', a
            // quote or a '!' needs the scanner.
            if (text[p] != L',')
                return false;
            ++p;
        } else if (p < n && text[p] == L'(') {
            // The loop starts on the "(" itself, so depth is at least 1 before a ")" is met and
            // cannot wrap below zero. In "a(b(c))" the second ")" ends the token. A quote, slash,
            // backslash or NUL gives up, because a parenthesis inside a string or comment would
            // spoil the count.
            size_t depth = 0;
            for (; p < n; ++p) {
                const wchar_t c = text[p];
                if (c == L'"' || c == L'\'' || c == L'/' || c == L'\\' || c == 0)
                    return false;
                if (c == L'(')
                    ++depth;
                else if (c == L')' && --depth == 0)
                    break;
            }
            // The text ended with a parenthesis still open. Where such a token stops is for the
            // scanner to decide.
            if (p >= n)
                return false;
            ++p;
        } else if (p < n && (plainClass(text[p]) & plainSpace) == 0 && text[p] != L',') {
            // A word must be followed by the end, white space, a comma or "(". "16px/1.5" stops at
            // the slash and is left to the scanner.
            return false;
        }
        StyleValueToken token;
        token.offset = static_cast<uint32_t>(begin);
        token.length = static_cast<uint32_t>(p - begin);
        // The "(" must come right after the name run. In "a.b(c)" the run ends at the dot, so the
        // token is an identifier, as styleValueTokenKind also finds.
        if (nameLed)
            token.kind = nameEnd < p && text[nameEnd] == L'(' ? StyleTokenKind::function : StyleTokenKind::ident;
        else
            token.kind = styleValueTokenKind(text.substr(begin, p - begin));
        tokens.push_back(token);
    }
}

bool isVarLikeFunction(std::wstring_view name)
{
    // The two dashes alone are not enough: "--x" is a custom function, "--" is not. The other
    // names match in either letter case.
    return equalsNoCase(name, L"var") || equalsNoCase(name, L"env") || equalsNoCase(name, L"if") ||
           (name.size() > 2 && name[0] == L'-' && name[1] == L'-');
}

bool isNameStartChar(wchar_t c);
bool isEscapeAt(std::wstring_view text, size_t pos);
size_t nameLength(std::wstring_view text);

// Past the blanks and comments from pos on.
size_t skipBlanksAndComments(std::wstring_view text, size_t pos)
{
    while (pos < text.size()) {
        if (isCssWhiteSpace(text[pos])) {
            ++pos;
        } else if (text.substr(pos).starts_with(L"/*")) {
            const size_t end = text.find(L"*/", pos + 2);
            pos = end == std::wstring_view::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return pos;
}

// The arguments of an attr() (the text past its "(") name a type or unit after the attribute:
// such an attr() is substituted like var(), so any property takes it. A bare attr() is still
// judged by the property's grammar.
bool isTypedAttr(std::wstring_view arguments)
{
    // With "data-w px, 0)" the name ends at 6 and the "p" after the blank makes it typed; with
    // "data-w, 0)" the comma makes it bare. In "svg|width px)" the first round takes "svg|" and
    // the second "width". A '|' followed by '=' is not taken as a namespace separator.
    size_t pos = skipBlanksAndComments(arguments, 0);
    for (int part = 0; part < 2; ++part) {
        // [namespace|]name: "*|name" and "|name" too.
        if (pos < arguments.size() && arguments[pos] == L'*')
            ++pos;
        else
            pos += nameLength(arguments.substr(pos));
        if (part == 0 && pos < arguments.size() && arguments[pos] == L'|' &&
            (pos + 1 >= arguments.size() || arguments[pos + 1] != L'='))
            ++pos;
        else
            break;
    }
    pos = skipBlanksAndComments(arguments, pos);
    return pos < arguments.size() && arguments[pos] != L',' && arguments[pos] != L')';
}

// A function notation's text calls var(), env(), if(), a typed attr() or a custom function, itself
// or anywhere in its arguments ("calc(100% - var(--x))"). Quoted strings are skipped; one pass, no recursion.
bool callsVarLikeFunction(std::wstring_view text)
{
    // In "calc(100% - var(--x))" the name "calc" is passed over, then the signs and digits one by
    // one, until "var" is found before a "(". Stepping into the arguments rather than over them is
    // what makes nested calls visible without recursion.
    size_t pos = 0;
    while (pos < text.size()) {
        const wchar_t c = text[pos];
        if (c == L'"' || c == L'\'') {
            ++pos;
            // An escape is stepped over as two characters, so an escaped quote does not end the
            // string. An unclosed string leaves pos at or past the end, which the outer loop tests
            // before it reads again.
            while (pos < text.size() && text[pos] != c)
                pos += isEscapeAt(text, pos) ? 2 : 1;
            ++pos;
            continue;
        }
        const size_t length = nameLength(text.substr(pos));
        if (length == 0) {
            // No name begins here. An escape is passed whole, so that a quote after a backslash
            // does not open a string.
            pos += isEscapeAt(text, pos) ? 2 : 1;
            continue;
        }
        if (pos + length < text.size() && text[pos + length] == L'(') {
            const std::wstring_view name = text.substr(pos, length);
            if (isVarLikeFunction(name) || (equalsNoCase(name, L"attr") && isTypedAttr(text.substr(pos + length + 1))))
                return true;
        }
        pos += length;
    }
    return false;
}

bool isNameStartChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c >= 0x80;
}

bool isNameChar(wchar_t c)
{
    return isNameStartChar(c) || (c >= L'0' && c <= L'9') || c == L'-';
}

bool isEscapeAt(std::wstring_view text, size_t pos)
{
    // A backslash at the very end of the text, or one before a newline, does not count as an
    // escape.
    return pos + 1 < text.size() && text[pos] == L'\\' && text[pos + 1] != L'\n';
}

// Past the name that starts the text (escapes count as name characters), or 0 when none does.
size_t nameLength(std::wstring_view text)
{
    // One leading '-' is allowed before the name start, and two begin a name by themselves. So
    // "-5" and a lone "-" give 0, "--" gives 2 and "-a1" gives 3.
    size_t pos = 0;
    if (!text.empty() && text[0] == L'-')
        pos = 1;
    if (pos >= text.size())
        return 0;
    if (!(isNameStartChar(text[pos]) || isEscapeAt(text, pos) || (pos == 1 && text[pos] == L'-')))
        return 0;
    // Name characters first: they are most of what is read, and an escape is never one.
    while (pos < text.size()) {
        if (isNameChar(text[pos]))
            ++pos;
        else if (isEscapeAt(text, pos))
            pos += 2;
        else
            break;
    }
    return pos;
}

}  // namespace

// The kind of an unquoted token of the scanner, from its text: a number followed by nothing, '%'
// or a unit; a name followed by '(' (a function notation); a name; else a delimiter-led token
// such as "," or "#fff".
StyleTokenKind styleValueTokenKind(std::wstring_view text)
{
    // Only a sign, a digit or "." begins a number; most tokens are names.
    const wchar_t first = text.empty() ? 0 : text[0];
    StyleNumberText number;
    if ((first == L'-' || first == L'+' || first == L'.' || (first >= L'0' && first <= L'9')) &&
        readStyleNumberText(text.data(), text.size(), 0, number, false)) {
        // "12" ends with its number, "50%" has just the percent sign left, and whatever else
        // follows a number, as in "10px", makes a dimension. number.end is the index just past the
        // digits read.
        if (number.end == text.size())
            return StyleTokenKind::number;
        if (number.end + 1 == text.size() && text[number.end] == L'%')
            return StyleTokenKind::percentage;
        return StyleTokenKind::dimension;
    }
    const size_t end = nameLength(text);
    if (end == 0)
        return StyleTokenKind::delim;
    return end < text.size() && text[end] == L'(' ? StyleTokenKind::function : StyleTokenKind::ident;
}

// Data that many records never need, made by extras() on first use so that a plain record carries
// one pointer. Code that only reads must allow for the whole block being absent as well as for
// each null member.
struct StyleObject::Extras {
    std::unique_ptr<StrStoreEx> ownedtext;  // name and value of a record outside a sheet
    // Null when the name has no vendor prefix.
    std::unique_ptr<StrStore> unprefixedname;
    std::unique_ptr<StrStore> unescapedname;
    std::unique_ptr<StrStore> lowername;
    std::unique_ptr<std::vector<StylePendingNote>> pendingnotes;
    // Holds only the numbers that have no bit in issuedbits, each once.
    std::unique_ptr<std::vector<int32_t>> issuedmessages;
    // Not owned: the text passed to setContextText must stay alive as long as it is set here.
    const wchar_t *contexttext = nullptr;
};

StyleObject::StyleObject() = default;
StyleObject::StyleObject(StyleReporter *reporter)
{
    setReporter(reporter);
}
// Gives the check state back to the pool of the thread that destroys the record, so its token
// buffer can serve the next one.
StyleObject::~StyleObject()
{
    dropCheckState();
}

// Lets declarations be built in room the caller supplies: the size, a constructor that uses
// placement new and so allocates no room for the object itself, and the step that numbers the
// property. That step reads the name, so the name span has to be set before it.
const StyleDeclarationMaker StyleObject::make{
    sizeof(StyleObject), [](void *room) -> StyleDeclaration * { return new (room) StyleObject(); },
    [](StyleDeclaration &declaration) { static_cast<StyleObject &>(declaration).updatePropertyId(); }};

// Callable on a const record because the name getters fill their caches lazily. A const call may
// therefore write to the record.
StyleObject::Extras &StyleObject::extras() const
{
    if (!more)
        more = std::make_unique<Extras>();
    return *more;
}

// ---- Names and texts ----

uint32_t StyleObject::updatePropertyId()
{
    // Both texts were derived from the former name. They must go, and unescapedchecked with them,
    // before getPropertyNameText is called below, or the old decoded name would be numbered.
    if (more) {
        more->unescapedname.reset();
        more->lowername.reset();
    }
    unescapedchecked = false;
    // A custom property ("--x") is no vendor's and no numbered property: most names of some
    // sheets are.
    const std::wstring_view text = getPropertyNameText();
    if (text.size() >= 2 && text[0] == L'-' && text[1] == L'-') {
        prefixkind = VENDOR_PREFIX_UNKNOWN;
        propertyid = 0;
        return propertyid;
    }
    // The decoded name as a text of its own, up to a first NUL as a located copy would be: a
    // located copy per declaration cost more than the rest of the numbering. The buffer is kept
    // between calls, as every declaration of a sheet comes here.
    static thread_local std::wstring name;
    name.assign(text);
    // When splitVendorPrefix moves rest past the start, a prefix was split off, and the remainder
    // is stored as the unprefixed name. The look-up then uses that remainder together with the
    // prefix kind; otherwise it uses the whole name.
    const wchar_t *rest = name.c_str();
    prefixkind = static_cast<uint8_t>(splitVendorPrefix(name.c_str(), &rest));
    if (rest != name.c_str())
        extras().unprefixedname = std::make_unique<StrStore>(rest);
    const wchar_t *lookedUp = rest != name.c_str() ? more->unprefixedname->getString() : name.c_str();
    propertyid =
        getStylePropertyId(lookedUp != nullptr ? std::wstring_view(lookedUp) : std::wstring_view(), prefixkind);
    return propertyid;
}

const StrStore *StyleObject::getUnprefixedName() const
{
    return more ? more->unprefixedname.get() : nullptr;
}

// Copies both parts into one new text and points the spans at it: name "color" and value "red"
// give "colorred" with spans 0 to 5 and 5 to 8. A null source or an empty range adds nothing. The
// sources must stay alive during the call, which is why the setters below hold on to the former
// owned text.
void StyleObject::setOwnedTexts(const StrStoreEx *nameSource, int64_t nameStart, int64_t nameEnd,
                                const StrStoreEx *valueSource, int64_t valueStart, int64_t valueEnd)
{
    // One owned text holds the name and then the value, each with the places of its characters.
    auto text = std::make_unique<StrStoreEx>();
    auto add = [&text](const StrStoreEx *from, int64_t start, int64_t end) {
        if (from == nullptr || end <= start)
            return;
        // The end of a range is exclusive here, but both ways of appending take the last character
        // itself, hence the minus one.
        if (from->hasLocData())
            text->appendRange(*from, start, end - 1, 0);
        else
            text->StrStore::append(
                StrStore(from->getString() + start, from->getString() + end - 1, StrStore::flags_t{}));
    };
    // Kept for each part, since the joined text may have places for one half and none for the
    // other. The location getters test these flags before they ask the source.
    nameplaced = nameSource != nullptr && nameSource->hasLocData();
    valueplaced = valueSource != nullptr && valueSource->hasLocData();
    add(nameSource, nameStart, nameEnd);
    const auto nameLength = static_cast<uint32_t>(text->length());
    add(valueSource, valueStart, valueEnd);
    const auto length = static_cast<uint32_t>(text->length());
    // The pointer stays good after the move below, as moving the unique_ptr does not move the text
    // it owns.
    source = text.get();
    extras().ownedtext = std::move(text);
    setNameSpan({0, nameLength});
    value = {nameLength, length};
    // Token offsets count from the start of the old value, so the list cannot outlive it. The
    // cached answer about var() falls with it; 255 means not yet known.
    releaseTokens();
    usesvarcache = 255;
}

void setPropertyNameSpan(StyleObject &object, const StrStoreEx &nameText)
{
    // A new name: nothing of the old one's prefix stays (setPropertyName resets it).
    object.setPropertyName(nameText, 0, nameText.length());
}

// Replaces the name and carries the value over into a new owned text. Start and end are clamped to
// the text, so an out-of-range span becomes a shorter or empty one.
void StyleObject::setPropertyName(const StrStoreEx &text, size_t start, size_t end)
{
    end = std::min(end, text.length());
    start = std::min(start, end);
    // Taken out of the record but kept alive to the end of the call: the old value is copied from
    // it, and the text passed in may be this same one.
    const std::unique_ptr<StrStoreEx> keep = more ? std::move(more->ownedtext) : nullptr;
    const StrStoreEx *old = keep.get() != nullptr ? keep.get() : source;
    const StyleSpan oldValue = value;
    setOwnedTexts(&text, static_cast<int64_t>(start), static_cast<int64_t>(end), old, oldValue.begin, oldValue.end);
    // updatePropertyId sets an unprefixed name but does not clear one, so going from a prefixed
    // name to a plain one needs this reset first. The extras block is sure to exist, as
    // setOwnedTexts has just stored into it.
    more->unprefixedname.reset();
    updatePropertyId();
}

void StyleObject::setPropertyNameText(const wchar_t *text)
{
    setPropertyNameSpan(*this, StrStoreEx(StrStore(text != nullptr ? text : L"")));
}

// The counterpart of setPropertyName: the name is copied over from the old source and the value
// replaced. The property id is left alone because the name's characters stay the same.
void StyleObject::setValueSpan(const StrStoreEx &text, int64_t start, int64_t end)
{
    const std::unique_ptr<StrStoreEx> keep = more ? std::move(more->ownedtext) : nullptr;
    const StrStoreEx *old = keep.get() != nullptr ? keep.get() : source;
    const StyleSpan oldName = name;
    start = std::clamp<int64_t>(start, 0, static_cast<int64_t>(text.length()));
    end = std::clamp<int64_t>(end, start, static_cast<int64_t>(text.length()));
    setOwnedTexts(old, oldName.begin, oldName.end, &text, start, end);
}

// Points the record at a span of the caller's text without copying it. That text must outlive this
// use, and it must not be the record's own owned text, which is released first.
void StyleObject::viewValueSpan(const StrStoreEx &text, int64_t start, int64_t end)
{
    if (more)
        more->ownedtext.reset();
    start = std::clamp<int64_t>(start, 0, static_cast<int64_t>(text.length()));
    end = std::clamp<int64_t>(end, start, static_cast<int64_t>(text.length()));
    source = &text;
    // A viewed value has no name: the span is empty and sits at the start of the value.
    setNameSpan({static_cast<uint32_t>(start), static_cast<uint32_t>(start)});
    value = {static_cast<uint32_t>(start), static_cast<uint32_t>(end)};
    nameplaced = false;
    valueplaced = text.hasLocData();
    releaseTokens();
    usesvarcache = 255;
}

void StyleObject::setValue(const StrStoreEx &text)
{
    setValueSpan(text, 0, static_cast<int64_t>(text.length()));
}

// Each of the two calls carries the other part over, so the second keeps the name that the first
// has just set.
void StyleObject::setMediaFeature(const StrStoreEx &nameText, const StrStoreEx &valueText)
{
    setPropertyNameSpan(*this, nameText);
    setValue(valueText);
    flagsB |= StyleFlagB::mediaFeature;
}

std::wstring_view StyleObject::getPropertyNameText() const
{
    // The name is searched for escapes once, and a decoded copy is stored only when it differs
    // from the written name. The view returned holds until the name changes or the caches are
    // released.
    if (!unescapedchecked) {
        unescapedchecked = true;
        if (nameText().find(L'\\') != std::wstring_view::npos) {
            const CssString decoded = propertyName();
            if (std::wstring_view(decoded.getString(), decoded.length()) != nameText())
                extras().unescapedname = std::make_unique<StrStore>(decoded.getString());
        }
    }
    if (more && more->unescapedname != nullptr)
        return std::wstring_view(more->unescapedname->getString(), more->unescapedname->length());
    return nameText();
}

// Lower-cases the decoded name, ASCII letters only, and keeps it. The reference is good until
// updatePropertyId or releaseCheckState drops the copy.
const StrStore &StyleObject::getLowerPropertyName() const
{
    Extras &x = extras();
    if (x.lowername == nullptr) {
        std::wstring lower(getPropertyNameText());
        for (wchar_t &c : lower)
            c = asciiToLower(c);
        x.lowername = std::make_unique<StrStore>(lower.c_str());
    }
    return *x.lowername;
}

// ---- Vendor prefixes and contexts ----

uint32_t StyleObject::getPrefixBit() const
{
    static constexpr uint32_t bits[] = {1, 128, 1024, 4, 8, 16, 32, 256, 64, 512, 0};
    // The table is indexed by the prefix kind; a kind past its end gives 0, meaning no bit.
    return prefixkind < std::size(bits) ? bits[prefixkind] : 0;
}

StrStore &getContextAtRuleName(const StyleObject &object, StrStore &out)
{
    setAtRuleName(out, object.atRulePrefixKind, getEffectiveContextId(object));
    // An empty name stays empty, so that a message never shows a lone "@".
    if (out.length() != 0)
        out.prepend(L"@");
    return out;
}

static bool isDescriptorContext(const StyleObject &object)
{
    // The record's own context id is tried first; only when it is none of these does the effective
    // context id decide.
    switch (getContextId(object)) {
    case 5:
    case 7:
    case 19:
    case 28:
    case 48:
    case 54: return true;
    default: return getEffectiveContextId(object) == 21;
    }
}

// ---- Kinds and the outer chain ----

bool StyleObject::isFunctionNamed(std::wstring_view functionName) const
{
    // Compares the name as written and with case, so a name in other letter case does not match.
    return isFunctionArgs(*this) && nameText() == functionName;
}

// The object itself counts as well as the ones around it, as in the other walks along the outer
// chain below.
bool inFunctionNamed(const StyleObject &object, std::wstring_view functionName)
{
    for (const StyleObject *o = &object; o != nullptr; o = o->getOuter())
        if (o->isFunctionNamed(functionName))
            return true;
    return false;
}

bool inContainerCondition(const StyleObject &object)
{
    for (const StyleObject *o = &object; o != nullptr; o = o->getOuter())
        if (isContainerCondition(*o))
            return true;
    return false;
}

static bool inMediaQueryList(const StyleObject &object)
{
    for (const StyleObject *o = &object; o != nullptr; o = o->getOuter())
        if (isMediaQueryList(*o))
            return true;
    return false;
}

bool inAttributeValue(const StyleObject &object)
{
    for (const StyleObject *o = &object; o != nullptr; o = o->getOuter())
        if (isAttributeValue(*o))
            return true;
    return false;
}

// Sets or clears the reporter. The cached depth pointer belongs to the former reporter's counter,
// so it is cleared in both cases and nextToken fetches it again.
void StyleObject::setReporter(StyleReporter *to)
{
    if (to != nullptr) {
        checkState().reporter = to;
        state->depth = nullptr;
        return;
    }
    if (!state)
        return;
    state->reporter = nullptr;
    state->depth = nullptr;
    // A sheet's record between checks keeps nothing of them.
    if (!tokenized && state->outer == nullptr && getTextPos() == 0)
        dropCheckState();
}

// The flag and the pointer change together, since getNodeKindText follows state->outer once
// hasOuter() says there is one. A null never creates a check state.
void StyleObject::setOuter(StyleObject *to)
{
    if (to != nullptr) {
        checkState().outer = to;
        flagsB |= StyleFlagB::hasOuter;
    } else {
        if (state)
            state->outer = nullptr;
        flagsB &= ~StyleFlagB::hasOuter;
    }
}

StyleObject *getOutermost(StyleObject &object)
{
    StyleObject *o = &object;
    // The chain is as deep as the nesting of function notations, which the value counter bounds.
    while (o->getOuter() != nullptr)
        o = o->getOuter();
    return o;
}

// Marks the whole chain, so that a unit found deep inside nested functions can be seen on the
// declaration itself.
void StyleObject::setViewportUnit()
{
    for (StyleObject *o = this; o != nullptr; o = o->getOuter())
        o->flagsB |= StyleFlagB::viewportUnit;
}

const wchar_t *StyleObject::getContextTextSet() const
{
    return (flagsB & StyleFlagB::hasContextText) != 0 && more ? more->contexttext : nullptr;
}

// The flag and the pointer form a pair that getContextTextSet tests together. Clearing does not
// create the extras block if there is none.
void StyleObject::setContextText(const wchar_t *text)
{
    if (text != nullptr || more)
        extras().contexttext = text;
    if (text != nullptr)
        flagsB |= StyleFlagB::hasContextText;
    else
        flagsB &= ~StyleFlagB::hasContextText;
}

// ---- Once per declaration, deferred notes ----

namespace {

// The marks held as bits of the record; any other number goes to the list.
constexpr int32_t kIssuedAsBits[] = {StyleIssuedMark::absoluteUnitNote, StyleIssuedMark::clipTextPrefixSearched,
                                     StyleIssuedMark::viewportFontSize};

// The position in the list gives the bit: the first number has 1, the second 2, the third 4. A
// return of 0 means that the number is kept in the list of the extras instead. The bits fill one
// byte, so at most eight numbers fit.
uint8_t issuedBitOf(int32_t number)
{
    for (size_t k = 0; k < std::size(kIssuedAsBits); ++k)
        if (kIssuedAsBits[k] == number)
            return static_cast<uint8_t>(1u << k);
    return 0;
}

}  // namespace

void StyleObject::addIssuedMessage(int32_t number)
{
    if (const uint8_t bit = issuedBitOf(number); bit != 0) {
        issuedbits |= bit;
        return;
    }
    Extras &x = extras();
    if (!x.issuedmessages)
        x.issuedmessages = std::make_unique<std::vector<int32_t>>();
    // Keeps the list free of duplicates, so marking the same number twice is harmless.
    if (!hasIssuedMessage(number))
        x.issuedmessages->push_back(number);
}

bool StyleObject::hasIssuedMessage(int32_t number) const
{
    if (const uint8_t bit = issuedBitOf(number); bit != 0)
        return (issuedbits & bit) != 0;
    return more && more->issuedmessages &&
           std::find(more->issuedmessages->begin(), more->issuedmessages->end(), number) != more->issuedmessages->end();
}

// Queues a note on the record, returning 1 when it was added and 0 when it was refused. Options 1
// clears the queue first; 2 and 4 clear it too unless a queued 333 outranks the new note; other
// values just append. The text and its place are copied into the note.
int StyleObject::addPendingNote(int32_t number, const StrStoreEx *text, int64_t integer, int options)
{
    Extras &x = extras();
    if (!x.pendingnotes)
        x.pendingnotes = std::make_unique<std::vector<StylePendingNote>>();
    std::vector<StylePendingNote> *pendingnotes = x.pendingnotes.get();
    if (options == 1) {
        pendingnotes->clear();
    } else if (options == 2 || options == 4) {
        // A note that a value is out of range (333) outranks the two that it is unusual.
        if (number == 325 || number == 366) {
            for (const StylePendingNote &note : *pendingnotes)
                if (note.number == 333)
                    return 0;
        }
        pendingnotes->clear();
    }
    StylePendingNote note;
    note.number = number;
    note.integer = integer;
    if (text != nullptr) {
        note.text = StrStore(text->getString());
        text->getStringLocation(note.where);
    }
    pendingnotes->push_back(std::move(note));
    return 1;
}

// Queues a tentative note tied to one token, and only when nothing is pending, so it never
// displaces a firmer note. The index has to be below noTextToken, as that value marks the absence
// of such a note.
void StyleObject::addTryNote(int32_t number, const StrStoreEx *text, uint64_t tokenIndex)
{
    if (pendingNoteCount() > 0 || !state || tokenIndex >= noTextToken)
        return;
    addPendingNote(number, text, 0, 0);
    more->pendingnotes->back().token = static_cast<int64_t>(tokenIndex);
    state->tryNoteToken = static_cast<uint32_t>(tokenIndex);
}

// Withdraws the notes tied to the remembered token. The check state must exist. With no such note
// remembered the index is noTextToken, which addTryNote never stores.
void StyleObject::dropTryNote()
{
    const auto index = static_cast<int64_t>(state->tryNoteToken);
    state->tryNoteToken = noTextToken;
    if (more && more->pendingnotes)
        std::erase_if(*more->pendingnotes, [index](const StylePendingNote &note) { return note.token == index; });
}

size_t StyleObject::pendingNoteCount() const
{
    return more && more->pendingnotes ? more->pendingnotes->size() : 0;
}

int32_t pendingNoteNumber(const StyleObject &object, size_t index)
{
    const StylePendingNote *note = object.pendingNoteAt(index);
    return note != nullptr ? note->number : -1;
}

// Removes every pending note with this number, whereas removeValueNote takes away only the first
// one.
void StyleObject::removePendingNote(int32_t number)
{
    if (!more || !more->pendingnotes)
        return;
    std::erase_if(*more->pendingnotes, [number](const StylePendingNote &note) { return note.number == number; });
}

void StyleObject::removeValueNote(int32_t number)
{
    if (!more || !more->pendingnotes)
        return;
    auto &notes = *more->pendingnotes;
    const auto found = std::find_if(notes.begin(), notes.end(),
                                    [number](const StylePendingNote &note) { return note.number == number; });
    if (found != notes.end())
        notes.erase(found);
}

// The pointer is good only until a note is added or removed, since the vector may then move its
// elements.
const StylePendingNote *StyleObject::pendingNoteAt(size_t index) const
{
    if (!more || !more->pendingnotes)
        return nullptr;
    return index < more->pendingnotes->size() ? &(*more->pendingnotes)[index] : nullptr;
}

// ---- Words of messages ----

const wchar_t *StyleObject::getNodeKindText() const
{
    // The order of the tests decides where several hold: a descriptor context wins over a media
    // query list, and the plain prelude value, which has no word, comes late so that media and
    // container conditions are named first.
    if (isDescriptorContext(*this))
        return Word::descriptor;
    if (isFeatureValuesBlock(*this))
        return Word::declaration;
    if (isMediaFeature(*this) || inMediaQueryList(*this))
        return Word::mediaFeature;
    if (inContainerCondition(*this))
        return Word::sizeFeature;
    if (hasOuter() && (state->outer->flags & StyleFlagA::mediaQueryList) != 0)
        return Word::mediaFeature;
    if (isPreludeValue(*this))
        return L"";
    return Word::property;
}

const wchar_t *getNodeKindPlural(const StyleObject &object)
{
    return isDescriptorContext(object) ? Word::descriptors : Word::properties;
}

const wchar_t *getValueKindText(const StyleObject &object)
{
    if (isDescriptorContext(object))
        return Word::descriptorValue;
    if (isFeatureValuesBlock(object))
        return Word::declarationValue;
    if (isMediaFeature(object))
        return Word::mediaFeatureValue;
    if (isAttributeValue(object))
        return Word::attributeValue;
    if (isPreludeValue(object))
        return Word::value;
    if (isKeyframeSelector(object))
        return Word::keyframeSelector;
    return Word::propertyValue;
}

const wchar_t *getContextText(const StyleObject &object)
{
    // A text set on the record wins over whatever its kind would give. The value words are the
    // last resort.
    if (const wchar_t *text = object.getContextTextSet(); text != nullptr)
        return text;
    if (isFunctionArgs(object)) {
        if (isPseudoClassArgs(object))
            return Word::pseudoClass;
        if (isPseudoElementArgs(object))
            return Word::pseudoElement;
        return Word::function;
    }
    if (isLayerNameList(object))
        return Word::layerNameList;
    if (isSupportsCondition(object))
        return Word::supportsCondition;
    if (isMediaQueryList(object))
        return Word::mediaQueryList;
    if (isTimelineName(object))
        return Word::timelineName;
    if (isContainerCondition(object))
        return Word::containerCondition;
    return getValueKindText(object);
}

// Outside an attribute value the category is general. Inside one it is svg or none, depending on
// the reporter, so a record without a reporter gets none there.
StyleObject::ListCategory getListCategory(const StyleObject &object)
{
    if (!inAttributeValue(object))
        return StyleObject::ListCategory::general;
    return svgAttributeValue(object) ? StyleObject::ListCategory::svg : StyleObject::ListCategory::none;
}

// Prefers the place of the name and falls back to that of the value when the name is empty, has no
// place data or yields an invalid place. The result may still be invalid.
LocStore StyleObject::getLocation() const
{
    LocStore where;
    if (source != nullptr && source->hasLocData() && nameplaced && !name.empty()) {
        source->getLocation(where, static_cast<int64_t>(name.begin), 0);
        if (where.isValid())
            return where;
    }
    return getValueLocation();
}

LocStore StyleObject::getValueLocation() const
{
    LocStore where;
    if (source != nullptr && source->hasLocData() && valueplaced && !value.empty())
        source->getLocation(where, static_cast<int64_t>(value.begin), 0);
    return where;
}

// ---- Token cursor ----

namespace {

// The check states of released token lists, kept for the next declarations of the thread with
// their buffers: most values are a few tokens, and a sheet checks them one after another. A long
// list is not kept, nor more states than a value's nesting of functions commonly needs.
constexpr size_t kSpareTokenCapacity = 256;
constexpr size_t kSpareStates = 8;

const std::vector<StyleValueToken> noTokens;

}  // namespace

// A stack of at most kSpareStates states: the items below count are filled.
struct StyleObject::SpareStates {
    std::unique_ptr<CheckState> items[kSpareStates];
    size_t count = 0;
};

// One pool for each thread, so no lock is needed. A state joins the pool of whichever thread drops
// it.
StyleObject::SpareStates &StyleObject::spareStates()
{
    thread_local SpareStates spare;
    return spare;
}

// Returns the record's state, taking a spare one or making a new one when there is none. Spare
// states were reset in dropCheckState, so the two sorts look alike here.
StyleObject::CheckState &StyleObject::checkState()
{
    if (!state) {
        SpareStates &spare = spareStates();
        state = spare.count > 0 ? std::move(spare.items[--spare.count]) : std::make_unique<CheckState>();
    }
    return *state;
}

// Without a check state this is the shared empty list, so callers need no null test.
const std::vector<StyleValueToken> &StyleObject::tokenList() const
{
    return state ? state->tokens : noTokens;
}

// Hands the state to the pool or frees it. It does not touch tokenized, so a caller that keeps
// using the record must already have that flag off, or the cursor methods would follow a null
// state.
void StyleObject::dropCheckState()
{
    if (!state)
        return;
    SpareStates &spare = spareStates();
    // Capacity is tested rather than size, as it is the buffer that would stay in memory. Every
    // field of the state is then put back to its starting value; a new field needs a line here
    // too, or the next record would inherit it.
    if (spare.count < kSpareStates && state->tokens.capacity() <= kSpareTokenCapacity) {
        state->tokens.clear();
        state->outer = nullptr;
        state->reporter = nullptr;
        state->depth = nullptr;
        state->textpos = 0;
        state->texttoken = noTextToken;
        state->tryNoteToken = noTextToken;
        spare.items[spare.count++] = std::move(state);
    }
    state.reset();
}

// Splits the value into tokens and puts the cursor at the start. The text position is first turned
// from a token index into an offset, because the list that the index refers to is about to be
// cleared.
void StyleObject::tokenize()
{
    fixTextPos();
    CheckState &check = checkState();
    check.depth = nullptr;
    std::vector<StyleValueToken> &tokens = check.tokens;
    tokens.clear();
    tokenpos = 0;
    const std::wstring_view text = valueText();
    // Most values are a few tokens: room for them at once, more as they come.
    tokens.reserve(std::min<size_t>(text.size() / 2 + 1, 16));
    if (readPlainValueTokens(text, tokens)) {
        tokenized = true;
        return;
    }
    // The fast reader may have pushed some tokens before it gave up; the scanner starts over from
    // the beginning.
    tokens.clear();
    // The parser has already reported what the value text holds; a tokenising pass says nothing.
    SilentStyleReporter silent;
    StyleScanner scanner(text.data(), text.size(), silent);
    const uint32_t mode =
        ((flagsB & StyleFlagB::attributeTokens) != 0 ? scanAttributeStyleValue : uint32_t{scanValue}) | scanQuiet;
    StyleSpan span;
    uint32_t info = 0;
    // An empty token ends the scan, except the empty string "", which is a token of its own.
    while (scanner.scanToken(span, &info, mode) && (!span.empty() || (info & scanInfoString) != 0)) {
        StyleValueToken token;
        if ((info & scanInfoString) != 0) {
            // A quoted token spans its quotes, so that its place is the string's.
            token.offset = span.begin - 1;
            // The scanner's span leaves the quotes out, so both are added back: a four-character
            // "ab" at the start has span 1 to 3 and becomes offset 0, length 4.
            token.length = span.end - span.begin + 2;
            token.kind = StyleTokenKind::string;
            token.marks |= StyleValueToken::quoted;
        } else {
            token.offset = span.begin;
            token.length = span.end - span.begin;
            token.kind = styleValueTokenKind(text.substr(span.begin, span.end - span.begin));
        }
        tokens.push_back(token);
    }
    tokenized = true;
}

// The list, and the token pointers the cursor methods return, are good only until the tokens are
// released or made again.
const std::vector<StyleValueToken> &StyleObject::getTokens()
{
    ensureTokens();
    return state->tokens;
}

// Forgets the tokens and both positions. With neither reporter nor outer object the whole state
// can go; tokenized is cleared before that, so that the next read builds a state and a list anew.
void StyleObject::releaseTokens()
{
    tokenized = false;
    tokenpos = 0;
    if (!state)
        return;
    if (state->outer == nullptr && state->reporter == nullptr) {
        dropCheckState();
        return;
    }
    // The state stays for its reporter or outer object: a small buffer stays with it for the
    // next list, a large one goes.
    if (state->tokens.capacity() <= kSpareTokenCapacity)
        state->tokens.clear();
    else
        std::vector<StyleValueToken>().swap(state->tokens);
    state->depth = nullptr;
    state->textpos = 0;
    state->texttoken = noTextToken;
    state->tryNoteToken = noTextToken;
}

// Frees what a check left behind, including the name caches, which can be computed again. The
// extras block goes only if nothing in it still carries information, such as an owned text or a
// pending note.
void StyleObject::releaseCheckState()
{
    releaseTokens();
    if (!more)
        return;
    more->unescapedname.reset();
    more->lowername.reset();
    unescapedchecked = false;
    if (!more->ownedtext && !more->unprefixedname && !more->contexttext &&
        (!more->pendingnotes || more->pendingnotes->empty()) &&
        (!more->issuedmessages || more->issuedmessages->empty()))
        more.reset();
}

// Signed, because after moveToEnd the cursor is one past the end and the result is -1.
int64_t StyleObject::tokensLeft()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    return static_cast<int64_t>(tokens.size()) - static_cast<int64_t>(tokenpos);
}

// Returns the token at the cursor and moves past it, or null at the end. Each call that has a
// token to give and a reporter also spends one step of the reporter's budget; peekToken and
// skipToken spend none.
const StyleValueToken *StyleObject::nextToken()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    if (tokenpos >= tokens.size())
        return nullptr;
    // A declaration past its budget of steps has nothing more to read.
    if (state->reporter != nullptr) {
        if (state->depth == nullptr)
            state->depth = &state->reporter->valueDepth();
        // A null here does not mean that the tokens are used up: the cursor stays where it is, so
        // atEnd() can still be false.
        if (!state->depth->step())
            return nullptr;
    }
    return &tokens[tokenpos++];
}

const StyleValueToken *StyleObject::peekToken()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    return tokenpos < tokens.size() ? &tokens[tokenpos] : nullptr;
}

const StyleValueToken *StyleObject::lastToken()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    return tokenpos >= 1 && tokenpos - 1 < tokens.size() ? &tokens[tokenpos - 1] : nullptr;
}

const StyleValueToken *StyleObject::tokenBeforeLast()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    return tokenpos > 1 && tokenpos - 2 < tokens.size() ? &tokens[tokenpos - 2] : nullptr;
}

const StyleValueToken *StyleObject::finalToken()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    return tokens.empty() ? nullptr : &tokens.back();
}

// Gives the token after the one passed in, without moving the cursor. A null, or a token that is
// not in this list, gives the first one. Being const it cannot make the list, so it throws if
// there is none.
const StyleValueToken *StyleObject::getValueToken(const StyleValueToken *token) const
{
    if (!tokenized)
        throw Exception(L"StyleObject::getValueToken(): not tokenized");
    const std::vector<StyleValueToken> &tokens = state->tokens;
    // The token's own index: no search.
    uint64_t next = 0;
    if (token != nullptr && !tokens.empty() && token >= tokens.data() && token < tokens.data() + tokens.size())
        next = static_cast<uint64_t>(token - tokens.data()) + 1;
    return next < tokens.size() ? &tokens[next] : nullptr;
}

bool StyleObject::ungetToken()
{
    if (tokenpos == 0)
        return false;
    --tokenpos;
    return true;
}

void ungetTwoTokens(StyleObject &object)
{
    object.ungetTokens(2);
}

// Going back further than the start stops at 0 rather than wrapping round.
void StyleObject::ungetTokens(uint64_t count)
{
    tokenpos = count > tokenpos ? 0 : static_cast<uint32_t>(tokenpos - count);
}

void StyleObject::skipToken()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    if (tokenpos < tokens.size())
        ++tokenpos;
}

bool StyleObject::atEnd()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    return tokenpos >= tokens.size();
}

bool StyleObject::acceptComma()
{
    const StyleValueToken *token = peekToken();
    if (token == nullptr || !isDelimiter(*token, L','))
        return false;
    ++tokenpos;
    return true;
}

// Goes one past the normal end. With three tokens the cursor is 4, so lastToken() gives null and
// tokenBeforeLast() gives the third token, while after reading all three in turn the cursor is 3
// and lastToken() gives the third.
void StyleObject::moveToEnd()
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    tokenpos = static_cast<uint32_t>(tokens.size() + 1);
}

void StyleObject::setPosIfValid(uint64_t pos)
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    // The position that moveToEnd uses, one past the end, is accepted too, so a saved cursor can
    // be restored from there. A larger one is ignored.
    if (pos <= tokens.size() + 1)
        tokenpos = static_cast<uint32_t>(pos);
}

void StyleObject::consumeAll()
{
    moveToEnd();
    state->textpos = static_cast<uint32_t>(valueText().size());
    state->texttoken = noTextToken;
}

void StyleObject::setTextPosToEnd()
{
    // Without tokens the position is the start, or the end past it.
    CheckState &check = checkState();
    check.textpos = static_cast<uint32_t>(valueText().size());
    check.texttoken = noTextToken;
}

// The position is kept either as an offset or as the index of a token. For "10px 20px" index 1
// gives offset 5, and index 2, past the last token, gives the text's length, 9. Index 0 in an
// empty list gives 0.
uint64_t StyleObject::getTextPos() const
{
    if (!state)
        return 0;
    const uint32_t at = state->texttoken;
    if (at == noTextToken)
        return state->textpos;
    const std::vector<StyleValueToken> &tokens = state->tokens;
    if (at < tokens.size())
        return tokens[at].offset <= valueText().size() ? tokens[at].offset : state->textpos;
    return at > 0 ? valueText().size() : 0;
}

// Turns an index into the offset it stands for, so that the position survives the loss of the
// token list.
void StyleObject::fixTextPos()
{
    if (!state)
        return;
    state->textpos = static_cast<uint32_t>(getTextPos());
    state->texttoken = noTextToken;
}

// ---- Tokens ----

bool StyleObject::isKeyword(const StyleValueToken &token, std::wstring_view keyword) const
{
    // The length first: most tokens asked about are another word, most of another length.
    return token.length == keyword.size() && !keyword.empty() && !isQuoted(token) &&
           equalsNoCase(tokenText(token), keyword);
}

std::wstring_view functionName(const StyleObject &object, const StyleValueToken &token)
{
    if (!object.isFunctionToken(token))
        return {};
    const std::wstring_view text = object.tokenText(token);
    // The token's text holds its arguments too: "calc(1px)" gives "calc".
    const size_t paren = text.find(L'(');
    return paren == std::wstring_view::npos ? text : text.substr(0, paren);
}

// The token must be an element of this record's current list, not a copy, because its address is
// what gives the index.
uint64_t StyleObject::tokenIndex(const StyleValueToken &token) const
{
    return static_cast<uint64_t>(&token - tokenList().data());
}

bool tokenHasLocation(const StyleObject &object, const StyleValueToken &token)
{
    return object.tokenLocation(token).isValid();
}

// A token's offset counts from the start of the value, so value.begin is added to reach the source
// text. The result is invalid when the value has no place data.
LocStore StyleObject::tokenLocation(const StyleValueToken &token) const
{
    LocStore where;
    if (source == nullptr || !source->hasLocData() || !valueplaced)
        return where;
    source->getLocation(where, static_cast<int64_t>(value.begin + token.offset), 0);
    if (where.isValid())
        where.setLength(token.length);
    return where;
}

LocStore StyleObject::tokenEndLocation(const StyleValueToken &token) const
{
    LocStore where;
    if (source == nullptr || !source->hasLocData() || !valueplaced || token.length == 0)
        return where;
    // Takes the place of the token's last character and steps one column on, rather than asking
    // for the next character, which may not exist or may come from elsewhere.
    source->getLocation(where, static_cast<int64_t>(value.begin + token.offset + token.length - 1), 0);
    if (where.isValid()) {
        where.advanceColumn(1);
        where.setLength(1);
    }
    return where;
}

// Copies the token's text, with places if the source has them. A quoted token keeps its quotes in
// the text and is also marked as quoted in the flags. An empty token gives an empty string.
CssString tokenString(const StyleObject &object, const StyleValueToken &token)
{
    CssString out;
    if (object.source == nullptr || token.length == 0)
        return out;
    const int64_t start = object.value.begin + token.offset;
    if (object.source->hasLocData())
        out.appendRange(*object.source, start, start + token.length - 1, 0);
    else
        out.StrStore::append(StrStore(object.source->getString() + start,
                                      object.source->getString() + start + token.length - 1, StrStore::flags_t{}));
    if (object.isQuoted(token))
        out.setUserFlags(out.getUserFlags() | cssMarkQuoted);
    return out;
}

// Searches from first up to but not including end, where an end of 0 or past the list means the
// whole rest. The cursor does not move, and index is written only when a token is found.
const StyleValueToken *StyleObject::findKeywordToken(std::wstring_view keyword, uint64_t first, uint64_t end,
                                                     uint64_t *index)
{
    ensureTokens();
    const std::vector<StyleValueToken> &tokens = state->tokens;
    if (end == 0 || end > tokens.size())
        end = tokens.size();
    for (uint64_t k = first; k < end; ++k) {
        if (isKeyword(tokens[k], keyword)) {
            if (index != nullptr)
                *index = k;
            return &tokens[k];
        }
    }
    return nullptr;
}

// The answer is computed once for each value text and then cached as 0 or 1. computedNow, if
// given, becomes true only on the call that did the work, which lets a caller act once.
bool StyleObject::usesVarFunction(bool *computedNow)
{
    if (computedNow != nullptr)
        *computedNow = false;
    if (usesvarcache == 255) {
        ensureTokens();
        const std::vector<StyleValueToken> &tokens = state->tokens;
        usesvarcache = 0;
        for (const StyleValueToken &token : tokens) {
            if (isFunctionToken(token) && callsVarLikeFunction(tokenText(token))) {
                usesvarcache = 1;
                break;
            }
        }
        if (computedNow != nullptr)
            *computedNow = true;
    }
    return usesvarcache == 1;
}

// ---- Reporting ----

int32_t StyleObject::report(CheckMessage message, const StyleValueToken *at, const CheckArgs &args, CheckParts parts)
{
    // Without a token, or when the token has no valid place, the message goes on without a place
    // of its own.
    if (at == nullptr)
        return reportAt(message, nullptr, args, parts);
    const LocStore where = tokenLocation(*at);
    return reportAt(message, where.isValid() ? &where : nullptr, args, parts);
}

// The one way out for the reports of this record. A quiet record, a missing reporter or a spent
// budget drops the message and gives notKept, so callers must not take the result for a kept
// message without looking.
int32_t StyleObject::reportAt(CheckMessage message, const LocStore *where, const CheckArgs &args, CheckParts parts)
{
    // A value past its nesting limit or budget had its one report.
    StyleReporter *reporter = getValArgs();
    if (isQuiet() || reporter == nullptr || reporter->valueDepth().isExhausted())
        return StyleReporter::notKept;
    return reporter->report(message, args, parts, where);
}

// Raises the named counter and tells whether it is still within the limit. The counter rises even
// when the answer is no, so each occurrence should be counted once. Without a reporter nothing is
// counted and the answer is no.
bool StyleObject::countNote(const wchar_t *counter, int64_t limit)
{
    StyleReporter *reporter = getValArgs();
    if (reporter == nullptr)
        return false;
    return reporter->bumpCounter(counter, 1) <= limit;
}

bool referenceLinks(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->referenceLinks();
}

bool compatibilityNotes(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->compatibilityNotes();
}

bool svgAttributeValue(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->svgAttributeValue();
}

// Adds a support note for the given feature, or for the record's own name when feature is null or
// empty. The arguments of a function are looked up with parentheses, so a record named "blur" asks
// for "blur()".
void appendSupportLinkFor(const StyleObject &object, StrStore &text, const wchar_t *feature)
{
    if (!referenceLinks(object))
        return;
    const uint32_t kind = isMediaFeature(object) ? uint32_t{supportNoteMediaFeature} : 0u;
    if (feature != nullptr && *feature != 0) {
        appendBrowserSupportNote(text, feature, kind);
        return;
    }
    std::wstring own(object.getPropertyNameText());
    if (isFunctionArgs(object))
        own += L"()";
    appendBrowserSupportNote(text, own.c_str(), kind);
}
