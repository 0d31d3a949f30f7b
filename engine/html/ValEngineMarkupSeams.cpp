// Where the HTML run hands over declarations, comments, processing instructions and server
// code. Until their own handlers exist, each seam here does the least that keeps the document
// outline and the counts right: declarations and comments become outline items, and the
// ignore comments become the tags of the "zeqignore" region. convertIgnoreComment is complete.
#include <cwchar>

#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "engine/TagClass.h"
#include "engine/html/TokenText.h"
#include "engine/ValEngine.h"
#include "core/AsciiCase.h"

namespace {

constexpr int kDocTypeCounter = 0;
constexpr int kDeclarationCounter = 4;

}  // namespace

int ValEngine::processDeclaration()
{
    TagClass &tag = *currentTag;
    const wchar_t *p = tag.textPos;
    if (beginsWith(p, L"!--zeq") || beginsWith(p, L"!--qor") || beginsWith(p, L"!--/zeq") || beginsWith(p, L"!--/qor")) {
        if (convertIgnoreComment() == 1)
            return 1;
        p = tag.textPos;
    }
    if (StructureStore *outline = structure()) {
        StructureItem item;
        item.kind = StructureItem::kindDeclaration;
        item.text = &tag.text;
        outline->addItem(&item);
    }
    addDocumentCounter(beginsWithAsciiNoCase(p, L"!DOCTYPE") ? kDocTypeCounter : kDeclarationCounter);
    return 0;
}

int ValEngine::convertIgnoreComment()
{
    TagClass &tag = *currentTag;
    const wchar_t *p = tag.textPos;
    if (p == nullptr)
        return 0;
    const bool start = std::wcscmp(p, L"!--zeqignore--") == 0 || std::wcscmp(p, L"!--qorignore--") == 0;
    const bool end = std::wcscmp(p, L"!--/zeqignore--") == 0 || std::wcscmp(p, L"!--/qorignore--") == 0;
    if (!start && !end)
        return 0;
    const LocStore place = tag.text.locationAtPtr(p + 3, 0);
    setLocatedText(tag.text, start ? L"zeqignore" : L"/zeqignore", place);
    tag.kind = TagClass::kindMarkup;
    tag.marks |= TagClass::markFromComment;
    tag.textPos = tag.text.getString();
    if (end) {
        tag.kindAtDispatch = TagClass::kindMarkup;
        return 2;
    }
    return 1;
}

void ValEngine::processXmlDeclaration() {}

void ValEngine::processXmlPi() {}

void ValEngine::notePhp(const wchar_t *afterQuestionMark, const wchar_t *lineEnd)
{
    if ((runFlags & runPhpCodeSeen) != 0 || afterQuestionMark == nullptr)
        return;
    const wchar_t *p = afterQuestionMark;
    const bool php = p >= lineEnd || *p == L' ' || *p == L'\t' ||
                     (lineEnd - p >= 3 && asciiToLower(p[0]) == L'p' && asciiToLower(p[1]) == L'h' &&
                      asciiToLower(p[2]) == L'p');
    if (php) {
        runFlags |= runPhpCodeSeen;
        phpNote();
    }
}

void ValEngine::phpNote() {}

void ValEngine::javaScriptNote() {}

void ValEngine::collapseServerCodeMarkers() {}

bool ValEngine::isServerCodeMarkerAt(const StrStoreEx &, int64_t) const { return false; }

void ValEngine::validateNestedDocuments() {}
