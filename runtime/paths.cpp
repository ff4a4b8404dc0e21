/*
 * Handles paths as text, looks into folders and creates or deletes files by name. The text
 * functions find the last separator with lastsep and write through copyout, so truncation and
 * termination are settled in one place. The folder functions walk a listing object, whose
 * destructor closes the stream on each return. Existence checks format their arguments into a
 * local path first, split it into folder and name, and then compare the name with the entries
 * found. Nothing is remembered here between calls, but results depend on the environment, the
 * working folder and the user's home.
 */
#include "runtime/paths.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fileops.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/strutil.h"

namespace {

// Size of the local path buffers. Longer text is cut to 2499 characters plus the terminator, not
// refused.
constexpr int pathlen = 2500;

bool issep(char c) { return c == '/' || c == '\\'; }

// Runs to the end and remembers the latest separator seen, so "a/b\\c" yields the backslash. The
// string must not be null; callers test that first.
const char *lastsep(const char *s)
{
    const char *r = nullptr;
    for (; *s; s++)
        if (issep(*s)) r = s;
    return r;
}

bool sameascii(const char *a, const char *b, bool ignorecase)
{
    return ignorecase ? !mystrcasecmp(a, b) : !std::strcmp(a, b);
}

// Cuts the text to what fits: with n = 4 and "hello" the result is "hel". The source and the
// output must not overlap, because memcpy does the copying.
void copyout(char *out, int n, const char *src, size_t len)
{
    if (!out || n < 1) return;
    // The test above guarantees n is at least 1; otherwise n - 1 would turn into a huge unsigned
    // size here.
    if (len > static_cast<size_t>(n - 1)) len = static_cast<size_t>(n - 1);
    std::memcpy(out, src, len);
    out[len] = 0;
}

// One listing of a folder, closed whichever road the caller leaves by.
// Each call lists on its own, so listings may run on several threads (the
// exit routine and the map generator's thread both touch the temporary
// folder).
struct listing {
    DIR *d;
    // A null d stands for a folder that could not be opened, and callers must test it before
    // calling next.
    explicit listing(const char *folder) : d(folder && folder[0] ? opendir(folder) : nullptr) {}
    ~listing() { if (d) closedir(d); }
    // A copy would hold the same stream and close it a second time.
    listing(const listing &) = delete;
    listing &operator=(const listing &) = delete;
    // Next entry name other than "." and "..", null at the end.
    const char *next()
    {
        // The name returned lies in the stream's own storage, so it is good only until the
        // following call or the end of the listing.
        while (dirent *e = readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            return e->d_name;
        }
        return nullptr;
    }
};

void vformat(char *buf, const char *fmt, va_list ap)
{
    std::vsnprintf(buf, pathlen, fmt, ap);
    buf[pathlen - 1] = 0;
}

// For "maps/a.txt" this lists "maps/" and looks for "a.txt"; a bare "a.txt" is looked up in "./".
// The type of the entry is not tested, so a folder of that name also counts. A path ending in a
// separator has an empty name and matches nothing.
int listedfile(const char *path, bool ignorecase)
{
    char name[pathlen], folder[pathlen];
    strippath(path, name, pathlen);
    dirpart(path, folder, pathlen);
    listing l(folder);
    if (!l.d) return 0;
    while (const char *e = l.next()) {
        char entry[256];
        copyout(entry, sizeof entry, e, std::strlen(e));
        if (sameascii(entry, name, ignorecase)) return 1;
    }
    return 0;
}

// A null p1 counts every entry. One that passes both patterns is counted once, since the tests are
// joined by "or". The -1 keeps an unreadable folder apart from an empty one, which gives 0.
int countmatching(const char *folder, const char *p1, const char *p2)
{
    listing l(folder);
    if (!l.d) return -1;
    int count = 0;
    while (const char *e = l.next())
        if (!p1 || extmatch(e, p1) || (p2 && extmatch(e, p2))) count++;
    return count;
}

}  // namespace

// "maps/a.txt" gives "a.txt", while "maps/" gives an empty string.
void strippath(const char *path, char *out, int n)
{
    if (!out || n < 1) return;
    if (!path) { out[0] = 0; return; }
    const char *s = lastsep(path);
    const char *from = s ? s + 1 : path;
    copyout(out, n, from, std::strlen(from));
}

// Searches backwards and gives up at a separator, so a dot in a folder name survives:
// "v1.2/readme" is unchanged, and "a.tar.gz" becomes "a.tar".
void stripext(char *name)
{
    if (!name) return;
    for (int i = static_cast<int>(std::strlen(name)) - 1; i >= 0; i--) {
        if (issep(name[i])) return;
        if (name[i] == '.') { name[i] = 0; return; }
    }
}

