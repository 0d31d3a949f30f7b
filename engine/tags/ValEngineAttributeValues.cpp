// Attribute value data types: whether one attribute definition accepts an attribute's value.
// The negative constraints ("(NOT zero)" ...) go first; then the listed values and data types
// are tried in order until one accepts, each leaving the notes it found on the entry for the
// report pass; media types, media queries and JSON are tried last.
#include <algorithm>
#include <cwctype>
#include <string_view>

#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "css/values/StyleFunctionTokenReader.h"
#include "css/values/StyleRecognisers.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/EngineValueContext.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/refs/References.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "engine/tags/ValEngineAttributeActivity.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/NumberSyntax.h"
#include "vocab/ColorKeywords.h"
#include "vocab/Durations.h"
#include "vocab/FloatParser.h"
#include "vocab/MediaTypes.h"
#include "vocab/NamedColors.h"
#include "vocab/NumberLists.h"
#include "vocab/StringCheckVocabularies.h"
#include "vocab/SvgPathParser.h"

static void checkQuotationCharacters(ValEngine &engine, const TagDisAtt &entry);
// The same number as unquotedValueError, except that with the option asking for quoted
// values (validatorflags 0x20000) every unquoted value gets 302.
static int32_t unquotedValueMessage(const ValEngine &engine, const TagDisAtt &entry);

