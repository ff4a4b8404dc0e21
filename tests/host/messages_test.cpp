// Delivery of player-to-player messages and gifts in the messages phase:
// letters, gold, items, gems and slaves, and the diplomatic notes with their
// changes of war level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "events/diplomacy/warlevel.h"
#include "host/nations/hostsettings.h"
#include "host/nations/messages.h"
#include "host/nations/validation.h"
#include "world/armies/hostorder.h"
#include "host/phases/phases.h"
#include "runtime/rng.h"
#include "tests/host/scenario.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"

using namespace scen;

namespace {

class Deliveries : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        clearpmsgs();
        remmsg(1, 1);
    }
    int send(int from, int to, int kind, int val, const char *text = "")
    {
        const int s = newpmsg(from, to);
        pmsg[from][s].giftkind = uint8_t(kind);
        pmsg[from][s].giftval = val;
        t2pmsg(from, s, "%s", text);
        return s;
    }
};

TEST_F(Deliveries, LettersAndGifts)
{
    const int gold = kingdom[OPEN].gold;
    send(HUMAN, OPEN, pm_letter, 0, "Hail, neighbour");
    send(HUMAN, OPEN, pm_gold, 120);
    send(HUMAN, OPEN, pm_gems + 4, 3);
    send(HUMAN, OPEN, pm_slaves, 7);
    host_messages();
    EXPECT_EQ(kingdom[OPEN].gold, gold + 120);
    EXPECT_EQ(kingdom[OPEN].gems[4], 3);
    EXPECT_EQ(kingdom[OPEN].gems[8], 7);
    const std::string m = messagesfor(OPEN);
    EXPECT_NE(m.find("A messenger has arrived from"), std::string::npos) << m;
    EXPECT_NE(m.find("Hail, neighbour"), std::string::npos);
    EXPECT_NE(m.find("We have received 120 gold from"), std::string::npos);
    EXPECT_NE(m.find("We have received 3 Astral gems from"), std::string::npos);
    EXPECT_NE(m.find("We have received 7 blood slaves from"), std::string::npos);
    EXPECT_EQ(messagesfor(HUMAN), "");
}

TEST_F(Deliveries, AnItemForAFullLaboratoryReplacesItsLastItem)
{
    for (int i = 0; i < LABITEMS; i++) kingdom[OPEN].labitem[i] = int16_t(1 + i % 5);
    send(HUMAN, OPEN, pm_item, 9);
    host_messages();
    EXPECT_EQ(kingdom[OPEN].labitem[LABITEMS - 1], 9);
    EXPECT_EQ(kingdom[OPEN].labitem[LABITEMS - 2], 1 + (LABITEMS - 2) % 5);
    EXPECT_NE(messagesfor(OPEN).find(std::string("We have received a magic ") + item[9].name),
              std::string::npos);
}

TEST_F(Deliveries, EveryoneAndAllies)
{
    kingdom[20].controller = 1;
    kingdom[20].nationnr = HUMAN;
    send(HUMAN, -2, pm_letter, 0, "To all");
    send(HUMAN, -3, pm_letter, 0, "To friends");
    host_messages();
    EXPECT_NE(messagesfor(HUMAN).find("To all"), std::string::npos);
    EXPECT_EQ(messagesfor(HUMAN).find("To friends"), std::string::npos);
    EXPECT_NE(messagesfor(OPEN).find("To all"), std::string::npos);
    EXPECT_EQ(messagesfor(OPEN).find("To friends"), std::string::npos);
    EXPECT_EQ(messagesfor(COMP), "");  // a computer nation gets no circular
    EXPECT_NE(messagesfor(20).find("To friends"), std::string::npos);
}

TEST_F(Deliveries, WarOnAPactShortensItToFourMoreMonths)
{
    setwarlevel(HUMAN, OPEN, WL_PACT);
    declarewar(HUMAN, OPEN);
    host_messages();
    EXPECT_EQ(rawwarlevel(HUMAN, OPEN), -4);
    EXPECT_EQ(rawwarlevel(OPEN, HUMAN), -4);
    int months = 0;
    while (rawwarlevel(HUMAN, OPEN) < 0 && months < 20) {
        expirenap();
        months++;
    }
    EXPECT_EQ(months, 4);
    EXPECT_EQ(rawwarlevel(HUMAN, OPEN), WL_AFTERPACT);
    // On an ordinary level only the note arrives.
    setwarlevel(HUMAN, COMP, 30);
    declarewar(HUMAN, COMP);
    host_messages();
    EXPECT_EQ(rawwarlevel(HUMAN, COMP), 30);
    bool note = false;
    for (int m = 0; m <= highmsg; m++)
        note |= msg[m].msgtype == 21 && msg[m].player == COMP && msg[m].val16 == HUMAN;
    EXPECT_TRUE(note);
}