void dirpart(const char *path, char *out, int n)
{
    if (!out || n < 1) return;
    const char *s = path ? lastsep(path) : nullptr;
    if (!s) { copyout(out, n, "./", 2); return; }
    // The + 1 takes the separator along: in "maps/a.txt" it is at index 4, so five characters are
    // copied.
    copyout(out, n, path, static_cast<size_t>(s - path + 1));
}

// A separator at the very front leaves nothing before it, so "/x" gives an empty string, not "/".
// direxists_case relies on knowing this.
void dirpart_noslash(const char *path, char *out, int n)
{
    if (!out || n < 1) return;
    const char *s = path ? lastsep(path) : nullptr;
    if (!s) { copyout(out, n, ".", 1); return; }
    copyout(out, n, path, static_cast<size_t>(s - path));
}

// Shortens the path in place, so repeated calls climb one level each: "a/b/c" becomes "a/b" and 3
// is returned. A result of 0 is still a cut, as for "/x", which becomes empty.
int cutlastdir(char *path)
{
    if (!path) return -1;
    char *s = const_cast<char *>(lastsep(path));
    if (!s) return -1;
    *s = 0;
    return static_cast<int>(s - path);
}

// The dot is part of the result: "a.tar.gz" gives ".gz". Without a dot the output is empty.
void getext(const char *path, char *out, int n)
{
    if (!out || n < 1) return;
    const char *dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot) { out[0] = 0; return; }
    copyout(out, n, dot, std::strlen(dot));
}

// Patterns carry their dot: ".txt" accepts "a.txt", but "txt" and "*.txt" do not, as only a lone
// "*" is a wildcard.
int extmatch(const char *name, const char *pattern)
{
    if (!name || !pattern) return 0;
    if (!std::strcmp(pattern, "*")) return 1;
    const char *dot = std::strrchr(name, '.');
    if (!dot) return !std::strcmp(pattern, ".");
    return !std::strcmp(dot, pattern);
}

int hasext(const char *name, const char *ext)
{
    if (!name || !ext) return 0;
    const char *dot = std::strrchr(name, '.');
    if (!dot) return 0;
    return sameascii(dot, ext, true);
}

// The extension brings its own dot: "a.txt" with ".bak" becomes "a.bak". A null or empty one
// merely removes the old extension.
void setext(char *path, int n, const char *ext)
{
    if (!path || n < 1) return;
    // The calls below look for a terminator, so one is forced into the last byte before they run.
    path[n - 1] = 0;
    rtrim(path);
    char e[100];
    // A private copy is trimmed because ext itself is const; it holds at most 99 characters.
    copyout(e, sizeof e, ext ? ext : "", ext ? std::strlen(ext) : 0);
    rtrim(e);
    stripext(path);
    mystrcat(path, e, n);
}

// Trailing separators go first, except when only one character is left, so "maps/old/" becomes
// "maps\\old" and "/" becomes "\\".
void winpath(char *path, int n)
{
    if (!path) return;
    size_t l = std::strlen(path);
    while (l > 1 && issep(path[l - 1])) path[--l] = 0;
    for (int i = 0; i < n && path[i]; i++)
        if (path[i] == '/') path[i] = '\\';
}

// Trims the end before the front: "././a/\n" loses the newline and the slash, then each leading
// "./", and ends as "a". memmove is needed because the text shifts within its own buffer.
void cleanpath(char *path, int size)
{
    if (!path || size <= 2) return;
    size_t l = std::strlen(path);
    while (l > 1 && (issep(path[l - 1]) || path[l - 1] == '\n' || path[l - 1] == '\r')) path[--l] = 0;
    while (path[0] == '.' && path[1] == '/') std::memmove(path, path + 2, std::strlen(path + 2) + 1);
}

