// Autofill detail tokens (checkArray 11): an optional section, shipping or billing, a contact
// kind, one field name and an optional "webauthn"; the field must suit the control that carries
// it.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "rules/general/AutofillTokens.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "vocab/FoldedWordIndex.h"

namespace {

// Checks a list of autofill tokens from left to right and then tests whether the field it names
// suits the current control. checkAutofillTokens walks the optional parts with one index and one
// current token, and looks words up in the null-ended lists below without regard to ASCII case.
// Once a field is found, kGroups gives its control group, and isAutofillGroupAllowed compares that
// group with the element the string-check service reports. Tokens in a wrong order end the check
// with 0, while an unsuitable control only adds a problem.
const wchar_t *const kFieldNames[] = {L"name",
                                      L"honorific-prefix",
                                      L"given-name",
                                      L"additional-name",
                                      L"family-name",
                                      L"honorific-suffix",
                                      L"nickname",
                                      L"username",
                                      L"new-password",
                                      L"current-password",
                                      L"one-time-code",
                                      L"organization-title",
                                      L"organization",
                                      L"street-address",
                                      L"address-line1",
                                      L"address-line2",
                                      L"address-line3",
                                      L"address-level4",
                                      L"address-level3",
                                      L"address-level2",
                                      L"address-level1",
                                      L"country",
                                      L"country-name",
                                      L"postal-code",
                                      L"cc-name",
                                      L"cc-given-name",
                                      L"cc-additional-name",
                                      L"cc-family-name",
                                      L"cc-number",
                                      L"cc-exp",
                                      L"cc-exp-month",
                                      L"cc-exp-year",
                                      L"cc-csc",
                                      L"cc-type",
                                      L"transaction-currency",
                                      L"transaction-amount",
                                      L"language",
                                      L"bday",
                                      L"bday-day",
                                      L"bday-month",
                                      L"bday-year",
                                      L"sex",
                                      L"url",
                                      L"photo",
                                      nullptr};
// A word from this list may stand only before a name from kContactFieldNames: "work email" passes,
// "work country" is reported as a bad token.
const wchar_t *const kContactKinds[] = {L"home", L"work", L"mobile", L"fax", L"pager", nullptr};
const wchar_t *const kContactFieldNames[] = {L"tel",
                                             L"tel-country-code",
                                             L"tel-national",
                                             L"tel-area-code",
                                             L"tel-local",
                                             L"tel-local-prefix",
                                             L"tel-local-suffix",
                                             L"tel-extension",
                                             L"email",
                                             L"impp",
                                             nullptr};
const wchar_t *const kNarrowFieldNames[] = {L"honorific-prefix",   L"given-name",       L"additional-name",
                                            L"family-name",        L"honorific-suffix", L"address-line1",
                                            L"address-line2",      L"address-line3",    L"cc-given-name",
                                            L"cc-additional-name", L"cc-family-name",   nullptr};

struct ControlGroup {
    const wchar_t *const *members;
    int32_t inputType;  // besides hidden, text and search; 0: none
};
const wchar_t *const kDate[] = {L"bday", nullptr};
const wchar_t *const kEmail[] = {L"email", L"username", nullptr};
const wchar_t *const kMonth[] = {L"cc-exp", nullptr};
const wchar_t *const kMultiline[] = {L"street-address", nullptr};
const wchar_t *const kNumeric[] = {L"cc-exp-month", L"cc-exp-year", L"transaction-amount", L"bday-day", L"bday-month",
                                   L"bday-year",    nullptr};
const wchar_t *const kPassword[] = {L"new-password", L"current-password", L"one-time-code", nullptr};
const wchar_t *const kTel[] = {L"tel", nullptr};
const wchar_t *const kText[] = {L"name",
                                L"honorific-prefix",
                                L"given-name",
                                L"additional-name",
                                L"family-name",
                                L"honorific-suffix",
                                L"nickname",
                                L"organization-title",
                                L"organization",
                                L"address-line1",
                                L"address-line2",
                                L"address-line3",
                                L"address-level4",
                                L"address-level3",
                                L"address-level2",
                                L"address-level1",
                                L"country",
                                L"country-name",
                                L"postal-code",
                                L"cc-name",
                                L"cc-given-name",
                                L"cc-additional-name",
                                L"cc-family-name",
                                L"cc-number",
                                L"cc-csc",
                                L"cc-type",
                                L"transaction-currency",
                                L"language",
                                L"sex",
                                L"tel-country-code",
                                L"tel-national",
                                L"tel-area-code",
                                L"tel-local",
                                L"tel-local-prefix",
                                L"tel-local-suffix",
                                L"tel-extension",
                                nullptr};
const wchar_t *const kUrl[] = {L"url", L"photo", L"impp", nullptr};
// A group number is the position in this table plus one, so kMultilineGroup and the callers of
// isAutofillGroupAllowed depend on the order. Each name in kFieldNames and kContactFieldNames
// stands in exactly one group; a name added there but to no group would skip the control test.
const ControlGroup kGroups[] = {{kDate, 17},    {kEmail, 15}, {kMonth, 18}, {kMultiline, 0}, {kNumeric, 22},
                                {kPassword, 7}, {kTel, 13},   {kText, 0},   {kUrl, 14}};
constexpr int32_t kMultilineGroup = 4;

// Runs until the null pointer that ends the list, so a new list must have one too. Callers test
// text for null before they pass it.
bool inList(const wchar_t *const *list, const wchar_t *text)
{
    for (; *list != nullptr; ++list)
        if (equalsAsciiNoCase(text, *list))
            return true;
    return false;
}

// Gives null both past the end and for an element that is missing or not a string, so callers can
// treat a bad element like an absent one.
const wchar_t *stringAt(VarStore &tokens, uint64_t index)
{
    VarStore *element = index < tokens.arraySize() ? tokens.elementAt(index) : nullptr;
    return element != nullptr && element->isString() ? element->getText() : nullptr;
}

void addProblem(ErrorStore &problems, const wchar_t *before, const wchar_t *token, const wchar_t *after)
{
    StrStore text(before);
    text.append(token).append(after);
    problems.addProblem(text);
}

}  // namespace

