// The argument grammars of style() and of the supports() function of @import: the condition
// grammars of css/syntax on the argument text, reporting at the places of its characters.
#include <memory>
#include <string>

#include "css/syntax/QueryGrammar.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleQueryValues.h"

namespace {

// Stands between a condition grammar, which knows only offsets in the argument text, and the
// function's object, which knows where that text lies in its source. Messages, counters and option
// questions go on to the object or its reporter. It keeps a reference to the object, so it must
// not outlive the arguments; checkReportedAtArguments builds one for a single check.
class ArgumentTextReporter : public StyleReporter {
public:
    using StyleReporter::report;

    explicit ArgumentTextReporter(StyleObject &arguments) : object(arguments) {}

    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &at) override
    {
        const LocStore where = place(at.begin, at.end);
        // An id of -1 means that none was given, and the object reports the message itself. With
        // an id the run's reporter is called directly, so the null and reporting tests have to be
        // made here first.
        if (id == -1)
            return object.reportAt(message, where.isValid() ? &where : nullptr, args, parts);
        StyleReporter *to = object.getValArgs();
        if (to == nullptr || !object.isReporting())
            return notKept;
        return to->reportWithId(message, id, args, parts, where.isValid() ? &where : nullptr);
    }
    // The text after the condition is no argument: the function's own error reports it.
    void engineError(int32_t, const StyleErrorWords &, const StylePlace &) override {}
    // Without a reporter there is no counter to change, and the answer is 1 whatever the delta.
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override
    {
        StyleReporter *to = object.getValArgs();
        return to != nullptr ? to->bumpCounter(name, delta) : 1;
    }
    // Questions other than these three are answered with false here and are not passed on to the
    // run's reporter.
    bool holds(StyleRunQuestion question) const override
    {
        const StyleReporter *to = object.getValArgs();
        switch (question) {
        case StyleRunQuestion::referenceLinks: return ::referenceLinks(object);
        case StyleRunQuestion::standardsCompliant: return to != nullptr && to->standardsCompliant();
        case StyleRunQuestion::compatibilityNotes: return ::compatibilityNotes(object);
        default: return false;
        }
    }
    StyleAccessibilityOptions accessibilityOptions() const override
    {
        const StyleReporter *to = object.getValArgs();
        return to != nullptr ? to->accessibilityOptions() : StyleAccessibilityOptions{};
    }
    // The grammar names a function by the offset of its first character, so the tokens are walked
    // from the start until one begins exactly there. If that token is no function, or no token
    // starts there, nothing is checked. The reading position is put back afterwards, as this runs
    // in the middle of a check on the same object.
    void checkQueryFunction(size_t begin, size_t, bool, bool) override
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
    // The return value says whether an answer was given, not whether the value matched; on false,
    // taken is left alone. The piece is a record over the same source, so its messages get true
    // places.
    bool recogniseQueryValue(QueryValueKind kind, std::wstring_view, size_t begin, size_t end, size_t &taken) override
    {
        StyleReporter *to = object.getValArgs();
        if (to == nullptr || object.source == nullptr)
            return false;
        StyleObject piece(to);
        const int64_t base = object.value.begin;
        // With a base of 40, begin 7 and end 12 the piece covers 47 to 52 of the source. A match
        // up to its offset 5 gives a taken of 12, counted in the argument text again.
        piece.setValueSpan(*object.source, base + static_cast<int64_t>(begin), base + static_cast<int64_t>(end));
        const size_t found = ::recogniseQueryValue(piece, kind);
        // npos is passed on unchanged, because adding begin would wrap it into a small,
        // ordinary-looking offset.
        taken = found == std::wstring_view::npos ? found : begin + found;
        return true;
    }
    void queueConditionDeclaration(size_t nameBegin, size_t nameEnd, size_t valueBegin, size_t valueEnd) override
    {
        StyleReporter *to = object.getValArgs();
        const StrStoreEx *source = object.source;
        if (to == nullptr || source == nullptr)
            return;
        auto declaration = std::make_unique<StyleObject>(to);
        // The four offsets count from the start of the argument text, so the start of the value is
        // added to each to get offsets in the source.
        const int64_t base = object.value.begin;
        declaration->setPropertyName(*source, static_cast<size_t>(base) + nameBegin,
                                     static_cast<size_t>(base) + nameEnd);
        declaration->setValueSpan(*source, base + static_cast<int64_t>(valueBegin),
                                  base + static_cast<int64_t>(valueEnd));
        to->queueDeclaration(declaration);
    }

private:
    // An offset of npos stands for the whole value. An empty or reversed range is widened to one
    // character, so begin 5 and end 5 mark the character at 5.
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
    // The condition grammars read the text and not the tokens, so the cursor has not followed them
    // and must be moved to the end by hand.
    arguments.moveToEnd();
    return arguments.accept();
}

// The check reports at the argument text, or to no one when the arguments do not report.
template <typename Check>
bool checkReportedAtArguments(StyleObject &arguments, Check check)
{
    // The choice is made once, before the check, and both reporters are locals: the check must not
    // keep the reference it is given.
    if (!arguments.isReporting()) {
        SilentStyleReporter silent;
        return check(silent);
    }
    ArgumentTextReporter reporter(arguments);
    return check(reporter);
}

}  // namespace

bool checkStyleArguments(StyleObject &arguments)
{
    const std::wstring_view text = arguments.getValueText();
    // The check has run to its end before acceptWhole is entered, so the cursor moves only after
    // the verdict is known.
    return acceptWhole(arguments, checkReportedAtArguments(arguments, [&](StyleReporter &reporter) {
                           return checkStyleConditionText(text, reporter, inContainerCondition(arguments));
                       }));
}

bool checkSupportsArguments(StyleObject &arguments)
{
    const std::wstring_view text = arguments.getValueText();
    return acceptWhole(arguments, checkReportedAtArguments(arguments, [&](StyleReporter &reporter) {
                           return checkSupportsArgumentText(text, reporter);
                       }));
}
