/*
 * Computes SHA-256 digests in pieces and a 32-bit lookup3 hash in one call. A digest runs through
 * a context in fixed order: init, any number of updates, then final, which pads the waiting bytes
 * and writes the result. The context carries the chaining state, an incomplete block and the count
 * of compressed bytes from call to call. lookup3 keeps no state beyond its three local words.
 */
#include "core/Hash.h"

#include <cstring>

namespace {

// The start values and round constants are fixed by the SHA-256 standard; a change to one of them
// changes the digests.
const uint32_t kSha256Initial[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

const uint32_t kSha256Round[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must be 1 to 31 in both rotations: with 0 the opposite shift would be by 32, which is
// undefined for a 32-bit value.
inline uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}
inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Folds whole 64-byte blocks into the state; zero blocks leave it as it was. Unsigned additions
// wrap modulo 2^32, as the algorithm needs.
void compressBlocks(uint32_t state[8], const uint8_t *data, size_t blocks)
{
    for (; blocks > 0; --blocks, data += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            // Words are big-endian and put together byte by byte, so neither host byte order nor
            // alignment matters.
            w[i] = uint32_t(data[4 * i]) << 24 | uint32_t(data[4 * i + 1]) << 16 | uint32_t(data[4 * i + 2]) << 8 |
                   uint32_t(data[4 * i + 3]);
        }
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kSha256Round[i] + w[i];
            uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The working values are added to the old state, not stored over it, which chains each
        // block to those before it.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

}  // namespace

void sha256Init(Sha256Context &ctx)
{
    std::memcpy(ctx.state, kSha256Initial, sizeof ctx.state);
    ctx.total = 0;
    ctx.buffered = 0;
}

// Tops up the buffer, compresses it, then compresses whole blocks straight from the input. With 60
// bytes waiting and 200 new ones, 4 complete the buffer, 3 blocks (192 bytes) go directly and 4
// bytes wait; total grows by 256.
void sha256Update(Sha256Context &ctx, const uint8_t *data, uint32_t count)
{
    if (count == 0)
        return;
    uint32_t room = 64 - ctx.buffered;
    uint32_t take = count < room ? count : room;
    std::memcpy(ctx.buffer + ctx.buffered, data, take);
    // Still short of a block: the bytes only wait, and total stays unchanged because it counts
    // compressed bytes.
    if (ctx.buffered + count < 64) {
        ctx.buffered += count;
        return;
    }
    compressBlocks(ctx.state, ctx.buffer, 1);
    uint32_t rest = count - take;
    uint32_t wholeBlocks = rest / 64;
    compressBlocks(ctx.state, data + take, wholeBlocks);
    std::memcpy(ctx.buffer, data + take + wholeBlocks * 64, rest % 64);
    ctx.buffered = rest % 64;
    ctx.total += 64 + uint64_t(wholeBlocks) * 64;
}

// Padding needs 9 bytes, the 0x80 mark and an 8-byte length, so up to 55 waiting bytes fit one
// block (55 + 9 = 64) and 56 or more need two. The context is used up afterwards; call sha256Init
// before using it again.
void sha256Final(Sha256Context &ctx, uint8_t digest[32])
{
    // The message length is written as the full 64-bit bit count, so long inputs hash correctly.
    uint32_t blocks = ctx.buffered > 55 ? 2 : 1;
    uint32_t padded = blocks * 64;
    // The zeros must come before the 0x80 mark, since they start at the same byte.
    std::memset(ctx.buffer + ctx.buffered, 0, padded - ctx.buffered);
    ctx.buffer[ctx.buffered] = 0x80;
    uint64_t bits = (ctx.total + ctx.buffered) * 8;
    // Writes the length big-endian from the last byte backwards: a 3-byte message has 24 bits, so
    // its final byte is 0x18.
    for (int i = 0; i < 8; ++i)
        ctx.buffer[padded - 1 - i] = uint8_t(bits >> (8 * i));
    compressBlocks(ctx.state, ctx.buffer, blocks);
    for (int i = 0; i < 8; ++i) {
        digest[4 * i] = uint8_t(ctx.state[i] >> 24);
        digest[4 * i + 1] = uint8_t(ctx.state[i] >> 16);
        digest[4 * i + 2] = uint8_t(ctx.state[i] >> 8);
        digest[4 * i + 3] = uint8_t(ctx.state[i]);
    }
}

std::string sha256HexDigest(std::string_view bytes)
{
    Sha256Context ctx;
    sha256Init(ctx);
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
    size_t left = bytes.size();
    // The update takes a 32-bit count; longer input goes in pieces.
    while (left > 0) {
        // Pieces are at most 2^30 bytes, so adding the waiting bytes to the count cannot overflow
        // 32 bits.
        uint32_t piece = left > 0x40000000u ? 0x40000000u : uint32_t(left);
        sha256Update(ctx, p, piece);
        p += piece;
        left -= piece;
    }
    uint8_t digest[32];
    sha256Final(ctx, digest);
    static const char kHex[] = "0123456789abcdef";
    std::string out(64, '0');
    for (int i = 0; i < 32; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}

namespace {

// The order of the steps and the rotation amounts define the hash, here and in lookup3Final, so
// they cannot be rearranged.
inline void lookup3Mix(uint32_t &a, uint32_t &b, uint32_t &c)
{
    a -= c;
    a ^= rotl(c, 4);
    c += b;
    b -= a;
    b ^= rotl(a, 6);
    a += c;
    c -= b;
    c ^= rotl(b, 8);
    b += a;
    a -= c;
    a ^= rotl(c, 16);
    c += b;
    b -= a;
    b ^= rotl(a, 19);
    a += c;
    c -= b;
    c ^= rotl(b, 4);
    b += a;
}

inline void lookup3Final(uint32_t &a, uint32_t &b, uint32_t &c)
{
    c ^= b;
    c -= rotl(b, 14);
    a ^= c;
    a -= rotl(c, 11);
    b ^= a;
    b -= rotl(a, 25);
    c ^= b;
    c -= rotl(b, 16);
    a ^= c;
    a -= rotl(c, 4);
    b ^= a;
    b -= rotl(a, 14);
    c ^= b;
    c -= rotl(b, 24);
}

inline uint32_t le32(const uint8_t *k)
{
    return uint32_t(k[0]) | uint32_t(k[1]) << 8 | uint32_t(k[2]) << 16 | uint32_t(k[3]) << 24;
}

}  // namespace

uint32_t hashlittle(const void *key, size_t length, uint32_t initval)
{
    uint32_t a, b, c;
    // The length is part of the seed, so keys that differ only in trailing zero bytes start from
    // different values.
    a = b = c = 0xdeadbeef + uint32_t(length) + initval;
    const auto *k = static_cast<const uint8_t *>(key);
    // More than 12, not at least 12: the last 1 to 12 bytes are left for the switch and the final
    // mixing. A 24-byte key is mixed once here and leaves 12.
    while (length > 12) {
        a += le32(k);
        b += le32(k + 4);
        c += le32(k + 8);
        lookup3Mix(a, b, c);
        length -= 12;
        k += 12;
    }
    // Each case falls through to the ones below it. For 5 bytes left, k[4] goes into b, then k[3]
    // down to k[0] fill a.
    switch (length) {
    case 12: c += uint32_t(k[11]) << 24; [[fallthrough]];
    case 11: c += uint32_t(k[10]) << 16; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    // Only an empty key gets here, as the loop leaves at least one byte of a longer one; it skips
    // the final mixing.
    case 0: return c;
    }
    lookup3Final(a, b, c);
    return c;
}
