// The window's libraries opened at run time. A text-only run (a host, a
// map made from the command line, a listing) never needs the window and
// input library, its font library, OpenGL or the OpenGL utilities, and
// mapping them with all they pull in is most of the cost of such a start.
// So the program is not linked against them: every function of theirs it
// calls is defined here as a small jump through a pointer, and the first
// call of any of them opens the libraries (fixed names only, through the
// system's loader search) and fills every pointer before the call goes on.
//
// A call of a function not in the list below fails at link time with an
// undefined reference: add its name to the list of its library.
#include "media/gl/winlibs.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "runtime/exit.h"

namespace {

enum winlib { lib_sdl, lib_ttf, lib_gl, lib_glu, WINLIBS };

// The libraries by their run-time names; OpenGL is tried through its
// vendor-neutral library first, then the classic one.
constexpr const char *libnames[WINLIBS][2] = {
    {"libSDL2-2.0.so.0", nullptr},
    {"libSDL2_ttf-2.0.so.0", nullptr},
    {"libOpenGL.so.0", "libGL.so.1"},
    {"libGLU.so.1", nullptr},
};

}  // namespace

// Every function of the window's libraries that the program calls, by its
// library.
#define WINDOWFUNCS(X) \
    X(lib_sdl, SDL_CloseAudio) X(lib_sdl, SDL_CreateWindow) X(lib_sdl, SDL_DestroyWindow) \
    X(lib_sdl, SDL_EnableScreenSaver) X(lib_sdl, SDL_FlushEvents) X(lib_sdl, SDL_FreeSurface) \
    X(lib_sdl, SDL_GL_CreateContext) X(lib_sdl, SDL_GL_DeleteContext) X(lib_sdl, SDL_GL_GetAttribute) \
    X(lib_sdl, SDL_GL_GetCurrentContext) X(lib_sdl, SDL_GL_GetDrawableSize) \
    X(lib_sdl, SDL_GL_GetProcAddress) X(lib_sdl, SDL_GL_SetAttribute) X(lib_sdl, SDL_GL_SwapWindow) \
    X(lib_sdl, SDL_GameControllerGetAxis) X(lib_sdl, SDL_GameControllerGetButton) \
    X(lib_sdl, SDL_GameControllerName) X(lib_sdl, SDL_GameControllerOpen) X(lib_sdl, SDL_GetClipboardText) \
    X(lib_sdl, SDL_GetClosestDisplayMode) X(lib_sdl, SDL_GetCurrentVideoDriver) \
    X(lib_sdl, SDL_GetDesktopDisplayMode) X(lib_sdl, SDL_GetError) X(lib_sdl, SDL_GetModState) \
    X(lib_sdl, SDL_GetNumVideoDisplays) X(lib_sdl, SDL_GetRGBA) X(lib_sdl, SDL_GetVersion) \
    X(lib_sdl, SDL_GetWindowSize) X(lib_sdl, SDL_HasClipboardText) X(lib_sdl, SDL_Init) \
    X(lib_sdl, SDL_InitSubSystem) X(lib_sdl, SDL_IsGameController) X(lib_sdl, SDL_JoystickGetAxis) \
    X(lib_sdl, SDL_JoystickGetButton) X(lib_sdl, SDL_JoystickNameForIndex) X(lib_sdl, SDL_JoystickNumAxes) \
    X(lib_sdl, SDL_JoystickNumBalls) X(lib_sdl, SDL_JoystickNumButtons) X(lib_sdl, SDL_JoystickOpen) \
    X(lib_sdl, SDL_LoadBMP_RW) X(lib_sdl, SDL_LockSurface) X(lib_sdl, SDL_NumJoysticks) \
    X(lib_sdl, SDL_OpenAudio) X(lib_sdl, SDL_PauseAudio) X(lib_sdl, SDL_PollEvent) X(lib_sdl, SDL_PushEvent) \
    X(lib_sdl, SDL_Quit) X(lib_sdl, SDL_QuitSubSystem) X(lib_sdl, SDL_RWFromFile) \
    X(lib_sdl, SDL_SetClipboardText) X(lib_sdl, SDL_SetHint) X(lib_sdl, SDL_SetWindowDisplayMode) \
    X(lib_sdl, SDL_SetWindowFullscreen) X(lib_sdl, SDL_SetWindowIcon) X(lib_sdl, SDL_SetWindowPosition) \
    X(lib_sdl, SDL_SetWindowSize) X(lib_sdl, SDL_ShowCursor) X(lib_sdl, SDL_UnlockSurface) \
    X(lib_sdl, SDL_free) \
    X(lib_ttf, TTF_CloseFont) X(lib_ttf, TTF_FontHeight) X(lib_ttf, TTF_Init) X(lib_ttf, TTF_OpenFont) \
    X(lib_ttf, TTF_RenderUTF8_Blended) X(lib_ttf, TTF_SetFontHinting) X(lib_ttf, TTF_SetFontStyle) \
    X(lib_ttf, TTF_SizeUTF8) X(lib_ttf, TTF_WasInit) \
    X(lib_gl, glAlphaFunc) X(lib_gl, glBegin) X(lib_gl, glBindTexture) X(lib_gl, glBlendFunc) \
    X(lib_gl, glCallList) X(lib_gl, glClear) X(lib_gl, glClearColor) X(lib_gl, glColor3f) \
    X(lib_gl, glColor3fv) X(lib_gl, glColor3ub) X(lib_gl, glColor4f) X(lib_gl, glColorMaterial) \
    X(lib_gl, glColorPointer) X(lib_gl, glDeleteLists) X(lib_gl, glDeleteTextures) X(lib_gl, glDepthFunc) \
    X(lib_gl, glDepthMask) X(lib_gl, glDisable) X(lib_gl, glDisableClientState) X(lib_gl, glDrawElements) \
    X(lib_gl, glEnable) X(lib_gl, glEnableClientState) X(lib_gl, glEnd) X(lib_gl, glEndList) \
    X(lib_gl, glFinish) X(lib_gl, glFlush) X(lib_gl, glFogf) X(lib_gl, glFogfv) X(lib_gl, glFogi) \
    X(lib_gl, glFrustum) X(lib_gl, glGenLists) X(lib_gl, glGenTextures) X(lib_gl, glGetDoublev) \
    X(lib_gl, glGetError) X(lib_gl, glGetIntegerv) X(lib_gl, glGetString) X(lib_gl, glIsTexture) \
    X(lib_gl, glLightfv) X(lib_gl, glLineWidth) X(lib_gl, glLoadIdentity) X(lib_gl, glMaterialf) \
    X(lib_gl, glMaterialfv) X(lib_gl, glMatrixMode) X(lib_gl, glNewList) X(lib_gl, glNormal3fv) \
    X(lib_gl, glOrtho) X(lib_gl, glPixelStorei) X(lib_gl, glPopMatrix) X(lib_gl, glPushMatrix) \
    X(lib_gl, glReadBuffer) X(lib_gl, glReadPixels) X(lib_gl, glRotatef) X(lib_gl, glScalef) \
    X(lib_gl, glScissor) X(lib_gl, glShadeModel) X(lib_gl, glTexCoord2f) X(lib_gl, glTexCoord2fv) \
    X(lib_gl, glTexCoordPointer) X(lib_gl, glTexEnvi) X(lib_gl, glTexImage2D) X(lib_gl, glTexParameteri) \
    X(lib_gl, glTranslatef) X(lib_gl, glVertex2f) X(lib_gl, glVertex3f) X(lib_gl, glVertex3fv) \
    X(lib_gl, glVertexPointer) X(lib_gl, glViewport) \
    X(lib_gl, glFeedbackBuffer) X(lib_gl, glInitNames) X(lib_gl, glIsEnabled) X(lib_gl, glLoadName) \
    X(lib_gl, glPushName) X(lib_gl, glRenderMode) \
    X(lib_gl, glGetTexImage) X(lib_gl, glGetTexLevelParameteriv) X(lib_gl, glTexSubImage2D) \
    X(lib_glu, gluBuild2DMipmaps) X(lib_glu, gluErrorString) X(lib_glu, gluPerspective) \
    X(lib_glu, gluUnProject)

