// Lifecycle, reset and the lists and values that rule programs set while a configuration loads.
#include "config/CfgStore.h"

#include <atomic>

#include "core/ConsoleMessageBox.h"
#include "core/TextRows.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The empty string ends the list: the loop in clearLists stops there, so a new name must go before
// it.
const wchar_t *const defaultFontNames[] = {L"arial",
                                           L"arial black",
                                           L"arial narrow",
                                           L"comic sans ms",
                                           L"courier",
                                           L"courier new",
                                           L"cursive",
                                           L"emoji",
                                           L"fangsong",
                                           L"fantasy",
                                           L"georgia",
                                           L"helvetica",
                                           L"impact",
                                           L"math",
                                           L"monospace",
                                           L"sans-serif",
                                           L"serif",
                                           L"symbol",
                                           L"system-ui",
                                           L"tahoma",
                                           L"times",
                                           L"times new roman",
                                           L"trebuchet ms",
                                           L"ui-monospace",
                                           L"ui-rounded",
                                           L"ui-sans-serif",
                                           L"ui-serif",
                                           L"verdana",
                                           L""};

}  // namespace

const wchar_t *CfgStore::noFileName()
{
    return textRow(TextRow::configNoFileLoaded);
}

// clearLists runs here as well as in reset, so a new store already has its first mode name and the
// default fonts.
CfgStore::CfgStore(void *owner) : ownerData(owner), fileName(noFileName())
{
    noteChange();
    htmlCategoryIds[0] = -1;
    nameCache.max_load_factor(0.7f);
    fillDelimiterTables();
    clearLists();
}

CfgStore::~CfgStore()
{
    if (interpreterPtr != nullptr)
        interpreterPtr->destroy();
}

// The terminating zero counts as a delimiter in both tables, so a scan for one also stops at the
// end of a text. The loop over the marks does not reach that zero, hence the separate line. The
// copy has to follow the marks and precede the white space, or the second table would lack the
// marks or lose the white space again.
void CfgStore::fillDelimiterTables()
{
    const wchar_t *const marks = L"\"|#$'()*+,./:;<=>[\\]^{}~";
    delimiters[0] = true;
    for (const wchar_t *p = marks; *p != 0; p++)
        delimiters[*p] = true;
    for (int c = 0; c < 256; c++)
        delimitersOrSpace[c] = delimiters[c];
    for (wchar_t c : {L'\t', L'\n', L'\f', L'\r', L' '})
        delimitersOrSpace[c] = true;
}

// Brings the store back to its state without a file. The result is handed back untouched, so that
// a caller can reset and return its own code in one statement.
int CfgStore::reset(int result, bool deleteEntries)
{
    noteChange();
    for (int slot = 0; slot < programSlotCount; slot++)
        dropProgram(slot);
    dropAllAttributeCaches();
    clearEventFunctions();
    userFunctionsPath1.clear();
    userFunctionsPath2.clear();
    userFunctions.reset(0);
    // The pool owns the entries, so they go whatever deleteEntries asks: entries left without
    // an array could never be reached again.
    (void)deleteEntries;
    // The tables are emptied before the pool that owns the entries, so no table is left pointing
    // at a freed entry.
    for (auto &table : tables)
        table.clearAndFree();
    entryPool.clear();
    unmodified = 1;
    nameCache.clear();
    for (IntStore &index : idIndex)
        index.clear();
    for (StrStore &program : globalPrograms)
        program.clear();
    resetEnabledCategories();
    fileName.setString(noFileName());
    clearLists();
    hasFileWord = 0;
    formatVersion = formatVersion10;
    findCategoryIds();
    return result;
}

// The full mode goes into the list just emptied and so comes first; names added later by
// setStringValue go behind it.
void CfgStore::clearLists()
{
    nameCache.clear();
    list17.reset();
    list18.reset();
    excludedCategories.clear();
    modeNames.clear();
    modeNames.addString(textRow(TextRow::configFullAllMessageTypes), 1);
    flagDescriptions.clear();
    fontNames.clear();
    for (const wchar_t *const *name = defaultFontNames; **name != 0; name++)
        fontNames.addString(*name, 1);
    fontNames2.clear();
    list3.clear();
    list22.clear();
}

