// Stand-ins of the header checker (see HeaderCheckStandIns.h).
#include "engine/headers/HeaderCheckStandIns.h"

#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace headerstandins {

void promoteInStandardsMode(const ValEngine &engine, uint32_t &flags, int32_t &messageId, int32_t &kind)
{
    if ((flags & 0x100) == 0 || !engine.isRunFlag1())
        return;
    kind = InterpreterW::msgError;
    if ((flags & 0x4000000) != 0 && messageId > 0)
        messageId++;
    flags &= ~(0x100u | 0x4000000u);
}

}  // namespace headerstandins
