/*
 * Turns a name into a UUID that depends on nothing but the namespace and the name. Make joins the
 * two as bytes, hashes them with the local SHA-1 and stamps version and variant into the digest;
 * ForResource does the same under one fixed namespace.
 */
#include "NameBasedId.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
    // The bit count has to be between 1 and 31, as shifting by 32 is undefined; the callers use 1,
    // 5 and 30.
    uint32_t rotateLeft (uint32_t value, int bits) noexcept
    {
        return (value << bits) | (value >> (32 - bits));
    }

    // Takes the message by value because the padding is appended to it.
    std::array<uint8_t, 20> sha1 (std::vector<uint8_t> message)
    {
        // The length is taken before padding. A 20-byte message gets the 0x80 byte and 35 zeros to
        // reach 56, then its 8 length bytes complete one 64-byte block.
        const uint64_t bitLength = static_cast<uint64_t> (message.size()) * 8;
        message.push_back (0x80);
        while (message.size() % 64 != 56)
            message.push_back (0);
        for (int shift = 56; shift >= 0; shift -= 8)
            message.push_back (static_cast<uint8_t> (bitLength >> shift));

        uint32_t h[5] = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0 };

        for (size_t block = 0; block < message.size(); block += 64)
        {
            uint32_t w[80];
            // Bytes are widened before the shift, since a plain byte would become a signed int and
            // could overflow at 24 bits.
            for (int i = 0; i < 16; ++i)
                w[i] = (uint32_t) message[block + 4 * (size_t) i] << 24
                     | (uint32_t) message[block + 4 * (size_t) i + 1] << 16
                     | (uint32_t) message[block + 4 * (size_t) i + 2] << 8
                     | (uint32_t) message[block + 4 * (size_t) i + 3];
            for (int i = 16; i < 80; ++i)
                w[i] = rotateLeft (w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

            uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
            for (int i = 0; i < 80; ++i)
            {
                uint32_t f, k;
                if (i < 20)      { f = (b & c) | (~b & d);           k = 0x5a827999; }
                else if (i < 40) { f = b ^ c ^ d;                    k = 0x6ed9eba1; }
                else if (i < 60) { f = (b & c) | (b & d) | (c & d);  k = 0x8f1bbcdc; }
                else             { f = b ^ c ^ d;                    k = 0xca62c1d6; }

                // Worked out first, while the five values are still those of the previous round.
                const uint32_t next = rotateLeft (a, 5) + f + e + k + w[i];
                e = d;
                d = c;
                c = rotateLeft (b, 30);
                b = a;
                a = next;
            }
            h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
        }

        std::array<uint8_t, 20> digest {};
        // Each word is written highest byte first: byte 5 is h[1] shifted right by 16.
        for (size_t i = 0; i < 20; ++i)
            digest[i] = static_cast<uint8_t> (h[i / 4] >> (24 - 8 * (i % 4)));
        return digest;
    }
}

juce::String NameBasedId::Make (const juce::Uuid& nameSpace, const juce::String& name)
{
    std::vector<uint8_t> message (nameSpace.getRawData(), nameSpace.getRawData() + 16);
    const char* utf8 = name.toRawUTF8();
    message.insert (message.end(), utf8, utf8 + name.getNumBytesAsUTF8());

    // The UUID takes the first 16 of the 20 digest bytes.
    auto digest = sha1 (std::move (message));
    digest[6] = static_cast<uint8_t> ((digest[6] & 0x0f) | 0x50);   // version 5
    digest[8] = static_cast<uint8_t> ((digest[8] & 0x3f) | 0x80);   // RFC 4122 variant
    return juce::Uuid (digest.data()).toDashedString();
}

juce::String NameBasedId::ForResource (const juce::String& name)
{
    // Changing this value would change the id of each resource.
    static const juce::Uuid resourceNamespace ("ab76c09a-e1a8-4478-a529-f11dfee98cc0");
    return Make (resourceNamespace, name);
}
