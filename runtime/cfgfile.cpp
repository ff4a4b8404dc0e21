#include "runtime/cfgfile.h"

#include <cstdlib>
#include <cstring>

#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/exit.h"

namespace {

bool isblank(char c) { return c == ' ' || c == '\t'; }
bool isbreak(char c) { return c == '\n' || c == '\r'; }

// Walks a settings text the way its writer lays it out: a key or a section
// header may begin a line (after blanks) or follow a header's "]" directly;
// text between double quotes is a value and never holds either.
struct cfgscan {
    char *text;
    int i = 0;
    bool atkey = true;  // the next character may begin a key or a header

    explicit cfgscan(char *t) : text(t) {}

    // Moves to the next place where a key or header may begin; false at
    // the end of the text.
    bool next()
    {
        while (text[i]) {
            char c = text[i];
            if (c == '"') {
                const char *close = std::strchr(text + i + 1, '"');
                if (!close) return false;
                i = static_cast<int>(close - text) + 1;
                atkey = false;
                continue;
            }
            if (isbreak(c)) { atkey = true; i++; continue; }
            if (atkey && isblank(c)) { i++; continue; }
            if (atkey) return true;
            i++;
        }
        return false;
    }

    // At a key place: a section header "[...]" on one line; its length, or 0.
    int header() const
    {
        if (text[i] != '[') return 0;
        for (int j = i + 1; text[j] && !isbreak(text[j]) && text[j] != '"'; j++)
            if (text[j] == ']') return j - i + 1;
        return 0;
    }
};

// The key's value in the text (terminated); the value is copied into out.
int findvalue(char *text, const char *section, const char *key, char *out, int n)
{
    if (!key || !key[0]) return 0;
    cfgscan sc(text);
    if (section && section[0]) {
        const size_t slen = std::strlen(section);
        bool found = false;
        while (!found && sc.next()) {
            int h = sc.header();
            if (h && static_cast<size_t>(h) == slen + 2 && !std::strncmp(text + sc.i + 1, section, slen)) found = true;
            // Past this place whatever it was: a header or the start of
            // some other line.
            sc.i += h ? h : 1;
            sc.atkey = h != 0;
        }
        if (!found) return 0;
        // The section's region ends at the next header.
        cfgscan rest(text);
        rest.i = sc.i;
        rest.atkey = true;
        while (rest.next()) {
            if (rest.header()) { text[rest.i] = 0; break; }
            rest.i++;
            rest.atkey = false;
        }
    }
    const size_t klen = std::strlen(key);
    while (sc.next()) {
        if (int h = sc.header()) {
            sc.i += h;
            continue;  // a key may follow the header on the same line
        }
        if (!std::strncmp(text + sc.i, key, klen)) {
            const char *p = text + sc.i + klen;
            while (isblank(*p)) p++;
            if (*p == '=') {
                const char *open = std::strchr(p, '"');
                if (!open) return 0;
                const char *close = std::strchr(open + 1, '"');
                if (!close) return 0;
                size_t len = static_cast<size_t>(close - open - 1);
                if (len > static_cast<size_t>(n - 1)) len = static_cast<size_t>(n - 1);
                std::memcpy(out, open + 1, len);
                out[len] = 0;
                return 1;
            }
        }
        sc.i++;
        sc.atkey = false;
    }
    return 0;
}

}  // namespace

void cfg_writesection(FILE *f, const char *section)
{
    if (!f || !section) return;
    std::fprintf(f, "[%s]", section);
}

void cfg_writekey(FILE *f, const char *key, const char *value)
{
    if (!f || !key) return;
    std::fprintf(f, "%s=\"%s\"\n", key, value ? value : "");
}

int cfg_readvalue(const char *path, const char *section, const char *key, char *out, int n)
{
    if (out && n >= 1) out[0] = 0;
    int size = filesizef("%s", path ? path : "");
    if (size <= 0) {
        myloadsize = 0;
        return 0;
    }
    char *text = static_cast<char *>(trymalloc(size + 1LL));
    if (!text) {
        myloadsize = 0;
        return 0;
    }
    std::memset(text, 0, static_cast<size_t>(size) + 1);
    FILE *f = openregular(path);
    if (!f) fatal("error opening %s", path);
    size_t got = std::fread(text, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    myloadsize = size + 1LL;
    if (got == 0) {
        myfree(text);
        myloadsize = 0;
        return 0;
    }
    if (!out || n < 1) {
        myfree(text);
        return 0;
    }
    text[got] = 0;
    int r = findvalue(text, section, key, out, n);
    myfree(text);
    return r;
}

int cfg_readint(const char *path, const char *section, const char *key)
{
    char buf[100];
    if (!cfg_readvalue(path, section, key, buf, sizeof buf)) return 0;
    return std::atoi(buf);
}

int cfg_findvalue(char *text, int size, const char *section, const char *key, char *out, int n,
                  int keep)
{
    if (!out || n <= 0 || !text || size <= 0) return 0;
    if (!keep) out[0] = 0;
    text[size - 1] = 0;
    // The value is written only when found, so a kept default survives.
    return findvalue(text, section, key, out, n);
}
