#pragma once
// What the header checker needs of issues that have not landed yet, in one place. Each
// stand-in fails with an exception naming its issue where a real answer is needed; the lead
// replaces each by the real call when its issue lands.
#include <cstdint>

class ValEngine;

namespace headerstandins {

// The promotion of message flag 0x100 (with 0x4000000 raising the id) in standards-compliant
// mode, which the message funnel does once issue 31 lands. The bits it applied are cleared, so
// the funnel never promotes twice.
void promoteInStandardsMode(const ValEngine &engine, uint32_t &flags, int32_t &messageId, int32_t &kind);

}  // namespace headerstandins
