// The worked examples (worked_examples.txt) for the C++ tests: the button pressed, the texts
// typed into its row's fields, and what its result field then shows, with "." as the decimal
// separator.
#pragma once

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
