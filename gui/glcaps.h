// What the GL context offers beyond OpenGL 1.1: the buffer-object entry
// points, looked up by name once a context exists, and the capability flags
// the drawing code chooses its paths by. Without a context every entry point
// stays null and every flag 0.
#pragma once

#include <cstddef>
#include <cstdint>

struct glcapsrec {
    int vbo;       // vertex buffer objects usable
    int npot;      // textures of any size
    int slowdl;    // the renderer draws display lists slowly
};
extern glcapsrec glcaps;

struct glbufferfns {
    void (*genbuffers)(int n, uint32_t *names);
    void (*deletebuffers)(int n, const uint32_t *names);
    void (*bindbuffer)(uint32_t target, uint32_t name);
    void (*bufferdata)(uint32_t target, std::ptrdiff_t size, const void *data, uint32_t usage);
};
extern glbufferfns glbuf;

// Looks the buffer-object entry points up in the current context and sets
// glcaps.vbo when all four are there; nothing without a context.
void loadglbufferfns();
