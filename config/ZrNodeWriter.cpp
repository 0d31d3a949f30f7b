// Writing markup trees as XML lines or as the indented outline. The subtree is walked with a
// heap stack, so any depth is written without recursion.
#include <vector>

#include "config/XmlWriteContext.h"
#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/WideText.h"
#include "text/FileStore.h"

namespace {

constexpr uint32_t escapeForText = 0x04;  // '&', '<', '>'; quotes kept
// '&', '<' and '"'; and line feeds, carriage returns and tabs, which a reader would turn raw
// into spaces, so that the value read back is the value written.
constexpr uint32_t escapeForAttribute = 0x02 | 0x08 | 0x40;
// Passed with addLine so that the output line stays open and the next piece joins it. Markup is
// written in pieces that mostly must not end the line themselves.
constexpr int kOpen = FileStore::addLeaveOpen;
// File-wide setting, read by saveToFile each time it runs, so a change through setSaveRetryPauseMs
// holds for all later saves.
int saveRetryPauseMs = FileStore::kOpenRetryPauseMs;

// A line feed or carriage return inside a text came from a reference, since the reader ends a
// line there: written raw it would break the line or be lost, so it goes back as a reference.
// White space that opens the output, which the reader skips, goes as references too.
StrStore escapedText(const StrStore &raw, bool atStart)
{
    StrStore out;
    out.setHtmlEscaped(raw, nullptr, escapeForText);
    const wchar_t *p = out.getString();
    const size_t n = out.length();
    size_t leading = 0;
    // Counted on the escaped text, since that is what the loop below copies. Away from the start
    // of the output leading stays 0 and opening white space is kept raw.
    while (atStart && leading < n && isWhitespaceChar(p[leading]))
        ++leading;
    size_t i = leading;
    while (i < n && p[i] != L'\n' && p[i] != L'\r')
        ++i;
    // The common case: no character has to become a reference, so the escaped text goes out
    // without a second copy.
    if (leading == 0 && i == n)
        return out;
    StrStore kept(0, n + 8);
    for (i = 0; i < n; ++i) {
        const wchar_t c = p[i];
        if (i < leading || c == L'\n' || c == L'\r') {
            kept.append(L"&#x");
            const auto code = static_cast<uint32_t>(c);
            // Finds the highest hex digit that is not zero, so the reference has no leading zeros.
            // A line feed (10) runs down to shift 0 and gives "&#xA;"; a space (0x20) stops at
            // shift 4 and gives "&#x20;". The bound at 0 leaves one digit even for code 0.
            int shift = 28;
            while (shift > 0 && (code >> shift) == 0)
                shift -= 4;
            for (; shift >= 0; shift -= 4)
                kept.appendChar(L"0123456789ABCDEF"[(code >> shift) & 0xF]);
            kept.appendChar(L';');
        } else {
            kept.appendChar(c);
        }
    }
    return kept;
}

void appendSourceLine(StrStore &piece, int64_t line)
{
    piece.append(L" (");
    piece.appendLong(line);
    piece.appendChar(L')');
}

// The line break and indentation in front of a tag at a level other than 0.
void addPrefix(XmlWriteContext &context)
{
    // printTree only builds the break and indentation in context.prefix. Adding it with the line
    // left open lets the tag follow directly behind the indentation.
    ZrNodeClass::printTree(context);
    context.output->addLine(context.prefix.getString(), kOpen);
}

}  // namespace

// Sets context.prefix from context.level and writes nothing. Level 2 gives a line feed and two
// spaces in XML, or a line feed and "| | " in the outline; level 0 or below gives the line feed
// alone.
void ZrNodeClass::printTree(XmlWriteContext &context)
{
    StrStore prefix(L"\n");
    const int32_t level = context.level;
    if (!context.isOutline()) {
        if (level > 0)
            prefix.appendCharRepeated(L' ', level);
    } else if (level > 0) {
        for (int32_t i = 0; i < level; ++i)
            prefix.append(L"| ");
    }
    context.prefix = prefix.getString();
}

