/*
 * Asks SDL for four buffer-object functions by name and turns the vbo flag on only when none of
 * them is null.
 */
#include "gui/glcaps.h"

#include <SDL.h>

glcapsrec glcaps{};
glbufferfns glbuf{};

void loadglbufferfns()
{
    // Looking up GL functions needs a current context, so without one both records stay untouched.
    if (!SDL_GL_GetCurrentContext()) return;
    glbuf.genbuffers = reinterpret_cast<void (*)(int, uint32_t *)>(SDL_GL_GetProcAddress("glGenBuffers"));
    glbuf.deletebuffers =
        reinterpret_cast<void (*)(int, const uint32_t *)>(SDL_GL_GetProcAddress("glDeleteBuffers"));
    glbuf.bindbuffer = reinterpret_cast<void (*)(uint32_t, uint32_t)>(SDL_GL_GetProcAddress("glBindBuffer"));
    glbuf.bufferdata = reinterpret_cast<void (*)(uint32_t, std::ptrdiff_t, const void *, uint32_t)>(
        SDL_GL_GetProcAddress("glBufferData"));
    glcaps.vbo = glbuf.genbuffers && glbuf.deletebuffers && glbuf.bindbuffer && glbuf.bufferdata;
}
