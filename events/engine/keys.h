// The requirement and effect keys of the event rows, by number, as the
// event engine reads them, and the rarity classes it chooses by.
#pragma once

namespace rk {
// Numbers the two vocabularies an event row is written in, requirements under rk and effects under
// ef, together with the modes a row is tested under. A row's lists hold pairs of key and value and
// stop at the first key 0, so 0 cannot name anything. validevent and evttargtest switch on the
// requirement numbers, while processevent walks the effects in list order and hands them to
// applyeffect, chancenext apart. Some names mark the two ends of a run whose middle members are
// reached by arithmetic, so renumbering an end or placing another key inside a run changes which
// path, scale or level is tested.
enum : int {
    lab = 1, minpop = 2, coast = 3, temple = 4, land = 5, minunrest = 6, maxunrest = 7,
    mintroops = 8, maxtroops = 9, gem = 10, commander = 11, dominion = 12, mountain = 13,
    forest = 14, farm = 15, maxdominion = 16, nativesoil = 17, nation = 18, mydominion = 19,
    turn = 20, fullowner = 21, siege = 22, notfornation = 23, nonation = 24, swamp = 25,
    waste = 26, season = 27, noseason = 28, freesites = 29, freshwater = 30, era = 31,
    noera = 32, nositenbr = 33, humanoidres = 34, researcher = 35, owncapital = 36,
    // The path is the key minus pathfire, so 39 to 48 cover paths 0 to 9 and key 41 asks for path
    // 2. nopathfire and orpathfire start runs laid out the same way.
    capital = 37, pathfire = 39, pathholy = 48, foundsite = 49, hiddensite = 50, site = 51,
    nearbysite = 52, mindef = 54, maxdef = 55, poptype = 56, unique = 57, chain = 58,
    code = 59, nomonster = 60, monster = 61, claimedthrone = 62, unclaimedthrone = 63,
    pop0ok = 64, maxpop = 65, cave = 66, anycode = 67, nearbycode = 68, fornation = 69,
    story = 70, indepok = 71, preach = 72, nopathfire = 73, nopathholy = 82, nopathall = 83,
    nearowncode = 85, permonth = 86, myench = 87, friendlyench = 88, hostileench = 89,
    enchdom = 90, gold = 91, notcode = 92, noelemental = 93, nosorcery = 94, enchhere = 95,
    claimable = 96, mnr = 97, twomonsters = 98, cataclysm = 99, nomnr = 100, month = 101,
    fivemonsters = 102, fort = 103, notanycode = 104, deadmnr = 105, notforally = 106,
    domowner = 107, domchance = 108, pregame = 109, thronesite = 113, capitalturn = 114,
    listedmnr = 115, listedmnr2 = 116, prophet = 117, attrchance = 118, godismnr = 119,
    arenadone = 120, godalive = 121, godisnotmnr = 122, mincorpses = 123, maxcorpses = 124,
    worlditem = 125, noworlditem = 126, ench = 127, noench = 128, maxturn = 129,
    orpathfire = 130, orpathholy = 139, deflt = 140, rare = 150, luckchance = 151,
    unluckchance = 152, turnchance = 153, chaoschance = 154, domfailchance = 155, voidok = 156,
    terrainbit35 = 157, nearbycapital = 158, nearbythrone = 159, ai = 160, varpos = 161,
    // Keys 200 to 205 and 210 to 215 both map to scales 0 to 5 by subtracting the first key of the
    // run. Keys from targfirst, 220, upward concern the target, and one of them in a row makes
    // evttarget look for a commander.
    varzero = 162, varone = 163, varneg = 164, chaos = 200, unmagic = 205, order = 210,
    magic = 215, targfirst = 220, targmnr = 220, targorder = 221, targpath1 = 222,
    targpath4 = 225, targgod = 226, targhumanoid = 227, targmale = 228, targaff = 229,
    targitem = 230, targsneaking = 231, targmanygems = 232, targsight = 233,
    targundead = 234, targdemon = 235, targanimal = 236, targinanimate = 237,
    targmindless = 238, targimmobile = 239, targmagicbeing = 240, targowner = 241,
    targforeignok = 242, targnoitem = 243, targfreeslot = 244, targminmorale = 245,
    targmaxmorale = 246, targnomnr = 247, targprophet = 248, targnoaff = 249,
    targnoorder = 250, targminsize = 251, targmaxsize = 252, targnotowner = 253,
    targnotally = 254, targally = 255, targnopath1 = 256, targnopath4 = 259,
    targinsane = 261,
};
}  // namespace rk