// Writes what comes before a node's children: a text, comment or CDATA section in full, or a start
// tag. The outline skips both text branches, so there a node shows only if it has a tag name.
void ZrNodeClass::writeStart(XmlWriteContext &context) const
{
    FileStore &out = *context.output;
    const bool outline = context.isOutline();
    if (kind == kindText && !outline && rawText()) {
        const StrStore &raw = *rawText();
        StrStore piece;
        // With the delimited flag only the angle brackets are added, so the stored text has to
        // bring the rest of its delimiters. Comments and CDATA go out unescaped, as references are
        // not resolved inside them.
        if (isComment()) {
            piece = (flags & flagCommentDelimited) ? L"<" : L"<!--";
            piece.append(raw);
            piece.append((flags & flagCommentDelimited) ? L">" : L"-->");
        } else if (isCdata()) {
            piece = (flags & flagCdataDelimited) ? L"<" : L"<![CDATA[";
            piece.append(raw);
            piece.append((flags & flagCdataDelimited) ? L">" : L"]]>");
        } else {
            piece = escapedText(raw, out.getLineCount() == 0);
        }
        out.addLine(piece, kOpen);
        return;
    }
    if (kind == kindTextLines && !outline && lines) {
        const int64_t n = lines->getLineCount();
        // When the stored text ends in an open line, its last output line stays open too, so that
        // the following tag joins it and no line break is added to the content.
        const bool lastOpen = lines->getCursorState().lastLineOpen;
        const bool delimited = (flags & flagCommentDelimited) != 0;
        const bool plain = !isComment() && !isCdata();
        // Nothing written yet: the text opens the output.
        bool opening = plain && out.getLineCount() == 0;
        for (int64_t i = 0; i < n; ++i) {
            const LineRef line = lines->getLine(i);
            StrStore piece;
            // The opening delimiter goes on the first line and the closing one on the last; a text
            // of a single line gets both.
            if (i == 0)
                piece = isComment() ? (delimited ? L"<" : L"<!--") : isCdata() ? L"<![CDATA[" : L"";
            if (line)
                piece.append(plain ? escapedText(*line, opening) : *line);
            if (i + 1 == n)
                piece.append(isComment() ? (delimited ? L">" : L"-->") : isCdata() ? L"]]>" : L"");
            // An empty line opening the output would be skipped: its end goes as a reference,
            // which the next line continues, still opening the output.
            if (opening && piece.isEmpty()) {
                // The lines "" and "a" at the start of the output become "&#xA;a". opening stays
                // true, so further empty lines are treated alike.
                out.addLine(StrStore(L"&#xA;"), kOpen);
                continue;
            }
            opening = false;
            out.addLine(piece, (i + 1 == n && lastOpen) ? kOpen : 0);
        }
        return;
    }
    if (!getTagName())
        return;
    StrStore piece(L"<");
    piece.append(*getTagName());
    if (!outline) {
        StrStore part;
        // Attribute records are counted from 1, unlike children, which are counted from 0.
        for (uint64_t i = 1; i <= getAttributeCount(); ++i) {
            NodeAttributeClass *record = getAttributeRecord(static_cast<int64_t>(i));
            if (!record)
                continue;
            piece.appendChar(L' ');
            piece.append(record->name);
            // An attribute marked as having no value is written as its bare name; one that merely
            // lacks a stored value gets an empty pair of quotes.
            if (!(record->kind & NodeAttributeClass::kindNoValue)) {
                const StrStore *value = record->getValue();
                part.setHtmlEscaped(value ? *value : StrStore(), nullptr, escapeForAttribute);
                piece.append(L"=\"");
                piece.append(part);
                piece.appendChar(L'"');
            }
        }
    }
    if (isEmptyElement())
        piece.append(L" /");
    piece.appendChar(L'>');
    int addFlags = kOpen;
    // A negative level means inline content, where a break would add white space to the text. The
    // first piece of the output gets no break either, so the output doesn't begin with an empty
    // line. At level 0 the open line is closed instead of adding a prefix.
    if (context.level >= 0 && out.getLineCount() > 0) {
        if (context.level != 0)
            addPrefix(context);
        else
            addFlags |= FileStore::addCloseFirst;
    }
    if (outline) {
        addFlags |= FileStore::addSpaceWhenJoining;
        if (isFlag80()) {
            if (context.flags & XmlWriteContext::writeMarkImplied)
                piece.append(L" (i)");
        } else if (int64_t line = getElementSourceFlags(); line != 0) {
            // The line is mapped whether or not its number is printed; writeSourceLines decides
            // only about the " (12)" behind the tag.
            LocStore location;
            getLocation(location);
            context.mapLine(location);
            if (context.flags & XmlWriteContext::writeSourceLines)
                appendSourceLine(piece, line);
        }
    }
    out.addLine(piece, addFlags);
}

