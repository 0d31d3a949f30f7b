#pragma once
// The one generic tree of markup nodes: every XML file the program reads or writes, and the
// outline of a checked document. A node is nothing yet, a one-piece text, a text held as lines,
// an element (attributes in order, entry 0 the tag name) or text the reader dropped. Texts and
// values keep their source places; character references are decoded when a value is asked for.
//
// Documents may be hostile and arbitrarily deep, so no walk over a tree recurses per level:
// destroying, copying, searching and writing use loops or heap stacks, and the reader stops at
// kMaxReadDepth nested elements with a numbered error.
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeArena.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/StrStoreInline.h"

class ErrorStore;
class FileStore;
class StringArrayStore;
class XmlWriteContext;

class ZrNodeClass {
public:
    enum Kind : uint32_t { kindNone = 0, kindText = 1, kindTextLines = 2, kindElement = 3, kindSkipped = 4 };

    enum Flag : uint32_t {
        flagInlineChildren = 0x001,
        flagComment = 0x002,
        flagCdata = 0x004,
        flagCommentDelimited = 0x008,
        flagTextLike = 0x010,
        flagCdataDelimited = 0x020,
        flagPlaceholder = 0x040,
        flagImpliedStart = 0x080,
        flagImpliedEnd = 0x100,
        flagEndTagSeen = 0x200,
        flagMustBeEmpty = 0x400,
    };

    // Reader results (besides 0 read, 1 end tag at the cursor, 2 end of text).
    enum ReadResult : int {
        readNode = 0,
        readEndTag = 1,
        readAtEnd = 2,
        readChildFailed = -2,
        readBadEndTag = -3,
        readOpenDeclaration = -4,
        readNoChild = -5,
        readEndOfText = -6,
        readNoEquals = -7,
        readOpenComment = -8,
        readOpenCdata = -9,
        readTooDeep = -10,
        readFileFailed = -100,
    };
    // Reader options.
    enum : int { optionStartOfText = 1, optionAsChildren = 2, optionDropText = 4 };

    // Elements nested deeper than this are refused by the reader; no file of ours needs more.
    static constexpr int kMaxReadDepth = 256;
    // Files larger than this are refused before they are read.
    static constexpr int64_t kMaxFileBytes = 64 * 1024 * 1024;

    // Throws EOutOfMemoryError where the node's address does not fit its links' words.
    ZrNodeClass();
    ZrNodeClass(const ZrNodeClass &source);
    // A node made in a pool's block, which was checked when the pool took it.
    struct InPool {};
    explicit ZrNodeClass(InPool);
    ZrNodeClass &operator=(const ZrNodeClass &) = delete;
    ~ZrNodeClass();

    // ---- Construction, kind and flags ----
    void copyFrom(const ZrNodeClass &source);
    // Flag 2 (also for 0): empty the node but keep its place in a tree; 4: also forget the place.
    void reset(uint32_t flags);
    void setType(uint32_t newKind);
    void ensureType(uint32_t newKind);
    void freePayload();
    void compact();
    // Cuts a pooled node's child list to its children: an element is done with when it closes,
    // and its list grew to a power of two.
    void fitChildList();

    uint32_t getKind() const { return kind; }
    bool isElement() const { return kind == kindElement; }
    bool isText() const { return kind == kindText || kind == kindTextLines; }
    bool isTextLines() const { return kind == kindTextLines; }
    bool isOneLineText() const { return kind == kindText; }
    bool isSkipped() const { return kind == kindSkipped; }
    uint32_t getFlags() const { return flags; }
    bool isFlag80() const { return (flags & flagImpliedStart) != 0; }
    bool isFlag100() const { return (flags & flagImpliedEnd) != 0; }
    bool isFlag200() const { return (flags & flagEndTagSeen) != 0; }
    bool isComment() const { return (flags & flagComment) != 0; }
    bool isCdata() const { return (flags & flagCdata) != 0; }
    bool isTextLike() const { return (flags & flagTextLike) != 0; }
    bool isPlaceholder() const { return (flags & flagPlaceholder) != 0; }
    void setFlags(uint32_t bits) { flags = static_cast<uint16_t>(flags | bits); }
    void markEndTagSeen() { flags = static_cast<uint16_t>((flags | flagEndTagSeen) & ~flagImpliedEnd); }
    // The outline's marks of an element's state once parsed: sixteen bits, the others are not kept.
    uint32_t getSecondFlags() const { return secondLow | uint32_t{placeBytes[7]} << 8; }
    void setSecondFlags(uint32_t value)
    {
        secondLow = static_cast<uint8_t>(value);
        placeBytes[7] = static_cast<uint8_t>(value >> 8);
    }
    // Start tag implied and its end supplied by the engine.
    void markImplied() { setFlags(flagImpliedStart | flagImpliedEnd); }

