// A small model library: reads a model in the Wavefront OBJ text format with
// its MTL material library into one heap record, prepares it and draws it in
// immediate mode. The terrain objects of the 3D world (walls, towers, stairs,
// palisades, arena pieces) are drawn from these models.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Draw-mode bits.
constexpr unsigned GLM_NONE = 0;
constexpr unsigned GLM_FLAT = 1;      // one normal per triangle
constexpr unsigned GLM_SMOOTH = 2;    // one normal per corner
constexpr unsigned GLM_TEXTURE = 4;   // texture coordinates per corner
constexpr unsigned GLM_COLOR = 8;     // current colour = group material's diffuse
constexpr unsigned GLM_MATERIAL = 16; // GL material = group material

struct objtriangle {
    uint32_t vertex[3];    // into vertices, from 1
    uint32_t normal[3];    // into normals (0 when the face gives none)
    uint32_t texcoord[3];  // into texcoords (0 when the face gives none)
    uint32_t facet;        // into facetnorms
};

struct objmaterial {
    char *name;
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float shininess;  // 0 .. 128
};

struct objgroup {
    char *name;
    uint32_t trianglecount;
    uint32_t *triangles;  // indices into the model's triangles
    uint32_t material;
    objgroup *next;
    uint32_t capacity;    // size of the triangle list the first pass counted
};

struct objmodel {
    char *path;
    char *mtllib;
    uint32_t vertexcount;
    float *vertices;       // (vertexcount + 1) * 3, slot 0 unused
    uint32_t normalcount;
    float *normals;        // (normalcount + 1) * 3 or null
    uint32_t texcoordcount;
    float *texcoords;      // (texcoordcount + 1) * 2 or null
    uint32_t facetnormcount;
    float *facetnorms;     // (facetnormcount + 1) * 3 or null
    uint32_t trianglecount;
    objtriangle *triangles;
    uint32_t materialcount;
    objmaterial *materials;  // material 0 is "default"; null without a library
    uint32_t groupcount;
    objgroup *groups;        // newest first; "default" is last
};

// Where the reader core gets a material library's text: fills `out` and
// answers true, or false when the library cannot be opened.
using glmmtlsource = bool (*)(const char *path, std::string &out, void *ctx);

// The reader core over text already in memory. Answers 0 and the new model,
// or -1 with the reason in `err` (an unknown "v" statement, a missing
// material library, a face that names a vertex, normal or texture coordinate
// the file does not have, a word over 127 characters); nothing is left
// allocated on a refusal. It never ends the program.
int glmParseOBJ(const char *path, const char *data, size_t len, glmmtlsource mtl, void *ctx,
                objmodel **out, std::string &err);

// Reads a model file; a file or library that cannot be opened or read ends
// the program with the reason (models are shipped program data). Never
// returns without a model.
objmodel *glmReadOBJ(const char *path);

// The draw-mode bits that can be served for this model, each dropped bit
// with its warning on standard output.
unsigned glmServedMode(const objmodel *model, unsigned mode);
void glmDraw(objmodel *model, unsigned mode);
unsigned glmMakeList(objmodel *model, unsigned mode);

void glmScaleVertices(objmodel *model, float factor);
void glmMirrorZ(objmodel *model);
void glmFacetNormals(objmodel *model);
void glmFitTextureRect(objmodel *model, float umin, float vmin, float umax, float vmax);
void glmFree(objmodel *model);

// Measuring and normalising. Both need vertices (at least one).
// Largest minus smallest coordinate along x, y and z.
void glmExtent(objmodel *model, float dimensions[3]);
// Centres the model on the origin and scales it into a cube of side 2;
// answers the factor (1 for a model without size).
float glmFitUnitCube(objmodel *model);

// Reverses every triangle's winding and negates every normal.
void glmFlipWinding(objmodel *model);
// Smooth normals per corner: the facet normals of the triangles around a
// vertex that lie within angle degrees of the first one are averaged.
// Needs the facet normals.
void glmVertexNormals(objmodel *model, float angle);

// Generated texture coordinates: planar from x and z, slanted (x + y,
// z + y), and from the direction of each normal.
void glmPlanarTexture(objmodel *model);
void glmSlantTexture(objmodel *model);
void glmSphereTexture(objmodel *model);
// Moves and scales the texture coordinates into the unit square when they
// leave it.
void glmRezoomTexture(objmodel *model);

// Merges the vectors of a 1-based array that lie within epsilon of an
// earlier kept one on every axis: answers the new array of the kept
// vectors, writes each input vector's new index into its own x and the
// kept count into count.
float *_glmMergeVectors(float *vectors, uint32_t *count, float epsilon);
// Merges duplicate vertices and renumbers the triangles' corners.
void glmWeld(objmodel *model, float epsilon);

// Writes the model as OBJ text in the given draw-mode bits (flat, smooth,
// texture, material), with its material library beside it under the
// material bit. A file that cannot be created ends the program.
void glmWriteOBJ(objmodel *model, const char *path, unsigned mode);

// Reads the VRML-style point and index lists: a model with y up, the one
// group "default", no normals and no texture coordinates; none (and a line
// saying why) for a file that cannot be read or that names what it lacks.
objmodel *ReadVRMLObj(const char *path);