namespace ef {
// Effect numbers overlap those of rk without sharing their meaning: 13 is lab here and mountain
// there. processevent itself reads notext, nolog, extramsg and chancenext, and validevent reads
// the delay keys of the rows just before the one it tests.
enum : int {
    nation = 1, assassin = 2, assfollower1 = 3, assfollower3 = 5, assfollower1d3 = 6,
    killpop = 7, landgold = 8, landprod = 9, kill = 10, emigration = 11, unrest = 12,
    lab = 13, vis1d3 = 14, vis1d6 = 15, vis2d4 = 16, vis2d6 = 17, vis3d6 = 18, vis4d6 = 19,
    allvis = 20, force1d3vis = 25, force4d6vis = 30, forceallvis = 31, assscene = 39,
    id = 40, magicitem = 41, gold = 42, newdom = 43, addequip = 44, fort = 45,
    smallgemloss = 46, gemloss = 47, largegemloss = 48, treasurygemloss = 49, defence = 50,
    temple = 51, revolt = 52, incscale = 54, incscale2 = 55, incscale3 = 56, decscale = 57,
    decscale2 = 58, decscale3 = 59, visitors = 60, curse = 61, disease = 62, killmon = 63,
    incdom = 64, addsite = 65, hiddensite = 66, stealthcom = 67, killcom = 68,
    worldunrest = 69, worldincscale = 71, worldincscale3 = 73, worlddecscale = 74,
    worlddecscale3 = 76, researchaff = 77, taxboost = 78, worldritrebate = 79,
    worldincdom = 80, incpop = 81, revealsite = 82, fireboost = 83, holyboost = 92,
    code = 93, code2 = 94, strikeunits = 95, revealprov = 96, linger = 97,
    worlddarkness = 98, worldcurse = 99, worlddisease = 100, worldmark = 101,
    worldheal = 102, worldage = 103, resetcode = 105, pathboost = 106, flagland = 107,
    gainaff = 108, banished = 109, delay = 110, delay25 = 111, delay50 = 112, notext = 113,
    nolog = 114, purgecalendar = 115, purgedelayed = 116, gainmark = 117, order = 118,
    tempunits = 119, nationench = 120, removesite = 121, transform = 122,
    forcetransform = 123, exactgold = 124, remount = 125, cleartarg = 128,
    claimthrone = 129, poison = 130, xp = 131, kill2d6mon = 132, arena = 133, arena2 = 134,
    resolvearena1 = 135, resolvearena2 = 136, delayskip = 137, extramsg = 138,
    assowner = 139, secondnation = 140, codedelay = 141, codedelay2 = 142,
    resetcodedelay = 143, resetcodedelay2 = 144, worldstorm = 145, setxp = 146,
    setpoptype = 147, dumpmonster = 148, com1 = 150, com2 = 151, com4 = 152, com5 = 153,
    bodyguard = 154, unit1 = 155, units1d3 = 156, units4d3 = 159, units1d6 = 160,
    units28d6 = 187, goldbonus = 190, globslots = 191, inccorpses = 192, chancenext = 193,
    sink = 194, addterrain = 195, clearvar = 196, incvar = 197, decvar = 198, invvar = 199,
    togglevar = 200, killtarg = 201, findsite = 202, addascension = 203, minascension = 204,
    forcegold = 205, forceexactgold = 206,
};
}  // namespace ef

// Event modes of the requirement test.
constexpr int em_choice = 0;   // an ordinary choice
// Leaves out the checks on population, void and a preceding delay row, which apply to em_choice
// alone.
constexpr int em_delayed = 1;  // a delayed event coming due
// Lets the scale, unrest and most chance requirements pass whatever the province or the dice say;
// domchance and preach still have to succeed.
constexpr int em_forced = 2;   // a forced event
// Refuses a row without the deflt requirement, and deflt passes in this mode alone.
constexpr int em_second = 3;   // the second script pass
