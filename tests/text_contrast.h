// How readable a control's text is, measured from its pixels, for the window tests of every
// front end.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "colour_rule.h"

// The WCAG contrast ratio of two sRGB colours, from 1:1 to 21:1.
inline double ContrastRatio(design::Rgb a, design::Rgb b) {
    const auto luminance = [](design::Rgb c) {
        const auto linear = [](unsigned char v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
