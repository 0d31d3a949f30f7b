// The built-in entries, the data types with their descriptions, value lists for messages and
// the cleaning of unused entries.
#include <iterator>
#include <vector>

#include "config/CfgStore.h"
#include "core/ConsoleMessageBox.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"

namespace {

// Description flags.
constexpr int32_t flagSixDigitHex = 1;
// Each flag is its own bit, so the flags of several types can be merged with a bitwise or and
// tested apart later: 2 and 4 together give 6. A new flag needs the next free bit.
constexpr int32_t flagNotNegative = 2;
constexpr int32_t flagNotZero = 4;

// One row per built-in value entry. Code is what lookups match and what becomes the entry's type,
// while defaultId is the id the entry gets in a default configuration. A negative defaultId, as in
// codes 39 to 61, keeps the row for lookups but out of that configuration. Code 4 has four rows
// with different default ids but the same description and flag, so it doesn't matter which of them
// a search by code finds.
const DataTypeInfo dataTypeTable[] = {
    {1, L"(pos integer)", 4, 1, 6, textRow(TextRow::valueTypePositiveInteger), 0},
    {2, L"(neg integer)", 0, 0, 6, textRow(TextRow::valueTypeNegativeInteger), 0},
    {3, L"(zero)", 2, 1, 6, textRow(TextRow::valueTypeZero), 0},
    {4, L"(string)", 6, 0, 6, textRow(TextRow::valueTypeNonEmptyString), 0},
    {4, L"(string 2)", 9, 1, 6, textRow(TextRow::valueTypeNonEmptyString), 0},
    {4, L"(string 3)", 16, 9, 6, textRow(TextRow::valueTypeNonEmptyString), 0},
    {4, L"(string 4)", 17, 7, 6, textRow(TextRow::valueTypeNonEmptyString), 0},
    {5, L"(six digit HEX)", 5, 1, 6, textRow(TextRow::valueTypeColorRrggbb), flagSixDigitHex},
    {6, L"(integer offset)", 3, 0, 6, textRow(TextRow::valueTypeIntegerOffset), 0},
    {7, L"(percent)", 1, 1, 6, textRow(TextRow::valueTypeNonNegativePercent), 0},
    {8, L"(no value)", 7, 1, 6, textRow(TextRow::valueTypeNoValue), 0},
    {9, L"(ignore value)", 8, 1, 6, nullptr, 0},
    {10, L"(null string)", 10, 0, 6, textRow(TextRow::valueTypeEmptyString), 0},
    {11, L"(alphanum string)", 11, 1, 6, textRow(TextRow::valueTypeAlphanumericString), 0},
    {12, L"(16 color names)", 13, 1, 6, textRow(TextRow::valueTypeBasicColorName), 0},
    {13, L"(Netscape color names)", 15, 1, 6, textRow(TextRow::valueTypeHtml5Css3ColorName), 0},
    {14, L"(integers 1 to 7)", 14, 1, 6, textRow(TextRow::valueTypeIntegerFrom1To7), 0},
    {15, L"(int offset -6 to +6)", 12, 0, 6, textRow(TextRow::valueTypeIntegerOffset6), 0},
    {16, L"(CF six digit HEX)", 18, 0, 6, nullptr, 0},
    {17, L"(Cold Fusion variable)", 19, 0, 6, nullptr, 0},
    {18, L"(single character)", 20, 0, 6, textRow(TextRow::valueTypeSingleCharacter), 0},
    {19, L"(single alphanum wchar_t)", 21, 1, 6, textRow(TextRow::valueTypeSingleAlphanumericCharacter), 0},
    {20, L"(relative width)", 22, 0, 6, textRow(TextRow::valueTypeRelativeWidth), 0},
    {21, L"(UI color names)", 23, 1, 6, textRow(TextRow::valueTypeSystemUiColor), 0},
    {22, L"(URI/URL)", 24, 9, 6, textRow(TextRow::valueTypeUrl), 0},
    {23, L"(boolean-html5)", 25, 7, 5, textRow(TextRow::valueTypeBoolean), 0},
    {24, L"(float-html5)", 26, 7, 6, textRow(TextRow::valueTypeFloatingPointNumber), 0},
    {25, L"(float-pos-html5)", 27, 7, 6, textRow(TextRow::valueTypePositiveFloatingPointNumber), 0},
    {26, L"(float-non-neg-html5)", 28, 7, 6, textRow(TextRow::valueTypeNonNegativeFloatingPointNumber), 0},
    {27, L"(media query list)", 29, 7, 6, textRow(TextRow::valueTypeMediaQueryList), 0},
    {28, L"(int-non-neg-html5)", 30, 7, 6, textRow(TextRow::valueTypeNonNegativeInteger), 0},
    {29, L"(int-html5)", 31, 7, 6, textRow(TextRow::valueTypeInteger), 0},
    {30, L"(JavaScript code)", 32, 7, 6, textRow(TextRow::valueTypeJavascriptCode), 0},
    {31, L"(int-pos-html5)", 33, 7, 6, textRow(TextRow::valueTypePositiveInteger), 0},
    {32, L"(ID ref-single)", 34, 7, 6, textRow(TextRow::valueTypeSingleIdReference), 0},
    {33, L"(ID ref-multi)", 35, 7, 6, textRow(TextRow::valueTypeListSpaceSeparatedIdReferences), 0},
    {34, L"(NOT whitespace)", 36, 7, 6, L"", 0},
    {35, L"(MathML-color)", 37, 7, 6, textRow(TextRow::valueTypeColorHexOrHtml4Name), 0},
    {36, L"(MathML-length)", 38, 7, 6, textRow(TextRow::valueTypeMathmlLength), 0},
    {37, L"(script code)", 39, 7, 6, textRow(TextRow::valueTypeScriptCode), 0},
    {38, L"(MIME type)", 40, 7, 6, textRow(TextRow::valueTypeMediaType), 0},
    {39, L"(URI/URL-non-empty)", -1, 7, 6, textRow(TextRow::valueTypeNonEmptyUrl), 0},
    {40, L"(exp-AngularJS)", -1, 7, 6, textRow(TextRow::valueTypeAngularExpression), 0},
    {41, L"(color-rgb())", -1, 7, 6, textRow(TextRow::valueTypeColorRgb), 0},
    {42, L"(JSON)", -1, 7, 6, textRow(TextRow::valueTypeJsonString), 0},
    {43, L"(CSS-<length>)", -1, 7, 6, textRow(TextRow::valueTypeCssLength), 0},
    {44, L"(CSS-<percentage>)", -1, 7, 6, textRow(TextRow::valueTypeCssPercentage), 0},
    {45, L"(NOT negative)", -1, 7, 6, L"", flagNotNegative},
    {46, L"(CSS-<angle>)", -1, 7, 6, textRow(TextRow::valueTypeCssAngle), 0},
    {47, L"(CSS-<font-variant>)", -1, 7, 6, textRow(TextRow::valueTypeCssFontVariantValue), 0},
    {48, L"(CSS-<color>)", -1, 7, 6, textRow(TextRow::valueTypeCssColor), 0},
    {49, L"(CSS-<url>)", -1, 7, 6, textRow(TextRow::valueTypeCssUrl), 0},
    {50, L"(SVG2-<paint-order>)", -1, 7, 6, textRow(TextRow::valueTypeSvgPaintOrderValue), 0},
    {51, L"(<number-opt-number>)", -1, 7, 6, textRow(TextRow::valueTypeNumberOptionalNumberValue), 0},
    {52, L"(CSS-<clip-path>)", -1, 7, 6, textRow(TextRow::valueTypeCssClipPath), 0},
    {53, L"(CSS-<clip>)", -1, 7, 6, textRow(TextRow::valueTypeCssClipValue), 0},
    {54, L"(CSS-<cursor>)", -1, 7, 6, textRow(TextRow::valueTypeCssCursorValue), 0},
    {55, L"(CSS-<filter>)", -1, 7, 6, textRow(TextRow::valueTypeCssFilterValue), 0},
    {56, L"(CSS-<font-family>)", -1, 7, 6, textRow(TextRow::valueTypeCssFontFamilyValue), 0},
    {57, L"(CSS-<font-size>)", -1, 7, 6, textRow(TextRow::valueTypeCssFontSizeValue), 0},
    {58, L"(CSS-<transform>)", -1, 7, 6, textRow(TextRow::valueTypeCssTransformValue), 0},
    {59, L"(list of <number>s)", -1, 7, 6, textRow(TextRow::valueTypeNumberList), 0},
    {60, L"(feature policy)", -1, 7, 6, textRow(TextRow::valueTypeFeaturePolicy), 0},
    {61, L"(content security policy)", -1, 7, 6, textRow(TextRow::valueTypeContentSecurityPolicy), 0},
    {62, L"(SVG-<integer>)", 41, 7, 6, textRow(TextRow::valueTypeSvgInteger), 0},
    {63, L"(SVG-<number>)", 42, 7, 6, textRow(TextRow::valueTypeSvgNumber), 0},
    {64, L"(SVG-<percentage>)", 43, 7, 6, textRow(TextRow::valueTypeSvgPercentage), 0},
    {65, L"(SVG-<length>)", 44, 7, 6, textRow(TextRow::valueTypeSvgLength), 0},
    {66, L"(NOT zero)", 45, 7, 6, L"", flagNotZero},
    {67, L"(SVG-<clock-value>)", 46, 7, 6, textRow(TextRow::valueTypeSvgClockValue), 0},
    {68, L"(SVG-path data)", 47, 7, 6, textRow(TextRow::valueTypeSvgPathDataString), 0},
    {69, L"(NOT zero 2)", 48, 7, 6, L"", flagNotZero},
    {70, L"(neg percent)", 49, 7, 6, textRow(TextRow::valueTypeNegativePercent), 0},
};

}  // namespace

