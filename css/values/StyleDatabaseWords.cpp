#include "css/values/StyleDatabaseWords.h"

#include <string>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleDeclarationLookup.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueWords.h"
#include "css/values/StyleValueHints.h"
#include "vocab/SupportNotes.h"
#include "vocab/VendorPrefixes.h"

static bool isViewportContext(const StyleObject &object)
{
    return getContextId(object) == 55;
}

namespace {

namespace Opt = StyleWordsOption;

// The property id of @property's syntax descriptor (css/db/StylePropertyNames.h).
constexpr uint32_t kSyntaxDescriptorId = 691;

// One space when the text is not empty (or will follow other text) and does not end with one.
void separate(StrStore &text, uint32_t options)
{
    // With appended set, an empty text also gets a space, because the text it will follow cannot
    // be seen from here.
    if ((!text.isEmpty() || (options & Opt::appended) != 0) && !text.endsWithChar(L' '))
        text.append(L" ");
}

void appendWords(StrStore &text, const StrStore &words)
{
    text.appendWord(words);
}

// Digits with an optional leading "-" and an optional ".", nothing else.
bool isPlainNumber(std::wstring_view text)
{
    size_t i = 0;
    if (i < text.size() && text[i] == L'-')
        ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= L'0' && text[i] <= L'9')
            digits = true;
        else if (text[i] == L'.' && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is required, so an empty text, "-" and "." fail, while "-1.5", ".5" and
    // "12." pass. A leading "+", an exponent or a second point has already failed in the loop.
    return digits;
}

// A vendor prefix on the enclosing at-rule's name.
bool hasVendorAtRule(const StyleObject &declaration)
{
    const uint8_t prefix = declaration.getAuxByte();
    // An unknown prefix counts as no vendor, so such a rule is treated like an unprefixed one.
    return prefix != VENDOR_PREFIX_NONE && prefix != VENDOR_PREFIX_UNKNOWN;
}

// The kind of record the declaration's block looks for: a declaration outside any block (an
// attribute's, a record made on its own) is a style rule's.
uint8_t recordKindOf(const StyleObject &declaration)
{
    const uint8_t context = getContextId(declaration);
    return context == StyleRecordKind::any ? uint8_t{StyleRecordKind::styleRule} : context;
}

// Pairs a two-dimensional transform with its three-dimensional form: name is compared with the
// written function, name3d goes into the question, and grammar is run on the arguments as they
// stand.
struct Function3d {
    const wchar_t *name;
    const wchar_t *name3d;
    bool (*grammar)(StyleObject &);
};

const Function3d kFunctions3d[] = {
    {L"matrix", L"matrix3d", checkMatrix3dArguments},
    {L"rotate", L"rotate3d", checkRotate3dArguments},
    {L"scale", L"scale3d", checkScale3dArguments},
    {L"translate", L"translate3d", checkTranslate3dArguments},
};

}  // namespace

const StylePropertyClass *findStyleRecordOf(StylePropertyStore &database, const StyleObject &declaration)
{
    StyleDeclarationKey key;
    key.name = declaration.getPropertyNameText();
    // The unprefixed name goes into the key only when the declaration has one; otherwise that
    // field keeps its default.
    if (const StrStore *unprefixed = declaration.getUnprefixedName(); unprefixed != nullptr)
        key.unprefixedName = std::wstring_view(unprefixed->getString(), unprefixed->length());
    key.contextId = recordKindOf(declaration);
    key.functionArgs = isFunctionArgs(declaration);
    return findStyleRecordForDeclaration(database, key);
}

void appendStyleStatusNote(StrStore &text, const StyleObject &declaration, const StylePropertyClass &record)
{
    // Obsolete is tested first, so a record that is both obsolete and experimental is called
    // obsolete.
    const wchar_t *status = record.isObsolete() ? L"obsolete" : record.isExperimental() ? L"experimental" : nullptr;
    if (status == nullptr)
        return;
    CheckArgs args;
    args.text1 = declaration.getNodeKindText();
    appendWords(text, wording(declaration, CheckMessage::cssWordsStatusNote, args, {status}));
}

StrStore &appendStyleContextNote(StrStore &text, StyleObject &declaration)
{
    if (isContextId(declaration, static_cast<uint8_t>(StyleDeclContext::property))) {
        // The syntax descriptor: where its grammar notation is explained.
        if (declaration.getPropertyId() == kSyntaxDescriptorId && referenceLinks(declaration)) {
            // args keeps a bare pointer into link, so link has to live until wording has returned.
            std::wstring link(webReferenceBaseAddress());
            link += L"/en-US/docs/Web/CSS/@property/syntax";
            CheckArgs args;
            args.text1 = link.c_str();
            appendWords(text, wording(declaration, CheckMessage::cssWordsMoreInfo, args));
        }
    } else if (isViewportContext(declaration)) {
        const uint8_t prefix = declaration.getAuxByte();
        // Three outcomes: no known vendor prefix gives the dropping note, the Microsoft prefix
        // gives the page link, and another vendor's prefix adds nothing.
        if (!hasVendorAtRule(declaration)) {
            appendWords(text, wording(declaration, CheckMessage::cssWordsViewportDropping, {}));
        } else if (prefix == VENDOR_PREFIX_MS) {
            // Given whether or not reference links are shown: the rule is the vendor's own.
            std::wstring link(msViewportReferenceAddress());
            CheckArgs args;
            args.text1 = link.c_str();
            appendWords(text, wording(declaration, CheckMessage::cssWordsMsViewportPage, args));
        }
    }
    return text;
}

