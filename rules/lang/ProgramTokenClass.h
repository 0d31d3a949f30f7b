#pragma once
// One token of a tokenised rule program. The token is its own text, so it can be passed
// wherever a string is expected; the rest is what the tokenizer learnt about it once, so that
// runs decide by kind and flags and never look at a spelling again.
#include <cstdint>
#include <memory>

#include "core/IntStore.h"
#include "core/StrStore.h"
#include "rules/lang/TokenKinds.h"

class ProgramTokenClass : public StrStore {
public:
    // Token flags.
    enum : uint32_t {
        hasTargetFlag = 0x1,      // the value is the index of the matching token
        preparsedArgsFlag = 0x2,  // the built-in's argument list was taken into the token
        comparisonFlag = 0x4,
        logicalFlag = 0x8,
        singleStringArgFlag = 0x10,  // the sub-token is a string literal
        binaryFlag = 0x20,
        standaloneStringFlag = 0x40,  // a string literal that is a whole argument by itself
        singleIntArgFlag = 0x80,      // the sub-token is an integer literal
        attachedIntFlag = 0x100,      // a string literal whose value carries an integer
        openRemovedFlag = 0x200,      // a call whose '(' was removed: its ')' is still there
    };

    ProgramTokenClass();
    ProgramTokenClass(const ProgramTokenClass &) = delete;
    ProgramTokenClass &operator=(const ProgramTokenClass &) = delete;
    ~ProgramTokenClass();

    // A deep copy: its own text, sub-token and parameter list (never a packed token).
    ProgramTokenClass *copy() const;

    // Packing (ZrProgramStore::tokenize_Pack): this fresh token takes the other's fields and
    // float value; its parameters and characters are copied to the cursors, which move past
    // them (packedTextUnits() characters). The sub-token is left to the caller. A packed token
    // owns neither its sub-token, its parameters nor its characters: its program's block does,
    // and the setters that would free them refuse. Nothing edits a token's text after the
    // tokenizer: a packed text is lent (capacity 0) and must never be written.
    void packFrom(const ProgramTokenClass &other, char *&extraCursor, wchar_t *&charCursor);
    bool isPacked() const { return packed; }
    void setPackedSubToken(ProgramTokenClass *token) { subToken = token; }
    // What a packed copy keeps in the block beside its record: the bytes of its float value and
    // parameter list (a multiple of alignof(PackedExtra), none for most tokens), and its
    // characters (none for an empty text).
    uint64_t packedExtraBytes() const;
    uint64_t packedTextUnits() const { return stringLength != 0 ? stringLength + 1 : 0; }

    // ---- Setters ----
    void setIntLiteral(int64_t newValue);
    void setFloatLiteral(double newValue);
    void setTarget(int64_t index);
    void addFlags(uint32_t bits) { flags |= bits; }
    void clearFlags(uint32_t bits) { flags &= ~bits; }
    void setComparison() { flags |= comparisonFlag | binaryFlag; }
    void setLogical() { flags |= logicalFlag | binaryFlag; }
    void setBinary() { flags |= binaryFlag; }
    void setAttachedInt() { flags |= attachedIntFlag; }
    void setKind(int32_t newKind) { kind = static_cast<int16_t>(newKind); }
    void setValue(int64_t newValue) { value = newValue; }
    // Kept in 32 bits: no program source holds 4 G characters.
    void setSourceOffset(uint64_t offset)
    {
        sourceOffset = offset < UINT32_MAX ? static_cast<uint32_t>(offset) : UINT32_MAX;
    }
    // The lexer's three flags (sourceTokenString and the others).
    void setLexFlags(uint32_t bits) { lexFlags = static_cast<uint8_t>(bits); }
    void setClassChar(wchar_t c) { classChar = c; }
    void setFirstChar(wchar_t c) { firstChar = c; }
    void setCall(bool call) { isCallToken = call; }
    // A variable name's slot in the symbol table's cache (SymbolValueStore::cacheSlotOf), kept
    // so that a run does not hash the name at every use.
    void setNameSlot(uint32_t slot) { nameSlot = static_cast<uint16_t>(slot + 1); }
    // Takes the token; an old sub-token is deleted.
    void setSubToken(ProgramTokenClass *token);
    // A new empty integer parameter list (an old one is deleted).
    IntStore &newIntParams();
    void dropIntParams();