// Hands out the static table itself, so the caller must not free it, and the row count comes back
// through the reference.
const DataTypeInfo *CfgStore::dataTypes(size_t &count)
{
    count = std::size(dataTypeTable);
    return dataTypeTable;
}

// A linear search that stops at the first match, so code 4 gives the row with defaultId 6. The
// result is null for a code without a row, including 0, which the callers here use for entries
// that stand for their own literal name.
const DataTypeInfo *CfgStore::findDataType(int32_t code)
{
    for (const DataTypeInfo &info : dataTypeTable)
        if (info.code == code)
            return &info;
    return nullptr;
}

// Builds the built-in entries with fixed ids and types. Other methods rely on these types:
// deleteUndefinedCats recognises the undefined category by its type 2, and cleanConfiguration
// spares value entries whose type isn't 0. The result is 0 on every normal return.
int CfgStore::createDefaultConfiguration()
{
    // The reset has to come first, because the entries below claim fixed ids starting at 0.
    reset(0, true);
    addEntry(tagNames, L"(everywhere)", 0, 1, -1, -1, 0);
    addEntry(tagNames, L"(first tag)", 1, 2, -1, -1, 0);
    addEntry(categories, L"(all)", 0, 1, -1, -1, -1);
    addEntry(categories, L"(undefined)", 1, 2, -1, -1, -1);
    addEntry(attributes, L"(ignore all)", 0, 1, 4, -1, 0);
    for (const DataTypeInfo &info : dataTypeTable)
        if (info.defaultId >= 0)
            addEntry(attributeValues, info.name, info.defaultId, info.code, info.value0, info.value1, 0);
    addEntry(attributes, L"(ignore unknown)", -1, 2, 4, -1, 0);
    addEntry(entities, L"(HTML 2.0 entities)", 0, 2, -1, -1, 0);
    addEntry(entities, L"(math, greek entities)", 1, 3, -1, -1, 0);
    addEntry(entities, L"(numeric entities)", 2, 1, -1, -1, 0);
    addEntry(entities, L"(special entities)", 3, 4, -1, -1, 0);
    // This stays after the last addition, so that a freshly built default configuration counts as
    // unmodified.
    setUnmodified(1);
    return 0;
}

