// The game's own triangle models: two process-wide tables, the texture
// objects (an RGBA picture with its material) and the models whose
// triangles each name one of them, and the binary model file that holds
// both. Drawing lives in vmdraw.h, the builders from flat pictures in
// vmimage.h. Main thread only: the GL objects belong to the context's thread.
#pragma once

#include <cstdint>

constexpr int MAXVTEX = 1000;
constexpr int MAXVMOD = 1000;
// The longest name a model keeps, and the cut a copied or built name gets.
constexpr int VMODNAMELEN = 27;
constexpr int VMODCOPYNAME = 24;

// The file: magic, version, then models and texture objects, each run
// closed by the same check value.
constexpr uint8_t veskalmagic[6] = {0xFA, 0xF9, 0xFA, 'V', '3', 'F'};
constexpr int32_t veskalversion = 1040;
constexpr int32_t veskalcheck = 0x4D4B5356;  // "VSKM" read as a little-endian word

// Model flags.
constexpr int VM_TWOSIDED = 2;   // no back-face culling, drawn in state 2
constexpr int VM_STATE5 = 4;     // drawn in state 5 unless two-sided
constexpr int VM_BILLBOARD = 16; // a simple billboard comes from the first triangle

struct vtex {
    int w;                  // 0 or less: a free record
    int h;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float shininess;
    uint8_t alpha;          // 1: the GL texture keeps the alpha
    uint8_t *data;          // w * h * 4 bytes, owned
    uint32_t texname;       // GL texture, 0 until made
};

struct vmod {
    char name[VMODNAMELEN + 1];
    int flags;
    int numtris;
    int tag;                // kept for the model's maker
    float *verts;           // 9 a triangle
    float *norms;           // 9 a triangle
    int *texs;              // texture object of each triangle, negative none
    float *uvs;             // 6 a triangle
    int lodkind;            // 1 or 2: lodtex and lodrect make a far billboard
    int lodtex;
    float lodrect[4];       // x0, x1, y0, y1
    int numparts;           // -1 until optimised
    int *partstate;
    uint32_t *parttex;
    uint32_t *partlist;
    uint32_t bbtex;
    uint32_t bblist;
    float bbrect[8];        // left, right, bottom, top, u left, u right, v bottom, v top
    float colour[4];
    float height;
};

extern vtex vtexs[MAXVTEX];
extern vmod vmods[MAXVMOD];
extern int highestvtex, highestvmod;

// Empties both tables, then reads the file: 1 loaded, 0 failed.
int LoadVeskal(const char *path);
// Appends the file's models and texture objects: the index of the file's
// first model, or -1. A file the tables cannot take whole, a cut file, a
// name over 27 characters, a newer version or a wrong check value is
// refused with its log line and both tables stay exactly as they were.
int ReadVeskalFile(const char *path);
// Writes both whole tables, empty records included: 1, or 0 when the file
// cannot be created.
int WriteVeskalFile(const char *path);

int NewVmod();
int NewVtex();
void DeleteVmod(int nr);
// Copies a model into another record; a target outside the table or a
// source that holds no model is refused and nothing changes.
void CopyVmod(int src, int dst);
void delmod(int nr);
void DeinitVeskalModel();
void ReleaseVeskalGL();
void ScaleVmod(int nr, float factor);
void ScaleVmods(float factor);
