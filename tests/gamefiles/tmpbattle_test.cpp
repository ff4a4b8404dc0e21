// The temporary battle file: everything outside the battle is parked and
// comes back unchanged, while what fought keeps the battle's outcome.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamefiles/fileheader.h"
#include "gamefiles/tmpbattle.h"
#include "gamefiles/unitio.h"
#include "recfix.h"
#include "richworld.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "world/units/sidegen.h"
#include "world/units/unit.h"

namespace {

constexpr int BATTLELAND = 3;   // the rival's province
constexpr uint64_t ANONYMOUS = 1ull << 52;

struct tmpfix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        nocrashbox = 1;
        rich::build();
        // The own commander's unit is anonymous: it stays with the battle.
        unit[rich::OWNLIVE].flags2 |= ANONYMOUS;
        // The famous dead lies elsewhere: parked with its commander.
        unit[rich::FAMOUSDEAD].lnr = 4;
    }
    std::string park()
    {
        s.setbytes("");
        sf(BATTLELAND, s.f);
        return s.bytes();
    }
};

}  // namespace

TEST_F(tmpfix, ParkedUnitsComeBackAndFightersKeepTheBattlesOutcome)
{
    std::string b = park();
    ASSERT_GE(b.size(), 8u);
    EXPECT_EQ(b.substr(0, 4), std::string("\x9d\x15\0\0", 4)) << "opens with 5533";
    EXPECT_EQ(b.substr(b.size() - 4), std::string("\x02\x31\0\0", 4)) << "ends with 12546";

    // The battle changes every unit in the tables.
    for (int u = 0; u <= rich::LASTUNIT; u++)
        unit[u].xp = 999;
    com[rich::OWNCOM].gems[1] = 77;
    com[rich::RIVALCOM].gems[1] = 77;
    com[rich::FAMOUSCOM].gems[1] = 77;
    unit[rich::OWNRIDER].mount[0] = -1;

    s.setbytes(b);
    EXPECT_EQ(loadfor(s.f), 1);
    const struct { int unr; int parked; const char *why; } rows[] = {
        {rich::OWNLIVE, 0, "anonymous unit"},
        {rich::OWNDEAD, 1, "dead slot that still holds a monster type"},
        {rich::OWNRIDER, 1, "rider elsewhere"},
        {rich::OWNMOUNT, 1, "mount elsewhere"},
        {rich::FAMOUSDEAD, 1, "dead commander's unit elsewhere"},
        {rich::RIVALLIVE, 0, "in the battle province"},
        {rich::RIVALHIDDEN, 0, "in the battle province"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(unit[r.unr].xp != 999, r.parked) << r.why;
    EXPECT_EQ(unit[rich::OWNDEAD].hp, 0);
    EXPECT_EQ(unit[rich::OWNRIDER].mount[0], rich::OWNMOUNT) << "mount groups are rebuilt";
    EXPECT_EQ(com[rich::OWNCOM].gems[1], 77) << "its unit is anonymous";
    EXPECT_EQ(com[rich::RIVALCOM].gems[1], 77) << "its unit fought";
    EXPECT_EQ(com[rich::FAMOUSCOM].gems[1], 5) << "parked with its unit";
}

TEST_F(tmpfix, HighestSlotsRiseToWhatWasParked)
{
    std::string b = park();
    highestunit = 0;
    highestcom = -1;
    s.setbytes(b);
    loadfor(s.f);
    EXPECT_EQ(highestunit, rich::FAMOUSDEAD);
    EXPECT_EQ(highestcom, rich::FAMOUSCOM);
}

TEST_F(tmpfix, DamagedFilesAreRefused)
{
    std::string b = park();
    auto at = [&](size_t offset, int32_t v) {
        std::string x = b;
        for (int k = 0; k < 4; k++)
            x[offset + k] = (char)((v >> (8 * k)) & 0xff);
        return x;
    };
    const struct { std::string bytes; const char *message; } rows[] = {
        {at(0, 5534), "loadfor: bad header"},
        {b.substr(0, 4), "lofo: file is truncated"},
        {at(4, MAXUNITS), "loadfor: bad unr"},
        {at(4, -5), "loadfor: bad unr"},
        {at(b.size() - 4, 12545), "readfor: bad CHECK"},
        {at(b.size() - 8, MAXCOMS), "loadfor: bad cnr"},
    };
    for (const auto &r : rows) {
        s.setbytes(r.bytes);
        EXPECT_EXIT(loadfor(s.f), testing::ExitedWithCode(1), r.message) << r.message;
    }
}

// The host step parks the units and commanders in memory: after a battle
// that changed every slot and made a unit in a freed one, the tables come
// back as the file road gives them back, byte for byte, and the file holds
// only its frame.
TEST_F(tmpfix, UnitsParkedInMemoryComeBackAsThroughTheFile)
{
    struct restoreroad {
        ~restoreroad() { parkinmemory = 1; }
    } const restore;
    std::vector<unitrec> units[2];
    std::vector<comrec> coms[2];
    int highest[2][2];
    std::string filed[2];
    for (int road : {0, 1}) {
        SetUp();
        // A parked commander with a name that fills the reader's room,
        // signed squad places and what no file keeps (an arrow, a battle's
        // gems).
        comrec &famous = com[rich::FAMOUSCOM];
        std::memset(famous.name, 0, sizeof famous.name);
        std::memset(famous.name, 'q', COMNAMELEN - 1);
        famous.squadx[2] = -7;
        famous.squady[4] = -128;
        famous.comx = -3;
        famous.orderarg[4] = -123456;
        famous.squadflag[1] = 0xfe;
        famous.movearrow = 9;
        famous.battlegems[3] = 4;
        parkinmemory = road;
        s.setbytes("");
        parkfor(BATTLELAND, s.f);
        filed[road] = s.bytes();
        for (int u = 0; u <= rich::LASTUNIT; u++) {
            unit[u].xp = 999;
            unit[u].ordpar = 5;
            unit[u].batx = 7;
        }
        unit[rich::OWNRIDER].mount[0] = -1;
        com[rich::FAMOUSCOM].gems[1] = 77;
        std::memset(&com[rich::FAMOUSCOM], 0x5a, sizeof(comrec));
        highestunit = 0;
        highestcom = -1;
        s.setbytes(filed[road]);
        EXPECT_EQ(loadfor(s.f), 1);
        units[road].assign(unit.begin(), unit.begin() + rich::LASTUNIT + 1);
        coms[road].assign(com.begin(), com.begin() + rich::FAMOUSCOM + 1);
        highest[road][0] = highestunit;
        highest[road][1] = highestcom;
    }
    ASSERT_EQ(units[0].size(), units[1].size());
    for (size_t u = 0; u < units[0].size(); u++)
        EXPECT_EQ(0, std::memcmp(&units[0][u], &units[1][u], sizeof(unitrec))) << "unit " << u;
    for (size_t c = 0; c < coms[0].size(); c++)
        EXPECT_EQ(0, std::memcmp(&coms[0][c], &coms[1][c], sizeof(comrec))) << "commander " << c;
    EXPECT_EQ(highest[0][0], highest[1][0]);
    EXPECT_EQ(highest[0][1], highest[1][1]);
    EXPECT_EQ(unit[rich::OWNRIDER].mount[0], rich::OWNMOUNT) << "mount groups are rebuilt";
    EXPECT_EQ(com[rich::FAMOUSCOM].gems[1], 5);
    EXPECT_EQ(std::string(com[rich::FAMOUSCOM].name), std::string(COMNAMELEN - 1, 'q'));
    EXPECT_EQ(com[rich::FAMOUSCOM].squady[4], -128);
    EXPECT_EQ(com[rich::FAMOUSCOM].movearrow, 0) << "no file keeps it";
    // The file of the memory road holds its frame alone: the mark, an empty
    // unit list, an empty commander list and the check.
    EXPECT_EQ(filed[1], std::string("\x9d\x15\0\0\xff\xff\xff\xff\xff\xff\xff\xff", 12) +
                            filed[0].substr(filed[0].size() - 4));
}

// A whole record is written into its slot in place or through a copy of the
// slot copied back: over records and slots of random bytes (a few with a
// type, owner or master the loader refuses), both roads leave every slot
// byte for byte alike and say as often that sides changed.
TEST_F(tmpfix, AWholeRecordTakenInPlaceReadsAsThroughACopy)
{
    struct restoreroad {
        int soft = gfsoftrefuse;
        ~restoreroad()
        {
            takeinplaceplain = 0;
            gfsoftrefuse = soft;
        }
    } const restore;
    // A refused record is said and passed over, not the end of the test.
    gfsoftrefuse = 1;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    auto randomrec = [&next](unitrec &r) {
        auto *b = reinterpret_cast<unsigned char *>(&r);
        for (size_t i = 0; i < sizeof r; i++) b[i] = static_cast<unsigned char>(next());
    };
    for (int shape = 0; shape < 200; shape++) {
        SCOPED_TRACE(shape);
        unitrec slot, rec;
        randomrec(slot);
        randomrec(rec);
        // Most records read as the loader takes them; every tenth keeps its
        // random type, owner or master, which it refuses.
        if (shape % 10 != 3) {
            rec.mnr = static_cast<int16_t>(next() % 400);
            rec.owner = static_cast<int16_t>(next() % 500);
            rec.master = static_cast<int32_t>(next() % 1000) - 2;
        }
        const int u = 1 + shape % 7;
        unitrec after[2];
        uint32_t sides[2];
        for (const int plain : {0, 1}) {
            takeinplaceplain = plain;
            unit[u] = slot;
            const uint32_t before = unitsidegen;
            take_unit(u, rec, GET_FULL, -1);
            after[plain] = unit[u];
            sides[plain] = unitsidegen - before;
        }
        EXPECT_EQ(0, std::memcmp(&after[0], &after[1], sizeof(unitrec)));
        EXPECT_EQ(sides[0], sides[1]);
    }
}
