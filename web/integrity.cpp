// SHA-256 as FIPS 180-4 defines it, and Base64 as RFC 4648 does.
#include "integrity.h"

#include <bit>

namespace integrity {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Mixes one block into `state`. Reads exactly 64 bytes at `block`, and each call builds on the
// state the last one left, so blocks must come in message order.
void Compress(std::uint32_t (&state)[8], const std::uint8_t* block) {
    std::uint32_t w[64];
    // Bytes join high byte first on every machine: 61 62 63 80 gives 0x61626380. The casts come
    // before the shifts because a byte promoted to int could overflow at << 24.
    for (int t = 0; t < 16; ++t)
        w[t] = std::uint32_t(block[4 * t]) << 24 | std::uint32_t(block[4 * t + 1]) << 16 |
               std::uint32_t(block[4 * t + 2]) << 8 | block[4 * t + 3];
    for (int t = 16; t < 64; ++t) {
        const std::uint32_t s0 =
            std::rotr(w[t - 15], 7) ^ std::rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 =
            std::rotr(w[t - 2], 17) ^ std::rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4],
                  f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t t1 = h + (std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25)) +
                                 ((e & f) ^ (~e & g)) + kRound[t] + w[t];
        const std::uint32_t t2 =
            (std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // Assigned from h down to a, so that each variable takes its neighbour's value from before
        // this round.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::uint32_t add[8] = {a, b, c, d, e, f, g, h};
    // The rounds worked on copies, so the block's result is added to the old state, wrapping at 32
    // bits.
    for (int k = 0; k < 8; ++k) state[k] += add[k];
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
    std::uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Rounded down to full blocks: 150 bytes give 128 here and leave 22 for the tail.
    size_t whole = bytes.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64) Compress(state, data + at);
    // The rest, a 1 bit, zeros, and the length in bits: one block or two.
    std::uint8_t tail[128] = {};
    const size_t rest = bytes.size() - whole;
    for (size_t k = 0; k < rest; ++k) tail[k] = data[whole + k];
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes after the rest: 55 fills one block
    // exactly, 56 needs a second.
    const size_t blocks = rest < 56 ? 1 : 2;
    const std::uint64_t bits = std::uint64_t(bytes.size()) * 8;
    // Written backwards from the end of the last block, so the length stands high byte first: 3
    // bytes are 24 bits, and the last byte is 0x18.
    for (int k = 0; k < 8; ++k) tail[blocks * 64 - 1 - k] = std::uint8_t(bits >> (8 * k));
    for (size_t b = 0; b < blocks; ++b) Compress(state, tail + 64 * b);
    std::array<std::uint8_t, 32> digest;
    // Each word goes out high byte first: digest[5] is state[1] >> 16.
    for (int k = 0; k < 32; ++k) digest[k] = std::uint8_t(state[k / 4] >> (24 - 8 * (k % 4)));
    return digest;
}

std::string Base64(const std::uint8_t* bytes, size_t size) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t at = 0; at < size; at += 3) {
        const size_t n = size - at < 3 ? size - at : 3;
        std::uint32_t group = std::uint32_t(bytes[at]) << 16;
        if (n > 1) group |= std::uint32_t(bytes[at + 1]) << 8;
        if (n > 2) group |= bytes[at + 2];
        // n bytes fill n + 1 digits and '=' pads the rest: the single byte 0x4d gives the values
        // 19 and 16, so "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The 32 bytes make 11 groups, the last of two bytes, so the result has 51 characters and ends in
// one '='.
std::string Of(std::string_view bytes) {
    const std::array<std::uint8_t, 32> digest = Sha256(bytes);
    return "sha256-" + Base64(digest.data(), digest.size());
}

}  // namespace integrity
