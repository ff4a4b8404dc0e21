// Death-test patterns are regular expressions; messages that hold brackets,
// dots and the like must match literally.
#pragma once

#include <cstring>
#include <string>

inline std::string literal(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out += '\\';
        out += c;
    }
    return out;
}
