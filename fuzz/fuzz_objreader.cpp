// Feeds arbitrary text to the model reader's core: whatever the bytes, it
// must answer a model or a refusal, never read past the text, never end the
// program and never keep a block after a refusal.
#include <cstdint>
#include <string>

#include "common/glm/glm.h"
#include "runtime/heap.h"

namespace {

// The input doubles as its own material library, so library statements are
// exercised by the same bytes.
bool selfmtl(const char *, std::string &out, void *ctx)
{
    out = *static_cast<const std::string *>(ctx);
    return !out.empty() && (out[0] & 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const long long before = heapinuse();
    objmodel *m = nullptr;
    std::string why;
    const int r = glmParseOBJ("fuzz/model.obj", text.data(), text.size(), selfmtl,
                              const_cast<std::string *>(&text), &m, why);
    if (r == 0) {
        if (!m || !m->vertices || !m->groups) __builtin_trap();
        glmFacetNormals(m);
        glmFitTextureRect(m, 0, 0, 1, 1);
        glmFree(m);
    } else if (m || why.empty()) {
        __builtin_trap();
    }
    if (heapinuse() != before) __builtin_trap();
    return 0;
}
