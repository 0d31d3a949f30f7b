// Reading the program's own XML files into markup trees through a FileStore's cursor. Problems
// become numbered errors in the nodes; nothing is thrown for bad input. Nesting is limited, so
// a hostile file cannot exhaust the stack.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <memory>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/ErrorStore.h"
#include "core/MessageIds.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "text/CharacterReferences.h"
#include "text/FileStore.h"
#include "text/LoadLimit.h"

namespace {

constexpr uint32_t kErrorTooDeep = MessageId::kErrorTooDeepId;
constexpr uint32_t kErrorTooLarge = MessageId::kErrorTooLargeId;
constexpr uint32_t kErrorUnreadable = MessageId::kErrorUnreadableId;

// Reads the cursor at the moment of the call, so a message that quotes the line has to be built
// before the reader moves on.
StrStore lineText(const FileStore &reader)
{
    return StrStore(reader.getCursorLine());
}

StrStore quoted(const StrStore &text)
{
    StrStore out(L"\"");
    out.append(text);
    out.appendChar(L'"');
    return out;
}

// A node without a tag name yields the shared empty string, so callers get a valid reference
// either way. Otherwise the reference is to the node's own name and must not outlive it.
const StrStore &nameOf(const ZrNodeClass &node)
{
    static const StrStore empty;
    const StrStore *tag = node.getTagName();
    return tag ? *tag : empty;
}

}  // namespace

int ZrNodeClass::loadFile(const wchar_t *path, int options)
{
    if (!path || !*path)
        return readFileFailed;
    // Only a regular file is read: the open of a FIFO would wait for a writer, a device may never
    // end. A file that is not there is no error here; its callers tell that case apart.
    FILE *file = openRegularFileW(path);
    if (!file) {
        // Saved first, since the calls that build the message may change errno.
        const int error = errno;
        if (error == EISDIR || error == kErrorNotRegularFile) {
            StrStore message(textRow(TextRow::nodeReaderCannotRead));
            message.appendA(openErrorText(error).c_str());
            addError(kErrorUnreadable, message);
        }
        return readFileFailed;
    }
    // Refuse files far beyond anything the program writes before reading them whole.
    struct stat info {};
    // The size was zeroed beforehand, so a failed fstat cannot pass for a file that is too large:
    // it returns readFileFailed without an error entry. A file of exactly kMaxFileBytes is
    // accepted.
    if (fstat(fileno(file), &info) != 0 || info.st_size > kMaxFileBytes) {
        std::fclose(file);
        if (info.st_size > kMaxFileBytes) {
            StrStore message(textRow(TextRow::nodeReaderFileTooLarge));
            message.appendLong(static_cast<long>(kMaxFileBytes >> 20));
            message.append(L" MB");
            addError(kErrorTooLarge, message);
        }
        return readFileFailed;
    }
    FileStore reader;
    // A file that grows while it is read stops at the same limit.
    const LoadLimit limit(kMaxFileBytes);
    if (reader.loadFileEx(&file, true, EncodingSpec(), FileStore::loadDeclaredCharset) != FileStore::kLoadOk) {
        StrStore message(textRow(TextRow::nodeReaderCannotRead));
        if (reader.getErrorInfo() != nullptr)
            reader.getErrorInfo()->appendTo(message);
        addError(kErrorUnreadable, message);
        return readFileFailed;
    }
    // The start-of-text option makes the load rewind the reader and step over an XML declaration.
    // A caller of loadNodeTree() that leaves it out continues at the reader's cursor.
    return loadNodeTree(reader, options | optionStartOfText);
}

int ZrNodeClass::loadFile(const StrStore &path, int options)
{
    return loadFile(path.getString(), options);
}

int ZrNodeClass::loadNodeTree(FileStore &reader, int options)
{
    return loadNodeTreeAt(reader, options, 0);
}

