// The loaded plug-in's ten functions, shared by the glue's files.
#pragma once

#include <cstdint>

struct wsbridgefns {
    int (*init)(int appid);
    void (*deinit)();
    void (*runcallbacks)();
    void (*startcreateitem)();
    int (*createitemstatus)(int *legal, uint64_t *id);
    int (*updateitem)(uint64_t id, const char *title, const char *description, int visibility, const char *folder,
                      const char *preview, const char *note);
    int (*updateitemstatus)(int *legal);
    int (*uploadprogress)(uint64_t *processed, uint64_t *total);
    int (*getsubeditems)(uint64_t *ids, uint32_t max);
    int (*getsubediteminfo)(uint64_t id, uint64_t *size, char *folder, uint32_t foldersize);
};
// Filled while the plug-in is loaded.
extern wsbridgefns wsb;