    // Small integer options of an element of the document outline, all -1 when created; at
    // most kMaxInt16Options of them.
    static constexpr int kMaxInt16Options = 4;
    void createInt16Options(int count);
    void setInt16Option(int index, int16_t value);
    // Option i; -1 without options, for an index past them or for a node that is no element.
    int32_t getValue(int64_t index) const;

    void setTagName(const wchar_t *name);
    void setTagName(const StrStore &name);
    void setTagName(const StrStoreEx &name);  // keeps the name's place
    void setTextContent(const wchar_t *text);
    // Flags: 0x20 placeholder; 1 comment (with 2 delimited, and "!--#" a placeholder); 4 text-like;
    // 8 CDATA (with 0x10 delimited).
    void setText(const StrStoreEx *text, uint32_t textFlags);

    // ---- Attributes (to skip entry 0 is flag bit 0 where there are flags) ----
    void addAttribute(NodeAttributeClass *record);
    void addAttribute(const wchar_t *name, int64_t value);
    void addAttribute(const wchar_t *name, const wchar_t *value);
    void addAttribute(const wchar_t *name, const StrStore &value);
    void addAttribute(const StrStore &name, const StrStore &value);
    void addAttribute(const StrStoreEx &name, const StrStoreEx &value);
    void setAttribute(const wchar_t *name, const wchar_t *value, uint32_t setFlags);
    void setAttribute(const wchar_t *name, const StrStore &value, uint32_t setFlags);
    void removeAttribute(const wchar_t *name);
    // Room for count more attributes of a pooled element (the outline knows how many it adds).
    void reserveAttributes(uint64_t count);
    bool hasAttribute(const wchar_t *name) const;
    NodeAttributeClass *findAttribute(const StrStore &name, uint32_t findFlags) const;
    NodeAttributeClass *findAttribute(const wchar_t *name, int64_t length, uint32_t findFlags) const;
    NodeAttributeClass *findAttribute(const wchar_t *name, uint32_t findFlags) const;
    // Flag 8: an attribute whose value is missing or blank does not count.
    NodeAttributeClass *findAttributeNoCase(const StrStore &name, uint32_t findFlags) const;
    NodeAttributeClass *findAttributeFrom(const wchar_t *name, int64_t length, uint32_t findFlags) const;
    NodeAttributeClass *findAttributeNoCaseWcs(const wchar_t *name, uint32_t findFlags) const;
    NodeAttributeClass *findEqualAttribute(NodeAttributeClass *record) const;
    bool getAttributeIndexNoCase(const StrStore &name, int64_t *index) const;
    bool getAttributeIndexNoCase(const wchar_t *name, int64_t length, int64_t *index) const;
    bool findAttributeWithValue(const StrStore &text, int64_t *index) const;
    uint64_t getAttributeCount() const;
    uint32_t getAttributeKind(int64_t index) const;
    NodeAttributeClass *getAttributeRecord(int64_t entryIndex) const;  // entry 0 = tag name
    const StrStore *getAttributeValueAt(int64_t index) const;
    // Flags: 1 skip entry 0, 2 ignore case (then 8 as in findAttributeNoCase), 4 digits only.
    const StrStore *getAttributeValue(const wchar_t *name, int getFlags) const;
    const StrStore *getAttributeValue(const wchar_t *name, int64_t length) const;
    const StrStore *getAttributeValueNoCase(const wchar_t *name, int64_t length) const;
    const wchar_t *getAttributeValueText(const wchar_t *name, int getFlags) const;
    int64_t getAttributeInteger(const wchar_t *name, int getFlags) const;
    // what: 1 tag name, 2 attribute name, 3 attribute value (escaped); flag 1 adds double quotes.
    int getNameValueText(StrStore &out, uint32_t what, int64_t entryIndex, uint32_t textFlags) const;
    // Asked of every outline element by many checks: read in place.
    const StrStore *getTagName() const
    {
        if (kind != kindElement)
            return nullptr;
        return isBare() ? sharedName : reinterpret_cast<const ElementHead *>(element)->tagName;
    }
    int64_t getElementSourceFlags() const;
    int64_t getEndTagLine() const;
    LocStore getEndTagLocation() const;
    void setEndTagLocation(LocStore *location);  // ownership passes; null forgets the place
    void setEndTagLocation(const LocStore &location);
    void clearEndTagLocation();
    bool hasName(const StrStore &name) const;
    bool hasName(const StrStore *name) const;
    bool hasNameNoCase(const StrStore &name) const;
    bool isNamed(const wchar_t *name) const;
    bool isNamedInList(const wchar_t *const *list) const;
    bool declaresNamespacePrefix(const StrStore &prefix) const;
    bool isNamespacePrefixInScope(const StrStore &prefix) const;
    // The place of the tag name (entry 0), reset when unknown.
    void getTagNameLocation(LocStore &out) const;

