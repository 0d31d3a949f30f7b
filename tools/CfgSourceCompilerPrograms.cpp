// Rule programs of the source are tokenised here as qmcheck tokenises them, so that a syntax
// slip fails the build at its line instead of being printed at every start of qmcheck.
#include <algorithm>

#include "rules/lang/ZrProgramStore.h"
#include "tools/CfgSourceCompiler.h"

void CfgSourceCompiler::checkProgramSyntax(const std::string &file, int firstLine, const std::wstring &what,
                                           const std::wstring &text)
{
    ZrProgramStore program(nullptr, 1);
    StrStoreEx source{StrStore(text.c_str())};
    program.tokenize(source, ZrProgramStore::buildFunctionTable);
    if (!program.hasError())
        return;
    int line = firstLine;
    const int64_t offset = program.getTokenizeErrorOffset();
    if (offset > 0)
        line +=
            static_cast<int>(std::count(text.begin(), text.begin() + std::min<int64_t>(offset, text.size()), L'\n'));
    StrStore message;
    program.getStatus()->getText(message);
    errors.add(file, line, what + L": " + message.getString());
}
