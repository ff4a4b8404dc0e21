/*
 * Finds out what the GL driver offers and records it in glcaps, with buffer and point parameter
 * entry points going to glbuf. initglext reads strings and addresses through glprobe, sets a
 * capability for each listed extension, then lets renderer quirks override the results. It needs
 * the window's context to be current, because GL answers only for that. disableglext overrides the
 * outcome, so it has to run after initglext to have effect.
 */
#include "gui/window/glext.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cstring>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "platform/unix/gldriver.h"
#include "runtime/log.h"
#include "runtime/exit.h"

namespace {

const char *glstring(unsigned name) { return reinterpret_cast<const char *>(glGetString(name)); }
void *glproc(const char *name) { return SDL_GL_GetProcAddress(name); }

constexpr glproberec glcalls = {glstring, glproc};

// Without an extension string each extension counts as missing.
int probe(const char *name)
{
    const char *list = glprobe.getstring(GL_EXTENSIONS);
    if (!list) {
        dbg("glGetString failed\n");
        return 0;
    }
    return hasexttoken(list, name);
}

bool startswith(const char *s, const char *prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

template <typename F>
F entry(const char *name)
{
    return reinterpret_cast<F>(glprobe.getproc(name));
}

// Called only once the extension is listed: an address from SDL_GL_GetProcAddress does not by
// itself prove that the driver supports the call.
void lookupbuffers()
{
    glbuf.bindbuffer = entry<decltype(glbuf.bindbuffer)>("glBindBufferARB");
    if (!glbuf.bindbuffer) fatal("Bad Address, glBindBufferARB");
    glbuf.deletebuffers = entry<decltype(glbuf.deletebuffers)>("glDeleteBuffersARB");
    glbuf.genbuffers = entry<decltype(glbuf.genbuffers)>("glGenBuffersARB");
    glbuf.isbuffer = glprobe.getproc("glIsBufferARB");
    glbuf.bufferdata = entry<decltype(glbuf.bufferdata)>("glBufferDataARB");
    glbuf.buffersubdata = glprobe.getproc("glBufferSubDataARB");
    glbuf.getbuffersubdata = glprobe.getproc("glGetBufferSubDataARB");
    glbuf.mapbuffer = glprobe.getproc("glMapBufferARB");
    glbuf.unmapbuffer = glprobe.getproc("glUnmapBufferARB");
    glbuf.getbufferparameteriv = glprobe.getproc("glGetBufferParameterivARB");
    glbuf.getbufferpointerv = glprobe.getproc("glGetBufferPointervARB");
}

// Both entry points are required, and a missing one goes to fatal.
void lookuppointparams()
{
    glbuf.pointparameterf = entry<decltype(glbuf.pointparameterf)>("glPointParameterfARB");
    if (!glbuf.pointparameterf) fatal("No glPointParameterfARB");
    glbuf.pointparameterfv = entry<decltype(glbuf.pointparameterfv)>("glPointParameterfvARB");
    if (!glbuf.pointparameterfv) fatal("No glPointParameterfvARB");
}

}  // namespace

glproberec glprobe = glcalls;

void resetglprobe() { glprobe = glcalls; }

int hasexttoken(const char *list, const char *name)
{
    if (!list || !name || !*name) return 0;
    const size_t n = std::strlen(name);
    const char *p = list;
    while (*p) {
        while (*p == ' ') p++;
        const char *end = p;
        while (*end && *end != ' ') end++;
        // Comparing the length as well keeps a prefix from matching: GL_ARB_point has 12
        // characters and does not match the 19 of GL_ARB_point_sprite.
        if (static_cast<size_t>(end - p) == n && std::strncmp(p, name, n) == 0) return 1;
        p = end;
    }
    return 0;
}

void initglext()
{
    dbg("Init OpenGL extensions\n");
    // The real calls only where a window made its context current; without
    // one (a window layer that opened nothing) nothing is drawn.
    glusecontext(SDL_GL_GetCurrentContext() != nullptr);
    glcaps.npot = probe("GL_ARB_texture_non_power_of_two");
    dbg("supported_ARB_texture_non_power_of_two = %d\n", glcaps.npot);
    glcaps.vbo = probe("GL_ARB_vertex_buffer_object");
    dbg("supported_ARB_vertex_buffer_object = %d\n", glcaps.vbo);
    if (glcaps.vbo) lookupbuffers();
    glcaps.mipmap = probe("GL_SGIS_generate_mipmap");
    dbg("supported_SGIS_generate_mipmap = %d\n", glcaps.mipmap);
    glcaps.compression = probe("GL_ARB_texture_compression");
    dbg("supported_ARB_texture_compression = %d\n", glcaps.compression);
    glcaps.pointsprite = probe("GL_ARB_point_sprite");
    dbg("supported_ARB_point_sprite = %d\n", glcaps.pointsprite);
    if (glcaps.pointsprite) lookuppointparams();
    glcaps.other = 1;

    // Defaults are set again on every call, before the quirks, so that nothing remains from an
    // earlier renderer.
    glcaps.clampok = 1;
    glcaps.pointspriteok = 1;
    glcaps.fastdl = 1;
    glcaps.slowdl = 0;
    glcaps.outdated = 0;

    const char *renderer = glprobe.getstring(GL_RENDERER);
    const char *vendor = glprobe.getstring(GL_VENDOR);
    const char *version = glprobe.getstring(GL_VERSION);
    if (renderer) dbg("Renderer (%s)\n", renderer);
    if (vendor) dbg("Vendor (%s)\n", vendor);
    if (version) dbg("Version (%s)\n", version);
    // The platform's own list of drivers known to cause problems, asked
    // whatever the renderer says of itself.
    if (problemdriver(vendor, renderer, version)) glcaps.outdated = 1;
    // Without a renderer name the quirks below cannot be matched; an outdated mark from
    // problemdriver is kept.
    if (!renderer) {
        dbg("Anonymous Renderer\n");
        return;
    }
    // Keeps the version comparisons below from reading a null pointer.
    if (!version) version = "";
    // Renderers known to draw some feature wrongly or slowly.
    if (!std::strcmp(renderer, "Mesa DRI Rage128 20010405 AGP 1x")) {
        glcaps.clampok = 0;
        dbg("  Incorrect CLAMP_TO_EDGE\n");
    }
    if (!std::strcmp(renderer, "ATI RADEON X800 XL")) {
        glcaps.pointspriteok = 0;
        dbg("  Incorrect POINT_SPRITE\n");
    }
    // Takes back what the probe found, so it has to come after it.
    if (startswith(renderer, "Mesa DRI Intel(R) Ivybridge")) {
        glcaps.compression = 0;
        dbg("  Incorrect texture compression, disabling\n");
    }
    // The prefixes are case-sensitive, so the RADEON X800 name above does not count here.
    const bool radeon = startswith(renderer, "Radeon") || startswith(renderer, "AMD Radeon");
    if (radeon && startswith(version, "4.6.")) {
        glcaps.fastdl = 0;
        glcaps.slowdl = 1;
        dbg("  Slow display lists (Windows+AMD 4.6.), disabling\n");
    }
    // Adds to the platform's verdict and never clears it.
    if (radeon && std::strstr(version, "22.20.27.09.230330")) glcaps.outdated = 1;
    if (glcaps.outdated) dbg("  Driver known to cause problems\n");
}

void disableglext()
{
    // Optional features go off while clampok and pointspriteok return to their defaults. The
    // display list flags, the outdated mark and the addresses in glbuf are left as they were.
    dbg("Disabling all OpenGL extensions\n");
    glcaps.vbo = 0;
    glcaps.mipmap = 0;
    glcaps.compression = 0;
    glcaps.pointsprite = 0;
    glcaps.npot = 0;
    glcaps.other = 0;
    glcaps.clampok = 1;
    glcaps.pointspriteok = 1;
}
