// The drawn pixels of a rectangle of the back buffer, read once every
// drawing call has finished, rows packed tight, four bytes a pixel.
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> readback(int x, int y, int w, int h)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}
