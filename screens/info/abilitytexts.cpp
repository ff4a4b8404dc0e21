/*
 * Holds a fixed table that pairs ability numbers with the sentences explaining them, and a lookup
 * that finds one entry by binary search. The search relies on the table being sorted by ascending
 * number, so a new entry has to go in at its numeric place rather than at the end. The numbers
 * have gaps, so a failed lookup is a normal outcome. Texts are handed out as templates with their
 * placeholders still in them, and filling those in is left to the caller. The table is constant
 * and the lookup keeps no state, so calls can come in any order.
 */
#include "screens/info/abilitytexts.h"

#include <algorithm>

// In order of ability number. "@1" and "@2" stand for the numbers the
// ability's icon shows for the unit, "@s" for its word and "@f" for its
// number with one decimal.
const std::array<abilitytext, ABILITYTEXTS> abilitytexts = {{
    {5,
     "This being is undead. It is not alive as others are: spells and weapons made against the undead "
     "harm it, and it is led by commanders who can lead the dead."},
    {6,
     "This being frightens those who face it. Each combat round the enemies around it are struck by a "
     "fear of strength @1 plus six against their morale, over a wider area the greater the fear; those "
     "who fail lose heart and may rout."},
    {7,
     "This being is bleeding profusely. It loses hit points each combat round until it dies or the "
     "bleeding stops."},
    {8,
     "Wounds close by themselves: every combat round this being heals @1% of its maximum hit points. "
     "Lifeless constructs do not heal this way, and a homesick being away from its home does not "
     "regenerate at all."},
    {10,
     "This being radiates cold: in battle it lays frost around it, the more the colder the province "
     "and in snow. Its chill has a strength of @1."},
    {11,
     "This being radiates heat: in battle it lays heat around it, less of it in a cold province. Its "
     "heat has a strength of @1."},
    {12,
     "This unit has been blessed by its god and gains the blessings of its nation for the rest of the "
     "battle."},
    {14,
     "This being lives in the sea and cannot leave it. It can only move and fight in water provinces."},
    {15,
     "This being breathes water as easily as air. It can enter the sea and fight there without "
     "penalty."},
    {16, "This being can enter the sea and survive there, but it fights poorly underwater."},
    {17,
     "This unit is sacred to its nation's god. Priests can bless it in battle, and sacred troops need "
     "less upkeep within the nation's own dominion."},
    {18,
     "This unit has gained experience in battle. Each star of experience improves its attack, defence, "
     "precision and morale."},
    {19,
     "This being is cold blooded. It is slowed in cold provinces and during winter and fights better "
     "where it is warm."},
    {20, "This being is starving: it loses hit points and morale each month until it is fed."},
    {21,
     "This being is ethereal. Blows that are not magic pass through it three times in four; magic "
     "harms it as usual."},
    {23,
     "This being is the Pretender God of its nation. It spreads dominion, can be called back from "
     "death by the faithful, and if it falls the nation's hope of godhood may fall with it."},
    {24,
     "This unit is the Prophet of its nation's god. The Prophet is a more powerful priest than any "
     "other and strengthens the faith in the province where it stands."},
    {25,
     "This being is so large that it tramples smaller foes instead of striking them, crushing several "
     "enemies in a round."},
    {26,
     "This being can change its shape. It takes the form of a @s when the change is triggered."},
    {27,
     "This being is mindless. Its morale never wavers, so it neither routs nor cowers before awe, but "
     "it has no will of its own."},
    {28,
     "This being can fly. It flies over the battlefield to strike where it wishes and moves swiftly "
     "across the land."},
    {29,
     "This being bears a horror mark. Horrors from beyond are drawn to it and may come to claim it in "
     "battle."},
    {30,
     "This being is stealthy. It can move through hostile provinces unseen and can only be found by "
     "patrols stronger than its stealth of @1."},
    {31, "This being is unholy: holy magic and sacred weapons harm it more."},
    {33, "This being has been born twice: if it dies, it rises again once as an undead."},
    {34,
     "A ritual of returning has been cast on this being: if it dies, it returns to its home province."},
    {35,
     "An inner sun burns in this being: it glows with holy light and harms the undead around it."},
    {36,
     "This being is made of magic or bound by it. Magic that affects magic beings, such as dispelling "
     "and banishing, can harm it."},
    {38,
     "This being is not alive. Regeneration of the living does not heal it and disease cannot take "
     "hold of it."},
    {40,
     "Enemies hesitate to strike this being. Before each blow an attacker rolls its morale against an "
     "awe of @1 plus ten; one that fails cowers and loses the attack. Awe also stops those who would "
     "trample it."},
    {41,
     "This unit carries a standard. Its squad takes heart from it: the best standard in a squad, here "
     "@1, raises the squad's morale in battle."},
    {42,
     "A curse hangs over this being. Enemy blows that would only wound it are more likely to leave a "
     "lasting affliction, and the curse stays until it is lifted by magic."},
    {43, "This being needs no food and never starves, whatever the supplies of the province."},
    {45, "This being wields divine armaments that strike with holy power."},
    {47,
     "The weapons of this being are astral: they ignore armour of the mundane world and can harm "
     "spirits."},
    {48, "The equipment of this unit is rusty: its weapons and armour are weakened."},
    {49, "The armour of this unit is damaged and protects less than it should."},
    {50,
     "Missiles shot by this unit burst into flames. Each missile weapon that can take fire deals 8 "
     "extra armour piercing fire damage on a hit."},
    {51,
     "This being is a master of illusions. Its spells and glamours deceive the enemy, and it is hard "
     "to pick out from its false images."},
    {52, "This being is lucky. Many of the blows that would hit it miss by chance."},
    {53,
     "This being has turned into mist. A blow loses 25 points of its damage against it, though at "
     "least one point gets through. A magic blow, or any blow of more than 25 damage, scatters the "
     "mist and ends the form."},
    {54, "This being is paralyzed and cannot act for @1 more combat rounds."},
    {57,
     "This being is a demon. Holy powers harm it, banishing magic can send it back, and it is led by "
     "those who command the infernal."},
    {58,
     "The body of this being holds an electric charge. The first to strike it in melee takes a "
     "discharge of 20 armour negating shock damage, and the discharge hurts this being too; the charge "
     "is then spent."},
    {59,
     "This being is wrapped in fire. Everyone who strikes it in melee takes @1 armour piercing fire "
     "damage, less the length of the weapon used. Only the underwater part of the shield burns an "
     "attacker standing in the sea."},
    {60,
     "An astral shield guards this being. Those who strike it in melee may be paralyzed unless they "
     "resist with their magic resistance; long weapons keep the attacker farther from the shield."},
    {61,
     "Wounds of this being never heal on their own; only magic can restore its lost hit points."},
    {62,
     "This being goes berserk when it is wounded. While berserk it gains @1 to attack, strength and "
     "morale, but it loses defence and cannot retreat."},
    {63,
     "This being has gone berserk. It fights with @1 more attack, strength and morale, but its defence "
     "suffers and it will not flee."},
    {66,
     "This being is stunned: its defence is only a quarter of what it should be until it recovers."},
    {68,
     "Those who harm this being may have the harm turned back: unless the attacker resists a strength "
     "of @1 with its magic resistance, the whole blow strikes the attacker instead."},
    {69,
     "This mage is skilled at summoning. Summoned creatures come in greater numbers, as if the caster "
     "were @1 levels stronger."},
    {70, "An air shield guards this being. Missiles aimed at it are turned aside by the wind."},
    {71,
     "This being is at home in wastelands. It crosses them without hindrance and suffers no penalty "
     "there."},
    {72,
     "This being is at home in the mountains. It crosses them without hindrance and suffers no penalty "
     "there."},
    {73,
     "This being is at home in forests. It crosses them without hindrance and suffers no penalty "
     "there."},
    {74,
     "This being is at home in swamps. It crosses them without hindrance and suffers no penalty there."},
    {77,
     "Fate protects this being: the first blow that would harm it in a battle is turned aside."},
    {78,
     "The curse of stones lies on this being: every spell it casts tires it far more than usual."},
    {79,
     "This being is wrapped in banefire. Everyone who strikes it in melee takes @1 armour piercing "
     "damage, less the length of the weapon used, and the decaying fire may cling to the attacker."},
    {81,
     "This unit is skilled at sieges: it adds ten times @1 to its army's strength in storming and "
     "besieging a fortress."},
    {82,
     "This unit is a skilled pillager: it adds ten times @1 to its strength when the army pillages a "
     "province."},
    {83,
     "This being recovers quickly. Its lasting wounds may heal over time, and it shakes off weariness "
     "faster than others."},
    {84,
     "This priest is an inquisitor. Its sermons root out heresy and help keep the faith in its "
     "province."},
    {85,
     "This commander can carry an army across the sea. Each size point of the army needs a point of "
     "sailing capacity, and no unit larger than the greatest size may come along."},
    {86,
     "This being is an animal. Animal-taming powers affect it, and it cannot use magic items meant for "
     "the wise."},
    {87,
     "This unit finds food: its own need for supplies falls by three for each of its @1 points, and "
     "what it gathers beyond its needs feeds the rest of the army."},
    {88,
     "This unit strengthens the defence of a castle it helps to hold: five for each of its @1 points."},
    {89, "This smith works efficiently: magic items forged by this unit cost @1% fewer gems."},
    {90, "This unit is a good patroller: it adds twenty times @1 to its patrol strength."},
    {91,
     "Bad luck dogs this being in battle: half the time it is attacked, its defence falls by a roll of "
     "a die of six. The curse wears off after some rounds."},
    {92,
     "This being is truly ethereal. Blows that are not magic pass through it three times in four, and "
     "any blow, magic or not, may pass through it as well."},
    {93, "This being is a dragon master. Dragons it leads are stronger by @1."},
    {94, "This being is insane. Each month there is a chance of @1% that it ignores its orders."},
    {95,
     "This being can seduce enemy commanders. A seduced commander deserts to this unit's nation unless "
     "it resists with its morale."},
    {96,
     "This being sees in darkness: the darkness penalty it would suffer in battle is reduced by @1%."},
    {97,
     "This being is blind. It does not rely on sight, so darkness and blinding effects do not trouble "
     "it."},
    {98, "This being is decaying. It loses hit points every month and will finally rot away."},
    {100,
     "The magic of this place overloads this being. It has trouble acting here until it leaves."},
    {101,
     "This being exudes poison: in battle it lays clouds of poison around it, more of them the "
     "stronger the poison (@1)."},
    {102,
     "This being turns its foes to stone. Those it touches must resist with their magic resistance or "
     "become petrified, a strength of @1."},
    {103, "This being draws strength from the spring: its powers grow by @1 while it is spring."},
    {104, "This being draws strength from the summer: its powers grow by @1 while it is summer."},
    {105, "This being draws strength from the autumn: its powers grow by @1 while it is autumn."},
    {106, "This being draws strength from the winter: its powers grow by @1 while it is winter."},
    {107,
     "The body of this being is covered in moss. Three blows in four lose up to 15 points of damage in "
     "the moss, and a blow that tears the moss away bursts it into a cloud of poison."},
    {111, "This being eats far more than its size would need: @1 more supplies each month."},
    {112,
     "This being is a heretic. It spreads doubt wherever it goes and lowers the dominion of other gods "
     "by @1 each month."},
    {113,
     "The fire magic of this being grows in heat: it gains @1 magic power in hot provinces and loses "
     "it in cold ones."},
    {114,
     "The cold magic of this being grows in the cold: it gains @1 magic power in cold provinces and "
     "loses it in hot ones."},
    {115,
     "This being thrives in darkness: in darkness it gains @1 to attack and defence, in brightness it "
     "loses as much."},
    {116,
     "The body of this being is covered in poison barbs. Everyone who strikes it with a short weapon "
     "or bare hands takes @1 poison damage."},
    {117,
     "This commander tends the wounds of its army. Each month up to @1 units of the army heal their "
     "lasting wounds."},
    {118, "This being foretells fortune. The fortune of its province improves by @1 each month."},
    {119, "This being grows in storms: during a storm it gains @1 to its magic power."},
    {120, "This being commands plants. Its ivy magic strengthens by @1."},
    {121,
     "This being shakes off weariness quickly: each combat round it recovers @1 more fatigue than "
     "others."},
    {122, "This being tires itself: each combat round it recovers @1 less fatigue than others."},
    {123,
     "This being reaps the living: every month a part of the population of its province dies, at a "
     "rate of @1."},
    {124,
     "This being carries a plague: in battle it lays clouds of disease around it, more of them the "
     "stronger the plague (@1)."},
    {125, "This being is diseased: it loses hit points every month and gets further afflictions."},
    {126,
     "Animals hesitate to strike this being: an animal must win a roll of its morale against an awe of "
     "@1 plus ten or lose its attack."},
    {127,
     "Sacred enemies hesitate to strike this being: a sacred attacker must win a roll of its morale "
     "against an awe of @1 plus ten or lose its attack."},
    {128,
     "This unit is a trained assassin. It can seek out and kill an enemy commander in a province, "
     "fighting with an assassin's skill of @1."},
    {129,
     "This unit is a spy. It can enter enemy provinces unseen and reports what it finds there."},
    {130,
     "The soul of this being has been shattered. Each month there is a chance of @1% that it forgets "
     "its orders and does as its broken mind wills."},
    {131, "Slashing attacks against this being do only half damage."},
    {132, "Blunt attacks against this being do only half damage."},
    {133, "Piercing attacks against this being do only half damage."},
    {141,
     "This mage inspires other researchers in its province: their research is increased by @1."},
    {142, "This unit collects taxes. The income of its province is increased."},
    {143, "This unit collects gems. It finds magic gems in its province every month."},
    {144,
     "This commander organizes the defence of its province: the province defence is increased by @1."},
    {145, "This being is protected against ice: cold damage against it is reduced."},
    {146,
     "This mage researches undisturbed: its research is not lowered by the magic scale of the "
     "province."},
    {147,
     "This commander heals the lasting wounds of the troops around it: each month up to @1 units with "
     "afflictions may be healed."},
    {148,
     "This healer cures disease in its army: each month up to @1 diseased units may be healed."},
    {149,
     "This being grinds disease into nothing: up to @1 diseased units around it lose their disease "
     "each month."},
    {150,
     "This priest brings back the fallen: each month up to @1 dead units of its nation may return."},
    {151,
     "This unit is a master smith. It forges magic items as if its magic paths were @1 levels higher "
     "for the gem cost."},
    {152,
     "This being fights well in tight formations. It gains @1 to its skills when fighting beside "
     "others of its kind."},
    {153,
     "This unit is undisciplined. It counts for only half in storming a castle and in patrols, and it "
     "is hard to keep in order without a commander who can rein it in."},
    {154,
     "This commander is an inspiration to its troops. Units it leads have their morale raised by @1."},
    {155, "This commander is a beastmaster. Animals it leads have their morale raised by @1."},
    {156,
     "This commander can give water breathing to its army: units of a total size of @1 can follow it "
     "under the sea."},
    {157, "This mage is a skilled researcher: it adds @1 to its research each month."},
    {158,
     "This commander casts a spell by its own nature: it knows the spell @1 without having researched "
     "it."},
    {159,
     "This being has a void sanity of @1. It resists the madness from beyond the void and can "
     "withstand horrors."},
    {160, "This being swallows its smaller foes when it tramples them."},
    {161, "This being has been shrunken by magic. Its size is smaller than its kind's."},
    {162, "This being has been enlarged by magic. Its size is greater than its kind's."},
    {163, "This commander is a taskmaster: slaves and weak troops it leads gain @1 morale."},
    {164,
     "Blows against this being lose @1 points of their damage, unless they come from magic weapons or "
     "pierce armour in a way that ignores such protection."},
    {165,
     "This being is a disciple of a Pretender God of its team. It spreads its master's faith and "
     "shares in its dominion."},
    {166,
     "A protective force surrounds this being: half of the blows it takes lose @1 points of damage "
     "(half as much against armour piercing blows, nothing against armour negating ones)."},
    {167, "This being slays the people of its province: each month about @1 inhabitants die."},
    {168, "This being eats flesh. It feeds on the dead and the living when supplies run short."},
    {169, "This being is enraged: it attacks the nearest foe without thinking of its orders."},
    {170, "This being is confused: it may strike friend and foe alike."},
    {171, "This being breathes water. It can go under the sea and fight there."},
    {172,
     "This being spreads a mind slime: each combat round the minds of those within an area of @s are "
     "dulled unless they resist with their magic resistance."},
    {173,
     "This being reforms when slain: there is a @1% chance that it comes back to life after its death."},
    {174,
     "This being floats above the ground. It crosses swamps and rivers without hindrance and is not "
     "slowed by boggy ground."},
    {175, "This being has fool's luck: blows that should hit it miss by sheer chance."},
    {176, "This mage is a poor researcher: its research is reduced by @1 each month."},
    {177, "This being's strength has been stolen: it has @1 less strength than it should have."},
    {178,
     "This being raises the dead: up to @1 corpses rise each month as undead under its command."},
    {179,
     "This being is a slave. It can be sacrificed in blood rituals and is worth little in battle."},
    {180,
     "This being brings good fortune to its province: the province's luck is raised by @1 each month."},
    {181,
     "This being brings misfortune to its province: the province's luck is lowered by @1 each month."},
    {182, "This being adds @1 to the resources of its province."},
    {183, "This being stirs up unrest: the unrest of its province grows by @f each month."},
    {184,
     "This unit is a bodyguard. It guards its commander against assassins with a strength of @1."},
    {185,
     "Those who strike this being may be covered in slime and slowed by it; the slime's strength is "
     "@1."},
    {186, "This being sings elegies for the dead: it adds @1 to the death magic of its province."},
    {187,
     "The blood of this being cries for vengeance: unless the attacker resists a strength of @1 with "
     "its magic resistance, it takes the same damage it dealt."},
    {188, "This being carries a death curse: whoever slays it is cursed."},
    {189, "This being can teleport: it moves to any province in one step instead of walking."},
    {190,
     "This being draws power from chaos: in a turbulent province it gains @1 to its magic power."},
    {191, "This being cannot cross rivers. It must find a bridge or a ford, or another way around."},
    {192, "This mage can search for blood slaves: it finds up to @1 blood slaves each month."},
    {193,
     "This being longs for its home. Each month away from its home province it loses @1% of its hit "
     "points, and while away it does not regenerate."},
    {194, "This being cultivates pearls: it produces @1 astral pearls each month."},
    {195, "This mage is an adept cross breeder: its breeding rituals yield @1 more creatures."},
    {196, "This being grows in magic: where the magic scale is strong it gains @1 magic power."},
    {197, "This priest is an adept sacrificer: its blood sacrifices give @1 more blood slaves."},
    {198, "This mage is an alchemist: it transmutes gems with @1% less loss."},
    {199, "This priest has divine insights: its holy research is improved."},
    {201,
     "This being is surrounded by an aura of reality. Each combat round illusions and glamoured beings "
     "around it are struck, a strength of @1 against their magic resistance."},
    {202, "This being calms the people: the unrest of its province falls by @f each month."},
    {203, "This smith is skilled at forging: items forged by it cost @1 fewer gems."},
    {204, "This being recruits from chaos: @1 followers join it in turbulent provinces."},
    {205,
     "This mage raises more dead: @1 more undead rise with its spells and @2 more with its rituals."},
    {206, "This unit is a poor patroller: the strength of patrols in its province changes by @1."},
    {207,
     "The body of this being is liquid. Blows splash through it harmlessly and only magic harms it "
     "fully."},
    {208, "While underwater this being heals @1% of its maximum hit points every combat round."},
    {210, "This being generates magic gems: it produces @s each month."},
    {211, "This mage is a master of rituals: its rituals cost @1 fewer gems."},
    {212, "This being makes gold: it adds @1 gold to the treasury each month."},
    {213,
     "This being is overcharged with power. Everyone who strikes it is shocked with a strength of @1."},
    {214, "This being scales walls: it climbs over the walls of a besieged fortress."},
    {215, "This being recruits the dead: @1 undead join it each month."},
    {216,
     "This being grows in death: in a province with a strong death scale it gains @1 magic power."},
    {217, "This being is immune to storms: it is not harmed by lightning from the sky."},
    {218, "This smith forges with ice: items of cold forged by it cost @1 fewer gems."},
    {219,
     "This being fights with many weapons: it suffers @1 less penalty from wielding several weapons."},
    {220,
     "This being is the slave of a communion: it lends its magic power to the master of the communion."},
    {221,
     "This being is the master of a communion: it draws magic power from the slaves of the communion."},
    {222, "The presence of this being is tainted: those around it are harmed by the taint."},
    {223, "This being spreads order in its province: the order scale moves by one each month."},
    {224, "This being spreads chaos in its province: the turmoil scale moves by one each month."},
    {225,
     "This being spreads productivity in its province: the productivity scale moves by one each month."},
    {226, "This being spreads laziness in its province: the sloth scale moves by one each month."},
    {227, "This being spreads heat in its province: the heat scale moves by one each month."},
    {228, "This being spreads cold in its province: the cold scale moves by one each month."},
    {229, "This being spreads growth in its province: the growth scale moves by one each month."},
    {230, "This being spreads death in its province: the death scale moves by one each month."},
    {231, "This being spreads fortune in its province: the luck scale moves by one each month."},
    {232,
     "This being spreads misfortune in its province: the misfortune scale moves by one each month."},
    {233, "This being spreads magic in its province: the magic scale moves by one each month."},
    {234, "This being spreads drain in its province: the drain scale moves by one each month."},
    {235,
     "The body of this being splashes acid over those who strike it: an attacker takes up to @1 armour "
     "piercing acid damage, three less for each step of its weapon's length."},
    {236,
     "This being seduces in dreams: it can lure enemy commanders to its side while they sleep."},
    {237, "This being resists disease: the chance that it falls ill is lowered by @1%."},
    {238,
     "This being spreads its god's dominion: it adds @1 to the dominion of its province each month."},
    {239, "This being mummifies the dead: corpses in its province are preserved as mummies."},
    {240,
     "The skin of this being is poisonous. Those who touch it with bare hands, claws or teeth take @1 "
     "poison damage."},
    {244, "The weapon of this unit is damaged and deals less damage."},
    {245, "The armour of this unit is broken and protects only half as well."},
    {246,
     "This mage is a philosopher: it adds @1 to its research each month when the province is lazy."},
    {247, "This being grows in sloth: in a lazy province it gains @1 magic power."},
    {248,
     "This commander controls a slave vessel, a body through which it acts on the battlefield."},
    {249, "This being is a slave vessel: its will belongs to its master."},
    {250, "This being can blink: it moves short distances on the battlefield in an instant."},
    {251, "The weapons of this being are poisoned: every wound deals @1 extra poison damage."},
    {252, "The weapons of this being burn: every hit deals @1 extra armour piercing fire damage."},
    {253,
     "The weapons of this being thunder: every hit deals @1 armour negating shock damage and tires the "
     "target."},
    {254, "The weapons of this being are frozen: every hit deals @1 extra cold damage."},
    {255,
     "The weapons of this being are unnaturally sharp: they cut through armour as though it were half "
     "as thick."},
    {256,
     "The weapons of this being are magic: they strike ethereal beings and resist being damaged."},
    {257, "The weapons of this being wither: every wound ages its victim."},
    {258,
     "The weapons of this being carry death: every hit deals @1 armour negating damage that magic "
     "resistance can turn aside."},
    {259,
     "The weapons of this being shine with sunlight: every hit deals @1 extra armour piercing damage "
     "to undead and demons."},
    {260, "The weapons of this being are unholy: they deal extra damage to sacred beings."},
    {261, "The shield of this unit is damaged and protects less than it should."},
    {262, "The shield of this unit is broken and protects only half as well."},
    {263,
     "This warrior bears a magic bear tattoo. When the tattoos are awakened in battle it gives @1 more "
     "strength."},
    {264, "The magic bear tattoo of this warrior is awakened: it fights with @1 more strength."},
    {265,
     "This warrior bears a magic horse tattoo. When the tattoos are awakened in battle it gives @1 "
     "more defence."},
    {266, "The magic horse tattoo of this warrior is awakened: it defends with @1 more skill."},
    {267,
     "This warrior bears a magic wolf tattoo. When the tattoos are awakened in battle it gives @1 more "
     "attack."},
    {268, "The magic wolf tattoo of this warrior is awakened: it attacks with @1 more skill."},
    {269,
     "This warrior bears a magic boar tattoo. When the tattoos are awakened in battle blows lose @1 "
     "plus ten points of their damage against it, as with invulnerability."},
    {270,
     "The magic boar tattoo of this warrior is awakened: blows lose @1 plus ten points of their damage "
     "against it, as with invulnerability."},
    {271,
     "This warrior bears a magic snake tattoo. When the tattoos are awakened in battle it gives @1 "
     "more magic resistance."},
    {272, "The magic snake tattoo of this warrior is awakened: it resists magic with @1 more."},
    {273, "Astral fetters bind this being: it cannot move freely and has trouble acting."},
    {274, "This being is quickened: it acts twice as often in battle as others of its kind."},
    {278,
     "This being swims. It can cross rivers and coastal waters, although it cannot live in the deep "
     "sea."},
    {279,
     "This being is hard to surround: the penalty it suffers for being attacked from many sides is "
     "lowered by @1."},
    {280, "This being disturbs other researchers in its province: their research changes by @1."},
    {282, "This being is asleep and cannot act until it is woken."},
    {283, "This being is entangled in a net and must break free before it can act."},
    {284,
     "This being spreads an aura of sleep. Each combat round those around it fall asleep unless they "
     "resist a strength of @1 with their magic resistance."},
    {285,
     "This mage is used to casting in the heat of battle: spells cast in combat tire it half as much "
     "as others."},
    {287,
     "This being moves over snow and ice as easily as over firm ground; cold provinces do not slow it."},
    {288, "The body of this being is a swarm of small creatures. Blows hurt only a few of them."},
    {289, "This unit is a mason: it helps to build fortresses faster."},
    {290,
     "A curse of drought dries this being out in battle. Each round it may shake the curse off with "
     "its magic resistance."},
    {292,
     "This being fights poorly in formations: its skills change by @1 when it is crowded by its "
     "fellows."},
    {293,
     "This being is swift and can act earlier in each round. Its combat speed is changed by @1."},
    {294, "This being calls creatures to its side where its god's dominion is strong."},
    {295, "This being summons creatures to its side every month."},
    {296,
     "This being weaves the threads of fate. Those who strike it may find their luck cursed, unless "
     "they resist a strength of @1 with their magic resistance."},
    {297,
     "A surge of blood rages in this being: its blood magic is stronger by @1 during the battle."},
    {298,
     "This being shines like the sun. Under an open sky on land an attacker must win a roll of its "
     "morale against an awe of @1 plus ten or lose its attack; rain, snow and fog weaken the light, "
     "and darkness puts it out."},
    {299, "This being is slowed: it acts only half as often in battle as it should."},
    {300,
     "This being sees the spirits and true forms of things. It perceives invisible beings and sees "
     "through illusions."},
    {301,
     "This being cannot be seen. Enemies have trouble finding and striking it, and it moves unnoticed "
     "through hostile lands."},
    {305, "This being is an unbound servant: it follows no commander's orders."},
    {306,
     "This being is partly of the dead and partly of the infernal realms. Spells that harm undead and "
     "demons work on it as well."},
    {307, "This being is partly a magic being: some magic that harms magic beings affects it."},
    {308, "This mage sings its spells: its song strengthens the magic of those around it."},
    {309,
     "This mage researches best in its own magic path: it learns more when studying the path it is "
     "attuned to."},
    {310, "This being summons oni: @1 of them answer its call each month."},
    {311, "This being is part of a trinity: it is stronger together with its two counterparts."},
    {312,
     "This being draws power from the turning of the year: in the first month of every season it has "
     "@1 more attack, defence and strength."},
    {313,
     "Those who strike this being may be struck blind, unless they resist a strength of @1 with their "
     "magic resistance."},
    {314,
     "This priest can raise the dead with prayers: corpses in its province rise under its command."},
    {315, "This being cannot be changed into another shape by magic."},
    {316, "This being is stupid. It does not understand complicated orders."},
    {317, "A phoenix pyre burns on this being: when it dies, it rises again from the flames."},
    {318,
     "This being cannot be stunned: blows and spells that would stun it leave it acting as before."},
    {319,
     "The blood of this being is bound to its nation's blood magic: it shares its fate with others of "
     "the bond."},
    {320,
     "This being resists afflictions: wounds that would leave a lasting mark are avoided with a chance "
     "of @1%."},
    {321, "This unit can be promoted: after enough experience it becomes a stronger kind of being."},
    {322, "This unit is a skirmisher. It keeps its distance from the enemy and harasses from afar."},
    {323,
     "This nation's troops sail in dark vessels: they can cross the sea between coastal provinces."},
    {324, "This being collects carcasses: it gathers @1 corpses each month."},
    {325, "The helmet of this unit is damaged and protects less than it should."},
    {326, "The helmet of this unit is broken and protects only half as well."},
    {327,
     "This immortal returns in spring. When it is slain it reforms at the next turn of the season "
     "instead of after some months."},
    {328, "This being can guide others along the river of the dead: it takes @1 units with it."},
    {329, "This unit can be promoted in a laboratory to a stronger kind of being."},
    {330,
     "This being recruits in the mountains: @1 followers join it each month in mountain provinces."},
    {331, "The land itself weighs on this being: it is encumbered by @1 in battle."},
    {332, "This being will be reborn: if it dies, it returns in a new body."},
    {333, "This priest trains new troops at its temple: the recruits of its temple grow stronger."},
    {334, "This commander rules over heathen tribes: @1 tribal warriors join it each month."},
    {335, "This being takes slaves from its victims."},
    {336, "The enemy cannot see this army clearly: its size is hidden behind a veil of @1."},
    {337,
     "This being is unseen by its enemies until it strikes: it can move and hide as though it were "
     "stealthy."},
    {338, "Weapons of iron bite deeper into this being: each hit with iron deals @1 extra damage."},
    {339,
     "This being corrupts enemy commanders. Those it reaches may be turned against their own nation."},
    {340, "This being is caught in a web and must break free before it can act."},
    {341, "This being grows in its god's dominion: in friendly dominion it gains @1 magic power."},
    {342,
     "This healer cures disease: each month up to @1 diseased units in its province are healed."},
    {343, "This being calls allies to its side every month."},
    {344, "Salt burns this being: it takes @1 damage whenever it crosses or is struck by salt."},
    {346,
     "This creature is too large and proud to follow a small leader: it can only be led by a commander "
     "of size @1 or larger."},
    {347,
     "Those who strike this being may be cursed: an attacker must resist a curse of strength @1 with "
     "its magic resistance."},
    {348, "The outline of this being is blurred. Attacks against it miss more often."},
    {349,
     "The image of this being is displaced from where it really stands. Most attacks aimed at it "
     "strike empty air."},
    {350, "This being is clumsy: it fights worse with several weapons."},
    {351,
     "This being sees through illusions: glamour and false shapes do not fool it, and it can see "
     "invisible beings."},
    {352,
     "Missiles shot by this unit are poisoned. Each missile that wounds its target deals 5 extra "
     "armour negating poison damage."},
    {353,
     "Righteous wrath fills this being: it fights with @1 more strength and morale during the battle."},
    {354,
     "The weapons of this being drain life: every hit drains @1 hit points from its victim, which heal "
     "the wielder."},
    {355,
     "The weapons of this being drip with acid: every hit deals @1 extra armour piercing acid damage "
     "and eats away at armour."},
    {356, "The weapons of this being slow: those wounded by them act more slowly."},
    {357, "The weapons of this being are frozen: every hit chills the target."},
    {359,
     "The blood of this being is enchanted: it draws on its own life to heal, regaining hit points "
     "each round and recovering from wounds far more readily."},
    {360,
     "This unit is sacred to its nation's god. It can be blessed in battle, it does not cost upkeep in "
     "the nation's own dominion as other troops do, and recruiting it takes 2 holy points of the "
     "temple's recruitment."},
    {361,
     "This unit is sacred to its nation's god. It can be blessed in battle, and recruiting it takes @1 "
     "holy points of the temple's recruitment."},
    {362, "This being is in despair: its morale is lowered."},
    {363, "This being manipulates glamour: its illusions are stronger."},
    {364,
     "This unit is a poor smith. Magic items it forges cost more gems, as if its magic paths were "
     "changed by @1 levels."},
    {365, "This unit can shoot its missiles from the saddle while its mount moves."},
    {366,
     "The mount of this unit is smart: it keeps fighting even after its rider has fallen, with a skill "
     "of @1."},
    {367,
     "This being belongs to a magic site and starts the game there. It can be recruited only where the "
     "site stands."},
    {368,
     "The touch of this being is a doom poison. Everyone who strikes it, whatever the weapon, takes @1 "
     "poison damage."},
    {371,
     "The body of this being is covered in spikes. Everyone who strikes it with a short weapon or bare "
     "hands is hurt by them; their strength is @1."},
    {372,
     "This rider keeps a tight rein on its mount, so the mount does not run off on its own when the "
     "rider falls."},
    {373,
     "This smith is wasteful: magic items forged by this unit cost more gems, their cost changed by "
     "@1%."},
    {374, "When this being dies it bursts into a cloud of poison that harms everyone around it."},
    {375, "When this being dies it bursts into a cloud of disease that sickens everyone around it."},
    {376, "When this being dies it bursts in a paralyzing blast that freezes everyone around it."},
    {377, "When this being dies it bursts into flames that burn everyone around it."},
    {378, "This being is the mother of cubs. Its young follow it into battle and fight beside it."},
    {413, "The magic of this being has been boosted for @1 more months."},
    {423, "This being does not dream. It resists sleep and dream magic with a strength of @1."},
    {424, "This being is a simulacrum, a copy of another made by magic."},
    {425, "This scholar researches without magic: it adds mundane study to the nation's research."},
    {426,
     "This being scars the souls of those it strikes, with a chance of @1% a blow. The scarred souls "
     "are bound to it and spent to sustain it; @2 are left."},
    {427, "This being is a slave of a sabbath: it lends its power to the master of the sabbath."},
    {428, "This being is the master of a sabbath: it draws power from the slaves of the sabbath."},
    {429, "This being sings in a chorus: it lends its voice to the master of the chorus."},
    {430, "This being leads a chorus: it draws power from the voices of the chorus slaves."},
    {431,
     "This unit is a skilled rider: its mount gains @1 defence (less the encumbrance of its barding) "
     "and @1 morale while it is ridden."},
    {432,
     "This being is an illusion. Mindless illusions vanish when they are harmed, and false damage has "
     "no hold over them."},
    {433,
     "This being is a spirit without a body. It cannot be turned into another shape and many mundane "
     "effects do not touch it."},
    {434,
     "This being fears the flood. It will not cross water of any kind and fares poorly on flooded "
     "ground."},
    {435, "When this being dies it bursts in a shock of lightning that strikes everyone around it."},
    {436, "When this being dies it bursts into slime that covers everyone around it."},
    {437, "When this being dies its dying grasp drags a foe with it to death."},
    {438,
     "This being hardens its mind with the deaths it has dealt: its magic resistance grows by one for "
     "each slain foe of its commander's battles, up to @1."},
    {439, "This being is starving without knowing it: it weakens each month until it is fed."},
    {440, "This unit falsifies the supplies of its army: @1 false supplies are reported."},
    {441,
     "This unit spies on the population and can find out the size and mood of the people in its "
     "province."},
    {442,
     "A battle fury drives this being. It fights without regard for its own life and is harder to "
     "rout."},
    {443, "This steed is proud and bold: its spirit gives it 2 more magic resistance."},
    {444, "This being is a miner: it adds @1 to the resources of a province with mines."},
    {445, "This being crafts bodies from corpses: its constructions are stronger by @1."},
    {446,
     "The flesh of this undead being knits itself back together: it regains @1% of its maximum hit "
     "points every combat round."},
    {447,
     "This lifeless construct mends itself: it regains @1% of its maximum hit points every combat "
     "round."},
    {448,
     "This being spreads nightmares. Each combat round those around it are tormented by visions unless "
     "they resist a strength of @1 with their magic resistance."},
    {449, "This being is very stupid. It barely follows orders at all."},
    {451, "A geas binds this being: it must obey the command laid on it."},
    {452,
     "This being is detested by those who fight beside it: the morale of its squad changes by @1 in "
     "battle."},
    {453,
     "This being is divine. It is a god among mortals and cannot be renamed or bound like a common "
     "creature."},
    {454, "This commander stitches corpses together and can raise up to @1 of them each month."},
    {455,
     "This being has the plague. In battle the sickness reaches those beside it, and it wears the "
     "carrier down."},
    {456,
     "Blunt and edged weapons wielded by this unit shake the earth. Each blow may stun its target."},
    {457, "This being cannot be teleported by magic."},
    {458, "Fire elementals summoned by this mage are stronger by @1."},
    {459, "Air elementals summoned by this mage are stronger by @1."},
    {460, "Water elementals summoned by this mage are stronger by @1."},
    {461, "Earth elementals summoned by this mage are stronger by @1."},
    {462, "This being has been calmed: it will not attack this round."},
    {463,
     "This being regenerates so fast that nothing keeps it down for long: it heals 10% of its maximum "
     "hit points every combat round, on top of any other regeneration."},
    {464,
     "The presence of this being fills its foes with dread. Each combat round the enemies around it "
     "are struck by a dread of strength @1 plus six against their morale, over a wider area the "
     "greater the dread; even those who are used to fear feel it."},
    {465, "This being wears itself out: each combat round it gains @1 fatigue, up to 150."},
}};

