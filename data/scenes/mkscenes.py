#!/usr/bin/env python3
"""Writes the scene maps of covert attacks (pub, courtyard, bedroom, library,
house, summoning circle, ritual chamber, ruins) from the plans below into the
encounter-map files beside this script.

Plan letters: '#' stone wall, 'r' ruined wall, '.' the scene's floor,
',' grass, 'o' summoning circle floor, 'D' a door (an escape square on the
floor); the places of the scene's actors, on the floor: 'A' assassin,
'T' target, 'G' guard, 'B' bodyguard, 'c' commoner, '3' '4' '8' '9' '0'
the other actors (3, 4, 8, 9, 10).

Run it again after changing a plan: python3 data/scenes/mkscenes.py
"""
import os
import struct

MAPID = 995571
MAPVER = 1
SEPARATOR = 881
BLOCKED = 0x1000
ESCAPE = 0x2000
ROLESHIFT = 20

STONEWALL = 94
RUINEDWALL = 105
GRASS = 0
WOOD = 150
COBBLE = 151
HEXSTONE = 152
GRANITE = 153
CIRCLE = 155

ROLES = {'A': 1, 'T': 2, '3': 3, '4': 4, 'G': 5, 'B': 6, 'c': 7, '8': 8, '9': 9, '0': 10}

SCENES = {
    "pub": (WOOD, [
        "##################",
        "#c..c....#...c...#",
        "#........#.......#",
        "#..c..c..D..c..B.#",
        "#........#....T..#",
        "#c.......#..B....#",
        "####D#####.......#",
        "#AA......D...c...#",
        "#A.....G.#.......#",
        "#########D########",
    ]),
    "courtyard": (COBBLE, [
        "####################",
        "#G................G#",
        "#..................#",
        "#...,,,,....,,,,...#",
        "#...,,,,....,,,,...#",
        "D..........T.......D",
        "#........B..B......#",
        "#...,,,,....,,,,...#",
        "#AA.,,,,....,,,,.AA#",
        "#A................A#",
        "#G................G#",
        "#########DD#########",
    ]),
    "bedroom": (WOOD, [
        "##############",
        "#...........A#",
        "#..TT........#",
        "#..TT........D",
        "#............#",
        "#B..........A#",
        "######D#######",
        "#G..B.....G..#",
        "##############",
    ]),
    "library": (GRANITE, [
        "####################",
        "#..................#",
        "#.####.####.####...#",
        "#..............T...#",
        "#.####.####.####...#",
        "#...............B..D",
        "#.####.####.####...#",
        "#A.................#",
        "#AA.......3......G.#",
        "##########D#########",
    ]),
    "house": (WOOD, [
        "################",
        "#......#.......#",
        "#..T...#...c...#",
        "#......D.......#",
        "#.B....#.......#",
        "###D########D###",
        "#A............A#",
        "#A......G.....A#",
        "#######DD#######",
    ]),
    "sumcircle": (HEXSTONE, [
        "##################",
        "#A..............A#",
        "#.......ooo......#",
        "#......ooooo.....#",
        "#......ooTooB....#",
        "#......ooooo.....#",
        "#.......ooo......#",
        "#A.....B........A#",
        "########DD########",
    ]),
    "ritchamber": (GRANITE, [
        "################",
        "#..#........#..#",
        "#..#..oooo..#..#",
        "#.....ooTo..B..#",
        "#..#..oooo..#..#",
        "#A.#...B....#.A#",
        "#AA..........AA#",
        "#######DD#######",
    ]),
    "ruins": (GRASS, [
        ",,,,,,,,,,,,,,,,,,,,",
        ",,rrrr,rrrrr,,rrrr,,",
        ",,r..........3...r,,",
        ",,r..T.......,,..,,,",
        ",,,..B....r......r,,",
        ",,r.......r....4.r,,",
        ",,rrr,,rrrr,,,rrrr,,",
        "A,,,,,,,,,,,,,,,,,,A",
        "AA,,,,,,,,,,,,,,,,AA",
    ]),
}


def square(ch, floor):
    """The tile and flags of one plan letter."""
    if ch == '#':
        return STONEWALL, BLOCKED
    if ch == 'r':
        return RUINEDWALL, BLOCKED
    if ch == ',':
        return GRASS, 0
    if ch == 'o':
        return CIRCLE, 0
    if ch == 'D':
        return floor, ESCAPE
    if ch in ROLES:
        return floor, ROLES[ch] << ROLESHIFT
    if ch == '.':
        return floor, 0
    raise ValueError("unknown plan letter %r" % ch)


def write(path, floor, plan):
    width = len(plan[0])
    assert all(len(row) == width for row in plan), path
    out = bytearray()
    out += struct.pack("<iihh", MAPID, MAPVER, width, len(plan))
    for row in plan:
        for ch in row:
            tile, flags = square(ch, floor)
            # Tile, height as a fraction and a whole part (flat ground), flags.
            out += struct.pack("<hHii", tile, 0, 0, flags)
    out += struct.pack("<h", SEPARATOR)
    out += struct.pack("<h", -1)  # no furniture
    with open(path, "wb") as f:
        f.write(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (floor, plan) in SCENES.items():
        write(os.path.join(here, name + ".zemp"), floor, plan)


if __name__ == "__main__":
    main()
