/*
 * Carries out one step of the GUI over the areas table: finds what the mouse is on, advances
 * animations, then handles keys, presses, dragging and scrolling in a fixed order. gui() returns
 * as soon as a stage yields an id, so the later stages wait for another call. hitarea() scores
 * overlapping areas to choose one, and leftpress() acts on the chosen area by its type, writing
 * new values straight through the area's pointer. What must outlast a call, such as the hovered
 * slot, the held button and the dragged knob or slider, is kept in guistep.
 */
#include "gui/areas/guistep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"
#include "gui/box/boxrec.h"
#include "gui/box/items.h"
#include "gui/areas/guisounds.h"
#include "gui/input/events.h"
#include "media/sound/mixer.h"
#include "media/sprite/sprstore.h"
#include "runtime/exit.h"
#include "runtime/platform.h"

namespace {

// Fractions of the area's width and height, from its left and bottom edges. hitarea overwrites
// them whenever an area takes the lead and leaves them alone when nothing is hit.
float hitfx = 0, hitfy = 0;  // where the last hit test's point lies in its area

void guisound(int which)
{
    playguisound(guisounds.sample[which], guisounds.volume[which]);
}

constexpr int HOVERSOUND = GUISOUND_HOVER, CLICKSOUND = GUISOUND_CLICK, TOGGLESOUND = GUISOUND_TOGGLE;

// A sprite area's pixel under the point: its score change, or a refusal.
// 1 accepted as any area (score in *score), 0 a transparent part with the
// lowered score.
int spritehit(const guiarea &a, float fx, float fy, int *score)
{
    const int slot = fetchspr(a.file, a.nr, a.variant);
    (void)slot;
    const int pw = spritewidth(a.file, a.nr), ph = spriteheight(a.file, a.nr);
    const int px = static_cast<int>(static_cast<float>(pw) * fx);
    // Areas count y upwards but pixel rows run down from the top, so the fraction is turned over:
    // in a 32-row sprite fy 0 gives row 31 and fy 0.5 gives row 15.
    const int py = static_cast<int>(static_cast<float>(ph - 1) - static_cast<float>(ph) * fy);
    if (px >= 0 && py >= 0 && px < pw && py < ph && GetSpritePix(a.file, a.nr, px, py) != 0) {
        *score += 100;
        return 1;
    }
    // A clear pixel with a solid one to its left, right or just below still counts as a hit,
    // without the bonus, which makes thin shapes easier to point at.
    if (GetSpritePix(a.file, a.nr, px - 1, py) != 0 || GetSpritePix(a.file, a.nr, px + 1, py) != 0 ||
        GetSpritePix(a.file, a.nr, px, py + 1) != 0)
        return 1;
    int rw = 0, rh = 0;
    rsprsize(a.file, a.nr, &rw, &rh);
    const int down = static_cast<int>(static_cast<float>(ph) * fy);
    // A clear pixel near the sprite's middle loses little; one further out loses nearly
    // everything. With pw 40 and rw 20, px from 6 to 34 counts as near. down is measured from the
    // bottom edge.
    if (std::abs(px - pw / 2) < rw / 2 + 5 && down >= -5 && down < rh + 5)
        *score -= 1000;
    else
        *score = -99999;
    return 0;
}

// Call only when hasscroll() holds, since scrollarea is used as an index. The upper bound is never
// taken below lo, so a hi under lo yields lo.
void setscroll(int v)
{
    guiarea &s = guiareas[scrollarea];
    int *pos = static_cast<int *>(s.ptr);
    fatalif(!pos, "bad sbar value pntr");
    if (!pos) return;
    *pos = std::clamp(v, s.lo, std::max(s.lo, s.hi));
    // The knob has to be placed again after each change of the value, or it would show the old
    // position.
    placeknob(scrollarea);
}

int scrollpos()
{
    const int *pos = static_cast<const int *>(guiareas[scrollarea].ptr);
    fatalif(!pos, "bad sbar value pntr");
    return pos ? *pos : 0;
}

// areahigh is the last slot in use, so a scrollarea beyond it is refused.
bool hasscroll() { return scrollarea >= 0 && scrollarea <= areahigh; }

// buttonheld keeps a button that stays down from counting as a new press; gui() clears it once all
// buttons are up. The offsets are taken from the area's left and bottom edges.
void press(int slot, float mx, float my)
{
    guistep.pressedarea = slot;
    guistep.buttonheld = 1;
    guistep.dragdx = mx - guiareas[slot].x;
    guistep.dragdy = my - guiareas[slot].y;
}

// A number slider set from the mouse's offset x from its left edge: 1
// when it holds a variable.
bool slideto(guiarea &a, float offx)
{
    if (a.type == area_intslider) {
        int *v = static_cast<int *>(a.ptr);
        fatalif(!v, "bad int slider pointer");
        if (!v) return false;
        // Five units at each end lie outside the range, so both limits can be reached within the
        // slider: at width 110, offset 5 gives 0 and offset 105 gives 1.
        const float t = std::clamp((offx - 5) / (a.w - 10), 0.0f, 1.0f);
        a.param1 = t;
        int n = static_cast<int>(static_cast<float>(a.hi - a.lo) * t + static_cast<float>(a.lo));
        // For positive values this rounds to the nearest multiple of step, counted from zero and
        // not from lo: 47 with step 10 becomes 52, then 50. The clamp that follows brings back a
        // value rounded past hi: 97 becomes 100 and returns to 97 if that is the limit.
        if (a.step > 1) {
            n += a.step / 2;
            n -= n % a.step;
        }
        *v = std::clamp(n, a.lo, std::max(a.lo, a.hi));
        return true;
    }
    float *v = static_cast<float *>(a.ptr);
    fatalif(!v, "bad float slider pointer");
    if (!v) return false;
    // The float slider uses its whole width, with no margins and no step.
    const float t = std::clamp(offx / a.w, 0.0f, 1.0f);
    a.param1 = t;
    *v = static_cast<float>(a.hi - a.lo) * t + static_cast<float>(a.lo);
    return true;
}

// A left press on the hovered area: 1 with the id to return.
int leftpress(float mx, float my, int *id)
{
    const int slot = guistep.hoverarea;
    // Recorded before the type is looked at, so even presses that return no id mark the button as
    // held.
    press(slot, mx, my);
    guiarea &a = guiareas[slot];
    switch (a.type) {
    case area_intslider:
    case area_floatslider:
        if (!slideto(a, guistep.dragdx)) return 0;
        // The value follows the mouse for as long as the button stays down.
        guistep.slider = slot;
        // Without a positive id the value still changes, but the caller is not told.
        if (a.id > 0) return *id = a.id, 1;
        return 0;
    case area_knob:
        fatalif(!a.ptr, "bad scrollbar pointer");
        // The press only remembers the knob; gui() moves it in its dragging stage.
        guistep.knob = slot;
        return 0;
    case area_toggle: {
        guisound(TOGGLESOUND);
        // A disabled toggle still sounds and ends the step, but its variable keeps its value.
        if (a.id != ID_DISABLED) {
            int *v = static_cast<int *>(a.ptr);
            fatalif(!v, "bad toggle pointer");
            if (v) *v = *v == 0 ? 1 : 0;
        }
        *id = a.id == ID_SCROLLDOWN ? 0 : a.id;
        return 1;
    }
    case area_input:
        fatalif(!a.ptr, "bad input pointer");
        if (!a.ptr) return 0;
        inputarea = slot;
        inputcursor = 0;
        // Clicking an input field empties it, so typing starts from nothing.
        static_cast<char *>(a.ptr)[0] = 0;
        return 0;
    default: break;
    }
    if (a.type == area_option && a.id > 0) {
        guisound(TOGGLESOUND);
        // Option areas form a single group across the whole table: choosing one clears the rest.
        for (int i = 0; i <= areahigh; i++)
            if (guiareas[i].type == area_option) guiareas[i].param1 = 0;
        a.param1 = 1;
        *id = a.id;
        return 1;
    }
    if (a.id == ID_SCROLLUP || a.id == ID_SCROLLDOWN) {
        guisound(CLICKSOUND);
        if (hasscroll()) setscroll(scrollpos() + (a.id == ID_SCROLLUP ? -40 : 40));
        guistep.middley = my;
        return 0;
    }
    guisound(CLICKSOUND);
    if (a.id == ID_TIPONLY) {
        // The click goes through to whatever lies beneath, and the press is recorded again for
        // that slot so that pressedarea and the drag offsets belong to it.
        const int under = hitarea(mx, my, 2);
        if (under >= 0) {
            press(under, mx, my);
            *id = guiareas[under].id;
        } else {
            *id = 0;
        }
        return 1;
    }
    *id = a.id;
    return 1;
}

}  // namespace

