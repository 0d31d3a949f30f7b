#pragma once
// A value record over a text of its own, placed on line 1 from column 1, and a reporter that
// records what the value checks say.
#include <string>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePositions.h"
#include "engine/CheckReport.h"

// An engine error or an invalid-value report (number 0) as the value checks sent it.
struct RecordedEngineError {
    int32_t number;
    std::wstring text1, text2;
    int32_t int1;
};

struct RecordedValueMessage {
    CheckMessage message;
    std::wstring text;
    int64_t column;   // -1 without a place
    int32_t id = -1;  // the message id the caller gave, -1 for the row's own
};

class RecordingValueReporter : public StyleReporter {
public:
    using StyleReporter::bumpCounter;
    using StyleReporter::engineError;
    using StyleReporter::report;

    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const StrStore text = wording(message, args, parts);
        const LocStore *where = place.where;
        messages.push_back({message, std::wstring(text.getString() != nullptr ? text.getString() : L""),
                            where != nullptr && where->isValid() ? where->getColumn() : -1, id});
        return 0;
    }
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override
    {
        std::wstring key(name);
        for (auto &[k, v] : counters)
            if (k == key)
                return v += delta;
        counters.emplace_back(key, delta);
        return delta;
    }
    bool holds(StyleRunQuestion question) const override
    {
        switch (question) {
        case StyleRunQuestion::svgAttributeValue: return svg;
        case StyleRunQuestion::standardsCompliant: return standards;
        case StyleRunQuestion::attributeCssCheck: return attributeCss;
        default: return false;
        }
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &) override
    {
        engineErrors.push_back({number, words.text1 != nullptr ? words.text1 : L"",
                                words.text2 != nullptr ? words.text2 : L"", words.int1});
    }
    // text1: the text given, empty for the property database's wording.
    void invalidValue(StyleObject &, const StrStore *text, const LocStore *) override
    {
        engineErrors.push_back({0, text != nullptr && text->getString() != nullptr ? text->getString() : L"", L"", 0});
    }
    StrStore composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const override
    {
        return composeCheckMessage(message, args, parts, false);
    }
    bool checkText(TextCheck check, std::wstring_view text, std::wstring *detail) override
    {
        if (check == TextCheck::linkExcluded)
            return !excludedBy.empty() && text.find(excludedBy) != std::wstring_view::npos;
        if (check == TextCheck::acceptedPlaceholder)
            return placeholders && text.find(L'{') != std::wstring_view::npos;
        return StyleReporter::checkText(check, text, detail);
    }
    void noteColorName(const wchar_t *name, const LocStore *where, int mode) override
    {
        colorNames.push_back({name, mode, where != nullptr && where->isValid() ? where->getColumn() : -1});
    }
    void absoluteUnitNote(const wchar_t *unit, const wchar_t *property, bool formControls,
                          const LocStore *where) override
    {
        absoluteUnits.push_back({std::wstring(unit) + L" " + property + (formControls ? L" form" : L""),
                                 formControls ? 1 : 0, where != nullptr && where->isValid() ? where->getColumn() : -1});
    }

    // A colour name or absolute unit as handed on: its text, mode (or form-control flag) and column.
    struct Noted {
        std::wstring text;
        int mode;
        int64_t column;
    };
    std::vector<Noted> colorNames;
    std::vector<Noted> absoluteUnits;
    std::wstring excludedBy;    // a text the link filters cover holds this
    bool placeholders = false;  // template placeholders ("{") are accepted
    // The text a recorded message keeps.
    virtual StrStore wording(CheckMessage message, const CheckArgs &args, CheckParts parts) const
    {
        return composeCheckMessage(message, args, parts, false);
    }
    // The position trees of this reporter's checks.
    StylePositionTrees trees;
    StylePositionTrees *positionTrees() override { return &trees; }

    std::vector<RecordedValueMessage> messages;
    std::vector<RecordedEngineError> engineErrors;
    bool standards = false;
    std::vector<std::pair<std::wstring, int64_t>> counters;
    bool svg = false;
    bool attributeCss = false;
};

// Records with the reference links and compatibility notes as a test sets them.
class NotesReporter : public RecordingValueReporter {
public:
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        if (question == StyleRunQuestion::compatibilityNotes)
            return compat;
        return RecordingValueReporter::holds(question);
    }
    StrStore wording(CheckMessage message, const CheckArgs &args, CheckParts parts) const override
    {
        return composeCheckMessage(message, args, parts, links);
    }
    bool links = false;
    bool compat = false;
};

// The text with places: the character at index i is on line 1, column i + 1.
inline StrStoreEx placedText(const wchar_t *text)
{
    StrStoreEx s;
    s.setText(text, false);
    s.setBaseLoc(LocStore(1, 1));
    return s;
}

struct ValueRecord {
    RecordingValueReporter reporter;
    StyleObject style{&reporter};

    explicit ValueRecord(const wchar_t *value, bool placed = true)
    {
        style.setValue(placed ? placedText(value) : StrStoreEx(StrStore(value)));
    }
    std::wstring next()
    {
        const StyleValueToken *token = style.nextToken();
        return token != nullptr ? std::wstring(style.tokenText(*token)) : L"(none)";
    }
};