    // ---- Pooled trees ----
    // Empties the node; the nodes added beneath it from now on, and its own and their records,
    // come from the pool, which must outlive them. The tree is destroyed as before, but frees
    // no pooled memory: the pool's owner releases it whole afterwards.
    void useArena(ZrNodeArena *pool);
    ZrNodeArena *getArena() const { return arena(); }

    // ---- Children and navigation ----
    void addChild(ZrNodeClass *child);
    // A new text child (as setText makes it) at the end.
    ZrNodeClass *addChildText(const StrStoreEx *text, uint32_t textFlags);
    // Flag 1 with a name: an existing child element of that name is returned instead.
    ZrNodeClass *addChildElement(const wchar_t *name, uint32_t addFlags);
    ZrNodeClass *addChildElement(const StrStoreEx &name, uint32_t addFlags);
    void removeChild(ZrNodeClass *child);
    // Flag 1: only when the node has at most one attribute besides the tag name.
    void detach(uint32_t detachFlags);
    ZrNodeClass *getChild(int64_t index) const;
    ZrNodeClass *childAt(int64_t index) const
    {
        return (state & stateOneChild) ? soleChild() : slotsAt(childWordPointer())[index];
    }
    ZrNodeClass *firstChild() const;
    ZrNodeClass *lastChild() const;
    uint64_t getChildCount() const { return (state & stateOneChild) ? 1 : countAt(childWordPointer()); }
    bool hasChildren() const { return getChildCount() != 0; }
    // A step of a walk below a node: the node and the index of its next child.
    struct WalkFrame {
        const ZrNodeClass *node;
        uint64_t next;
    };
    // Calls leaf(child, top) for each node below this one that is not an element, in document
    // order (top: a child of this node itself); elements with children are entered when
    // enterElements. Walks on the caller's stack, not by recursion: documents nest deep. Ends
    // when leaf returns false or at stop (a node below this one; null: none), answering false,
    // or when the walk is done (true).
    template <class Leaf>
    bool walkLeavesBelow(std::vector<WalkFrame> &stack, bool enterElements, const ZrNodeClass *stop, Leaf &&leaf) const
    {
        stack.clear();
        stack.push_back({this, 0});
        while (!stack.empty()) {
            WalkFrame &frame = stack.back();
            if (frame.next >= frame.node->getChildCount()) {
                stack.pop_back();
                continue;
            }
            const bool top = stack.size() == 1;
            const ZrNodeClass *child = frame.node->getChild(static_cast<int64_t>(frame.next++));
            if (child == nullptr)
                throwMissingChild();
            if (child == stop)
                return false;
            if (child->isElement()) {
                if (enterElements && child->hasChildren())
                    stack.push_back({child, 0});
                continue;
            }
            if (!leaf(*child, top))
                return false;
        }
        return true;
    }
    bool isEmptyElement() const;
    ZrNodeClass *getParent() const { return pointerAt<ZrNodeClass>(kParentWordAt); }
    ZrNodeClass *parentNode() const { return getParent(); }
    int64_t getIndexInParent(const ZrNodeClass *child) const;
    // The child after child, when child is one of this node's and not its last; a walk's step.
    bool childAfter(const ZrNodeClass *child, ZrNodeClass *&next) const;
    ZrNodeClass *findChildFrom(int64_t start, uint32_t findFlags) const;
    ZrNodeClass *findChildElement(const wchar_t *name, bool caseSensitive) const;
    ZrNodeClass *findChildElement(const wchar_t *name) const { return findChildElement(name, true); }
    bool findChildIndexNoCase(const StrStore &name, int64_t *index) const;
    ZrNodeClass *lastChildElement() const;
    uint64_t countChildElements(const StrStore &name) const;
    ZrNodeClass *findDescendant(const StrStore &name) const;
    ZrNodeClass *findDescendantNoCase(const StrStore &name) const;
    ZrNodeClass *findChildWithAttribute(const wchar_t *elementName, const wchar_t *attributeName, const wchar_t *value,
                                        int64_t *index, uint32_t findFlags) const;
    ZrNodeClass *findAncestorOrSelf(const StrStore &name, int findFlags) const;
    ZrNodeClass *findAncestorOrSelf(const wchar_t *const *list, int findFlags) const;
    ZrNodeClass *findAncestorOrSelf(const wchar_t *name, int findFlags) const;
    ZrNodeClass *nextSibling(int siblingFlags) const;
    ZrNodeClass *previousSibling(uint32_t siblingFlags) const;
    bool equals(const ZrNodeClass &other) const;
    ZrNodeClass *findEqualSibling() const;
    // name points at a wide C string, a StrStore (flag 8) or a list ended by "" (flag 1); null
    // matches any element. skip is a list ended by "" or, with flag 4, a StringArrayStore.
    ZrNodeClass *findNextElement(const ZrNodeClass *stop, const void *name, const void *skip, uint32_t findFlags) const;
    ZrNodeClass *findPreviousElement(const void *name, const ZrNodeClass *stop, uint32_t findFlags) const;
    ZrNodeClass *findPrecedingElement(const StrStore &name, int findFlags) const;
    int64_t getDepth(uint32_t depthFlags) const;
    bool hasAncestorNamed(const wchar_t *name) const;
    bool hasAncestorNamedInList(const wchar_t *const *list) const;
    bool hasAncestorNamedPrefix(const wchar_t *prefix, int prefixFlags) const;
    bool hasAncestorWithAttribute(const wchar_t *const *names, const wchar_t *attributeName,
                                  const wchar_t *const *values, uint32_t ancestorFlags) const;
    bool hasDescendantNamedInList(const wchar_t *const *list) const;
    bool isLastDescendant(const ZrNodeClass *node) const;
    bool firstChildChainHasName(const wchar_t *name, bool deep) const;
    bool lastChildChainHasName(const wchar_t *name, bool deep) const;
    bool containsHeaderCell(int mode) const;
    bool hasContentBetween(const ZrNodeClass *first, const ZrNodeClass *second) const;

