#pragma once
// The engine's message tables: for every message number its texts, type, category, message id
// and marks. The rows are written as data under data/messages and compiled into
// MessageTableData.cpp by qmmsggen at build time; this class looks them up and composes texts.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/CheckMessageNames.h"

class StrStore;

class MessageTable {
public:
    // The checks table holds the messages of the check programs and checkers by message id,
    // named by CheckMessage.
    enum Table : int32_t { tableErrors, tableMessages, tableInfo, tableNotes, tableChecks, tableCount };

    // Marks of a row.
    enum Mark : uint32_t {
        markWcagNote = 0x1,   // the WCAG parsing note follows, with the text as its details
        markWcagWiden = 0x2,  // that note points at one character at least
        markXhtml = 0x4,      // the XHTML end-tag sentence follows in XML mode
        markForced = 0x8,     // kept past the output filters and limits
        markCss = 0x10,       // a CSS message
        markRetired = 0x20,   // no longer reported; naming it is an internal error
        markIdSwitch = 0x40,  // the id only while the engine-wide id switch is on (checks)
    };

    // Record fields that a row's texts quote.
    enum Arg : uint32_t {
        argText1 = 0x1,
        argText2 = 0x2,
        argText3 = 0x4,
        argInt1 = 0x8,
        argElement = 0x10,    // configuration name of the element whose id is int1
        argAttribute = 0x20,  // ... of the attribute
        argValue = 0x40,      // ... of the attribute value
        argNumber = 0x80,     // the message number (internal-error texts)
    };

    // Message ids that the caller supplies: int1, or the id given to the builder; either
    // counts only when it is above 0.
    static constexpr int32_t idFromInt1 = INT32_MIN;
    static constexpr int32_t idGiven = INT32_MIN + 1;

    // In a stored template, this character and one of the codes below stand for an argument.
    static constexpr wchar_t placeholderMark = L'\001';

    // The tables hold no pointers: texts are numbers (wideText), a row's texts and ids a first
    // index and count into textList and idList. A position-independent program would otherwise
    // relocate, and so copy, every page of them at each start.
    static constexpr uint32_t noText = UINT32_MAX;

    // Text number `text` in wide characters: widened from the UTF-8 block the first time it is
    // asked for and kept for the life of the process (a run asks for a few hundred of them).
    static const wchar_t *wideText(uint32_t text);

    struct Text {
        uint32_t keyNumber;
        uint32_t textNumber;

        const wchar_t *key() const { return wideText(keyNumber); }
        const wchar_t *text() const { return wideText(textNumber); }
    };
    struct KeyedId {
        uint32_t keyNumber;
        int32_t id;

        const wchar_t *key() const { return wideText(keyNumber); }
    };
    struct Row {
        int32_t number;       // checks: the message id, or below 0 for a message without one
        uint32_t nameNumber;  // the name= of the row
        int32_t type;         // MessageClass type: 1 error, 2 warning, 3 comment, 4 message
        int32_t category;     // message category number, 0 none
        int32_t msgId;        // -1 none, or idFromInt1 / idGiven
        int32_t infoFirst;    // informational message issued first, 0 none
        int32_t programFlag;  // numbered program flag that must be on, 0 none
        int32_t flagsWord;    // the message flag word (MessageFlag) of notes and checks
        uint32_t marks;
        uint32_t args;
        uint32_t textFirst;
        uint32_t textCount;
        uint32_t idFirst;
        uint32_t idCount;

        const wchar_t *name() const { return wideText(nameNumber); }
        // Text i (below textCount) and id i (below idCount) of the row.
        const Text &textAt(uint32_t i) const { return textList[textFirst + i]; }
        const KeyedId &idAt(uint32_t i) const { return idList[idFirst + i]; }
        bool has(uint32_t mark) const { return (marks & mark) != 0; }
        // The template of that key, or null.
        const wchar_t *findText(const wchar_t *key) const;
        // The template of that key; a missing one throws Exception.
        const wchar_t *text(const wchar_t *key) const;
        // The id listed for the key (compared ignoring ASCII case), else otherwise.
        int32_t idFor(const wchar_t *key, int32_t otherwise) const;
        // True when the word list of that key holds the word (ignoring ASCII case).
        bool listHas(const wchar_t *key, const wchar_t *word) const;
    };
    struct Category {
        int32_t number;
        uint32_t wordNumber;  // noText for a category without a word
        uint32_t textNumber;

        // Null for a category without a word.
        const wchar_t *word() const { return wordNumber == noText ? nullptr : wideText(wordNumber); }
        const wchar_t *text() const { return wideText(textNumber); }
    };
    struct Sentence {
        uint32_t nameNumber;
        uint32_t textNumber;

        const wchar_t *name() const { return wideText(nameNumber); }
        const wchar_t *text() const { return wideText(textNumber); }
    };

    // The arguments a template may quote; null texts read as empty.
    struct Args {
        const wchar_t *text1 = nullptr;
        const wchar_t *text2 = nullptr;
        const wchar_t *text3 = nullptr;
        // Lengths of texts that may hold NUL characters; kToNul reads a text up to its NUL.
        static constexpr size_t kToNul = static_cast<size_t>(-1);
        size_t text1Length = kToNul;
        size_t text2Length = kToNul;
        size_t text3Length = kToNul;
        int64_t int1 = 0;
        const wchar_t *element = nullptr;
        const wchar_t *attribute = nullptr;
        const wchar_t *value = nullptr;
        int64_t number = 0;
    };

    static const Row *find(Table table, int32_t number);
    // The row of a check message.
    static const Row &check(CheckMessage message);
    static const Row *rows(Table table, size_t &count);
    static const wchar_t *unknownText(Table table);
    // A shared sentence by name; a missing one throws Exception.
    static const wchar_t *sentence(const wchar_t *name);
    static const Category *category(int32_t number);
    static const Category *categoryByWord(const wchar_t *word);

    // Appends the template with its placeholders replaced by the arguments.
    static void compose(StrStore &out, const wchar_t *templateText, const Args &args);
    // Appends it as a word: after one space unless out is empty or ends in one; nothing for an
    // empty result.
    static void composeWord(StrStore &out, const wchar_t *templateText, const Args &args);

    // Generated data (MessageTableData.cpp).
    struct TableData {
        const Row *rows;
        size_t count;
        uint32_t unknownNumber;  // noText for none
    };
    static const TableData tables[tableCount];
    // The texts, NUL-ended UTF-8 one after another, and where each begins.
    static const char textBytes[];
    static const uint32_t textStarts[];
    static const uint32_t textCount;
    static std::atomic<const wchar_t *> wideTexts[];
    static const Text textList[];
    static const KeyedId idList[];
    static const Category categories[];
    static const size_t categoryCount;
    static const Sentence sentences[];
    static const size_t sentenceCount;
};