const wchar_t *getStyleShorthandWording(StylePropertyStore &database, const StyleObject &declaration)
{
    const StrStore *unprefixed = declaration.getUnprefixedName();
    // A prefixed property is looked up by its unprefixed name, so it is worded by the record of
    // the plain property.
    const std::wstring_view name = unprefixed != nullptr
                                       ? std::wstring_view(unprefixed->getString(), unprefixed->length())
                                       : declaration.getPropertyNameText();
    const StylePropertyClass *record = database.find(name, recordKindOf(declaration), StyleLookupFilter::none);
    if (record == nullptr)
        return nullptr;
    // The results are literals that end in a space, so a caller can put them straight before a
    // noun and must not free them. A record that is neither experimental nor a shorthand gives
    // null, just as a missing record does.
    if (record->isExperimental())
        return record->isShorthand() ? L"experimental shorthand " : L"experimental ";
    return record->isShorthand() ? L"shorthand " : nullptr;
}

bool suggestStyle3dFunction(StyleObject &declaration, StrStore &text, StyleGrammarRef grammar, const wchar_t *name3d)
{
    const uint64_t saved = declaration.getPos();
    declaration.setPos(0);
    bool accepted = false;
    {
        // The inner block limits the quiet guard to the trial, so it is gone before the sentence
        // is worded. Accepting a leading part is not enough: the grammar must also reach the end
        // of the arguments. So rotate(1, 0, 0, 45deg), which fits rotate3d(), leads to the
        // question.
        StyleObjectQuietGuard quiet(declaration);
        accepted = grammar(declaration) && declaration.atEnd();
    }
    // Put back before the result is tested, so that both outcomes leave the caller's cursor where
    // it was.
    declaration.setPos(saved);
    if (!accepted)
        return false;
    CheckArgs args;
    args.text1 = name3d;
    appendWords(text, wording(declaration, CheckMessage::cssWordsSuggest3dFunction, args));
    return true;
}

StrStore &checkStyleFunctionSyntax(StylePropertyStore &database, StrStore &text, StyleObject &declaration,
                                   uint32_t options)
{
    text.clear();
    // A copy of the name that lives for the whole call, since args.text1 points into it for each
    // sentence below.
    const std::wstring name(declaration.getPropertyNameText());
    CheckArgs args;
    args.text1 = name.c_str();
    if ((options & Opt::noOpening) == 0) {
        // Without a name there is no function to look up, so the opening sentence is the whole
        // answer.
        if (name.empty()) {
            text.append(wording(declaration, CheckMessage::cssWordsFunctionSyntaxInvalid, args, {L"unnamed"}));
            return text;
        }
        text.append(wording(declaration, CheckMessage::cssWordsFunctionSyntaxInvalid, args, {L"named"}));
    }
    for (const Function3d &f : kFunctions3d) {
        if (equalsAsciiNoCase(name.c_str(), f.name)) {
            if (suggestStyle3dFunction(declaration, text, f.grammar, f.name3d))
                return text;
            // The table's names differ, so no later row can match. When the 3D grammar refuses the
            // arguments, the function's ordinary syntax is given below instead.
            break;
        }
    }
    // clip's rect() is its own, older grammar: the basic shape's would be untrue there.
    if (const StyleObject *outer = declaration.getOuter();
        outer != nullptr && outer->getPropertyId() == CssPropertyId::clip && equalsAsciiNoCase(name.c_str(), L"rect")) {
        if (!text.isEmpty())
            text.append(L" ");
        text.append(wording(declaration, CheckMessage::cssWordsFunctionSyntax, args, {L"clip"}));
        return text;
    }
    // Function records are requested before the lookup that needs them.
    database.loadFunctions();
    const StylePropertyClass *record = findStyleRecordOf(database, declaration);
    // Without a record or a grammar to quote, the text holds at most the opening sentence.
    if (record == nullptr || record->getGrammar(0) == nullptr || *record->getGrammar(0) == 0)
        return text;
    if (!text.isEmpty())
        text.append(L" ");
    args.text2 = record->getGrammar(0);
    const wchar_t *form = record->isPseudoClassFunction()     ? L"pseudo-class"
                          : record->isPseudoElementFunction() ? L"pseudo-element"
                                                              : L"plain";
    text.append(wording(declaration, CheckMessage::cssWordsFunctionSyntax, args, {form}));
    // A note, never the description.
    if (record->hasFirstText() && !record->isDescribed())
        text.appendWord(record->getFirstText());
    else if (record->hasSecondText())
        text.appendWord(record->getSecondText());
    return text;
}