    // ---- Content model; implemented in config/ElementPredicates.cpp ----
    // Interactive by name and condition, or (unless option 2) by a tabindex attribute, which
    // sets flag 1; attribute receives the attribute that made it so (or null).
    bool isInteractiveContent(uint32_t options, int32_t *flags, const wchar_t **attribute) const;
    // A text node whose text is not blank (placeholder text counts).
    bool isNonBlankText() const;

    // ---- Text ----
    // Flags: 1 a placeholder counts as content; 2 C white space instead of HTML white space.
    bool hasContent(uint32_t contentFlags) const;
    bool hasContentBelow(const wchar_t *const *list) const;
    bool getPlainText() const;
    bool textBeginsWithLineBreak() const;
    bool beginsWithLineBreak() const;
    void getText(StrStore &out) const;
    void getTextWithLocations(StrStoreEx &out) const;
    // The characters getTextWithLocations gives a text node, and whether they carry places,
    // read where the node keeps them whole; false where only the located copy can say.
    bool peekTextChars(const wchar_t *&chars, size_t &length, bool &located) const;
    // The same answer for any node: in place where peekTextChars can, else through copy.
    void readTextChars(StrStoreEx &copy, const wchar_t *&chars, size_t &length, bool &located) const;
    // The same characters a byte each, without widening them, when the node keeps them so.
    bool peekTextBytes(const unsigned char *&bytes, size_t &length, bool &located) const;
    // Of a text node, the place of character index as getTextWithLocations's copy gives it,
    // read without the copy; false (out untouched) when the text carries no places.
    bool getTextPlace(LocStore &out, int64_t index) const;
    // The one-piece text with references decoded (built once); null for other kinds.
    const StrStore *getDecodedText() const;
    const StrStoreEx *getRawText() const;
    FileStore *getTextLines() const { return kind == kindTextLines ? lines : nullptr; }
    int getTextContent(StrStoreEx *out, int contentFlags, int *state) const;
    void getLocation(LocStore &out) const;
    void getNodePath(StrStore &out, uint32_t pathFlags) const;
    void addError(uint32_t code, const wchar_t *text);
    void addError(uint32_t code, const StrStore &text);
    void mergeErrors(const ErrorStore *other);
    bool hasErrors() const;
    ErrorStore *getErrors() const;
    StrStore getErrorText() const;

