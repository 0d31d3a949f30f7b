// Any bytes as rule-program text through the tokenizer, with the user-function table. Bytes
// that are UTF-8 are decoded; any other bytes become one character each. Invariants: every
// target points at the partner of its kind and lies inside the list; tokenising the same text
// twice gives equal token lists and the same status; a view and a deep copy read the same
// tokens as their owner.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/StrStoreEx.h"
#include "fuzz/DefaultArguments.h"
#include "fuzz/FuzzText.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

std::string utf8(const StrStore &text)
{
    std::string out;
    text.getStdStringA(out);
    return out;
}

// Turns a token into text, and this text is what equality means for the comparisons below: a
// property left out here could differ unnoticed. A new token property that matters has to be added
// here.
std::string describe(const ProgramTokenClass &token)
{
    std::string out = utf8(token);
    out += "|" + std::to_string(token.getKind()) + "|" + std::to_string(token.getIntValue()) + "|" +
           std::to_string(token.getFlags()) + "|" + std::to_string(token.getLexFlags()) + "|" +
           std::to_string(token.getSourceOffset()) + "|" + std::to_string(token.isCall()) + "|" +
           std::to_string(token.getFloatValue());
    for (uint64_t i = 0; i < token.getIntParamCount(); i++)
        out += "," + std::to_string(token.getIntParam(i));
    // A sub-token is described by the same function, in brackets, so nesting of any depth is
    // compared too.
    if (const ProgramTokenClass *sub = token.getSubToken())
        out += "[" + describe(*sub) + "]";
    return out;
}

// Puts the status on the first line, then one line for each token, then the function table with
// the start positions. Without the status the first line stays empty, so two such texts still line
// up.
std::string describe(const ZrProgramStore &program, bool withStatus = true)
{
    std::string out;
    StrStore status;
    if (withStatus && program.getStatus() != nullptr)
        program.getStatus()->getText(status);
    out += utf8(status) + "\n";
    for (uint64_t i = 0; i < program.getCount(); i++)
        out += describe(*program.getToken(i)) + "\n";
    for (uint64_t i = 0; i < program.getFunctionCount(); i++)
        out += "function " + utf8(*program.getFunctionName(i)) + " " +
               std::to_string(program.getFunctionStart(static_cast<int64_t>(i))) + "\n";
    return out;
}

[[noreturn]] void broken(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

void checkTargets(const ZrProgramStore &program)
{
    for (uint64_t i = 0; i < program.getCount(); i++) {
        const ProgramTokenClass *token = program.getToken(i);
        // The integer value is read as an index only for tokens that say they have a target.
        if (!token->hasTarget())
            continue;
        const int64_t target = token->getIntValue();
        // The range is tested before the partner is fetched, so getToken is not asked for an index
        // outside the list.
        if (target < 0 || static_cast<uint64_t>(target) >= program.getCount())
            broken("a target outside the list", describe(*token));
        const ProgramTokenClass *partner = program.getToken(static_cast<uint64_t>(target));
        const int32_t kind = token->getKind();
        // Stays false for a kind not named below, so a target on such a token is reported as well.
        // The partner must also come later: a left parenthesis at index 4 passes with target 9 if
        // token 9 is a right parenthesis, but fails with target 4 or less.
        bool fits = false;
        if (kind == tkLeftParenthesis)
            fits = partner->getKind() == tkRightParenthesis && static_cast<uint64_t>(target) > i;
        if (kind == tkLeftBrace)
            fits = partner->getKind() == tkRightBrace && static_cast<uint64_t>(target) > i;
        if (kind == tkElseif || kind == tkElse)
            fits = partner->getKind() == tkRightBrace && static_cast<uint64_t>(target) > i;
        if (!fits)
            broken("a target at a token of another kind", describe(*token) + " -> " + describe(*partner));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    // The C library starts in the plain "C" locale, where its wide-character functions need not
    // handle characters beyond ASCII.
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StrStore text;
    decodeFuzzText(data, size, text);
    // Each tokenize call gets a source built anew from the text, so the second cannot be affected
    // by anything the first did to its source.
    StrStoreEx source(text);
    ZrProgramStore first(nullptr, 1);
    first.tokenize(source, ZrProgramStore::buildFunctionTable);
    // The targets are checked before the list is used as the reference for the second list, the
    // view and the copy.
    checkTargets(first);

    const std::string expected = describe(first);
    StrStoreEx again(text);
    ZrProgramStore second(nullptr, 1);
    second.tokenize(again, ZrProgramStore::buildFunctionTable);
    if (describe(second) != expected)
        broken("the same text gave other tokens", expected + "---\n" + describe(second));

    ErrorStore runStatus;
    // The view reads the tokens of the first store, which must therefore outlive it. Addresses are
    // compared, not contents, so the view has to hand out the owner's own tokens in order.
    ZrProgramStore view(&runStatus, 0);
    view.attach(first);
    for (uint64_t i = 0; i < first.getCount(); i++)
        if (view.nextToken() != first.getToken(i))
            broken("a view read another token", std::to_string(i));
    // After as many reads as there are tokens, the next must give null. For an empty list this is
    // the very first read.
    if (view.nextToken() != nullptr)
        broken("a view read past the end", "");
    // The copy is compared by its description, since a deep copy has tokens at other addresses.
    ZrProgramStore copy(nullptr, 1);
    copy.copyFrom(first);
    // A copy keeps a status of its own.
    if (describe(copy, false) != describe(first, false))
        broken("a copy differs from its owner", expected + "---\n" + describe(copy, false));
    return 0;
}
