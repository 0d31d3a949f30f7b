// The structure text behind --tree: one tree per top-level element, each element's start
// text on its own line indented with "| " per level, its end text on the same line when it has
// no element children (or always with the compact mode), and optional source lines and marks
// for implied tags. Written with a heap stack, so any depth prints.
#include <vector>

#include "api/StructureStore.h"
#include "core/Exception.h"
#include "core/TextRows.h"
#include "text/FileStore.h"

namespace {

// Turns the element nodes below the root into text lines and records, for each line that has one,
// the source location of the first located tag on it. printStructure prepares the output and the
// line map, then hands each top-level element to a StructurePrinter, whose writeTree walk calls
// writeStart on entering an element and writeEnd on leaving it. The map is indexed by line number
// in the output, so itemLine and itemChar answer for the latest print.
constexpr TextRow kPartialLine = TextRow::structureStorePartialStructureBecauseValidationTerminated;

// A start text leaves its line open so that the end text can still join it with kContinueLine.
constexpr int kNewOpenLine = FileStore::addCloseFirst | FileStore::addLeaveOpen;
constexpr int kContinueLine = FileStore::addLeaveOpen | FileStore::addSpaceWhenJoining;

// A childless node for which this is false prints as a single "<name />". writeStart and writeEnd
// test the same condition, so they must change together or an element gets two ends or none.
bool hasEnd(const ZrNodeClass &node)
{
    return (node.getFlags() & (ZrNodeClass::flagEndTagSeen | ZrNodeClass::flagImpliedEnd)) != 0;
}

// Text-like children do not count: an element holding just text keeps its end text on the line of
// its start text.
bool hasElementChild(const ZrNodeClass &node)
{
    for (uint64_t i = 0; i < node.getChildCount(); ++i) {
        const ZrNodeClass *child = node.getChild(static_cast<int64_t>(i));
        if (child && child->isElement())
            return true;
    }
    return false;
}

void appendSourceLine(StrStore &piece, int64_t line)
{
    piece.append(L" (");
    piece.appendLong(line);
    piece.appendChar(L')');
}

class StructurePrinter {
public:
    StructurePrinter(FileStore &output, unsigned mode, PointerArrayManagerT<LocStore> &lineMap)
        : out(output), mode(mode), lineMap(lineMap)
    {}

    void writeTree(const ZrNodeClass &top)
    {
        // One element being printed; next is the index of the child to look at when the walk
        // returns to it.
        struct Frame {
            const ZrNodeClass *node;
            uint64_t next;
            int32_t level;
        };
        std::vector<Frame> stack;
        writeStart(top, 0);
        stack.push_back({&top, 0, 0});
        while (!stack.empty()) {
            // The push_back below may move the stack's storage, so this reference must not be used
            // after it; the node pointer and the child's level are taken before.
            Frame &frame = stack.back();
            const ZrNodeClass *node = frame.node;
            if (frame.next < node->getChildCount()) {
                // The index moves on before the child is pushed, so the parent resumes with the
                // following child once the child's frame is popped.
                const ZrNodeClass *child = node->getChild(static_cast<int64_t>(frame.next++));
                if (child && child->isElement()) {
                    const int32_t level = frame.level + 1;
                    writeStart(*child, level);
                    stack.push_back({child, 0, level});
                }
                continue;
            }
            // Reached when no children are left, so the end text follows everything inside the
            // element and uses the level of its start text.
            writeEnd(*node, frame.level);
            stack.pop_back();
        }
    }

private:
    // A new open line, at level 1 and deeper after the "| " prefix of the level.
    void beginLine(const StrStore &piece, int32_t level)
    {
        if (level <= 0) {
            out.addLine(piece, kNewOpenLine);
            return;
        }
        StrStore line;
        // An element at level 250 gets 100 copies of the prefix, the same as one at level 100.
        const int32_t copies = level < StructureStore::kMaxPrintedLevel ? level : StructureStore::kMaxPrintedLevel;
        for (int32_t i = 0; i < copies; ++i)
            line.append(L"| ");
        line.append(piece);
        out.addLine(line, kNewOpenLine);
    }