    // ---- Reading and writing markup ----
    int loadFile(const wchar_t *path, int options);
    int loadFile(const StrStore &path, int options);
    int loadNodeTree(FileStore &reader, int options);
    int loadNodeTreeAsChildren(FileStore &reader, int options);
    void toXmlText(XmlWriteContext &context) const;
    void toXmlText(FileStore *output, int32_t level, uint32_t writeFlags) const;
    int saveToFile(const StrStore &path, int codePage, int byteOrderMark, int32_t level, uint32_t writeFlags) const;
    static void printTree(XmlWriteContext &context);
    // Pause between the attempts to open a file for saving; tests make it short.
    static void setSaveRetryPauseMs(int ms);

private:
    struct TextRecord;
    struct TextExtra;
    struct NamespaceRecord;
    // The first part of an element record, which the header reads: the name of attribute entry
    // 0 or, for a bare-named element, the pool's shared name. Of an element of only a name and
    // an end tag, it is the whole record but the end tag's place.
    struct ElementHead {
        const StrStore *tagName = nullptr;
    };
    // A pooled element of only a shared name, its place and options and an end tag whose place
    // packs: most closed elements of an outline, and a whole record would cost as much again.
    struct BareEndTag : ElementHead {
        uint64_t endTag = 0;  // packed
    };
    struct ElementRecord;
    struct AttributeList;
    // The children of a node with more than one (but a pooled node's pair, see kPairTag), or
    // with errors or a pool of its own: a head and the slots after it in one block, of the pool
    // (its power-of-two sizes) for a pooled node. An outline has a list per element with more than
    // one child: a head and a block of slots apart cost half as much again for two children.
    // The errors and the pool are rare, and a part of their own (see linksRare).
    struct Links {
        struct Rare {
            ErrorStore *errors = nullptr;  // owned
            ZrNodeArena *pool = nullptr;   // given to useArena
        };
        ZrNodeClass **slots() { return reinterpret_cast<ZrNodeClass **>(this + 1); }
        // Of a list on the heap: the word before the head.
        Rare *&heapRare() { return *(reinterpret_cast<Rare **>(this) - 1); }

