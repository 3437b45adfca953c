// The x87 extended format of the processor, as the reference for the software one: converts
// between the two by their bits. Only for tests on machines whose long double is that format.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "extended.h"

static_assert(__LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384, "x87 long double only");

inline long double Hardware(halvex::Extended x) {
    unsigned char raw[sizeof(long double)] = {};
    const uint64_t m = x.Significand();
    const uint16_t se = x.SignExponent();
    std::memcpy(raw, &m, 8);
    std::memcpy(raw + 8, &se, 2);
    long double h;
    std::memcpy(&h, raw, sizeof h);
    return h;
}

inline halvex::Extended Software(long double h) {
    unsigned char raw[sizeof(long double)];
    std::memcpy(raw, &h, sizeof h);
    uint64_t m;
    uint16_t se;
    std::memcpy(&m, raw, 8);
    std::memcpy(&se, raw + 8, 2);
    return halvex::Extended::FromBits(se, m);
}

// The same bits, or both NaN.
inline bool SameBits(halvex::Extended x, long double h) {
    const halvex::Extended y = Software(h);
    if (x.IsNaN() || y.IsNaN()) return x.IsNaN() && y.IsNaN();
    return x.SignExponent() == y.SignExponent() && x.Significand() == y.Significand();
}
