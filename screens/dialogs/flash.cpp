#include "screens/dialogs/flash.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "gui/box/items.h"
#include "gui/draw/immediate.h"
#include "gui/frame/frame.h"
#include "media/sound/music.h"
#include "world/game/settings.h"

flashmsgrec flashmsg;

void flashmessage(int sound, const char *fmt, ...)
{
    // Without a window there is nobody to read it, and nothing to hear.
    if (settings.textonly) return;
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(flashmsg.text, sizeof flashmsg.text, fmt ? fmt : "", ap);
    va_end(ap);
    flashmsg.left = 1.9f;
    if (sound > 0) playsoundvol(sound, settings.fxvol);
}

void drawflashmessage()
{
    if (flashmsg.left <= 0) return;
    constexpr float size = 15;
    const float w = plainwidth(size, flashmsg.text);
    const float x = (virtw - w) / 2;
    const float y = 0.66f * virth;
    // The backdrop fades out with the text but never darker than half, so
    // the map stays readable under it.
    drawrectcol(x - 20, y - 10, w + 40, 35, 0, 0, 0, std::min(flashmsg.left / 2, 0.5f));
    drawtext(x, y, size, flashmsg.text, 1, 1, 1, std::min(flashmsg.left, 1.0f));
    flashmsg.left -= framestate.frametime / 1000.0f;
}
