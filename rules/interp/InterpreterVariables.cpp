// Variables: names and dynamic names, index and key steps, the general variable path with its
// assignments, and the array helpers other built-ins use.
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Walks the tokens of a variable from its name to its last index step, then applies what follows:
// member calls, an assignment, an increment or a plain read. lookupVariable finds the entry,
// resolveVariableReference takes the dot and bracket steps through processVariable_ProcessIndex,
// and processVariable pins the value found while further rule code runs. They share one view,
// whose cursor has to stand behind what the previous step consumed. Errors of the program go into
// the status, and a set status turns a resolved reference into null. The array helpers at the end
// work without tokens, on named variables or on lists handed in.
bool isCompoundAssignment(int32_t kind)
{
    // This holds only while the compound kinds lie together in the token numbering, with
    // tkAndAssign lowest and tkPlusAssign highest.
    return kind >= tkAndAssign && kind <= tkPlusAssign;
}

// Changes target in place. Only division and modulo are given the status, so only they can report
// an error through it.
void applyCompound(VarStore &target, int32_t kind, const VarStore &right, ErrorStore &status)
{
    switch (kind) {
    case tkAndAssign: target.bitAnd(right); break;
    case tkShiftLeftAssign: target.shiftLeft(right); break;
    case tkOrAssign: target.bitOr(right); break;
    case tkShiftRightAssign: target.shiftRight(right); break;
    case tkXorAssign: target.bitXor(right); break;
    case tkDivideAssign: target.divide(right, &status); break;
    case tkMinusAssign: target.subtract(right); break;
    case tkModuloAssign: target.modulo(right, &status); break;
    case tkTimesAssign: target.multiply(right); break;
    // Addition has no case of its own: tkPlusAssign lands here, and so would any other kind, so
    // callers test with isCompoundAssignment first.
    default: target.add(right); break;
    }
}

}  // namespace

// Reads either a parenthesised expression that yields the name or a single token that is the name.
// With create an absent variable is added; without it the answer is null and the status stays
// clear, so null alone does not mean an error.
VarStore *InterpreterW::lookupVariable(StrStore &name, ZrProgramStore &view, bool create)
{
    try {
        ProgramTokenClass *token = view.nextToken();
        if (token == nullptr)
            return nullptr;
        if (token->isLeftParenthesis()) {
            evaluateToString(name, view);
            if (status.isSet())
                return nullptr;
            // Only a computed name is checked for being empty; the check stands before the closing
            // parenthesis is consumed.
            if (name.isEmpty()) {
                view.reportTokenError(MessageId::emptyVariableNameError, textRow(TextRow::interpreterEmptyVariableName),
                                      nullptr, ZrProgramStore::formatMode);
                return nullptr;
            }
            if (!view.expectRightParenthesis(L" for variable"))
                return nullptr;
        } else {
            // A written name is looked up as the token holds it, not copied first: this runs
            // at every variable a program reads.
            if (token->hasNameSlot()) {
                if (create)
                    return &variables.findOrAdd(*token, token->getNameSlot())->value;
                SymbolValueEntry *entry = variables.find(*token, token->getNameSlot());
                return entry != nullptr ? &entry->value : nullptr;
            }
            name.assign(*token);
        }
        if (create)
            return &variables.findOrAdd(name)->value;
        SymbolValueEntry *entry = variables.find(name);
        return entry != nullptr ? &entry->value : nullptr;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::lookupVariableFault, e);
    }
}

VarStore *InterpreterW::resolveVariableReference(StrStore &name, ZrProgramStore &view, bool create)
{
    try {
        VarStore *value = lookupVariable(name, view, create);
        // A null value does not end the loop: the remaining steps are still read, so the cursor
        // ends up behind the whole reference even when its variable or an element is missing.
        while (!status.isSet()) {
            const ProgramTokenClass *step = view.peekToken();
            if (step == nullptr || (step->getKind() != tkLeftBracket && step->getKind() != tkDot))
                break;
            view.skipToken();
            value = processVariable_ProcessIndex(value, step->getKind(), view, create);
        }
        // An error in a step may still have handed back a value; it is dropped here, so callers
        // need to test only for null.
        return status.isSet() ? nullptr : value;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::resolveVariableReferenceFault, e);
    }
}

