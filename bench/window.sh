#!/usr/bin/env bash
# The window's speed on a virtual screen with software GL (Mesa):
#  1. one frame of the title view at 1280 x 720 over ten seeds, split into
#     scene, GUI and swap, the gui drawing of 5000 texts and 2000 sprites,
#     a box-heavy screen's layout, drawing and whole frame, and a 2000-row
#     spreadsheet's first frame and a frame of its wait (vrn_bench_window);
#  2. one frame of a battleground at 1024 x 768 by each drawing path, split
#     into ground, objects, sprites, particles and weather
#     (vrn_bench_window, BM_Battle*);
#  3. the battle view's frame at 1024 x 768, 500 units a side, paused and
#     running, split into the scene rebuild, drawing and swap, at graphics
#     levels 5, 10 and the machine's own (vrn_bench_window, BM_BattleView);
#  4. one frame of the world map at 1024 x 768 on the 1500-province picture
#     of 5400 x 3600 pixels with every map filter on and the arrows of 500
#     commanders, zoomed out, at 0.5 and at 1 (frames a second, areas, runs
#     of quads, making against drawing), its areas alone, and its tile
#     textures made with a context (vrn_bench_window, BM_WorldMap*);
#  5. the unit statistics box of a commander with 40 abilities, 10 items
#     and a selection of 1000 at 1024 x 768: a frame of its wait and its
#     areas alone (vrn_bench_window, BM_UnitBox*);
#  6. the screens around a game at 1024 x 768: "Choose Game" over 250
#     saved games, Preferences, and Game Tools over the plain background
#     and over the title view, 60 frames of each (vrn_bench_window,
#     BM_*Frames, the goal at least 30 frames a second);
#  7. the magic screens at 1024 x 768 over a 5000-row spell table: the
#     spell and ritual choosers of an archmage of every path, a school, a
#     spell card with its follow-on spells and the research screen, 60
#     frames of each (vrn_bench_window, BM_*Frames, the goal at least 30
#     frames a second);
#  8. the screens of a new game at 1024 x 768: "Choose Participants",
#     "Game Settings", the design screen of a nation of 40 chassis with
#     every path at its top, "Choose Bless Effect" with every blessing,
#     "Select Physical Form", "Choose Map" over 250 maps and a map's
#     information box with its picture, 60 frames of each after the clicks
#     (vrn_bench_window, BM_*Frames of newgame_bench.cpp, the goal at least
#     30 frames a second);
#  9. the history replay at 1024 x 768 on the 1500-province picture, 60
#     frames with a month every four, its overlays painted by the worker
#     and on the main thread (vrn_bench_window, BM_HistoryReplayFrames,
#     the goal at least 30 frames a second);
# 10. the program's own graphics benchmark, "Varnholde6 -w --benchmark",
#     which shows its two fixed scenes for 20 seconds each; both scene
#     rates are recorded.
# Usage: bench/window.sh [BUILD]   (default build/ of this tree; a relative
# BUILD is taken from the folder the script is started in, an absolute one
# as it is); results on standard output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath "${1:-$root/build}")
cd "$root"
screen="-screen 0 1280x1024x24"
echo "== one frame of the title view"
xvfb-run -a -s "$screen" "$dir/bench/vrn_bench_window" --benchmark_counters_tabular=true
echo "== Varnholde6 -w --benchmark"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
out=$(cd "$work" && HOME="$work/home" xvfb-run -a -s "$screen" "$dir/Varnholde6" -w --benchmark --nocrashbox)
echo "$out" | grep -E "^Scene [12]:" || { echo "no scene rates in the output:"; echo "$out"; exit 1; }
