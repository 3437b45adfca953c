#include "column_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "Unit38_design.h"
#include "window_rules.h"

namespace column_layout {

std::string ColumnMedia() {
    const int width = design::TForm38::kWindow.width;
    return "(max-width: " + std::to_string(width - 1) + ".98px), (pointer: coarse)";
}

std::string DesignMedia() {
    const std::string wide =
        "(min-width: " + std::to_string(design::TForm38::kWindow.width) + "px)";
    return wide + " and (pointer: fine), " + wide + " and (pointer: none)";
}

const design::Control& Named(std::span<const design::Control> controls, std::string_view name) {
    for (const design::Control& c : controls) {
        if (c.name == name) return c;
    }
    std::fprintf(stderr, "design_page: the design has no %.*s\n", int(name.size()), name.data());
    std::exit(1);
}

int TabIndex(std::string_view name) {
    int index = 0;
    for (const char* const* stop = design::TForm38::kTabOrder; *stop; ++stop, ++index) {
        if (name == *stop) return index;
    }
    return index;
}

namespace {

// The main window read as blocks: each calculation row with its formula caption, fields,
// result and button together, and the other controls alone. A block's part of the design: 0 what
// stands centred above the rows, 1 the left column, 2 the right one, 3 the rest of the middle.
struct Block {
    std::vector<const design::Control*> controls;
    const halvex::Button* row = nullptr;  // a calculation row, or null
    int left = 0, top = 0, right = 0;
    int part = 0;
};

// A row's caption: the label just above its first field (the design writes each formula over
// its row).
const design::Control* CaptionOf(std::span<const design::Control> controls,
                                 const design::Control& first) {
    const design::Control* caption = nullptr;
    for (const design::Control& c : controls) {
        const bool above = c.y + c.height <= first.y;
        const bool overlaps = c.x < first.x + first.width && first.x < c.x + c.width;
        if (c.kind == design::Kind::Label && above && overlaps && (!caption || c.y > caption->y))
            caption = &c;
    }
    return caption;
}

// The blocks as the design reads: by part, each from top to bottom.
std::vector<Block> ReadingOrder(const design::Window& w,
                                std::span<const design::Control> controls) {
    std::vector<Block> blocks;
    std::vector<const design::Control*> grouped;
    for (const halvex::Button& b : halvex::kButtons) {
        if (b.action != halvex::ButtonAction::Calculate) continue;
        Block block;
        block.row = &b;
        const design::Control& first = Named(controls, b.first);
        if (const design::Control* caption = CaptionOf(controls, first))
            block.controls.push_back(caption);
        for (std::string_view name : {b.first, b.second, b.result, b.button}) {
            if (!name.empty()) block.controls.push_back(&Named(controls, name));
        }
        blocks.push_back(block);
        grouped.insert(grouped.end(), block.controls.begin(), block.controls.end());
    }
    for (const design::Control& c : controls) {
        if (std::find(grouped.begin(), grouped.end(), &c) == grouped.end()) {
            Block lone;
            lone.controls.push_back(&c);
            blocks.push_back(lone);
        }
    }
    int rowsTop = w.height;
    for (Block& b : blocks) {
        b.left = w.width, b.top = w.height, b.right = 0;
        for (const design::Control* c : b.controls) {
            b.left = std::min(b.left, c->x);
            b.top = std::min(b.top, c->y);
            b.right = std::max(b.right, c->x + c->width);
        }
        if (b.row) rowsTop = std::min(rowsTop, b.top);
    }
    for (Block& b : blocks) {
        if (b.right <= w.width / 2)
            b.part = 1;
        else if (b.left >= w.width / 2)
            b.part = 2;
        else
            b.part = b.top < rowsTop ? 0 : 3;
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return std::tuple(a.part, a.top, a.left) < std::tuple(b.part, b.top, b.left);
    });
    return blocks;
}

// The one column's order: the rows and buttons as Tab visits them, so that the first focus
// is the first row on the screen and Tab and the keypad's Go move down it. What takes no focus
// stays with what follows it in the design's reading (a heading with its rows), what stands
// above the rows first.
std::vector<const Block*> ColumnOrder(const std::vector<Block>& reading) {
    std::vector<std::pair<int, const Block*>> keyed(reading.size());
    int next = TabIndex("");  // after the last tab stop
    for (size_t k = reading.size(); k-- > 0;) {
        const Block& b = reading[k];
        const design::Control& c = *b.controls.front();
        if (b.row)
            next = TabIndex(b.row->first);
        else if (c.kind == design::Kind::Button)
            next = TabIndex(c.name);
        keyed[k] = {!b.row && c.kind != design::Kind::Button && b.part == 0 ? -1 : next, &b};
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Block*> order;
    for (const auto& [key, block] : keyed) order.push_back(block);
    return order;
}

// Lays blocks out from the line after `line`, in the `width` grid columns from `first` on: a
// row's caption on a line of its own, its fields and button on the next (a one-field row's
// field over two columns), its result on the one after; other controls on a line each, but
// for buttons that follow each other, which share one. Pictures are left out. Returns the
// last line laid.
int Lay(const std::vector<const Block*>& blocks, int line, int first, int width,
        std::map<std::string_view, GridPlace>& places) {
    const auto columns = [&](int from, int to) {
        return std::to_string(first + from) + " / " + std::to_string(first + to);
    };
    bool buttons = false;  // the last line holds a lone button
    for (const Block* b : blocks) {
        const design::Control& c = *b->controls.front();
        if (b->row) {
            const halvex::Button& row = *b->row;
            if (c.kind == design::Kind::Label) places[c.name] = {++line, columns(0, 3)};
            ++line;
            places[row.first] = {line, columns(0, row.second.empty() ? 2 : 1)};
            if (!row.second.empty()) places[row.second] = {line, columns(1, 2)};
            places[row.button] = {line, columns(2, 3)};
            places[row.result] = {++line, columns(0, 3)};
            buttons = false;
        } else if (c.kind == design::Kind::Button) {
            places[c.name] =
                buttons ? GridPlace{line, columns(1, width)} : GridPlace{++line, columns(0, 1)};
            buttons = !buttons;
        } else if (c.kind != design::Kind::Picture) {
            places[c.name] = {++line, columns(0, width)};
            buttons = false;
        }
    }
    return line;
}

}  // namespace

// Every control's place in the column layouts, by name. The one column, three grid columns
// wide, in the column order. Two columns, six grid columns wide: what stands above the rows
// across, the design's left and right columns side by side, and below them the middle's rows
// beside the other buttons, then the rest across.
std::map<std::string_view, ColumnPlaces> ColumnPlacesOf(const design::Window& w,
                                                        std::span<const design::Control> controls) {
    const std::vector<Block> reading = ReadingOrder(w, controls);
    std::map<std::string_view, GridPlace> narrow, wide;
    Lay(ColumnOrder(reading), 0, 1, 3, narrow);

    std::vector<const Block*> top, left, right, middleRows, buttons, rest;
    for (const Block& b : reading) {
        const bool button = !b.row && b.controls.front()->kind == design::Kind::Button;
        if (b.part == 1)
            left.push_back(&b);
        else if (b.part == 2)
            right.push_back(&b);
        else if (button)
            buttons.push_back(&b);
        else if (b.part == 0)
            top.push_back(&b);
        else if (b.row)
            middleRows.push_back(&b);
        else
            rest.push_back(&b);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [](const Block* a, const Block* b) {
        return TabIndex(a->controls.front()->name) < TabIndex(b->controls.front()->name);
    });
    int line = Lay(top, 0, 1, 6, wide);
    line = std::max(Lay(left, line, 1, 3, wide), Lay(right, line, 4, 3, wide));
    line = std::max(Lay(middleRows, line, 1, 3, wide), Lay(buttons, line, 4, 3, wide));
    Lay(rest, line, 1, 6, wide);

    std::map<std::string_view, ColumnPlaces> places;
    for (const auto& [name, place] : narrow) places[name].narrow = place;
    for (const auto& [name, place] : wide) places[name].wide = place;
    for (const Block& b : reading) {
        if (b.row && b.controls.front()->kind == design::Kind::Label)
            places[b.controls.front()->name].caption = true;
    }
    return places;
}

}  // namespace column_layout