    // Must run after the text was added, because it takes the last line of the output as the
    // current one. The first location recorded for a line stays: an end tag joined to its start
    // tag's line does not replace the start's location.
    void mapCurrentLine(const LocStore &location)
    {
        const int64_t index = out.getLineCount() - 1;
        if (index < 0 || lineMap.get(static_cast<uint64_t>(index)))
            return;
        // Grown by the container's rule, not one slot per line.
        if (static_cast<uint64_t>(index) >= lineMap.getAllocated())
            lineMap.grow(static_cast<uint64_t>(index) + 1);
        lineMap.setAt(new LocStore(location), static_cast<uint64_t>(index), true, 0);
    }

    void writeStart(const ZrNodeClass &node, int32_t level)
    {
        const StrStore *name = node.getTagName();
        StrStore piece(L"<");
        if (name)
            piece.append(*name);
        if (!node.hasChildren() && !hasEnd(node))
            piece.append(L" /");
        piece.appendChar(L'>');
        LocStore location;
        const bool implied = node.isFlag80();
        if (implied) {
            if (mode & StructureStore::printImpliedMarks)
                piece.append(L" (i)");
        } else {
            // The location of an implied tag is never fetched, so it stays invalid and the line is
            // not mapped by this start.
            node.getTagNameLocation(location);
            if (location.isValid() && (mode & StructureStore::printLineNumbers))
                appendSourceLine(piece, location.getLine());
        }
        beginLine(piece, level);
        if (!implied && location.isValid())
            mapCurrentLine(location);
    }

    void writeEnd(const ZrNodeClass &node, int32_t level)
    {
        if (!node.hasChildren() && !hasEnd(node))
            return;
        const StrStore *name = node.getTagName();
        StrStore piece(L"</");
        if (name)
            piece.append(*name);
        piece.appendChar(L'>');
        LocStore location;
        const bool fromSource = node.isFlag200();
        if (fromSource) {
            location = node.getEndTagLocation();
            if (location.isValid() && (mode & StructureStore::printLineNumbers))
                appendSourceLine(piece, location.getLine());
        } else if (mode & StructureStore::printImpliedMarks) {
            piece.append(L" (i)");
        }
        // For a ul holding one li with text, the end text of the ul gets a line of its own; in
        // compact mode it follows the end text of the li.
        if (!hasElementChild(node) || (mode & StructureStore::printCompact))
            out.addLine(piece, kContinueLine);
        else
            beginLine(piece, level);
        if (fromSource && location.isValid())
            mapCurrentLine(location);
    }

    FileStore &out;
    unsigned mode;
    PointerArrayManagerT<LocStore> &lineMap;
};

}  // namespace

void StructureStore::printStructure(FileStore &output, unsigned mode)
{
    if (!(mode & printAppend))
        output.reset(0);
    if (!lineLocations) {
        lineLocations = new (std::nothrow) PointerArrayManagerT<LocStore>(true);
        if (!lineLocations)
            throw EOutOfMemoryError(L"StructureStore::printStructure()");
    }
    // Cleared even when the output is appended to, so lines from an earlier print no longer have
    // locations.
    lineLocations->clear();
    if (!(mode & printNoLeadingLine))
        output.addLine(L"", 0);
    if (mode & printPartial)
        output.addLine(textRow(kPartialLine), FileStore::addCloseFirst);
    StructurePrinter printer(output, mode, *lineLocations);
    bool first = true;
    // The root is only a holder and is not printed. The separator goes between top-level elements,
    // and text nodes at this level neither print nor cause one.
    for (uint64_t i = 0; i < root.getChildCount(); ++i) {
        const ZrNodeClass *top = root.getChild(static_cast<int64_t>(i));
        if (!top || !top->isElement())
            continue;
        if (!first)
            output.addLine(L"---", FileStore::addCloseFirst);
        first = false;
        printer.writeTree(*top);
    }
    if (mode & printPartial)
        output.addLine(textRow(kPartialLine), FileStore::addCloseFirst);
}

const LocStore *StructureStore::lineLocation(size_t lineIndex) const
{
    return lineLocations ? lineLocations->get(lineIndex) : nullptr;
}

// The index counts output lines from zero; -1 means nothing was printed yet or the line has no
// source location.
long StructureStore::itemLine(size_t lineIndex) const
{
    const LocStore *location = lineLocation(lineIndex);
    return location ? static_cast<long>(location->getLine()) : -1;
}

long StructureStore::itemChar(size_t lineIndex) const
{
    const LocStore *location = lineLocation(lineIndex);
    return location ? static_cast<long>(location->getColumn()) : -1;
}