// Reads one node at the cursor and tells by its first characters which kind it is. readNode means
// a node was read; readAtEnd and readEndTag mean there was none here, which readChildren() uses to
// end its loop. The root is at depth 0 and each level of children adds one.
int ZrNodeClass::loadNodeTreeAt(FileStore &reader, int options, int depth)
{
    if (options & optionAsChildren)
        return loadNodeTreeAsChildren(reader, options);
    // Errors of an earlier load must not remain, because readClosingTag() judges its result by
    // hasErrors(). The children form above returns before this, so there the node keeps the errors
    // it had.
    setErrorStore(nullptr);
    if (options & optionStartOfText) {
        reader.resetLocation();
        options &= ~optionStartOfText;
        reader.skipWhitespace();
        if (reader.isAtString(L"<?xml", 0)) {
            const wchar_t *p = reader.peekPointer();
            // The test with 0 left the cursor on the declaration, so the search starts after its
            // five characters "<?xml". Reading resumes at close + 2, just past "?>".
            const wchar_t *close = std::wcsstr(p + 5, L"?>");
            if (!close)
                return readOpenDeclaration;
            reader.setColumnFromPointer(close + 2);
            reader.skipWhitespace();
        }
    }
    if (reader.isAtEnd())
        return readAtEnd;
    // Comments and CDATA have to be tested before the plain "<" below, which would take them for
    // elements.
    if (reader.isAtString(L"<!--", 2))
        return readDelimited(reader, flagComment, L"-->");
    if (reader.isAtString(L"<![CDATA[", 2))
        return readDelimited(reader, flagCdata, L"]]>");
    if (reader.peekChar() == L'<') {
        // The "</" is only peeked at and stays unread for the parent's readClosingTag(). This
        // comes before the depth test so that an element on the deepest allowed level can still be
        // closed.
        if (reader.peekNextChar(1) == L'/')
            return readEndTag;
        // Elements are accepted at depths 0 to kMaxReadDepth - 1, which makes kMaxReadDepth
        // levels. Text and comments inside the deepest element are still read, as they add no
        // recursion.
        if (depth >= kMaxReadDepth) {
            StrStore message(textRow(TextRow::nodeReaderNestedTooDeep));
            message.appendInt(kMaxReadDepth);
            message.append(L" levels near/on line ");
            message.append(lineText(reader));
            addError(kErrorTooDeep, message);
            return readTooDeep;
        }
        return readElement(reader, options, depth);
    }
    return readText(reader, options);
}

// A comment or CDATA section; "<!--" or "<![CDATA[" was consumed.
int ZrNodeClass::readDelimited(FileStore &reader, uint32_t markFlag, const wchar_t *terminator)
{
    flags |= markFlag;
    const wchar_t *p = reader.peekPointer();
    const wchar_t *end = p ? std::wcsstr(p, terminator) : nullptr;
    // The terminator was found in the text at the cursor, so the content is kept as one string.
    // For "ab-->" end is p + 2 and the last character is at end - 1; for an empty comment end
    // equals p, and no base place is set.
    if (end) {
        setType(kindText);
        TextRecord::Extra &extra = text->more(arena());
        StrStoreEx *raw = extra.raw = new StrStoreEx();
        raw->setRange(p, end - 1, false);
        if (raw->isNotEmpty())
            raw->setBaseLoc(reader.getCursor());
        reader.setColumnFromPointer(end + std::wcslen(terminator));
        return readNode;
    }
    // Without a terminator there, the content is collected as lines until one turns up. If none
    // does, the node keeps its comment or CDATA flag and the result says which was left open.
    setType(kindTextLines);
    lines = new FileStore();
    if (reader.readUntilString(lines, terminator, 1) != 0) {
        if (markFlag == flagComment) {
            addError(MessageId::zrnodeclassLoadNodeTreeMissingAfterError,
                     L"ZrNodeClass::loadNodeTree(): missing '-->' after '<!--'");
            return readOpenComment;
        }
        addError(MessageId::zrnodeclassLoadNodeTreeMissingAfterCDATAError,
                 L"ZrNodeClass::loadNodeTree(): missing ']]>' after '<![CDATA['");
        return readOpenCdata;
    }
    return readNode;
}

int ZrNodeClass::readText(FileStore &reader, int options)
{
    // Text that reaches its "<" within the current line becomes a single string; other text
    // becomes a list of lines.
    if (reader.findCharInLine(L'<', 1)) {
        setType(kindText);
        TextRecord::Extra &extra = text->more(arena());
        StrStoreEx *raw = extra.raw = new StrStoreEx();
        reader.readUntilCharEx(raw, L'<', 1);
        raw->clearLocData();
        decodeCharacterReferences(*raw, 0);
        // The references are already replaced, and a second decoding would change the text:
        // "&amp;lt;" has become "&lt;" and must not go on to become "<".
        text->state |= TextRecord::stateFinal;
    } else {
        setType(kindTextLines);
        lines = new FileStore();
        // Each line is decoded after it is split: a line feed from a reference stays a character
        // of its line, as it does in a one-line text, instead of breaking the line.
        reader.readUntilChar(lines, L'<', 1);
        lines->decodeReferencesInLines();
    }
    // Dropped text is still read first, because the cursor has to reach the next "<" or the
    // caller's loop would not advance. Comments and CDATA do not pass through here and are kept.
    if (options & optionDropText)
        setType(kindSkipped);
    return readNode;
}

