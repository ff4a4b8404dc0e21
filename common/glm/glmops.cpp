/*
 * Frees, reshapes and draws a finished objmodel. The vertex, normal, texture coordinate and facet
 * normal arrays are addressed from 1, so the loops over them start at 1 or add 1, while the
 * triangle array counts from 0. Changes to the model go straight into its arrays. Drawing first
 * reduces the asked mode to what those arrays can serve, so facet normals must be computed before
 * a flat draw, and edits made after glmMakeList do not reach the compiled list.
 */
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "common/glm/glm.h"
#include "runtime/heap.h"
#include "runtime/exit.h"

// Accepts null and a half-filled model, as long as its unset pointers are null: glmParseOBJ zeroes
// the record first and calls this on a refusal. The model owns its strings, arrays, materials and
// groups, so no pointer taken from it may be used afterwards.
void glmFree(objmodel *m)
{
    if (!m)
        return;
    if (m->path)
        myfree(m->path);
    if (m->mtllib)
        myfree(m->mtllib);
    for (float *a : {m->vertices, m->normals, m->texcoords, m->facetnorms})
        if (a)
            myfree(a);
    if (m->triangles)
        myfree(m->triangles);
    for (uint32_t i = 0; i < m->materialcount && m->materials; i++)
        if (m->materials[i].name)
            myfree(m->materials[i].name);
    if (m->materials)
        myfree(m->materials);
    objgroup *g = m->groups;
    while (g) {
        // The link is read before the group is freed, since it lies inside the freed record.
        objgroup *next = g->next;
        if (g->name)
            myfree(g->name);
        if (g->triangles)
            myfree(g->triangles);
        myfree(g);
        g = next;
    }
    myfree(m);
}

void glmScaleVertices(objmodel *m, float factor)
{
    for (uint32_t i = 1; i <= m->vertexcount; i++)
        for (int k = 0; k < 3; k++)
            m->vertices[3 * i + k] *= factor;
}

// Touches positions only. Normals and corner order stay as they were, so facet normals computed
// before the mirroring no longer match the geometry and have to be computed again.
void glmMirrorZ(objmodel *m)
{
    for (uint32_t i = 1; i <= m->vertexcount; i++)
        m->vertices[3 * i + 2] = -m->vertices[3 * i + 2];
}

// Takes the cross product of the two edges leaving corner 0 and scales it to length 1. Corners
// (0,0,0), (1,0,0), (0,1,0) give edges (1,0,0) and (0,1,0) and the normal (0,0,1), so the side
// from which the corners run counterclockwise is the front. A second call replaces the earlier
// array.
void glmFacetNormals(objmodel *m)
{
    fatalif(!m || !m->vertices, "glmFacetNormals: no model");
    if (m->facetnorms)
        myfree(m->facetnorms);
    m->facetnormcount = m->trianglecount;
    m->facetnorms = (float *)mymalloc((long long)sizeof(float) * 3 * (m->trianglecount + 1));
    m->facetnorms[0] = m->facetnorms[1] = m->facetnorms[2] = 0;
    for (uint32_t i = 0; i < m->trianglecount; i++) {
        objtriangle &t = m->triangles[i];
        // Triangle i owns normal i + 1, which leaves slot 0 unused as in the other arrays.
        t.facet = i + 1;
        const float *p0 = &m->vertices[3 * t.vertex[0]];
        const float *p1 = &m->vertices[3 * t.vertex[1]];
        const float *p2 = &m->vertices[3 * t.vertex[2]];
        const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        float *n = &m->facetnorms[3 * (i + 1)];
        n[0] = u[1] * v[2] - u[2] * v[1];
        n[1] = u[2] * v[0] - u[0] * v[2];
        n[2] = u[0] * v[1] - u[1] * v[0];
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len > 0) {
            n[0] /= len;
            n[1] /= len;
            n[2] /= len;
        } else {
            // A triangle without area has no side of its own; lit from
            // above it looks like the ground around it.
            n[0] = 0;
            n[1] = 1;
            n[2] = 0;
        }
    }
}