void CfgStore::noteChange()
{
    // Shared by every store of the process, and the interface lets two threads load two
    // configurations at once: a stamp taken twice would let a cache of one state pass for another.
    static std::atomic<uint64_t> lastStamp{0};
    // fetch_add returns the value before the addition, so the first stamp is 1 and 0 is not given
    // out. Relaxed order is enough because the stamps only have to differ; it does not order
    // access to the store's other members between threads.
    changeStamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CfgStore::setUnmodified(int32_t flag)
{
    unmodified = flag;
    if (flag != 1)
        nameCache.clear();
}

// Null is taken as empty text, and what empty text does depends on n: 10 clears the font names,
// defaults included, 11 and 13 to 15 ignore it, and the others pass it on like any text. Numbers
// without a case do nothing.
void CfgStore::setStringValue(int n, const wchar_t *text)
{
    if (text == nullptr)
        text = L"";
    bool empty = *text == 0;
    switch (n) {
    // Mode names, recommended DOCTYPEs (1, 2) and accepted DOCTYPEs (20) keep their order.
    case 1: modeNames.addString(text, StringArrayStore::addAtEnd); break;
    case 2: list3.addString(text, StringArrayStore::addAtEnd); break;
    // Numbers 3 to 6 are program slots 0 to 3, so 5 sets slot 2; 7 continues with slot 4.
    case 3:
    case 4:
    case 5:
    case 6: setProgramSource(n - 3, text, n - 3); break;
    case 7: setProgramSource(4, text, 4); break;
    case 10:
        if (empty)
            fontNames.clear();
        else
            fontNames.addString(text, 1);
        break;
    case 11:
        if (!empty)
            fontNames2.addString(text, 1);
        break;
    case 13:
        if (!empty)
            list13.addString(text, 1);
        break;
    case 14:
        if (!empty)
            list14.addString(text, 1);
        break;
    case 15:
        if (!empty)
            list15.addString(text, 1);
        break;
    case 17:
    case 18: {
        // These two lists are made on first use and are null again after clearLists, which is why
        // getStringList tests them before it dereferences.
        std::unique_ptr<StringArrayStore> &list = n == 17 ? list17 : list18;
        if (list == nullptr)
            list = std::make_unique<StringArrayStore>();
        list->addString(text, StringArrayStore::addUnique);
        break;
    }
    // Adds to the source that slot 0 holds: the old text and the addition are joined in a copy,
    // and the whole is set again as the slot's source.
    case 19: {
        StrStore joined(slotSources[0]);
        joined.append(text);
        setProgramSource(0, joined.getString(), 0);
        break;
    }
    case 20: list22.addString(text, StringArrayStore::addAtEnd); break;
    default: break;
    }
}

const wchar_t *CfgStore::getModeName(int64_t index) const
{
    return modeNames.getStringChecked(index);
}

// The numbers are not all those of setStringValue: what is added there with 1, 2 and 20 is read
// here with 2, 3 and 22, while 10, 11, 13 to 15, 17 and 18 agree. An unknown number or a list not
// yet made gives a shared empty list, so the caller has no null to check.
const StringArrayStore &CfgStore::getStringList(int number) const
{
    static const StringArrayStore none;
    switch (number) {
    case 2: return modeNames;
    case 3: return list3;
    case 10: return fontNames;
    case 11: return fontNames2;
    case 13: return list13;
    case 14: return list14;
    case 15: return list15;
    case 17: return list17 != nullptr ? *list17 : none;
    case 18: return list18 != nullptr ? *list18 : none;
    case 22: return list22;
    default: return none;
    }
}

// Flags 1..179 live at slots 0..178, flags 600..659 at slots 180..239.
void CfgStore::setFlagDescription(int64_t flag, const wchar_t *text)
{
    // Flag 600 goes to slot 600 - 420 = 180; slot 179 stays unused between the two ranges. Flags
    // outside them are ignored.
    int64_t slot;
    if (flag >= 1 && flag <= 179)
        slot = flag - 1;
    else if (flag >= 600 && flag <= 659)
        slot = flag - 420;
    else
        return;
    flagDescriptions.setAt(new StrStore(text != nullptr ? text : L""), static_cast<uint64_t>(slot), true, 0);
}

const StrStore *CfgStore::getFlagDescription(int64_t flag) const
{
    int64_t slot = 0;
    if (flag >= 1 && flag <= 180)
        slot = flag - 1;
    else if (flag >= 600 && flag <= 660)
        slot = flag - 420;
    const StrStore *text = flagDescriptions.get(static_cast<uint64_t>(slot));
    // A missing description and an empty one both come back as null, so callers need a single
    // test.
    return text != nullptr && text->isNotEmpty() ? text : nullptr;
}

void CfgStore::setUserText(const wchar_t *text)
{
    userText.setString(text != nullptr ? text : L"");
}

// The comma goes in only when there is text before it: "a" and then "b" give "a,b", with no comma
// in front of the first.
void CfgStore::appendUserText(const wchar_t *text)
{
    if (userText.isNotEmpty())
        userText.appendChar(L',');
    userText.append(text != nullptr ? text : L"");
}

int CfgStore::messageBox(const StrStore &text, const wchar_t *title, int flags, const wchar_t *label)
{
    return consoleMessageBoxStr(nullptr, text, title, flags, label, nullptr);
}

// Shows the configured lead text followed by "name(): text", with null parts left empty, and
// returns the result it was given, so that a failing call can report and return in one statement.
int CfgStore::showError(int result, const wchar_t *functionName, const wchar_t *text)
{
    StrStore message(textRow(TextRow::configCallError));
    message.append(functionName != nullptr ? functionName : L"").append(L"(): ");
    message.append(text != nullptr ? text : L"");
    messageBox(message, L"Quillmark Error", kBoxError, L"Error!");
    return result;
}