    // ---- Readers ----
    int32_t getKind() const { return kind; }
    uint32_t getFlags() const { return flags; }
    uint32_t getLexFlags() const { return lexFlags; }
    wchar_t getClassChar() const { return classChar; }
    wchar_t getFirstChar() const { return firstChar; }
    int64_t getIntValue() const { return value; }
    // The integer literal's value, else the base-10 integer at the start of the text.
    int64_t toInt() const;
    double getFloatValue() const
    {
        if (packed)
            return packedExtra != nullptr ? packedExtra->floatValue : 0.0;
        return extra != nullptr ? extra->floatValue : 0.0;
    }
    uint64_t getSourceOffset() const { return sourceOffset; }
    ProgramTokenClass *getSubToken() const { return subToken; }
    bool hasIntParams() const
    {
        if (packed)
            return packedExtra != nullptr && packedExtra->hasParams != 0;
        return extra != nullptr && extra->params;
    }
    uint64_t getIntParamCount() const
    {
        if (packed)
            return packedExtra != nullptr ? packedExtra->paramCount : 0;
        return extra != nullptr && extra->params ? extra->params->size() : 0;
    }
    int32_t getIntParam(uint64_t index) const
    {
        return packed ? reinterpret_cast<const int32_t *>(packedExtra + 1)[index] : extra->params->get(index);
    }
    // The list of an unpacked token (null for a packed one, whose list is in its block).
    const IntStore *getIntParams() const { return !packed && extra != nullptr ? extra->params.get() : nullptr; }

    bool hasTarget() const { return (flags & hasTargetFlag) != 0; }
    bool hasPreparsedArgs() const { return (flags & preparsedArgsFlag) != 0; }
    bool isComparison() const { return (flags & comparisonFlag) != 0; }
    bool isLogical() const { return (flags & logicalFlag) != 0; }
    bool hasSingleStringArg() const { return (flags & singleStringArgFlag) != 0; }
    bool isBinaryOperator() const { return (flags & binaryFlag) != 0; }
    bool hasSingleIntArg() const { return (flags & singleIntArgFlag) != 0; }
    bool hasSingleArg() const { return (flags & (singleStringArgFlag | singleIntArgFlag)) != 0; }
    bool hasFlag(uint32_t mask) const { return (flags & mask) != 0; }
    bool hasNoAttachedInt() const { return (flags & attachedIntFlag) == 0; }
    bool isStringLiteral() const { return (lexFlags & 0x1) != 0; }
    bool isIntLiteral() const { return isIntLiteralToken; }
    bool isCall() const { return isCallToken; }
    bool hasNameSlot() const { return nameSlot != 0; }
    uint32_t getNameSlot() const { return static_cast<uint32_t>(nameSlot) - 1; }

    bool isKind(int32_t k) const { return kind == k; }
    bool isComma() const { return kind == tkComma; }
    bool isLeftParenthesis() const { return kind == tkLeftParenthesis; }
    bool isMinus() const { return kind == tkMinus; }
    bool isDot() const { return kind == tkDot; }
    bool isMemberDot() const { return kind == tkMemberDot; }
    bool isRightParenthesis() const { return kind == tkRightParenthesis; }
    bool isSemicolon() const { return kind == tkSemicolon; }
    bool isVariableMarker() const { return kind == tkVariableMarker || kind == tkVariableRead; }
    // By the classification character, so a string literal never counts.
    bool isLeftBrace() const { return classChar == L'{'; }
    bool isRightBracket() const { return classChar == L']'; }

    // A packed token's float value and parameter list in its block, the parameters right after.
    struct PackedExtra {
        double floatValue;
        uint32_t paramCount;
        uint32_t hasParams;
    };

private:
    // Made on demand: few tokens are float literals or built-ins with parameter lists.
    struct Extra {
        std::unique_ptr<IntStore> params;
        double floatValue = 0.0;
    };
    Extra &ensureExtra();

    void refuseIfPacked(const wchar_t *what) const;

    // A program holds thousands of tokens all run long: the record is kept at 72 bytes.
    ProgramTokenClass *subToken = nullptr;
    int64_t value = 0;
    // An unpacked token's own record, or a packed one's in the block (null: none).
    union {
        Extra *extra = nullptr;
        const PackedExtra *packedExtra;
    };
    uint32_t sourceOffset = 0;
    uint32_t flags = 0;
    wchar_t classChar = 0;
    wchar_t firstChar = 0;
    int16_t kind = tkWord;
    uint16_t nameSlot = 0;  // the slot + 1; 0: none kept
    uint8_t lexFlags = 0;
    bool isIntLiteralToken = false;
    bool isCallToken = false;
    bool packed = false;
};

// a to z, A to Z and '_' only, whatever the locale says.
inline bool isAsciiLetterOrUnderscore(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}
