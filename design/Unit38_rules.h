// The core's button table checked against the main window's design wherever a front end is
// compiled: every button and field it names is a control of the design of the right kind, so
// that a misspelt name fails the build instead of the running program.
#pragma once

#include <initializer_list>
#include <string_view>

#include "Unit38_design.h"
#include "window_rules.h"

namespace design::TForm38 {

constexpr bool IsControl(std::string_view name, std::initializer_list<Kind> kinds) {
    for (const Control& c : kControls) {
        if (name != c.name) continue;
        for (Kind kind : kinds) {
            if (c.kind == kind) return true;
        }
    }
    return false;
}

constexpr bool ButtonsAreTheDesigns() {
    for (const halvex::Button& b : halvex::kButtons) {
        if (!IsControl(b.button, {Kind::Button})) return false;
        for (std::string_view field : {b.first, b.second}) {
            if (!field.empty() && !IsControl(field, {Kind::Field})) return false;
        }
        if (!b.result.empty() && !IsControl(b.result, {Kind::ResultField})) return false;
    }
    return true;
}

static_assert(ButtonsAreTheDesigns(),
              "kButtons (core/window_rules.h) names a control that Unit38.ui lacks or that is of "
              "another kind");

}  // namespace design::TForm38
