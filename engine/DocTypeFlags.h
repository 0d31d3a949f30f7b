#pragma once
// The bits of the engine's DOCTYPE flag word (ValEngine::getDocTypeFlags), named once for the
// engine and the check programs that read it.
#include <cstdint>

namespace docTypeFlag {

inline constexpr uint32_t kEmpty = 0x1;
inline constexpr uint32_t kStrict = 0x2;
inline constexpr uint32_t kHtml4 = 0x10;
inline constexpr uint32_t kXhtml = 0x20;
inline constexpr uint32_t kXhtml11 = 0x40;
inline constexpr uint32_t kXhtml10 = 0x80;
inline constexpr uint32_t kHtml = 0x100;
inline constexpr uint32_t kXhtmlBasic = 0x200;
inline constexpr uint32_t kNoDocType = 0x400;
inline constexpr uint32_t kHtml32 = 0x800;
inline constexpr uint32_t kHtml30 = 0x1000;
inline constexpr uint32_t kHtml20 = 0x2000;
inline constexpr uint32_t kHtml40 = 0x4000;
inline constexpr uint32_t kHtml401 = 0x8000;
inline constexpr uint32_t kHtmlNotXhtml = 0x10000;
inline constexpr uint32_t kMobile = 0x20000;
inline constexpr uint32_t kHtml5 = 0x40000;
inline constexpr uint32_t kLegacyCompat = 0x80000;
inline constexpr uint32_t kXhtmlBasic10 = 0x200000;
inline constexpr uint32_t kXhtmlBasic11 = 0x400000;
inline constexpr uint32_t kAmp = 0x1000000;

}  // namespace docTypeFlag
