// The shortcut pages: each a title and its lines up to "end". A line with
// '|' names a key before it and what the key does after it; any other line
// is a heading.
#pragma once

#include <span>

constexpr int SHORTCUTPAGES = 29;
constexpr int SHORTCUTLINES = 110;  // the lines of a page with its "end"

struct shortcutpage {
    const char *title;
    std::span<const char *const> lines;
};

// Page n (0..28); the program ends on any other number.
shortcutpage getshortcutpage(int n);
