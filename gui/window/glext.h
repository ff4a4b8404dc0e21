// The GL extension probe and the renderer quirks it knows.
#pragma once

// Where the probe takes GL's strings and entry points; tests feed their own.
struct glproberec {
    const char *(*getstring)(unsigned name);  // GL_EXTENSIONS, GL_RENDERER, GL_VENDOR, GL_VERSION
    void *(*getproc)(const char *name);
};
extern glproberec glprobe;
void resetglprobe();

// 1 when name is one whole space-separated token of the list.
int hasexttoken(const char *list, const char *name);
// Reads the extensions, looks up their entry points and applies the quirks.
void initglext();
// --noglext: every optional extension off.
void disableglext();