// The variable is expanded before the tilde, so a value that itself begins with "~" is resolved as
// well. With DATA set to "/srv/d", "%DATA%/maps/" ends as "/srv/d/maps".
void expandenvpath(char *path, int size)
{
    if (!path || size < 1) return;
    path[size - 1] = 0;
    if (path[0] == '%') {
        char name[pathlen];
        const char *close = std::strchr(path + 1, '%');
        // Without a closing percent sign the text is left as it stands.
        if (close) {
            size_t len = static_cast<size_t>(close - (path + 1));
            copyout(name, pathlen, path + 1, len);
            char rest[pathlen];
            // The tail is saved first because snprintf overwrites path, and its source may not
            // overlap its destination.
            copyout(rest, pathlen, close + 1, std::strlen(close + 1));
            if (const char *val = std::getenv(name)) {
                std::snprintf(path, static_cast<size_t>(size), "%s%s", val, rest);
            } else {
                std::printf("env var '%s' not found\n", name);
                std::snprintf(path, static_cast<size_t>(size), ".%s", rest);
            }
        }
    }
    char home[pathlen];
    if (path[0] == '~' && homefolder(home, sizeof home)) {
        // Only "~" alone or followed by "/" is replaced; a form such as "~name" stays unchanged.
        if (!std::strcmp(path, "~") || !std::strcmp(path, "~/")) {
            std::snprintf(path, static_cast<size_t>(size), "%s", home);
        } else if (path[0] == '~' && path[1] == '/') {
            char rest[pathlen];
            copyout(rest, pathlen, path + 2, std::strlen(path + 2));
            std::snprintf(path, static_cast<size_t>(size), "%s/%s", home, rest);
        }
    }
    size_t l = std::strlen(path);
    while (l > 1 && issep(path[l - 1])) path[--l] = 0;
}

int homefolder(char *out, int size)
{
    if (!out || size < 1) return 0;
    out[0] = 0;
    // An empty HOME would put the user's folders at the file-system root.
    const char *home = std::getenv("HOME");
    if (home && home[0]) {
        copyout(out, size, home, std::strlen(home));
        return 1;
    }
    struct passwd pw;
    struct passwd *found = nullptr;
    char buf[4096];
    // A user without an entry gives return value 0 with found null, so both are tested. The
    // strings of pw lie in the local buf, hence the copy before returning.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) != 0 || !found) return 0;
    if (!pw.pw_dir || pw.pw_dir[0] != '/') return 0;
    copyout(out, size, pw.pw_dir, std::strlen(pw.pw_dir));
    return 1;
}

int isrelpath(const char *path)
{
    if (!path) return 0;
    if (path[0] == '/' || path[0] == '\\' || path[0] == '~') return 0;
    // Any two dots in a row refuse the path, even inside a name such as "a..b". An empty path
    // passes.
    return std::strstr(path, "..") ? 0 : 1;
}

int issafename(const char *name)
{
    if (!name || !name[0] || name[0] == '.' || name[0] == '~') return 0;
    if (std::strlen(name) > 255 || std::strstr(name, "..")) return 0;
    for (const char *p = name; *p; p++) {
        // With a signed char, bytes from 128 up, as in UTF-8 names, would be negative and fall
        // under the control-character test.
        unsigned char c = static_cast<unsigned char>(*p);
        if (issep(*p) || c < 32 || c == 127 || c == ':') return 0;
    }
    return 1;
}

int fileexists_case(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, fmt, ap);
    va_end(ap);
    return listedfile(path, false);
}

int fileexists_nocase(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, fmt, ap);
    va_end(ap);
    return listedfile(path, true);
}

int direxists_case(const char *fmt, ...)
{
    char path[pathlen];
    va_list ap;
    va_start(ap, fmt);
    vformat(path, fmt, ap);
    va_end(ap);
    size_t l = std::strlen(path);
    // Without this, "maps/" would have an empty last component and no entry could match it.
    if (l > 0 && path[l - 1] == '/') path[--l] = 0;
    // The listing below compares names only, so whether the path is a folder is asked here.
    if (!direxists(path)) return 0;
    char name[pathlen], parent[pathlen];
    strippath(path, name, pathlen);
    dirpart_noslash(path, parent, pathlen);
    // A path whose only separator leads it ("/x") has the root as parent.
    if (!parent[0] && issep(path[0])) copyout(parent, pathlen, "/", 1);
    listing lst(parent);
    if (!lst.d) return 0;
    while (const char *e = lst.next()) {
        char entry[256];
        copyout(entry, sizeof entry, e, std::strlen(e));
        if (!std::strcmp(entry, name)) return 1;
    }
    return 0;
}

int countfiles(const char *folder, const char *pattern)
{
    // countmatching reads a null pattern as "count everything", so it must not be passed on.
    if (!pattern) return 0;
    return countmatching(folder, pattern, nullptr);
}

// A missing pattern leaves the other one to decide. Passing the first twice adds nothing, as each
// entry counts once.
int countfiles2(const char *folder, const char *pattern, const char *pattern2)
{
    if (!pattern) return countfiles(folder, pattern2);
    return countmatching(folder, pattern, pattern2 ? pattern2 : pattern);
}

int countentries(const char *folder) { return countmatching(folder, nullptr, nullptr); }

