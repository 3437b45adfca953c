// Prints the calculator's result texts for a few hundred thousand seeded texts and operations:
// every operation, both separators, long and edge-case texts, and the software extended
// arithmetic by its bits. Built natively, for arm64 and for Windows, the three outputs must be
// byte for byte the same.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "extended_bits.h"
#include "level_formulas.h"
#include "utf.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace halvex;

namespace {

std::mt19937_64 generator(20261216);

uint64_t Below(uint64_t n) {
    return generator() % n;
}

// A number text: mostly plausible prices, some long, tiny, huge or malformed.
std::u16string Text(char16_t separator) {
    std::u16string text;
    switch (Below(10)) {
        case 0: {  // long digit runs
            for (uint64_t k = Below(60) + 20; k > 0; --k) text += char16_t(u'0' + Below(10));
            text.insert(Below(text.size()), 1, separator);
            break;
        }
        case 1: {  // far exponents
            text = std::u16string(1, char16_t(u'1' + Below(9))) + separator + u"5e";
            const std::string e = std::to_string(int64_t(Below(9900)) - 4950);
            text.append(e.begin(), e.end());
            break;
        }
        case 2: {  // near the single range's ends
            const char* edges[] = {"3.4028235e38", "3.40282356779733661e38", "1.17549435e-38",
                                   "1.4e-45",      "7.0064923e-46",          "1e39",
                                   "-1e-50"};
            const std::string edge = edges[Below(std::size(edges))];
            for (char c : edge) text += c == '.' ? separator : char16_t(c);
            break;
        }
        case 3: {  // not a number
            const char16_t* bad[] = {u"", u" ", u"abc", u"1.2.3", u"--1", u"1e5000", u"\t1"};
            text = bad[Below(std::size(bad))];
            break;
        }
        default: {  // a price: up to 7 digits before and 6 after the separator
            if (Below(8) == 0) text += u'-';
            for (uint64_t k = Below(7) + 1; k > 0; --k) text += char16_t(u'0' + Below(10));
            text += separator;
            for (uint64_t k = Below(7); k > 0; --k) text += char16_t(u'0' + Below(10));
            if (Below(6) == 0) {
                const std::string e = std::to_string(int64_t(Below(80)) - 40);
                text += u'e';
                text.append(e.begin(), e.end());
            }
        }
    }
    return text;
}

template <class Operation>
std::string Outcome(Operation operation) {
    try {
        return ToUtf8(operation());
    } catch (const Exception& e) {
        return "! " + ToUtf8(e.Message());
    }
}

}  // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the same bytes: no CR before each LF
#endif
    const TwoOperandLevel operations[] = {BuyStop,  BuyTakeProfit,  BuyStopLoss,
                                          SellStop, SellTakeProfit, SellStopLoss};
    for (int i = 0; i < 100000; ++i) {
        const TFormatSettings settings{i % 2 ? u',' : u'.'};
        const std::u16string first = Text(settings.DecimalSeparator);
        const std::u16string second = Text(settings.DecimalSeparator);
        std::string line = ToUtf8(first) + " | " + ToUtf8(second) + " |";
        for (TwoOperandLevel operation : operations)
            line += " " + Outcome([&] { return operation(first, second, settings, nullptr); });
        line += " " + Outcome([&] { return PriceToPips(first, settings); });
        line += " " + Outcome([&] { return FloatToStr(StrToFloat(first, settings), settings); });
        std::puts(line.c_str());
    }
    // The arithmetic itself, by its bits, on random operands of every magnitude.
    for (int i = 0; i < 200000; ++i) {
        auto operand = [] {
            const uint16_t field = static_cast<uint16_t>(Below(0x7FFF));
            uint64_t m = generator() >> Below(64);
            if (field) m |= uint64_t{1} << 63;
            return Extended::FromBits(static_cast<uint16_t>(field | (Below(2) ? 0x8000 : 0)),
                                      m & (field ? ~uint64_t{0} : ~(uint64_t{1} << 63)));
        };
        const Extended a = operand(), b = operand();
        float single = 0;
        const bool fits = a.ToFloat(single);
        std::printf("%s %s %s %s %s %s %s %s\n", Bits(a).c_str(), Bits(b).c_str(),
                    Bits(a + b).c_str(), Bits(a - b).c_str(), Bits(a * b).c_str(),
                    Bits(a / b).c_str(),
                    Bits(Extended::ScaledByPowerOfTen(a, int64_t(Below(200)) - 100)).c_str(),
                    fits ? Bits(Extended(single)).c_str() : "overflow");
    }
    return 0;
}
