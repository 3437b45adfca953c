// libFuzzer target: any UTF-16 text through StrToFloat and the operations, with checks that
// do not reuse the code under test:
//  - texts of at most 19 significant digits and a small scale must parse to glibc's correctly
//    rounded strtold_l (in the "C" locale) of the same number written canonically;
//  - the software extended arithmetic on the two halves' values must give the bits of the
//    hardware's x87 arithmetic, and narrowing to single those of the hardware's;
//  - every formatted result must parse back to a value whose 15-digit form is the same text.
#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hardware_x87.h"
#include "level_formulas.h"

using namespace halvex;

namespace {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// The canonical ASCII form "[-]DIGITSeN" when the text is a plain number with few significant
// digits and a small scale; empty otherwise.
std::string Canonical(std::u16string_view text, char16_t separator) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == u' ') ++i;
    std::string sign;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) sign = text[i++] == u'-' ? "-" : "";
    std::string digits;
    long scale = 0;
    bool any = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, any = true) digits += char(text[i]);
    if (i < n && text[i] == separator) {
        any = true;
        for (++i; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, --scale)
            digits += char(text[i]);
    }
    if (!any) return {};
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
        long e = 0;
        size_t count = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9' && count < 3; ++i, ++count)
            e = e * 10 + (text[i] - u'0');
        scale += negative ? -e : e;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) return {};
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return sign + "0";
    digits = digits.substr(first);
    if (digits.size() > 19 || scale < -27 || scale > 27) return {};
    return sign + digits + "e" + std::to_string(scale);
}

Extended Parsed(std::u16string_view text, const TFormatSettings& settings) {
    try {
        return StrToFloat(text, settings);
    } catch (const EConvertError&) {
        return Extended();
    }
}

void CheckAgainstHardware(Extended a, Extended b) {
    const long double x = Hardware(a), y = Hardware(b);
    if (!SameBits(a + b, x + y) || !SameBits(a - b, x - y) || !SameBits(a * b, x * y) ||
        !SameBits(a / b, x / y)) {
        std::abort();
    }
    float narrowed;
    const bool fits = a.ToFloat(narrowed);
    const float single = static_cast<float>(x);
    if (fits != std::isfinite(single) || (fits && std::memcmp(&narrowed, &single, 4) != 0))
        std::abort();
}

void CheckRoundTrip(const FieldText& text, const TFormatSettings& settings) {
    const Extended back = StrToFloat(text, settings);
    if (FloatToStr(back, settings) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TFormatSettings settings{data[0] & 1 ? u',' : u'.'};
    std::u16string text((size - 1) / 2, u'\0');
    std::memcpy(text.data(), data + 1, text.size() * sizeof(char16_t));  // data + 1 is unaligned
    // Half of the inputs are read as bytes so that short ASCII numbers are found quickly.
    if (data[0] & 2) text.assign(data + 1, data + size);

    Extended value;
    try {
        value = StrToFloat(text, settings);
    } catch (const EConvertError& e) {
        const std::u16string& m = e.Message();
        if (m.size() < text.size() + 2 || m.compare(1, text.size(), text) != 0) std::abort();
        value = Extended();
    }
    if (!value.IsFinite()) std::abort();
    const std::string canonical = Canonical(text, settings.DecimalSeparator);
    if (!canonical.empty() && !SameBits(value, strtold_l(canonical.c_str(), nullptr, CLocale()))) {
        std::abort();
    }
    CheckRoundTrip(FloatToStr(value, settings), settings);
    float single;
    if (value.ToFloat(single)) CheckRoundTrip(FloatToStr(single, settings), settings);

    const size_t half = text.size() / 2;
    const std::u16string_view first(text.data(), half),
        second(text.data() + half, text.size() - half);
    CheckAgainstHardware(Parsed(first, settings), Parsed(second, settings));
    for (TwoOperandLevel op : {&BuyStop, &SellTakeProfit}) {
        FieldText result;
        try {
            result = op(first, second, settings, nullptr);
        } catch (const Exception&) {
            continue;
        }
        CheckRoundTrip(result, settings);
    }
    return 0;
}
