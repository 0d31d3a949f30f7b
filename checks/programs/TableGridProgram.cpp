// Program 34: the table just closed, laid out as a grid the way a browser counts cells (row
// groups, rows, cells, colspan, rowspan and column markup). Reports rows of different widths,
// rows without cells, row spans past their row group, and columns that column markup or a
// spanning cell establishes but in which no cell begins.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "api/StructureStore.h"
#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/ElementWalk.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "text/TextUtils.h"

namespace {

using checks::isNamed;
using checks::nameOf;

// The line of the tag's name, used where a message names a second place, such as a row group or
// the rows in the summary.
int64_t lineOf(const ZrNodeClass &node)
{
    LocStore place;
    node.getTagNameLocation(place);
    return place.getLine();
}

// The integer of an attribute: leading digits after an optional sign; -1 when the attribute is
// absent or has no digits, as a value that does not parse counts as no value (rowspan="" is one
// row, not the rest of the group). Long digit runs saturate.
int64_t integerAttribute(const ZrNodeClass &node, const wchar_t *name, NodeAttributeClass **found = nullptr)
{
    NodeAttributeClass *attribute = node.findAttributeNoCaseWcs(name, 0);
    // Set before the early returns, so the caller gets the attribute even when its value does not
    // parse, and null when it is absent.
    if (found != nullptr)
        *found = attribute;
    if (attribute == nullptr)
        return -1;
    const StrStore *value = attribute->getValue();
    if (value == nullptr)
        return -1;
    const wchar_t *p = value->getString();
    while (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\f' || *p == L'\r')
        p++;
    bool negative = false;
    // The sign is consumed here, so a lone "-" then fails the digit test and gives -1. A written
    // "-1" gives -1 as well; callers treat every negative result as no usable value.
    if (*p == L'-' || *p == L'+')
        negative = *p++ == L'-';
    if (*p < L'0' || *p > L'9')
        return -1;
    int64_t n = 0;
    // The bound leaves room for a last digit of 9, so the multiplication cannot overflow. Once n
    // is INT64_MAX it stays above the bound and further digits keep it there. Reading stops at the
    // first other character, so "3px" gives 3.
    for (; *p >= L'0' && *p <= L'9'; p++)
        n = n > (INT64_MAX - 9) / 10 ? INT64_MAX : n * 10 + (*p - L'0');
    return negative ? -n : n;
}

// "1 column", "3 columns".
StrStore columns(int64_t n)
{
    // Zero takes the "many" wording, as in "0 columns".
    return composeCheckMessage(CheckMessage::tableColumnCount, {.int1 = n}, {n == 1 ? L"one" : L"many"}, false);
}

StrStore number(int64_t n)
{
    StrStore out;
    out.appendLongLong(n);
    return out;
}

// The budget ran out: nothing more is reported for the table.
struct GridLimit {};

// What one message about a column without cells costs in the budget that spend() counts, where
// marking a cell in one row costs 1.
constexpr uint64_t kMarksPerMessage = 1000;

// A cell with colspan above 1 and the columns it covers, counted from 0, with after one past the
// last. A colspan of 3 in a row that already has 2 columns gives first 2 and after 5.
struct SpanningCell {
    ZrNodeClass *cell;
    int64_t first;
    int64_t after;
};

// The columns one col or colgroup element establishes, in the same half-open form. Entries join
// without gaps: first equals the after of the entry before it.
struct MarkupEntry {
    int64_t first;
    int64_t after;
    ZrNodeClass *element;
};

// The grid's lists. The program runs at every table's end, so a run keeps one set and clears
// it for each table.
struct GridLists {
    // Columns counted so far for each row. A row span writes to rows below the current one, so
    // during the walk this can be longer than rowElements.
    std::vector<int64_t> rowWidths;
    std::vector<ZrNodeClass *> rowElements;
    // One flag for each column, not for each cell: 1 once a cell in some row has been marked as
    // beginning there.
    std::vector<uint8_t> cellStarts;
    std::vector<SpanningCell> spanning;
    std::vector<MarkupEntry> markup;

    // Clearing a vector keeps its capacity, which is what makes reuse worthwhile: the next table
    // of similar size needs no new allocation.
    void clear()
    {
        rowWidths.clear();
        rowElements.clear();
        cellStarts.clear();
        spanning.clear();
        markup.clear();
    }
    // What a large table grew is not held for the rest of the run.
    bool large() const
    {
        // Counted in entries of each list, not in bytes. Capacity is tested rather than size
        // because capacity is the memory that stays held after clear().
        constexpr size_t kKept = 1024;
        return rowWidths.capacity() > kKept || rowElements.capacity() > kKept || cellStarts.capacity() > kKept ||
               spanning.capacity() > kKept || markup.capacity() > kKept;
    }
};

// The thread's kept lists, or fresh ones when a table is checked while another one's check is
// under way on the same thread (a message handler that runs a check of its own).
class GridListsLease {
public:
    // Here lists is bound to own before own is constructed, as members are initialised in the
    // order they are declared. That is allowed for a reference as long as the contents are not
    // touched before the body, where both exist.
    GridListsLease() : lists(kept().inUse ? own : kept().lists)
    {
        if (&lists == &kept().lists)
            kept().inUse = true;
        lists.clear();
    }
    // Only the lease that took the kept lists may give them back. A nested lease returns early;
    // otherwise it would clear inUse while the outer check still works on those lists.
    ~GridListsLease()
    {
        if (&lists != &kept().lists)
            return;
        // Assigning a fresh set frees the grown storage, which clear() would not do.
        if (lists.large())
            lists = GridLists{};
        kept().inUse = false;
    }
    // A copy would refer to the same lists and release them a second time.
    GridListsLease(const GridListsLease &) = delete;
    GridListsLease &operator=(const GridListsLease &) = delete;

    GridLists &lists;

private:
    struct Kept {
        GridLists lists;
        bool inUse = false;
    };
    // One set for each thread, so no locking is needed; inUse guards just against nested use on
    // the same thread.
    static Kept &kept()
    {
        thread_local Kept held;
        return held;
    }
    GridLists own;
};

// Serves one table: build() walks the markup and fills the lists, then report() compares what was
// gathered. The counters are never reset and the lists are expected to be empty at the start, so
// an instance must not be used for a second table.
class TableModel {
public:
    TableModel(InterpreterW &interpreter, ValEngine &engine, ZrNodeClass &table, GridLists &lists)
        : in(interpreter), engine(engine), table(table), rowWidths(lists.rowWidths), rowElements(lists.rowElements),
          cellStarts(lists.cellStarts), spanning(lists.spanning), markup(lists.markup)
    {}

    // False when the table is not examined (a row directly inside the table).
    bool build()
    {
        for (uint64_t k = 0; k < table.getChildCount(); k++) {
            ZrNodeClass *child = table.getChild(static_cast<int64_t>(k));
            if (child == nullptr || !child->isElement())
                continue;
            const wchar_t *name = nameOf(*child);
            if (equalsNoCase(name, L"colgroup")) {
                // Column markup counts only before the first row. The test looks at rows, not row
                // groups, so a colgroup after an empty tbody still adds columns.
                if (rowElements.empty() && rowWidths.empty())
                    addColgroupColumns(*child);
            } else if (equalsNoCase(name, L"thead") || equalsNoCase(name, L"tbody") || equalsNoCase(name, L"tfoot")) {
                // Groups are taken in document order: a tfoot written before the tbody gives the
                // earlier grid rows.
                walkRowGroup(*child);
            } else if (equalsNoCase(name, L"tr")) {
                // Messages that earlier row groups gave during the walk, about empty rows or long
                // row spans, have already gone out; only the comparisons in report() are skipped.
                return false;
            }
        }
        return true;
    }

    // The order matters: compareRowWidths sets uneven, which decides on the summary, and
    // checkTableRowCount relies on the markup columns having been examined before it. Inside the
    // class this name hides the free function, hence the ::report calls.
    void report()
    {
        compareRowWidths();
        if (markupColumns >= 1)
            checkTableRowWidth();
        if (uneven)
            summary();
        checkTableRowCount();
    }

private:
    // Every step whose size the page decides pays here before it runs, so large spans cannot cost
    // unbounded time or memory. Going past the limit throws GridLimit, which runProgram34 catches.
    void spend(uint64_t work)
    {
        marks += work;
        if (marks > checks::kTableGridMarkLimit)
            throw GridLimit{};
    }

    void addSpanColumns(NodeAttributeClass &span, ZrNodeClass &element)
    {
        // The outline keeps an attribute written without a value as an empty one.
        const StrStore *value = span.getValue();
        if ((span.kind & 1) != 0 || value == nullptr || value->isEmpty())
            return;
        int64_t n = integerAttribute(element, span.name.getString());
        if (n < 1 || n > 1000)
            n = 1;
        addMarkup(n, element);
    }

    // Columns are numbered on from the last entry: a col without span and then one with span="3"
    // give the entries 0 to 1 and 1 to 4, and markupColumns becomes 4.
    void addMarkup(int64_t columns, ZrNodeClass &element)
    {
        spend(static_cast<uint64_t>(columns));
        markup.push_back({markupColumns, markupColumns + columns, &element});
        markupColumns += columns;
    }

    void addColgroupColumns(ZrNodeClass &colgroup)
    {
        if (NodeAttributeClass *span = colgroup.findAttributeNoCaseWcs(L"span", 0)) {
            addSpanColumns(*span, colgroup);
            return;
        }
        bool anyCol = false;
        for (uint64_t k = 0; k < colgroup.getChildCount(); k++) {
            ZrNodeClass *col = colgroup.getChild(static_cast<int64_t>(k));
            if (!isNamed(col, L"col"))
                continue;
            anyCol = true;
            if (NodeAttributeClass *span = col->findAttributeNoCaseWcs(L"span", 0))
                addSpanColumns(*span, *col);
            else
                addMarkup(1, *col);
        }
        // A colgroup with neither span nor col children still stands for one column.
        if (!anyCol)
            addMarkup(1, colgroup);
    }

    void walkRowGroup(ZrNodeClass &group)
    {
        messageGroup = &group;
        // The rows are counted before any is examined, because a rowspan has to be measured
        // against the rows still to come in its group.
        int64_t rows = 0;
        for (uint64_t k = 0; k < group.getChildCount(); k++)
            if (isNamed(group.getChild(static_cast<int64_t>(k)), L"tr"))
                rows++;
        rowsInGroup = rowsLeftInGroup = rows;
        rowNumberInGroup = 0;
        for (uint64_t k = 0; k < group.getChildCount(); k++) {
            ZrNodeClass *row = group.getChild(static_cast<int64_t>(k));
            if (isNamed(row, L"tr"))
                checkCellSpans(*row);
        }
    }

    // The column must not be negative, as it becomes an index. Columns skipped by the growth start
    // out as 0, that is, without a beginning cell.
    void markStart(int64_t column)
    {
        const size_t at = static_cast<size_t>(column);
        if (cellStarts.size() <= at)
            cellStarts.resize(at + 1, 0);
        cellStarts[at] = 1;
    }

    // A column past the end of the list was never marked, so the answer is false rather than a
    // read outside it.
    bool startsAt(int64_t column) const
    {
        return column >= 0 && static_cast<size_t>(column) < cellStarts.size() && cellStarts[column] != 0;
    }

    void checkCellSpans(ZrNodeClass &row)
    {
        // The counters move before the cells are read. From here on rowsLeftInGroup means the rows
        // below this one, so rowsLeftInGroup + 1 is the most rows a cell here can cover.
        rowsSeen++;
        rowsLeftInGroup--;
        rowNumberInGroup++;
        const int64_t gridRow = rowsSeen - 1;
        // Row spans from above may have created this entry already. It is only added when missing,
        // so the columns they gave the row are kept.
        if (static_cast<int64_t>(rowWidths.size()) < rowsSeen)
            rowWidths.resize(static_cast<size_t>(rowsSeen), 0);
        if (static_cast<int64_t>(rowElements.size()) < rowsSeen)
            rowElements.resize(static_cast<size_t>(rowsSeen));
        rowElements[static_cast<size_t>(gridRow)] = &row;
        int64_t cells = 0;
        for (uint64_t k = 0; k < row.getChildCount(); k++) {
            ZrNodeClass *cell = row.getChild(static_cast<int64_t>(k));
            if (!isNamed(cell, L"td") && !isNamed(cell, L"th"))
                continue;
            cells++;
            int64_t colspan = integerAttribute(*cell, L"colspan");
            if (colspan < 1 || colspan > 1000)
                colspan = 1;
            // Taken by value before the loop below adds to the row, since the spanning entry needs
            // the width from before this cell. It includes the columns that cells from rows above
            // reach into this row.
            const int64_t width = rowWidths[static_cast<size_t>(gridRow)];
            // A cell of one column begins in the only column it covers, so it cannot leave a
            // column without a beginning cell and need not be kept.
            if (colspan > 1)
                spanning.push_back({cell, width, width + colspan});
            NodeAttributeClass *rowspanAttribute = nullptr;
            int64_t rowspan = integerAttribute(*cell, L"rowspan", &rowspanAttribute);
            // A written 0 means the rest of the group: in the second of four rows rowsLeftInGroup
            // is 2, so the cell covers 3 rows. A missing or unreadable value arrives as -1 and
            // becomes 1.
            if (rowspan == 0)
                rowspan = rowsLeftInGroup + 1;
            else if (rowspan < 0)
                rowspan = 1;
            else if (rowspan > 65534)
                rowspan = 65534;
            // A cell may not leave its row group, so the span is cut to the rows that exist, which
            // also keeps rowWidths from growing past the group. With rowspan="5" in the last row
            // but one, the cell covers 2 rows and the attribute is reported.
            if (rowspan > rowsLeftInGroup + 1) {
                rowspan = rowsLeftInGroup + 1;
                if (rowspanAttribute != nullptr)
                    rowspanTooLong(*rowspanAttribute);
            }
            // Paid before the resize and the loop, both of which grow with rowspan.
            spend(static_cast<uint64_t>(rowspan));
            // The row count up to the cell's last row: in the third row of the table a rowspan of
            // 2 needs 4 entries.
            const size_t needed = static_cast<size_t>(rowsSeen + rowspan - 1);
            if (rowWidths.size() < needed)
                rowWidths.resize(needed, 0);
            // Each covered row gets the cell at its own current width, and then grows by colspan.
            // The reference into rowWidths stays valid because markStart can resize only
            // cellStarts.
            for (int64_t r = gridRow; r < gridRow + rowspan; r++) {
                int64_t &rowWidth = rowWidths[static_cast<size_t>(r)];
                markStart(rowWidth);
                rowWidth += colspan;
            }
        }
        // The count rises just for rows without cells, and the first five in the table are
        // reported. A row filled wholly by spans from above counts as empty too, since it has no
        // cell of its own.
        if (cells == 0 && ++emptyRows <= 5) {
            const StrStore group = describeRowGroup(*messageGroup);
            LocStore place;
            row.getTagNameLocation(place);
            ::report(in, CheckMessage::tableRowWithoutCells, &place,
                     {.text1 = group.getString(), .int1 = rowNumberInGroup});
        }
    }

    // The table model errors are current HTML's: the older versions' definitions leave these
    // tables valid, so there they are a warning.
    void tableModelError(CheckMessage error, CheckMessage warning, const LocStore &place, const CheckArgs &args,
                         CheckParts parts = {})
    {
        ::report(in, isHtml5OrNoDocType(engine) ? error : warning, &place, args, parts);
    }

    // Must run while the row's counters are current: the number in the message, rowsLeftInGroup +
    // 1, is how many rows the cell could have covered.
    void rowspanTooLong(NodeAttributeClass &attribute)
    {
        const StrStore group = describeRowGroup(*messageGroup);
        LocStore place;
        attribute.getNameLocation(place);
        tableModelError(CheckMessage::tableRowspanPastGroup, CheckMessage::tableRowspanPastGroupWarning, place,
                        {.text1 = attribute.name.getString(), .text2 = group.getString(), .int1 = rowsLeftInGroup + 1});
    }

    static StrStore describeRowGroup(const ZrNodeClass &group)
    {
        const StrStore name(nameOf(group));
        // The implied wording carries no line number, unlike the one for a written group.
        if (group.isFlag80())
            return composeCheckMessage(CheckMessage::tableRowGroup, {.text1 = name.getString()}, {L"implied"}, false);
        return composeCheckMessage(CheckMessage::tableRowGroup, {.text1 = name.getString(), .int1 = lineOf(group)},
                                   {L"written"}, false);
    }

    ZrNodeClass *rowElement(size_t row) const { return row < rowElements.size() ? rowElements[row] : nullptr; }

    void compareRowWidths()
    {
        if (rowWidths.size() < 2)
            return;
        // The first row sets the measure, even if it is the odd one out; the summary looks for the
        // majority width instead.
        const int64_t reference = rowWidths[0];
        int64_t shown = 0;
        for (size_t r = 0; r < rowWidths.size(); r++) {
            const int64_t width = rowWidths[r];
            if (width == reference)
                continue;
            // Set before the limit of ten messages applies, so the summary follows however many
            // rows were shown.
            uneven = true;
            ZrNodeClass *tr = rowElement(r);
            if (tr == nullptr || ++shown > 10)
                continue;
            const StrStore rowColumns = columns(width), firstColumns = columns(reference);
            LocStore place;
            tr->getTagNameLocation(place);
            ::report(in, CheckMessage::tableRowWidthUnlikeFirst, &place,
                     {.text1 = rowColumns.getString(), .text2 = firstColumns.getString()},
                     {width < reference ? L"less" : L"more"});
        }
    }

    void checkColumnCellStarts(ZrNodeClass &element, int64_t first, int64_t after)
    {
        // The range can be empty or reversed, as checkTableRowCount may raise first above after.
        // Without the test the negative difference would turn into a huge unsigned number and use
        // up the budget at once.
        if (after > first)
            spend(static_cast<uint64_t>(after - first));
        for (int64_t c = first; c < after; c++) {
            if (startsAt(c))
                continue;
            // A message costs far more than a mark: a small page of wide spanning cells must not
            // yield millions of them.
            spend(kMarksPerMessage);
            const StrStore name(nameOf(element));
            LocStore place;
            element.getTagNameLocation(place);
            // Columns count from 0 inside the class and from 1 in messages, hence c + 1.
            tableModelError(CheckMessage::tableColumnWithoutCells, CheckMessage::tableColumnWithoutCellsWarning, place,
                            {.text1 = name.getString(), .int1 = c + 1});
        }
    }

    void checkColumnsWithoutCells()
    {
        widestRow = 0;
        for (int64_t width : rowWidths)
            widestRow = std::max(widestRow, width);
        for (const MarkupEntry &entry : markup) {
            // Markup that fits within the widest row is checked column by column. An entry
            // reaching past it gets a single message for the whole entry.
            if (widestRow >= entry.after) {
                checkColumnCellStarts(*entry.element, entry.first, entry.after);
                continue;
            }
            const StrStore name(nameOf(*entry.element)), first = number(entry.first + 1), widest = columns(widestRow);
            // The arguments hold pointers into name, first and widest, so these must be named
            // variables that live until the report. As after is one past the last column counted
            // from 0, it is also the last column counted from 1: an entry from 2 to 5 is told as
            // columns 3 to 5.
            const CheckArgs args{.text1 = name.getString(),
                                 .text2 = first.getString(),
                                 .text3 = widest.getString(),
                                 .int1 = entry.after};
            LocStore place;
            entry.element->getTagNameLocation(place);
            tableModelError(CheckMessage::tableMarkupColumnsPastRows, CheckMessage::tableMarkupColumnsPastRowsWarning,
                            place, args,
                            {entry.after - entry.first == 1 ? L"one" : L"many", widestRow == 0 ? L"none" : L"only"});
        }
    }

    void checkTableRowWidth()
    {
        checkColumnsWithoutCells();
        // Two counts, so that ten narrow rows do not use up the messages for wide ones; each kind
        // stops after ten.
        int64_t narrower = 0, wider = 0;
        for (size_t r = 0; r < rowWidths.size(); r++) {
            ZrNodeClass *tr = rowElement(r);
            const int64_t width = rowWidths[r];
            if (tr == nullptr || width == markupColumns)
                continue;
            const bool less = width < markupColumns;
            if (++(less ? narrower : wider) > 10)
                continue;
            const StrStore rowColumns = columns(width), markupColumnCount = columns(markupColumns);
            const CheckArgs args{.text1 = rowColumns.getString(), .text2 = markupColumnCount.getString()};
            LocStore place;
            tr->getTagNameLocation(place);
            // No table model error in current HTML either: a wider row adds columns its own cells
            // begin in, and a column no row begins a cell in has its own error above.
            ::report(in,
                     less ? CheckMessage::tableRowNarrowerThanMarkupWarning
                          : CheckMessage::tableRowWiderThanMarkupWarning,
                     &place, args);
        }
    }

    static StrStore summaryItem(const wchar_t *part, int64_t n)
    {
        return composeCheckMessage(CheckMessage::tableSummaryItem, {.int1 = n}, {part}, false);
    }

    // Stops as soon as needed rows are found, so a common width does not cost a full pass.
    bool isMajorityRowWidth(int64_t width, size_t needed) const
    {
        size_t count = 0;
        for (int64_t w : rowWidths)
            if (w == width && ++count >= needed)
                return true;
        return false;
    }

    void summary()
    {
        const size_t rows = rowWidths.size();
        const int64_t count = static_cast<int64_t>(rows);
        LocStore place;
        table.getTagNameLocation(place);
        // More than half: 3 of 4 rows, or 3 of 5. At most one width can reach that, so the first
        // one found is the answer.
        const size_t needed = rows / 2 + 1;
        std::vector<int64_t> tried;
        bool found = false;
        int64_t majority = 0;
        // At most six different widths are tried, which bounds the passes over the rows when
        // nearly every row differs. For widths 3, 4, 4 the needed count is 2: 3 fails, 4 succeeds,
        // and just row 1 is listed below.
        for (size_t r = 0; r < rows && tried.size() < 6 && !found; r++) {
            const int64_t width = rowWidths[r];
            if (std::find(tried.begin(), tried.end(), width) != tried.end())
                continue;
            tried.push_back(width);
            if (isMajorityRowWidth(width, needed))
                found = true, majority = width;
        }
        if (found) {
            StringArrayStore items;
            for (size_t r = 0; r < rows; r++) {
                if (rowWidths[r] == majority)
                    continue;
                StrStore item = summaryItem(L"row", static_cast<int64_t>(r + 1));
                if (ZrNodeClass *tr = rowElement(r))
                    item.append(summaryItem(L"line", lineOf(*tr)));
                item.append(summaryItem(L"width", rowWidths[r]));
                items.appendString(&item);
            }
            StrStore joined;
            items.join(joined, 1 | 4);
            const StrStore majorityColumns = columns(majority);
            ::report(in, CheckMessage::tableRowWidthsDiffer, &place,
                     {.text1 = majorityColumns.getString(), .text2 = joined.getString(), .int1 = count}, {L"majority"});
        } else {
            // Without a majority no row can be called the exception, so the widths of all rows are
            // listed in order, with the line where a row element is known.
            StrStore widths;
            for (size_t r = 0; r < rows; r++) {
                if (r > 0)
                    widths.append(L", ");
                widths.appendLongLong(rowWidths[r]);
                if (ZrNodeClass *tr = rowElement(r))
                    widths.append(summaryItem(L"line", lineOf(*tr)));
            }
            ::report(in, CheckMessage::tableRowWidthsDiffer, &place, {.text1 = widths.getString(), .int1 = count},
                     {L"widths"});
        }
    }

    void checkTableRowCount()
    {
        // Columns below markupColumns were handled with the column markup, so starting past them
        // avoids a second message. With 3 markup columns, a cell over columns 2 to 5 is checked
        // for 3 and 4; one lying wholly within the markup gives an empty range.
        for (const SpanningCell &entry : spanning)
            checkColumnCellStarts(*entry.cell, std::max(entry.first, markupColumns), entry.after);
    }

    InterpreterW &in;
    ValEngine &engine;
    ZrNodeClass &table;
    std::vector<int64_t> &rowWidths;
    std::vector<ZrNodeClass *> &rowElements;
    std::vector<uint8_t> &cellStarts;
    std::vector<SpanningCell> &spanning;
    std::vector<MarkupEntry> &markup;
    int64_t rowsSeen = 0, rowsInGroup = 0, rowsLeftInGroup = 0, rowNumberInGroup = 0;
    int64_t emptyRows = 0;
    int64_t widestRow = 0;
    // Null until walkRowGroup sets it; checkCellSpans and rowspanTooLong dereference it without a
    // test, so they may run only from there.
    ZrNodeClass *messageGroup = nullptr;
    int64_t markupColumns = 0;
    bool uneven = false;
    // One sum for build() and report() together, so a costly walk leaves less for the messages.
    uint64_t marks = 0;
};

}  // namespace

namespace checks {

int64_t runProgram34(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    ZrNodeClass *table = currentNodeLastChild(*engine);
    if (!isNamed(table, L"table"))
        return 0;
    // Declared before the model, which keeps references into these lists, and outside the try
    // block, so the lists are given back after a normal end and after GridLimit alike.
    GridListsLease lease;
    TableModel model(interpreter, *engine, *table, lease.lists);
    try {
        if (!model.build())
            return 0;
        model.report();
    } catch (const GridLimit &) {
        // Past the budget the table is left alone; what was reported stays.
    }
    return 0;
}

}  // namespace checks
