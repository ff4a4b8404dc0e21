#include "media/gl/glstate.h"

#include <GL/gl.h>

#include "media/gl/texture.h"

int sprvirtw = 800, sprvirth = 600;

void setspritevirtual(int w, int h)
{
    sprvirtw = w;
    sprvirth = h;
}

void glstatelight()
{
    static const GLfloat pos[4] = {0.3f, 1.0f, 0.5f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
}

void initglstate()
{
    resetrenderstate();
    static const GLfloat ambient[4] = {0.45f, 0.45f, 0.45f, 1};
    static const GLfloat diffuse[4] = {0.75f, 0.75f, 0.75f, 1};
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glstatelight();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    // Faint particles and water must not be cut away: the drawings that want
    // an alpha test (sprites, tree pictures) switch it on themselves.
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.25f);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 1);
}