// Writes the end tag once all children are out. An empty element has none, as writeStart closed it
// with " /".
void ZrNodeClass::writeEnd(XmlWriteContext &context) const
{
    if (!getTagName() || isEmptyElement())
        return;
    FileStore &out = *context.output;
    StrStore piece(L"</");
    piece.append(*getTagName());
    piece.appendChar(L'>');
    // Stays true without children, so an element without content keeps both tags on one line, as
    // do elements holding only one-line texts.
    bool onlyOneLineTexts = true;
    for (uint64_t i = 0; i < getChildCount() && onlyOneLineTexts; ++i)
        onlyOneLineTexts = childAt(static_cast<int64_t>(i))->isOneLineText();
    const bool newLine = !(flags & flagInlineChildren) && context.level >= 0 && !onlyOneLineTexts;
    if (newLine) {
        // Compact output puts a single space where the line break before the end tag would be.
        if (context.flags & XmlWriteContext::writeCompact)
            out.addLine(L" ", kOpen);
        else if (context.level != 0)
            addPrefix(context);
        else
            out.addLine(L"", 0);
    }
    int addFlags = kOpen;
    if (context.isOutline()) {
        addFlags |= FileStore::addSpaceWhenJoining;
        // The end tag has its own source line, apart from the start tag's. Without a usable one
        // the tag counts as implied and can be marked " (i)".
        LocStore endTag = getEndTagLocation();
        if (isFlag200() && endTag.isValid() && endTag.getLine() != 0) {
            context.mapLine(endTag);
            if (context.flags & XmlWriteContext::writeSourceLines)
                appendSourceLine(piece, endTag.getLine());
        } else if (context.flags & XmlWriteContext::writeMarkImplied) {
            piece.append(L" (i)");
        }
    }
    out.addLine(piece, addFlags);
}

// Writes the whole subtree, each node's start before its children and its end after them. The
// context's level changes on the way and is put back at the end.
void ZrNodeClass::toXmlText(XmlWriteContext &context) const
{
    if (!context.output)
        return;
    if (context.flags & XmlWriteContext::writeUtf8Declaration) {
        context.output->addLine(getXmlDeclaration(2), 0);
        // Clearing the flag keeps the declaration from being written again when the same context
        // is used for another tree.
        context.flags &= ~XmlWriteContext::writeUtf8Declaration;
    } else if ((context.flags & XmlWriteContext::writeDeclarationText) && context.declaration) {
        context.output->addLine(*context.declaration, 0);
        context.flags &= ~XmlWriteContext::writeDeclarationText;
    }
    // One open node: the index of its next child and the level its end tag needs.
    struct Frame {
        const ZrNodeClass *node;
        uint64_t next;
        int32_t level;
    };
    const int32_t startLevel = context.level;
    std::vector<Frame> stack;
    writeStart(context);
    stack.push_back({this, 0, startLevel});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const ZrNodeClass *node = frame.node;
        if (frame.next < node->getChildCount()) {
            // The index moves on before the child is pushed, so the walk resumes at the next
            // sibling. The push may move the stack's storage, so frame must not be used after it.
            const ZrNodeClass *child = node->childAt(static_cast<int64_t>(frame.next++));
            // From start level 0, an element's children get level 1 and their children 2. Children
            // of a node that is no element keep its level. Below a node with inline children the
            // level is -1, and it stays so for all descendants.
            int32_t childLevel = frame.level;
            if (node->flags & flagInlineChildren)
                childLevel = -1;
            else if (frame.level >= 0 && node->isElement())
                childLevel = frame.level + 1;
            context.level = childLevel;
            child->writeStart(context);
            stack.push_back({child, 0, childLevel});
            continue;
        }
        // The children have overwritten context.level, so the node's own level is restored before
        // its end tag is placed.
        context.level = frame.level;
        node->writeEnd(context);
        stack.pop_back();
    }
    context.level = startLevel;
}

void ZrNodeClass::setSaveRetryPauseMs(int ms)
{
    saveRetryPauseMs = ms;
}

void ZrNodeClass::toXmlText(FileStore *output, int32_t level, uint32_t writeFlags) const
{
    XmlWriteContext context(output, level, writeFlags);
    toXmlText(context);
}

int ZrNodeClass::saveToFile(const StrStore &path, int codePage, int byteOrderMark, int32_t level,
                            uint32_t writeFlags) const
{
    FileStore output;
    output.setRetryPauseMs(saveRetryPauseMs);
    XmlWriteContext context(&output, level, writeFlags);
    if (writeFlags & (XmlWriteContext::writeUtf8Declaration | XmlWriteContext::writeDeclarationText)) {
        // The declaration has to name the encoding of the file, so either declaration flag is
        // replaced by a text made for codePage; 65001 is UTF-8. The flags are then reduced to
        // writeDeclarationText so that toXmlText takes this text.
        context.setDeclaration(getXmlDeclaration(codePage == 65001 ? 2 : 1));
        context.flags = (writeFlags & ~3u) | XmlWriteContext::writeDeclarationText;
    }
    toXmlText(context);
    // The tree is complete in memory before the file is written. A negative result comes back as
    // readFileFailed, any other as 0.
    return output.writeFileToPath(path, codePage, byteOrderMark, nullptr, 0) < 0 ? readFileFailed : 0;
}
