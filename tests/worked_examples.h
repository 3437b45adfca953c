// The worked examples (worked_examples.txt) for the C++ tests: the button pressed, the texts
// typed into its row's fields, and what its result field then shows, with "." as the decimal
// separator.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

struct FieldAndText {
    std::string_view field;
    std::u16string_view text;
};

struct WorkedExample {
    std::string_view button;
    std::vector<FieldAndText> typed;
    FieldAndText result;
};

inline const std::vector<WorkedExample> kWorkedExamples = {
#include "worked_examples.inc"
};

// The worked example of a button's row; quick checks type the first (Button1's).
inline const WorkedExample& WorkedExampleOf(std::string_view button) {
    for (const WorkedExample& example : kWorkedExamples) {
        if (example.button == button) return example;
    }
    std::fprintf(stderr, "no worked example for %.*s\n", int(button.size()), button.data());
    std::abort();
}
