// The magic items of the game's own data: the rows the rules find by number
// and by name, and a forge that offers something on every path at every
// construction level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "world/tables/item.h"
#include "world/tables/itempick.h"
#include "tests/data/builtin.h"

namespace {

// Holds the item table to what the rest of the game expects of it: certain rows keep their
// numbers, certain names can be looked up, and the forgeable rows span all paths and levels. The
// suite loads the game data once, and its tests then read the shared global table without
// assigning to it, so they may run in any order. The scan over the whole table relies on the end
// row, while the name checks go through the lookup and then index the row it gives.
class GameItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadgamedata(); }
};

// The first pair with the key wins. A result of 0 means either that the key is absent or that its
// stored value is 0, and the row number is not range checked.
int64_t itemattr(int inr, int key)
{
    for (const itemattrpair &a : item[inr].attr) {
        // A key of 0 or below ends the list, so pairs behind it are never seen.
        if (a.key <= 0) break;
        if (a.key == key) return a.value;
    }
    return 0;
}

TEST_F(GameItems, RowsTheStartCheckFindsByNumber)
{
    const std::pair<int, const char *> rows[] = {
        {249, "Elemental Armor"}, {353, "Storm Spool"}, {467, "Tome of the Forgotten Masons"}, {507, "Greenstone Armor"}};
    for (auto [inr, name] : rows) EXPECT_STREQ(item[inr].name, name) << inr;
    // The table ends right behind the highest of them.
    EXPECT_TRUE(isitemend(508));
}

TEST_F(GameItems, EveryItemTheRulesNameExists)
{
    const char *names[] = {
        // fixed equipment of the great lords
        "Red Dragon Scale Mail", "Blue Dragon Scale Mail", "Green Dragon Scale Mail", "Halberd of Might",
        "Flail of Misfortune", "Pendant of Luck", "Fire in a Jar", "Blood Pendant", "Arcane Lens",
        "Sceptre of Authority", "Rune Smasher", "Robe of Missile Protection", "Crown of Lead", "Crown of Command",
        "Crown of the Whispering Dead", "Crown of Bones", "Girdle of Might", "Lodestone Amulet", "Wound Fend Amulet",
        "Storm Spool", "Burning Pearl", "Dancing Shield", "Ring of the Warrior",
        // wishes, food, arena
        "Enchanted Sword", "Staff of Storms", "Sword of Sharpness", "Enormous Cauldron of Broth", "Cornucopia",
        "Endless Bag of Wine", "Slave Collar", "Champion's Trident", "Champion's Gladius", "Golden Sandals",
        "Champion's Helmet", "Champion's Cuirass", "Champion's Medal", "Champion's Crown",
        // visitors, ghost fleet, wild hunt, the void eye
        "Wraith Sword", "Precious", "Greenstone Armor", "Cat Charm", "Faithful", "Storm Armor",
        "Blacksteel Kite Shield", "Horror Helmet", "Trueshot Longbow", "Boots of Quickness", "Ice Pebble Staff",
        "Bracers of Protection", "Rainbow Armor", "The Admiral's Sword", "Shield of the Accursed",
        "Amulet of Antimagic", "Star of Heroes", "Dancing Trident", "Flesh Eater", "Enchanted Shield", "Ring of Fire",
        "Knife of the Damned", "Eye Shield", "Fire Plate", "Lightning Rod", "Lightning Spear",
        "Weightless Scale Mail", "Enchanted Spear", "Wall Shaker", "Amulet of Resilience", "Eye of the Void",
        // the named independent leaders
        "Amulet of Missile Protection", "Astral Serpent", "Bane Blade", "Barkskin Amulet", "Bear Claw Talisman",
        "Berserker Pelt", "Blacksteel Full Plate", "Blacksteel Helmet", "Blacksteel Tower Shield", "Bone Armor",
        "Boots of Long Strides", "Boots of Stone", "Boots of the Messenger", "Carcator the Pocket Lich",
        "Champion's Skull", "Copper Plate", "Crown of Katafagus", "Crown of Ptah", "Crystal Heart", "Elf Bane",
        "Fenris' Pelt", "Fire Brand", "Flambeau", "Hammer of the Cyclops", "Hammer of the Mountains", "Herald Lance",
        "Horned Helmet", "Hydra Skin Armor", "Ice Mist Scimitar", "Ivy Crown", "Lead Shield",
        "Lightweight Scale Mail", "Marble Armor", "Midget Masher", "Rat Tail", "Raw Hide Shield", "Ring of Sorcery",
        "Robe of Invulnerability", "Robe of Shadows", "Robe of the Sea", "Robe of the Sorceress",
        "Scutata Volturnus", "Shortsword", "Skull Staff", "Snake Ring", "Spell Focus", "Summer Sword", "Sun Armor",
        "Sun Helmet", "Sun Shield", "Sun Sword", "Thorn Staff", "Totem Shield", "Vial of Frozen Tears",
        "Vine Shield", "Vine Whip", "Wave Breaker", "Weightless Tower Shield",
    };
    for (const char *n : names) {
        const int inr = itemname2nr(n);
        // Stops the test at the first missing name, because the number is used as an index next.
        ASSERT_GT(inr, 0) << n;
        EXPECT_EQ(std::string(item[inr].name), n);
    }
    // Arena prizes are marked as such and never forged.
    for (const char *n : {"Champion's Trident", "Champion's Crown", "Golden Sandals"}) {
        // These three names also stand in the list above, so a missing one has already ended the
        // test.
        const int inr = itemname2nr(n);
        EXPECT_EQ(itemattr(inr, 259), 1) << n;
        // Levels above 4 fall outside the range the forge test counts as forgeable.
        EXPECT_GT(item[inr].constlevel, 4) << n;
    }
}

TEST_F(GameItems, ForgeCoversEveryPathAtEveryLevel)
{
    std::map<int, std::set<int>> levels;  // path -> construction levels with items
    int forgeable = 0;
    // Row 0 is skipped, and the size bound is tested first so that a missing end row cannot run
    // the scan past the table.
    for (int i = 1; i < MAXITEMS && !isitemend(i); i++) {
        const itemrec &it = item[i];
        if (!it.name[0] || it.constlevel < 0 || it.constlevel > 4) continue;
        SCOPED_TRACE(it.name);
        forgeable++;
        // A path outside 0 to 8 would land under a key that the final loop never looks at.
        ASSERT_GE(it.mainpath, 0);
        ASSERT_LE(it.mainpath, 8);
        // An artifact asks a master; a level-0 piece any apprentice.
        EXPECT_GE(it.mainlevel, std::max(1, static_cast<int>(it.constlevel)));
        // With the lower bound, level 0 allows exactly 1, and level 4 allows 4 or 5.
        EXPECT_LE(it.mainlevel, it.constlevel + 1);
        EXPECT_GE(it.type, it_onehand);
        EXPECT_LE(it.type, it_barding);
        levels[it.mainpath].insert(it.constlevel);
    }
    // Covering 9 paths at 5 levels takes at least 45 items, so this floor asks for more than bare
    // coverage.
    EXPECT_GE(forgeable, 100);
    // Indexing the map creates an empty set for a path without items, which then fails the
    // comparison.
    for (int path = 0; path <= 8; path++)
        EXPECT_EQ(levels[path], (std::set<int>{0, 1, 2, 3, 4})) << "path " << path;
}

}  // namespace
