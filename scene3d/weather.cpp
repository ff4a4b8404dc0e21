/*
 * Runs a fixed pool of weather particles and draws them as small quads. Slots 0 to hweather may be
 * live; a slot is free when its life is 0 or less or when it lies above hweather. Searches for a
 * free slot start at weathercursor, which spawning pushes up and which expiry, culling and killing
 * pull back to the slot they free. Sprite and drift are read from weatherkind each frame, so
 * changing the kind changes live particles too, while the lifetime is copied at spawning.
 */
#include "scene3d/weather.h"

#include <GL/gl.h>

#include <algorithm>

#include "scene3d/view/camera.h"
#include "media/sprite/sprstore.h"
#include "media/gl/texture.h"
#include "runtime/rng.h"
#include "scene3d/fxcalls.h"

weatherpart weather[MAXWEATHER];
int hweather = -1;
int weathercursor = 0;
weatherkindrec weatherkind = {27, 73, 1, 0, -3, 0, 4.5f, 0};

namespace {

// The first free slot from the cursor, or -1.
int freeslot()
{
    if (weathercursor >= MAXWEATHER)
        return -1;
    // Slots above hweather count as free whatever life they hold, because clearweather resets just
    // the two indices and leaves old values in the array.
    for (int i = weathercursor; i < MAXWEATHER; i++)
        if (i > hweather || weather[i].life <= 0)
            return i;
    return -1;
}

// The caller must pass a free slot inside the pool, since its contents are overwritten.
void place(int i, float x, float y, float z)
{
    weather[i].x = x;
    weather[i].y = y;
    weather[i].z = z;
    weather[i].spin1 = frand() * 360;
    weather[i].spin2 = frand() * 360;
    weather[i].life = weatherkind.life;
    hweather = std::max(hweather, i);
    if (i >= weathercursor)
        weathercursor = i + 1;
}

void freeslotat(int i)
{
    weather[i].life = 0;
    weather[i].z = 99999;
    weathercursor = std::min(weathercursor, i);
    // This steps down by one slot even if the next is free too; moveweather trims the rest.
    if (i == hweather)
        hweather--;
}

}  // namespace

void clearweather()
{
    hweather = -1;
    weathercursor = 0;
}

void setweathertype(int file, int sprite, float dx, float dy, float dz, float life)
{
    weatherkind.file = file;
    weatherkind.sprite = sprite;
    weatherkind.tumble = sprite == 73;
    weatherkind.dx = dx;
    weatherkind.dy = dy;
    weatherkind.dz = dz;
    weatherkind.life = life;
    weatherkind.still = dx == 0 && dy == 0 && dz == 0 && life == weather_forever;
}

void spawnweather(int count, float x, float y, float z, float wx, float wy, float wz)
{
    for (int n = 0; n < count; n++) {
        // The numbers are drawn before the slot search, so a full pool still uses up three per
        // requested particle.
        const float fx = frand(), fy = frand(), fz = frand();
        const int i = freeslot();
        if (i < 0)
            continue;
        place(i, x + fx * wx, y + fy * wy, z + fz * wz);
    }
}

int newweather(float x, float y, float z)
{
    const int i = freeslot();
    if (i >= 0)
        place(i, x, y, z);
    return i;
}

void killweather(int slot)
{
    if (slot < 0 || slot >= MAXWEATHER)
        return;
    freeslotat(slot);
}

int cullweather()
{
    int n = 0;
    for (int i = 0; i <= hweather; i++) {
        if (weather[i].life > 0 && weather[i].y < fxcalls.height(weather[i].x, weather[i].z)) {
            freeslotat(i);
            n++;
        }
    }
    return n;
}

void moveweather(float dt)
{
    const weatherkindrec &k = weatherkind;
    if (!k.still) {
        for (int i = 0; i <= hweather; i++) {
            weatherpart &w = weather[i];
            if (w.life <= 0)
                continue;
            if (k.tumble) {
                w.life -= dt;
                w.x += k.dx * dt;
                w.y += k.dy * dt;
                w.spin1 += 100 * dt;
                w.spin2 += 250 * dt;
            } else {
                w.x += k.dx * dt;
                w.y += k.dy * dt;
                // weather_forever is a marker compared for equality; counting it down would turn
                // it into an ordinary lifetime.
                if (w.life != weather_forever)
                    w.life -= dt;
            }
            // Without this the next spawn could start its search above the freed slot and miss it.
            if (w.life <= 0)
                weathercursor = std::min(weathercursor, i);
        }
    }
    while (hweather >= 0 && weather[hweather].life <= 0)
        hweather--;
}

void drawweather()
{
    const int slot = fetchspr(weatherkind.file, weatherkind.sprite, 4);
    setrendermode(static_cast<int>(sprtexture(weatherkind.file, weatherkind.sprite, slot)), 22);
    glColor3f(0.5f, 0.5f, 0.5f);
    // With the camera at z 50 and a fog end of 100, particles strictly between z 0 and 50 are
    // drawn.
    const float cz = camera.z, f = scenefogend;
    for (int i = 0; i <= hweather; i++) {
        const weatherpart &w = weather[i];
        if (w.life <= 0 || !weathershows(w.z, cz, f))
            continue;
        glPushMatrix();
        glTranslatef(w.x, w.y, w.z);
        if (weatherkind.tumble) {
            glRotatef(w.spin2, 0, 1, 0);
            glRotatef(w.spin1, 1, 0, 0);
        }
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex3f(-0.05f, -0.05f, 0);
        glTexCoord2f(1, 0);
        glVertex3f(0.05f, -0.05f, 0);
        glTexCoord2f(1, 1);
        glVertex3f(0.05f, 0.05f, 0);
        glTexCoord2f(0, 1);
        glVertex3f(-0.05f, 0.05f, 0);
        glEnd();
        glPopMatrix();
    }
}
