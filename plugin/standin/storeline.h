// The stand-in store's line protocol, shared by its API library, its service
// and the tests that drive the service: one request or answer a line, fields
// separated by tabs, each field percent-encoded so that tabs, line breaks
// and percent signs inside a path or a title pass whole (blanks and quotes
// travel as they are). A request is "NUMBER<tab>VERB<tab>FIELD...", its
// answer "NUMBER<tab>ok|fail|pending|done|error<tab>FIELD...".
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace storeline {

// Longest line either side accepts; a longer one is garbage.
constexpr size_t maxline = 1 << 20;

inline std::string encode(const std::string &s)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c == '%' || c < 0x20 || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

inline int hexval(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// false for a broken escape or an encoded zero byte (no C string holds one).
inline bool decode(const std::string &s, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        const int a = hexval(s[i + 1]), b = hexval(s[i + 2]);
        if (a < 0 || b < 0 || (a == 0 && b == 0)) return false;
        out += static_cast<char>(a * 16 + b);
        i += 2;
    }
    return true;
}

// Splits a line (without its line break) into decoded fields; false when a
// field is badly encoded.
inline bool split(const std::string &line, std::vector<std::string> &fields)
{
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        std::string f;
        if (!decode(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start), f))
            return false;
        fields.push_back(std::move(f));
        if (tab == std::string::npos) return true;
        start = tab + 1;
    }
}

inline std::string join(const std::vector<std::string> &fields)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); i++) {
        if (i) out += '\t';
        out += encode(fields[i]);
    }
    out += '\n';
    return out;
}

// A whole unsigned decimal number; false for anything else.
inline bool number(const std::string &s, uint64_t &v)
{
    if (s.empty() || s.size() > 20) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    return true;
}

}  // namespace storeline
