// The software extended format against its definition: the 128-bit pieces against each other,
// special values by their bits, and, where the processor has the x87 format, every operation
// against the hardware on millions of seeded operands.
#include "extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "extended_bits.h"
#include "number_text.h"
#include "wide.h"

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define HALVEX_HARDWARE_X87 1  // the processor's long double is the x87 format
#include "hardware_x87.h"
#endif

using namespace halvex;

namespace {

TEST(Wide, PortableAndReciprocalPiecesAgreeWithTheSelectedOnes) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 1000000; ++i) {
        const uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
        ASSERT_EQ(wide::MultiplyPortable(a, b), wide::Multiply(a, b));
        const uint64_t d = b | 1;
        const wide::U128 n{a % d, random()};
        uint64_t r1, r2;
        const uint64_t q1 = wide::DividePortable(n, d, r1), q2 = wide::Divide(n, d, r2);
        ASSERT_EQ(q1, q2) << a << " " << b;
        ASSERT_EQ(r1, r2);
        const uint64_t normalized = d | (uint64_t{1} << 63);
        const wide::U128 below{n.hi % normalized, n.lo};
        uint64_t r3, r4;
        ASSERT_EQ(wide::DivideByReciprocal(below, normalized, wide::Reciprocal(normalized), r3),
                  wide::Divide(below, normalized, r4));
        ASSERT_EQ(r3, r4);
        // q * d + r == n
        const wide::U128 back = wide::Multiply(q1, d);
        bool carry;
        ASSERT_EQ(wide::Add(back, wide::U128{0, r1}, carry), n);
    }
    EXPECT_EQ(wide::MultiplyPortable(~uint64_t{0}, ~uint64_t{0}),
              (wide::U128{0xFFFFFFFFFFFFFFFE, 1}));
}

TEST(Extended, SpecialValuesByTheirBits) {
    const Extended one = Extended::FromInteger(1), three = Extended::FromInteger(3);
    EXPECT_EQ(Bits(one), "3FFF:8000000000000000");
    EXPECT_EQ(Bits(one / three), "3FFD:AAAAAAAAAAAAAAAB");
    EXPECT_EQ(Bits(Extended(0.1f)), "3FFB:CCCCCD0000000000");
    EXPECT_EQ(Bits(Extended(FLT_TRUE_MIN)), "3F6A:8000000000000000");
    EXPECT_EQ(Bits(one - one), "0000:0000000000000000");
    EXPECT_EQ(Bits(-Extended() + -Extended()), "8000:0000000000000000");
    // The largest finite value times two overflows to infinity.
    const Extended largest = Extended::FromBits(0x7FFE, ~uint64_t{0});
    EXPECT_EQ(Bits(largest * Extended::FromInteger(2)), "7FFF:8000000000000000");
    // The smallest denormal halved is a tie: to even, zero; a little more rounds up.
    const Extended tiny = Extended::FromBits(0, 1);
    EXPECT_EQ(Bits(tiny / Extended::FromInteger(2)), "0000:0000000000000000");
    EXPECT_EQ(Bits(tiny * Extended(0.75f)), "0000:0000000000000001");
    EXPECT_EQ(Bits(Extended::ScaledByPowerOfTen(one, 4932)), "7FFE:D72CB2A95C7EF6CD");
    EXPECT_EQ(Bits(Extended::ScaledByPowerOfTen(one, 4933)), "7FFF:8000000000000000");
    EXPECT_EQ(Bits(Extended::ScaledByPowerOfTen(one, -4950)), "0000:0000000000000003");
    float f = 0;
    EXPECT_FALSE(Extended::ScaledByPowerOfTen(one, 39).ToFloat(f));
    EXPECT_TRUE(Extended::ScaledByPowerOfTen(one, -50).ToFloat(f));
    EXPECT_EQ(f, 0.0f);
}

#ifdef HALVEX_HARDWARE_X87
// The hardware x87 format is the reference here, and only here.

// Operands weighted towards the hard cases: denormals, the ends of the range, the single
// range's ends, equal and near exponents (cancellation), and significands with few bits
// (exact results and ties).
class Operands {
  public:
    explicit Operands(uint64_t seed) : random_(seed) {}

