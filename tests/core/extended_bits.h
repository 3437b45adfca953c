// Extended values written by their bits, "SSSS:MMMMMMMMMMMMMMMM" (sign and exponent field,
// then significand, in hexadecimal): how the tests state expected values on every machine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extended.h"

inline std::string Bits(halvex::Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

inline halvex::Extended FromBits(const char* bits) {
    return halvex::Extended::FromBits(static_cast<uint16_t>(std::strtoul(bits, nullptr, 16)),
                                      std::strtoull(bits + 5, nullptr, 16));
}
