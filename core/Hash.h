#pragma once
// SHA-256 (for the rule language's hash built-in), Jenkins' lookup3 hashlittle (for the
// symbol table's cache) and FNV-1a over wide text (for the tables of names).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Sha256Context {
    uint64_t total;       // bytes already compressed, whole 64-byte blocks
    uint32_t buffered;    // bytes waiting in buffer, 0 to 63
    uint8_t buffer[128];  // the second half is used only while padding
    uint32_t state[8];
};

void sha256Init(Sha256Context &ctx);
void sha256Update(Sha256Context &ctx, const uint8_t *data, uint32_t count);
void sha256Final(Sha256Context &ctx, uint8_t digest[32]);

// The digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256HexDigest(std::string_view bytes);

// lookup3 hashlittle; the key is read as little-endian bytes whatever its alignment.
uint32_t hashlittle(const void *key, size_t length, uint32_t initval);

// FNV-1a over the characters, each first mapped by map, two characters a step (the wide text of
// a name is read at half the steps); the high half is folded into the low, which tables index.
template <class Map>
size_t wideTextHash(std::wstring_view text, Map map)
{
    constexpr size_t prime = 0x100000001b3ull;
    size_t hash = 0xcbf29ce484222325ull;
    size_t i = 0;
    for (; i + 2 <= text.size(); i += 2)
        hash = (hash ^ (static_cast<uint32_t>(map(text[i])) |
                        static_cast<uint64_t>(static_cast<uint32_t>(map(text[i + 1]))) << 32)) *
               prime;
    if (i < text.size())
        hash = (hash ^ static_cast<uint32_t>(map(text[i]))) * prime;
    return hash ^ (hash >> 32);
}

inline size_t wideTextHash(std::wstring_view text)
{
    return wideTextHash(text, [](wchar_t c) { return c; });
}