// Answers true when there is no engine, no service or no current control, as there is then nothing
// to compare with. The group must be from 1 to 9, since group - 1 indexes kGroups directly.
// controlText may be null and is written only on refusal.
bool isAutofillGroupAllowed(InterpreterW &in, int32_t group, StrStore *controlText)
{
    const StringCheckServices &services = stringCheckServices();
    StrStore element, typeName, typeValue;
    bool hasType = false;
    if (in.getEngine() == nullptr || services.currentControl == nullptr ||
        !services.currentControl(*in.getEngine(), element, typeName, typeValue, hasType))
        return true;
    if (element.equalsNoCase(L"input")) {
        // An input without a type attribute counts as type 4, and so does one whose type the check
        // answers with 0.
        int64_t type = hasType ? checkStringExRP(in, 3, 27, &typeValue) : 4;
        if (type == 0)
            type = 4;
        // Type 8 takes every group, types 4 and 12 every group but the multiline one, and another
        // type only the group that lists it. For bday, group 1, type 17 passes and type 15 does
        // not; for street-address, group 4, only type 8 passes.
        bool allowed = type == 8 || (group != kMultilineGroup && (type == 4 || type == 12)) ||
                       (kGroups[group - 1].inputType != 0 && type == kGroups[group - 1].inputType);
        if (!allowed && controlText != nullptr) {
            controlText->setString(L"<").append(element);
            if (hasType)
                controlText->append(textRow(TextRow::autofillElementsWith))
                    .append(typeName)
                    .append(L"=\"")
                    .append(typeValue)
                    .append(L"\"");
            else
                controlText->append(textRow(TextRow::autofillElementsType));
        }
        return allowed;
    }
    if (element.equalsNoCase(L"textarea") || element.equalsNoCase(L"select"))
        return true;
    if (controlText != nullptr)
        controlText->setString(textRow(TextRow::autofillThisControlType));
    return false;
}

