#include "mods/core/modtext.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/builtin.h"
#include "mods/core/modfiles.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/platform.h"
#include "runtime/exit.h"

int modbuiltin = 0;
int modfreshstart = 0;
char modlabel[modlabelcap] = "";
const char *modplacetext = nullptr;
int modplacepos = 0;

int preparemodtext(char *text, int length)
{
    if (!text) return 0;
    if (length < 1) {
        text[0] = 0;
        return 0;
    }
    // Only a line end is dropped at the end: a file whose last line has none
    // keeps its last character, so a closing #end still reads as #end.
    const int n = text[length - 1] == '\n' ? length - 1 : length;
    // One pass, writing behind the reading: what is read ahead (the '\n'
    // after a CR, the second '-' of a comment) is still as the file had it.
    // Outside comments only four characters need a look; the stretches
    // between them are moved whole.
    char *out = text;
    const char *s = text;
    const char *const end = text + n;
    const char *const whole = text + length;
    auto find = [end](const char *from, char c) {
        const void *at = std::memchr(from, c, static_cast<size_t>(end - from));
        return at ? static_cast<const char *>(at) : end;
    };
    constexpr char looked[4] = {'-', '$', '\r', '\t'};
    const char *next[4];
    for (int k = 0; k < 4; k++) next[k] = find(text, looked[k]);
    while (s < end) {
        const char *stop = end;
        for (int k = 0; k < 4; k++) {
            if (next[k] < s) next[k] = find(s, looked[k]);
            if (next[k] < stop) stop = next[k];
        }
        if (out != s) std::memmove(out, s, static_cast<size_t>(stop - s));
        out += stop - s;
        s = stop;
        if (s == end) break;
        const char c = *s++;
        if (c == '-' && s < end && *s == '-') {
            // The comment runs up to its line end, which stays.
            s = find(s, '\n');
        } else if (c == '\t') {
            *out++ = ' ';
        } else if (c == '-' || (c == '\r' && !(s < whole && *s == '\n'))) {
            *out++ = c;
        }
    }
    const int removed = n - static_cast<int>(out - text);
    *out = 0;
    dbg2("preparemodtext: %d chars removed\n", removed);
    return removed;
}

int modtextlen(const char *text, int bound)
{
    const void *end = bound > 0 ? std::memchr(text, 0, static_cast<size_t>(bound)) : nullptr;
    return end ? static_cast<int>(static_cast<const char *>(end) - text) : (bound > 0 ? bound : 0);
}

namespace {

// "folder/file", the folder as the lists keep it ("mymod", "mymod/" or "./").
void setmodlabel(const char *file, const char *folder)
{
    char dir[modfilecap];
    mystrcpy(dir, folder ? folder : "", sizeof dir);
    int n = static_cast<int>(std::strlen(dir));
    while (n > 0 && (dir[n - 1] == '/' || dir[n - 1] == '\\')) dir[--n] = 0;
    if (!dir[0] || std::strcmp(dir, ".") == 0) std::snprintf(modlabel, sizeof modlabel, "%s", file);
    else std::snprintf(modlabel, sizeof modlabel, "%s/%s", dir, file);
}

// The first '#' from p on before end, null when there is none.
const char *findhash(const char *p, const char *end)
{
    return p < end ? static_cast<const char *>(std::memchr(p, '#', static_cast<size_t>(end - p))) : nullptr;
}

// Notes where the cleaned text's '#'s stand, for the parsers' walks.
void indexhashes(modsource &src)
{
    const char *const end = src.text + src.len;
    int count = 0;
    for (const char *p = findhash(src.text, end); p; p = findhash(p + 1, end)) count++;
    src.hashes = static_cast<int *>(mymalloc(static_cast<long long>(sizeof(int)) * (count > 0 ? count : 1)));
    src.nhashes = 0;
    for (const char *p = findhash(src.text, end); p; p = findhash(p + 1, end))
        src.hashes[src.nhashes++] = static_cast<int>(p - src.text);
}

void settext(modsource &src, const char *bytes, long long length)
{
    modrelease(src);
    modplacetext = nullptr;
    src.text = static_cast<char *>(mymalloc(length + 1));
    if (length > 0) std::memcpy(src.text, bytes, static_cast<size_t>(length));
    const int n = static_cast<int>(length);
    const int removed = preparemodtext(src.text, n);
    const int kept = n > 0 && bytes[n - 1] == '\n' ? n - 1 : n;
    src.len = modtextlen(src.text, kept - removed);
    indexhashes(src);
}

}  // namespace

void modload(const char *file, const char *folder, modsource &src)
{
    setmodlabel(file, folder);
    modplacetext = nullptr;
    char path[2600];
    if (modfilepath(file, folder, path, sizeof path) == 0) modfatal("the mod file is not installed");
    void *bytes = tryloadmalloc(path);
    if (!bytes) modfatal("the mod file is empty or cannot be read");
    settext(src, static_cast<const char *>(bytes), myloadsize);
    myfree(bytes);
    mystrcpy(src.file, file, sizeof src.file);
    mystrcpy(src.folder, folder, sizeof src.folder);
    dirpart_noslash(path, src.dir, sizeof src.dir);
    src.builtin = 0;
}

int modloadbuiltin(const char *name, modsource &src)
{
    unsigned long length = 0;
    const char *bytes = builtin_data(name, &length);
    if (!bytes) return 0;
    std::snprintf(modlabel, sizeof modlabel, "built-in data %s", name);
    settext(src, bytes, static_cast<long long>(length));
    mystrcpy(src.file, name, sizeof src.file);
    src.folder[0] = 0;
    src.dir[0] = 0;
    src.builtin = 1;
    return 1;
}

void modloadtext(const char *text, int length, const char *label, modsource &src)
{
    mystrcpy(modlabel, label, sizeof modlabel);
    settext(src, text, length);
    mystrcpy(src.file, label, sizeof src.file);
    src.folder[0] = 0;
    src.dir[0] = 0;
    src.builtin = modbuiltin;
}

void modrelease(modsource &src)
{
    if (src.text && modplacetext == src.text) modplacetext = nullptr;
    if (src.text) myfree(src.text);
    if (src.hashes) myfree(src.hashes);
    src.text = nullptr;
    src.len = 0;
    src.hashes = nullptr;
    src.nhashes = 0;
    src.descr = {};
}

void modfatal(const char *fmt, ...)
{
    char msg[4000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    if (modplacetext) {
        int line = 1;
        for (const char *p = modplacetext; p < modplacetext + modplacepos && *p; p++)
            if (*p == '\n') line++;
        fatal("Mod %s, line %d: %s", modlabel, line, msg);
    } else {
        fatal("Mod %s: %s", modlabel, msg);
    }
    // fatal returns only under an exit hook that does not jump away; the
    // parser must not go on with the broken command.
    std::abort();
}
