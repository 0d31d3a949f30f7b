#pragma once
// The flag word of the security checks.
#include <cstdint>

class ZrNodeClass;

class SecurityConfigClass {
public:
    void resetToDefault(uint32_t flags)
    {
        if (flags & 6)
            securityFlags = 0x3FFF0000;
    }
    void load(const ZrNodeClass &element);

    uint32_t securityFlags = 0x3FFF0000;
};