// Takes one step from value to one of its elements, the dot or bracket itself being consumed
// already. Without create a missing element gives null and no error; with create it is reported as
// a bad key or index.
VarStore *InterpreterW::processVariable_ProcessIndex(VarStore *value, int32_t stepKind, ZrProgramStore &view,
                                                     bool create)
{
    try {
        if (stepKind == tkDot) {
            ProgramTokenClass *key = view.nextToken();
            if (key == nullptr || value == nullptr)
                return nullptr;
            // The token behind the dot is the key as written; it is not evaluated, unlike an index
            // in brackets.
            VarStore *element = create ? value->getArrayElementByKey(*key) : value->findElementByKey(*key);
            if (element == nullptr && create) {
                StrStore text(textRow(TextRow::interpreterBadArrayKey));
                text.append(*key);
                view.reportErrorText(MessageId::badKeyError, text);
            }
            return element;
        }
        VarStore index;
        {
            // The index expression may free the value it indexes.
            VarStorePin pin(value);
            evaluate(index, view, true);
            if (status.isSet())
                return value;
            // A value that was null from the start is no error here; only one that existed before
            // the index ran and is gone now is reported.
            if (value != nullptr && !pin.alive()) {
                view.reportErrorText(MessageId::changedWhileInUseError,
                                     StrStore(textRow(TextRow::interpreterArrayFreedDuringIndex)));
                return nullptr;
            }
        }
        // An undefined index means appending: the value becomes an array and its size is the new
        // index, so an array of three elements gets index 3.
        if (index.isUndefined()) {
            if (value != nullptr)
                value->makeArray();
            index.setInt(static_cast<int64_t>(value != nullptr ? value->arraySize() : 0));
        } else if (!index.isInt() && !index.isString()) {
            view.reportErrorText(MessageId::badIndexTypeError,
                                 StrStore(textRow(TextRow::interpreterBadArrayIndexType)));
            return value;
        }
        if (!view.expectEndBracket(textRow(TextRow::interpreterForArrayIndex)))
            return value;
        // The null test waits until the index and its closing bracket are read, so that the next
        // step starts at the right token.
        if (value == nullptr)
            return nullptr;
        VarStore *element = create ? value->getOrCreateElementByValue(index) : value->findElement(index);
        if (element == nullptr && create) {
            StrStore text(textRow(TextRow::interpreterBadArrayIndex));
            text.append(index.getString()).append(textRow(TextRow::interpreterBadArrayIndexMustBe));
            view.reportErrorText(MessageId::badIndexError, text);
        }
        return element;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processVariableProcessIndexFault, e);
    }
}

// Quotes the variable as its source text spells it, so the cursor has to be back behind the
// variable before the call.
void InterpreterW::reportUndefinedVariable(ZrProgramStore &view)
{
    StrStore source;
    view.getVariableSourceText(source);
    StrStore text(textRow(TextRow::interpreterUndefinedVariable));
    text.append(source).append(L"'");
    view.reportErrorText(MessageId::compoundUndefinedError, text);
}