namespace {

constexpr uint32_t kRunTemplateVariables = 0x100;
// A listed word whose value 1 equals this must be written in exactly its own case.
constexpr int32_t kExactCase = 5;
constexpr int32_t kCssPercentage = 44, kCssAngle = 46;
// How many of the listed definitions checkAttributeValue keeps on the stack; those beyond are
// looked up by id.
constexpr uint64_t kKeptValueDefinitions = 16;

// A value of data type "(CSS-<percentage>)", "(CSS-<angle>)" or "(CSS-<url>)": the whole value
// (white space around it aside) read by the CSS recogniser of that type.
bool isCssTypedValue(ValEngine &engine, int32_t kind, const wchar_t *value)
{
    // The view is narrowed from both ends without copying. A value of white space alone ends up
    // empty and is refused before a recogniser sees it.
    std::wstring_view text(value);
    while (!text.empty() && isHtmlWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isHtmlWhitespace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    EngineValueContext context(engine);
    const StyleValueText t{text.data(), text.size()};
    size_t pos = 0;
    if (kind == kCssPercentage)
        return isStylePercentage(context, t, pos, nullptr, nullptr, 0);
    if (kind == kCssAngle)
        return isStyleAngle(context, t, pos, nullptr, 0);
    // Kinds other than the two above are read as a url function, which has to end where the
    // trimmed text ends: "url(a.png) x" is 12 long but the function ends at 10, so it is refused.
    size_t end = 0;
    int32_t colour = -1;
    constexpr uint32_t mode = StyleReadMode::quotedUrl | StyleReadMode::quiet | StyleReadMode::withoutCaller;
    return context.readFunction(t.text, t.length, 0, L"url", mode, end, colour) && end == t.length;
}

bool inList(const wchar_t *value, const wchar_t *const *list)
{
    for (; *list != nullptr; list++)
        if (equalsAsciiNoCase(value, *list))
            return true;
    return false;
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The letter O is let through so that a colour typed with O for zero is still recognised as a
// colour and can be given its own note by acceptColor.
bool isHexOrO(wchar_t c)
{
    return isDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F') || c == L'o' || c == L'O';
}

size_t digitRun(const wchar_t *p)
{
    size_t n = 0;
    while (isDigit(p[n]))
        n++;
    return n;
}

// Digits only, not zero, no leading zero.
bool isPositiveInteger(const wchar_t *p)
{
    // The first digit rules out "0", "012" and an empty text; the character after the run of
    // digits must be the end, which rules out "12px".
    return p[0] >= L'1' && p[0] <= L'9' && p[digitRun(p)] == 0;
}

// The hexadecimal colour forms: a '#' (optional), then count digits (the letter O counted).
// Out: whether '#' was there and whether an O was used.
bool isHexColor(const wchar_t *value, size_t count, bool &hash, bool &letterO)
{
    // Both results are set afresh on each call, even when the answer is false. With count 6,
    // "#FFOOOO" answers true with hash and letterO both set, and "FF00" answers false because it
    // has four digits.
    hash = value[0] == L'#';
    const wchar_t *p = hash ? value + 1 : value;
    letterO = false;
    size_t n = 0;
    for (; isHexOrO(p[n]); n++)
        letterO = letterO || p[n] == L'o' || p[n] == L'O';
    return n == count && p[n] == 0;
}

// The characters of unquoted HTML5 values, or the old name characters.
bool isAlphanumChar(wchar_t c, bool html5)
{
    // HTML5 names the few characters an unquoted value may not hold; the older rule names the few
    // it may.
    if (html5)
        return !isHtmlWhitespace(c) && c != L'"' && c != L'\'' && c != L'=' && c != L'<' && c != L'>' && c != L'`';
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'-' || c == L'.' || c == L'_' || c == L':';
}

// Percent: digits (leading zeros allowed) or a decimal number, then '%'; kind 70 needs '-'.
bool isPercentValue(const wchar_t *value, size_t length, bool negative, bool &decimal)
{
    // "50%" is whole; "12.5%", ".5%" and "5.%" are decimal; "%" and ".%" fail for want of a digit.
    // The end pointer stops before the percent sign, so the digit loops never read it.
    decimal = false;
    if (length == 0 || value[length - 1] != L'%')
        return false;
    const wchar_t *p = value;
    const wchar_t *end = value + length - 1;
    if (negative) {
        if (*p != L'-')
            return false;
        p++;
    }
    size_t before = 0;
    while (p < end && isDigit(*p)) {
        p++;
        before++;
    }
    if (p == end)
        return before > 0;
    if (*p != L'.')
        return false;
    p++;
    size_t after = 0;
    while (p < end && isDigit(*p)) {
        p++;
        after++;
    }
    decimal = true;
    return p == end && before + after > 0;
}

// "#", a letter, anything, and a second '#' that ends the value.
bool isColdFusionVariable(const wchar_t *value, size_t length)
{
    // The shortest form is "#a#". A '#' anywhere between the outer two refuses the value, so
    // "#a#b#" is not one variable.
    if (length < 3 || value[0] != L'#' || !std::iswalpha(static_cast<wint_t>(value[1])) || value[length - 1] != L'#')
        return false;
    for (size_t i = 1; i + 1 < length; i++)
        if (value[i] == L'#')
            return false;
    return true;
}

// A template variable: "{" or U+00AB, an optional '#', letters, digits and '_', then the
// matching closer; "ImageRoot" does not count and the search goes on after it.
bool hasTemplateVariable(const wchar_t *value, size_t length)
{
    for (size_t i = 0; i < length; i++) {
        const wchar_t open = value[i];
        if (open != L'{' && open != 0xAB)
            continue;
        const wchar_t close = open == L'{' ? L'}' : 0xBB;
        size_t j = i + 1;
        if (j < length && value[j] == L'#')
            j++;
        const size_t nameStart = j;
        while (j < length && (std::iswalnum(static_cast<wint_t>(value[j])) || value[j] == L'_'))
            j++;
        // A failed try goes on with the very next character, not after the text already read. That
        // is how "{{name}}" is found: the first brace is followed by no name, the second opens
        // "{name}".
        if (j == nameStart || j >= length || value[j] != close)
            continue;
        // The length is compared first, so a longer name such as "ImageRoot2" does count. Setting
        // i to the closer lets the search continue behind it.
        if (j - nameStart == 9 && std::wcsncmp(value + nameStart, L"ImageRoot", 9) == 0) {
            i = j;
            continue;
        }
        return true;
    }
    return false;
}

bool isNamedColor(const wchar_t *value)
{
    for (const NamedColorHex *row = namedColorHexTable; row->name[0] != 0; row++)
        if (equalsAsciiNoCase(value, row->name))
            return true;
    return false;
}

bool isFloat(const wchar_t *value, double &number)
{
    number = 0;
    return parseFloatingPointNumber(&number, value,
                                    FloatParser::mustEnd | FloatParser::strict | FloatParser::noLeadingSpace);
}

// One, two or more numbers separated by white space or commas, the whole value used.
int64_t wholeNumberList(const wchar_t *value)
{
    // countNumberList moves p past what it has read. Text left over gives -1, so that a list
    // followed by something else never looks like a valid count.
    const wchar_t *p = value;
    const int64_t count = countNumberList(&p, numberListStrict);
    return *p == 0 ? count : -1;
}

// Appends the id and swaps it down until the one before is not larger: 5 added to 3, 7 gives 3, 7,
// 5 and then 3, 5, 7. The list has to be in order already; equal ids are kept side by side.
void sortedInsert(IntStore &ids, int32_t id)
{
    ids.add(id);
    for (uint64_t at = ids.size() - 1; at > 0 && ids.get(at - 1) > id; at--) {
        ids.set(at, ids.get(at - 1));
        ids.set(at - 1, id);
    }
}

// Flag 0x80 records that the reason has been given: the end of checkAttributeValue then adds no
// message about quotes, and matchAttributes does not list the definition among the failed ones.
// With mark set, flag 0x40 is added.
void rejectWithNote(TagDisAtt &entry, int32_t note, bool mark)
{
    entry.accepted = 0;
    entry.setFlag0x80();
    if (mark)
        entry.setFlag0x40();
    entry.addMessageNumber(note);
}

}  // namespace

// Whether a value definition of that kind is tried before the others, as a negative constraint.
static bool isConstraintKind(int32_t kind)
{
    // Has to name the same kinds as the first pass of checkAttributeValue. That pass runs only
    // when a listed definition answers true here, so a kind left out would not be enforced when
    // listed alone.
    return kind == 34 || kind == 45 || kind == 66 || kind == 69;
}

// Appends the definitions to the shared vector and notes where they begin. The plan keeps a
// position and not a pointer, because the vector may move as it grows. The id list ends at its
// size or at the first -1.
static void fillValuePlan(AttributeRuleState::ValuePlan &plan, std::vector<TagStore *> &entries, const CfgStore &cfg,
                          const IntStore &ids)
{
    plan.first = static_cast<uint32_t>(entries.size());
    plan.constraints = false;
    uint64_t k = 0;
    for (; k < ids.size() && ids.get(k) != -1; k++) {
        TagStore *valueDefinition = cfg.getEntry(CfgStore::attributeValues, CfgStore::byId, ids.get(k));
        // A definition that is not found is stored as null and not left out, so that entry k still
        // belongs to ids.get(k) in checkAttributeValue.
        entries.push_back(valueDefinition);
        plan.constraints =
            plan.constraints || (valueDefinition != nullptr && isConstraintKind(valueDefinition->getType()));
    }
    plan.count = static_cast<uint32_t>(k);
}

namespace {

// A view into the plans' storage, which it does not own.
struct ListedValues {
    TagStore *const *entries;
    uint64_t count;
    bool constraints;
};

}  // namespace

// The value definitions the definition lists, from its plan, made on first use and again after
// the configuration's entries or lists changed; they hold until the next call.
static ListedValues listedValuesOf(ValEngine &engine, const CfgStore &cfg, const TagStore &definition,
                                   const IntStore &ids)
{
    AttributeRuleState::ValuePlans &plans = engine.tagRules().attributes.valuePlans;
    const int32_t id = definition.getId();
    // Negative ids cannot be kept, since -1 marks a free slot in the table. Their list is made
    // anew on each call, in a vector of its own.
    if (id < 0) {
        AttributeRuleState::ValuePlan plan;
        plans.unkept.clear();
        fillValuePlan(plan, plans.unkept, cfg, ids);
        return {plans.unkept.data(), plan.count, plan.constraints};
    }
    // Drops the plans together when the configuration has changed, as the stored pointers belong
    // to its old state, or when the entries near the range of the 32-bit positions.
    if (plans.slots.empty() || plans.stamp != cfg.getChangeStamp() || plans.valueEntries.size() > UINT32_MAX / 2) {
        plans.stamp = cfg.getChangeStamp();
        plans.slots.assign(64, {});
        plans.used = 0;
        plans.valueEntries.clear();
    }
    // Open addressing: the search starts at the hashed place and steps on, wrapping round, until
    // it meets the key or a free slot. The mask needs a table size that is a power of two, which
    // 64 and its doublings are. The loop ends because at least half of the slots stay free.
    auto slotOf = [&plans](int32_t key) -> AttributeRuleState::ValuePlan & {
        const size_t mask = plans.slots.size() - 1;
        for (size_t at = (static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull >> 32) & mask;; at = (at + 1) & mask)
            if (plans.slots[at].definitionId == key || plans.slots[at].definitionId == -1)
                return plans.slots[at];
    };
    AttributeRuleState::ValuePlan *plan = &slotOf(id);
    if (plan->definitionId != id) {
        // Grows before the table would be more than half full: with 64 slots, the 33rd plan makes
        // it 128. The kept plans are hashed again for the new size, and the slot for this id must
        // be looked up again, since the old one belonged to the replaced table.
        if ((plans.used + 1) * 2 > plans.slots.size()) {
            std::vector<AttributeRuleState::ValuePlan> old(plans.slots.size() * 2);
            old.swap(plans.slots);
            for (const AttributeRuleState::ValuePlan &kept : old)
                if (kept.definitionId != -1)
                    slotOf(kept.definitionId) = kept;
            plan = &slotOf(id);
        }
        fillValuePlan(*plan, plans.valueEntries, cfg, ids);
        plan->definitionId = id;
        plans.used++;
    }
    // The pointer is formed only now, after fillValuePlan may have moved the vector.
    return {plans.valueEntries.data() + plan->first, plan->count, plan->constraints};
}

// A negative answer means that the quoting is in order; callers test for 0 or more.
static int32_t unquotedValueMessage(const ValEngine &engine, const TagDisAtt &entry)
{
    if (entry.isValueQuoted())
        return -1;
    if (engine.isOptionSet(ValidatorFlag::quotesRequired))
        return 302;
    return unquotedValueError(engine, entry);
}

// Only called for values without quotes around them, where a quote character at either end,
// straight or typographic, suggests a wrong kind of quote. One message is given at most, and the
// front is preferred: curly quotes on both sides are reported at position 0.
static void checkQuotationCharacters(ValEngine &engine, const TagDisAtt &entry)
{
    const StrStore &value = entry.value();
    const size_t n = value.length();
    if (n < 2)
        return;
    auto isQuote = [](wchar_t c) {
        return c == L'"' || c == L'\'' || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D;
    };
    int64_t at = -1;
    if (isQuote(value.getString()[0]))
        at = 0;
    else if (isQuote(value.getString()[n - 1]))
        at = static_cast<int64_t>(n - 1);
    if (at < 0)
        return;
    LocStore place;
    entry.fillValueLocationEx(place, at, 1);
    report(*engine.getInterpreter(), CheckMessage::invalidQuotationCharacters, &place,
           {.text1 = entry.name().getString()});
}

// Tries one definition on the entry. matchAttributes may call it again with another definition
// when this one rejects the value. The outcome is left in the entry's accepted mark, flags and
// message numbers, for the report pass; a few checks report at once.
void ValEngine::checkAttributeValue(TagDisAtt &entry, uint64_t index, const TagStore &definition)
{
    if (run().cfg == nullptr)
        return;
    // Tells an attribute without a value from one with an empty value: both have length 0, but
    // kind 8 takes only the former and kind 10 only the latter.
    const bool hasValue = entry.hasValue != 0;
    if (!entry.isValueQuoted())
        checkQuotationCharacters(*this, entry);
    // Every text passes the normalisation test of this system, so its warnings never come.
    if (findings().serverCodeCount == 0)
        entry.serverCodeState = 0;
    else if (entry.hasServerCode() == 1)
        return;
    const IntStore &ids = definition.getList(0);
    const StrStore &resolved = entry.resolvedValue();
    const wchar_t *value = resolved.getString();
    const size_t length = resolved.length();

    // First pass: the negative constraints, when the list has one. The definitions found are
    // kept for the second pass (an attribute lists a few).
    const CfgStore &cfg = *run().cfg;
    const ListedValues values = listedValuesOf(*this, cfg, definition, ids);
    const uint64_t listed = values.count;
    // The view from listedValuesOf holds only until its next call, so the second pass works from
    // this copy and, past its sixteen places, from a lookup by id.
    TagStore *found[kKeptValueDefinitions];
    std::copy_n(values.entries, std::min<uint64_t>(listed, kKeptValueDefinitions), found);
    bool constraintFailed = false, notNegative = false, notZero = false;
    for (uint64_t k = 0; values.constraints && k < listed; k++) {
        const TagStore *valueDefinition = values.entries[k];
        if (valueDefinition == nullptr)
            continue;
        const int32_t kind = valueDefinition->getType();
        if (kind == 34) {
            // An empty value passes here: only a value that has characters and is blank breaks
            // this constraint.
            if (hasValue && length > 0 && entry.hasBlankValue()) {
                entry.accepted = 0;
                entry.setFlag0x400();
                constraintFailed = true;
            }
        } else if (kind == 45) {
            // Records that the constraint is listed, whether or not the value breaks it. With both
            // kinds listed, a value that breaks either one gets flag 0x4000 as well as the flag of
            // the constraint it broke.
            notNegative = true;
            if (hasValue && isNegativeNotZero(value)) {
                entry.accepted = 0;
                entry.setFlag0x1000();
                constraintFailed = true;
            }
        } else if (kind == 66 || kind == 69) {
            notZero = true;
            // The two kinds share the test; kind 69 adds option bit 0x40 to it.
            if (hasValue && isZeroNumber(value, nullptr, 0x01 | 0x02 | 0x04 | 0x08 | 0x20 | (kind == 69 ? 0x40 : 0))) {
                entry.accepted = 0;
                entry.setFlag0x2000();
                constraintFailed = true;
            }
        }
    }
    // A broken constraint is final for this definition: the listed types are not tried, so none of
    // them can accept the value after all.
    if (constraintFailed) {
        if (notNegative && notZero)
            entry.setFlag0x4000();
    } else {
        // Gathers the notes of one listed type at a time. They reach the entry after the check of
        // the quotes, whether the type accepted the value or not.
        IntStore notes;
        // The first three marks put off the media query, MIME type and JSON checks until the loop
        // has found no other type that accepts. listsNoValue remembers that the attribute may
        // stand without a value, which later rules out the ColdFusion fallback.
        bool deferredMime = false, deferredMedia = false, deferredJson = false, listsNoValue = false;
        // Collects the definitions that took the value, or nearly did, each once. The list stays
        // filled until the value programs have run at the end.
        auto push = [&](TagStore *valueDefinition) {
            if (tagList2.indexOf(valueDefinition) < 0)
                tagList2.push(valueDefinition);
        };
        for (uint64_t k = 0; k < listed; k++) {
            const int32_t id = ids.get(k);
            TagStore *valueDefinition =
                k < kKeptValueDefinitions ? found[k] : cfg.getEntry(CfgStore::attributeValues, CfgStore::byId, id);
            if (valueDefinition == nullptr || !definitionActive(*this, *valueDefinition))
                continue;
            // Records each active type that is tried, before it is known whether it accepts.
            sortedInsert(entry.ruleLists[1], id);
            notes.clear();
            const int32_t kind = valueDefinition->getType();
            listsNoValue = listsNoValue || kind == 8;
            auto accept = [&] {
                entry.accepted = 1;
                push(valueDefinition);
            };
            // A colour value is taken, unless it wants its "#" or has a letter O for a zero.
            auto acceptColor = [&](bool hash, bool letterO) {
                // Accepts first and then takes it back with a note if needed. The letter O goes
                // before the missing '#', so "FFOOOO" gets 320 only. The definition is pushed only
                // if the colour stands.
                entry.accepted = 1;
                if (letterO)
                    rejectWithNote(entry, 320, false);
                else if (!hash)
                    rejectWithNote(entry, 319, false);
                if (entry.isAccepted())
                    push(valueDefinition);
            };
            auto manyDigits = [&](size_t digits) {
                // A note only, not a refusal: 99999 passes silently, 123456 is accepted with the
                // note.
                if (digits > 5)
                    entry.addMessageNumber(MessageId::noteManyDigits);
            };
            switch (kind) {
            case 0: {
                // Words are matched without regard to case; the differences in case are sorted out
                // below.
                if (!hasValue || !equalsAsciiNoCase(resolved.getString(), valueDefinition->getName().getString()))
                    break;
                const StrStoreInline &literal = valueDefinition->getName();
                const int32_t unquoted = unquotedValueMessage(*this, entry);
                int32_t caseNote = -1;
                if (unquoted < 0 && valueDefinition->peekValue(1) == kExactCase &&
                    !resolved.equals(literal.getString()))
                    caseNote = 84;
                const bool coldFusionTag =
                    tagCursor().tag->tagDis.getAtt(0)->isColdFusionTag() && isServerSideCodeOption(*this);
                if (isOptionSet(ValidatorFlag2::xhtmlValueCase) && !coldFusionTag) {
                    // An exact match takes back note 444, which a listed word that differed only
                    // in case may have left earlier in the loop, along with the suggested spelling
                    // kept in spareText.
                    if (resolved.equals(literal.getString())) {
                        entry.removeMessageNumber(444);
                        entry.spareText.clear();
                    } else if (entry.messageNumbers().isEmpty() && caseNote < 0) {
                        // Suggests the listed spelling only when the entry has no other message
                        // and the stricter note 84 does not apply.
                        caseNote = 444;
                        entry.spareText.setString(literal.getString());
                    }
                }
                // Three ways out: accepted; rejected for its quotes; or noted for its case and
                // left unaccepted, so that the types that follow can still take it.
                if (unquoted < 0 && caseNote < 0) {
                    accept();
                } else if (unquoted >= 0) {
                    rejectWithNote(entry, unquoted, true);
                } else {
                    entry.addMessageNumber(caseNote);
                }
                break;
            }
            case 1: {
                if (!hasValue)
                    break;
                if (isPositiveInteger(value)) {
                    accept();
                    manyDigits(length);
                    break;
                }
                const size_t digits = digitRun(value);
                if (digits > 0 && digits == length) {
                    // Digits with leading zeros, such as "007", are noted with 133 and not
                    // accepted, though the definition is pushed. Zeros alone, such as "000", get
                    // no note here and are left to kind 3.
                    size_t zeros = 0;
                    while (value[zeros] == L'0')
                        zeros++;
                    if (zeros < length) {
                        push(valueDefinition);
                        entry.addMessageNumber(133);
                    }
                    break;
                }
                int32_t info = 0;
                StrStore unit;
                checkHtmlInteger(value, &info, 0x4, &unit);
                // For a number with a unit behind it, the unit is kept in spareText to go with
                // note 459, unless another message is there already, whose text it might replace.
                if ((info & 0x4) != 0 && unit.isNotEmpty() && entry.messageNumbers().isEmpty()) {
                    entry.addMessageNumber(459);
                    entry.spareText.setString(unit.getString());
                }
                break;
            }
            case 2:
                // The sign is tested here and skipped, so the rest has to be a positive integer
                // without a leading zero; it does not count as a digit for the note on many
                // digits.
                if (hasValue && value[0] == L'-' && isPositiveInteger(value + 1)) {
                    accept();
                    manyDigits(length - 1);
                }
                break;
            case 3:
                if (hasValue && length > 0 && digitRun(value) == length && value[0] == L'0' &&
                    std::wcsspn(value, L"0") == length) {
                    accept();
                    // "0" is accepted silently, "00" with a note.
                    if (length > 1)
                        entry.addMessageNumber(MessageId::noteManyZeros);
                }
                break;
            case 4:
                if (hasValue && length > 0) {
                    accept();
                    // Any text that is not empty will do for this type, so a note about the case
                    // of a listed word no longer applies.
                    entry.removeMessageNumber(444);
                }
                break;
            case 5:
            case 16: {
                if (!hasValue)
                    break;
                bool hash = false, letterO = false;
                const bool coldFusion = isOptionSet(ValidatorFlag::serverCodeInDocument);
                if (kind == 16 && coldFusion) {
                    // In ColdFusion source a literal '#' is written twice, so the colour is
                    // expected as "##" and six digits, eight characters in all. The test starts at
                    // the second '#', which isHexColor then takes as the colour's own.
                    if (length == 8 && value[0] == L'#' && value[1] == L'#' &&
                        isHexColor(value + 1, 6, hash, letterO) && !letterO)
                        accept();
                    break;
                }
                if (!isHexColor(value, 6, hash, letterO) || (kind == 16 && hash))
                    break;
                acceptColor(hash, letterO);
                break;
            }
            case 6:
                // The sign is required here: "+3" and "-3" pass, "3" does not.
                if (hasValue && (value[0] == L'+' || value[0] == L'-') && isPositiveInteger(value + 1)) {
                    accept();
                    manyDigits(length - 1);
                }
                break;
            case 7:
            case 70: {
                bool decimal = false;
                if (!hasValue || !isPercentValue(value, length, kind == 70, decimal))
                    break;
                // An integer type tried earlier may have read "50%" as 50 with text behind it and
                // left a note on that. As a percentage the value is right, so those notes go.
                entry.removeMessageNumber(MessageId::printMessageId);
                entry.removeMessageNumber(MessageId::printMessageId2);
                accept();
                if (decimal && !isInForeignContent(*this))
                    entry.addMessageNumber(132);
                break;
            }
            case 8:
                if (!hasValue)
                    accept();
                break;
            case 9:
            case 30:
            case 37:
            case 60:
            case 61:
                if (hasValue)
                    accept();
                break;
            case 10:
                if (hasValue && length == 0)
                    accept();
                break;
            case 11:
            case 19: {
                // Kind 19 is the same test limited to a single character.
                if (!hasValue || length == 0 || (kind == 19 && length != 1))
                    break;
                const bool html5 = isHtml5OrNoDocType(*this);
                bool ok = true;
                for (size_t i = 0; ok && i < length; i++)
                    ok = isAlphanumChar(value[i], html5);
                if (ok) {
                    accept();
                    if (kind == 11)
                        entry.removeMessageNumber(444);
                }
                break;
            }
            case 12:
                if (hasValue && inList(value, htmlBasicColors))
                    accept();
                break;
            case 13:
                if (hasValue && isNamedColor(value)) {
                    noteAttributeColorName(*this, entry);
                    accept();
                }
                break;
            case 14: {
                if (!hasValue || digitRun(value) != length || length == 0)
                    break;
                size_t zeros = std::wcsspn(value, L"0");
                // True for a single digit from 1 to 7 after any zeros. "3" is accepted, "03" gets
                // note 133 without being accepted, and "0", "8" and "12" are neither.
                const bool inRange = zeros < length && length - zeros == 1 && value[zeros] <= L'7';
                if (inRange && zeros == 0)
                    accept();
                else if (inRange) {
                    push(valueDefinition);
                    entry.addMessageNumber(133);
                }
                manyDigits(length);
                break;
            }
            case 15:
                if (hasValue && checkSignedFontSize(value, nullptr, 0x1))
                    accept();
                break;
            case 17:
                if (hasValue && isColdFusionVariable(value, length))
                    accept();
                break;
            case 18:
                if (hasValue && length == 1)
                    accept();
                break;
            case 20:
                // Takes "*" alone or a positive integer before it. For "12*" the end pointer is
                // value + 1, the place of the 2, so the star is not part of the number tested.
                if (hasValue && length > 0 && value[length - 1] == L'*' &&
                    (length == 1 ||
                     (isPositiveInteger(StrStore(value, value + length - 2, StrStore::allocExact).getString())))) {
                    accept();
                    manyDigits(length - 1);
                }
                break;
            case 21:
                if (hasValue && findSystemColor(value) != nullptr)
                    accept();
                break;
            case 22:
            case 39:
            case 40: {
                if (!hasValue)
                    break;
                bool visible = false;
                // A no-break space counts as blank too, though it is not HTML white space.
                for (size_t i = 0; !visible && i < length; i++)
                    visible = !isHtmlWhitespace(value[i]) && value[i] != 0xA0;
                if (visible)
                    accept();
                break;
            }
            case 23: {
                // An attribute that is on by being there. In HTML it may have no value, an empty
                // one or its own name in any ASCII case; in XML syntax a value must be written,
                // and the name is compared without folding.
                const StrStoreEx &name = entry.name();
                if (isXmlSyntax(*this)
                        ? hasValue && (length == 0 || resolved.equals(name.getString()))
                        : !hasValue || length == 0 || equalsAsciiNoCase(resolved.getString(), name.getString()))
                    accept();
                break;
            }
            case 24:
            case 25:
            case 26: {
                double number = 0;
                // The three kinds differ only in range: 24 takes any number, 25 only those above
                // zero, 26 also zero.
                if (hasValue && isFloat(value, number) && (kind == 24 || (kind == 25 ? number > 0 : number >= 0)))
                    accept();
                break;
            }
            case 27: deferredMedia = deferredMedia || hasValue; break;
            case 38: deferredMime = deferredMime || hasValue; break;
            case 42: deferredJson = deferredJson || hasValue; break;
            case 28:
            case 31: {
                if (!hasValue)
                    break;
                int64_t number = 0;
                int32_t info = 0;
                const wchar_t *end = nullptr;
                if (!parseInteger(&number, value, &info, &end, 1) || (kind == 31 && number <= 0))
                    break;
                accept();
                if ((info & numberPlusSign) != 0)
                    notes.add(MessageId::notePlusSign);
                // Text behind the number, as in "10px", turns the value down for kind 28 but only
                // adds the note for kind 31. The note on many digits is given only when no such
                // text follows.
                if ((info & numberTrailingText) != 0) {
                    if (kind == 28)
                        entry.accepted = 0;
                    notes.add(MessageId::printMessageId);
                } else if ((info & numberManyDigits) != 0) {
                    notes.add(MessageId::noteManyDigits);
                }
                break;
            }
            case 29:
            case 62: {
                if (!hasValue)
                    break;
                int64_t number = 0;
                int32_t info = 0;
                // Signed numbers: text behind the number refuses the value for both kinds, while
                // the note on a plus sign is for kind 29 alone.
                if (!parseSignedInteger(&number, value, &info))
                    break;
                accept();
                if (kind == 29 && (info & numberPlusSign) != 0)
                    notes.add(MessageId::notePlusSignOther);
                if ((info & numberTrailingText) != 0) {
                    entry.accepted = 0;
                    notes.add(MessageId::printMessageId2);
                } else if ((info & numberManyDigits) != 0) {
                    notes.add(MessageId::noteManyDigits);
                }
                break;
            }
            case 32:
            case 33:
                if (hasValue && checkString(*interpreter, kind == 32 ? 0x8 : 0x200008, resolved) != 0) {
                    // The entry's index is put into the rule variable before the program runs, as
                    // the program is given no argument for it.
                    ruleVariables(*this).setVariableInt(L"p84_attindex", static_cast<int64_t>(index));
                    runIdReferenceCheckProgram(*this);
                    accept();
                }
                break;
            case 35: {
                if (!hasValue)
                    break;
                if (inList(value, htmlBasicColors)) {
                    accept();
                    break;
                }
                bool hash = false, letterO = false;
                // Tries three digits and then six. The second call sets hash and letterO anew, so
                // what the failed first call left in them does not count.
                if (!isHexColor(value, 3, hash, letterO) && !isHexColor(value, 6, hash, letterO))
                    break;
                acceptColor(hash, letterO);
                break;
            }
            case 36: {
                if (!hasValue)
                    break;
                uint32_t flags = 0;
                if (isMathmlLength(value, &flags)) {
                    accept();
                    if ((flags & 0x1) != 0)
                        noteMathmlUnitlessLength(*this, entry);
                }
                break;
            }
            case 41:
                // checkAttributeCssValue pushes the definition itself when it answers true; accept
                // pushing it again adds nothing, because push looks for it first.
                if (hasValue && beginsWithAsciiNoCase(value, L"rgb(") &&
                    checkAttributeCssValue(entry, L"color", valueDefinition))
                    accept();
                break;
            case 43:
            case 65: {
                if (!hasValue)
                    break;
                StrStore trimmed(entry.valueText().getString());
                trimmed.trimHtmlWhitespace();
                // The blank test comes first because checkAttributeCssValue answers true when
                // there is no checker to ask, and would then let white space through.
                if (trimmed.isNotEmpty() && checkAttributeCssValue(entry, L"width", valueDefinition))
                    accept();
                break;
            }
            case 44:
            case 46:
            case 49:
                if (hasValue && isCssTypedValue(*this, kind, value))
                    accept();
                break;
            case 48:
                // Needs no test of hasValue: checkAttributeCssValue answers false for an entry
                // without a value.
                if (checkAttributeCssValue(entry, L"color", valueDefinition))
                    accept();
                break;
            case 47:
            case 50:
            case 52:
            case 53:
            case 54:
            case 55:
            case 56:
            case 57:
            case 58: {
                // Indexed by kind less 47, so kind 50 finds "paint-order" and kind 58 "transform".
                // The null places belong to 48, 49 and 51, which have cases of their own; a new
                // kind has to keep this order.
                static const wchar_t *const properties[] = {
                    L"font-variant", nullptr,   nullptr,   L"paint-order", nullptr,      L"clip-path",
                    L"clip",         L"cursor", L"filter", L"font-family", L"font-size", L"transform"};
                if (hasValue && checkAttributeCssValue(entry, properties[kind - 47], valueDefinition))
                    accept();
                break;
            }
            case 51:
            case 59: {
                if (!hasValue)
                    break;
                const int64_t count = wholeNumberList(value);
                // Kind 51 takes one or two numbers, kind 59 any count from one up. The -1 for text
                // left over fails the first test.
                if (count >= 1 && (kind == 59 || count <= 2))
                    accept();
                break;
            }
            case 63:
                if (hasValue && isSvgNumber(value))
                    accept();
                break;
            case 64:
                if (hasValue && isSvgPercentage(value))
                    accept();
                break;
            case 67: {
                ClockValueParser clock;
                if (hasValue && clock.parseClockValue(resolved))
                    accept();
                break;
            }
            case 68: {
                if (!hasValue)
                    break;
                SvgPathParser parser;
                if (parser.parsePathData(resolved)) {
                    accept();
                    break;
                }
                // A broken path is reported at once, at the character where the parser stopped,
                // and not left as a number for the report pass, which would not know the place.
                // The entry stays unaccepted and the next listed type is tried.
                const int32_t id = messageIdIfEnabled(MessageId::checkAttributeValueId);
                StrStore text;
                describePathDataError(parser, text);
                LocStore place;
                entry.fillValueLocationEx(place, parser.getErrorOffset(), 1);
                addMessage(*interpreter, 1, id, 16, 0, text, &place);
                break;
            }
            default:
                // 34, 45, 66 and 69 were the first pass; a kind above 70 never accepts.
                break;
            }
            // Acceptance by a type is taken back when the value needed quotes and has none. The
            // loop then goes on with the next type. Listed words have made this test themselves,
            // as they must know the result to choose their note.
            if (entry.isAccepted() && hasValue) {
                const int32_t unquoted = unquotedValueMessage(*this, entry);
                if (unquoted >= 0)
                    rejectWithNote(entry, unquoted, true);
            }
            entry.addMessageNumbers(notes);
            if (entry.isAccepted())
                break;
        }
        if (!entry.isAccepted() && deferredMime) {
            StrStore trimmed(value);
            trimmed.trimHtmlWhitespace();
            // Current HTML's valid MIME type string has no white space around it; older versions
            // strip it from the value.
            const bool padded = trimmed.length() != length;
            bool wellFormed = true;
            if (padded && isHtml5OrNoDocType(*this)) {
                wellFormed = isValidMimeTypeQuiet(trimmed.getString());
                if (wellFormed)
                    entry.addMessageNumber(MessageId::noteMediaTypeSpaces);
            } else if (isValidMimeTypeQuiet(value)) {
                entry.accepted = 1;
            } else if (isValidMimeTypeQuiet(trimmed.getString())) {
                entry.accepted = 1;
                entry.addMessageNumber(MessageId::noteMediaTypeSpaces);
            } else {
                wellFormed = false;
            }
            // A well-formed type may still be obsolete, deprecated, unofficial and the like.
            if (wellFormed) {
                MediaTypeClass type;
                type.classify(trimmed);
                // Adds a note without changing whether the value is accepted.
                if (type.hasProblem()) {
                    // A script of a type that is not JavaScript is a data block (math/tex,
                    // x-shader/x-vertex, ...), which may be of any type, registered or not.
                    const TagDisAtt *element = tagCursor().tag != nullptr ? tagCursor().tag->tagDis.getAtt(0) : nullptr;
                    const bool dataBlock = type.getMessageId(false) == MessageId::classifyId3 && element != nullptr &&
                                           element->name().equalsNoCase(L"script");
                    if (!dataBlock)
                        entry.addMessageNumber(MessageId::checkAttributeValueId2);
                }
            }
        }
        // These last checks run in turn, each only while nothing has accepted the value. They set
        // the mark directly and push no definition, so tagList2 gains nothing from them.
        if (!entry.isAccepted() && deferredMedia && checkMediaQueryListValue(*this, entry.valueText()))
            entry.accepted = 1;
        if (!entry.isAccepted() && deferredJson && checkJsonText(*this, entry.valueText(), 0x1))
            entry.accepted = 1;
        // With server code expected, a variable such as "#name#" may stand for whatever the
        // attribute wants, unless the list allows the attribute to have no value.
        if (!entry.isAccepted() && hasValue && isOptionSet(ValidatorFlag::serverCodeInDocument) && !listsNoValue &&
            isColdFusionVariable(value, length))
            entry.accepted = 1;
        if (!entry.isAccepted() && (run().flags & kRunTemplateVariables) != 0 && hasTemplateVariable(value, length))
            entry.accepted = 1;
    }
    // Gives a rejected entry its general reason: 89 for a missing value, or the message about
    // quotes if none was given before. Values that broke a constraint come through here as well.
    if (!entry.isAccepted()) {
        if (!hasValue) {
            entry.addMessageNumber(89);
        } else if (!entry.isFlag0x80()) {
            const int32_t unquoted = unquotedValueMessage(*this, entry);
            if (unquoted >= 0)
                rejectWithNote(entry, unquoted, false);
        }
    }
    // The programs run for rejected values too, with the cursor set to this entry beforehand.
    // tagList2 is emptied only after them, so that the next attribute starts with no definitions
    // from this one.
    tagCursor().entryIndex = static_cast<int64_t>(index);
    runAttributeValuePrograms();
    tagList2.clear();
}
