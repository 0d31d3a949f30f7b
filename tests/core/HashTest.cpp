/*
 * Checks two hash functions against known results, then checks that the way the input is supplied
 * does not matter. SHA-256 is fed in pieces of several sizes and compared with the one-shot
 * digest, and hashlittle reads the same bytes from eight different alignments.
 */
#include "core/Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(Sha256, PublishedVectors)
{
    struct Case {
        std::string input;
        const char *digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Around the padding boundary: 55 bytes pad into one block, 56 need two.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sha256HexDigest(c.input), c.digest) << c.input.size();
}

TEST(Sha256, StreamingMatchesOneShot)
{
    // The lengths lie on both sides of the 64-byte block and of the 56-byte point where padding
    // spills into another block. Length 0 makes no update call, so the context is finished
    // straight after its initialisation.
    for (size_t length : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 127u, 128u, 129u, 1000u}) {
        std::string data;
        for (size_t i = 0; i < length; ++i)
            data += char('a' + i % 26);
        for (uint32_t step : {1u, 7u, 63u, 64u, 65u}) {
            Sha256Context ctx;
            sha256Init(ctx);
            for (size_t at = 0; at < length; at += step) {
                // The last piece may be shorter: 65 bytes by 64 are fed as 64 and then 1.
                uint32_t n = uint32_t(std::min<size_t>(step, length - at));
                sha256Update(ctx, reinterpret_cast<const uint8_t *>(data.data()) + at, n);
            }
            uint8_t digest[32];
            sha256Final(ctx, digest);
            char hex[65];
            for (int i = 0; i < 32; ++i)
                std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
            EXPECT_EQ(std::string(hex), sha256HexDigest(data)) << length << " by " << step;
        }
    }
}

TEST(Hashlittle, PublishedValues)
{
    const char *text = "Four score and seven years ago";
    EXPECT_EQ(hashlittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(hashlittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
    EXPECT_EQ(hashlittle(text, 30, 0), 0x17770551u);
    // The same text with another seed gives an unrelated value.
    EXPECT_EQ(hashlittle(text, 30, 1), 0xcd628161u);
}

TEST(Hashlittle, IndependentOfAlignment)
{
    const char *text = "Four score and seven years ago";
    // With the buffer aligned to 8, offsets 0 to 7 give each possible start within an 8-byte word.
    alignas(8) char buffer[64];
    for (size_t offset = 0; offset < 8; ++offset) {
        std::memcpy(buffer + offset, text, 30);
        EXPECT_EQ(hashlittle(buffer + offset, 30, 0), 0x17770551u) << offset;
    }
}

}  // namespace