StrStore &getStyleInvalidValueText(StylePropertyStore &database, StrStore &text, StyleObject &declaration,
                                   uint32_t options)
{
    if ((options & Opt::full) != 0)
        options |= Opt::statusNote;
    if (isFunctionArgs(declaration))
        return checkStyleFunctionSyntax(database, text, declaration, options);
    text.clear();
    const wchar_t *kind = declaration.getNodeKindText();
    if ((options & Opt::missingOrInvalid) != 0) {
        options |= Opt::full;
        const std::wstring_view value = declaration.getValueText();
        if (value.empty()) {
            const std::wstring name(declaration.asPropertyName());
            CheckArgs args;
            args.text1 = name.c_str();
            args.text2 = kind;
            text.append(wording(declaration, CheckMessage::cssWordsMissingValue, args));
        } else {
            const int out = appendInvalidValueText(declaration, text, &database, nullptr, 0);
            // Another property has been suggested, so words on what this one accepts would no
            // longer fit.
            if ((out & StyleObject::otherPropertySuggested) != 0)
                return text;
            // The sentence has tried the hint already: a second try would find what the first did.
            options |= Opt::noValueHint;
            // A bare number where a length was tried, such as "12", most needs the missing unit
            // named; the list of possible values is left out. "12px" is not a plain number and
            // goes on.
            if (isLengthTried(declaration) && isPlainNumber(value)) {
                text.append(wording(declaration, CheckMessage::cssWordsMissingUnit, {}));
                return text;
            }
        }
    }
    // Such a block gets its own sentence and leaves before the hint and the record lookup.
    if (isFeatureValuesBlock(declaration)) {
        separate(text, options);
        text.append(wording(declaration, CheckMessage::cssWordsFeatureValuesList, {}));
        return text;
    }
    if ((options & Opt::noValueHint) == 0)
        appendValueHint(declaration, text);
    // Inside a vendor's at-rule the record is not consulted: only the hint and the context note
    // are given, the latter even without full.
    if (hasVendorAtRule(declaration)) {
        appendStyleContextNote(text, declaration);
        // The hint or note may have started the text without a separator, so the leading space is
        // added afterwards, and only if something was written.
        if ((options & Opt::appended) != 0 && !text.isEmpty() && !text.beginsWithChar(L' '))
            text.prepend(L" ");
        if ((options & Opt::endSpace) != 0 && !text.isEmpty() && !text.endsWithChar(L' '))
            text.append(L" ");
        return text;
    }
    const StylePropertyClass *record = findStyleRecordOf(database, declaration);
    if (record == nullptr)
        return text;
    // When a value has already been suggested, the record's syntax, texts and status are left out;
    // the context note below can still follow.
    if (!hasValueSuggestion(declaration)) {
        if ((options & Opt::description) != 0) {
            if (record->hasFirstText()) {
                separate(text, options);
                text.append(record->getFirstText());
            }
            if ((options & Opt::statusNote) != 0)
                appendStyleStatusNote(text, declaration, *record);
        } else if (record->isProprietary()) {
            separate(text, options);
            // A proprietary record is explained by its own syntax text instead of grammar 0, and
            // its first text is added only for the missing or invalid form. No status note is
            // given on this branch.
            const wchar_t *syntax = record->getProprietarySyntax();
            if (syntax != nullptr && *syntax != 0) {
                CheckArgs args;
                args.text1 = kind;
                args.text2 = syntax;
                text.append(wording(declaration, CheckMessage::cssWordsProprietarySyntax, args));
            }
            if ((options & Opt::missingOrInvalid) != 0 && record->hasFirstText()) {
                separate(text, options);
                text.append(record->getFirstText());
            }
        } else {
            const wchar_t *grammar = record->getGrammar(0);
            // An empty grammar is treated like a missing one, which avoids a sentence with nothing
            // after "can be".
            if ((options & Opt::full) != 0 && grammar != nullptr && *grammar != 0) {
                CheckArgs args;
                args.text1 = grammar;
                appendWords(text, wording(declaration, CheckMessage::cssWordsValueCanBe, args));
            }
            if ((options & Opt::noRecordTexts) == 0) {
                text.appendWord(record->getFirstText());
                text.appendWord(record->getSecondText());
            }
            if ((options & Opt::statusNote) != 0)
                appendStyleStatusNote(text, declaration, *record);
        }
    }
    if ((options & Opt::full) != 0)
        appendStyleContextNote(text, declaration);
    // Comes last so that it sees the finished text; an empty text stays empty, and an existing
    // final space is not doubled.
    if ((options & Opt::endSpace) != 0 && !text.isEmpty() && !text.endsWithChar(L' '))
        text.append(L" ");
    return text;
}