// Returns the raw template for an ability number, or nullptr when the table has no entry for it,
// so callers must test the result before using it as a string. Numbers in a gap such as 9, below
// the first entry (5) or above the last (465), zero and negative ones all give nullptr. The
// pointer refers to static text that lives as long as the program: callers must neither free it
// nor write the numbers into it, but copy it first. If a number were entered twice, only the first
// entry would ever be found.
const char *abilitytextof(int nr)
{
    // Finds the first entry whose number is not less than nr, which is not necessarily a match: 8
    // lands on entry 8, 9 lands on entry 10, and 466 runs past entry 465 to the end. The
    // comparison takes the entry first and the plain number second, the order in which lower_bound
    // passes them. An entry out of order would make the search miss texts that are present. So
    // would an array size larger than the list, since the spare entries at the tail would have
    // number 0 after 465.
    const auto it = std::lower_bound(abilitytexts.begin(), abilitytexts.end(), nr,
                                     [](const abilitytext &t, int n) { return t.nr < n; });
    // The end test must come first, because for a number above the last entry there is nothing to
    // dereference. The equality test then rejects the next higher entry that a gap yields: without
    // it, asking for 9 would return the text about radiating cold that belongs to 10.
    return it != abilitytexts.end() && it->nr == nr ? it->text : nullptr;
}
