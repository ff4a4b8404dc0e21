// Feeds arbitrary bytes to the model-file reader as a file, into tables that
// already hold models and texture objects: whatever the bytes, the reader
// answers the first new model or a refusal, the tables' highest indices stay
// inside the tables, every triangle and far billboard names a texture
// object the tables hold (or none), and a refusal leaves no block behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/heap.h"
#include "runtime/log.h"
#include "scene3d/models/veskal.h"

namespace {

void standing()
{
    DeinitVeskalModel();
    for (int i = 0; i < 2; i++) {
        const int t = NewVtex();
        vtexs[t].w = vtexs[t].h = 1;
        vtexs[t].data = static_cast<uint8_t *>(mymalloc(4));
        std::memset(vtexs[t].data, 200, 4);
    }
    const int m = NewVmod();
    vmods[m].numtris = 1;
    vmods[m].verts = static_cast<float *>(mymalloc(36));
    vmods[m].norms = static_cast<float *>(mymalloc(36));
    vmods[m].uvs = static_cast<float *>(mymalloc(24));
    vmods[m].texs = static_cast<int *>(mymalloc(4));
    vmods[m].texs[0] = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = "/tmp/fuzz_veskal_" + std::to_string(getpid()) + ".vsk";
    // Every refusal has its log line; thousands a second say nothing here.
    debuglevel = 0;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
    standing();
    const long long before = heapinuse();
    const int first = ReadVeskalFile(path.c_str());
    if (highestvmod < 0 || highestvmod >= MAXVMOD || highestvtex < 1 || highestvtex >= MAXVTEX) __builtin_trap();
    if (first < 0 && (heapinuse() != before || highestvmod != 0 || highestvtex != 1)) __builtin_trap();
    if (first >= 0 && first != 1) __builtin_trap();
    for (int i = 0; i <= highestvmod; i++) {
        const vmod &m = vmods[i];
        if (m.numtris < 0 || std::strlen(m.name) > VMODNAMELEN) __builtin_trap();
        for (int k = 0; k < m.numtris; k++)
            if (m.texs[k] > highestvtex) __builtin_trap();
        if (m.lodkind > 0 && (m.lodtex < 0 || m.lodtex > highestvtex)) __builtin_trap();
    }
    for (int i = 0; i <= highestvtex; i++)
        if (vtexs[i].w > 0 && (!vtexs[i].data || vtexs[i].h < 1)) __builtin_trap();
    DeinitVeskalModel();
    return 0;
}