// Merges the type's flags into what is already there and clears nothing, so the caller must set
// the variable to a start value. A null pointer or an unknown code changes nothing.
void CfgStore::addDataTypeFlags(int32_t code, int32_t *flags)
{
    if (flags == nullptr)
        return;
    const DataTypeInfo *info = findDataType(code);
    if (info != nullptr)
        *flags |= info->flag;
}

// Replaces the text in out with a readable form of one attribute value and returns the same
// object. When flags is given, the type's bits are added to it.
StrStore &CfgStore::getDataTypeDescription(StrStore &out, int64_t valueId, int32_t *flags)
{
    try {
        out.clear();
        int32_t type = getEntryKind(attributeValues, valueId);
        // Type 0 is a literal value, described by its own name in quotes. It is handled before the
        // table search because no row has code 0.
        if (type == 0) {
            out.appendChar(L'"').append(name(attributeValues, byId, valueId)).appendChar(L'"');
            return out;
        }
        const DataTypeInfo *info = findDataType(type);
        // A row may exist without a description, as for codes 9, 16 and 17. Those take the same
        // path as a code with no row: the text shows the bare number, for example 16, between the
        // two message parts, and no flags are added.
        if (info != nullptr && info->description != nullptr) {
            out.append(info->description);
            addDataTypeFlags(type, flags);
            return out;
        }
        out.append(textRow(TextRow::valueTypeUnknownOpen))
            .appendInt(type)
            .append(textRow(TextRow::valueTypeUnknownClose));
        return out;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::getDataTypeDescriptionFault, e);
    }
}