// Returns 1 when words and order are right, even if problems has gained a message about the
// control, so a caller that cares about both must look at both. For "section-a billing work tel"
// the index steps from 0 to 3, the field is tel in group 7, and no token is left over.
int64_t checkAutofillTokens(InterpreterW &in, VarStore &tokens, ErrorStore &problems)
{
    const uint64_t count = tokens.arraySize();
    if (count == 0) {
        problems.addProblem(StrStore(textRow(TextRow::autofillNoAutofillDetailTokens)));
        return 0;
    }
    uint64_t index = 0;
    const wchar_t *token = stringAt(tokens, 0);
    if (token == nullptr)
        return 0;
    // Called after a token that cannot be the last one. It moves index and token together and,
    // when no string follows, reports the token before. token is then null, so the caller must
    // return at once.
    auto advance = [&]() -> bool {
        const wchar_t *previous = token;
        token = stringAt(tokens, ++index);
        if (token == nullptr) {
            addProblem(problems, textRow(TextRow::autofillMissingBadTokenAfter), previous, L"\"");
            return false;
        }
        return true;
    };
    if (beginsWithAsciiNoCase(token, L"section-")) {
        // Eight characters are the prefix "section-" alone; a name has to follow it, as in
        // "section-a".
        if (std::wcslen(token) == 8) {
            addProblem(problems, textRow(TextRow::autofillMissingSectionNameToken), token, L"\"");
            return 0;
        }
        if (!advance())
            return 0;
    }
    if ((equalsAsciiNoCase(token, L"shipping") || equalsAsciiNoCase(token, L"billing")) && !advance())
        return 0;
    // Plain field names are tried first, and only when that fails may a contact kind be stepped
    // over. The kind is optional, so "tel" passes alone as well as after "home".
    if (!inList(kFieldNames, token)) {
        if (inList(kContactKinds, token) && !advance())
            return 0;
        if (!inList(kContactFieldNames, token)) {
            addProblem(problems, textRow(TextRow::autofillBadToken), token, L"\"");
            return 0;
        }
    }
    // The field must suit the control; a problem here fails checkArray but not the grammar.
    for (int32_t group = 1; group <= static_cast<int32_t>(std::size(kGroups)); ++group) {
        if (!inList(kGroups[group - 1].members, token))
            continue;
        StrStore control;
        if (!isAutofillGroupAllowed(in, group, &control)) {
            StrStore text(L"\"");
            text.append(token).append(textRow(TextRow::autofillValid)).append(control);
            problems.addProblem(text);
        }
        break;
    }
    // A credential field may end with "webauthn", and nothing follows it.
    const wchar_t *after = index + 1 < count ? stringAt(tokens, index + 1) : nullptr;
    // Moving index onto this word lets one leftover test serve both cases: "username webauthn"
    // ends at index 1 of two tokens and passes, while "username extra" stays at 0 and "extra" is
    // reported.
    if (after != nullptr && equalsAsciiNoCase(after, L"webauthn"))
        ++index;
    if (index + 1 < count) {
        const wchar_t *next = stringAt(tokens, index + 1);
        addProblem(problems, textRow(TextRow::autofillTooManyAutofillTokensStarting), next != nullptr ? next : L"",
                   L"\"");
        return 0;
    }
    bool narrow = false;
    // The scan covers all tokens, but only the field can match: section names begin with
    // "section-", and none of the other optional words is in the list.
    for (uint64_t i = 0; i < count && !narrow; ++i) {
        const wchar_t *t = stringAt(tokens, i);
        narrow = t != nullptr && inList(kNarrowFieldNames, t);
    }
    // The variable is written as 0 as well as 1, so that a 1 from an earlier valid list does not
    // linger. The returns of 0 above leave it as it was.
    in.getVariables().setVariableInt(L"checkarray11narrowfield", narrow ? 1 : 0);
    return 1;
}
