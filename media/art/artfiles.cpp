/*
 * Draws the creatures, items, weapons, picture sets and flags, packs them into .trs sprite files
 * in one folder and lays them out as PNG sheets in another. makeartfiles drives it all. It first
 * works out which nation each monster row belongs to, because that decides both how a creature is
 * drawn and which sheet shows it. The creature pictures are then drawn once, indexed by sprite
 * number, and shared by the sprite file, the sheets, the battle scene and the commander box. The
 * first file that cannot be written ends the run.
 */
#include "media/art/artfiles.h"
#include "media/art/flagart.h"

#include <lodepng.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/art/figure.h"
#include "media/art/things.h"
#include "media/sprite/sprwrite.h"
#include "runtime/fileops.h"
#include "world/nations/nation.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"

namespace {

constexpr int labelstep = 1000;   // a labelled sprite number is label x 1000 + offset
constexpr int sprspace = 0x6000;  // the store's sprite numbers
// Nation keys that name a type of the nation's own.
constexpr int homecomkey = 30, startcomkey = 90, startscoutkey = 97, firstherokey = 139;

// One past the last used monster row, counted from row 1. It is monstercap when no end row is
// found, so loops may run up to but not including it.
int monend()
{
    int end = 1;
    while (end < monstercap && !ismonend(end)) end++;
    return end;
}

// Labels that mean their own number: label k starts at sprite k x 1000, so
// that a row's plain sprite number read as a label and an offset (every
// number of 1000 and more is) comes back unchanged.
std::vector<sprlabelrec> identitylabels(std::vector<std::string> &names)
{
    names.clear();
    // 0x6000 is 24576, so k runs from 1 to 24 and the last label starts at 24000.
    for (int k = 1; k * labelstep < sprspace; k++) names.push_back("block" + std::to_string(k));
    std::vector<sprlabelrec> labels;
    // A second loop, because the labels keep pointers into names and a growing vector may move its
    // strings. For the same reason the caller owns names and must leave it alone until the labels
    // have been used. Index 0 holds label 1, hence k + 1.
    for (size_t k = 0; k < names.size(); k++) labels.push_back({static_cast<int>((k + 1) * labelstep), names[k].c_str()});
    return labels;
}

// Returns the file's size in bytes, or -1 when it cannot be written. The sprite count is added to
// only after a successful write, and sprites may be null.
long long writefile(const std::string &path, const std::vector<canvas> &pics, const std::vector<sprlabelrec> &labels, long long *sprites)
{
    std::vector<sprpic> sp;
    sp.reserve(pics.size());
    // Only the pixel pointer is handed over, so pics must stay unchanged until buildtrs has
    // returned.
    for (const canvas &c : pics) sp.push_back({c.px.data(), c.w, c.h, 0, sprstore::packed});
    const std::vector<uint8_t> file =
        buildtrs(4, sp.data(), static_cast<int>(sp.size()), labels.data(), static_cast<int>(labels.size()), 0);
    if (savetrs(path.c_str(), file) < 0) {
        std::fprintf(stderr, "mkart: cannot write %s\n", path.c_str());
        return -1;
    }
    if (sprites) *sprites += static_cast<long long>(pics.size());
    return static_cast<long long>(file.size());
}

bool writepng(const std::string &path, const canvas &c)
{
    // Sheets are shown on a dark ground: the shadow's half-seen pixels and the
    // clear ones are laid over it so the sheet reads as the game shows it.
    std::vector<uint8_t> px(c.px);
    // Works on a copy, as the canvas itself must keep its alpha. A black shadow pixel of alpha 128
    // becomes 46 * 127 / 255 = 22, and a clear one becomes 46.
    for (size_t i = 0; i < px.size(); i += 4) {
        const int a = px[i + 3];
        for (int k = 0; k < 3; k++) px[i + k] = static_cast<uint8_t>((px[i + k] * a + 46 * (255 - a)) / 255);
        px[i + 3] = 255;
    }
    if (lodepng_encode32_file(path.c_str(), px.data(), static_cast<unsigned>(c.w), static_cast<unsigned>(c.h)) != 0) {
        std::fprintf(stderr, "mkart: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The first row of the nation's unit list that the test picks.
int pickrow(const std::vector<rowowner> &own, int nat, bool (*want)(const figlook &))
{
    // The list of owners may be shorter or longer than the monster table; the smaller bound keeps
    // both lookups in range. Rows start at 1, so callers can test for a find with > 0.
    const int end = std::min(monend(), static_cast<int>(own.size()));
    for (int i = 1; i < end; i++) {
        if (own[i].nat != nat || own[i].pretender) continue;
        if (want(lookofmonster(i, nat, own[i].commander, false))) return i;
    }
    return -1;
}

}  // namespace

const std::vector<const char *> &setfiles()
{
    // Each name is the file's stem and also the key by which setcount, drawsetpicture and
    // setlabels find the set, so an entry added here must be known to all three.
    static const std::vector<const char *> names = {
        "army",   "army2",  "army3",   "army4", "army5", "army6",  "army7", "army8", "army9", "army10", "army11",
        "army12", "army13", "army14",  "army15", "res",  "mineral", "trade1", "ship", "debris", "bullets", "blast",
        "build",  "walls",  "terrain", "ground", "sites", "rituals", "unit1"};
    return names;
}

// Works in three passes: the nations' own lists and attributes claim rows, gaps between claimed
// rows are filled, and pretenders lose their nation at the end. The result is indexed by monster
// row.
std::vector<rowowner> monsterowners()
{
    std::vector<rowowner> own(static_cast<size_t>(monend()) + 1);
    const int rows = static_cast<int>(own.size());
    auto mark = [&](int mnr, int nat, bool com) {
        if (mnr <= 0 || mnr >= rows) return;
        // The first nation to list a row keeps it, while the commander mark may come from a later
        // one: a row listed as a unit by nation 5 and as a commander by nation 8 stays with 5 and
        // is a commander.
        if (own[mnr].nat < 0) own[mnr].nat = nat;
        own[mnr].commander = own[mnr].commander || com;
    };
    for (int n = FIRSTPLAYABLE; n < MAXNATIONS; n++) {
        const nationrec &nr = nation[n];
        if (nr.rowstate == NATROW_END) break;
        if (nr.rowstate == NATROW_EMPTY) continue;
        // Sections, each closed by its marker: units (-2), commanders (-3),
        // foreign units (-4), foreign commanders (-5).
        int section = 0;
        for (int k = 0; k < NATRECS; k++) {
            const int v = nr.rec[k];
            if (v == -1) break;
            if (v < -1) {
                // A marker opens the section after the one it closes: -2 gives 1, the commanders,
                // and -4 gives 3, the foreign commanders. Until the first marker the section is 0,
                // the units.
                section = -v - 1;
                continue;
            }
            mark(v, n, section == 1 || section == 3);
        }
        // A 0 ends the list, but a negative entry is merely passed over.
        for (int k = 0; k < NATGODS && nr.god[k] != 0; k++)
            if (nr.god[k] > 0 && nr.god[k] < rows) own[nr.god[k]].pretender = true;
        for (int k = 0; k < NATIONATTRS && nr.attrkey[k]; k++) {
            // The home and start commanders, the scout, the start troops and
            // the heroes are the nation's own.
            const int key = nr.attrkey[k], v = static_cast<int>(nr.attrval[k]);
            // The hero keys are the ten from 139 to 148.
            const bool com = key == homecomkey || key == startcomkey || key == startscoutkey ||
                             (key >= firstherokey && key < firstherokey + 10);
            const bool troop = key == 91 || key == 93 || key == 95;  // start troops 1..3
            if (com || troop) mark(v, n, com);
        }
    }
    // A nation's types are written together: a row between two of one
    // nation's listed rows that no list names (a hero, a summoned guard,
    // the second shape of a type) is that nation's as well.
    for (int i = 1; i < rows; i++) {
        if (own[i].nat >= 0 || own[i].pretender) continue;
        // Looks up to 24 rows each way for the nearest owned row. With rows 100 and 110 both of
        // nation 7, rows 101 to 109 become 7; with 110 of another nation they stay free. A row
        // filled here counts as owned when the next one is tested.
        int lo = i - 1, hi = i + 1;
        while (lo > 0 && own[lo].nat < 0 && i - lo < 24) lo--;
        while (hi < rows && own[hi].nat < 0 && hi - i < 24) hi++;
        if (lo > 0 && hi < rows && own[lo].nat >= 0 && own[lo].nat == own[hi].nat) own[i].nat = own[lo].nat;
    }
    // Done last, so that a pretender that a nation also lists still serves as the edge of a gap
    // above.
    for (int i = 1; i < rows; i++)
        if (own[i].pretender) own[i].nat = -1;
    return own;
}

std::vector<canvas> monsterpictures(const std::vector<rowowner> &own)
{
    const int end = monend();
    int count = 2;
    // Each row takes two pictures, at spr and spr + 1, so a highest sprite number of 41 needs 43
    // entries, 0 to 42.
    for (int i = 1; i < end; i++) count = std::max(count, monster[i].spr + 2);
    std::vector<canvas> pics(static_cast<size_t>(count));
    figlook plain;
    plain.hold = grip::blade;
    pics[0] = drawfigure(plain, 0);
    for (int i = 1; i < end && i < static_cast<int>(own.size()); i++) {
        const int s = monster[i].spr;
        // Sprite 0 is left to the plain figure drawn above. Where rows share a sprite number, the
        // picture of the last row stands.
        if (s < 1 || s + 1 >= count) continue;
        const figlook f = lookofmonster(i, own[i].nat, own[i].commander, own[i].pretender);
        pics[s] = drawfigure(f, 0);
        pics[s + 1] = drawfigure(f, 1);
    }
    // A number no row uses still needs a picture: a clear pixel.
    for (canvas &c : pics)
        if (c.w == 0) c = newcanvas(1, 1);
    return pics;
}

canvas contactsheet(const std::vector<const canvas *> &pics, const std::vector<int> &numbers, int columns)
{
    int cw = 8, ch = 8;
    for (const canvas *c : pics) {
        cw = std::max(cw, c->w);
        ch = std::max(ch, c->h);
    }
    cw += 4;
    ch += 9;
    const int n = static_cast<int>(pics.size());
    // An empty list still gives a sheet of one cell, and neither division below can meet a zero.
    const int cols = std::max(1, std::min(columns, n));
    // Rounds up: 33 pictures in 16 columns take 48 / 16 = 3 rows.
    const int rows = std::max(1, (n + cols - 1) / cols);
    canvas sheet = newcanvas(cols * cw, rows * ch);
    for (int k = 0; k < n; k++) {
        const int x = (k % cols) * cw, y = (k / cols) * ch;
        // Centred across the cell and standing on a common ground line. With a tallest picture of
        // 32 the cell is 41 high; one 20 high starts 14 down and ends at 34, just above the number
        // at 35.
        blit(sheet, *pics[k], x + (cw - pics[k]->w) / 2, y + 2 + (ch - 9 - pics[k]->h));
        if (k < static_cast<int>(numbers.size()) && numbers[k] >= 0) drawnumber(sheet, x + 2, y + ch - 6, numbers[k], {230, 220, 160});
    }
    return sheet;
}

battlecast castbattle(const std::vector<rowowner> &own)
{
    auto foot = [](const figlook &f) { return f.kind == figkind::humanoid && f.bodyarm >= 2 && f.hold != grip::bow && !f.commander; };
    auto archer = [](const figlook &f) { return f.kind == figkind::humanoid && f.hold == grip::bow && !f.commander; };
    auto horse = [](const figlook &f) { return f.kind == figkind::mounted && !f.commander; };
    auto mage = [](const figlook &f) { return f.commander && f.path >= 0 && (f.kind == figkind::humanoid || f.kind == figkind::giant); };
    // The order is shared: the index chosen here is the kind in cast.rows and in battleplaces.
    bool (*const wanted[4])(const figlook &) = {foot, archer, horse, mage};
    // Of each era the nation that fields most of the four kinds, the first
    // of them on a tie: the first era's against the last era's.
    auto best = [&](int era) {
        // Starting at -1 lets a nation that fields none of the four kinds be picked, so -1 comes
        // back only when the era has no nation. The strict comparison below leaves a tie with the
        // lower number.
        int pick = -1, most = -1;
        for (int n = FIRSTPLAYABLE; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
            if (nation[n].rowstate == NATROW_EMPTY || nation[n].era != era) continue;
            int has = 0;
            for (auto *w : wanted) has += pickrow(own, n, w) > 0;
            if (has > most) most = has, pick = n;
        }
        return pick;
    };
    battlecast cast;
    cast.nat[0] = best(1);
    cast.nat[1] = best(3);
    // A kind the nation does not field is stored as -1, which battlescene skips.
    for (int side = 0; side < 2; side++)
        for (int k = 0; k < 4; k++) cast.rows[side][k] = cast.nat[side] < 0 ? -1 : pickrow(own, cast.nat[side], wanted[k]);
    // A summoned beast of no nation.
    const int end = std::min(monend(), static_cast<int>(own.size()));
    for (int i = 1; i < end && cast.beast < 0; i++) {
        if (own[i].nat >= 0 || own[i].pretender || monster[i].spr < 1) continue;
        const figlook f = lookofmonster(i, -1, false, false);
        if (f.kind == figkind::beast && f.size >= 3) cast.beast = i;
    }
    return cast;
}

canvas battlescene(const std::vector<rowowner> &own, const std::vector<canvas> &mon)
{
    const battlecast cast = castbattle(own);
    constexpr int w = 320, h = 200;
    canvas scene = newcanvas(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Dividing by 3 gives each block of 3 by 3 pixels one shade, between 0.90 and 1.05 of
            // the base green.
            const uint32_t q = arthash(static_cast<uint32_t>(x / 3), static_cast<uint32_t>(y / 3), 0x9a55);
            putpx(scene, x, y, shade({104, 140, 66}, 0.9 + (q % 16) / 100.0));
        }
    // Each side: a line of foot, archers behind, horse on the wing, a mage
    // at the back; the right side faces left.
    for (int side = 0; side < 2; side++) {
        const bool left = side == 0;
        for (int k = 0; k < 4; k++) {
            const int row = cast.rows[side][k];
            if (row < 0) continue;
            // A copy, because the right side is mirrored in place and mon is shared with the other
            // pictures. The foot use their second picture, the other kinds their first.
            canvas shown = mon[static_cast<size_t>(monster[row].spr) + (k == 0 ? 1 : 0)];
            // Swaps only up to the middle column; running the full width would swap every pair
            // back.
            if (!left)
                for (int y = 0; y < shown.h; y++)
                    for (int x = 0; x < shown.w / 2; x++)
                        for (int b = 0; b < 4; b++)
                            std::swap(shown.px[(static_cast<size_t>(y) * shown.w + x) * 4 + b],
                                      shown.px[(static_cast<size_t>(y) * shown.w + shown.w - 1 - x) * 4 + b]);
            for (int i = 0; i < battleplaces[k].count; i++) {
                int x = 0, y = 0;
                battleplace(k, i, left, &x, &y);
                blit(scene, shown, x - shown.w / 2, y - shown.h / 2);
            }
        }
    }
    if (cast.beast > 0) {
        const canvas &b = mon[static_cast<size_t>(monster[cast.beast].spr) + 1];
        blit(scene, b, 160 - b.w / 2, 112 - b.h / 2);
    }
    // Everything is placed in 320 by 200 and doubled at the end, giving 640 by 400.
    canvas big = newcanvas(w * 2, h * 2);
    blitscaled(big, scene, 0, 0, 2);
    return big;
}

// Gives the centre of figure i of a kind. With a row step dy the figures form a column whose odd
// members stand dx aside; without one they stand in a line dx apart. From x 100 with dx 10 and dy
// 12, the first three stand at x 100, 110 and 100, each 12 lower. The right side mirrors this
// about the scene's width of 320, giving 220, 210 and 220.
void battleplace(int kind, int i, bool left, int *x, int *y)
{
    const battleplacerec &p = battleplaces[kind];
    const int dx = left ? p.dx : -p.dx;
    *x = (left ? p.x : 320 - p.x) + (p.dy ? (i & 1) * dx : i * dx);
    *y = p.y + i * p.dy;
}

canvas commanderbox(const std::vector<rowowner> &own, const std::vector<canvas> &mon)
{
    int row = -1;
    const int end = std::min(monend(), static_cast<int>(own.size()));
    for (int i = 1; i < end && row < 0; i++)
        if (own[i].commander && own[i].nat >= 0 && monster[i].spr > 0) row = i;
    canvas box = newcanvas(160, 160);
    fillrect(box, 0, 0, 160, 160, {58, 50, 44}, false);
    fillrect(box, 4, 4, 156, 156, {92, 80, 66}, false);
    fillrect(box, 8, 8, 152, 152, {36, 34, 40}, false);
    // Without a commander that has a picture, the empty frame is the result.
    if (row < 0) return box;
    const canvas &pic = mon[static_cast<size_t>(monster[row].spr)];
    // The largest whole factor that fits 136 by 136, but never below 1. A picture of 40 by 50 gets
    // min(3, 2) = 2 and stands 80 by 100 with its foot at y 148.
    const int f = std::max(1, std::min(136 / std::max(pic.w, 1), 136 / std::max(pic.h, 1)));
    blitscaled(box, pic, 80 - pic.w * f / 2, 148 - pic.h * f, f);
    drawnumber(box, 10, 10, row, {230, 220, 160});
    return box;
}

// Returns the number of sprite files written, or -1 at the first failure, leaving the files
// already written in place. The PNG sheets count neither in that number nor in bytes. sprites is
// added to, so the caller must set it first; bytes is assigned, and only on success.
int makeartfiles(const char *folder, const char *sheets, long long *sprites, long long *bytes)
{
    mkdirs(folder);
    mkdirs(sheets);
    long long total = 0;
    int files = 0;
    auto add = [&](long long n) {
        if (n < 0) return false;
        total += n;
        files++;
        return true;
    };
    const std::string dir = folder, sdir = sheets;
    // Backs the label names of one file at a time; each call that makes labels refills it, so
    // labels must be used up before the next call.
    std::vector<std::string> names;
    const std::vector<sprlabelrec> none;

    // Creatures.
    const std::vector<rowowner> own = monsterowners();
    const std::vector<canvas> mon = monsterpictures(own);
    if (!add(writefile(dir + "/monster.trs", mon, identitylabels(names), sprites))) return -1;
    const int end = monend();
    for (int n = 0; n < MAXNATIONS; n++) {
        if (n >= FIRSTPLAYABLE && nation[n].rowstate == NATROW_END) break;
        std::vector<const canvas *> pics;
        std::vector<int> nums;
        for (int i = 1; i < end && i < static_cast<int>(own.size()); i++) {
            // Number 0 stands here for the rows of no nation, without pretenders and vacant rows.
            const bool mine = n == 0 ? (own[i].nat < 0 && !own[i].pretender && std::strncmp(monster[i].name, "Vacant Row", 10) != 0)
                                     : own[i].nat == n;
            if (!mine || monster[i].spr < 1) continue;
            pics.push_back(&mon[static_cast<size_t>(monster[i].spr)]);
            pics.push_back(&mon[static_cast<size_t>(monster[i].spr) + 1]);
            nums.push_back(i);
            // The second picture of a pair carries no number of its own.
            nums.push_back(-1);
        }
        if (pics.empty()) continue;
        if (n > 0) {
            if (!writepng(sdir + "/monster-nation" + std::to_string(n) + ".png", contactsheet(pics, nums, 16))) return -1;
            continue;
        }
        // The creatures of no nation, in pages of 96 rows.
        constexpr size_t page = 192;
        // 192 pictures are 96 pairs, and as the page size is even, a creature's two pictures never
        // part.
        for (size_t at = 0, k = 1; at < pics.size(); at += page, k++) {
            const size_t to = std::min(pics.size(), at + page);
            const std::vector<const canvas *> part(pics.begin() + static_cast<long>(at), pics.begin() + static_cast<long>(to));
            const std::vector<int> partnums(nums.begin() + static_cast<long>(at), nums.begin() + static_cast<long>(to));
            if (!writepng(sdir + "/monster-other" + std::to_string(k) + ".png", contactsheet(part, partnums, 16))) return -1;
        }
    }
    {
        std::vector<const canvas *> pics;
        std::vector<int> nums;
        for (int i = 1; i < end && i < static_cast<int>(own.size()); i++) {
            if (!own[i].pretender || monster[i].spr < 1) continue;
            pics.push_back(&mon[static_cast<size_t>(monster[i].spr)]);
            nums.push_back(i);
        }
        if (!pics.empty() && !writepng(sdir + "/monster-pretenders.png", contactsheet(pics, nums, 12))) return -1;
    }

    // Items: every row at its sprite number, sprite 0 a plain pouch.
    {
        // Sized by the highest sprite number of the items that are not free, so that pictures can
        // be stored straight at their number; unused numbers become clear pixels below.
        int count = 1;
        for (int i = 1; i < MAXITEMS && !isitemend(i); i++)
            if (item[i].constlevel != itemlevel_free) count = std::max(count, item[i].spr + 1);
        std::vector<canvas> pics(static_cast<size_t>(count));
        std::vector<int> nums(static_cast<size_t>(count), -1);
        for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
            if (item[i].spr < 1 || item[i].constlevel == itemlevel_free) continue;
            pics[static_cast<size_t>(item[i].spr)] = drawitem(i);
            nums[static_cast<size_t>(item[i].spr)] = i;
        }
        pics[0] = drawitem(0);
        for (canvas &c : pics)
            if (c.w == 0) c = newcanvas(1, 1);
        if (!add(writefile(dir + "/item.trs", pics, none, sprites))) return -1;
        std::vector<const canvas *> ptr;
        for (const canvas &c : pics) ptr.push_back(&c);
        if (!writepng(sdir + "/item.png", contactsheet(ptr, nums, 20))) return -1;
    }
    // Weapons: sprite w is weapon row w.
    {
        const int wend = weapendrow();
        std::vector<canvas> pics;
        std::vector<const canvas *> shown;
        std::vector<int> nums;
        // A nameless row still gets a clear pixel, since leaving it out would shift the sprite
        // number of each weapon after it.
        for (int w = 0; w < wend; w++) pics.push_back(weapon[w].name[0] ? drawweapon(w) : newcanvas(1, 1));
        // Pointers are taken only now that pics has stopped growing, as growth would move the
        // canvases. Vacant rows stay in the sprite file and are left off the sheet.
        for (int w = 1; w < wend; w++) {
            if (!weapon[w].name[0] || std::strncmp(weapon[w].name, "Vacant", 6) == 0) continue;
            shown.push_back(&pics[static_cast<size_t>(w)]);
            nums.push_back(w);
        }
        if (!add(writefile(dir + "/weapon.trs", pics, none, sprites))) return -1;
        if (!writepng(sdir + "/weapon.png", contactsheet(shown, nums, 24))) return -1;
    }
    // The sets.
    for (const char *f : setfiles()) {
        std::vector<canvas> pics;
        for (int k = 0; k < setcount(f); k++) pics.push_back(drawsetpicture(f, k));
        if (!add(writefile(dir + "/" + f + ".trs", pics, setlabels(f, names), sprites))) return -1;
        std::vector<const canvas *> ptr;
        std::vector<int> nums;
        for (size_t k = 0; k < pics.size(); k++) {
            ptr.push_back(&pics[k]);
            nums.push_back(static_cast<int>(k));
        }
        if (!writepng(sdir + "/" + f + ".png", contactsheet(ptr, nums, 16))) return -1;
    }
    // The flags' layers and emblems, with a sheet of each nation's emblem.
    {
        if (!add(writeflagfile(folder, sprites))) return -1;
        std::vector<canvas> pics;
        std::vector<const canvas *> ptr;
        std::vector<int> nums;
        for (int k = ARTFLAGBASE; k < ARTFLAGCOUNT; k++) {
            // The sheet takes the first three pictures, then jumps to the first emblem.
            if (k > ARTFLAGBASE + 2 && k < ARTFLAGEMBLEMS + ARTFLAGFIRSTEMBLEM) continue;
            pics.push_back(flagpicture(k));
            nums.push_back(k);
        }
        // A loop of its own, for pointers taken while pics still grew could be left dangling.
        for (const canvas &c : pics) ptr.push_back(&c);
        if (!writepng(sdir + "/flag.png", contactsheet(ptr, nums, 12))) return -1;
    }
    if (!writepng(sdir + "/battle.png", battlescene(own, mon))) return -1;
    if (!writepng(sdir + "/commanderbox.png", commanderbox(own, mon))) return -1;
    if (bytes) *bytes = total;
    return files;
}
