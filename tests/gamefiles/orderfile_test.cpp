// A nation's order file merged into the host's world: the nation's own
// orders are taken, everything else is read and dropped, and a broken file
// changes nothing at all.

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gamefiles/crc.h"
#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/passhash.h"
#include "recfix.h"
#include "richworld.h"
#include "runtime/binio.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "../runtime/scratchdir.h"

namespace {

using rich::HUMAN;
using rich::RIVAL;

// The low byte comes first and the sign bits carry over: 12545 is 0x3101 and gives 01 31 00 00,
// while -1 gives four ff bytes. Tests use it to compare or replace pieces of an order body.
std::string int32le(int32_t v)
{
    std::string b(4, 0);
    for (int k = 0; k < 4; k++)
        b[k] = (char)((v >> (8 * k)) & 0xff);
    return b;
}

// What a merge may touch of the world, to tell that a refused file touched
// nothing.
std::string worldprint()
{
    // Raw bytes are joined, so two prints match only if each sampled byte does. Records are taken
    // from their start up to the named member, and changes behind that point go unseen; for a unit
    // the byte at batstate still counts.
    std::string p;
    auto add = [&](const void *x, size_t n) { p.append((const char *)x, n); };
    for (int u = 0; u <= rich::LASTUNIT; u++)
        add(&unit[u], offsetof(unitrec, batstate) + 1);
    for (int c = 0; c <= 2; c++)
        add(&com[c], offsetof(comrec, keep));
    for (int l = 1; l <= 10; l++) {
        add(&land[l], offsetof(landrec, lhost));
        add(&landmap[l], sizeof(landmaprec));
    }
    // From here on only HUMAN's rows are sampled, the nation that merge() passes to get2hdata.
    add(&kingdom[HUMAN], offsetof(kingdomrec, hostval));
    add(&spellstuff[HUMAN], sizeof(spellstuffrec));
    add(spellbook[HUMAN], sizeof spellbook[HUMAN]);
    add(pmsg[HUMAN], sizeof pmsg[HUMAN]);
    add(pwnew[HUMAN], sizeof pwnew[HUMAN]);
    add(pwold[HUMAN], sizeof pwold[HUMAN]);
    return p;
}

// Plays both ends of an order file in one process. The client and the host share the same globals,
// so each side starts from rich::build(), and only the returned bytes carry anything from orders()
// to merge().
struct orderfix : testing::Test {
    scratchstream s;
    void SetUp() override
    {
        nocrashbox = 1;
        // The password tables are globals that outlive a test, so a change left by an earlier one
        // could end up in the next body written.
        memset(pwnew, 0, sizeof pwnew);
        memset(pwold, 0, sizeof pwold);
    }
    // The order body the nation's client writes after the edit.
    std::string orders(const std::function<void()> &edit, int nat = HUMAN)
    {
        rich::build();
        edit();
        // A fresh stream each time, since a shorter body written over a longer one would keep the
        // old tail.
        s.setbytes("");
        p2hd(nat, s.f);
        std::string b = s.bytes();
        // Wiped after writing, so that a password change found after a merge can only have come
        // from the file.
        memset(pwnew, 0, sizeof pwnew);
        memset(pwold, 0, sizeof pwold);
        return b;
    }
    // The host's world, then the merge of the bytes.
    int merge(const std::string &b, const std::function<void()> &hostedit = [] {})
    {
        rich::build();
        hostedit();
        // setbytes closes the old FILE and opens a new one, so s.f has to be read after this call;
        // a pointer saved earlier would be stale.
        s.setbytes(b);
        return get2hdata(HUMAN, s.f, 1);
    }
};

}  // namespace

