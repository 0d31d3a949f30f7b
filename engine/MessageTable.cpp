/*
 * Answers lookups of message rows, categories and named sentences in constant tables, and fills
 * message templates with arguments. Rows, categories and sentences are found by binary search, so
 * those tables must stay sorted by the key searched; check messages are instead reached by
 * position. Texts are stored as UTF-8 and widened on first use into slots that all threads share.
 * A missing required text or sentence throws, while the optional lookups answer null, an empty
 * text or the caller's default.
 */
#include "engine/MessageTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "api/ReportText.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"

namespace {

void appendArgument(StrStore &out, wchar_t code, const MessageTable::Args &args)
{
    auto text = [&](const wchar_t *value) { out.append(value != nullptr ? value : L""); };
    // A NUL inside a value stands as U+FFFD, as reports show it: the message text stays one C
    // string, so nothing after it is lost on the way to a report.
    auto counted = [&](const wchar_t *value, size_t length) {
        // Without a counted length the value is a plain C string and ends at its first NUL.
        if (value == nullptr || length == MessageTable::Args::kToNul) {
            text(value);
            return;
        }
        // The stretches between NULs go in whole.
        size_t run = 0;
        // The loop runs one step past the last character so that the final stretch is written too.
        // For "a", NUL, "b" with length 3, "a" and U+FFFD go out at i = 1, and "b" at i = 3.
        for (size_t i = 0; i <= length; i++) {
            if (i < length && value[i] != 0)
                continue;
            out.append(value + run, static_cast<int64_t>(i - run));
            if (i < length)
                out.appendChar(wchar_t{0xFFFD});
            run = i + 1;
        }
    };
    switch (code) {
    case L'1': counted(args.text1, args.text1Length); break;
    case L'2': counted(args.text2, args.text2Length); break;
    case L'3': counted(args.text3, args.text3Length); break;
    case L'e': text(args.element); break;
    case L'a': text(args.attribute); break;
    case L'v': text(args.value); break;
    case L'i': appendDecimal(out, args.int1); break;
    case L'n': appendDecimal(out, args.number); break;
    // An unknown code writes nothing, and compose still skips the mark and the code.
    default: break;
    }
}

}  // namespace

const wchar_t *MessageTable::wideText(uint32_t text)
{
    if (text >= textCount)
        return L"";
    // The acquire load pairs with the release in the exchange below, so a thread that sees the
    // pointer also sees the finished characters.
    std::atomic<const wchar_t *> &slot = wideTexts[text];
    if (const wchar_t *kept = slot.load(std::memory_order_acquire))
        return kept;
    // The generator wrote valid UTF-8; a character is never longer wide than narrow.
    const char *from = textBytes + textStarts[text];
    const size_t length = std::strlen(from);
    auto *wide = new wchar_t[length + 1];
    const int64_t n = decodeUtf8(from, length, wide);
    // A failed decoding leaves an empty text.
    wide[n < 0 ? 0 : n] = 0;
    // Another thread may have widened it meanwhile: one copy is kept.
    const wchar_t *expected = nullptr;
    // On failure the exchange puts the other thread's pointer into expected, so this copy is
    // deleted and that one returned. The kept copy is not freed here, since callers hold the bare
    // pointer.
    if (!slot.compare_exchange_strong(expected, wide, std::memory_order_acq_rel)) {
        delete[] wide;
        return expected;
    }
    return wide;
}

// Keys are compared exactly, case included, and the first match wins.
const wchar_t *MessageTable::Row::findText(const wchar_t *key) const
{
    for (uint32_t i = 0; i < textCount; i++)
        if (std::wcscmp(textAt(i).key(), key) == 0)
            return textAt(i).text();
    return nullptr;
}

// For texts a row must have: unlike findText, a missing key throws, with the row's number and the
// key in the message.
const wchar_t *MessageTable::Row::text(const wchar_t *key) const
{
    if (const wchar_t *found = findText(key))
        return found;
    StrStore problem(textRow(TextRow::engineMessageTableMessage));
    problem.appendLong(number).append(textRow(TextRow::engineMessageTableHasNoText)).append(key).append(L"\"");
    throw Exception(problem.getString());
}

// Unlike findText, this ignores ASCII case in the key.
int32_t MessageTable::Row::idFor(const wchar_t *key, int32_t otherwise) const
{
    for (uint32_t i = 0; i < idCount; i++)
        if (equalsAsciiNoCase(idAt(i).key(), key))
            return idAt(i).id;
    return otherwise;
}

bool MessageTable::Row::listHas(const wchar_t *key, const wchar_t *word) const
{
    const wchar_t *list = findText(key);
    // An empty word must be refused here, because trailing spaces in the list yield an empty
    // stretch that would match it.
    if (list == nullptr || word == nullptr || word[0] == 0)
        return false;
    const size_t length = std::wcslen(word);
    for (const wchar_t *p = list; *p;) {
        while (*p == L' ')
            p++;
        const wchar_t *end = p;
        while (*end && *end != L' ')
            end++;
        // Only whole words match: in the list "img src", "SRC" fails against "img" at the first
        // letter, then matches "src", while "sr" is turned down by its length.
        if (static_cast<size_t>(end - p) == length) {
            size_t i = 0;
            while (i < length && asciiToLower(p[i]) == asciiToLower(word[i]))
                i++;
            if (i == length)
                return true;
        }
        p = end;
    }
    return false;
}

