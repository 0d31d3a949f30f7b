// Links resolved against a result's base URL (result strings 42000 and 42001); the status of
// the last resolution is result integer 6016.
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/ResultClass.h"
#include "api/StringValues.h"
#include "api/ValueIdentifiers.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "text/CharacterReferences.h"
#include "text/UrlResolution.h"

namespace {

constexpr int32_t kParsedOk = MessageId::kParsedOkId;
constexpr int32_t kParseFailed = -MessageId::kParseFailedId;
constexpr TextRow kNoBase = TextRow::linkValuesCanTComputeBaseUrl;

// One '/' but not two: a path from the site's root.
bool isRootPath(const StrStore &link)
{
    const wchar_t *p = link.getString();
    // p[1] is at worst the terminating null: "/a" and "/" pass, "//host/a" does not.
    return p[0] == L'/' && p[1] != L'/';
}

// Tries the parsed base first, then the base as text, then no base. Null means failure, with the
// reason in resolveStatus.
const wchar_t *resolveLink(ResultClass &r, const StrStore &link)
{
    // These links need no base; they return unchanged and leave resolveStatus as it was.
    if (link.beginsWithNoCase(L"data:") || link.beginsWithNoCase(L"mailto:"))
        return keepCopy(link);
    // A failure on this route is final: it does not fall through to the text route below.
    if (r.baseUrl && r.baseUrl->isValid() && !r.basePathMapped) {
        StrStore text;
        if (r.linkUrl.parse(link, r.baseUrl.get()) && r.linkUrl.serialize(text, 0, nullptr).isNotEmpty()) {
            r.resolveStatus = kParsedOk;
            return keepCopy(text);
        }
        r.resolveStatus = kParseFailed;
        return nullptr;
    }
    r.linkUrl.clear();
    // Bits in resolveMask are switched off: flags 12 with mask 8 leave 4, which also disables the
    // mapped-root case below.
    const uint32_t flags = static_cast<uint32_t>(r.resolveFlags & ~r.resolveMask);
    StrStore resolved;
    try {
        if (r.baseUrlText && r.baseUrlText->isNotEmpty()) {
            if (r.basePathMapped && (flags & 8) && isRootPath(link) && r.mappedBase) {
                // The dot makes a root path relative: "/img/a.png" becomes "./img/a.png" and so
                // resolves against mappedBase.
                StrStore dotted(L".");
                dotted.append(link);
                r.resolveStatus = resolveRelativeUrl(resolved, r.mappedBase->getString(), dotted.getString(), flags);
            } else {
                r.resolveStatus = resolveRelativeUrl(resolved, r.baseUrlText->getString(), link.getString(), flags);
            }
        } else {
            r.resolveStatus = resolveRelativeUrl(resolved, textRow(kNoBase), link.getString(), flags | 0x10);
        }
    } catch (const Exception &) {
        // The flags named no separator style; nothing can be resolved.
        r.resolveStatus = -1;
    }
    // resolved is a local, so its own buffer must not be returned.
    return r.resolveStatus < 0 ? nullptr : keepCopy(resolved);
}

}  // namespace

const wchar_t *ZEQGetString8W(int64_t handle, int32_t id, const wchar_t *text)
{
    constexpr const wchar_t *kGet8 = L"ZEQGetString8W";
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr) {
        failValue(-2, kGet8, kReasonBadHandle);
        return nullptr;
    }
    // The kind test must come before the cast to ResultClass at the end. A result object with a
    // wrong id gets -5.
    if (object->kind != ValidatorBaseClass::kindResult || (id != kStrResolveLink && id != kStrResolveLinkRaw)) {
        const int32_t code = object->kind == ValidatorBaseClass::kindConfig ? -3
                             : object->kind == ValidatorBaseClass::kindJob  ? -4
                                                                            : -5;
        failValue(code, kGet8, kReasonBadValueId);
        return nullptr;
    }
    StrStore link(text ? text : L"");
    if (id == kStrResolveLink) {
        // Decoding comes before trimming, so that a space written as a reference goes too:
        // "&#32;a.png" becomes "a.png". The raw id skips both steps.
        decodeCharacterReferences(link, 0);
        link.trim();
    }
    return resolveLink(*static_cast<ResultClass *>(object), link);
}
