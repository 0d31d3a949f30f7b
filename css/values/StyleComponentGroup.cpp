// The unordered-group loop that the shorthand grammars share.
#include "css/values/StyleComponentGroup.h"

#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

bool acceptVariableRest(StyleObject &object, bool matched)
{
    // An unmatched value, or one already read to its end, sets nothing; the flag is for a match
    // that stopped early.
    if (matched && !object.atEnd() && object.usesVarFunction())
        setVarUsed(object);
    return matched;
}

uint32_t matchComponentGroup(StyleObject &object, std::span<const StyleGroupComponent> components,
                             std::span<const size_t> duplicateOrder, uint64_t *firstTokens)
{
    const uint64_t saved = object.getPos();
    uint32_t taken = 0;
    size_t passes = components.size();
    for (size_t pass = 0; pass < passes; ++pass) {
        bool matched = false;
        // Each pass starts again at component 0, so order decides which of two fitting components
        // wins. With three components and input fitting the third, then the first, taken goes
        // 0b100, then 0b101. The mask has 32 bits, which caps the group at 32 components. A failed
        // match must leave the cursor in place, as the next one is tried without a restore.
        for (size_t i = 0; i < components.size() && !matched; ++i) {
            if ((taken & (1u << i)) != 0)
                continue;
            const uint64_t at = object.getPos();
            if (components[i].match(object)) {
                taken |= 1u << i;
                if (firstTokens != nullptr)
                    firstTokens[i] = at;
                matched = true;
            }
        }
        if (matched)
            continue;
        if (!object.isReporting() || duplicateOrder.empty())
            break;
        const StyleValueToken *next = object.peekToken();
        if (next == nullptr || object.isDelimiter(*next, L',') || object.usesVarFunction())
            break;
        bool again = false;
        for (const size_t i : duplicateOrder) {
            if ((taken & (1u << i)) == 0 || !components[i].reportsDuplicate)
                continue;
            const uint64_t at = object.getPos();
            if (components[i].match(object)) {
                object.report(components[i].duplicate, object.tokenAt(at));
                again = true;
                break;
            }
        }
        if (!again)
            break;
        // Makes up for the pass spent on the duplicate: with two components and input A A B, B is
        // reached only in a third pass.
        ++passes;
    }
    if (taken == 0)
        object.restorePos(saved);
    else
        object.accept();
    return taken;
}
