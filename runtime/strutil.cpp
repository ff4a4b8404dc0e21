// Terminated byte strings in fixed-size buffers.
#include "runtime/strutil.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/heap.h"
#include "runtime/exit.h"

// Length of the text, never looking past n bytes (n < 0: unbounded).
static int boundedlen(const char *s, int n)
{
    if (n < 0) return (int)strlen(s);
    // Answers n when there is no terminator in the first n bytes, so callers must expect a length
    // equal to the full size.
    return (int)strnlen(s, (size_t)n);
}

// Narrower than isspacechar: codes 11 and 12 are not white here, so the trims leave them in place.
static int iswhite(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int strcmp2(const char *a, const char *b)
{
    for (;; a++, b++) {
        // As signed values the high bytes are negative and order even before the terminator: "a"
        // compares greater than "a" followed by 0xE9 (-23).
        signed char ca = (signed char)*a, cb = (signed char)*b;
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int strcasecmp2(const char *a, const char *b)
{
    for (;; a++, b++) {
        signed char ca = (signed char)lowerchar(*a), cb = (signed char)lowerchar(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int endswithnocase(const char *s, const char *suffix)
{
    int ls = (int)strlen(s), lx = (int)strlen(suffix);
    if (lx == 0) return 1;
    if (lx > ls) return 0;
    const char *tail = s + ls - lx;
    for (int i = 0; i < lx; i++)
        if (lowerchar(tail[i]) != lowerchar(suffix[i])) return 0;
    return 1;
}

int isletter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int isdigitchar(int c)
{
    return c >= '0' && c <= '9';
}

int isspacechar(int c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

int hasletter(const char *s)
{
    for (; *s; s++)
        if (isletter(*s)) return 1;
    return 0;
}

int lowerchar(int c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

int upperchar(int c)
{
    return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c;
}

int countchar(const char *s, int c)
{
    int cnt = 0;
    for (; *s; s++)
        if (*s == (char)c) cnt++;
    return cnt;
}

void rtrim(char *s)
{
    int len = (int)strlen(s);
    while (len > 0 && iswhite(s[len - 1])) len--;
    s[len] = 0;
}

void chomp(char *s)
{
    int len = (int)strlen(s);
    while (len > 0 && (s[len - 1] == '\n' || s[len - 1] == '\r')) len--;
    s[len] = 0;
}

void trim(char *s)
{
    // The end goes first: a text of nothing but white space is then already empty, and the scan
    // below stops at its terminator.
    rtrim(s);
    int lead = 0;
    while (iswhite(s[lead])) lead++;
    if (lead > 0) memmove(s, s + lead, strlen(s + lead) + 1);
}

void dropfirstword(char *s)
{
    // Only a space ends the word, a tab does not. A text that begins with a space therefore keeps
    // its first word and loses just the white space around it.
    const char *sp = strchr(s, ' ');
    if (!sp) {
        s[0] = 0;
        return;
    }
    memmove(s, sp, strlen(sp) + 1);
    trim(s);
}

void dropfirstchar(char *s)
{
    if (s[0] == 0) return;
    memmove(s, s + 1, strlen(s + 1) + 1);
}

int droplastchar(char *s)
{
    int len = (int)strlen(s);
    if (len > 0) s[len - 1] = 0;
    // The length from before the cut: 0 tells the caller that there was nothing to drop.
    return len;
}

void copyorterm(char *out, const char *src, int n)
{
    if (n <= 0) return;
    if (out == src) {
        // In place there is nothing to copy; the last byte is given up only when none of the n
        // bytes is a terminator.
        if (!memchr(out, 0, (size_t)n)) out[n - 1] = 0;
        return;
    }
    mystrcpy(out, src, n);
}

// Copies len characters of src into out, cut to fit n.
static void copypart(char *out, const char *src, int len, int n)
{
    if (n <= 0) return;
    if (len > n - 1) len = n - 1;
    if (len < 0) len = 0;
    // The source may overlap out, as when a field is moved down within its own buffer, so memcpy
    // would not do.
    memmove(out, src, (size_t)len);
    out[len] = 0;
}

int copyquoted(char *out, const char *s, int n)
{
    // The output is emptied before the text is read, here and in the other extractors, so out must
    // not be the start of s itself.
    if (n > 0) out[0] = 0;
    if (!s) return 0;
    const char *a = strchr(s, '"');
    if (!a) return 0;
    const char *b = strchr(a + 1, '"');
    if (!b) return 0;
    copypart(out, a + 1, (int)(b - a - 1), n);
    return 1;
}

int copyfield(char *out, char *s, int n, int open, int close, int remove)
{
    if (n > 0) out[0] = 0;
    if (!s || open == 0 || close == 0) return 0;
    char *a = strchr(s, open);
    if (!a) return 0;
    char *b = strchr(a + 1, close);
    if (!b) return 0;
    copypart(out, a + 1, (int)(b - a - 1), n);
    // Both delimiters go together with the field: "a[b]c" with '[' and ']' gives "b" and leaves
    // "ac". If either delimiter is missing, s has not been touched.
    if (remove) memmove(a, b + 1, strlen(b + 1) + 1);
    return 1;
}

int copybetween(char *out, const char *s, int n, const char *open, const char *close, int k)
{
    if (n > 0) out[0] = 0;
    if (!s || !open || !close || !open[0] || !close[0] || k < 0) return 0;
    int lo = (int)strlen(open);
    int seen = 0;
    const char *p = s;
    // k counts opening markers alone, closed or not: in "<a<b>" with "<" and ">", k = 0 gives
    // "a<b" and k = 1 gives "b".
    while ((p = strstr(p, open)) != nullptr) {
        if (seen == k) {
            // The closing marker is looked for only after the whole opening
            // marker, so markers that share characters never give a field
            // that ends before it starts.
            const char *start = p + lo;
            const char *end = strstr(start, close);
            if (!end) return 0;
            copypart(out, start, (int)(end - start), n);
            return 1;
        }
        seen++;
        p += lo;
    }
    return 0;
}

int getfield(const char *s, int sep, int k, char *out, int n)
{
    if (n > 0) out[0] = 0;
    if (!s || k < 0) return 0;
    const char *p = s;
    for (int i = 0; i < k; i++) {
        p = strchr(p, sep);
        // strchr finds the terminator when sep is 0, and stepping over it would leave the text.
        // With ',' and k = 1, "a,b,c" gives "b"; "a," gives an empty field and still answers 1,
        // while k = 2 there answers 0.
        if (!p || sep == 0) return 0;
        p++;
    }
    const char *e = strchr(p, sep);
    int len = (e && sep != 0) ? (int)(e - p) : (int)strlen(p);
    copypart(out, p, len, n);
    return 1;
}

int splitstr(const char *s, const char *sep, char *out1, int n1, char *out2, int n2)
{
    // Both halves are taken before writing: an output may be the text's
    // own buffer.
    const char *p = strstr(s, sep);
    std::string before = p ? std::string(s, (size_t)(p - s)) : std::string(s);
    std::string after = p ? std::string(p + strlen(sep)) : std::string();
    // Without a separator the whole text goes to out1 and out2 becomes empty.
    mystrcpy(out1, before.c_str(), n1);
    mystrcpy(out2, after.c_str(), n2);
    return p ? 1 : 0;
}

int findpattern(const char *s, int end, int start, int limit, const char *pat)
{
    if (end <= 0) return -1;
    if (start < 0) start = 0;
    int len = (int)strlen(s);
    int lp = (int)strlen(pat);
    // Never look past the terminator, whatever end the caller gives.
    for (int p = start; p < end && p <= limit && p + lp <= len; p++) {
        int i = 0;
        for (; i < lp; i++) {
            char c = s[p + i], q = pat[i];
            if (q == '?') continue;
            if (q == '#') {
                if (!isdigitchar(c)) break;
                continue;
            }
            if (c != q) break;
        }
        // Reached with i == lp only when no character broke the loop: "#?" in "ab12" first matches
        // at 2. An empty pattern matches at the first position tried.
        if (i == lp) return p;
    }
    return -1;
}

void delchar(char *s, int size, int pos)
{
    if (pos < 0) return;
    if (size >= 0 && pos >= size) return;
    int len = boundedlen(s, size);
    if (pos >= len) return;
    memmove(s + pos, s + pos + 1, (size_t)(len - pos - 1));
    // Also right for a buffer filled to its last byte without a terminator: the freed last place
    // receives one.
    s[len - 1] = 0;
}

void delchars(char *s, int size, int pos, int count)
{
    if (pos < 0 || count <= 0) return;
    if (size >= 0 && pos >= size) return;
    int len = boundedlen(s, size);
    if (pos >= len) return;
    if (count > len - pos) count = len - pos;
    memmove(s + pos, s + pos + count, (size_t)(len - pos - count));
    s[len - count] = 0;
}

void insertstr(char *s, int size, const char *text, int pos)
{
    if (size <= 0 || !text || !text[0] || pos < 0) return;
    // An insert of a piece of the same buffer must read it before the move.
    std::string copy;
    if (text >= s && text < s + size) {
        copy = text;
        text = copy.c_str();
    }
    int len = boundedlen(s, size);
    // A full buffer without a terminator gives up its last character here, so that pos and the
    // tail are measured against what can be kept.
    if (len >= size) len = size - 1;
    // A position beyond the end appends directly after the text; the gap is not padded.
    if (pos >= len) {
        s[len] = 0;
        mystrcat(s, text, size);
        return;
    }
    int tl = (int)strlen(text);
    int room = size - 1;
    // Inserting "XY" at 2 into "abcdef" with size 8: room is 7, total 7, tailkeep 3, so "cde"
    // moves to 4 and the result is "abXYcde". What does not fit is lost from the tail first, then
    // from the inserted text.
    int total = len + tl > room ? room : len + tl;
    int tailkeep = total - pos - tl;  // tail characters that still fit
    // The tail has to move before the text is written over its old place.
    if (tailkeep > 0) memmove(s + pos + tl, s + pos, (size_t)tailkeep);
    int textkeep = tl < room - pos ? tl : room - pos;
    memcpy(s + pos, text, (size_t)textkeep);
    s[total] = 0;
}

void replacestr(char *s, int size, const char *old, const char *nw)
{
    if (size < 2 || !old || !old[0]) return;
    int lo = (int)strlen(old), ln = nw ? (int)strlen(nw) : 0;
    int len = boundedlen(s, size);
    int j = 0;
    // Both old and nw are read again at each match, so they must lie outside s, which changes in
    // between.
    while (j <= len - lo) {
        if (strncmp(s + j, old, (size_t)lo) == 0) {
            delchars(s, size, j, lo);
            if (ln > 0) insertstr(s, size, nw, j);
            // Measured again because the insert may have been cut at size, so the length cannot be
            // derived from lo and ln.
            len = boundedlen(s, size);
            // Steps over the new text, so it is not searched itself: replacing "a" by "aa" in
            // "aba" ends with "aabaa" instead of growing until the buffer is full.
            j += ln;
        } else {
            j++;
        }
    }
}

int removechar(char *s, int c)
{
    if ((char)c == 0) return 0;
    int cnt = 0, w = 0;
    for (int r = 0; s[r]; r++) {
        if (s[r] == (char)c)
            cnt++;
        else
            s[w++] = s[r];
    }
    s[w] = 0;
    return cnt;
}

int replacechar(char *s, int from, int to)
{
    // Taken before the loop, since a `to` of 0 puts terminators into the text; the later matches
    // are still replaced and counted.
    int len = (int)strlen(s);
    int cnt = 0;
    for (int i = 0; i < len; i++) {
        // A `from` of 0 stands for every character: the whole text is filled with `to`.
        if ((char)from == 0 || s[i] == (char)from) {
            s[i] = (char)to;
            cnt++;
        }
    }
    return cnt;
}

int cutthrough(char *s, int size, int c)
{
    if (size <= 0) return 0;
    // Written even when c is not found: it keeps strchr and strlen inside the buffer, so size must
    // not exceed the real one.
    s[size - 1] = 0;
    char *p = strchr(s, c);
    // strchr finds the terminator for a c of 0, and p + 1 would then lie behind the text.
    // Otherwise the first match goes too: "key=val" cut through '=' leaves "val".
    if (!p || (char)c == 0) return 0;
    memmove(s, p + 1, strlen(p + 1) + 1);
    return 1;
}

int fromdigit(char *s, int size)
{
    if (size <= 0) return 0;
    s[size - 1] = 0;
    for (int i = 0; s[i]; i++) {
        if (isdigitchar(s[i])) {
            // "ab12c" becomes "12c"; a text without a digit keeps its characters and the answer is
            // 0.
            if (i > 0) memmove(s, s + i, strlen(s + i) + 1);
            return 1;
        }
    }
    return 0;
}

int cutat(char *s, int size, int c)
{
    if (size <= 0) return 0;
    int len = boundedlen(s, size);
    for (int i = 0; i < len; i++) {
        if (s[i] == (char)c) {
            s[i] = 0;
            return 1;
        }
    }
    return 0;
}

// Takes the ending off rather than adding it, once and with case respected: "a.txt.txt" without
// ".txt" is "a.txt". A text equal to the ending becomes empty.
void strcatpos(char *s, const char *ending)
{
    int ls = (int)strlen(s), le = (int)strlen(ending);
    if (ls == 0 || le == 0 || le > ls) return;
    if (strcmp(s + ls - le, ending) == 0) s[ls - le] = 0;
}

void spf(char *buf, const char *text, int size)
{
    if (size < 1) return;
    char *old = (char *)malloc((size_t)size);
    if (!old) fatalerror("spf: out of mem");
    mystrcpy(old, buf, size);
    // snprintf must not read from the buffer it writes, hence the copy of the old contents; for
    // the same reason text must not point into buf. When both do not fit, the end of the old
    // contents is cut.
    snprintf(buf, (size_t)size, "%s%s", text, old);
    free(old);
}

void spfn(char *buf, int size, const char *fmt, ...)
{
    if (size <= 0) return;
    // Formatting goes through a block of its own: the arguments may point
    // into the buffer that receives the result.
    int tmpsize = size + 5000;
    char *tmp = (char *)mymalloc(tmpsize);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(tmp, (size_t)tmpsize, fmt, ap);
    va_end(ap);
    // With empty output nothing is appended, and the buffer is touched only if it lacks a
    // terminator.
    if (tmp[0]) mystrcat(buf, tmp, size);
    else if (!memchr(buf, 0, (size_t)size)) buf[size - 1] = 0;
    myfree(tmp);
}
