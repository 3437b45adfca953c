// The main window's column layouts, for screens its design does not suit: the one column for
// fingers and narrow windows, and two columns on wide touch screens. Each calculation row
// keeps its formula caption, fields, result and button together; the other controls stand
// alone. column.css lays the page out by the places worked out here.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "design_data.h"

namespace column_layout {

// The media where the one column applies (fingers, and windows narrower than the design),
// and where the design does (it fits, and a mouse points or nothing does).
std::string ColumnMedia();
std::string DesignMedia();

// A control's line of the grid and its columns, as CSS grid-column takes them.
struct GridPlace {
    int line = 0;
    std::string columns;
};

// A control's place in the one column and in the two columns; whether it is a row's formula
// caption, which opens its row.
struct ColumnPlaces {
    GridPlace narrow, wide;
    bool caption = false;
};

// Every control's place in the column layouts, by name; pictures have none.
std::map<std::string_view, ColumnPlaces> ColumnPlacesOf(const design::Window& w,
                                                        std::span<const design::Control> controls);

// A control's place in the main window's tab order; past its end for one that takes no focus.
int TabIndex(std::string_view name);

// The control of that name, or the program ends saying the design has none.
const design::Control& Named(std::span<const design::Control> controls, std::string_view name);

}  // namespace column_layout
