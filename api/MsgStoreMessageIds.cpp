// The message-id configuration: entries that retype, disable or annotate messages by id or text.
#include <cwctype>

#include "api/EngineLink.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ReportText.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"

namespace {

// A missing attribute (null) equals no word, not even "false" or "default", so callers that negate
// this test check for presence first.
bool valueIs(const StrStore *value, const wchar_t *word)
{
    return value && value->isEqualNoCase(word);
}

// Where a filter note goes: after leading white space and bracketed numbers.
int64_t notePosition(const StrStoreBase &text)
{
    // Stops at the first character that is neither white space nor the start of a complete
    // "[digits]" group. For "  [12][3] Text" p goes 2, 6, 9 and then 10, the "T"; for "[] x" or
    // "[a] x" it stays at 0, since a group needs at least one digit.
    const wchar_t *s = text.getString();
    int64_t p = 0;
    for (;;) {
        while (s[p] && std::iswspace(static_cast<wint_t>(s[p])))
            p++;
        if (s[p] != L'[')
            return p;
        int64_t q = p + 1;
        while (s[q] >= L'0' && s[q] <= L'9')
            q++;
        if (q == p + 1 || s[q] != L']')
            return p;
        p = q + 1;
    }
}

// Each pair ends in a space so that several can follow one another; the caller trims the last one.
void appendNote(StrStore &note, const wchar_t *key, const StrStore &value)
{
    note.append(key);
    note.append(L"=\"");
    note.append(value);
    note.append(L"\" ");
}

}  // namespace

// Finds the first entry matching the id and the first matching the whole text, picks one of them,
// and then either applies it or, with the messageIdFilters output option off, only writes into the
// text what it would have done.
void MsgStore::applyMessageIdConfig(MessageClass &message)
{
    if (!msgIdConfig)
        return;
    try {
        const bool apply = hasOption(static_cast<uint32_t>(optionValue(kFlagOutput)), OutputFlag::messageIdFilters);
        wchar_t id[kDecimalRoom + 1];
        // formatDecimal's result serves as the index of the closing zero, hence the one extra
        // place in the array.
        id[formatDecimal(id, int64_t{message.getMsgId()})] = 0;
        ZrNodeClass *byId = nullptr;
        ZrNodeClass *byText = nullptr;
        const uint64_t n = msgIdConfig->getChildCount();
        // Goes on until both kinds are found, as the choice below needs both. One entry can fill
        // both roles.
        for (uint64_t i = 0; i < n && !(byId && byText); i++) {
            ZrNodeClass *entry = msgIdConfig->getChild(static_cast<int64_t>(i));
            if (!entry || !entry->isElement() || !entry->isNamed(L"msgidcfg"))
                continue;
            if (!byId) {
                const StrStore *value = entry->getAttributeValue(L"id", 1);
                if (value && value->isEqualNoCase(id))
                    byId = entry;
            }
            if (!byText) {
                const StrStore *value = entry->getAttributeValue(L"textmatch", 1);
                if (value && value->isEqualNoCase(message.getText().getString()))
                    byText = entry;
            }
        }
        ZrNodeClass *entry = byText ? byText : byId;
        if (byId && byText) {
            const StrStore *disable = byText->getAttributeValue(L"disable", 1);
            const StrStore *type = byText->getAttributeValue(L"msgtype", 1);
            // With both found, the text entry wins only if it asks for something. If it has
            // disable="false" and no msgtype, the id entry decides.
            bool textDecides = (disable && !valueIs(disable, L"false")) || (type && !valueIs(type, L"default"));
            entry = textDecides ? byText : byId;
        }
        if (!entry)
            return;
        StrStore note;
        if (const StrStore *type = entry->getAttributeValue(L"msgtype", 1)) {
            // Words other than these four, "default" among them, leave the type unchanged.
            if (apply) {
                if (valueIs(type, L"error"))
                    message.setType(MessageClass::typeError);
                else if (valueIs(type, L"warning"))
                    message.setType(MessageClass::typeWarning);
                else if (valueIs(type, L"message"))
                    message.setType(MessageClass::typeMessage);
                else if (valueIs(type, L"comment"))
                    message.setType(MessageClass::typeComment);
            } else if (!valueIs(type, L"default")) {
                appendNote(note, L"msgtype", *type);
            }
        }
        if (const StrStore *disable = entry->getAttributeValue(L"disable", 1)) {
            if (apply) {
                if (valueIs(disable, L"true")) {
                    message.cancel();
                    // Marks the drop as made by text, which a drop by an id entry is not.
                    if (entry == byText)
                        message.markTextFiltered();
                }
            } else if (!valueIs(disable, L"false")) {
                appendNote(note, L"disable", *disable);
            }
        }
        // A text that already begins with a filter note gets no second one. Otherwise "[12] Bad
        // value" with disable="true" becomes "[12] [FILTER: disable="true"] Bad value", with the
        // note put in at position 5.
        if (!apply && note.isNotEmpty() && !message.getText().beginsWith(L"[FILTER: ")) {
            const int64_t at = notePosition(message.getText());
            note.trim();
            StrStore annotated;
            annotated.append(message.getText().getString(), at);
            annotated.append(L"[FILTER: ");
            annotated.append(note);
            annotated.append(L"] ");
            annotated.append(message.getText().getString() + at);
            // Has to come before the next line, which replaces the text.
            message.saveTextBeforeFilter();
            message.editText().move(annotated);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::applyMessageIdConfigFault, e);
    }
}
