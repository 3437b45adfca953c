// Speed of the core beside well-known conversions, measured in one run and printed as ratios.
//   StrToFloat  vs fast_float::from_chars<double> and glibc strtold_l ("C" locale)
//   FloatToStr  vs std::to_chars(float, general, 15) and snprintf("%.15Lg")
//   BuyStop     a whole two-operand calculation, texts in and text out
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "level_formulas.h"

using namespace halvex;

namespace {

// Benchmark functions time repeated passes over a fixed table, or a single calculation in
// BuyStopCall. Where texts need widening, trimming or another separator, that happens before the
// timed loop and does not count. The library passes the times to RatioReporter, which files them
// under the benchmark's function name. After the run main looks them up by that name and divides
// by the table's size, so a renamed function, its registration and the lookup must change
// together.
struct Sample {
    const char* text;  // as typed; fast_float gets it without the surrounding spaces
    char separator;
};
// The loops pair a prepared text with its separator by index, so the copies made from this table
// must keep its order and length.
const Sample kTexts[] = {{"1.4700", '.'},  {"0.0014", '.'},  {" 123.45 ", '.'},
                         {"1,12345", ','}, {"1.47e-3", '.'}, {"14728", '.'}};
const float kResults[] = {1.4728f, 2.9428f, -0.0028f, 14.7f, 123456.78f, 0.0001f};

// Turns each char into one UTF-16 unit without decoding, which is right for ASCII only; a UTF-8
// letter of two bytes would become two wrong units.
std::u16string Widen(const char* s) {
    return std::u16string(s, s + std::char_traits<char>::length(s));
}

void StrToFloatAll(benchmark::State& state) {
    std::vector<std::u16string> texts;
    for (const auto& s : kTexts) texts.push_back(Widen(s.text));
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            // The text goes in with its spaces, as in " 123.45 ", so handling them is part of the
            // measured time, as is building the settings.
            benchmark::DoNotOptimize(
                StrToFloat(texts[i], TFormatSettings{char16_t(kTexts[i].separator)}));
        }
    }
}

void FastFloatAll(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const auto& s : kTexts) {
        std::string t = s.text;
        // from_chars does not skip leading spaces, so " 123.45 " is cut to "123.45" here.
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        texts.push_back(t);
    }
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            double v;
            fast_float::from_chars_advanced(
                texts[i].data(), texts[i].data() + texts[i].size(), v,
                fast_float::parse_options{fast_float::chars_format::general, kTexts[i].separator});
            benchmark::DoNotOptimize(v);
        }
    }
}

void StrtoldAll(benchmark::State& state) {
    // An explicit "C" locale keeps "." as the separator whatever locale the process runs in; it is
    // created once, outside the timing.
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    std::vector<std::string> texts;
    for (const auto& s : kTexts) {
        std::string t = s.text;
        // With the comma left in, strtold_l would stop early and read "1,12345" as 1. Spaces may
        // stay: it skips leading ones and stops at trailing ones.
        for (auto& ch : t) ch = ch == ',' ? '.' : ch;
        texts.push_back(t);
    }
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(strtold_l(t.c_str(), nullptr, c));
    }
    freelocale(c);
}

void FloatToStrAll(benchmark::State& state) {
    for (auto _ : state) {
        for (float v : kResults) benchmark::DoNotOptimize(FloatToStr(v, TFormatSettings{}));
    }
}

void ToCharsAll(benchmark::State& state) {
    char buf[64];
    for (auto _ : state) {
        for (float v : kResults) {
            // Fifteen significant digits show the float's own binary value: 1.4728f gives
            // 1.4728000164032, not 1.4728.
            auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
            benchmark::DoNotOptimize(r.ptr);
            // The line above lets a pointer into buf escape; this one then makes the compiler
            // assume buf is read, so the digits must really be written.
            benchmark::ClobberMemory();
        }
    }
}

void SnprintfAll(benchmark::State& state) {
    char buf[64];
    for (auto _ : state) {
        for (float v : kResults) {
            benchmark::DoNotOptimize(
                std::snprintf(buf, sizeof buf, "%.15Lg", static_cast<long double>(v)));
        }
    }
}

void BuyStopCall(benchmark::State& state) {
    const std::u16string price = u"1.4700", pips = u"0.0014";
    for (auto _ : state) benchmark::DoNotOptimize(BuyStop(price, pips, TFormatSettings{}));
}

// Keeps each benchmark's fastest repetition (the one least disturbed on a shared machine) so
// that ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // With several repetitions, each one overwrites the entry until the "fastest"
            // aggregate, reported after them, replaces it. A single repetition yields no
            // aggregates, so its own time stands. The mean, median and deviation are passed over,
            // as they would overwrite the minimum.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "fastest") {
                nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// Needs at least one time, since the minimum of an empty list cannot be dereferenced; the library
// computes statistics from two repetitions up.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(StrToFloatAll)->ComputeStatistics("fastest", Fastest);
BENCHMARK(FastFloatAll)->ComputeStatistics("fastest", Fastest);
BENCHMARK(StrtoldAll)->ComputeStatistics("fastest", Fastest);
BENCHMARK(FloatToStrAll)->ComputeStatistics("fastest", Fastest);
BENCHMARK(ToCharsAll)->ComputeStatistics("fastest", Fastest);
BENCHMARK(SnprintfAll)->ComputeStatistics("fastest", Fastest);
BENCHMARK(BuyStopCall)->ComputeStatistics("fastest", Fastest);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& ns = reporter.nanoseconds;
    // One iteration covers a whole table: with six texts, 300 ns per iteration prints as 50.0 ns
    // per call. The ratios need no division, because both sides cover the same number of entries.
    const double texts = std::size(kTexts), results = std::size(kResults);
    std::printf("\nPer call, fastest of the repetitions of this run:\n");
    std::printf(
        "  StrToFloat %6.1f ns  fast_float %6.1f ns  strtold_l %6.1f ns   ratio to fast_float %.2f "
        "(target <= 1.5)\n",
        ns["StrToFloatAll"] / texts, ns["FastFloatAll"] / texts, ns["StrtoldAll"] / texts,
        ns["StrToFloatAll"] / ns["FastFloatAll"]);
    std::printf(
        "  FloatToStr %6.1f ns  to_chars   %6.1f ns  snprintf  %6.1f ns   ratio to to_chars   %.2f "
        "(target <= 2)\n",
        ns["FloatToStrAll"] / results, ns["ToCharsAll"] / results, ns["SnprintfAll"] / results,
        ns["FloatToStrAll"] / ns["ToCharsAll"]);
    // One iteration is one call here, so the time is printed undivided.
    std::printf("  BuyStop    %6.1f ns   (target < 250 ns)\n", ns["BuyStopCall"]);
    return 0;
}