// Appends one text per id to out without clearing it. Mode 0 uses entry names from table t; modes
// 1 and 2 look the ids up in the attribute values whatever t is, and mode 2 also merges
// overlapping types. Another mode throws, and the handler below passes it on with this method's
// message code.
void CfgStore::describeIds(Table t, const IntStore &ids, StringArrayStore &out, int mode, int32_t *flags)
{
    try {
        // Cleared once here because the steps below only add bits. Whatever the caller had in the
        // variable is lost.
        if (flags != nullptr)
            *flags = 0;
        if (mode == 0) {
            for (uint64_t k = 0; k < ids.size(); k++) {
                const StrStoreInline &entryName = name(t, byId, ids.get(k));
                StrStore text;
                text.appendChar(t == tagNames ? L'<' : L'"').append(entryName).appendChar(t == tagNames ? L'>' : L'"');
                // The name body sets this bit even though no data type is involved. Testing the
                // bit first saves the name comparison once it is set.
                if (flags != nullptr && (*flags & flagSixDigitHex) == 0 && entryName.equals(L"body"))
                    *flags |= flagSixDigitHex;
                out.addString(&text, 1);
            }
            return;
        }
        if (mode != 1 && mode != 2)
            throw Exception(L"2016031000");
        // Mode 2 needs a full pass before writing, since an entry can be made redundant by one
        // that comes later. With types 11, 4, 7 and 70, the first is dropped because a type 4 is
        // present, and the two percent types become a single text, leaving two texts from four
        // ids.
        bool hasString = false;
        int percents = 0;
        if (mode == 2) {
            for (uint64_t k = 0; k < ids.size(); k++) {
                int32_t type = getEntryKind(attributeValues, ids.get(k));
                hasString |= type == 4;
                if (type == 7 || type == 70)
                    percents++;
            }
        }
        bool percentWritten = false;
        for (uint64_t k = 0; k < ids.size(); k++) {
            int32_t type = getEntryKind(attributeValues, ids.get(k));
            StrStore text;
            if (mode == 2 && type == 11 && hasString)
                continue;
            // Merging starts at two percent entries; a lone type 7 or 70 keeps its own more exact
            // description. Skipped entries lose no flags, because the rows for 7, 11 and 70 have
            // none.
            if (mode == 2 && percents >= 2 && (type == 7 || type == 70)) {
                if (percentWritten)
                    continue;
                percentWritten = true;
                text.setString(L"a percent");
            } else {
                getDataTypeDescription(text, ids.get(k), flags);
            }
            out.addString(&text, StringArrayStore::addSkippedIsSuccess);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::describeIdsFault, e);
    }
}

// The names as describeIds lays them out (each before the one it was given after) and join
// joins them ("<a>, <b>, and <c>"; two as "<a> and <b>", or "or"), written straight into the text: an
// element placement message made a heap record of every name in its list.
static void appendNameList(const CfgStore &cfg, CfgStore::Table t, const IntStore &ids, StrStore &out, bool joinWithAnd,
                           int32_t &flags)
{
    try {
        flags = 0;
        const wchar_t open = t == CfgStore::tagNames ? L'<' : L'"', close = t == CfgStore::tagNames ? L'>' : L'"';
        const uint64_t n = ids.size();
        // The index runs backwards through ids, so ids a, b, c in tag names give "<c>, <b>, and
        // <a>". An empty list writes nothing and leaves flags at 0.
        for (uint64_t i = 0; i < n; i++) {
            const StrStoreInline &entryName = cfg.name(t, CfgStore::byId, ids.get(n - 1 - i));
            // The second test keeps a single name free of a conjunction.
            if (i + 1 == n && n > 1)
                out.append(joinWithAnd ? L"and " : L"or ");
            out.appendChar(open).append(entryName).appendChar(close);
            if ((flags & flagSixDigitHex) == 0 && entryName.equals(L"body"))
                flags |= flagSixDigitHex;
            // Two names are parted by a space alone, giving "<b> and <a>"; from three on, each
            // name but the last is followed by a comma, including the one before the conjunction.
            if (i + 1 < n)
                out.append(n == 2 ? L" " : L", ");
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::describeIdsFault, e);
    }
}

