#pragma once
// The pseudo flag word of one pseudo-class or pseudo-element name: how the name tables and the
// per-name checks classified it. The pseudo checks set it; their notes read it.
#include <cstdint>

namespace PseudoFlag {
enum : uint32_t {
    pseudoElement = 0x1,
    knownClass = 0x2,
    invalidName = 0x4,
    langName = 0x8,
    alreadyReported = 0x80,
    vendorName = 0x200,
    otherSpecification = 0x400,
    level4 = 0x800,
    furtherName = 0x1000,
    css3 = 0x2000,
    css21Element = 0x4000,
    needsTwoColons = 0x8000,
};
}  // namespace PseudoFlag
