// Any bytes through the numbered string checks, the bit tests, the conversions and the token
// list checks, without an engine. The first two bytes choose the check number (0 to 255) and
// the mode, the next four the bit word of checkString and the conversion number; the rest,
// decoded as UTF-8 (or one character per byte when it is not UTF-8), is the text. Its
// space-separated words are also the list of the typeface checks and the tokens of
// checkArray (number: the first byte modulo 17).
// Invariants: no check sets an error in the interpreter's status for a text it was given, and
// a shortened text is never longer than 103 characters.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "fuzz/DefaultArguments.h"
#include "fuzz/FuzzText.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "vocab/VocabularySets.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 6)
        return 0;
    const int32_t number = data[0];
    const int32_t mode = data[1];
    const int32_t bits = static_cast<int32_t>(data[2] | (data[3] << 8) | (data[4] << 16));
    const int32_t conversion = data[5] % 12;
    StrStore text;
    decodeFuzzText(data + 6, size - 6, text);

    InterpreterW interpreter;
    StringArrayStore words;
    words.split(text, L' ', 1 | 2);
    checkStringExRP(interpreter, mode, number, &text, &words);
    if (interpreter.getStatus().isSet())
        brokenInvariant("a check set an error for a text it was given");
    VarStore tokens;
    tokens.makeArray();
    for (uint64_t i = 0; i < words.getCount(); i++)
        tokens.addArrayText(words.getString(i));
    checkArrayRP(interpreter, mode, number % 17, tokens, &words);
    if (interpreter.getStatus().isSet())
        brokenInvariant("a token list check set an error for an array it was given");
    checkString(interpreter, bits, text);
    StrStore result;
    convertString(result, bits, text);
    convertStringEx(interpreter, result, conversion, text);
    if (conversion == 10 && result.length() > 103)
        brokenInvariant("a shortened text is longer than 103 characters");
    return 0;
}
