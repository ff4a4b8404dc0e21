// Every monster, site and row the independent garrisons, the named leaders
// and the throne guardians place must be found in the game's own data: a
// name the game looks up and misses would leave a garrison without its
// leader or its troops.
#include <gtest/gtest.h>

#include <string>

#include "world/tables/namefind.h"
#include "tests/data/builtin.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

namespace {

// Checks the loaded data tables from two sides: fixed lists of names and row numbers must lead to
// real rows, and a walk over the whole monster table checks that certain words in a name agree
// with the row's flags and size. Names go through the lookup functions, while numbers index the
// table directly. The tables are loaded once and shared by the tests, which only read them, so the
// tests can run in any order.
class GameGarrisons : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each one, so a
    // test that changed a row would leave the change for those after it. It must be static because
    // no fixture object exists yet at that point.
    static void SetUpTestSuite() { loadgamedata(); }
};

TEST_F(GameGarrisons, EveryTypeLookedUpByNameIsFound)
{
    // The order of the list has no effect on the result, and a repeated name would only repeat a
    // lookup.
    const char *const names[] = {
        "Adept of Pyriphlegeton", "Amber Clan Triton", "Animist", "Annunaki of Growth and Rebirth",
        "Annunaki of Love and War", "Annunaki of the Morning Star", "Annunaki of the Sky",
        "Annunaki of the Underworld", "Arch Druid", "Atavi Archer", "Atavi Chieftain", "Atavi Infantry",
        "Azure Initiate", "Azure Mage", "Bakemono Shaman", "Bane", "Barbarian Chief", "Barbarian Lord",
        "Bear Tribe Shaman", "Behemoth", "Bekryde Hunter", "Black Sorceress", "Black Witch", "Blood Guard",
        "Bloodhenge Druid", "Boar", "Bone Reader", "Bone Tribe Beast Hunter", "Bone Tribe Head Hunter",
        "Bone Tribe Hunter", "Burgmeister", "Burgmeister Guard", "Cataphract", "Caveman", "Caveman Champion",
        "Centaur Warrior", "Chimera", "Circle Master", "Clayman", "Cloud Mage", "Conjurer", "Crocodile", "Crusher",
        "Crystal Priestess", "Crystal Sorceress", "Cynocephalian Warrior", "Dark Vines", "Deepmere Militia", "Deer",
        "Deer Tribe Archer", "Deer Tribe Shaman", "Deer Tribe Warrior", "Demon Priest", "Divine Mummy", "Draconian",
        "Dreamwood Enchanter", "Dryad", "Dust Walker", "Earth Gnome", "Ekdromos", "Eternal Knight", "Ether Warrior",
        "Ettin", "Fall Bear", "Faydream Enchantress", "Fiend of Darkness", "Fire Drake", "Fire Snake", "Flagellant",
        "Flame Spirit", "Forest Troll", "Gana", "Garnet Priestess", "Garnet Sorceress", "Ghost", "Ghoul",
        "Gigante Hoplite", "Golem", "Great Mother", "Gryphon Rider", "Guhyaka", "Halmark Champion",
        "Halmark Crossbow", "Halmark Hero", "Halmark Militia", "Halmark Priest", "Harvester of Sorrows",
        "High Priest", "Hill Giant", "Hog Knight", "Horned Serpent", "Horse Tribe Cavalry", "Horse Tribe Chief",
        "Horticulturist", "Hydromancer", "Icarid", "Ice Drake", "Ice Druid", "Ichtyid", "Ichtyid Lord",
        "Ichtyid Shaman", "Ichtyid Warrior", "Illusionist", "Initiate of the Deep", "Ivy King", "Jade Maiden",
        "Jade Priestess", "Jade Sorceress", "Jaguar Tribe Priest", "Jaguar Tribe Slinger", "Jaguar Tribe Warrior",
        "Jigami", "Jotun Spearman", "Kappa Chief", "Kappa Mage", "Kithaironic Lion", "Knight", "Knight Commander",
        "Knight of the Chalice", "Kraken", "Kulullu", "Kulullu Commander", "Lamia", "Lamia Queen", "Lava-born",
        "Lava-born Commander", "Leocampus", "Lion Tribe Archer", "Lion Tribe Warrior", "Lion Tribe Witch Doctor",
        "Living Statue", "Lizard Warrior", "Longdead Horseman", "Longdead Legionnaire", "Lord of the Plague Wind",
        "Lore Master", "Maceman", "Manikin", "Manticore", "Markata Archer", "Merrow Chieftain", "Monolith",
        "Mound Fiend", "Necromancer", "Neter of Kings", "Nightmare Rider", "Onyx Priestess", "Onyx Sorceress",
        "Paladin", "Pale One", "Pale One Commander", "Pale One Soldier", "Pegasus Rider", "Phantasmal Warrior",
        "Pisacha", "Possessed Corpse", "Priest", "Pyromancer", "Raptor", "Sage", "Salamander", "Scorpion Beast",
        "Sea Dog", "Sea Father", "Sea King", "Sea Serpent", "Sea Troll", "Shade", "Shade Beast", "Shade Lord",
        "Shadow", "Shambler Thrall", "Shark Knight", "Shark Tribe Triton", "Shed", "Slave Mage", "Slave Troll",
        "Slave Warrior", "Sleeper", "Slinger", "Solar Serpent", "Sorcerer of the Sands", "Sorceress", "Spectral Mage",
        "Sphinx", "Spring Hawk", "Sprite", "Stone Monstra", "Storm Demon", "Swamp Drake", "Thrall", "Titan of Heaven",
        "Triton Commander", "Triton Guard", "Triton Trooper", "Troglodyte", "Troglodyte Lord", "Troll", "Troll King",
        "Troll Moose Knight", "Troll Seithberender", "Troll Shaman", "Turtle Tribe Triton", "Umu-apkallu", "Unfrozen",
        "Unfrozen Lord", "Unfrozen Mage", "Unfrozen Warrior", "Vaetti", "Vampire", "Veiled Enchantress", "Vine Man",
        "Vine Ogre", "Wailing Lady", "War Minotaur", "War Troll", "Warlord", "Warrior Illusion", "Watcher",
        "Whisperwood Enchantress", "Wight", "Will o' the Wisp", "Wind Master", "Winter Wolf", "Wizard of Dark Arts",
        "Wizard of Fire and Flame", "Wizard of Ice and Water", "Wizard of Many Colors",
        "Wizard of Storms and Thunder", "Wizard of the Earth", "Wizard of the Stars", "Wolf Tribe Archer",
        "Wolf Tribe Shaman", "Wolf Tribe Warrior", "Woodhenge Druid", "Woodland Spirit", "Woodsman",
        "Woodsman Blowpipe", "Wormwood Witch", "Wyrm", "Wyvern", "Yaksha", "Yakshini", "Yamabushi", "Yavana Archer",
        "Zotz",
    };
    for (const char *n : names) {
        const int m = findmonster(n);
        // A failed ASSERT leaves the whole test, so the first missing name hides any later ones.
        // Stopping here also keeps a number that is no row from being passed on to the next check.
        ASSERT_GT(m, 0) << n;
        // A positive number is not enough, as the row that marks the end of the table has one too.
        EXPECT_FALSE(ismonend(m)) << n;
    }
}

