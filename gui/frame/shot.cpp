/*
 * Writes the back buffer to PNG files, either once on request or at one chosen frame that ends the
 * run. Both wait for shotbeforeswap, which must run after drawing and before the swap, while the
 * back buffer still holds the frame.
 */
#include "gui/frame/shot.h"

#include <GL/gl.h>
#include <lodepng.h>

#include <cstdlib>
#include <vector>

#include "media/gl/glcaps.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/exit.h"

namespace {
long shotframe = -1;
long drawn = 0;
char shotfile[2500];
char nextfile[2500];
}  // namespace

void shotnextframe(const char *path) { mystrcpy(nextfile, path ? path : "", sizeof nextfile); }

void shotfromenv()
{
    const char *n = std::getenv("VRN6_SHOTFRAME");
    const char *f = std::getenv("VRN6_SHOTFILE");
    if (!n || !*n || !f || !*f) return;
    char *end = nullptr;
    const long v = std::strtol(n, &end, 10);
    // Trailing characters, as in 12x, or a number outside 1 to 1000000 leave shotframe at -1,
    // which switches the counted picture off.
    if (*end || v < 1 || v > 1000000) {
        dbg("VRN6_SHOTFRAME %s ignored\n", n);
        return;
    }
    shotframe = v;
    mystrcpy(shotfile, f, sizeof shotfile);
}

int savescreenshot(const char *path)
{
    if (scrw < 1 || scrh < 1) return 0;
    const unsigned w = static_cast<unsigned>(scrw), h = static_cast<unsigned>(scrh);
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, scrw, scrh, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows run from the bottom; the picture's from the top. Opaque, as
    // the screen shows it.
    std::vector<unsigned char> img(px.size());
    for (unsigned y = 0; y < h; y++)
        for (unsigned x = 0; x < w; x++) {
            // Turns the rows over: with h 600, picture row 0 comes from GL row 599.
            const size_t s = (static_cast<size_t>(h - 1 - y) * w + x) * 4, d = (static_cast<size_t>(y) * w + x) * 4;
            img[d] = px[s], img[d + 1] = px[s + 1], img[d + 2] = px[s + 2], img[d + 3] = 255;
        }
    return lodepng_encode32_file(path, img.data(), w, h) == 0;
}

void shotbeforeswap()
{
    if (nextfile[0]) {
        if (!savescreenshot(nextfile)) dbg("could not write %s\n", nextfile);
        // Cleared after a failed write too, so one request makes one attempt.
        nextfile[0] = 0;
    }
    if (shotframe < 1) return;
    if (++drawn != shotframe) return;
    dbg("frame %ld to %s\n", drawn, shotfile);
    if (!savescreenshot(shotfile)) fatal("could not write %s", shotfile);
    fatalerror("");
}