#if VRN_WINDOWLIBS_AT_RUN

// One pointer per function, null until the libraries are open; the jumps
// read them.
#define WINPOINTER(lib, name) extern "C" { __attribute__((visibility("hidden"))) void *winptr_##name = nullptr; }
WINDOWFUNCS(WINPOINTER)
#undef WINPOINTER

namespace {

struct winfunc {
    winlib lib;
    const char *name;
    void **ptr;
};

#define WINENTRY(lib, name) {lib, #name, &winptr_##name},
constexpr winfunc winfuncs[] = {WINDOWFUNCS(WINENTRY)};
#undef WINENTRY

std::mutex openlock;
std::atomic<int> opened{0};
std::atomic<int> failed{0};

}  // namespace

int windowlibsopen()
{
    return opened.load();
}

extern "C" __attribute__((visibility("hidden"))) void winlibs_openall()
{
    openwindowlibs();
}

void openwindowlibs()
{
    if (opened.load()) return;
    if (failed.load()) {
        // The end that reported the missing library called into it again
        // while tearing down: nothing of it can run.
        std::_Exit(1);
    }
    std::lock_guard<std::mutex> hold(openlock);
    if (opened.load()) return;
    void *handle[WINLIBS] = {};
    char msg[600] = "";
    for (int l = 0; l < WINLIBS && !msg[0]; l++) {
        for (const char *n : libnames[l]) {
            if (!n || handle[l]) continue;
            handle[l] = dlopen(n, RTLD_NOW | RTLD_LOCAL);
        }
        if (!handle[l]) {
            const char *why = dlerror();
            std::snprintf(msg, sizeof msg, "The window needs the library %s, which could not be opened (%s)",
                          libnames[l][0], why ? why : "not found");
        }
    }
    for (const winfunc &f : winfuncs) {
        if (msg[0]) break;
        void *p = dlsym(handle[f.lib], f.name);
        if (!p) {
            std::snprintf(msg, sizeof msg, "The window's library %s has no function %s", libnames[f.lib][0],
                          f.name);
            break;
        }
        __atomic_store_n(f.ptr, p, __ATOMIC_RELEASE);
    }
    if (msg[0]) {
        failed = 1;
        std::fprintf(stderr, "%s\n", msg);
        fatalerror(msg);
    }
    opened = 1;
}

