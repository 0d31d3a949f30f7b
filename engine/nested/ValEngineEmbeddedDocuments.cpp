// Documents embedded in this one (an iframe's srcdoc, an element's content, a data: URL that
// holds a page or a style sheet) are queued here and run after the token loop as nested
// documents. Nesting depth is bounded where they run (ValEngineNestedDocuments.cpp): a nested
// text always lies inside its parent's, so no further cap is needed.
#include <memory>

#include "api/NestedDocument.h"
#include "core/AsciiCase.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/nested/NestedDocuments.h"
#include "text/Escapes.h"

namespace {

constexpr int32_t kHtmlJob = 6;
constexpr int32_t kStyleSheetJob = 10;

bool isBlank(const StrStore &text)
{
    for (const wchar_t *p = text.getString(); *p != 0; p++)
        if (!isHtmlWhitespace(*p))
            return false;
    return true;
}

// Skips the text at s when it begins there (ignoring case).
bool skipWord(const wchar_t *&s, const wchar_t *word)
{
    if (!beginsWithAsciiNoCase(s, word))
        return false;
    while (*word++ != 0)
        s++;
    return true;
}

}  // namespace

bool decodeDataUrl(StrStoreEx &text, uint32_t &kind)
{
    kind = 0;
    StrStoreEx copy(text);
    // The located edits below need places: a text without them gets stand-in ones, dropped again.
    const bool placed = copy.hasLocData();
    if (!placed)
        copy.setBaseLoc(LocStore(1, 1));
    copy.getStringWithLoc(copy, nullptr, nullptr, 7);  // HTML white space at both ends
    const wchar_t *start = copy.getString();
    const wchar_t *s = start;
    if (!skipWord(s, L"data:"))
        return false;
    if (skipWord(s, L"text/html"))
        kind = 0;
    else if (skipWord(s, L"text/css"))
        kind = embeddedStyleSheet;
    else if (skipWord(s, L"image/svg+xml"))
        kind = 0x4;
    skipWord(s, L";charset=utf-8");
    if (*s != L',') {
        kind = 0;
        return false;
    }
    copy.chopFront(static_cast<int64_t>(s - start) + 1);
    decodePercentEscapes(copy);
    if (!placed)
        copy.clearLocData();
    text = std::move(copy);
    return true;
}

bool queueEmbeddedDocument(ValEngine &engine, const StrStoreEx &text, const StrStore *title, uint32_t flags)
{
    StrStoreEx decoded;
    const StrStoreEx *document = &text;
    if ((flags & embeddedDataUrl) != 0) {
        decoded = text;
        uint32_t kind = 0;
        if (!decodeDataUrl(decoded, kind))
            return false;
        if ((kind & embeddedStyleSheet) != 0)
            flags |= embeddedStyleSheet;
        document = &decoded;
    }
    if (document->isEmpty() || isBlank(*document))
        return false;
    auto record = std::make_unique<NestedDocument>(&engine);
    record->setText(*document);
    if (title != nullptr && title->isNotEmpty()) {
        const uint64_t queued = engine.nestedDocuments ? engine.nestedDocuments->getCount() : 0;
        record->setTitle(*title, queued > 0 ? engine.nestedDocuments->get(queued - 1) : nullptr);
    }
    record->jobType = (flags & embeddedStyleSheet) != 0 ? kStyleSheetJob : kHtmlJob;
    addNestedDocument(engine, record.release());
    return true;
}

bool queueAttributeDocument(ValEngine &engine, TagDisAtt &attribute, uint32_t flags)
{
    const TagDisAtt *tagName = engine.tagCursor().tag != nullptr && engine.tagCursor().tag->tagDis.slotCount() > 0
                                   ? engine.tagCursor().tag->tagDis.getEntry(0)
                                   : nullptr;
    StrStore title;
    if (tagName != nullptr && equalsAsciiNoCase(tagName->name().getString(), L"iframe") &&
        equalsAsciiNoCase(attribute.name().getString(), L"srcdoc"))
        title.append(textRow(TextRow::nestedTitleIframeSrcdoc));
    else
        title.appendChar(L'"').append(attribute.name()).append(textRow(TextRow::nestedTitleAttributeDocument));
    StrStoreEx text(attribute.valueText());
    uint32_t queueFlags = 0;
    if ((flags & embeddedDataUrl) != 0) {
        uint32_t kind = 0;
        if (!decodeDataUrl(text, kind))
            return false;
        queueFlags = embeddedDecoded | (kind & embeddedStyleSheet);
    }
    return queueEmbeddedDocument(engine, text, &title, queueFlags);
}

// A link whose data: URL holds a document: from its attribute when it came from one, else from
// the located text the record carries.
void checkDataUrlDocument(ValEngine &engine, const AddLinkArgsClass &args)
{
    if (args.attribute != nullptr) {
        queueAttributeDocument(engine, *args.attribute, embeddedDataUrl);
        return;
    }
    if (args.locatedText)
        queueEmbeddedDocument(engine, *args.locatedText, nullptr, embeddedDataUrl);
}
