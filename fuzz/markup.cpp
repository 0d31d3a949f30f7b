// Any bytes as one of the program's own XML files through the markup reader, then written and
// read again. The first byte picks the reader's options, the writer's layout and whether the
// text is wrapped in elements nested near the reader's depth limit. Invariants: the nodes read
// never lie deeper than the limit, and text nested past it fails with the depth error; a text
// that reads without error, written, read and written again, gives the same text the second
// time, for a tree whose names are XML names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/XmlWriteContext.h"
#include "config/ZrNodeClass.h"
#include "fuzz/DefaultArguments.h"
#include "text/FileStore.h"
#include "text/TextUtils.h"
#include "text/Utf8Validation.h"

namespace {

constexpr uint32_t kErrorTooDeep = 2026030100;

// UTF-8 when the bytes are, decoded and split as the loader does; else one character per byte.
void fillFromBytes(FileStore &document, const std::string &bytes)
{
    std::string buffer = bytes;
    buffer.append(2, '\0');
    document.reset(0);
    const wchar_t *illFormed = nullptr;
    int32_t faultyByte = 0;
    findInvalidUtf8(bytes.data(), bytes.size(), &illFormed, &faultyByte);
    if (illFormed == nullptr && document.decodeBytes(buffer.data(), static_cast<int64_t>(buffer.size()),
                                                     EncodingSpec(65001), 0) == FileStore::kLoadOk) {
        document.splitTextIntoLines();
    } else {
        document.reset(0);
        std::wstring wide;
        for (unsigned char c : bytes)
            wide.push_back(static_cast<wchar_t>(c));
        StrStore text;
        text.setStringN(wide.data(), wide.size());
        document.addLine(text, 0);
    }
    document.resetLocation();
}

bool readOk(int result, int options)
{
    return result == ZrNodeClass::readNode ||
           ((options & ZrNodeClass::optionAsChildren) && result == ZrNodeClass::readAtEnd);
}

// The deepest level below node (node itself 0), without recursion.
int64_t treeDepth(const ZrNodeClass &node)
{
    int64_t deepest = 0;
    std::vector<std::pair<const ZrNodeClass *, int64_t>> stack{{&node, 0}};
    while (!stack.empty()) {
        auto [current, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        for (uint64_t i = 0; i < current->getChildCount(); ++i)
            stack.emplace_back(current->childAt(static_cast<int64_t>(i)), depth + 1);
    }
    return deepest;
}

bool isXmlName(const StrStore &name)
{
    const wchar_t *p = name.getString();
    if (!isNameStartChar(*p))
        return false;
    while (*++p) {
        if (!isXmlNameChar(*p))
            return false;
    }
    return true;
}

// The reader takes any token where a name belongs (a quoted text, a lone "!"), and the writer
// writes names as they are: only a tree whose names are XML names can be written and read back.
bool namesAreXmlNames(const ZrNodeClass &root)
{
    std::vector<const ZrNodeClass *> stack{&root};
    while (!stack.empty()) {
        const ZrNodeClass *node = stack.back();
        stack.pop_back();
        if (node->isElement()) {
            if (node->getTagName() && !isXmlName(*node->getTagName()))
                return false;
            for (uint64_t i = 1; i <= node->getAttributeCount(); ++i) {
                const NodeAttributeClass *record = node->getAttributeRecord(static_cast<int64_t>(i));
                if (record && !isXmlName(record->name))
                    return false;
            }
        }
        for (uint64_t i = 0; i < node->getChildCount(); ++i)
            stack.push_back(node->childAt(static_cast<int64_t>(i)));
    }
    return true;
}

// The tree as the file the program saves: UTF-8 lines, here with LF line ends. (The file
// writer does the same, with a buffer too large to take twice for every input.) A byte-order
// mark comes first, so that a text beginning with U+FEFF reads back as that character.
std::string written(const ZrNodeClass &node, int32_t level, uint32_t flags)
{
    FileStore out;
    node.toXmlText(&out, level, flags);
    std::string bytes = "\xEF\xBB\xBF", line;
    for (int64_t i = 0; i < out.getLineCount(); ++i) {
        out.getLine(i)->getStdStringA(line);
        bytes += line;
        bytes += '\n';
    }
    return bytes;
}

std::string narrow(const StrStore &text)
{
    std::string out;
    text.getStdStringA(out);
    return out;
}

[[noreturn]] void broken(const char *what, const std::string &expected, const std::string &got)
{
    std::fprintf(stderr, "%s\n--- expected:\n%s\n--- got:\n%s\n", what, expected.c_str(), got.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    // Bit 1 reads a list of top-level nodes, bit 2 drops texts; bits 3 and 4 choose the layout;
    // bits 5 to 8 at 14 and 15 wrap the text in nested elements up to and past the depth limit.
    // The indented layout adds white-space texts, so it goes with dropped texts, as the program
    // reads its indented files.
    const int32_t level = (pick & 0x4) ? -1 : 0;
    const int options = ZrNodeClass::optionStartOfText | ((pick & 0x1) ? ZrNodeClass::optionAsChildren : 0) |
                        ((pick & 0x2) || level == 0 ? ZrNodeClass::optionDropText : 0);
    const uint32_t writeFlags = (pick & 0x8) ? uint32_t{XmlWriteContext::writeCompact} : 0u;
    // XML has no NUL characters, and the reader's texts end at one: they become spaces.
    std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    for (char &c : bytes) {
        if (c == 0)
            c = ' ';
    }
    int wrap = 0;
    if ((pick >> 4) >= 14) {
        // Exactly at the limit, or one level past it.
        wrap = ZrNodeClass::kMaxReadDepth - 14 + (pick >> 4);
        std::string open, close;
        for (int i = 0; i < wrap; ++i) {
            open += "<d>";
            close += "</d>";
        }
        bytes = open + bytes + close;
    }

    ZrNodeClass first;
    FileStore source;
    fillFromBytes(source, bytes);
    const int result = first.loadNodeTree(source, options);
    const int64_t depthLimit = ZrNodeClass::kMaxReadDepth + ((options & ZrNodeClass::optionAsChildren) ? 1 : 0);
    if (treeDepth(first) > depthLimit)
        broken("a node was read below the depth limit", std::to_string(depthLimit), std::to_string(treeDepth(first)));
    if (wrap > ZrNodeClass::kMaxReadDepth) {
        const ErrorStore *errors = first.getErrors();
        if (readOk(result, options))
            broken("text nested past the limit was read", "a failure", std::to_string(result));
        if (first.getErrorText().find(std::to_wstring(kErrorTooDeep).c_str()) < 0)
            broken("text nested past the limit failed without the depth error", std::to_string(kErrorTooDeep),
                   errors ? narrow(first.getErrorText()) : std::string("(no errors)"));
    }
    // A single node that is dropped text writes nothing: there is nothing to read back.
    if (!readOk(result, options) || first.isSkipped() || !namesAreXmlNames(first))
        return 0;

    // Written, read and written again: the second text is the first.
    const std::string once = written(first, level, writeFlags);
    ZrNodeClass second;
    FileStore reread;
    fillFromBytes(reread, once);
    const int againResult = second.loadNodeTree(reread, options);
    if (!readOk(againResult, options))
        broken("the written text does not read back", once,
               std::to_string(againResult) + " " + narrow(second.getErrorText()));
    const std::string twice = written(second, level, writeFlags);
    if (twice != once)
        broken("writing what was read gave another text", once, twice);
    return 0;
}