// Resolves with create set, so even a plain read of an unknown name adds an undefined entry; the
// later isUndefined tests tell such an entry from a real value. result is filled by a member call
// that answers 1, or from the variable when valueWanted is set.
void InterpreterW::processVariable(VarStore &result, ZrProgramStore &view, bool valueWanted)
{
    try {
        StrStore name;
        VarStore *resolved = resolveVariableReference(name, view, true);
        if (resolved == nullptr) {
            result.clear();
            return;
        }
        // The target stays pinned while rule code runs: member-call arguments and right sides
        // may free it.
        VarStorePin pin(resolved);
        // Asks for the variable again after rule code has run. A freed one is reported unless an
        // error is already set, which keeps the first error, and callers must stop on null.
        auto target = [&]() -> VarStore * {
            if (!pin.alive() && !status.isSet())
                view.reportErrorText(MessageId::changedWhileInUseError,
                                     StrStore(textRow(TextRow::interpreterVariableFreedWhileChanged)));
            return pin.get();
        };
        bool changedInPlace = false;
        while (ProgramTokenClass *member = view.acceptCallOrMemberCall()) {
            // An answer of 1 means the call has already put its value into result, so no operator
            // is looked for here.
            if (processMemberCall(result, view, *pin.get(), *member) == 1 || status.isSet())
                return;
            if (target() == nullptr)
                return;
            changedInPlace = true;
        }
        if (status.isSet())
            return;
        ProgramTokenClass *op = view.peekToken();
        // At the end of the tokens there is no operator; kind 0 then leads to the plain read
        // below.
        const int32_t kind = op != nullptr ? op->getKind() : 0;
        if (op != nullptr)
            view.skipToken();
        if (kind == tkAssign) {
            VarStore right;
            evaluate(right, view, true);
            if (valueWanted && status.isSet())
                return;
            // The right side may have freed the variable, so it is fetched anew instead of using
            // the pointer from before the evaluation.
            if (VarStore *variable = target()) {
                // result is copied first, because the move hands the content of right over to the
                // variable.
                if (valueWanted)
                    result = right;
                variable->move(right);
            }
        } else if (isCompoundAssignment(kind)) {
            // Tested before the right side is evaluated, so a compound assignment to an undefined
            // variable runs none of the code on its right.
            if (pin.get()->isUndefined()) {
                // The operator was skipped above; stepping back leaves the cursor behind the
                // variable for the report.
                view.backUp();
                reportUndefinedVariable(view);
                return;
            }
            VarStore right;
            evaluate(right, view, true);
            if (status.isSet())
                return;
            VarStore *variable = target();
            if (variable == nullptr)
                return;
            applyCompound(*variable, kind, right, status);
            if (valueWanted)
                result = *variable;
        } else if (kind == tkIncrement || kind == tkDecrement) {
            // An undefined variable is not refused here, unlike with compound assignments. The
            // result is taken after the change: with $i at 5, $i++ gives 6.
            pin.get()->addToInt(kind == tkIncrement ? 1 : -1);
            if (valueWanted)
                result = *pin.get();
        } else {
            // The token belongs to whoever continues the expression, such as a binary operator, so
            // it is put back.
            if (op != nullptr)
                view.backUp();
            // $x.unset() leaves $x undefined on purpose: no error for reading it.
            if (pin.get()->isUndefined() && !changedInPlace) {
                StrStore source;
                view.getVariableSourceText(source);
                StrStore text(textRow(TextRow::interpreterUndefinedVariable));
                text.append(source).append(L"'");
                view.reportErrorText(MessageId::undefinedVariableError, text);
            }
            if (valueWanted)
                result = *pin.get();
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::processVariableFault, e);
    }
}

int64_t InterpreterW::addArrayValueWcs(const wchar_t *name, const wchar_t *text, int flags)
{
    // Null counts as an empty text: flag 1 drops it, otherwise an empty element is added.
    if (text == nullptr)
        text = L"";
    if ((flags & 1) != 0 && text[0] == 0)
        return -1;
    if ((flags & 2) != 0 && hasServerCodeMarker(StrStore(text)))
        return -1;
    // Into an array the text goes straight from where it lies: adding an element frees no text.
    // Anything else becomes an array first, which may free the very text given, so that is
    // copied before.
    VarStore &array = variables.findOrAdd(name)->value;
    if (array.isArray())
        return array.addArrayText(text) != nullptr ? array.lastIndex() : -1;
    return variables.addArrayValue(name, StrStore(text));
}

int64_t InterpreterW::addArrayValue(const wchar_t *name, const VarStore &value, int flags)
{
    if ((flags & 1) != 0 && value.isEmpty())
        return -1;
    // Only strings are tested for the marker; an array is added without a look at its elements.
    if ((flags & 2) != 0 && value.isString() && hasServerCodeMarker(*value.getStringIfString()))
        return -1;
    return variables.addArrayValue(name, value);
}

// A list takes precedence over strings when both are given. The index moves on only when an item
// is returned, so calling again at the end gives null again. With neither source the status is
// set.
const wchar_t *InterpreterW::nextArrayItem(int64_t &index, const wchar_t *const *list, const StringArrayStore *strings)
{
    const wchar_t *item = nullptr;
    if (list != nullptr) {
        // The index only ever passed entries that were there, so the end is not passed.
        item = list[index];
        // An empty text ends a list just as a null entry does; a string list ends by its count
        // alone.
        if (item != nullptr && item[0] == 0)
            item = nullptr;
    } else if (strings != nullptr) {
        if (index >= 0 && static_cast<uint64_t>(index) < strings->getCount())
            item = strings->getString(static_cast<uint64_t>(index));
    } else {
        status.setError(MessageId::noArrayError, textRow(TextRow::interpreterNoArrayOrStrings));
        return nullptr;
    }
    if (item != nullptr)
        index++;
    return item;
}
