/*
 * Keeps short-lived texts on the map in a fixed table. An empty text marks a free slot and highest
 * bounds the part in use, so adding fills the first gap before growing. tickmaplabels ages and
 * moves the labels, frees expired ones and pulls highest back to the last live one.
 */
#include "map/view/labels.h"

#include "runtime/log.h"
#include "runtime/platform.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"

labeltable maplabels;

int AddMapText(int pl, float x, float y, float size, float speed, float r, float g, float b, float life, float fade,
               const char *text)
{
    if (pl < 0) return -1;
    int i = 0;
    while (i <= maplabels.highest && maplabels.l[i].text[0]) i++;
    if (i > maplabels.highest) {
        if (maplabels.highest + 1 >= MAXLABELS) return -1;
        i = ++maplabels.highest;
        maplabels.l[i].text[0] = 0;
    }
    mess("AddMapText %d '%s' at %f,%f\n", i, text ? text : "", x, y);
    maplabel &m = maplabels.l[i];
    m.plane = pl, m.x = x, m.y = y, m.size = size, m.speed = speed;
    m.r = r, m.g = g, m.b = b, m.life = life, m.fade = fade;
    // A null or empty text leaves the slot free, so the next call may hand out the same index
    // again.
    mystrcpy(m.text, text ? text : "", sizeof m.text);
    return i;
}

int AddProvMapText(int lnr, float size, float speed, float r, float g, float b, float life, float fade,
                   const char *text)
{
    mess("AddProvMapText '%s' at lnr %d\n", text ? text : "", lnr);
    if (lnr < 1 || lnr > 1989) return -1;
    const int p = land2plane(lnr);
    if (p < 0) return -1;
    return AddMapText(p, landmap[lnr].x, landmap[lnr].y, size, speed, r, g, b, life, fade, text);
}

void tickmaplabels(float dt)
{
    int last = -1;
    for (int i = 0; i <= maplabels.highest; i++) {
        maplabel &m = maplabels.l[i];
        if (!m.text[0]) continue;
        // Life 1 with fade 0.5 lasts 2 units of dt; with fade 0 the life does not run down.
        m.life -= dt * m.fade;
        if (m.life > 0) {
            m.y += dt * m.speed;
            last = i;
        } else {
            m.text[0] = 0;
        }
    }
    maplabels.highest = last;
}

void clearmaplabels()
{
    for (auto &m : maplabels.l) m.text[0] = 0;
    maplabels.highest = -1;
}
