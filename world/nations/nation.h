// The nation definitions: one compiled-in row per nation number, with its
// name, era and nation attributes. Mods change rows in place or fill empty
// rows; the row state marks empty rows and the end of the shipped rows.
// Beside the table: the lookups of definition and pretender-design
// attributes, and the few monster and population questions asked of a nation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "world/tables/attrkeys.h"
#include "world/nations/kingdom.h"

constexpr int NATIONATTRS = 150;
constexpr int16_t NATROW_EMPTY = -998;  // a row no nation uses
constexpr int16_t NATROW_END = -999;    // the "end" row after the shipped nations
constexpr int FIRSTPLAYABLE = 5;
constexpr int NATRECS = 42;
constexpr int NATGODS = 64;        // nations 0..4 are independents and specials

struct nationrec {
    char name[36];
    char epithet[43];
    char filestem[65];   // base name of the nation's files
    int16_t rowstate;    // NATROW_EMPTY, NATROW_END, or the definition's own
    float colours[6];
    int16_t era;         // 1 early, 2 middle, 3 late; 0 for rows 0..4
    int32_t attrkey[NATIONATTRS];  // nation attribute keys, 0 ends the list
    int64_t attrval[NATIONATTRS];
    // Recruitment in sections, each closed by its marker: units (-2),
    // commanders (-3), foreign units (-4), foreign commanders (-5), a further
    // section (-6), then -1; an empty row holds -2, -1.
    int32_t rec[NATRECS];
    int32_t god[NATGODS];  // pretender choices (minus a type: removed); 0 ends

};
static_assert(sizeof(nationrec) == 2400, "nation row must stay 2400 bytes");

extern std::array<nationrec, MAXNATIONS> nation;

// The shipped contents of the table: the independents in row 0 and the end
// row behind the last shipped nation. Also what a restore of the unmodded
// tables starts from.
void setbuiltinnations();

// Nation keys the reanimation and blessing rules read that have no mod
// command word of their own in the key table.
inline constexpr nkey nk_priestreanim = static_cast<nkey>(694);
inline constexpr nkey nk_undeadreanim = static_cast<nkey>(695);
inline constexpr nkey nk_manikinreanim = static_cast<nkey>(696);
inline constexpr nkey nk_greekreanim = static_cast<nkey>(701);
inline constexpr nkey nk_ghostreanim = static_cast<nkey>(702);
inline constexpr nkey nk_blessdtv = static_cast<nkey>(1004);
inline constexpr nkey nk_blessaging = static_cast<nkey>(1020);

// ---- Definition and pretender-design attributes ----

// First value of the key in the nation's definition; 0 when absent or the
// nation lies outside 0..499. nationdefattr2 answers the same.
int nationdefattr(int nat, nkey key);
int nationdefattr2(int nat, nkey key);
// The n-th value (from 0) of the key; def when there is none.
int nationdefattrnth(int nat, nkey key, int def, int n);
// 1 when the definition holds exactly the pair (key, value).
int nationdefhasattr(int nat, nkey key, int value);
// nationdefattr of the nation's team leader (nations 0..4 are their own).
int teamnationdefattr(int nat, nkey key);
// The key's first value in the pretender design of the nation's team leader
// (nations 0..4 read their own design); 0 for a negative nation.
int kingdomattr(int nat, nkey key);
// The definition value combined (sum, or the larger) with the site sums of
// every province whose fort holder is the nation, or with team set, any
// nation of its team.
int nationdefattrsum(int nat, nkey key, int sum, int team);
// The site sums over the provinces held by the nation or its team.
int teamsiteattrsum(int nat, nkey key, int sum);
// 1 when the definition has the pair (value non-zero) or a province held by
// the nation has a known site with it. A province past the map stops the
// program ("fndf").
int nationfndf(int nat, nkey key, int value);
// 1 for a nation that lives under the sea ("uwnation" of 1 or more).
int isseanation(int nat);
// The nation's sacred unit type, -1 when it has none.
int nationsacredmon(int nat);
// The value of the monster attribute on the first type the nation can
// recruit that has it; *type (may be null) gets that type, -1 when none.
int recmonattr(int nat, ukey key, int *type);
// 1 when a living unit of the nation has the attribute.
int nationhasunitattr(int nat, ukey key);
// The value of the key in a population type's definition, 0 when absent.
int poptypeattr(int poptype, nkey key);

// ---- Names, eras and path bytes ----

// The first playable nation before the end row, not empty, whose name equals
// the text without regard to case; -1 when none.
int nationbyname(std::string_view name);
// The name lookup of the mod commands: nationbyname.
inline int nationname2nr(const char *name) { return name ? nationbyname(name) : -1; }
// Playable definitions of an era (rows the game's nation list leaves out and
// names repeated later in the same era are not counted).
int maxnationsinera(int era);
// The kingdom's path byte of a playable nation, or of its team leader.
int nationpathbyte(int nat, int path);
int teampathbyte(int nat, int path);
