#pragma once
// SHA-256 (for the rule language's hash built-in) and Jenkins' lookup3 hashlittle (for the
// symbol table's cache).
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
