// The argument grammars of style() and of the supports() function of @import: the condition
// grammars of css/syntax on the argument text, reporting at the places of its characters.
#include <memory>
#include <string>

#include "css/syntax/QueryGrammar.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleQueryValues.h"
#include "css/values/StyleValueReporter.h"

namespace {

class ArgumentQueryReporter : public QueryReporter {
public:
    explicit ArgumentQueryReporter(StyleObject &arguments) : object(arguments) {}

    void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end) override
    {
        const LocStore where = place(begin, end);
        object.reportAt(message, where.isValid() ? &where : nullptr, args, parts);
    }
    void reportWithId(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts, size_t begin,
                      size_t end) override
    {
        StyleValueReporter *to = object.getValArgs();
        if (to == nullptr || !object.isReporting())
            return;
        const LocStore where = place(begin, end);
        to->reportWithId(message, id, args, parts, where.isValid() ? &where : nullptr);
    }
    // The text after the condition is no argument: the function's own error reports it.
    void engineError(int32_t, const std::wstring &, size_t, size_t) override {}
    int64_t bumpCounter(const std::wstring &name) override
    {
        StyleValueReporter *to = object.getValArgs();
        return to != nullptr ? to->bumpCounter(name.c_str()) : 1;
    }
    bool referenceLinks() const override { return ::referenceLinks(object); }
    bool runFlag1() const override
    {
        const StyleValueReporter *to = object.getValArgs();
        return to != nullptr && to->standardsMode();
    }
    bool featureNotes() const override { return compatibilityNotes(object); }
    StyleAccessibilityOptions accessibilityOptions() const override
    {
        const StyleValueReporter *to = object.getValArgs();
        return to != nullptr ? to->accessibilityOptions() : StyleAccessibilityOptions{};
    }
    void checkFunction(size_t begin, size_t, bool) override
    {
        const uint64_t saved = object.getPos();
        object.setPos(0);
        while (const StyleValueToken *token = object.nextToken()) {
            if (token->offset == begin) {
                if (object.isFunctionToken(*token))
                    ::checkFunction(object, *token);
                break;
            }
        }
        object.setPos(saved);
    }
    size_t recogniseValue(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end, bool report) override
    {
        StyleValueReporter *to = object.getValArgs();
        if (!report || to == nullptr || object.source == nullptr)
            return QueryReporter::recogniseValue(kind, text, begin, end, report);
        StyleObject piece(to);
        const int64_t base = object.value.begin;
        piece.setValueSpan(*object.source, base + static_cast<int64_t>(begin), base + static_cast<int64_t>(end));
        const size_t taken = recogniseQueryValue(piece, kind);
        return taken == std::wstring_view::npos ? taken : begin + taken;
    }
    void queueDeclaration(size_t nameBegin, size_t nameEnd, size_t valueBegin, size_t valueEnd) override
    {
        StyleValueReporter *to = object.getValArgs();
        const StrStoreEx *source = object.source;
        if (to == nullptr || source == nullptr)
            return;
        auto declaration = std::make_unique<StyleObject>(to);
        const int64_t base = object.value.begin;
        declaration->setPropertyName(*source, static_cast<size_t>(base) + nameBegin,
                                     static_cast<size_t>(base) + nameEnd);
        declaration->setValueSpan(*source, base + static_cast<int64_t>(valueBegin),
                                  base + static_cast<int64_t>(valueEnd));
        to->queueDeclaration(declaration);
    }

private:
    LocStore place(size_t begin, size_t end) const
    {
        if (begin == std::wstring_view::npos)
            return object.getValueLocation();
        StyleValueToken span;
        span.offset = static_cast<uint32_t>(begin);
        span.length = static_cast<uint32_t>(end > begin ? end - begin : 1);
        return object.tokenLocation(span);
    }

    StyleObject &object;
};

// The condition takes the whole argument text: the tokens are consumed; otherwise nothing is.
bool acceptWhole(StyleObject &arguments, bool matched)
{
    if (!matched)
        return false;
    arguments.moveToEnd();
    return arguments.accept();
}

}  // namespace

bool checkStyleArguments(StyleObject &arguments)
{
    const std::wstring_view text = arguments.getValueText();
    if (!arguments.isReporting()) {
        SilentQueryReporter silent;
        return acceptWhole(arguments, checkStyleConditionText(text, silent, inContainerCondition(arguments)));
    }
    ArgumentQueryReporter reporter(arguments);
    return acceptWhole(arguments, checkStyleConditionText(text, reporter, inContainerCondition(arguments)));
}

bool checkSupportsArguments(StyleObject &arguments)
{
    const std::wstring_view text = arguments.getValueText();
    if (!arguments.isReporting()) {
        SilentQueryReporter silent;
        return acceptWhole(arguments, checkSupportsArgumentText(text, silent));
    }
    ArgumentQueryReporter reporter(arguments);
    return acceptWhole(arguments, checkSupportsArgumentText(text, reporter));
}
