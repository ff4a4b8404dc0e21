// Breaking a text into lines that fit a width: words move whole to the next
// line; a word wider than the line is cut at the longest part that fits.
#include <cstring>

#include "media/text/print.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

constexpr int WORKLEN = 500;

int measure(int font, const char *s, int n)
{
    char buf[WORKLEN];
    if (n <= 0) return 0;
    std::memcpy(buf, s, static_cast<size_t>(n));
    buf[n] = 0;
    return fontwidth(font, buf);
}

// The longest prefix of work (at a character boundary) whose width is not
// above max, with its width: found by halving, so that a long word costs a
// few measurements rather than one per character.
int longestprefix(int font, const char *work, int n, float max, int *width)
{
    int ends[WORKLEN];
    int k = 0;
    for (int i = 1; i <= n; i++)
        if (i == n || (static_cast<unsigned char>(work[i]) & 0xC0) != 0x80) ends[k++] = i;
    int lo = 0, hi = k;  // ends[0..lo-1] fit, ends[hi..] do not
    *width = 0;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int w = measure(font, work, ends[mid]);
        if (static_cast<float>(w) <= max)
            lo = mid + 1, *width = w;
        else
            hi = mid;
    }
    if (lo == 0) return 0;
    *width = measure(font, work, ends[lo - 1]);
    return ends[lo - 1];
}

int n = 0;

void store(const char *s, int len, float width)
{
    if (n >= WRAPLINES) return;
    if (len > WRAPLINELEN - 1) len = WRAPLINELEN - 1;
    std::memcpy(wrapline[n], s, static_cast<size_t>(len));
    wrapline[n][len] = 0;
    wrapwidth[n] = width;
}

void nextline()
{
    n++;
    if (n < WRAPLINES) {
        wrapline[n][0] = 0;
        wrapwidth[n] = 0;
    }
}

}  // namespace

int wraptext(const char *path, float size, int flags, const char *text, float maxwidth)
{
    wrapline[0][0] = 0;
    wrapwidth[0] = 0;
    if (!text || !*text) return 0;
    const int font = loadfont(path, static_cast<int>(size), flags);
    if (font < 0) {
        dbg("Loadfont failed %d\n", font);
        return 0;
    }
    const int len = static_cast<int>(std::strlen(text));
    if (len <= 200 && !std::strchr(text, '\n')) {
        const int w = fontwidth(font, text);
        if (static_cast<float>(w) <= maxwidth) {
            mystrcpy(wrapline[0], text, WRAPLINELEN);
            wrapwidth[0] = static_cast<float>(w);
            return 1;
        }
    }
    char work[WORKLEN], fit[WORKLEN];
    int wn = 0, fn = 0, fitw = 0;
    int lastbreak = -1;
    // Where the working line starts in the text: blanks after the first are
    // not copied into it, so its start cannot be counted from the last break.
    int workstart = 0;
    int seps = 1;  // separators since the last word character
    n = 0;
    for (int i = 0; i <= len && n < WRAPLINES; i++) {
        const char ch = text[i];
        const bool sep = ch == 0 || ch == '\n' || ch == '\r' || ch == ' ';
        if (!sep) {
            seps = 0;
            if (wn == 0) workstart = i;
            if (wn < WORKLEN - 1) work[wn++] = ch;
            continue;
        }
        seps++;
        if (!(seps == 1 || ch == '\n' || ch == 0)) continue;
        const int w = measure(font, work, wn);
        if (static_cast<float>(w) <= maxwidth) {
            if (ch == 0) {
                int t = wn;
                while (t > 0 && (work[t - 1] == ' ' || work[t - 1] == '\r')) t--;
                if (t > 0) store(work, t, static_cast<float>(w));
                break;
            }
            if (ch == '\n') {
                store(work, wn, static_cast<float>(w));
                nextline();
                lastbreak = i;
                wn = fn = 0;
                continue;
            }
            std::memcpy(fit, work, static_cast<size_t>(wn));
            fn = wn, fitw = w;
            lastbreak = i;
            if (wn < WORKLEN - 1) work[wn++] = ' ';
            continue;
        }
        if (fn > 0) {
            store(fit, fn, static_cast<float>(fitw));
            nextline();
            wn = fn = 0;
            i = lastbreak;
            seps = 1;
            continue;
        }
        int pw = 0;
        const int p = longestprefix(font, work, wn, maxwidth, &pw);
        store(work, p, static_cast<float>(pw));
        nextline();
        // A first character wider than the line is dropped whole.
        int adv = p;
        if (adv == 0) {
            adv = 1;
            while (adv < wn && (static_cast<unsigned char>(work[adv]) & 0xC0) == 0x80) adv++;
        }
        // The word on its own is the working line here, whole in the text.
        lastbreak = workstart + adv - 1;
        wn = fn = 0;
        i = lastbreak;
        seps = 1;
    }
    return n + 1 < WRAPLINES ? n + 1 : WRAPLINES;
}