    Extended Next(const Extended* near = nullptr) {
        uint16_t field;
        switch (random_() % 8) {
            case 0:
                field = 0;
                break;  // denormal
            case 1:
                field = static_cast<uint16_t>(1 + random_() % 80);
                break;  // near them
            case 2:
                field = static_cast<uint16_t>(0x7FFE - random_() % 80);
                break;
            case 3:
                field = static_cast<uint16_t>(16383 + 120 + random_() % 20);
                break;
            case 4:
                field = static_cast<uint16_t>(16383 - 155 + random_() % 40);
                break;
            case 5:
                if (near) {
                    field = static_cast<uint16_t>(std::clamp<int>(
                        (near->SignExponent() & 0x7FFF) + int(random_() % 5) - 2, 1, 0x7FFE));
                    break;
                }
                [[fallthrough]];
            default:
                field = static_cast<uint16_t>(random_() % 0x7FFF);
                break;
        }
        uint64_t m = random_();
        switch (random_() % 4) {
            case 0:
                m &= ~uint64_t{0} << (random_() % 64);
                break;  // few low bits
            case 1:
                m |= (uint64_t{1} << (random_() % 64)) - 1;
                break;  // many ones
            default:
                break;
        }
        if (field != 0)
            m |= uint64_t{1} << 63;
        else
            m &= ~(uint64_t{1} << 63);
        return Extended::FromBits(static_cast<uint16_t>(field | (random_() & 1 ? 0x8000 : 0)), m);
    }

  private:
    std::mt19937_64 random_;
};

constexpr int kOperands = 10000000;

TEST(ExtendedAgainstHardware, EveryOperation) {
    Operands operands(20261216);
    long mismatches = 0;
    for (int i = 0; i < kOperands; ++i) {
        const Extended a = operands.Next();
        const Extended b = operands.Next(&a);
        const long double x = Hardware(a), y = Hardware(b);
        const struct {
            const char* name;
            Extended software;
            long double hardware;
        } results[] = {
            {"+", a + b, x + y}, {"-", a - b, x - y}, {"*", a * b, x * y}, {"/", a / b, x / y}};
        for (const auto& r : results) {
            if (!SameBits(r.software, r.hardware) && ++mismatches <= 5) {
                ADD_FAILURE() << Bits(a) << " " << r.name << " " << Bits(b) << " = "
                              << Bits(r.software) << ", hardware " << Bits(Software(r.hardware));
            }
        }
        // Narrowing to single precision, overflow included.
        float narrowed = 0;
        const bool fits = a.ToFloat(narrowed);
        const float reference = static_cast<float>(x);
        const bool referenceFits = std::isfinite(reference);
        if (fits != referenceFits ||
            (fits && std::memcmp(&narrowed, &reference, sizeof reference) != 0)) {
            if (++mismatches <= 5) ADD_FAILURE() << "to single: " << Bits(a);
        }
        // Widening is exact.
        if (referenceFits && !SameBits(Extended(reference), reference) && ++mismatches <= 5)
            ADD_FAILURE() << "from single: " << Bits(a);
    }
    EXPECT_EQ(mismatches, 0);
}

// The number texts of the calculator against a reference built from the hardware: digits
// accumulated in x87 arithmetic (exactly up to 19 digits, rounding at each step beyond), then
// scaled by glibc's correctly rounded strtold of that exact integer times the power of ten.
TEST(ExtendedAgainstHardware, StrToFloatAndNarrowing) {
    std::mt19937_64 random(31);
    long mismatches = 0;
    for (int i = 0; i < 2000000; ++i) {
        const int count = 1 + int(random() % (i % 10 == 0 ? 40 : 20));
        std::string digits;
        for (int k = 0; k < count; ++k) digits += char('0' + random() % 10);
        // Midpoints between singles and between extended values sit at digit strings ending
        // in 5 followed by zeros; make some.
        if (random() % 4 == 0) digits.back() = '5';
        const int point = int(random() % (count + 1));
        const int exponent =
            int(random() % 121) - 60 + (i % 50 == 0 ? int(random() % 9800) - 4900 : 0);
        const std::string text =
            digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(exponent);

        long double acc = 0;
        for (char c : digits) acc = acc * 10 + (c - '0');
        const int scale = exponent - (count - point);
        char exact[6000];
        std::snprintf(exact, sizeof exact, "%.0Lfe%d", acc, scale);
        const long double reference = std::strtold(exact, nullptr);

        const std::u16string wide(text.begin(), text.end());
        Extended parsed;
        bool valid = true;
        try {
            parsed = StrToFloat(wide, TFormatSettings{u'.'});
        } catch (const EConvertError&) {
            valid = false;
        }
        const bool referenceValid = std::isfinite(reference);
        if (valid != referenceValid || (valid && !SameBits(parsed, reference))) {
            if (++mismatches <= 5)
                ADD_FAILURE() << text << ": " << (valid ? Bits(parsed) : "invalid")
                              << ", reference " << Bits(Software(reference));
            continue;
        }
        if (!valid) continue;
        float narrowed = 0;
        const bool fits = parsed.ToFloat(narrowed);
        const float single = static_cast<float>(reference);
        if (fits != std::isfinite(single) || (fits && narrowed != single)) {
            if (++mismatches <= 5) ADD_FAILURE() << text << " to single";
        }
    }
    EXPECT_EQ(mismatches, 0);
}
#endif

}  // namespace
