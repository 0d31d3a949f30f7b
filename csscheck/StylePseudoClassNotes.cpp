// The notes of the focus and validity pseudo-classes: the value side words and counts them
// (StyleGrammarPosition.h); the checker lends them the run's reporter.
#include "core/LocStore.h"
#include "css/syntax/CssString.h"
#include "css/values/StyleGrammarPosition.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"

void StyleChecker::addFocusPseudoClassNotes(std::wstring_view name, const LocStore &where, bool inSupportsSelector)
{
    if (valargs == nullptr)
        return;
    StyleEngineReporter reporter(*valargs);
    ::addFocusPseudoClassNotes(reporter, name, where.isValid() ? &where : nullptr, inSupportsSelector);
}

void StyleChecker::addValidityPseudoClassNote(const LocStore &where, bool inSupportsSelector)
{
    if (valargs == nullptr)
        return;
    StyleEngineReporter reporter(*valargs);
    ::addValidityPseudoClassNote(reporter, where.isValid() ? &where : nullptr, inSupportsSelector);
}

// The pseudo-class checks hand over their argument object: its name, place and whether it
// stands in an @supports selector() test.
void StyleChecker::addFocusPseudoClassNotes(checkStyleSelectorSimpleP1ColonArgsClass &args)
{
    const CssString *name = args.getNameToken();
    if (name == nullptr)
        return;
    addFocusPseudoClassNotes(std::wstring_view(name->getString(), name->length()), args.getLocation(),
                             args.isInSupportsSelector());
}

void StyleChecker::addValidityPseudoClassNote(checkStyleSelectorSimpleP1ColonArgsClass &args)
{
    addValidityPseudoClassNote(args.getLocation(), args.isInSupportsSelector());
}