// The jumps. Each reads its pointer; while it is null the call goes to the
// opener, which keeps every argument register (the floating ones and the
// count of vector arguments of a variadic call included), opens the
// libraries and jumps on through the now filled pointer, so the function
// runs as if called directly.
#if defined(__x86_64__) && defined(__ELF__)

#ifdef __CET__
#define WINENDBR "endbr64\n"
#else
#define WINENDBR ""
#endif

#define WINJUMP(lib, name)                                    \
    ".globl " #name "\n"                                      \
    ".type " #name ", @function\n"                            \
    #name ":\n" WINENDBR                                      \
    "    movq winptr_" #name "(%rip), %r11\n"                 \
    "    testq %r11, %r11\n"                                  \
    "    jz 1f\n"                                             \
    "    jmp *%r11\n"                                         \
    "1:  leaq winptr_" #name "(%rip), %r11\n"                 \
    "    jmp winlibs_lazy\n"                                  \
    ".size " #name ", .-" #name "\n"

asm(".pushsection .text\n"
    ".p2align 4\n"
    "winlibs_lazy:\n"
    "    pushq %rbp\n"
    "    movq %rsp, %rbp\n"
    "    subq $192, %rsp\n"
    "    movq %rdi, 0(%rsp)\n"
    "    movq %rsi, 8(%rsp)\n"
    "    movq %rdx, 16(%rsp)\n"
    "    movq %rcx, 24(%rsp)\n"
    "    movq %r8, 32(%rsp)\n"
    "    movq %r9, 40(%rsp)\n"
    "    movq %rax, 48(%rsp)\n"
    "    movq %r11, 56(%rsp)\n"
    "    movdqu %xmm0, 64(%rsp)\n"
    "    movdqu %xmm1, 80(%rsp)\n"
    "    movdqu %xmm2, 96(%rsp)\n"
    "    movdqu %xmm3, 112(%rsp)\n"
    "    movdqu %xmm4, 128(%rsp)\n"
    "    movdqu %xmm5, 144(%rsp)\n"
    "    movdqu %xmm6, 160(%rsp)\n"
    "    movdqu %xmm7, 176(%rsp)\n"
    "    call winlibs_openall\n"
    "    movq 0(%rsp), %rdi\n"
    "    movq 8(%rsp), %rsi\n"
    "    movq 16(%rsp), %rdx\n"
    "    movq 24(%rsp), %rcx\n"
    "    movq 32(%rsp), %r8\n"
    "    movq 40(%rsp), %r9\n"
    "    movq 48(%rsp), %rax\n"
    "    movq 56(%rsp), %r11\n"
    "    movdqu 64(%rsp), %xmm0\n"
    "    movdqu 80(%rsp), %xmm1\n"
    "    movdqu 96(%rsp), %xmm2\n"
    "    movdqu 112(%rsp), %xmm3\n"
    "    movdqu 128(%rsp), %xmm4\n"
    "    movdqu 144(%rsp), %xmm5\n"
    "    movdqu 160(%rsp), %xmm6\n"
    "    movdqu 176(%rsp), %xmm7\n"
    "    movq %rbp, %rsp\n"
    "    popq %rbp\n"
    "    jmp *(%r11)\n"
    WINDOWFUNCS(WINJUMP)
    ".popsection\n");

#else
#error "the window's libraries are opened at run time only on x86-64 ELF systems: configure with -DVRN_WINDOWLIBS_AT_RUN=OFF"
#endif

#else  // linked with the program

int windowlibsopen()
{
    return 1;
}

void openwindowlibs() {}

#endif
