// The configuration's rule programs written to an XML file for editing outside the program and
// read back from it: the start-tag, attribute and end-tag programs of the entries that have
// them, then four of the global programs.
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/ConsoleMessageBox.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "text/FileStore.h"

namespace {

// Used only while no other path has been set.
constexpr const wchar_t *kDefaultExportFileName = L"c:\\programexport.xml";
constexpr const wchar_t *kRootName = L"zeqprograms";
constexpr const wchar_t *kProgramName = L"program";
constexpr uint32_t kErrorCannotLoad = MessageId::kErrorCannotLoadId;
constexpr uint32_t kErrorNoRoot = MessageId::kErrorNoRootId;

// Export writes the whole tree on one line, after the UTF-8 declaration.
constexpr int32_t kWriteLevel = -1;
constexpr uint32_t kWriteFlags = 1;
constexpr int kLoadFlags = FileStore::loadDeclaredCharset | FileStore::loadUnknownAsUtf8;
constexpr int kReadOptions = ZrNodeClass::optionStartOfText | ZrNodeClass::optionAsChildren;

// An entry program and the value that says the entry has it.
struct EntryProgramKind {
    // The value of the type attribute in the file. Import finds the kind by it, ignoring ASCII
    // case.
    const wchar_t *type;
    CfgStore::Table table;
    int program;
    // Index of the entry value that is 1 when the entry has the program. TAGNAME and TAGATT use
    // value 4 of their own tables, TAGNAMECLOSE value 6.
    int flagValue;
};

// In the order the file holds them.
constexpr EntryProgramKind kEntryKinds[] = {
    {L"TAGNAME", CfgStore::tagNames, 1, 4},
    {L"TAGATT", CfgStore::attributes, 2, 4},
    {L"TAGNAMECLOSE", CfgStore::tagNames, 2, 6},
};

struct GlobalProgramKind {
    const wchar_t *type;
    // Index into the global programs, not a program slot.
    int number;
};

// Import matches by type, so the order here decides only the order in the file. Global programs
// not listed are neither exported nor imported.
constexpr GlobalProgramKind kGlobalKinds[] = {
    {L"STARTVALIDATION", 3},
    {L"ENDVALIDATION", 2},
    {L"FUNCTIONS", 5},
    {L"LINKCHECK", 6},
};

// One path for the whole process, shared by all configurations, created empty on first use. It is
// returned for writing, so a change through the reference affects the next export and import
// alike.
StrStore &exportPath()
{
    static StrStore path;
    return path;
}

ZrNodeClass *addProgramElement(ZrNodeClass &root, const wchar_t *type)
{
    ZrNodeClass *element = root.addChildElement(kProgramName, 0);
    element->addAttribute(L"type", type);
    return element;
}

// A null source is written as empty text, so the element gets a text child either way.
void addSource(ZrNodeClass &element, const StrStore *source)
{
    auto *text = new ZrNodeClass();
    text->setTextContent(source != nullptr ? source->getString() : L"");
    element.addChild(text);
}

// The id of an entry element, -1 when it is absent or not a plain decimal number.
int64_t readEntryId(const ZrNodeClass &element)
{
    // At most 10 digits keeps the sum far inside 64 bits, so the loop needs no overflow check.
    // "007" gives 7, while "-5", " 5" and an empty value are refused with -1.
    const StrStore *value = element.getAttributeValue(L"id", 1);
    if (value == nullptr || value->isEmpty() || value->length() > 10)
        return -1;
    int64_t id = 0;
    for (size_t k = 0; k < value->length(); k++) {
        wchar_t c = value->getString()[k];
        if (c < L'0' || c > L'9')
            return -1;
        id = id * 10 + (c - L'0');
    }
    return id;
}

// Counted among the elements only, so that white space between them does not shift the number.
void recordStop(ErrorStore *errors, int64_t ordinal, const wchar_t *reason, const wchar_t *type)
{
    // Import may be called without an error store, and then the reason for the stop is simply not
    // recorded. The text names the element by number, root, reason and type.
    if (errors == nullptr)
        return;
    StrStore text(textRow(TextRow::programExportProgramImportStoppedElement));
    text.appendLong(static_cast<long>(ordinal));
    text.append(L" of \"").append(kRootName).append(L"\": ").append(reason);
    text.append(L" \"").append(type != nullptr ? type : L"").appendChar(L'"');
    errors->addProblem(text);
}

}  // namespace

// Fills in the default only when the path is empty, so a path chosen earlier survives. Export and
// import both call it before they use the path.
void CfgStore::getDefaultExportFileName()
{
    if (exportPath().isEmpty())
        exportPath().setString(kDefaultExportFileName);
}

const StrStore &CfgStore::getExportFileName()
{
    return exportPath();
}

