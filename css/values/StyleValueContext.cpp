// The value context's answers without a declaration: nothing to check a notation against.
#include "css/values/StyleValueContext.h"

#include "core/AsciiCase.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

namespace {

// A notation name(...) taken whole: its end after the matching ')' (or the text's end).
bool balancedNotation(const wchar_t *text, size_t length, size_t pos, std::wstring_view name, size_t &end)
{
    size_t p = pos;
    if (!name.empty()) {
        if (pos + name.size() > length)
            return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (asciiToLower(text[pos + i]) != asciiToLower(name[i]))
                return false;
        p += name.size();
    } else {
        while (p < length &&
               (text[p] == L'-' || text[p] == L'_' || (text[p] >= L'a' && text[p] <= L'z') ||
                (text[p] >= L'A' && text[p] <= L'Z') || (text[p] >= L'0' && text[p] <= L'9') || text[p] >= 0x80))
            ++p;
        if (p == pos)
            return false;
    }
    if (p >= length || text[p] != L'(')
        return false;
    // Counting, not recursing: any depth of parentheses costs no stack.
    size_t depth = 0;
    for (; p < length; ++p) {
        if (text[p] == L'(') {
            ++depth;
        } else if (text[p] == L')') {
            if (--depth == 0) {
                end = p + 1;
                return true;
            }
        }
    }
    end = length;  // a notation whose closing parenthesis is missing runs to the end
    return true;
}

}  // namespace

bool StyleValueContext::isMathFunction(const wchar_t *text, size_t length, size_t pos, uint32_t, size_t &end)
{
    return balancedNotation(text, length, pos, {}, end);
}

StyleNumberRead readRecognisedNumber(StyleValueContext &ctx, StyleValueText t, size_t pos, uint32_t options)
{
    const StyleNumberRead read = readStyleNumber(t, pos, options);
    if ((read.flags & StyleNumberFlag::noNumber) == 0 && ctx.reporting())
        ctx.noteNumberText(t, read.begin, read.end);
    return read;
}
