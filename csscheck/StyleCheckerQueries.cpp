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
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/SupportNotes.h"

namespace {

// The query grammars' reports as the run's messages, placed at the characters of the attribute
// value they are about.
StyleEngineReporter valueReporter(ValEngine &engine, const StrStoreEx &value, bool retiredTypesReported = false)
{
    return StyleEngineReporter(engine, {.text = &value,
                                        .supportNoteKind = supportNoteMediaFeature,
                                        .attributeValue = true,
                                        .retiredMediaTypesReported = retiredTypesReported});
}

std::wstring_view textOf(const StrStoreEx &value)
{
    return std::wstring_view(value.getString(), value.length());
}

// Without a run the check reports to no one; with one, through the reporter made for the run.
template <typename MakeReporter, typename Check>
bool checkWithRunReporter(ValEngine *engine, MakeReporter makeReporter, Check check)
{
    if (engine == nullptr) {
        SilentStyleReporter silent;
        return check(silent);
    }
    StyleEngineReporter reporter = makeReporter(*engine);
    return check(reporter);
}

}  // namespace

size_t recogniseQueryValueIn(ValEngine &engine, const StrStoreEx &text, QueryValueKind kind, size_t begin, size_t end)
{
    StyleEngineReporter reporter(engine);
    StyleObject object(&reporter);
    object.setValueSpan(text, static_cast<int64_t>(begin), static_cast<int64_t>(end));
    StyleValueDepth &depth = valueDepth(object);
    const StyleDeclarationScope scope(depth, depth.level() == 0 ? &object : nullptr);
    const size_t taken = recogniseQueryValue(object, kind);
    return taken == std::wstring_view::npos ? taken : begin + taken;
}

bool StyleChecker::checkMediaQueryList(const StrStoreEx &text, uint32_t mode)
{
    return checkWithRunReporter(
        valargs,
        [&](ValEngine &engine) {
            // In current HTML the media attributes' own check reports the retired media types as errors.
            return valueReporter(engine, text, mode == 0 && isHtml5OrNoDocType(engine));
        },
        [&](StyleReporter &reporter) { return ::checkMediaQueryList(textOf(text), static_cast<int>(mode), reporter); });
}

bool StyleChecker::checkSizesAttribute(const StrStoreEx &value, const SourceSizeContext &context)
{
    return checkWithRunReporter(
        valargs, [&](ValEngine &engine) { return valueReporter(engine, value); },
        [&](StyleReporter &reporter) { return checkSourceSizeList(textOf(value), context, reporter); });
}

bool StyleChecker::checkFunctionText(const StrStoreEx &text, const wchar_t *context, bool inSupports)
{
    if (valargs == nullptr) {
        SilentStyleReporter silent;
        return checkFunctionNotationText(silent, text, context, inSupports);
    }
    StyleEngineReporter reporter(*valargs);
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
