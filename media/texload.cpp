/*
 * Hands out texture names without making textures, and sets the GL texture, blending and depth
 * state. setrendermode is the part that calls GL and needs a current context.
 */
#include "media/texload.h"

#include <GL/gl.h>

#include <atomic>

int textrilinear = 1;

unsigned CreateMaxTexture(const char *, int, int, int) { return 0; }

int lastimgw = 0, lastimgh = 0;

unsigned rgba2tex(int, int, const uint8_t *, int, int, int, int, int, int, int)
{
    // Atomic, so that threads asking at once get different names. The first is 1, as 0 stands for
    // no texture.
    static std::atomic<unsigned> made{0};
    return ++made;
}

void setrendermode(int texture, int mode)
{
    if (texture == 0) {
        glDisable(GL_TEXTURE_2D);
    } else if (texture > 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, (GLuint)texture);
    }
    switch (mode) {
    case 22:  // alpha-blended, no depth writes
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case 24:  // additive, no depth writes
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    case -1:
        break;
    default:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_TRUE);
        break;
    }
}