TEST_F(Deliveries, ProposalAcceptance)
{
    proposenap(HUMAN, OPEN);
    host_messages();
    EXPECT_EQ(kingdom[HUMAN].kset1[OPEN], HERALD_SENT);
    EXPECT_EQ(freetoattack(HUMAN, OPEN), 0);
    EXPECT_NE(messagesfor(OPEN).find("A herald has arrived from"), std::string::npos);
    EXPECT_EQ(unansweredmissives(OPEN, 0), 1);
    clearpmsgs();
    acceptnap(OPEN, HUMAN);
    host_msgages();
    host_messages();
    EXPECT_EQ(rawwarlevel(OPEN, HUMAN), WL_PACT);
    EXPECT_EQ(rawwarlevel(HUMAN, OPEN), WL_PACT);
    EXPECT_NE(messagesfor(HUMAN).find("##EFF Non-aggression pact with"), std::string::npos);
}

TEST_F(Deliveries, ARefusalCostsOneProvinceOfDominion)
{
    // The refused nation (the receiver of the refusal) holds dominion in
    // its capital only.
    land[1].domnation = HUMAN;
    land[1].domstr = 4;
    land[2].owner = HUMAN;
    land[2].domnation = COMP;
    land[2].domstr = 2;
    declinenap(OPEN, HUMAN);
    setgamernd(5);
    host_messages();
    EXPECT_EQ(land[1].domstr, 3);
    EXPECT_EQ(land[2].domstr, 2);
    EXPECT_NE(messagesfor(HUMAN).find("##EFF Dominion -1"), std::string::npos);
    // A nation without dominion anywhere loses nothing.
    clearpmsgs();
    land[1].domnation = COMP;
    declinenap(OPEN, HUMAN);
    host_messages();
    EXPECT_EQ(land[1].domstr, 3);
}

}  // namespace

namespace {

// The validation phase enforces pacts by the game's diplomacy setting and
// refuses the proposals a nation left unanswered.
TEST_F(Deliveries, ValidationEnforcesPactsAndRefusesUnansweredProposals)
{
    const struct {
        int32_t flags;
        int wantlevel, wantorder, wantrefusal;
    } rows[] = {
        {0, WL_PACT, ho_defend, 1},               // binding: the order is cancelled
        {0x10000, WL_AFTERPACT, ho_pillage, 1},   // weak: the pact breaks
        {0x20000, WL_PACT, ho_pillage, 0},        // no diplomacy: nothing tested
    };
    for (const auto &r : rows) {
        SetUp();
        gameinfo.gameflags = r.flags;
        setwarlevel(HUMAN, OPEN, WL_PACT);
        // Pillage at home, a valid order, names its aim like a move.
        com[0].hostorder = ho_pillage;
        com[0].orderarg[0] = 2;  // next to HUMAN's capital, held by OPEN
        land[2].owner = land[2].fortowner = OPEN;
        const int m = newmsg(COMP, HUMAN, 20, 0);
        t2msg(m, "proposal");
        validatecomorders();
        EXPECT_EQ(rawwarlevel(HUMAN, OPEN), r.wantlevel) << r.flags;
        EXPECT_EQ(countpmsg(HUMAN, COMP, pm_decline), r.wantrefusal) << r.flags;
        EXPECT_EQ(com[0].hostorder, r.wantorder) << r.flags;
    }
}

}  // namespace

namespace {

// An order the commander may no longer carry out turns into Sneak while the
// order was a hidden one, else into Defend; its targets are cleared.
TEST_F(Deliveries, AnInvalidOrderBecomesSneakOrDefend)
{
    const struct {
        const char *what;
        int order, want;
    } rows[] = {
        {"assassinate without the skill", ho_assassinate, ho_hide},
        {"stir an uprising from home", ho_uprising, ho_hide},
        {"forge with no laboratory", ho_forge, ho_defend},
    };
    for (const auto &r : rows) {
        SetUp();
        land[1].lab = 0;
        com[0].hostorder = uint8_t(r.order);
        com[0].orderarg[0] = 2;
        com[0].orderarg[1] = 1;
        validatecomorders();
        EXPECT_EQ(com[0].hostorder, r.want) << r.what;
        EXPECT_EQ(com[0].orderarg[0], 0) << r.what;
        EXPECT_EQ(com[0].orderarg[1], 0) << r.what;
    }
}

}  // namespace
