// Feeds arbitrary text to the VRML-style model reader as a file: whatever
// the bytes, it answers a model whose every corner names a point it read,
// or none, and keeps no block after a refusal.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/glm/glm.h"
#include "runtime/heap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = "/tmp/fuzz_vrml_" + std::to_string(getpid()) + ".wrl";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) __builtin_trap();
    if (size && std::fwrite(data, 1, size, f) != size) __builtin_trap();
    std::fclose(f);
    std::FILE *quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    const long long before = heapinuse();
    objmodel *m = ReadVRMLObj(path.c_str());
    if (!m) {
        if (heapinuse() != before) __builtin_trap();
        return 0;
    }
    if (m->groupcount != 1 || !m->groups || m->groups->trianglecount != m->trianglecount) __builtin_trap();
    for (uint32_t i = 0; i < m->trianglecount; i++)
        for (int k = 0; k < 3; k++)
            if (m->triangles[i].vertex[k] < 1 || m->triangles[i].vertex[k] > m->vertexcount) __builtin_trap();
    glmFree(m);
    if (heapinuse() != before) __builtin_trap();
    return 0;
}
