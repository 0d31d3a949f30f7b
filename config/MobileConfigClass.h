#pragma once
// The flag word of the mobile checks.
#include <cstdint>

class ZrNodeClass;

class MobileConfigClass {
public:
    void resetToDefault(uint32_t flags)
    {
        if (flags & 6)
            mobileFlags = 0x3FFF0000;
    }
    void load(const ZrNodeClass &element);

    uint32_t mobileFlags = 0x3FFF0000;
};