int ZrNodeClass::readElement(FileStore &reader, int options, int depth)
{
    StrStore token, name, value;
    reader.readName(token);  // the "<"
    reader.readName(name);
    setTagName(name);
    for (;;) {
        reader.readName(token);
        // An element closed by "/" has no children. A missing ">" after it is recorded on this
        // node, yet the result is still readNode, so the parent keeps the element and goes on.
        if (token.equals(L"/")) {
            reader.readName(token);
            if (!token.equals(L">")) {
                StrStore message(L"ZrNodeClass::loadNodeTree(): missing '>' after '/' near/on line ");
                message.append(lineText(reader));
                addError(MessageId::readElementError, message);
            }
            return readNode;
        }
        if (token.equals(L">"))
            return readChildren(reader, options, depth);
        reader.readName(value);
        // For "<a b>" the token is "b" and the value read is ">", so the element is given up with
        // readNoEquals; attributes added before stay on the node.
        if (!value.equals(L"=")) {
            StrStore message(L"ZrNodeClass::loadNodeTree(): missing '=' for attribute ");
            message.append(quoted(token));
            message.append(L" for tag ");
            message.append(quoted(nameOf(*this)));
            message.append(L" near/on line ");
            message.append(lineText(reader));
            addError(MessageId::readElementError2, message);
            return readNoEquals;
        }
        reader.readToken(value, 0);
        addAttribute(token, value);
    }
}

int ZrNodeClass::readChildren(FileStore &reader, int options, int depth)
{
    const int childOptions = options & ~optionStartOfText;
    for (;;) {
        // The child is made before its kind is known. It belongs to this loop until addChild()
        // takes it, so skipped and failed children are freed on the way out.
        auto child = std::make_unique<ZrNodeClass>();
        int result = child->loadNodeTreeAt(reader, childOptions, depth + 1);
        if (child->kind == kindSkipped)
            continue;
        if (result == readNode) {
            addChild(child.release());
            continue;
        }
        mergeErrors(child->getErrors());
        if (result == readEndTag)
            return readClosingTag(reader);
        // The result differs from readAtEnd so that the end of the file is reported once, by the
        // innermost open element. For "<a><b>", b reports it, and a then adds its own child-failed
        // error.
        if (result == readAtEnd) {
            StrStore message(textRow(TextRow::nodeReaderEndOfFileInElement));
            message.append(quoted(nameOf(*this)));
            message.appendChar(L'.');
            addError(MessageId::readChildrenError, message);
            return readEndOfText;
        }
        // A failed child that already has children is kept, so the part of the tree read so far
        // survives; one without children is dropped. Its errors were merged above in both cases.
        if (child->hasChildren())
            addChild(child.release());
        addError(MessageId::nodeReaderChildFailedError, textRow(TextRow::nodeReaderChildFailed));
        return readChildFailed;
    }
}

int ZrNodeClass::readClosingTag(FileStore &reader)
{
    StrStore token;
    reader.readName(token);
    if (!token.equals(L"<")) {
        // Each further test reads its token just before comparing it, so the chain stops at the
        // first mismatch and leaves the rest unread. With "</b>" closing a, the name fails and ">"
        // is not consumed.
        addError(MessageId::strictDocTypeElement, textRow(TextRow::nodeReaderEndTagNoLessThan));
    } else if (reader.readName(token), !token.equals(L"/")) {
        addError(MessageId::strictDoctypeAttribute, textRow(TextRow::nodeReaderEndTagNoSlash));
    } else if (reader.readName(token), !token.equals(&nameOf(*this))) {
        StrStore message(textRow(TextRow::nodeReaderMisplacedEndTag));
        message.append(quoted(token));
        message.append(L" near/on line ");
        message.append(lineText(reader));
        message.append(L" - end tag for ");
        message.append(quoted(nameOf(*this)));
        message.append(L" should come first");
        addError(MessageId::modeErrorsOnly, message);
    } else if (reader.readName(token), !token.equals(L">")) {
        addError(MessageId::modeErrorsAndWarnings, textRow(TextRow::nodeReaderEndTagNoGreaterThan));
    }
    return hasErrors() ? readBadEndTag : readNode;
}

// Reads a sequence of top-level nodes into children of this one, each starting at depth 0. A
// sequence read to its end returns readAtEnd, not readNode.
int ZrNodeClass::loadNodeTreeAsChildren(FileStore &reader, int options)
{
    options &= ~optionAsChildren;
    for (;;) {
        ZrNodeClass *child = addChildElement(static_cast<const wchar_t *>(nullptr), 0);
        if (!child)
            return readNoChild;
        int result = child->loadNodeTreeAt(reader, options, 0);
        if (result == readNode) {
            // Later children must go on from the cursor; with the option still set, the next one
            // would rewind the reader and read the first node again.
            options &= ~optionStartOfText;
            if (child->kind == kindSkipped)
                removeChild(child);
            continue;
        }
        // An end tag here has no open element to match, so it counts as a failure. The errors are
        // taken over before the child is removed below; children read earlier stay.
        if (result < 0 || result == readEndTag) {
            mergeErrors(child->getErrors());
            addError(MessageId::nodeReaderChildrenFailedError, textRow(TextRow::nodeReaderChildrenFailed));
        }
        if (result < 0 || result == readEndTag || result == readAtEnd || child->kind == kindSkipped)
            removeChild(child);
        return result;
    }
}
