// The query grammars as the engine asks for them: messages go to the run's interpreter, placed
// at the characters of the attribute value they are about.
#include <string>

#include "csscheck/StyleCheckerQueries.h"

#include "core/StrStoreEx.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleQueryValues.h"
#include "css/values/StyleValueRunner.h"
#include "csscheck/StyleAtRulePreludes.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "csscheck/StyleValueEngineReporter.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

class EngineQueryReporter : public QueryReporter {
public:
    EngineQueryReporter(ValEngine &engine, const StrStoreEx &value, bool retiredTypesReported = false)
        : engine(engine), value(value), retiredTypesReported(retiredTypesReported)
    {}

    void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end) override
    {
        InterpreterW *interpreter = engine.getInterpreter();
        if (interpreter == nullptr)
            return;
        LocStore where = place(begin, end);
        ::report(*interpreter, message, where.isValid() ? &where : nullptr, args, parts);
    }

    void engineError(int32_t number, const std::wstring &text1, size_t begin, size_t end) override
    {
        LocStore where = place(begin, end);
        printErrorArgs(engine, number, where.isValid() ? &where : nullptr, text1.c_str());
    }

    void reportWithId(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts, size_t begin,
                      size_t end) override
    {
        InterpreterW *interpreter = engine.getInterpreter();
        if (interpreter == nullptr)
            return;
        LocStore where = place(begin, end);
        ::reportWithId(*interpreter, message, id, where.isValid() ? &where : nullptr, args, parts);
    }

    int64_t bumpCounter(const std::wstring &name) override
    {
        InterpreterW *interpreter = engine.getInterpreter();
        return interpreter != nullptr ? incrementMsgCount(*interpreter, name.c_str()) : 1;
    }

    bool featureNotes() const override { return isOutputFlag0x800(engine); }
    bool accessibilityChecking() const override { return isAccessibilityChecking(engine); }
    bool css3NoteBarred() const override { return isDocTypeFlag0x1000000(engine); }
    std::wstring supportNote(const wchar_t *feature) override
    {
        StrStore note;
        appendSupportNote(engine, note, feature, 2);
        return std::wstring(note.getString(), note.length());
    }
    void recordVendorName(std::wstring_view name) override
    {
        engine.vendorNameTable().add(std::wstring(name).c_str(), kMediaFeatureVendorNames);
    }

    std::wstring suggestMediaFeature(std::wstring_view name) override
    {
        StyleChecker *checker = engine.getStyleChecker();
        return checker != nullptr ? checker->suggestMediaFeature(name) : std::wstring();
    }
    size_t recogniseValue(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end, bool report) override
    {
        if (!report)
            return QueryReporter::recogniseValue(kind, text, begin, end, report);
        return recogniseQueryValueIn(engine, value, kind, begin, end);
    }

    bool referenceLinks() const override { return showMoreInfoLinks(engine); }
    bool runFlag1() const override { return isRunFlag1(engine); }
    bool retiredMediaTypesReportedByCaller() const override { return retiredTypesReported; }
    StyleAccessibilityOptions accessibilityOptions() const override { return accessibilityOptionsOf(engine); }

private:
    LocStore place(size_t begin, size_t end) const
    {
        LocStore where;
        if (!value.hasLocData())
            return where;
        if (begin == std::wstring_view::npos || begin >= value.length()) {
            value.getTrimmedLocation(where);
            return where;
        }
        value.getLocation(where, static_cast<int64_t>(begin), 0);
        const LocStore last = value.locationAt(static_cast<int64_t>(end > begin ? end - 1 : begin), 0);
        if (where.isValid() && last.getLine() == where.getLine())
            where.setLength(static_cast<int64_t>(end - begin));
        return where;
    }

    ValEngine &engine;
    const StrStoreEx &value;
    const bool retiredTypesReported;
};

std::wstring_view textOf(const StrStoreEx &value)
{
    return std::wstring_view(value.getString(), value.length());
}

}  // namespace

size_t recogniseQueryValueIn(ValEngine &engine, const StrStoreEx &text, QueryValueKind kind, size_t begin, size_t end)
{
    StyleValueEngineReporter reporter(engine);
    StyleObject object(&reporter);
    object.setValueSpan(text, static_cast<int64_t>(begin), static_cast<int64_t>(end));
    StyleValueDepth &depth = valueDepth(object);
    const StyleDeclarationScope scope(depth, depth.level() == 0 ? &object : nullptr);
    const size_t taken = recogniseQueryValue(object, kind);
    return taken == std::wstring_view::npos ? taken : begin + taken;
}

bool StyleChecker::checkMediaQueryList(const StrStoreEx &text, uint32_t mode)
{
    if (valargs == nullptr) {
        SilentQueryReporter silent;
        return ::checkMediaQueryList(textOf(text), static_cast<int>(mode), silent);
    }
    // In current HTML the media attributes' own check reports the retired media types as errors.
    EngineQueryReporter reporter(*valargs, text, mode == 0 && isHtml5OrNoDocType(*valargs));
    return ::checkMediaQueryList(textOf(text), static_cast<int>(mode), reporter);
}

bool StyleChecker::checkSizesAttribute(const StrStoreEx &value, const SourceSizeContext &context)
{
    if (valargs == nullptr) {
        SilentQueryReporter silent;
        return checkSourceSizeList(textOf(value), context, silent);
    }
    EngineQueryReporter reporter(*valargs, value);
    return checkSourceSizeList(textOf(value), context, reporter);
}

bool StyleChecker::checkFunctionText(const StrStoreEx &text, const wchar_t *context, bool inSupports)
{
    if (valargs == nullptr) {
        SilentStyleValueReporter silent;
        return checkFunctionNotationText(silent, text, context, inSupports);
    }
    StyleValueEngineReporter reporter(*valargs);
    // Judged outside any declaration, a pseudo-class's notation has no host of a run: its syntax
    // error still ends with the database's syntax of the function.
    class SyntaxWords : public StyleRunnerHost {
    public:
        explicit SyntaxWords(ValEngine &engine) : engine(engine) {}
        void appendFunctionSyntaxText(StyleObject &arguments, StrStore &text) override
        {
            StyleRunnerEngineHost(engine).appendFunctionSyntaxText(arguments, text);
        }

    private:
        ValEngine &engine;
    } words(*valargs);
    const RunningHostScope scope(words);
    return checkFunctionNotationText(reporter, text, context, inSupports);
}
