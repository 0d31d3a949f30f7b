// Programs 77, 86 and 87: whether a table looks like a layout table, notes on class values, and
// the ids a cell's headers attribute names against the header cells of its own table.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "checks/programs/CheckKit.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/ListTableImagePrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "css/db/StylePropertyNames.h"
#include "engine/CheckReport.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/TextUtils.h"

namespace {

using checks::attributeOf;
using checks::isNamed;
using checks::nameOf;

using checks::CurrentTag;

// Three entry points share the helpers here. One tests the attributes of the current tag and
// stores a yes or no in an interpreter variable; another reports on the current tag's class value.
// The third works on a finished table node: it gathers the cells' headers attributes, indexes the
// ids of the th cells, then looks up each space-separated reference in that index. Both of its
// walks go through the same cell visitor, so references and ids come from the same set of cells.
std::wstring trimmed(const StrStore &value)
{
    StrStore copy(value);
    copy.trimHtmlWhitespace();
    return std::wstring(copy.getString(), copy.length());
}

bool containsLayoutWord(const TagDisAtt *attribute)
{
    if (attribute == nullptr)
        return false;
    // The search gives a position, so 0 is a hit: "layout-main" matches at its very start, as does
    // "PageLayout" further in.
    const wchar_t *value = attribute->resolvedValue().getString();
    return findStringNoCase(value, L"layout") >= 0 || findStringNoCase(value, L"gestaltung") >= 0;
}

// A missing attribute is not zero. The comparison is on text after trimming, so " 0 " passes while
// "0px" and "00" do not.
bool isZero(const TagDisAtt *attribute)
{
    return attribute != nullptr && trimmed(attribute->resolvedValue()) == L"0";
}

// Any one sign is enough, and the first that holds ends the test. The words may appear anywhere in
// id or summary, but role has to equal "presentation" as a whole, ignoring case.
bool isLayoutTable(TagClass &tag)
{
    if (containsLayoutWord(attributeOf(tag, L"id")))
        return true;
    if (containsLayoutWord(attributeOf(tag, L"summary")))
        return true;
    const TagDisAtt *role = attributeOf(tag, L"role");
    if (role != nullptr && role->resolvedValue().equalsNoCase(L"presentation"))
        return true;
    if (isZero(attributeOf(tag, L"border")))
        return true;
    // Spacing and padding count as a pair: cellspacing="0" without a zero cellpadding leaves the
    // table a data table.
    return isZero(attributeOf(tag, L"cellspacing")) && isZero(attributeOf(tag, L"cellpadding"));
}

// The ids of the table's own header cells, first occurrences in document order.
class HeaderIds {
public:
    explicit HeaderIds(const ZrNodeClass &table)
    {
        forEachOwnCell(table, [this](const ZrNodeClass &cell) {
            if (!isNamed(&cell, L"th"))
                return;
            NodeAttributeClass *id = cell.findAttributeNoCaseWcs(L"id", 0);
            const StrStore *value = id != nullptr ? id->getValue() : nullptr;
            if (value == nullptr)
                return;
            std::wstring key(value->getString(), value->length());
            // The set answers lookups and the vector keeps the order for the message. A repeated
            // id fails the insert and so is listed once.
            if (known.insert(key).second)
                ordered.push_back(std::move(key));
        });
    }

    bool holds(const std::wstring &id) const { return known.count(id) != 0; }
    bool empty() const { return ordered.empty(); }

    // Builds the quoted list for the message: one id gives "a", two give "a" and "b", three give
    // "a", "b", and "c". With no ids the result is empty.
    StrStore joined() const
    {
        StrStore out;
        for (size_t i = 0; i < ordered.size(); i++) {
            if (i > 0)
                out.append(ordered.size() == 2 ? L" " : L", ");
            if (i > 0 && i + 1 == ordered.size())
                out.append(L"and ");
            out.append(L"\"").append(ordered[i].c_str()).append(L"\"");
        }
        return out;
    }

    // The td and th cells below the table in document order, not entering nested tables,
    // math or svg.
    template <typename Visit>
    static void forEachOwnCell(const ZrNodeClass &table, Visit visit)
    {
        const auto nestedOrForeign = [](const ZrNodeClass &element) {
            return isNamed(&element, L"table") || isNamed(&element, L"math") || isNamed(&element, L"svg");
        };
        checks::forEachElementBelow(table, nestedOrForeign, [&visit](const ZrNodeClass &element) {
            if (isNamed(&element, L"td") || isNamed(&element, L"th"))
                visit(element);
            // True keeps the walk going, so every own cell is visited.
            return true;
        });
    }

private:
    std::unordered_set<std::wstring> known;
    std::vector<std::wstring> ordered;
};

// Each missing id in the attribute gets its own report, placed at the attribute's name. The lookup
// is case-sensitive, so "Col1" does not find a th with id "col1".
void checkHeadersReference(InterpreterW &interpreter, NodeAttributeClass &headers, const HeaderIds &ids)
{
    const StrStore *value = headers.getValue();
    if (value == nullptr)
        return;
    const StrStore &name = headers.name;
    LocStore place;
    headers.getNameLocation(place);
    forEachSpaceSeparated(value->getString(), value->length(), [&](const wchar_t *first, size_t count) {
        const std::wstring part(first, count);
        if (ids.holds(part))
            return;
        // The list is built after a lookup fails, so tables whose references all resolve never pay
        // for it.
        const StrStore known = ids.joined();
        report(interpreter, CheckMessage::headersReferenceMissing, place.isValid() ? &place : nullptr,
               {.text1 = part.c_str(), .text2 = name.getString(), .text3 = known.getString()},
               {ids.empty() ? L"links-no-ids" : L"valid-ids"});
    });
}

// True for an empty value too, as the loop then finds nothing to reject; the caller tells the two
// cases apart with isEmpty.
bool isHtmlSpaceOnly(const StrStore &value)
{
    for (size_t i = 0; i < value.length(); i++)
        if (!isHtmlWhitespace(value.getString()[i]))
            return false;
    return true;
}

bool isCssPropertyName(const std::wstring &text)
{
    return isStylePropertyName(text.c_str(), StylePropertyNameOption::stripPrefix);
}

}  // namespace