TEST_F(orderfix, OnlyTheNationsOwnOrdersAreTaken)
{
    // The client function edits the sender's world, and check looks at the host's world after the
    // merge. An edit that is dropped shows as the value rich::build() gave the field.
    const struct {
        const char *what;
        std::function<void()> client;
        std::function<void()> check;
    } rows[] = {
        {"own commander's orders and units' squads",
         [] {
             // The host starts with order 3, argument 4 and squad -1, so all three values can only
             // come from the file.
             com[rich::OWNCOM].hostorder = 9;
             com[rich::OWNCOM].orderarg[0] = 55;
             unit[rich::OWNLIVE].squad = 3;
         },
         [] {
             EXPECT_EQ(com[rich::OWNCOM].hostorder, 9);
             EXPECT_EQ(com[rich::OWNCOM].orderarg[0], 55);
             EXPECT_EQ(unit[rich::OWNLIVE].squad, 3);
         }},
        {"another nation's unit",
         [] {
             // The sender claims the unit for itself. The host's own record still says RIVAL and
             // decides, so squad stays -1.
             unit[rich::RIVALHIDDEN].owner = HUMAN;
             unit[rich::RIVALHIDDEN].squad = 99;
         },
         [] {
             EXPECT_EQ(unit[rich::RIVALHIDDEN].owner, RIVAL);
             EXPECT_EQ(unit[rich::RIVALHIDDEN].squad, -1);
         }},
        {"another nation's commander",
         [] {
             // A commander belongs to a nation through its unit, so it is the unit's owner that is
             // forged here. The host's commander keeps order 3 and its name.
             unit[rich::RIVALLIVE].owner = HUMAN;
             com[rich::RIVALCOM].hostorder = 9;
             snprintf(com[rich::RIVALCOM].name, COMNAMELEN, "%s", "Stolen");
         },
         [] {
             EXPECT_EQ(com[rich::RIVALCOM].hostorder, 3);
             EXPECT_STREQ(com[rich::RIVALCOM].name, "Borun");
         }},
        {"another nation's province",
         [] {
             land[3].owner = HUMAN;
             land[3].ncomq = 1;
             land[3].comq[0] = 99;
         },
         [] {
             EXPECT_EQ(land[3].owner, RIVAL);
             EXPECT_EQ(land[3].ncomq, 0);
         }},
        {"own province: queue taken, geography kept",
         [] {
             // The queue and the other fields are changed in the same province, to show that the
             // choice is made per field. For province 1 the build gives terrain bit 1 (1 % 7), x
             // 10, neighbour 2 and population 100.
             land[1].ncomq = 1;
             land[1].comq[0] = 55;
             landmap[1].terrain = 0xffff;
             landmap[1].x = 999;
             landmap[1].nbr[0] = 9;
             land[1].scale[2] = 3;
             land[1].population = 5000;
         },
         [] {
             EXPECT_EQ(land[1].ncomq, 1);
             EXPECT_EQ(land[1].comq[0], 55);
             EXPECT_EQ(landmap[1].terrain, 1ull << 1);
             EXPECT_EQ(landmap[1].x, 10);
             EXPECT_EQ(landmap[1].nbr[0], 2);
             EXPECT_EQ(land[1].scale[2], 0);
             EXPECT_EQ(land[1].population, 100);
         }},
        {"handing the nation to the computer", [] { kingdom[HUMAN].controller = 2; },
         [] { EXPECT_EQ(kingdom[HUMAN].controller, 2); }},
        {"any other controller change", [] { kingdom[HUMAN].controller = 3; },
         [] { EXPECT_EQ(kingdom[HUMAN].controller, 1); }},
        {"hit points raised", [] { unit[rich::OWNLIVE].hp = 50; },
         [] { EXPECT_EQ(unit[rich::OWNLIVE].hp, 12); }},
        {"hit points lowered", [] { unit[rich::OWNLIVE].hp = 5; },
         [] { EXPECT_EQ(unit[rich::OWNLIVE].hp, 5); }},
        {"research: only the queue",
         [] {
             // HUMAN is 5, so the host's level is 5 and its points are 250, and both survive. Slot
             // 2 of the spellbook is the -1 that ends the list; the 13 written over it must not
             // lengthen the host's list.
             spellstuff[HUMAN].reslevel[1] = 99;
             spellstuff[HUMAN].respoints[1] = 9999;
             spellstuff[HUMAN].resqueue[0] = 4;
             spellbook[HUMAN][2] = 13;
             spellbook[HUMAN][3] = -1;
         },
         [] {
             EXPECT_EQ(spellstuff[HUMAN].reslevel[1], HUMAN);
             EXPECT_EQ(spellstuff[HUMAN].respoints[1], 50 * HUMAN);
             EXPECT_EQ(spellstuff[HUMAN].resqueue[0], 4);
             EXPECT_EQ(spellbook[HUMAN][2], -1);
         }},
        {"gold and items as written",
         [] {
             // The built values, 500 gold and item 12, give way to the file's.
             kingdom[HUMAN].gold = 1234;
             com[rich::OWNCOM].itemslot[0] = 99;
         },
         [] {
             EXPECT_EQ(kingdom[HUMAN].gold, 1234);
             EXPECT_EQ(com[rich::OWNCOM].itemslot[0], 99);
         }},
        {"a password change",
         [] {
             snprintf(pwold[HUMAN], PWCHANGELEN, "%s", "sesame");
             snprintf(pwnew[HUMAN], PWCHANGELEN, "%s", "open up");
         },
         [] {
             EXPECT_STREQ(pwold[HUMAN], "sesame");
             EXPECT_STREQ(pwnew[HUMAN], "open up");
         }},
        {"a player message",
         [] {
             // Slot 4 is used rather than 0 to show that a message keeps its place in the table.
             pmsg[HUMAN][4].to = RIVAL;
             pmsg[HUMAN][4].giftval = 30;
             snprintf(pmsg[HUMAN][4].text, MSGTEXTLEN, "%s", "Peace?");
         },
         [] {
             EXPECT_EQ(pmsg[HUMAN][4].to, RIVAL);
             EXPECT_EQ(pmsg[HUMAN][4].giftval, 30);
             EXPECT_STREQ(pmsg[HUMAN][4].text, "Peace?");
         }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        std::string b = orders(r.client);
        ASSERT_EQ(merge(b), 1);
        // A return of 1 is not enough: the reader must also stop exactly at the end, or it has
        // fallen out of step with the writer.
        EXPECT_EQ(s.pos(), (long)b.size());
        r.check();
    }
}

TEST_F(orderfix, NoPasswordChangeClearsAPendingOne)
{
    std::string b = orders([] {});
    // The body ends with the password byte and a four-byte check, so the fifth byte from the end
    // is the password byte; 0 means no change.
    EXPECT_EQ(b.substr(b.size() - 5, 1), std::string(1, '\0'));
    // The host holds a change from before the merge, and the file's 0 must empty it rather than
    // leave it standing.
    ASSERT_EQ(merge(b, [] { snprintf(pwnew[HUMAN], PWCHANGELEN, "%s", "stale"); }), 1);
    EXPECT_STREQ(pwnew[HUMAN], "");
}

TEST_F(orderfix, ANationWithoutProvincesWritesAnEmptyList)
{
    std::string b = orders([] {
        land[1].owner = 0;
        land[2].owner = 0;
    });
    // The province list comes first, each entry led by its index and the list closed by -1. With
    // no entries the body opens with ff ff ff ff, followed by the nation number, 05 00 00 00.
    EXPECT_EQ(b.substr(0, 8), int32le(-1) + int32le(HUMAN));
}

TEST_F(orderfix, ALongMessageIsCutAndTheFileStaysInStep)
{
    std::string b = orders([] {});
    scratchstream entry;
    // A message entry built by hand, in the order the reader expects: slot, recipient, a byte, an
    // int, then the text.
    wrint(0, entry.f);
    wrshort(RIVAL, entry.f);
    wrbyte(0, entry.f);
    wrint(0, entry.f);
    pcs(std::string(4000, 'w').c_str(), entry.f);
    // The message list is the last list: its -1, the password byte, the check.
    std::string crafted = b.substr(0, b.size() - 9) + entry.bytes() + b.substr(b.size() - 9);
    // Of 4000 characters 3499 are kept, but the rest must still be read past; otherwise the -1,
    // the password byte and the check would be looked for inside the text.
    ASSERT_EQ(merge(crafted), 1);
    EXPECT_EQ(strlen(pmsg[HUMAN][0].text), 3499u);
}

TEST_F(orderfix, ABrokenFileIsRefusedAndChangesNothing)
{
    // The good file holds real orders, so a merge that stored as it read and failed later would
    // leave a visible trace, such as order 9 in place of 3.
    std::string good = orders([] {
        com[rich::OWNCOM].hostorder = 9;
        land[1].ncomq = 1;
        land[1].comq[0] = 55;
        snprintf(pwnew[HUMAN], PWCHANGELEN, "%s", "x");
    });
    std::string tail = good.substr(good.size() - 9);
    // Complete and well formed, but written for ALLY while the merge runs for HUMAN.
    std::string ally = orders([] {}, rich::ALLY);
    // Each row breaks one thing and leaves the rest valid. The check is a fixed number, 12546, not
    // a sum over the body, so bytes can be put in before the tail without recomputing it.
    const struct { const char *what; std::string bytes; } rows[] = {
        {"cut to nothing", ""},
        {"cut after the first index", good.substr(0, 4)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"cut before the check", good.substr(0, good.size() - 3)},
        {"bad check", good.substr(0, good.size() - 4) + int32le(12545)},
        {"another nation's file", ally},
        {"message slot past the table",
         good.substr(0, good.size() - 9) + int32le(40) + std::string(20, '\0') + tail},
        {"unknown password block", good.substr(0, good.size() - 5) + "\x07" + int32le(12546)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        rich::build();
        // merge() builds the world again, so this print is comparable only because rich::build()
        // gives the same bytes each time.
        std::string before = worldprint();
        EXPECT_EQ(merge(r.bytes), 0);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary strings on
        // failure.
        EXPECT_TRUE(before == worldprint()) << "the world was changed";
    }
}

TEST_F(orderfix, SavedFileCarriesThePasswordAsEnteredAndItsChecksum)
{
    scratchdir d;
    // Must be set before saving, so that the file lands in the scratch folder.
    snprintf(savepath, sizeof savepath, "%s", d.path.c_str());
    rich::build();
    snprintf(nation[HUMAN].filestem, sizeof nation[HUMAN].filestem, "%s", "ulmar");
    com[rich::OWNCOM].hostorder = 9;
    save2hfile(HUMAN, "rivers", 3, 4242, 777, "sesame");
    std::string path = lastcreatedfile;
    EXPECT_EQ(checkcrc(path.c_str()), 1);

    // The host: world passwords are hashes; the order file's is checked
    // against it.
    rich::build();
    char stored[PWHASHLEN];
    // rich::build() leaves HUMAN's password in the clear, so the hash a host would hold is made
    // here.
    hashpassword("sesame", stored);
    int turnout = 0, turnkey = 0;
    char s1[HDRSTRLEN];
    // Game name, 4242 and turn 3 repeat what was saved. rfh reads the header and leaves the stream
    // at the body, where get2hdata carries on.
    FILE *f = rfh("rivers", 4242, 3, 0, HUMAN, &turnout, s1, 1, nullptr, &turnkey);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(turnkey, 777);
    EXPECT_STREQ(s1, "sesame");
    EXPECT_STREQ(lastheaderstr2, "") << "no master password in an order file";
    EXPECT_TRUE(checkpassword(stored, s1));
    EXPECT_EQ(get2hdata(HUMAN, f, 1), 1);
    fclose(f);
    // The rebuild above put the order back to 3, so 9 was read from the saved file.
    EXPECT_EQ(com[rich::OWNCOM].hostorder, 9);
}
