/*
 * Draws one upright quad from a centre x, a bottom y and a plane z; the file and sprite numbers
 * are range-checked but choose no texture here.
 */
#include "media/sprdraw3d.h"

#include <GL/gl.h>

#include "runtime/exit.h"

void d3ds(int file, int number, int, float x, float y, float z, float w, float h)
{
    fatalif(file > 37 || file < 0, "bad sprite filenbr");
    fatalif(number < 0 || number > 0x5fff, "bad sprite nbr");
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x - w / 2, y, z);
    glTexCoord2f(1, 0);
    glVertex3f(x + w / 2, y, z);
    glTexCoord2f(1, 1);
    glVertex3f(x + w / 2, y + h, z);
    glTexCoord2f(0, 1);
    glVertex3f(x - w / 2, y + h, z);
    glEnd();
}