// Answers the slot that best fits the point, or -1. Mode 0 considers inert areas too, mode 1 skips
// them, and mode 2 also skips areas that only carry a tip.
int hitarea(float x, float y, int mode)
{
    // The band starts wide open. A clip area limits only the areas after it in the table, only
    // vertically, and never a knob.
    float clip0 = 0, clip1 = 999999;
    int best = 0, result = -1;
    for (int i = 0; i <= areahigh; i++) {
        const guiarea &a = guiareas[i];
        // Comes before the clip test, so a clip area of zero height does not change the band.
        if (a.h == 0) continue;
        if (a.type == area_clip) {
            clip0 = a.y, clip1 = a.y + a.h;
            continue;
        }
        if (a.type != area_knob && (y < clip0 || y > clip1)) continue;
        const float m = a.type == area_sprite ? 2.0f : 0.0f;
        if (x < a.x - m || x > a.x + a.w + m || y < a.y - m || y > a.y + a.h + m) continue;
        if (mode >= 1 && a.id == ID_INERT) continue;
        if (mode == 2 && a.id == ID_TIPONLY) continue;
        const float cx = a.x + a.w / 2, cy = a.y + a.h / 2;
        // Small areas near the point score highest. Ten units from the centre of a 20 by 20 area
        // gives 1000000 - 5 - 40 = 999955; a hundred units from the centre of a 300 by 200 area
        // gives 1000000 - 50 - 500 = 999450.
        int score = static_cast<int>(
            static_cast<float>(static_cast<int>(1000000 - (std::fabs(x - cx) + std::fabs(y - cy)) / 2)) - (a.w + a.h));
        if (a.flags & AREA_HIGHHIT)
            score += 5000;
        else if (a.flags & AREA_LOWHIT)
            score -= 5000;
        const float fx = (x - a.x) / std::max(a.w, 1.0f), fy = (y - a.y) / std::max(a.h, 1.0f);
        // A later area wins even when it scores up to 500 less, so of similar areas the last one
        // is chosen; at 999450 against 999955 it just fails. A transparent part must at least
        // equal the best. As best starts at 0, such a part is still hit where nothing else lies.
        bool take;
        if (a.type == area_sprite && a.w > 0 && a.h > 0 && a.file >= 0) {
            if (spritehit(a, fx, fy, &score))
                take = score >= best - 500;
            else
                take = score >= best;
        } else {
            take = score >= best - 500;
        }
        if (!take) continue;
        result = i;
        // Set even when the new score is lower, so the next area is compared with the current
        // winner.
        best = score;
        hitfx = fx, hitfy = fy;
    }
    return result;
}