// A null or empty prefix accepts every name, whereas a null pattern deletes nothing.
int deletefilesprefix(const char *folder, const char *prefix, const char *pattern)
{
    listing l(folder);
    if (!l.d) return -1;
    const size_t plen = prefix ? std::strlen(prefix) : 0;
    int count = 0;
    while (const char *e = l.next()) {
        if (!pattern || !extmatch(e, pattern)) continue;
        if (plen && std::strncmp(e, prefix, plen) != 0) continue;
        char path[pathlen];
        std::snprintf(path, sizeof path, "%s/%s", folder, e);
        if (direxists(path)) continue;
        // Only deletions that took place count: callers report the number
        // to the player or rely on the files being gone.
        if (std::remove(path) == 0) {
            count++;
        } else {
            dbg("deletefiles: could not delete '%s'\n", path);
        }
    }
    return count;
}

int deletefiles(const char *folder, const char *pattern)
{
    return deletefilesprefix(folder, "", pattern);
}

// Here ext comes without its dot: "shot" and "png" give "shot0.png", then "shot1.png". The caller
// owns the returned stream and must close it.
FILE *createnumbered(const char *folder, const char *base, const char *ext, char *out, int n)
{
    if (!folder || !base || !base[0]) return nullptr;
    for (int k = 0; k <= 9999; k++) {
        // Twenty attempts wait 10 ms each, 200 ms in all; the rest follow one another at once.
        if (k >= 100 && k <= 119) mysleep(10);
        char name[pathlen];
        if (ext && ext[0])
            std::snprintf(name, sizeof name, "%s/%s%d.%s", folder, base, k, ext);
        else
            std::snprintf(name, sizeof name, "%s/%s%d", folder, base, k);
        if (fileexists(name)) continue;
        // Exclusive creation: a name taken between the test and the open
        // is passed over rather than truncated.
        FILE *f = std::fopen(name, "wbx");
        // Any failure to open moves on to the next number, so a folder that cannot be written to
        // ends in null after all of them.
        if (!f) continue;
        if (out && n > 0) copyout(out, n, name, std::strlen(name));
        return f;
    }
    return nullptr;
}

// Writes real data instead of asking for the free space. A size of 2500 writes three blocks, 3000
// bytes; zero or less writes none but still requires that a file can be created.
int checkdiskspace(const char *folder, int64_t bytes)
{
    if (!folder) return 0;
    char probe[pathlen];
    FILE *f = nullptr;
    // Exclusive opening fails on a name already taken, so up to 12 random names are tried.
    for (int tries = 0; tries < 12 && !f; tries++) {
        std::snprintf(probe, sizeof probe, "%s/tmpfile_qvl_%d", folder, std::rand() % 1000000);
        // Exclusive creation, so that no existing file (or link planted in
        // a shared folder) is overwritten and then deleted.
        f = std::fopen(probe, "wbx");
    }
    if (!f) return 0;
    static const char zeros[1000] = {};
    bool ok = true;
    for (int64_t written = 0; written < bytes; written += 1000) {
        if (std::fwrite(zeros, 1, sizeof zeros, f) != sizeof zeros) { ok = false; break; }
    }
    // The last blocks may fail only when flushed on closing.
    if (std::fclose(f) != 0) ok = false;
    std::remove(probe);
    return ok ? 1 : 0;
}

// Only '/' separates components here. "/a/./b/../c" keeps a, skips ".", adds b, drops it at "..",
// adds c and yields "/a/c".
int fullpathname(const char *path, char *out, int size)
{
    if (!out || size < 1) return 0;
    out[0] = 0;
    if (!path || !*path) return 0;
    std::string whole;
    if (path[0] != '/') {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return 0;
        whole = cwd;
        whole += '/';
    }
    whole += path;
    // Components kept so far, each as (start, length) in whole.
    std::vector<std::pair<size_t, size_t>> parts;
    size_t i = 0;
    while (i < whole.size()) {
        while (i < whole.size() && whole[i] == '/') i++;
        size_t j = i;
        while (j < whole.size() && whole[j] != '/') j++;
        const size_t n = j - i;
        if (n == 1 && whole[i] == '.') {
        } else if (n == 2 && whole[i] == '.' && whole[i + 1] == '.') {
            // At the root there is nothing to drop, so "/../x" gives "/x".
            if (!parts.empty()) parts.pop_back();
        } else if (n > 0) {
            parts.emplace_back(i, n);
        }
        i = j;
    }
    std::string res;
    for (auto &[s, n] : parts) {
        res += '/';
        res.append(whole, s, n);
    }
    if (res.empty()) res = "/";
    // The + 1 is the terminator. A result that does not fit is refused, since a shortened path
    // would name something else.
    if (res.size() + 1 > static_cast<size_t>(size)) return 0;
    std::memcpy(out, res.c_str(), res.size() + 1);
    return 1;
}