// Maps 0..1 linearly onto the rectangle: with umin 0.25 and umax 0.75, a u of 0.2 becomes 0.25 +
// 0.5 * 0.2 = 0.35. Coordinates outside 0..1 land outside the rectangle, and a second call works
// on the already mapped values.
void glmFitTextureRect(objmodel *m, float umin, float vmin, float umax, float vmax)
{
    if (!m->texcoords)
        return;
    for (uint32_t i = 1; i <= m->texcoordcount; i++) {
        float *t = &m->texcoords[2 * i];
        t[0] = umin + (umax - umin) * t[0];
        t[1] = vmin + (vmax - vmin) * t[1];
    }
}

unsigned glmServedMode(const objmodel *m, unsigned mode)
{
    if ((mode & GLM_FLAT) && !m->facetnorms) {
        printf("glmDraw() warning: flat render mode requested with no facet normals defined.\n");
        mode &= ~GLM_FLAT;
    }
    if ((mode & GLM_SMOOTH) && !m->normals) {
        printf("glmDraw() warning: smooth render mode requested with no normals defined.\n");
        mode &= ~GLM_SMOOTH;
    }
    if ((mode & GLM_TEXTURE) && !m->texcoords) {
        printf("glmDraw() warning: texture render mode requested with no texture coordinates "
               "defined.\n");
        mode &= ~GLM_TEXTURE;
    }
    // The conflicts are settled after the missing data. With flat and smooth both asked and no
    // corner normals, smooth is already gone here and flat survives; in the other order both would
    // be lost.
    if ((mode & GLM_FLAT) && (mode & GLM_SMOOTH)) {
        printf("glmDraw() warning: flat render mode requested and smooth render mode requested "
               "(using smooth).\n");
        mode &= ~GLM_FLAT;
    }
    if ((mode & GLM_COLOR) && !m->materials) {
        printf("glmDraw() warning: color render mode requested with no materials defined.\n");
        mode &= ~GLM_COLOR;
    }
    if ((mode & GLM_MATERIAL) && !m->materials) {
        printf("glmDraw() warning: material render mode requested with no materials defined.\n");
        mode &= ~GLM_MATERIAL;
    }
    if ((mode & GLM_COLOR) && (mode & GLM_MATERIAL)) {
        printf("glmDraw() warning: color and material render mode requested using only material "
               "mode\n");
        mode &= ~GLM_COLOR;
    }
    return mode;
}

void glmDraw(objmodel *m, unsigned mode)
{
    fatalif(!m || !m->vertices, "glmDraw: no model");
    mode = glmServedMode(m, mode);
    // One batch a group, with the group's material set before it: a
    // material changed inside a batch is kept differently by a compiled
    // display list than by immediate drawing, and a model must look the
    // same both ways.
    for (const objgroup *g = m->groups; g; g = g->next) {
        // A group whose material index is out of range sets nothing and is drawn with whatever
        // colour or material was current before.
        const objmaterial *mt =
            m->materials && g->material < m->materialcount ? &m->materials[g->material] : nullptr;
        if ((mode & GLM_MATERIAL) && mt) {
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, mt->ambient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, mt->diffuse);
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, mt->specular);
            glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, mt->shininess);
        }
        if ((mode & GLM_COLOR) && mt)
            glColor3fv(mt->diffuse);
        glBegin(GL_TRIANGLES);
        for (uint32_t i = 0; i < g->trianglecount; i++) {
            const objtriangle &t = m->triangles[g->triangles[i]];
            // The current normal stays in force until it is changed, so one call before the three
            // corners covers the whole triangle.
            if (mode & GLM_FLAT)
                glNormal3fv(&m->facetnorms[3 * t.facet]);
            for (int k = 0; k < 3; k++) {
                if (mode & GLM_SMOOTH)
                    glNormal3fv(&m->normals[3 * t.normal[k]]);
                if (mode & GLM_TEXTURE)
                    glTexCoord2fv(&m->texcoords[2 * t.texcoord[k]]);
                // The vertex call comes last because it takes the normal and texture coordinate
                // that are current at that moment.
                glVertex3fv(&m->vertices[3 * t.vertex[k]]);
            }
        }
        glEnd();
    }
}

// The arrays are read while the list is compiled, so the model may be freed afterwards. Any
// warnings about the mode appear once here, not at each replay. The caller owns the list name.
unsigned glmMakeList(objmodel *m, unsigned mode)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glmDraw(m, mode);
    glEndList();
    return list;
}