// Answers the id to act on, or 0 for none; a right click gives the negated id. buttons has 1 for
// left, 2 for right and 4 for middle. wheel is a running position whose change since the last
// completed step is what scrolls.
int gui(float seconds, float mx, float my, int wheel, int buttons, int rightclicks)
{
    guistepstate &g = guistep;
    // 1. What is under the mouse.
    g.pressedarea = -1;
    // A resting mouse keeps its earlier result. The scrolling stages set hoverarea to -1 to force
    // a new test, because the areas under the mouse may have moved.
    if (mx != g.mousex || my != g.mousey || g.hoverarea == -1) {
        g.hoverid = -1;
        g.hoverarea = hitarea(mx, my, 1);
        if (g.hoverarea >= 0) {
            g.hoverslot = g.hoverarea;
            g.hoverid = guiareas[g.hoverarea].id;
        } else {
            // An inert area can still supply a tip and a hover id, while hoverarea stays -1 so
            // that presses ignore it.
            g.hoverslot = hitarea(mx, my, 0);
            if (g.hoverslot >= 0) g.hoverid = guiareas[g.hoverslot].id;
        }
        g.hoverfx = hitfx, g.hoverfy = hitfy;
        g.mousex = mx, g.mousey = my;
    }
    // 2.
    if (buttons == 0) {
        g.buttonheld = 0;
        g.knob = -1;
        g.slider = -1;
    }
    // 3. The help text to pop up, and the hover sound.
    if (popupson && (g.hoverslot != g.popupslot || (g.popuptip < 0 && pagetooltip >= 0) || tooltiprefresh)) {
        tooltiprefresh = 0;
        fatalif(g.hoverslot >= MAXAREAS, "gui: bad puar");
        g.popupslot = g.hoverslot;
        if (g.hoverslot >= 0 && guiareas[g.hoverslot].tip >= 0)
            g.popuptip = guiareas[g.hoverslot].tip;
        else
            g.popuptip = pagetooltip;
        // Sounds once on entering an area; soundarea remembers it so that a later tip refresh does
        // not repeat the sound.
        if (g.hoverarea != g.soundarea && g.hoverarea >= 0) guisound(HOVERSOUND);
        g.soundarea = g.hoverarea;
    }
    // 4. Animations.
    for (int i = 0; i <= areahigh; i++) {
        guiarea &a = guiareas[i];
        switch (a.type) {
        case area_timedsprite:
            a.param2 -= seconds;
            // The loop makes up for a step longer than the period: 0.1 left, a period of 0.5 and
            // 1.3 seconds passed give -1.2, then 0.3 after three additions. A period of 0 would
            // never end it, hence the test.
            if (a.param1 > 0)
                while (a.param2 < 0) a.param2 += a.param1;
            break;
        case area_texpart:
            if (a.rgba[3] < a.param6) {
                if (boxstate.animon) {
                    // Textures share one start time and so fade together, finishing after about
                    // 1333 ticks. Halfway, a fade from 0.2 to 1 stands at 0.6.
                    const float t = std::min(1.0f, static_cast<float>(ticks() - boxstate.animstart) * 0.00075f);
                    a.rgba[3] = std::min((1 - t) * a.param5 + t * a.param6, a.param6);
                } else {
                    a.rgba[3] = std::min(a.rgba[3] + 0.35f * seconds, a.param6);
                }
            }
            break;
        case area_rect:
            // Here param5 is the opacity to reach, whereas for a texture it is the one to start
            // from.
            if (a.rgba[3] < a.param5) a.rgba[3] = std::min(a.rgba[3] + 0.35f * seconds, a.param5);
            break;
        case area_extsprite:
            // The height grows by ten times the width each second until it reaches param2.
            if (a.h < a.param2) a.h = std::min(a.h + 10 * a.w * seconds, a.param2);
            if (a.rgba[3] < a.param3) a.rgba[3] = std::min(a.rgba[3] + seconds, a.param3);
            break;
        default: break;
        }
    }
    // 5. Keys, oldest first: a key that fires ends the step.
    while (haskey()) {
        const int k = getkey();
        int id = 0;
        if (guikey(k, &id)) return id;
    }
    // 6. Release bindings.
    for (int i = 0; i <= shortcuthigh; i++) {
        const shortcut &s = shortcuts[i];
        // A negative key stands for the release of the key with the positive code, and fires when
        // that key is found up. The range test keeps the index inside keystate.
        if (s.id != 0 && s.key < 0 && -s.key < MAXKEYS && !input.keystate[-s.key]) {
            g.dragdx = g.dragdy = 0;
            return s.id;
        }
    }
    // 7. A click beside the box closes it as Escape would.
    if ((buttons == 1 || buttons == 2) && !g.buttonheld && g.hoverarea == -1 && clickoutclose && boxshown() &&
        (mx < boxes[0].left - 15 || mx >= boxes[0].left + boxes[0].w + 30 || my < boxes[0].bottom - 15 ||
         my >= boxes[0].bottom + boxes[0].vish + 30)) {
        for (int i = 0; i <= shortcuthigh; i++)
            if (shortcuts[i].id != 0 && shortcuts[i].key == key_esc) {
                // Marks the button as held, so that keeping it down does not fire again in the
                // next step.
                g.buttonheld = 1;
                return shortcuts[i].id;
            }
    }
    // 8. Left press.
    if (buttons == 1 && !g.buttonheld && g.hoverarea >= 0) {
        int id = 0;
        // When no id results, the step goes on to the dragging stages, where a knob just pressed
        // is already handled.
        if (leftpress(mx, my, &id)) return id;
    }
    // 9. Right press.
    if (buttons == 2 && !g.buttonheld && g.hoverarea >= 0 && rightclicks) {
        const int slot = g.hoverarea;
        press(slot, mx, my);
        const guiarea &a = guiareas[slot];
        const int t = a.type;
        const bool ignores = t == area_toggle || t == area_knob || t == area_option || t == area_input ||
                             t == area_intslider || t == area_floatslider || a.id == ID_INERT;
        if (!ignores) {
            guisound(CLICKSOUND);
            if (a.id == ID_TIPONLY) {
                const int under = hitarea(mx, my, 2);
                return under >= 0 ? -guiareas[under].id : 0;
            }
            return -a.id;
        }
    }
    // 10. Dragging the scroll-bar knob.
    if (g.knob >= 0 && g.knob <= areahigh && guiareas[g.knob].ptr) {
        fatalif(!hasscroll(), "bad scrollbargui");
        // The track length is a divisor below, so it must be above zero.
        if (hasscroll() && boxes[0].track > 0) {
            const guiarea &k = guiareas[g.knob];
            // Measured down from the top: with top 300, track 200 and the mouse at 250, t is 0.25,
            // which for a range of 0 to 400 scrolls to 100.
            const float t = std::clamp((boxes[0].top - my) / boxes[0].track, 0.0f, 1.0f);
            g.hoverarea = -1;
            const int v = static_cast<int>(static_cast<float>(k.hi - k.lo) * t + static_cast<float>(k.lo) + 0.5f);
            setscroll(v);
            // Taken from t and not from the rounded value, so the knob stays with the mouse
            // between whole positions.
            boxes[0].knob = boxes[0].top - boxes[0].track * t;
        }
    }
    // 10b. Dragging a number slider pressed earlier. A screen that builds
    // its box anew each frame builds the slider into the same slot.
    if (g.slider >= 0 && g.slider <= areahigh && (buttons & 1)) {
        guiarea &a = guiareas[g.slider];
        // Checked again at each step because the slot may have been refilled with another kind of
        // area since the press.
        if ((a.type == area_intslider || a.type == area_floatslider) && a.ptr) {
            auto value = [&a] {
                return a.type == area_intslider ? double(*static_cast<int *>(a.ptr)) : double(*static_cast<float *>(a.ptr));
            };
            const double was = value();
            slideto(a, mx - a.x);
            // Reports only a real change, so holding the mouse still does not end the step here.
            if (value() != was && a.id > 0) return a.id;
        } else {
            g.slider = -1;
        }
    }
    // 11. The middle button and the wheel scroll the box.
    if (hasscroll()) {
        if (buttons & 4) {
            // A negative middley means no drag is under way, so the first step only notes the
            // position. After that the box moves twice as far as the mouse: from 200 down to 190
            // adds 20.
            if (g.middley < 0) {
                g.middley = my;
            } else if (my != g.middley) {
                setscroll(scrollpos() + static_cast<int>((g.middley - my) * 2));
                g.hoverarea = -1;
                g.middley = my;
            }
        } else {
            g.middley = -1;
        }
        // lastwheel is brought up to date only at the end of a full step, so a turn made during a
        // step that returned early is still applied later.
        if (wheel != g.lastwheel) {
            g.hoverarea = -1;
            // Each wheel count upwards takes 40 off the position. The product and the sum are
            // formed in 64 bits and limited before the cast, so a huge jump cannot overflow the
            // int.
            const long long d = -static_cast<long long>(wheel - g.lastwheel) * 40;
            setscroll(static_cast<int>(std::clamp<long long>(scrollpos() + d, -2000000000LL, 2000000000LL)));
        }
    }
    // 12.
    g.lastwheel = wheel;
    return 0;
}
