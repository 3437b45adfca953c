// How readable a control's text is, measured from its pixels, for the window tests of every
// front end.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "colour_rule.h"

// The contrast of a control's text against its background: the background is the commonest
// colour of its pixels, the text the colour farthest from it.
inline double TextContrast(const std::vector<design::Rgb>& pixels) {
    const auto key = [](design::Rgb c) { return c.red << 16 | c.green << 8 | c.blue; };
    std::map<int, std::pair<design::Rgb, int>> counts;
    for (const design::Rgb& c : pixels) {
        auto& [colour, count] = counts.try_emplace(key(c), c, 0).first->second;
        ++count;
    }
    design::Rgb background = {};
    int most = 0;
    for (const auto& [k, seen] : counts) {
        if (seen.second > most) {
            most = seen.second;
            background = seen.first;
        }
    }
    double contrast = 1;
    for (const auto& [k, seen] : counts)
        contrast = std::max(contrast, ContrastRatio(seen.first, background));
    return contrast;
}
