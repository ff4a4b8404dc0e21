// What the GL context offers and how big it draws: the capability flags and
// renderer quirks that the window layer's extension probe fills, the
// buffer-object entry points it looks up, the drawable size in pixels and
// the largest texture side. Texture makers and the terrain drawing read
// them; without a context every entry point stays null and every flag 0.
#pragma once

#include <cstddef>
#include <cstdint>

struct glcapsrec {
    int vbo;           // buffer objects present (with their entry points)
    int mipmap;        // automatic mipmap generation present
    int compression;   // texture compression present
    int pointsprite;   // point sprites present
    int npot;          // textures of any size
    int clampok;       // clamp-to-edge works on this renderer
    int pointspriteok; // point sprites work on this renderer
    int fastdl;        // display lists draw fast on this renderer
    int outdated;      // the driver is known to be outdated
    int other;         // cleared with the rest when extensions are refused
    int slowdl;        // the renderer draws display lists slowly (not fastdl)
};
extern glcapsrec glcaps;

// The buffer-object entry points (and the point-parameter ones), taken from
// the extension's own names when the extension is there.
struct glbufferfns {
    void (*genbuffers)(int n, uint32_t *names);
    void (*deletebuffers)(int n, const uint32_t *names);
    void (*bindbuffer)(uint32_t target, uint32_t name);
    void (*bufferdata)(uint32_t target, std::ptrdiff_t size, const void *data, uint32_t usage);
    void *isbuffer, *buffersubdata, *getbuffersubdata, *mapbuffer, *unmapbuffer, *getbufferparameteriv,
        *getbufferpointerv;
    void (*pointparameterf)(uint32_t pname, float value);
    void (*pointparameterfv)(uint32_t pname, const float *values);
};
extern glbufferfns glbuf;

// The drawable in pixels: every 2D and 3D drawing and every scaling to the
// virtual screen uses it. 0 x 0 before a window exists.
extern int scrw, scrh;
// Largest texture side: 4096 until the context says otherwise; start-up may
// lower it by the --maxtexsize setting.
extern int maxtexsize;
