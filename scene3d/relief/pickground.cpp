// Ground picking: the ray under the pointer is unprojected through the GL
// matrices, and the search along it works on the height field alone.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/shading.h"

int pickgroundray(const double n[3], const double f[3], float ax, float az, float step, float *px, float *pz)
{
    *px = *pz = -1;
    if (!(step > 0) || hfdata.w < 1 || hfdata.h < 1) return 0;
    float best = -1;
    const double dy = f[1] - n[1];
    // A level ray never comes down to the ground.
    if (dy == 0) return 0;
    // Where the ray passes the height g, in ground coordinates; false when
    // that is behind the eye (a ray looking up meets the heights below the
    // eye only behind it).
    auto rayat = [&](double g, double &rx, double &rz) {
        const double t = (g - n[1]) / dy;
        rx = n[0] + t * (f[0] - n[0]);
        rz = n[2] + t * (f[2] - n[2]);
        return t >= 0;
    };
    auto boxstart = [](double a, double b, int last) {
        int v = static_cast<int>(std::fmin(a, b) - 0.4);
        if (v > last) v = last;
        return v < 0 ? 0 : v;
    };
    auto boxend = [](double a, double b, int last) {
        int v = static_cast<int>(std::fmax(a, b) + 1.4);
        if (v > last) v = last;
        return v < 0 ? 0 : v;
    };
    const int x0 = boxstart(n[0], f[0], hfdata.w - 1), x1 = boxend(n[0], f[0], hfdata.w - 1);
    const int y0 = boxstart(n[2], f[2], hfdata.h - 1), y1 = boxend(n[2], f[2], hfdata.h - 1);
    for (int by = y0; by < y1; by += 8)
        for (int bx = x0; bx < x1; bx += 8) {
            double rx, rz;
            rayat(hfat(bx, by), rx, rz);
            const float cx = bx + 4.0f, cz = by + 4.0f;
            if (std::fabs(ax - cx) + std::fabs(az - cz) >= 50 &&
                (std::fabs(rz - cz) >= 40 || std::fabs(rx - cx) >= 40))
                continue;
            for (float y = by; y < by + 8; y += step)
                for (float x = bx; x < bx + 8; x += step) {
                    if (!rayat(getheight(x, y), rx, rz)) continue;
                    float score = static_cast<float>(90 - std::fabs(rz - y) - std::fabs(rx - x));
                    if (score <= best) continue;
                    score -= 0.1f * std::fabs(az - y) + 0.1f * std::fabs(ax - x);
                    if (score <= best) continue;
                    best = score;
                    *px = x;
                    *pz = y;
                }
        }
    if (best >= 0) return 1;
    *px = *pz = -1;
    return 0;
}

int pickground(float ax, float az, float fx, float fy, float step, float *px, float *pz)
{
    GLint vp[4];
    GLdouble mv[16], pr[16];
    glGetIntegerv(GL_VIEWPORT, vp);
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    const double wx = fx * vp[2], wy = static_cast<int>(fy * vp[3]);
    double n[3], f[3];
    if (gluUnProject(wx, wy, 0, mv, pr, vp, &n[0], &n[1], &n[2]) != GL_TRUE ||
        gluUnProject(wx, wy, 1, mv, pr, vp, &f[0], &f[1], &f[2]) != GL_TRUE) {
        *px = *pz = -1;
        return 0;
    }
    return pickgroundray(n, f, ax, az, step, px, pz);
}

int pickgroundint(float ax, float az, float fx, float fy, int *px, int *pz)
{
    float x, z;
    const int hit = pickground(ax, az, fx, fy, 1, &x, &z);
    *px = static_cast<int>(x);
    *pz = static_cast<int>(z);
    return hit;
}