namespace checks {

int64_t runProgram77(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (current.tag == nullptr)
        return 0;
    const bool layout = isLayoutTable(*current.tag);
    // Stored as 1 or 0. Without a current tag this is not reached and the variable keeps its
    // earlier value.
    interpreter.getVariables().findOrAdd(L"islayouttable")->value.setInt(static_cast<int64_t>(layout));
    return 0;
}

int64_t runProgram87(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    // The table is looked for as the last child of the current node, and its cells must already be
    // in the tree.
    ZrNodeClass *table = engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
    if (!isNamed(table, L"table"))
        return 0;
    std::vector<NodeAttributeClass *> references;
    HeaderIds::forEachOwnCell(*table, [&references](const ZrNodeClass &cell) {
        if (NodeAttributeClass *headers = checks::attributeNoCase(cell, L"headers"))
            references.push_back(headers);
    });
    // A table without headers attributes stops here, before the second walk that indexes ids.
    if (references.empty())
        return 0;
    HeaderIds own(*table);
    for (NodeAttributeClass *headers : references)
        checkHeadersReference(interpreter, *headers, own);
    return 0;
}

int64_t runProgram86(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    TagDisAtt *attribute = current.attribute(L"class");
    if (attribute == nullptr)
        return 0;
    // Counted before the tests below, so empty values and values with server code also count as a
    // use of class.
    incrementMsgCount(interpreter, SymbolName(L"classattusedcount"));
    if (attribute->hasServerCode() == 1)
        return 0;
    const StrStore &value = attribute->resolvedValue();
    const wchar_t *name = attribute->writtenName().getString();
    // Found only for a report: most class attributes raise none.
    LocStore place;
    // The returned pointer refers to the local place, which each call fills again, so it is good
    // for reports made within this function.
    auto at = [&place, attribute]() {
        attribute->fillValueLocation(place);
        return &place;
    };
    if (isHtmlSpaceOnly(value)) {
        // The first five such attributes are reported; later ones still raise the counter.
        if (incrementMsgCount(interpreter, L"class_att_empty_oronlyspaces_msgcount") > 5)
            return 0;
        report(interpreter, CheckMessage::classAttributeEmpty, at(), {.text1 = name},
               {value.isEmpty() ? L"empty" : L"spaces"});
        return 0;
    }
    interpreter.setValueString(23, value);
    const std::wstring_view text(value.getString(), value.length());
    const size_t first = text.find_first_not_of(L" \t\n\f\r");
    if (first != std::wstring::npos && text[first] == L'.') {
        // Cuts the value down to its first name: " .nav main" becomes ".nav".
        std::wstring word = trimmed(value);
        const size_t space = word.find(L' ');
        if (space != std::wstring::npos)
            word.resize(space);
        // The cut above looks for a space character alone, so a tab or line break can remain, as
        // in ".a" and "b" joined by a tab. Such a word is not reported.
        bool blank = false;
        for (wchar_t c : word)
            blank = blank || isHtmlWhitespace(c);
        // A lone period has no name after it and is passed over. The counter comes last in the
        // condition, so it rises only for words that qualify. For ".nav" the report carries ".nav"
        // and, one character on, "nav".
        if (word.size() >= 2 && !blank &&
            incrementMsgCount(interpreter, L"class_att_classname_starts_period_intended_warn_msgcount") <= 5) {
            report(interpreter, CheckMessage::classNameBeginsWithPeriod, at(),
                   {.text1 = word.c_str(), .text2 = word.c_str() + 1});
        }
    }
    // The search starts at the second character, so a leading colon is no sign of a style. In
    // "color: red" the colon is at 5 and "color" is tested as a property name; in "box color:red"
    // the tested text is "box color", taken whole.
    const size_t colon = text.size() > 1 ? text.find(L':', 1) : std::wstring::npos;
    if (colon != std::wstring::npos) {
        StrStore before(std::wstring(text.substr(0, colon)).c_str());
        before.trimHtmlWhitespace();
        if (isCssPropertyName(std::wstring(before.getString(), before.length()))) {
            report(interpreter, CheckMessage::classHoldsStyle, at(), {.text1 = name});
        }
    }
    return 0;
}

}  // namespace checks