// Rows placed by number keep whatever name the data gives them, but must be
// there.
TEST_F(GameGarrisons, EveryTypePlacedByNumberExists)
{
    const int rows[] = {
        17, 18, 19, 20, 21, 24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 44, 45, 46, 47, 48, 49, 51,
        55, 59, 60, 82, 84, 139, 140, 150, 170, 174, 176, 178, 179, 188, 190, 191, 192, 193, 194, 195, 197, 206, 207,
        252, 279, 287, 289, 299, 302, 312, 317, 321, 332, 335, 339, 348, 351, 354, 357, 404, 437, 522, 573, 575, 576,
        625, 741, 1060, 1065, 1067, 1118, 1260, 1381, 1394, 1395, 1417, 1419, 1482, 1489, 1514, 1521, 1592, 1593,
        1639, 1684, 1749, 1750, 1756, 1758, 2131, 2163, 2172, 2505, 2801, 2903, 2904, 3111, 3118, 3182, 3184, 3185,
        3186, 3187, 3188, 3276, 3278, 3279, 3836, 3837, 3838, 3839,
    };
    // Each number is used as an index with no range check, so a number added to the list must be
    // below monstercap.
    for (int m : rows) {
        // An empty name means the row is not filled in; the end marker is ruled out separately.
        EXPECT_TRUE(monster[m].name[0] && !ismonend(m)) << m;
        EXPECT_GT(monster[m].hp, 0) << m;
    }
}

