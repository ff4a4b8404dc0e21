// GL start-up: once the window and context exist, the quality settings are
// applied to GL, the extensions probed, the render path fixed, the box style
// and fonts set up, the virtual screen computed, one "Please Wait" frame
// shown and the effect and ground textures loaded. The smaller routines
// re-apply single steps when a preference changes.
#pragma once

struct glstartrec {
    int lowtex[3];       // low texture quality for textures, sprites and map textures
    int filter[2];       // texture filtering; 1 at start
    int highfilter;      // trilinear ground tile and the finest filtering
    int renderpath;      // -1 chosen per frame by the buffer-object capability
    int partlimit;       // particles allowed
    float textscale, popupscale;
    int lineheight;
};
extern glstartrec glstart;

int InitGLStuff();
void setglquality();
void loadguiborder();
void loadguiborderthin();
void applytextsize();
void set3dview();
void set2dview();
void clearswap();
int pleasewait();
// The particle limit for a --partamount value (-1 not given).
int partlimitof(int partamount);