// Builds the whole tree in memory, entry programs first and global ones after, then writes it in
// one go and reports the outcome in a message box.
void CfgStore::exportPrograms(void *owner)
{
    getDefaultExportFileName();
    const StrStore &path = exportPath();
    ZrNodeClass root;
    root.setTagName(kRootName);
    // Tells XML tools to keep white space, since line breaks and indentation are part of the
    // program text.
    root.addAttribute(L"xml:space", L"preserve");
    for (const EntryProgramKind &kind : kEntryKinds) {
        for (int64_t position = 0; position < getCount(kind.table); position++) {
            const TagStore *entry = entryAt(kind.table, position);
            // Only a flag of exactly 1 counts, so entries without the program leave no element
            // behind.
            if (entry == nullptr || entry->peekValue(kind.flagValue) != 1)
                continue;
            ZrNodeClass *element = addProgramElement(root, kind.type);
            element->addAttribute(L"name", entry->getName().getString());
            element->addAttribute(L"id", static_cast<int64_t>(entry->getId()));
            // The name and category are there for the person editing the file; import finds the
            // entry by type and id alone.
            element->addAttribute(L"category", name(categories, byId, entry->getCategory()).getString());
            addSource(*element, entry->getProgramSource(kind.program));
        }
    }
    // Global programs carry no flag and are written even when they are empty.
    for (const GlobalProgramKind &kind : kGlobalKinds)
        addSource(*addProgramElement(root, kind.type), &globalProgramString(kind.number));

    FileStore document;
    root.toXmlText(&document, kWriteLevel, kWriteFlags);
    if (document.writeFile(path, nullptr, FileStore::writeUtf8) < 0) {
        StrStore message;
        if (document.getErrorInfo() != nullptr)
            document.getErrorInfo()->getText(message);
        // The document may fail without giving a reason, and the box should still say which file
        // it was.
        if (message.isEmpty())
            message.append(L"can't write \"").append(path).appendChar(L'"');
        consoleMessageBoxStr(owner, message, L"Quillmark: Error", kBoxError,
                             textRow(TextRow::programExportErrorExportingFile), nullptr);
        return;
    }
    StrStore message(L"Successfully exported to \"");
    message.append(path).append(L"\".");
    consoleMessageBoxStr(owner, message, L"Quillmark: Success", kBoxInformation, nullptr, nullptr);
}

// Returns -3 when the file can't be loaded, -1 when it is not usable XML and -2 when the root is
// missing. A stop at a bad element still returns 0, with the reason only in errors, and the
// programs taken over before it stay changed.
int CfgStore::importPrograms(ErrorStore *errors, int /*flags*/)
{
    if (errors != nullptr)
        errors->clear();
    getDefaultExportFileName();
    const StrStore &path = exportPath();

    FileStore document;
    if (document.loadFile(path, -1, kLoadFlags) != FileStore::kLoadOk) {
        if (errors != nullptr) {
            StrStore text(L"can't load \"");
            text.append(path).appendChar(L'"');
            errors->setError(kErrorCannotLoad, text);
        }
        return -3;
    }
    ZrNodeClass tree;
    int read = tree.loadNodeTree(document, kReadOptions);
    // A read that ended on an end tag is refused along with failed ones, as is a tree that was
    // read but recorded errors.
    if (read < 0 || read == ZrNodeClass::readEndTag || tree.hasErrors()) {
        if (errors != nullptr) {
            if (tree.getErrors() != nullptr && tree.getErrors()->isSet())
                errors->addErrorsFrom(*tree.getErrors());
            else
                errors->addProblem(StrStore(textRow(TextRow::programExportProgramFileWellFormedXml)));
        }
        return -1;
    }
    const ZrNodeClass *root = tree.findChildElement(kRootName, true);
    if (root == nullptr) {
        if (errors != nullptr) {
            StrStore text(L"can't find \"");
            text.append(kRootName).append(L"\" tag");
            errors->setError(kErrorNoRoot, text);
        }
        return -2;
    }

    StrStore source;
    int64_t ordinal = 0;
    for (uint64_t k = 0; k < root->getChildCount(); k++) {
        const ZrNodeClass *element = root->childAt(static_cast<int64_t>(k));
        if (element == nullptr || !element->isElement())
            continue;
        // Counted before the checks below, so a skipped element still has its number and the one
        // in a message matches the file.
        ordinal++;
        // An element with no content at all is passed over and does not clear the stored program.
        if (element->firstChild() == nullptr)
            continue;
        const wchar_t *type = element->getAttributeValueText(L"type", 1);
        element->firstChild()->getText(source);

        const GlobalProgramKind *global = nullptr;
        for (const GlobalProgramKind &kind : kGlobalKinds)
            if (equalsAsciiNoCase(type, kind.type))
                global = &kind;
        if (global != nullptr) {
            // Setting an unchanged program would mark the database modified for nothing.
            if (!globalProgramString(global->number).equals(source.getString()))
                setGlobalProgram(global->number, source.getString());
            continue;
        }
        const EntryProgramKind *entryKind = nullptr;
        for (const EntryProgramKind &kind : kEntryKinds)
            if (equalsAsciiNoCase(type, kind.type))
                entryKind = &kind;
        // An unknown type ends the import here; the elements after it are not read.
        if (entryKind == nullptr) {
            recordStop(errors, ordinal, L"unknown program type", type);
            return 0;
        }
        int64_t id = readEntryId(*element);
        if (id < 0) {
            recordStop(errors, ordinal, textRow(TextRow::programExportMissingBadIdType), type);
            return 0;
        }
        // An id the table does not have changes nothing, and the import goes on with the next
        // element.
        setTagStringStore(entryKind->table, byId, id, entryKind->program, source.getString());
        StrStore rest(source);
        rest.replaceAll(L"\r\n", L"");
        // A text made up only of CR LF pairs counts as no program, so the entry's flag is cleared
        // and the next export leaves it out. The flag is looked at first, because setValue would
        // mark the configuration as changed even for a 0 that is already there. Import does not
        // set the flag to 1 for a program that has text.
        if (rest.isEmpty() && peekValue(entryKind->table, byId, id, entryKind->flagValue) != 0)
            setValue(entryKind->table, byId, id, entryKind->flagValue, 0);
    }
    return 0;
}