// Appends the whole list to out as one phrase. Mode 0 writes names directly, the other modes
// collect texts through describeIds and join them, and mode 2 then ends the sentence and adds
// limits on the value. The ids in extraIds matter in mode 2 only.
void CfgStore::describeIdList(Table t, const IntStore &ids, StrStore &out, int mode, bool joinWithAnd, int32_t *flags,
                              const IntStore *extraIds)
{
    int32_t localFlags = 0;
    if (flags == nullptr)
        flags = &localFlags;
    if (mode == 0) {
        appendNameList(*this, t, ids, out, joinWithAnd, *flags);
        return;
    }
    StringArrayStore texts;
    describeIds(t, ids, texts, mode, flags);
    texts.join(out, joinWithAnd ? 13 : 25);
    if (mode != 2)
        return;
    out.appendChar(L'.');
    // Extra ids add their flags but no text. This must follow describeIds, which resets the flags.
    if (extraIds != nullptr)
        for (uint64_t k = 0; k < extraIds->size(); k++)
            addDataTypeFlags(getEntryKind(attributeValues, extraIds->get(k)), flags);
    // The combined case is tested first, or the second branch would catch it. Extra ids of types
    // 45 and 66 give 2 + 4 = 6 and the combined wording; type 45 alone gives 2 and the shorter
    // one.
    if ((*flags & flagNotNegative) != 0 && (*flags & flagNotZero) != 0)
        out.appendWord(textRow(TextRow::valueTypeNotNegativeOrZero));
    else if ((*flags & flagNotNegative) != 0)
        out.appendWord(textRow(TextRow::valueTypeNotNegative));
}

// Deletes the type 0 entries of one table whose category has type 2, the type given to the
// undefined category, and returns how many went.
int64_t CfgStore::deleteUndefinedCats(Table t)
{
    int64_t deleted = 0;
    int64_t p = 0;
    while (p < getCount(t)) {
        const TagStore *entry = entryAt(t, p);
        if (entry->getType() == 0 && getEntryKind(categories, entry->getCategory()) == 2) {
            // After a deletion p stays put, because the next entry moves into the freed position
            // and would be skipped by a step forward. A failed deletion must leave the loop, since
            // the same entry would otherwise be tried forever.
            if (!deleteTag(t, byPosition, p))
                throw Exception(L"CfgStore::deleteUndefinedCats(): deleteTag() failed");
            deleted++;
        } else {
            p++;
        }
    }
    return deleted;
}

// Collects the ids of attributes that can't be reached from an element, either directly or through
// groups. Ids at or above categoryLimit are not tracked and so are not reported.
void CfgStore::findUnreferencedAttributes(IntStore &out)
{
    expandAllAttributeLists(false);
    std::vector<bool> referenced(categoryLimit, false);
    // Reports whether an id was newly marked, which is what lets the group loop below know when to
    // stop.
    auto mark = [&](const IntStore &ids) {
        bool changed = false;
        for (uint64_t k = 0; k < ids.size(); k++) {
            int32_t id = ids.get(k);
            if (id >= 0 && id < categoryLimit && !referenced[id])
                referenced[id] = changed = true;
        }
        return changed;
    };
    for (int64_t p = 0; p < getCount(tagNames); p++) {
        const TagStore *element = entryAt(tagNames, p);
        mark(element->getList(2));
        mark(element->getList(3));
    }
    // Groups can contain groups in any table order, so one pass isn't enough. If group B is
    // referenced and holds group A, which sits earlier in the table, A is marked in the first pass
    // and its members in the second. Each repeat needs at least one new mark, so the loop ends,
    // even when groups refer to each other.
    for (bool changed = true; changed;) {
        changed = false;
        for (int64_t p = 0; p < getCount(attributes); p++) {
            const TagStore *entry = entryAt(attributes, p);
            if (entry->getType() == groupType && entry->getId() < categoryLimit && referenced[entry->getId()])
                changed |= mark(entry->getList(0));
        }
    }
    out.clear();
    // The result is in ascending id order, and the position test leaves out numbers that no
    // attribute uses.
    for (int32_t id = 0; id < categoryLimit; id++)
        if (!referenced[id] && positionOfId(attributes, id) >= 0)
            out.add(id);
}