TEST_F(GameGarrisons, EverySiteOfANamedLeaderIsFound)
{
    const char *const names[] = {
        "Bolivar's Tower of Reflections", "Catacombs", "Cave of Dark Rites", "Cave of Ghouls", "Earthroot Tower",
        "Halls of the Dead", "Jungle Temple", "Mine of the Cyclops", "Starke's Ice Cave", "Surakid's Tower",
        "The Desert of Ptah", "The Doom Cloud", "The Holy Crypt of Anre", "The Iron Caverns", "The Primal Forest",
        "The Queen's Galley", "Troll Pit",
    };
    // The number found is not used any further, so EXPECT is enough and one run reports every
    // missing site.
    for (const char *n : names) EXPECT_GT(sitename2nr(n), 0) << n;
}

// Some rules read a type's kind from words in its name: the walking dead by
// their first word, trolls, tribesmen and barbarians by a word anywhere.
// Only types of that kind carry those words.
TEST_F(GameGarrisons, NamesTheRulesReadBelongToTheirKind)
{
    int dead = 0, trolls = 0;
    // Row 0 is left out. The capacity is tested before the end marker, so ismonend is never asked
    // about a row past the table.
    for (int m = 1; m < monstercap && !ismonend(m); m++) {
        const std::string n = monster[m].name;
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "Vacant Row 12" is skipped.
        if (n.empty() || n.rfind("Vacant Row", 0) == 0) continue;
        // Adds the row number and name to each failure in this pass, which is why the checks below
        // seldom print them.
        SCOPED_TRACE(std::to_string(m) + " " + n);
        // "Longdead Horseman" matches by its first word, but "Ghoul" must be the entire name, so a
        // longer name that starts with it is not counted here.
        if (n.rfind("Longdead", 0) == 0 || n.rfind("Soulless", 0) == 0 || n == "Ghoul") {
            EXPECT_TRUE(monster[m].flags & mf_undead);
            dead++;
        }
        // The word counts anywhere and with this capital: "War Troll", "Troll King" and "Troll
        // Moose Knight" are all held to these checks.
        if (n.find("Troll") != std::string::npos) {
            EXPECT_GE(monster[m].size, 4);
            EXPECT_FALSE(monster[m].flags & mf_undead);
            trolls++;
        }
        // Only these tribes are checked; "Wolf Tribe Warrior" passes through untouched.
        for (const char *w : {"Barbarian", "Jaguar Tribe", "Lion Tribe"})
            if (n.find(w) != std::string::npos) {
                EXPECT_EQ(monster[m].size, 2) << w;
                // The two flags are joined in one mask, so either of them alone fails the check.
                EXPECT_FALSE(monster[m].flags & (mf_undead | mf_animal)) << w;
            }
        // Words of peoples no built-in nation or garrison has.
        for (const char *w : {"Samurai", "Dai", "Ronin", "Huskarl", "Herse "})
            EXPECT_EQ(n.find(w), std::string::npos) << w;
        // Only the bare name is barred; a longer name containing the word passes.
        EXPECT_NE(n, "Dragon");
        if (n.find("Elemental") != std::string::npos) {
            // "Elemental" has nine letters, so this holds only when the name ends with it: in
            // "Fire Elemental", 14 letters long, it starts at 5, which is 14 - 9.
            EXPECT_EQ(n.rfind("Elemental"), n.size() - 9);
        }
    }
    // Without these minimum counts the test would also pass on an empty table, or if the name
    // matching above stopped finding anything.
    EXPECT_GT(dead, 60);
    EXPECT_GT(trolls, 8);
}

}  // namespace