const MessageTable::Row *MessageTable::rows(Table table, size_t &count)
{
    if (table < 0 || table >= tableCount) {
        count = 0;
        return nullptr;
    }
    count = tables[table].count;
    return tables[table].rows;
}

const MessageTable::Row *MessageTable::find(Table table, int32_t number)
{
    size_t count = 0;
    const Row *first = rows(table, count);
    if (first == nullptr)
        return nullptr;
    const Row *last = first + count;
    // The search gives the first row not below the number, so equality is still to be tested: with
    // rows 10, 20 and 30, asking for 25 lands on 30 and answers null.
    const Row *found = std::lower_bound(first, last, number, [](const Row &row, int32_t n) { return row.number < n; });
    return found != last && found->number == number ? found : nullptr;
}

const MessageTable::Row &MessageTable::check(CheckMessage message)
{
    const auto index = static_cast<size_t>(message);
    // The enum value is the row's position, so the rows of this table must keep the order of
    // CheckMessage.
    if (index >= tables[tableChecks].count)
        throw Exception(textRow(TextRow::engineNoRowForCheckMessage));
    return tables[tableChecks].rows[index];
}

const wchar_t *MessageTable::unknownText(Table table)
{
    return table >= 0 && table < tableCount && tables[table].unknownNumber != noText
               ? wideText(tables[table].unknownNumber)
               : L"";
}

const wchar_t *MessageTable::sentence(const wchar_t *name)
{
    // Callers name their sentences with literals, and a report asks for the same dozen in every
    // run: the row found last for a name's address is tried first (its name compared, so that
    // other text at a used address is still searched for).
    struct Recent {
        const wchar_t *name = nullptr;
        const Sentence *found = nullptr;
    };
    // The slots belong to one thread, so they need no lock. Addresses 0x1000 and 0x1100 both fall
    // on slot 0; the later name then replaces the earlier, which costs only another search.
    static constexpr size_t kRecent = 64;
    thread_local Recent recent[kRecent];
    Recent &slot = recent[(reinterpret_cast<uintptr_t>(name) >> 2) % kRecent];
    // name and found are set together, so a slot that matches a non-null name has a sentence to
    // read.
    if (slot.name == name && name != nullptr && std::wcscmp(slot.found->name(), name) == 0)
        return slot.found->text();
    const Sentence *last = sentences + sentenceCount;
    // The sentences must be sorted in wcscmp order, the same comparison as here.
    const Sentence *found = std::lower_bound(
        sentences, last, name, [](const Sentence &s, const wchar_t *n) { return std::wcscmp(s.name(), n) < 0; });
    if (found != last && std::wcscmp(found->name(), name) == 0) {
        slot.name = name;
        slot.found = found;
        return found->text();
    }
    StrStore problem(textRow(TextRow::engineMessageTableNoSentence));
    problem.append(name).append(L"\"");
    throw Exception(problem.getString());
}

const MessageTable::Category *MessageTable::category(int32_t number)
{
    const Category *last = categories + categoryCount;
    const Category *found =
        std::lower_bound(categories, last, number, [](const Category &c, int32_t n) { return c.number < n; });
    return found != last && found->number == number ? found : nullptr;
}

const MessageTable::Category *MessageTable::categoryByWord(const wchar_t *word)
{
    // The categories are ordered by number, not by word, hence the linear scan; those without a
    // word are passed over.
    for (size_t i = 0; i < categoryCount; i++)
        if (categories[i].word() != nullptr && word != nullptr && std::wcscmp(categories[i].word(), word) == 0)
            return &categories[i];
    return nullptr;
}

void MessageTable::compose(StrStore &out, const wchar_t *templateText, const Args &args)
{
    if (templateText == nullptr)
        return;
    // The library's search finds the marks: the texts of the advice are long and hold few.
    const wchar_t *run = templateText;
    // Each mark is followed by a one-character code. With M as the mark, "line Mn." and number 12
    // give "line ", then "12", then "." after the loop. Inserted values are not searched for
    // marks.
    for (const wchar_t *p = std::wcschr(run, placeholderMark); p != nullptr && p[1] != 0;
         p = std::wcschr(run, placeholderMark)) {
        if (p > run)
            out.append(run, p - run);
        appendArgument(out, p[1], args);
        run = p + 2;
    }
    // A mark that ends the text is text.
    out.append(run, static_cast<int64_t>(std::wcslen(run)));
}

void MessageTable::composeWord(StrStore &out, const wchar_t *templateText, const Args &args)
{
    // The text is composed apart first, so that appendWord gets it as one finished piece.
    StrStore word;
    compose(word, templateText, args);
    out.appendWord(word);
}