        // The head's size in pointer words; the block is this and capacity slots, and for a
        // list on the heap a word before them that holds the rare part.
        static constexpr size_t kHeadWords = 1;
        uint32_t count = 0;
        uint32_t capacity : 31 = 0;
        uint32_t hasRare : 1 = 0;
    };
    // A block for a list of capacity slots and one's end; the pool's for a pooled node.
    Links *newLinks(uint32_t capacity) const;
    void deleteLinks(Links *list) const;
    // Gives the node the block to, with from's children and rare part, and frees from.
    void moveLinks(Links *from, Links *to);

    static bool canPoolText(const StrStoreEx &located);
    void poolText(const StrStoreEx &located);
    const StrStoreEx *rawText() const;  // kind 1 only, else null
    void buildPooledText(StrStoreEx &out) const;
    // A pooled text is held in its node: its characters in the payload, its length where an
    // element keeps its options and its base place where an element keeps its name's.
    bool textInNode() const { return kind == kindText && (state & stateTextInNode) != 0; }
    // A held text of characters all below U+0100 keeps a byte a character (shared where it is
    // short): textChars then holds the bytes' address with bit 0 set.
    bool heldNarrow() const { return (reinterpret_cast<uintptr_t>(textChars) & 1) != 0; }
    const unsigned char *heldBytes() const
    {
        return reinterpret_cast<const unsigned char *>(reinterpret_cast<uintptr_t>(textChars) & ~uintptr_t{1});
    }
    // The held characters wide, NUL-ended; bytes are widened in the pool on the first ask.
    const wchar_t *heldChars() const;
    uint32_t heldTextLength() const;
    void setHeldTextLength(uint32_t length);
    // The extra part of either form of text (null when it has none), made on first use by
    // textMore; a held text's is in the pool's side table.
    TextExtra *textExtra() const;
    TextExtra &textMore() const;
    StrStoreEx *textRaw() const;
    StrStore *textDecoded() const;
    bool isTextFinal() const;
    void markTextFinal() const;
    int loadNodeTreeAt(FileStore &reader, int options, int depth);
    int readElement(FileStore &reader, int options, int depth);
    int readChildren(FileStore &reader, int options, int depth);
    int readClosingTag(FileStore &reader);
    int readText(FileStore &reader, int options);
    int readDelimited(FileStore &reader, uint32_t markFlag, const wchar_t *terminator);
    void writeStart(XmlWriteContext &context) const;
    void writeEnd(XmlWriteContext &context) const;
    void deleteChildren();
    void freeChildList();
    ZrNodeClass *newNode() const;
    // A new last child named name; the node is freed when naming it throws.
    template <typename Name>
    ZrNodeClass *addNamedChild(const Name &name);
    static void disposeNode(ZrNodeClass *node);
    void ensureAttributeList();
    void reserveAttributeSlots(AttributeList &list, uint64_t wanted);
    void appendAttribute(NodeAttributeClass *record);
    // A record of the pool, named with a copy in the pool.
    static NodeAttributeClass *newPooledAttribute(ZrNodeArena &pool, const wchar_t *name, size_t length);
    // Made when missing, with room for that many attributes.
    AttributeList &attributeList(uint64_t room);
    // Gives a bare-named element its attribute list with the name as entry 0.
    void unshareName() const;
    void copyOwnFrom(const ZrNodeClass &source);
    void addLocatedAttribute(const StrStoreEx &name, const StrStoreEx &value, bool hasValue);
    void recordNamespace(NodeAttributeClass *record);
    NodeAttributeClass *findAttributeAt(const wchar_t *name, int64_t length, uint32_t findFlags, bool ignoreCase) const;
    // findAttributeNoCase's search: flag 8 leaves out a blank value.
    NodeAttributeClass *findNoCase(const wchar_t *name, int64_t length, uint32_t findFlags) const;
    int textContentLevel(StrStoreEx *out, int contentFlags, int *state) const;
    [[noreturn]] static void throwMissingChild();
    bool ownContent(uint32_t contentFlags) const;
    bool pooledTextHasContent(bool plainSpace) const;
    bool nameMatches(const void *name, uint32_t findFlags) const;
    ZrNodeClass *siblingAt(int64_t offset) const;
    // Inline for a pooled node: making every node and record of the outline asks.
    ZrNodeArena *arena() const { return (state & stateInArena) ? ZrNodeArena::ownerOf(this) : arenaOutside(); }
    ZrNodeArena *arenaOutside() const;
    // Replaces the node's errors (ownership passes; null drops them).
    void setErrorStore(ErrorStore *store);
    ErrorStore &errorsForAdding();
    // Two words hold a pointer in their upper six bytes and small fields in the lower two: the
    // node is five words. User addresses lie below 2^48; the nodes outside a pool, the pool's
    // blocks and the lists on the heap are checked once as they are made
    // (ZrNodeArena::fitsPointerWord).
    static constexpr size_t kChildWordAt = 0;
    static constexpr size_t kParentWordAt = 8;
    uint64_t wordAt(size_t at) const
    {
        uint64_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char *>(this) + at, sizeof word);
        return word;
    }
    template <class T>
    T *pointerAt(size_t at) const
    {
        return reinterpret_cast<T *>(wordAt(at) >> 16);
    }
    void setPointerAt(size_t at, const void *pointer)
    {
        const uint64_t word = (wordAt(at) & 0xFFFF) | reinterpret_cast<uintptr_t>(pointer) << 16;
        std::memcpy(reinterpret_cast<unsigned char *>(this) + at, &word, sizeof word);
    }
    ZrNodeClass *soleChild() const { return pointerAt<ZrNodeClass>(kChildWordAt); }  // stateOneChild
    // A pooled node's two children are two slots of the pool without a list head: the head
    // would cost half as much again, and in a page of unclosed elements every one has two. The
    // child word then holds, with bit 0 set, the address a list head would have before them,
    // so that both forms find their slots alike.
    static constexpr uintptr_t kPairTag = 1;
    uintptr_t childWordPointer() const { return static_cast<uintptr_t>(wordAt(kChildWordAt) >> 16); }
    bool hasChildPair() const { return !(state & stateOneChild) && (childWordPointer() & kPairTag) != 0; }
    // Of a child word that holds no child in place: the number of children and their slots.
    static uint64_t countAt(uintptr_t at)
    {
        if (at & kPairTag)
            return 2;
        return at ? reinterpret_cast<const Links *>(at)->count : 0;
    }
    static int64_t indexAmong(ZrNodeClass *const *slots, uint64_t count, const ZrNodeClass *child);
    static ZrNodeClass **slotsAt(uintptr_t at)
    {
        return reinterpret_cast<ZrNodeClass **>((at & ~kPairTag) + sizeof(Links));
    }
    ZrNodeClass **childPair() const { return slotsAt(childWordPointer()); }
    void setChildPair(ZrNodeClass **slots)
    {
        setChildWord(reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(slots) - sizeof(Links) + kPairTag));
    }
    // The list, of a node with neither one child in place nor a pair.
    Links *childList() const { return pointerAt<Links>(kChildWordAt); }
    // The list when the node has one, else null.
    Links *listOrNull() const
    {
        return (state & stateOneChild) || (childWordPointer() & kPairTag) ? nullptr : childList();
    }
    // Gives the pair's slots back, leaving no children, or its first child in place.
    void dropChildPair();
    void keepFirstOfPair();
    void setChildWord(const void *pointer) { setPointerAt(kChildWordAt, pointer); }
    void setParentLink(ZrNodeClass *up) { setPointerAt(kParentWordAt, up); }
    // The tag name's place in packed form while the name is the pool's (see ZrNodeNamePlace);
    // of a text held in its node, the line and column of its base place. 56 bits.
    static constexpr uint64_t kPlaceMask = (uint64_t{1} << 56) - 1;
    uint64_t namePlace() const
    {
        uint64_t word;
        std::memcpy(&word, placeBytes, sizeof word);
        return word & kPlaceMask;
    }
    void setNamePlace(uint64_t packed)
    {
        const uint64_t word = (packed & kPlaceMask) | uint64_t{placeBytes[7]} << 56;
        std::memcpy(placeBytes, &word, sizeof word);
    }
    // The index in the parent's list, modulo 2^24, when it was last known; kIndexUnknown when
    // it was not.
    static constexpr uint32_t kIndexUnknown = 0xFFFFFF;
    static constexpr size_t kIndexWordAt = 32;
    uint32_t storedIndex() const
    {
        uint32_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char *>(this) + kIndexWordAt, sizeof word);
        return word >> 8;
    }
    void storeIndex(uint32_t value)
    {
        const uint32_t word = secondLow | value << 8;
        std::memcpy(reinterpret_cast<unsigned char *>(this) + kIndexWordAt, &word, sizeof word);
    }
    // The list form of the children, made when missing; a pair moves to a list of capacity
    // slots (at least 2).
    Links &linksForAdding(uint32_t capacity = 2);
    void freeLinks();
    // The list's rare part: in the pool's side table for a pooled node, in the word before the
    // head for the others; null without one.
    Links::Rare *linksRare() const;
    Links::Rare &linksRareForAdding();
    // Frees the rare part once it holds nothing.
    void dropEmptyLinksRare();
    bool isBare() const { return (state & stateBare) != 0; }
    // An element without a record: bare, or a bare one that has had its end tag.
    bool hasNoRecord() const { return (state & (stateBare | stateBareEndTag)) != 0; }
    // The element record, null for an element without one or a node that is no element.
    ElementRecord *record() const { return kind == kindElement && !hasNoRecord() ? element : nullptr; }
    // The record of an element, made for a bare one (which then keeps its name and place).
    ElementRecord &ensureRecord() const;
    const AttributeList *attributesOrNull() const;
    int optionCount() const { return kind == kindElement ? (state >> stateOptionShift) & 7 : 0; }
    void rememberIndex(uint64_t index) { storeIndex(static_cast<uint32_t>(index & kIndexUnknown)); }

    // Word 0: the kind, the state and the children: none, one kept in place (most outline
    // elements have one), a pooled pair, or a list with what few nodes need besides (their
    // errors, the pool of a node outside it).
    uint8_t kind = kindNone;
    uint8_t state = 0;  // the state bits below and the number of options
    uint8_t childBytes[6] = {};
    // Word 1: the flags and the parent.
    uint16_t flags = 0;
    uint8_t parentBytes[6] = {};
    // The payload of the node's kind; null for the other kinds.
    union {
        TextRecord *text = nullptr;  // kind 1
        const wchar_t *textChars;    // kind 1 with stateTextInNode: the pool's, NUL-ended
        FileStore *lines;            // kind 2
        ElementRecord *element;      // kind 3
        const StrStore *sharedName;  // kind 3 with stateBare: no record, the pool's name
        BareEndTag *bareEnd;         // kind 3 with stateBareEndTag: no record either
    };
    // namePlace's seven bytes and the second flag word's upper byte.
    uint8_t placeBytes[8] = {};
    // The second flag word's lower byte and, above it, the index in the parent's list.
    uint8_t secondLow = 0;
    uint8_t indexBytes[3] = {0xFF, 0xFF, 0xFF};
    // The first two small integer options; the others are the element record's. A text held
    // in its node keeps its length here.
    int16_t options[2] = {-1, -1};

    enum : uint8_t {
        stateInArena = 0x1,      // the node itself lives in the pool, which its block names
        stateOneChild = 0x2,     // the child word holds the one child
        stateBare = 0x4,         // a pooled element of only a shared name, its place and options
        stateBareEndTag = 0x80,  // an element that was bare until its end tag: bareEnd holds it
        stateOptionShift = 4,    // three bits: the number of options created
        // Of a text node (which has no options):
        stateTextInNode = 0x8,       // textChars holds the text
        stateTextFinal = 0x10,       // the text needs no decoding
        stateTextSideExtra = 0x20,   // the pool's side table holds the extra part
        stateTextBaseInline = 0x40,  // namePlace holds the base line and column
    };
};

// A pooled tree has one element node per element of a document, which may have millions of
// them: keep the node small.
static_assert(sizeof(ZrNodeClass) <= 40, "an outline element costs one node");

// findDescendant for a wide C string.
ZrNodeClass *findElementByName(const ZrNodeClass *node, const wchar_t *name);