// A group's list 0 names attributes, not values, so groups are left out here.
void CfgStore::findUnreferencedAttributeValues(IntStore &out)
{
    std::vector<bool> referenced(categoryLimit, false);
    for (int64_t p = 0; p < getCount(attributes); p++) {
        const TagStore *entry = entryAt(attributes, p);
        if (entry->getType() == groupType)
            continue;
        const IntStore &ids = entry->getList(0);
        for (uint64_t k = 0; k < ids.size(); k++)
            if (ids.get(k) >= 0 && ids.get(k) < categoryLimit)
                referenced[ids.get(k)] = true;
    }
    // Clearing matters because cleanConfiguration passes in the list that still holds attribute
    // ids, which would otherwise be taken for value ids.
    out.clear();
    for (int32_t id = 0; id < categoryLimit; id++)
        if (!referenced[id] && positionOfId(attributeValues, id) >= 0)
            out.add(id);
}

// Asks first, then deletes in three stages: entries of undefined categories, unreferenced
// attributes, unreferenced values. False means either that the user declined or that a deletion
// failed; an exception from the first stage goes through to the caller.
bool CfgStore::cleanConfiguration(void *owner)
{
    noteChange();
    StrStore question(textRow(TextRow::configCleanQuestion));
    if (consoleMessageBoxStr(owner, question, L"Quillmark: Clean Configuration?", kBoxQuestion, L"Clean configuration?",
                             nullptr) == 7)
        return false;
    // Indexed by the Table value, so the later stages add to the counts of the first one, and the
    // table constants must stay within 0 to 4.
    int64_t counts[5] = {};
    for (int t = 0; t < 5; t++)
        counts[t] = deleteUndefinedCats(static_cast<Table>(t));

    bool failed = false;
    IntStore unused;
    findUnreferencedAttributes(unused);
    for (uint64_t k = 0; k < unused.size() && !failed; k++) {
        int32_t type = getEntryKind(attributes, unused.get(k));
        // Unreferenced attributes go only if their type is 0 or above 99. This keeps built-in
        // entries such as the one for ignoring all, which has type 1.
        if (type != 0 && type <= 99)
            continue;
        // Deleting by id keeps the collected list valid while positions shift.
        if (deleteTag(attributes, byId, unused.get(k)))
            counts[attributes]++;
        else
            failed = true;
    }
    // Runs after the attribute stage on purpose: a value used only by an attribute just deleted
    // now counts as unreferenced too.
    findUnreferencedAttributeValues(unused);
    for (uint64_t k = 0; k < unused.size() && !failed; k++) {
        // Only literal values are removed. Data type entries have codes from 1 up and stay, even
        // when no attribute uses them.
        if (getEntryKind(attributeValues, unused.get(k)) != 0)
            continue;
        if (deleteTag(attributeValues, byId, unused.get(k)))
            counts[attributeValues]++;
        else
            failed = true;
    }
    // The first failure ends both loops. Nothing here puts back what was deleted before it, and
    // the counts are not reported.
    if (failed) {
        consoleMessageBoxStr(owner, StrStore(textRow(TextRow::configCleanFailed)), L"Quillmark: Cleaning Results",
                             kBoxError, L"Error!", nullptr);
        return false;
    }
    StrStore report;
    report.appendLong(counts[tagNames]).append(textRow(TextRow::configCleanTagNamesDeleted));
    report.appendLong(counts[attributes]).append(textRow(TextRow::configCleanAttributesDeleted));
    report.appendLong(counts[attributeValues]).append(textRow(TextRow::configCleanAttributeValuesDeleted));
    report.appendLong(counts[entities]).append(textRow(TextRow::configCleanEntitiesDeleted));
    consoleMessageBoxStr(owner, report, L"Quillmark: Cleaning Results", kBoxInformation, L"Success!", nullptr);
    return true;
}
