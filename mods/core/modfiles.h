// Where mods live, and the list of the mods that are there (the header
// commands #modname, #description, #icon and #version of each file).
#pragma once

#include <cstdint>

constexpr int maxmodinfo = 500;

struct modinforec {
    char file[100];          // with its ".zqm" extension
    char folder[100];        // last component of the folder that holds it
    char modname[50];
    char icon[100];          // relative to the mod's folder; "" none
    char description[2000];
    int16_t vermajor;
    int16_t verminor;
    uint32_t crc;            // checksum of the file as stored
    int32_t spec;            // bit 0: found in a workshop item
};

extern modinforec modinfo[maxmodinfo];
extern int hmod;  // highest index in use, -1 when the list is empty

// Rebuilds the list from the mods folder and the workshop items, sorted by
// mod name. Nothing with --nomods.
void GetModInfo();
// Adds every mod file of one folder (from a workshop item when fromws).
void findmodsinfolder(const char *folderpath, int fromws);
// Fills record idx from the file in folderpath; 1 when read, 0 when the file
// is empty or unreadable (the record is then not filled).
int ParseModInfo(int idx, const char *file, const char *folder, const char *folderpath);
// Index of the pair in the list, -1 when absent.
int findmod(const char *file, const char *folder);

// The full path of the mod file (file, folder): 1 in the mods folder, 2 in
// the workshop, 0 when not installed (out then empty). Names that could
// step out of the mod folders, and empty files, count as not installed.
int modfilepath(const char *file, const char *folder, char *out, int size);
