// Helper threads of the start: work that needs no display runs on them while Qt connects to it.
#pragma once

#include <locale.h>
#include <clocale>
#include <future>
#include <utility>

// Runs `work` on a thread of its own in the C locale, set for that thread alone. The main
// thread settles the process's locale before starting one (and Qt sets it once more while
// it runs), but glibc's setlocale is not safe while another thread reads the global locale:
// fontconfig parsing its numbers with strtod would read "0.8" as 0 in a German locale.
template <class Work>
auto StartHelperThread(Work&& work) {
    return std::async(std::launch::async, [work = std::forward<Work>(work)]() mutable {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        uselocale(c);
        return work();
    });
}
