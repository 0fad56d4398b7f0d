"""Draws every Tessarine picture from code into data/pictures/NAME.png (frames side by side)."""

import math
import os
import random
import sys

import cairo

sys.path.insert(0, os.path.dirname(__file__))
from catalogue import PICTURES, SHAPE_GEOM, SHAPES, SIDES  # noqa: E402
from style import *  # noqa: E402,F401,F403
import films  # noqa: E402

SIDE_ANGLE = {"right": 0.0, "up": -TAU / 4, "left": TAU / 2, "down": TAU / 4}
REALITY_OF_WORD = {"black": 0, "red": 1, "green": 2, "yellow": 2, "blue": 3,
                   "BLACK": 0, "RED": 1, "GREEN": 2, "BLUE": 3}
FIRE_COLOURS = [hexrgb(c) for c in ["#FF5D5D", "#FF9F43", "#FFD93D", "#8CE66B", "#45D6C9", "#4FA8FF",
                                    "#8C7BFF", "#E36BFF", "#FF7EB6", "#FFFFFF", "#FFE8A3"]]


# ---- shapes ----------------------------------------------------------------------------------
def shape_box(shape):
    size, bb = SHAPE_GEOM[shape]
    return size, bb


def draw_shape_body(ctx, shape, f, frames, fill=None, rim=WHITE, breathe=True):
    size, (l, t, r, b) = shape_box(shape)
    cx, cy = size / 2, size / 2
    col = fill if fill is not None else SHAPE_COLOUR[shape]
    span = max(r - l, b - t) - 1.2  # keep the rim inside the box
    if shape == "line":
        ctx.save()
        rrect(ctx, l + 0.6, t + 0.6, r - l - 1.2, b - t - 1.2, (b - t - 1.2) / 2)
        fill_stroke(ctx, col, rim, 1.1)
        ctx.restore()
    elif shape == "dot":
        circle(ctx, cx, cy, (r - l) / 2 - 0.6)
        fill_stroke(ctx, col, rim, 1.1)
    elif shape == "triangle":
        poly(ctx, [(cx, t + 0.9), (r - 0.7, b - 0.6), (l + 0.7, b - 0.6)])
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        fill_stroke(ctx, col, INK, 1.1)
    elif shape == "square":
        rrect(ctx, l + 0.6, t + 0.6, r - l - 1.2, b - t - 1.2, 1.6)
        fill_stroke(ctx, col, rim, 1.1)
    elif shape == "pentagon":
        regular(ctx, cx, cy + 0.6, (r - l) / 2 - 0.5, 5)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        fill_stroke(ctx, col, rim, 1.1)
    if breathe:
        ph = math.sin(TAU * f / frames)
        k = 0.42 + 0.06 * ph
        inner = lighter(col, 0.35) if shape != "triangle" else darker(col, 0.12)
        if shape == "line":
            ctx.save()
            rrect(ctx, cx - span * k / 2, cy - 0.9, span * k, 1.8, 0.9)
            set_col(ctx, inner)
            ctx.fill()
            ctx.restore()
        else:
            shape_path(ctx, shape, cx, cy + (1.2 if shape == "triangle" else 0), span * k)
            set_col(ctx, inner)
            ctx.fill()
        # small specular dot travelling round the rim gives life without changing the outline
        a = TAU * f / frames
        hx, hy = cx - span * 0.22 + math.cos(a) * 0.5, cy - span * 0.22 + math.sin(a) * 0.5
        if shape == "line":
            hx, hy = cx - span * 0.3 + math.cos(a) * 0.6, cy - 0.6
        circle(ctx, hx, hy, 0.9)
        set_col(ctx, alpha(WHITE, 0.55))
        ctx.fill()


def d_player(ctx, p, f):
    draw_shape_body(ctx, p.name.split("_")[1], f, p.frames)


def d_trace(ctx, p, f):
    shape = p.name.split("_")[1]
    size, bb = shape_box(shape)
    ctx.push_group()
    draw_shape_body(ctx, shape, 0, 1, fill=lighter(SHAPE_COLOUR[shape], 0.35), rim=alpha(WHITE, 0.6), breathe=False)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(0.45)


def d_pos(ctx, p, f):
    shape = SHAPES[f]
    size, bb = shape_box(shape)
    ox = (22 - size) / 2
    ctx.save()
    ctx.translate(ox, ox)
    l, t, r, b = bb
    cx = size / 2
    if shape == "dot":
        circle(ctx, cx, cx, (r - l) / 2 - 0.6)
    elif shape == "line":
        rrect(ctx, l + 0.6, t + 0.6, r - l - 1.2, b - t - 1.2, (b - t) / 2)
    elif shape == "triangle":
        poly(ctx, [(cx, t + 0.9), (r - 0.7, b - 0.6), (l + 0.7, b - 0.6)])
    else:
        rrect(ctx, l + 0.6, t + 0.6, r - l - 1.2, b - t - 1.2, 1.6)
    ctx.set_dash([1.6, 1.0])
    fill_stroke(ctx, alpha(PINK, 0.35), PINK, 1.2)
    ctx.set_dash([])
    ctx.restore()


def d_create(ctx, p, f):
    shape = p.name.split("_")[0]
    size, bb = shape_box(shape)
    t = f / (p.frames - 1)
    # the shape grows out of a bright point, overshoots a little and settles
    k = 1 - (1 - t) ** 3
    s = k * (1 + 0.12 * math.sin(t * math.pi))
    ctx.save()
    ctx.translate(size / 2, size / 2)
    ctx.scale(max(s, 0.01), max(s, 0.01))
    ctx.translate(-size / 2, -size / 2)
    draw_shape_body(ctx, shape, 0, 1, breathe=False)
    ctx.restore()
    if t < 0.85:
        ring = (0.3 + t) * size * 0.55
        circle(ctx, size / 2, size / 2, min(ring, size / 2 - 0.6))
        set_col(ctx, alpha(WHITE, 0.8 * (1 - t / 0.85)))
        ctx.set_line_width(1.0)
        ctx.stroke()


def d_eff_door(ctx, p, f):
    shape = SHAPES[int(p.name[-1]) - 1]
    col = SHAPE_COLOUR[shape]
    sz = [4.6, 3.6, 2.6][f]
    shape_path(ctx, shape, 3, 3, sz)
    fill_stroke(ctx, col, alpha(WHITE, 0.9), 0.5)


def d_exclamation(ctx, p, f):
    rrect(ctx, 1, 1, 8, 14, 3)
    fill_stroke(ctx, AMBER, INK, 0.8)
    rrect(ctx, 4.1, 3.2, 1.8, 6.4, 0.9)
    set_col(ctx, INK)
    ctx.fill()
    circle(ctx, 5, 12, 1.1)
    ctx.fill()


def d_connect(ctx, p, f):
    core = {"connect": hexrgb("#FF4B3E"), "connect_blue": hexrgb("#4FC3FF"), "connect_black": hexrgb("#2A2C33")}[p.name]
    g = cairo.LinearGradient(0, 0, 0, 3)
    if p.name == "connect_black":
        g.add_color_stop_rgba(0, *alpha(core, 0.6))
        g.add_color_stop_rgba(0.5, *core)
        g.add_color_stop_rgba(1, *alpha(core, 0.6))
    else:
        g.add_color_stop_rgba(0, *alpha(core, 0.0))
        g.add_color_stop_rgba(0.3, *core)
        g.add_color_stop_rgba(0.5, *lighter(core, 0.75))
        g.add_color_stop_rgba(0.7, *core)
        g.add_color_stop_rgba(1, *alpha(core, 0.0))
    ctx.rectangle(0, 0, 1, 3)
    ctx.set_source(g)
    ctx.fill()


# ---- walls and floors ------------------------------------------------------------------------
def wall_tile(ctx, reality, f=0, frames=1, shimmer=True):
    R = REALITY[reality]
    bevel_block(ctx, 0, 0, 32, 32, R["fill"], 2.5)
    ctx.save()
    rrect(ctx, 2, 2, 28, 28, 1.8)
    ctx.clip()
    pattern(ctx, reality, 0, 0, 32, 32)
    if shimmer and frames > 1:
        # frame 0 is the still wall; a faint sheen crosses in the next quarter of the loop
        sweep = frames // 4
        if 1 <= f <= sweep:
            t = (f - 1) / (sweep - 1)
            pos = -12 + t * 56
            g = cairo.LinearGradient(pos - 8, pos - 8, pos + 8, pos + 8)
            g.add_color_stop_rgba(0, 1, 1, 1, 0)
            g.add_color_stop_rgba(0.5, 1, 1, 1, 0.13)
            g.add_color_stop_rgba(1, 1, 1, 1, 0)
            ctx.set_source(g)
            ctx.paint()
    ctx.restore()


def d_wall_reality(ctx, p, f):
    r = 0 if p.name == "obstacle" else REALITY_OF_WORD[p.name.split("_")[1]]
    wall_tile(ctx, r, f, p.frames)


def d_wall_plain(ctx, p, f):
    bevel_block(ctx, 0, 0, 32, 32, hexrgb("#6E7482"), 2.5)
    rrect(ctx, 7, 7, 18, 18, 2)
    set_col(ctx, hexrgb("#5E6371"))
    ctx.fill()


def d_obstacle_forever(ctx, p, f):
    base = hexrgb("#50555F")
    bevel_block(ctx, 0, 0, 32, 32, base, 1.5, 0.4, 2.2)
    # cross-hatched stone: clearly not a reality wall
    ctx.save()
    rrect(ctx, 3, 3, 26, 26, 1)
    ctx.clip()
    set_col(ctx, hexrgb("#444851"))
    ctx.set_line_width(1.0)
    for k in range(-32, 64, 5):
        ctx.move_to(k, 0)
        ctx.line_to(k + 32, 32)
        ctx.move_to(k + 32, 0)
        ctx.line_to(k, 32)
    ctx.stroke()
    ctx.restore()
    for (x, y) in [(5, 5), (27, 5), (5, 27), (27, 27)]:
        circle(ctx, x, y, 1.6)
        fill_stroke(ctx, hexrgb("#8A909C"), hexrgb("#2E3138"), 0.5)


def d_walltog_on(ctx, p, f):
    bevel_block(ctx, 0, 0, 32, 32, LIME, 2.5)
    set_col(ctx, darker(LIME, 0.2))
    for x in (8, 16, 24):
        rrect(ctx, x - 1.6, 4, 3.2, 24, 1.6)
        ctx.fill()
    set_col(ctx, alpha(WHITE, 0.35))
    ctx.set_line_width(0.8)
    ctx.move_to(4, 4)
    ctx.line_to(28, 4)
    ctx.stroke()


def d_walltog_off(ctx, p, f):
    floor(ctx)
    rrect(ctx, 2.5, 2.5, 27, 27, 2)
    ctx.set_dash([3, 2])
    fill_stroke(ctx, alpha(LIME, 0.22), darker(LIME, 0.1), 1.2)
    ctx.set_dash([])
    set_col(ctx, alpha(darker(LIME, 0.1), 0.55))
    for x in (8, 16, 24):
        rrect(ctx, x - 1.0, 7, 2.0, 18, 1.0)
        ctx.fill()


def d_empty(ctx, p, f):
    floor(ctx)
    if p.name == "empty":
        # faint corner ticks: this floor can turn back into a wall
        set_col(ctx, hexrgb("#C4BEAE"))
        ctx.set_line_width(1.0)
        for (x, y, dx, dy) in [(3, 3, 1, 1), (29, 3, -1, 1), (3, 29, 1, -1), (29, 29, -1, -1)]:
            ctx.move_to(x + 4 * dx, y)
            ctx.line_to(x, y)
            ctx.line_to(x, y + 4 * dy)
        ctx.stroke()


def d_attention(ctx, p, f):
    floor(ctx)
    ctx.save()
    ctx.rectangle(0, 0, 32, 32)
    ctx.rectangle(32 - 4, 4, -24, 24)  # hole (reverse winding)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.clip()
    set_col(ctx, GOLD)
    ctx.paint()
    set_col(ctx, INK)
    ctx.set_line_width(2.2)
    for k in range(-32, 64, 6):
        ctx.move_to(k, 32)
        ctx.line_to(k + 32, 0)
    ctx.stroke()
    ctx.restore()
    # no-push sign: a crossed double arrow
    arrow(ctx, 16, 16, 11, 0, alpha(INK, 0.55))
    set_col(ctx, hexrgb("#C8392F"))
    ctx.set_line_width(1.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(10, 10)
    ctx.line_to(22, 22)
    ctx.stroke()


def d_finish(ctx, p, f):
    ph = 0.5 + 0.5 * math.sin(TAU * f / p.frames)
    base = mix(GOAL_GREEN, lighter(GOAL_GREEN, 0.08), ph)
    ctx.rectangle(0, 0, 32, 32)
    set_col(ctx, base)
    ctx.fill()
    set_col(ctx, darker(GOAL_GREEN, 0.12))
    for i in range(4):
        for j in range(4):
            if (i + j) % 2 == 0:
                ctx.rectangle(i * 8, j * 8, 8, 8)
    ctx.fill()
    rrect(ctx, 8, 8, 16, 16, 3)
    set_col(ctx, alpha(WHITE, 0.3 + 0.12 * ph))
    ctx.set_line_width(1.2)
    ctx.stroke()


def d_wallsurf_light(ctx, p, f):
    g = cairo.RadialGradient(16, 16, 2, 16, 16, 22)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.75)
    g.add_color_stop_rgba(0.6, 1, 0.95, 0.6, 0.35)
    g.add_color_stop_rgba(1, 1, 0.95, 0.6, 0.0)
    ctx.rectangle(0, 0, 32, 32)
    ctx.set_source(g)
    ctx.fill()


# ---- doors -----------------------------------------------------------------------------------
def door_frame(ctx, fill, reality=None):
    bevel_block(ctx, 0, 0, 32, 32, fill, 2.5)
    if reality is not None:
        ctx.save()
        ctx.rectangle(0, 0, 32, 32)
        ctx.rectangle(27, 5, -22, 22)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.clip()
        pattern(ctx, reality, 0, 0, 32, 32)
        ctx.restore()


def door_panel(ctx, open_, closed_fill, shape=None, shape_fill=None):
    if open_:
        # The door the player can pass is the one to notice: a lit opening with a bright rim
        # and its shape drawn bold, never fainter than a shut door.
        rrect(ctx, 5, 5, 22, 22, 2)
        fill_stroke(ctx, lighter(FLOOR, 0.3), INK, 1.0)
        glow(ctx, 16, 16, 12, alpha(GOAL_GREEN, 0.55))
        # slid-open leaves at the sides
        set_col(ctx, darker(closed_fill, 0.15))
        rrect(ctx, 5, 5, 3, 22, 1)
        ctx.fill()
        rrect(ctx, 24, 5, 3, 22, 1)
        ctx.fill()
        rrect(ctx, 3.8, 3.8, 24.4, 24.4, 2.6)
        set_col(ctx, GOAL_GREEN)
        ctx.set_line_width(1.6)
        ctx.stroke()
        if shape:
            shape_icon(ctx, shape, 16, 16, 14, outline=INK, width=1.5)
    else:
        rrect(ctx, 5, 5, 22, 22, 2)
        fill_stroke(ctx, closed_fill, alpha(INK, 0.55), 0.8)
        set_col(ctx, alpha(INK, 0.35))
        ctx.set_line_width(0.6)
        ctx.move_to(16, 5.5)
        ctx.line_to(16, 26.5)
        ctx.stroke()
        if shape:
            shape_icon(ctx, shape, 16, 16, 13, fill=shape_fill, outline=WHITE if shape != "triangle" else INK, width=1.1)


def d_door_coloured(ctx, p, f):
    _, shape, word = p.name.split("_")
    r = REALITY_OF_WORD[word]
    R = REALITY[r]
    door_frame(ctx, R["fill"], r)
    door_panel(ctx, f == 1, darker(R["fill"], 0.2) if r != 0 else lighter(R["fill"], 0.08), shape,
               shape_fill=WHITE if r != 2 else INK)


def d_door_plain(ctx, p, f):
    shape = p.name.split("_")[1]
    fill = hexrgb("#8D93A1")
    door_frame(ctx, fill)
    # double rim: present in every reality
    rrect(ctx, 2.5, 2.5, 27, 27, 2)
    set_col(ctx, alpha(WHITE, 0.6))
    ctx.set_line_width(0.7)
    ctx.stroke()
    door_panel(ctx, f == 1, hexrgb("#767C8A"), shape)


def d_door_grey(ctx, p, f):
    shape = p.name.split("_")[1]
    fill = hexrgb("#A4A9AE")
    door_frame(ctx, fill)
    # circuit traces in the frame
    set_col(ctx, hexrgb("#6F757B"))
    ctx.set_line_width(0.8)
    for (x1, y1, x2, y2) in [(0, 10, 5, 10), (0, 22, 5, 22), (27, 10, 32, 10), (27, 22, 32, 22),
                             (10, 0, 10, 5), (22, 0, 22, 5), (10, 27, 10, 32), (22, 27, 22, 32)]:
        ctx.move_to(x1, y1)
        ctx.line_to(x2, y2)
    ctx.stroke()
    if f == 1:
        door_panel(ctx, True, hexrgb("#8E9398"), shape)
        glow(ctx, 16, 16, 14, alpha(CYAN, 0.45))
    else:
        door_panel(ctx, False, hexrgb("#8E9398"), shape)
        bolt(ctx, 25, 7, 7, CYAN, INK)


def d_door_key(ctx, p, f):
    fill = hexrgb("#B07F3A")
    door_frame(ctx, fill)
    if f == 1:
        door_panel(ctx, True, darker(fill, 0.1))
        key_shape(ctx, 16, 16, 12, GOLD, INK)
    else:
        door_panel(ctx, False, darker(fill, 0.15))
        circle(ctx, 16, 13.5, 2.8)
        set_col(ctx, INK)
        ctx.fill()
        poly(ctx, [(14.6, 14.5), (17.4, 14.5), (18.4, 21), (13.6, 21)])
        ctx.fill()
        rrect(ctx, 10, 8, 12, 16, 2)
        set_col(ctx, GOLD)
        ctx.set_line_width(1.0)
        ctx.stroke()


# ---- buttons ---------------------------------------------------------------------------------
BUTTON_COL = {"negative": hexrgb("#8E6CC8"), "wall": LIME, "door": hexrgb("#E08A3C")}


def round_button(ctx, colour, r=9.5, cx=16, cy=16):
    circle(ctx, cx, cy + 0.8, r)
    set_col(ctx, darker(colour, 0.45))
    ctx.fill()
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, colour, darker(colour, 0.35), 0.8)
    circle(ctx, cx - r * 0.3, cy - r * 0.35, r * 0.35)
    set_col(ctx, alpha(WHITE, 0.18))
    ctx.fill()


def d_toggle_family(ctx, p, f):
    _, fam, shape = p.name.split("_")
    col = BUTTON_COL[fam]
    plate(ctx, SLATE)
    round_button(ctx, col)
    shape_icon(ctx, shape, 16, 16, 10, fill=WHITE if shape != "triangle" else SHAPE_COLOUR["triangle"],
               outline=INK, width=0.8)
    # family glyph in the top-left corner
    gx, gy = 6.5, 6.5
    if fam == "negative":
        rrect(ctx, gx - 3, gy - 3, 6, 6, 0.6)
        fill_stroke(ctx, WHITE, INK, 0.5)
        poly(ctx, [(gx - 3, gy - 3), (gx + 3, gy - 3), (gx - 3, gy + 3)])
        set_col(ctx, INK)
        ctx.fill()
    elif fam == "wall":
        set_col(ctx, LIME)
        for (x, y) in [(gx - 3, gy - 3), (gx, gy - 3), (gx - 1.5, gy), (gx + 1.5, gy)]:
            ctx.rectangle(x, y, 2.6, 2.6)
        ctx.fill()
    else:
        rrect(ctx, gx - 2.5, gy - 3.5, 5, 7, 0.8)
        fill_stroke(ctx, hexrgb("#E08A3C"), WHITE, 0.5)


def d_toggle_gun(ctx, p, f):
    need = p.name.split("_")[2]
    plate(ctx, PUSH_GREEN)
    if f == 4:
        round_button(ctx, hexrgb("#7B8088"))
        set_col(ctx, alpha(WHITE, 0.8))
        ctx.set_line_width(1.4)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.move_to(12, 12)
        ctx.line_to(20, 20)
        ctx.move_to(20, 12)
        ctx.line_to(12, 20)
        ctx.stroke()
    else:
        round_button(ctx, hexrgb("#E9ECEF"))
        # crosshair + the shape the button would send
        set_col(ctx, alpha(INK, 0.5))
        ctx.set_line_width(0.6)
        for (x1, y1, x2, y2) in [(16, 6.8, 16, 9.5), (16, 22.5, 16, 25.2), (6.8, 16, 9.5, 16), (22.5, 16, 25.2, 16)]:
            ctx.move_to(x1, y1)
            ctx.line_to(x2, y2)
        ctx.stroke()
        shape_icon(ctx, SHAPES[f], 16, 15, 9, outline=INK, width=0.7)
    # badge: the player shape that may use it
    circle(ctx, 26, 6, 4)
    fill_stroke(ctx, WHITE, INK, 0.5)
    shape_icon(ctx, need, 26, 6, 4.4, outline=INK, width=0.4)


def d_toggle_misc(ctx, p, f):
    n = p.name
    if n == "toggle_kinetic":
        plate(ctx, SLATE)
        round_button(ctx, hexrgb("#3FB6A8"))
        # two arrows in a loop: flip the printer mode
        set_col(ctx, WHITE)
        ctx.set_line_width(1.4)
        ctx.arc(16, 16, 5, TAU * 0.55, TAU * 0.95)
        ctx.stroke()
        ctx.arc(16, 16, 5, TAU * 0.05, TAU * 0.45)
        ctx.stroke()
        poly(ctx, [(21.6, 14.0), (19.2, 17.0), (22.8, 17.6)])
        ctx.fill()
        poly(ctx, [(10.4, 18.0), (12.8, 15.0), (9.2, 14.4)])
        ctx.fill()
    elif n in ("toggle_plus", "toggle_minus"):
        plate(ctx, PUSH_GREEN)
        col = hexrgb("#4FD08A") if n == "toggle_plus" else hexrgb("#F07F6A")
        round_button(ctx, col)
        set_col(ctx, WHITE)
        ctx.rectangle(11, 14.8, 10, 2.4)
        if n == "toggle_plus":
            ctx.rectangle(14.8, 11, 2.4, 10)
        ctx.fill()
    elif n.startswith("disruptor"):
        on = n == "disruptor_on"
        plate(ctx, PUSH_GREEN)
        circle(ctx, 16, 16, 9.5)
        fill_stroke(ctx, hexrgb("#2A2C33"), INK, 0.8)
        col = hexrgb("#FF6B5E") if on else hexrgb("#7B8088")
        if on:
            glow(ctx, 16, 16, 11, alpha(col, 0.6))
        set_col(ctx, col)
        ctx.set_line_width(1.3)
        for k in range(3):
            ctx.arc(16, 16, 3 + 2.4 * k, TAU * 0.6, TAU * 0.9)
            ctx.stroke()
            ctx.arc(16, 16, 3 + 2.4 * k, TAU * 0.1, TAU * 0.4)
            ctx.stroke()
        circle(ctx, 16, 16, 1.8)
        ctx.fill()
        if not on:
            set_col(ctx, alpha(WHITE, 0.85))
            ctx.set_line_width(1.2)
            ctx.move_to(10, 22)
            ctx.line_to(22, 10)
            ctx.stroke()
    elif n == "keybox":
        plate(ctx, SLATE)
        rrect(ctx, 7, 9, 18, 15, 2)
        fill_stroke(ctx, hexrgb("#7A5A2E"), INK, 0.7)
        key_shape(ctx, 16, 16.5, 13, GOLD)
    elif n == "firebox":
        plate(ctx, SLATE)
        rrect(ctx, 7, 9, 18, 15, 2)
        fill_stroke(ctx, hexrgb("#3A2A4A"), INK, 0.7)
        for i, c in enumerate([FIRE_COLOURS[0], FIRE_COLOURS[2], FIRE_COLOURS[5]]):
            x = 11 + i * 5
            set_col(ctx, c)
            ctx.set_line_width(1.1)
            ctx.move_to(x, 22)
            ctx.line_to(x + (i - 1) * 1.5, 14)
            ctx.stroke()
            star(ctx, x + (i - 1) * 1.5, 13, 2.4, 1.0, 5)
            ctx.fill()
    elif n == "creditsbox":
        plate(ctx, SLATE)
        circle(ctx, 16, 16, 9)
        fill_stroke(ctx, hexrgb("#F2C94C"), INK, 0.7)
        star(ctx, 16, 16.5, 6, 2.6, 5)
        fill_stroke(ctx, WHITE, INK, 0.5)


def d_sign(ctx, p, f):
    add = p.name == "button_add"
    col = hexrgb("#3DBE78") if add else hexrgb("#E8604C")
    glow(ctx, 16, 16, 16, alpha(col, 0.45))
    circle(ctx, 16, 16, 11)
    fill_stroke(ctx, col, WHITE, 1.6)
    set_col(ctx, WHITE)
    ctx.rectangle(10, 14.6, 12, 2.8)
    if add:
        ctx.rectangle(14.6, 10, 2.8, 12)
    ctx.fill()


def d_particle_sign(ctx, p, f):
    add = p.name == "plus"
    set_col(ctx, hexrgb("#3DBE78") if add else hexrgb("#E8604C"))
    ctx.rectangle(0.8, 2.3, 4.4, 1.4)
    if add:
        ctx.rectangle(2.3, 0.8, 1.4, 4.4)
    ctx.fill()


# ---- pads ------------------------------------------------------------------------------------
def d_move(ctx, p, f):
    side = p.name.split("_")[1]
    floor(ctx)
    rrect(ctx, 3, 3, 26, 26, 4)
    fill_stroke(ctx, hexrgb("#C9CCEF"), hexrgb("#5560C8"), 1.0)
    a = SIDE_ANGLE[side]
    arrow(ctx, 16, 16, 18, a, hexrgb("#5560C8"), WHITE, 0.8)


def d_speed(ctx, p, f):
    floor(ctx)
    up = p.name == "speed_up"
    col = hexrgb("#F08A2C") if up else hexrgb("#6F8FB8")
    rrect(ctx, 3, 3, 26, 26, 13)
    fill_stroke(ctx, lighter(col, 0.6), col, 1.0)
    if up:
        for x in (11, 17, 23):
            chevron(ctx, x - 1, 16, 9, 0, col, 2.0)
    else:
        set_col(ctx, col)
        for y in (12, 16, 20):
            rrect(ctx, 9, y - 1.1, 14, 2.2, 1.1)
            ctx.fill()


def d_teleporter(ctx, p, f):
    side = p.name.split("_")[1]
    floor(ctx)
    rot = TAU * f / p.frames / 4
    circle(ctx, 16, 16, 12.5)
    fill_stroke(ctx, lighter(PINK, 0.7), PINK, 1.0)
    ctx.save()
    ctx.translate(16, 16)
    ctx.rotate(rot)
    set_col(ctx, PINK)
    ctx.set_line_width(1.6)
    for k in range(4):
        ctx.arc(0, 0, 9.5, k * TAU / 4 + 0.2, k * TAU / 4 + 1.1)
        ctx.stroke()
    ctx.restore()
    arrow(ctx, 16, 16, 11, SIDE_ANGLE[side], hexrgb("#B8327E"), WHITE, 0.6)


def d_reality_pad(ctx, p, f):
    word = p.name.split("_")[2]
    r = REALITY_OF_WORD[word]
    R = REALITY[r]
    floor(ctx)
    circle(ctx, 16, 16, 13)
    fill_stroke(ctx, alpha(WHITE, 0.7), INK, 0.8)
    ctx.save()
    poly(ctx, [(16, 5), (27, 16), (16, 27), (5, 16)])
    ctx.clip_preserve()
    set_col(ctx, R["fill"])
    ctx.fill()
    pattern(ctx, r, 0, 0, 32, 32)
    ctx.restore()
    poly(ctx, [(16, 5), (27, 16), (16, 27), (5, 16)])
    set_col(ctx, INK)
    ctx.set_line_width(0.9)
    ctx.stroke()


# ---- creatures -------------------------------------------------------------------------------
ZOMBIE_BODY = hexrgb("#6E9150")


def d_zombie(ctx, p, f):
    shape = p.name.split("_")[1]
    ph = TAU * f / p.frames
    # little feet paddling
    for k, side in enumerate((-1, 1)):
        dx = 2.0 * math.sin(ph + k * math.pi)
        circle(ctx, 10 + dx, 12 + side * 7.2, 2.0)
        fill_stroke(ctx, darker(ZOMBIE_BODY, 0.25), INK, 0.5)
    sq = 1 + 0.04 * math.sin(2 * ph)
    ctx.save()
    ctx.translate(12, 12)
    ctx.scale(sq, 1 / sq)
    ctx.new_sub_path()
    ctx.arc(0, 0, 8.4, 0, TAU)
    ctx.restore()
    fill_stroke(ctx, ZOMBIE_BODY, INK, 0.9)
    # mouth at the front (heading 0 is right)
    ctx.move_to(20.2, 12)
    ctx.arc(20.2, 12, 3.6 + 0.6 * math.sin(2 * ph), TAU * 0.36, TAU * 0.64)
    ctx.close_path()
    ctx.new_path()
    poly(ctx, [(20.6, 12), (17.2, 9.4 - 0.3 * math.sin(2 * ph)), (17.2, 14.6 + 0.3 * math.sin(2 * ph))])
    set_col(ctx, hexrgb("#3B1F2B"))
    ctx.fill()
    for y in (7.9, 16.1):
        circle(ctx, 16.4, y, 1.9)
        fill_stroke(ctx, WHITE, INK, 0.4)
        circle(ctx, 17.0, y, 0.85)
        set_col(ctx, INK)
        ctx.fill()
    # the shape it eats, on its head
    circle(ctx, 9.6, 12, 4.6)
    set_col(ctx, lighter(ZOMBIE_BODY, 0.45))
    ctx.fill()
    shape_icon(ctx, shape, 9.6, 12, 6.2, outline=WHITE if shape != "triangle" else INK, width=0.6)


def gun_tile(ctx, angle, barrel_col, muzzle_col, emblem=None, dim=False):
    plate(ctx, PUSH_GREEN if not dim else hexrgb("#5C7A70"))
    ctx.save()
    ctx.translate(16, 16)
    ctx.rotate(angle)
    rrect(ctx, 2, -3.6, 13, 7.2, 1.6)
    fill_stroke(ctx, barrel_col, INK, 0.7)
    rrect(ctx, 12.5, -4.6, 3, 9.2, 1)
    fill_stroke(ctx, muzzle_col, INK, 0.6)
    ctx.restore()
    circle(ctx, 16, 16, 7)
    fill_stroke(ctx, hexrgb("#E9ECEF") if not dim else hexrgb("#A9AEB4"), INK, 0.8)
    if emblem:
        emblem()


def d_shooter(ctx, p, f):
    n = p.name
    if n.endswith("unavailable"):
        zomb = n.startswith("zombie")
        gun_tile(ctx, 0, hexrgb("#7B8088"), hexrgb("#7B8088"), dim=True)
        # hourglass: reloading
        poly(ctx, [(12.5, 11.5), (19.5, 11.5), (16, 16), (19.5, 20.5), (12.5, 20.5), (16, 16)])
        fill_stroke(ctx, hexrgb("#F2C94C") if not zomb else ZOMBIE_BODY, INK, 0.6)
        return
    side = n.split("_")[-1]
    zomb = n.startswith("zombie")

    def emblem():
        if zomb:
            circle(ctx, 16, 16, 4.2)
            fill_stroke(ctx, ZOMBIE_BODY, INK, 0.6)
            for dy in (-1.6, 1.6):
                circle(ctx, 17.2, 16 + dy, 0.8)
                set_col(ctx, WHITE)
                ctx.fill()
        else:
            for i, s in enumerate(SHAPES):
                a = i * TAU / 4 + TAU / 8
                shape_icon(ctx, s, 16 + 2.8 * math.cos(a), 16 + 2.8 * math.sin(a), 3.2, outline=INK, width=0.35)
    gun_tile(ctx, SIDE_ANGLE[side], hexrgb("#3C4250"), ZOMBIE_BODY if zomb else AMBER, emblem)


def d_eater(ctx, p, f):
    ctx.rectangle(0, 0, 32, 32)
    set_col(ctx, hexrgb("#3B1F2B"))
    ctx.fill()
    ctx.rectangle(0.3, 0.3, 31.4, 31.4)
    set_col(ctx, hexrgb("#5A2E3F"))
    ctx.set_line_width(0.6)
    ctx.stroke()
    open_ = 0.5 + 0.5 * math.sin(TAU * f / p.frames)
    r = 11.5
    circle(ctx, 16, 16, r)
    fill_stroke(ctx, hexrgb("#1A0E14"), hexrgb("#8C3A56"), 1.2)
    # ring of teeth that open and close
    n = 10
    for k in range(n):
        a = k * TAU / n + TAU * f / p.frames / n
        depth = 3.4 + 2.2 * (1 - open_)
        pts = [(16 + r * math.cos(a - 0.28), 16 + r * math.sin(a - 0.28)),
               (16 + r * math.cos(a + 0.28), 16 + r * math.sin(a + 0.28)),
               (16 + (r - depth) * math.cos(a), 16 + (r - depth) * math.sin(a))]
        poly(ctx, pts)
        set_col(ctx, hexrgb("#F3EEE6"))
        ctx.fill()


def d_teleport_fx(ctx, p, f):
    t = f / (p.frames - 1)
    rng = random.Random(7)
    for k in range(18):
        a0 = rng.uniform(0, TAU)
        r0 = rng.uniform(8, 15)
        a = a0 + t * 3.0
        r = r0 * (1 - t) + 1
        c = mix(hexrgb("#B58CFF"), WHITE, rng.random() * 0.5)
        circle(ctx, 16 + r * math.cos(a), 16 + r * math.sin(a), 1.2 * (1 - 0.6 * t))
        set_col(ctx, alpha(c, 0.9 * (1 - t * 0.7)))
        ctx.fill()
    glow(ctx, 16, 16, 7 + 5 * math.sin(t * math.pi), alpha(hexrgb("#D9C4FF"), 0.8 * (1 - t)))


def d_fragment(ctx, p, f):
    ctx.save()
    ctx.translate(3, 3)
    ctx.rotate(f * TAU / 8)
    poly(ctx, [(-2.6, -1.4), (2.4, -2.2), (1.2, 2.4)])
    ctx.restore()
    fill_stroke(ctx, [ZOMBIE_BODY, darker(ZOMBIE_BODY, 0.2), lighter(ZOMBIE_BODY, 0.2), hexrgb("#3B1F2B")][f], INK, 0.4)


def d_key(ctx, p, f):
    key_shape(ctx, 10, 10, 17, GOLD)


def d_fires(ctx, p, f):
    c = FIRE_COLOURS[f % len(FIRE_COLOURS)]
    s = p.w / 2
    if p.name == "fires3":
        glow(ctx, s, s, s, alpha(WHITE, 0.95))
        return
    a = {"fires": 1.0, "fires2": 1.0, "fires4": 1.0, "firetrail": 0.55}[p.name]
    glow(ctx, s, s, s, alpha(c, a))
    circle(ctx, s, s, s * 0.38)
    set_col(ctx, alpha(lighter(c, 0.6), a))
    ctx.fill()


def d_turret_base(ctx, p, f):
    plate(ctx, SLATE_DARK)
    circle(ctx, 16, 16, 12)
    fill_stroke(ctx, hexrgb("#2A2E37"), hexrgb("#5E6577"), 1.0)
    for k in range(8):
        a = k * TAU / 8
        circle(ctx, 16 + 13.6 * math.cos(a), 16 + 13.6 * math.sin(a), 0.7)
        set_col(ctx, hexrgb("#8A909C"))
        ctx.fill()


def d_turret(ctx, p, f):
    # barrel to the right; the game turns the picture, the lit segment tells the sector
    rrect(ctx, 16, 13.4, 15.5, 5.2, 1.4)
    fill_stroke(ctx, hexrgb("#3C4250"), INK, 0.7)
    rrect(ctx, 28, 12.6, 3.6, 6.8, 1)
    fill_stroke(ctx, hexrgb("#C8392F"), INK, 0.6)
    circle(ctx, 16, 16, 9.5)
    fill_stroke(ctx, hexrgb("#5E6577"), INK, 0.9)
    for k in range(16):
        a = k * TAU / 16
        lit = k == (16 - f) % 16  # sector f counted counterclockwise
        ctx.new_sub_path()
        ctx.arc(16, 16, 7.6, a - 0.14, a + 0.14)
        set_col(ctx, hexrgb("#FF6B5E") if lit else hexrgb("#41475A"))
        ctx.set_line_width(1.6)
        ctx.stroke()
    circle(ctx, 16, 16, 4.6)
    fill_stroke(ctx, hexrgb("#2A2E37"), hexrgb("#8A909C"), 0.6)
    circle(ctx, 17.4, 16, 1.6)
    set_col(ctx, hexrgb("#FF6B5E"))
    ctx.fill()


# ---- abilities -------------------------------------------------------------------------------
ABILITY_COL = {"teleport": hexrgb("#8C7BFF"), "see": hexrgb("#45B6D6"), "combine": hexrgb("#F08A2C"),
               "push": PUSH_GREEN}


def d_ability(ctx, p, f):
    a = p.name.split("_")[1]
    col = ABILITY_COL[a]
    t = f / p.frames
    ph = TAU * t
    glow(ctx, 14, 14, 14, alpha(col, 0.35 + 0.15 * math.sin(ph)))
    circle(ctx, 14, 14, 10)
    fill_stroke(ctx, WHITE, col, 1.6)
    if a == "teleport":
        # the four realities turning
        for k in range(4):
            a0 = ph + k * TAU / 4
            ctx.move_to(14, 14)
            ctx.arc(14, 14, 7.6, a0, a0 + TAU / 4)
            ctx.close_path()
            set_col(ctx, REALITY[k]["fill"])
            ctx.fill()
        circle(ctx, 14, 14, 2.4)
        fill_stroke(ctx, WHITE, INK, 0.5)
    elif a == "see":
        ctx.save()
        ctx.move_to(6, 14)
        ctx.curve_to(9, 8.5, 19, 8.5, 22, 14)
        ctx.curve_to(19, 19.5, 9, 19.5, 6, 14)
        ctx.close_path()
        fill_stroke(ctx, WHITE, INK, 0.9)
        ctx.restore()
        ix = 14 + 2.2 * math.cos(ph)
        iy = 14 + 0.8 * math.sin(ph)
        circle(ctx, ix, iy, 3.2)
        set_col(ctx, col)
        ctx.fill()
        circle(ctx, ix, iy, 1.4)
        set_col(ctx, INK)
        ctx.fill()
        circle(ctx, ix - 1.0, iy - 1.0, 0.6)
        set_col(ctx, WHITE)
        ctx.fill()
    elif a == "combine":
        d = 3.2 + 1.6 * math.cos(ph)
        shape_icon(ctx, "dot", 14 - d, 14, 5, outline=WHITE, width=0.6)
        shape_icon(ctx, "line", 14 + d, 14, 7, outline=WHITE, width=0.6)
        set_col(ctx, col)
        ctx.rectangle(13.3, 6.4, 1.4, 4)
        ctx.rectangle(12, 7.7, 4, 1.4)
        ctx.fill()
    elif a == "push":
        off = 1.6 * math.sin(ph)
        rrect(ctx, 15 + off * 0.3, 9, 7, 10, 1.2)
        fill_stroke(ctx, PUSH_GREEN, INK, 0.7)
        arrow(ctx, 10 + off, 14, 7, 0, INK)


def d_ability_particles(ctx, p, f):
    c = mix(WHITE, GOLD, f / 8)
    star(ctx, 2, 2, 2.0 - f * 0.12, 0.6, 4)
    set_col(ctx, c)
    ctx.fill()


def d_ability_slot(ctx, p, f):
    rrect(ctx, 1, 1, 30, 30, 5)
    fill_stroke(ctx, (0.1, 0.11, 0.14, 0.55), alpha(WHITE, 0.8), 1.0)


def d_obj(ctx, p, f):
    two = p.name == "obj2"
    col = hexrgb("#FF7EB6") if two else CYAN
    circle(ctx, 16, 16, 13)
    ctx.set_dash([3.0, 2.0])
    set_col(ctx, col)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.set_dash([])
    n = 2 if two else 1
    for k in range(4):
        a = k * TAU / 4 + TAU / 8
        for j in range(n):
            aa = a + (j - (n - 1) / 2) * 0.22
            ctx.move_to(16 + 14.8 * math.cos(aa), 16 + 14.8 * math.sin(aa))
            ctx.line_to(16 + 11.2 * math.cos(aa), 16 + 11.2 * math.sin(aa))
    ctx.set_line_width(1.4)
    ctx.stroke()


def d_finger(ctx, p, f):
    c = p.w / 2
    if p.name == "pellet":
        circle(ctx, c, c, 2.2)
        fill_stroke(ctx, alpha(WHITE, 0.5), alpha(INK, 0.4), 0.6)
        return
    col = hexrgb("#FF7EB6") if p.name == "combine" else WHITE
    glow(ctx, c, c, c, alpha(col, 0.35))
    circle(ctx, c, c, c * 0.55)
    set_col(ctx, alpha(col, 0.8))
    ctx.set_line_width(1.2)
    ctx.stroke()


def d_levelup(ctx, p, f):
    star(ctx, 16, 16, 6, 2.4, 5)
    set_col(ctx, alpha(WHITE, 0.12))
    ctx.fill()


# ---- circuits --------------------------------------------------------------------------------
TRACE_OFF = hexrgb("#8F9AA3")


def circuit_pad(ctx, f, base_ring, lit_colours=True, cx=16, cy=16):
    # traces to the four neighbours
    lit = f > 0
    col = SHAPE_COLOUR[SHAPES[f - 1]] if lit else TRACE_OFF
    if lit and SHAPES[f - 1] == "dot":
        col = hexrgb("#F5F5F5")
    set_col(ctx, alpha(INK, 0.55))
    ctx.set_line_width(3.0)
    for (x, y) in [(cx, 0), (cx, 32), (0, cy), (32, cy)]:
        ctx.move_to(cx, cy)
        ctx.line_to(x, y)
    ctx.stroke()
    set_col(ctx, col)
    ctx.set_line_width(1.4)
    for (x, y) in [(cx, 0), (cx, 32), (0, cy), (32, cy)]:
        ctx.move_to(cx, cy)
        ctx.line_to(x, y)
    ctx.stroke()
    if lit:
        glow(ctx, cx, cy, 13, alpha(lighter(col, 0.3), 0.6))
    rrect(ctx, cx - 8, cy - 8, 16, 16, 3)
    fill_stroke(ctx, base_ring, INK, 0.9)
    if lit:
        shape_icon(ctx, SHAPES[f - 1], cx, cy, 10, outline=WHITE if SHAPES[f - 1] != "triangle" else INK, width=0.8)
    else:
        circle(ctx, cx, cy, 2.0)
        set_col(ctx, TRACE_OFF)
        ctx.fill()


def d_relay_floor(ctx, p, f):
    floor(ctx)
    circuit_pad(ctx, f, hexrgb("#3C4250"))
    if p.name == "surf_type1b":
        # one use: broken corners
        set_col(ctx, hexrgb("#E08A3C"))
        ctx.set_line_width(1.0)
        for (x, y, dx, dy) in [(8, 8, 1, 1), (24, 8, -1, 1), (8, 24, 1, -1), (24, 24, -1, -1)]:
            ctx.move_to(x - dx * 0.5, y + dy * 3)
            ctx.line_to(x + dx * 1.5, y + dy * 1.5)
            ctx.line_to(x + dx * 3, y - dy * 0.5)
        ctx.stroke()
    elif p.name == "surf_type1c":
        # camera mark
        rrect(ctx, 22, 2.5, 8, 6, 1.2)
        fill_stroke(ctx, hexrgb("#3C4250"), INK, 0.5)
        circle(ctx, 26, 5.5, 1.6)
        set_col(ctx, CYAN)
        ctx.fill()


def d_floor_converter(ctx, p, f):
    kind, shape = p.name.rsplit("_", 1)
    permanent = kind == "surf_type2"
    floor(ctx)
    rrect(ctx, 3, 3, 26, 26, 2)
    if permanent:
        fill_stroke(ctx, alpha(hexrgb("#6E7482"), 0.25), hexrgb("#4A5060"), 2.0)
    else:
        ctx.set_dash([3, 2])
        fill_stroke(ctx, alpha(hexrgb("#6E7482"), 0.15), hexrgb("#4A5060"), 1.6)
        ctx.set_dash([])
    # wall-to-be hatching
    ctx.save()
    rrect(ctx, 4, 4, 24, 24, 2)
    ctx.clip()
    set_col(ctx, alpha(hexrgb("#4A5060"), 0.25))
    ctx.set_line_width(0.8)
    for k in range(-32, 64, 4):
        ctx.move_to(k, 32)
        ctx.line_to(k + 32, 0)
    ctx.stroke()
    ctx.restore()
    circle(ctx, 16, 16, 7.5)
    fill_stroke(ctx, FLOOR, INK, 0.7)
    shape_icon(ctx, shape, 16, 16, 9, outline=WHITE if shape != "triangle" else INK, width=0.8)
    if not permanent:
        # clock hand: temporary
        circle(ctx, 26, 6, 3.2)
        fill_stroke(ctx, WHITE, INK, 0.5)
        set_col(ctx, INK)
        ctx.set_line_width(0.6)
        ctx.move_to(26, 6)
        ctx.line_to(26, 4)
        ctx.move_to(26, 6)
        ctx.line_to(27.4, 6)
        ctx.stroke()


def shard(ctx, i, colour, pat_reality=None):
    # quarter shards of a tile: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right
    pts = {1: [(1, 1), (15, 1), (1, 15)], 2: [(1, 1), (15, 1), (15, 15)],
           3: [(1, 1), (1, 15), (15, 15)], 4: [(15, 1), (15, 15), (1, 15)]}[i]
    poly(ctx, pts)
    ctx.save()
    ctx.clip_preserve()
    set_col(ctx, colour)
    ctx.fill()
    if pat_reality is not None:
        pattern(ctx, pat_reality, 0, 0, 16, 16)
    ctx.restore()
    poly(ctx, pts)
    set_col(ctx, alpha(INK, 0.6))
    ctx.set_line_width(0.6)
    ctx.stroke()


def d_surf_p(ctx, p, f):
    shard(ctx, int(p.name[-1]), FLOOR)


def d_wallsurf_p(ctx, p, f):
    shard(ctx, int(p.name[-1]), REALITY[f]["fill"], f)


def relay_wall(ctx, reality, f, camera=False):
    wall_tile(ctx, reality, shimmer=False)
    circuit_pad(ctx, f, darker(REALITY[reality]["fill"], 0.3) if reality != 0 else hexrgb("#3C4250"))
    if camera:
        rrect(ctx, 22, 2.5, 8, 6, 1.2)
        fill_stroke(ctx, hexrgb("#3C4250"), WHITE, 0.5)
        circle(ctx, 26, 5.5, 1.6)
        set_col(ctx, CYAN)
        ctx.fill()


def d_relay_wall(ctx, p, f):
    if p.name.startswith("wallsurf_type1"):
        relay_wall(ctx, 0, f, camera=p.name.endswith("b"))
    else:
        relay_wall(ctx, REALITY_OF_WORD[p.name.split("_")[1]], f)


def d_wall_converter(ctx, p, f):
    parts = p.name.split("_")
    temporary = parts[1] == "type3"
    shape = parts[2] if len(parts) > 2 else None
    wall_tile(ctx, f, shimmer=False)
    inner = lighter(REALITY[f]["fill"], 0.25) if f != 2 else darker(REALITY[f]["fill"], 0.2)
    if temporary:
        rrect(ctx, 6, 6, 20, 20, 2)
        ctx.set_dash([2.4, 1.6])
        set_col(ctx, WHITE if f != 2 else INK)
        ctx.set_line_width(1.2)
        ctx.stroke()
        ctx.set_dash([])
    else:
        # seams that will crack open
        set_col(ctx, WHITE if f != 2 else INK)
        ctx.set_line_width(1.1)
        ctx.move_to(6, 6)
        ctx.line_to(13, 14)
        ctx.line_to(11, 18)
        ctx.line_to(16, 16)
        ctx.line_to(26, 26)
        ctx.move_to(26, 6)
        ctx.line_to(19, 13)
        ctx.line_to(16, 16)
        ctx.line_to(12, 21)
        ctx.line_to(6, 26)
        ctx.stroke()
    if shape:
        circle(ctx, 16, 16, 6.5)
        fill_stroke(ctx, inner, INK, 0.6)
        shape_icon(ctx, shape, 16, 16, 8, outline=WHITE if shape != "triangle" else INK, width=0.7)
    elif temporary:
        circle(ctx, 16, 16, 3.5)
        fill_stroke(ctx, inner, INK, 0.6)


def filter_symbol(ctx, lit):
    poly(ctx, [(7, 9), (25, 9), (18, 17), (18, 24), (14, 26), (14, 17)])
    fill_stroke(ctx, lighter(PUSH_GREEN, 0.75) if not lit else hexrgb("#FFF2A8"), INK, 0.8)


def d_only(ctx, p, f):
    shape = p.name.split("_")[1]
    plate(ctx, PUSH_GREEN)
    if f:
        glow(ctx, 16, 16, 15, alpha(hexrgb("#FFF2A8"), 0.7))
    filter_symbol(ctx, f == 1)
    shape_icon(ctx, shape, 16, 12.5, 6.5, outline=WHITE if shape != "triangle" else INK, width=0.6)


def gate_plate(ctx, lit):
    plate(ctx, SLATE)
    if lit:
        glow(ctx, 16, 16, 15, alpha(hexrgb("#FFF2A8"), 0.6))
    # inputs from the four sides
    set_col(ctx, hexrgb("#A9AEB4") if not lit else hexrgb("#FFE27A"))
    for (x, y, w, h) in [(0, 15, 5, 2), (27, 15, 5, 2), (15, 0, 2, 5), (15, 27, 2, 5)]:
        ctx.rectangle(x, y, w, h)
    ctx.fill()


def d_and(ctx, p, f):
    gate_plate(ctx, f == 1)
    ctx.move_to(9, 9)
    ctx.line_to(16, 9)
    ctx.arc(16, 16, 7, -TAU / 4, TAU / 4)
    ctx.line_to(9, 23)
    ctx.close_path()
    fill_stroke(ctx, WHITE if not f else hexrgb("#FFE27A"), INK, 0.9)
    text(ctx, "&", 15.2, 16.2, 10, INK, face="DejaVu Sans")


def d_or(ctx, p, f):
    gate_plate(ctx, f == 1)
    ctx.move_to(8, 9)
    ctx.curve_to(16, 9, 21, 12, 25, 16)
    ctx.curve_to(21, 20, 16, 23, 8, 23)
    ctx.curve_to(11, 19, 11, 13, 8, 9)
    ctx.close_path()
    fill_stroke(ctx, WHITE if not f else hexrgb("#FFE27A"), INK, 0.9)


def d_out(ctx, p, f):
    shape = p.name.split("_")[1]
    plate(ctx, PUSH_GREEN)
    if f:
        glow(ctx, 16, 16, 15, alpha(hexrgb("#FFF2A8"), 0.7))
    # rays outward
    set_col(ctx, WHITE if not f else hexrgb("#FFE27A"))
    for a in SIDE_ANGLE.values():
        ctx.save()
        ctx.translate(16, 16)
        ctx.rotate(a)
        poly(ctx, [(8, -3), (12.5, 0), (8, 3)])
        ctx.restore()
        ctx.fill()
    circle(ctx, 16, 16, 6.8)
    fill_stroke(ctx, WHITE if not f else hexrgb("#FFE27A"), INK, 0.8)
    if shape == "any":
        star(ctx, 16, 16, 4.4, 1.8, 6)
        set_col(ctx, INK)
        ctx.fill()
    else:
        shape_icon(ctx, shape, 16, 16, 7.5, outline=INK if shape in ("triangle",) else WHITE, width=0.6)


def d_wifi(ctx, p, f):
    plate(ctx, PUSH_GREEN)
    state = max(f, 1)
    arc_col = {1: hexrgb("#A9C9BE"), 2: CYAN, 3: AMBER}[state]
    # mast
    poly(ctx, [(16, 13), (20, 26), (12, 26)])
    fill_stroke(ctx, hexrgb("#E9ECEF"), INK, 0.7)
    circle(ctx, 16, 12, 2.2)
    fill_stroke(ctx, arc_col, INK, 0.6)
    set_col(ctx, arc_col)
    ctx.set_line_width(1.4)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for k in range(1, 4):
        r = 3 + 3.2 * k
        ctx.arc(16, 12, r, -TAU * 0.42, -TAU * 0.33)
        ctx.stroke()
        ctx.arc(16, 12, r, -TAU * 0.17, -TAU * 0.08)
        ctx.stroke()
    if state == 3:
        # received: small inward arrow
        arrow(ctx, 26, 24, 5, TAU / 2, AMBER, INK, 0.4)


def d_wifi_frq(ctx, p, f):
    n = int(p.name[-1])
    plate(ctx, PUSH_GREEN)
    rrect(ctx, 7, 7, 18, 18, 3)
    fill_stroke(ctx, hexrgb("#F5F1E6"), INK, 0.8)
    text(ctx, str(n), 16, 14.5, 11, INK, face="DejaVu Sans")
    for k in range(n):
        x = 16 + (k - (n - 1) / 2) * 3.4
        circle(ctx, x, 22, 1.1)
        set_col(ctx, CYAN if k % 2 == 0 else AMBER)
        ctx.fill()


def d_influence(ctx, p, f):
    arrow(ctx, 6, 4, 11, 0, CYAN, INK, 0.5)


def d_kinetic(ctx, p, f):
    plate(ctx, PUSH_GREEN)
    rrect(ctx, 6, 8, 20, 16, 2.5)
    fill_stroke(ctx, hexrgb("#E9ECEF"), INK, 0.8)
    # roller underneath
    rrect(ctx, 8, 20, 16, 4.6, 2.3)
    fill_stroke(ctx, hexrgb("#E8604C") if f == 0 else CYAN, INK, 0.7)
    set_col(ctx, INK)
    if f == 0:
        ctx.rectangle(11, 13.3, 10, 2.4)  # erase
    else:
        ctx.rectangle(11, 13.3, 10, 2.4)
        ctx.rectangle(14.8, 9.5, 2.4, 10)  # print
    ctx.fill()


# ---- screens ---------------------------------------------------------------------------------
BG_COLOURS = ["#DCE6EE", "#E2EBDD", "#EEE6D8", "#E6DFEC", "#DDE9E8", "#EFE0DC",
              "#E4E8D6", "#DADFEF", "#EDE8D4", "#E0ECE2", "#EADDE5", "#DDE4E0"]


def d_background(ctx, p, f):
    W = p.w
    rng = random.Random(100 + f)
    if f == 12:
        base = hexrgb("#1E2540")
        ctx.rectangle(0, 0, W, W)
        set_col(ctx, base)
        ctx.fill()
        for _ in range(int(260 * (W / 512) ** 2)):
            x, y = rng.uniform(0, W), rng.uniform(0, W)
            r = rng.choice([0.6, 0.8, 1.0, 1.4])
            for dx in (-W, 0, W):
                for dy in (-W, 0, W):
                    circle(ctx, x + dx, y + dy, r)
            set_col(ctx, alpha(WHITE, rng.uniform(0.3, 0.9)))
            ctx.fill()
        return
    base = hexrgb(BG_COLOURS[f])
    ctx.rectangle(0, 0, W, W)
    set_col(ctx, base)
    ctx.fill()
    # soft grid
    set_col(ctx, alpha(darker(base, 0.1), 0.5))
    ctx.set_line_width(1.0)
    for k in range(0, W, W // 8):
        ctx.move_to(k + 0.5, 0)
        ctx.line_to(k + 0.5, W)
        ctx.move_to(0, k + 0.5)
        ctx.line_to(W, k + 0.5)
    ctx.stroke()
    # large calm shapes, wrapped at the edges so the picture tiles seamlessly
    shapes = ["dot", "triangle", "square", "line"]
    for i in range(max(6, int(14 * (W / 512) ** 2 * 1.6))):
        s = shapes[(i + f) % 4]
        x, y = rng.uniform(0, W), rng.uniform(0, W)
        size = rng.uniform(40, 120) * W / 512
        rot = rng.uniform(0, TAU)
        light = rng.random() < 0.5
        c = alpha(lighter(base, 0.45) if light else darker(base, 0.07), 0.7)
        for dx in (-W, 0, W):
            for dy in (-W, 0, W):
                ctx.save()
                ctx.translate(x + dx, y + dy)
                ctx.rotate(rot)
                shape_path(ctx, s, 0, 0, size)
                ctx.restore()
                set_col(ctx, c)
                ctx.fill()


def d_goto_room(ctx, p, f):
    if f == 1:
        col = hexrgb("#3E9E5C")
    elif f == 2:
        col = hexrgb("#4A5060")
    else:
        col = hexrgb("#7A8090")
    rrect(ctx, 2, 3, 60, 60, 10)
    set_col(ctx, darker(col, 0.4))
    ctx.fill()
    rrect(ctx, 2, 1, 60, 60, 10)
    fill_stroke(ctx, col, lighter(col, 0.35), 1.4)
    if f == 1:
        set_col(ctx, WHITE)
        ctx.set_line_width(4)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.move_to(22, 22)
        ctx.line_to(29, 29)
        ctx.line_to(42, 14)
        ctx.stroke()
    else:
        for i, s in enumerate(SHAPES):
            shape_icon(ctx, s, 17 + i * 10, 20, 6.5, fill=alpha(WHITE, 0.35), outline=None)


def d_stars(ctx, p, f):
    rng = random.Random(f)
    b = 0.5 + 0.5 * abs(math.sin(f * 0.9))
    star(ctx, 8, 8, 4 + 3 * b, 1.4, 4, rot=f * 0.2)
    set_col(ctx, alpha(hexrgb("#FFF6D0"), 0.6 + 0.4 * b))
    ctx.fill()
    for _ in range(2):
        circle(ctx, rng.uniform(2, 14), rng.uniform(2, 14), 0.6)
        set_col(ctx, alpha(WHITE, 0.7))
        ctx.fill()


def d_moon(ctx, p, f):
    glow(ctx, 24, 24, 24, alpha(hexrgb("#FFF3C4"), 0.35))
    ctx.save()
    circle(ctx, 24, 24, 15)
    ctx.clip()
    set_col(ctx, hexrgb("#FFF3C4"))
    ctx.paint()
    circle(ctx, 31, 19, 13)
    set_col(ctx, alpha(hexrgb("#1E2540"), 0.92))
    ctx.fill()
    ctx.restore()


# ---- overlay ---------------------------------------------------------------------------------
def d_joystick_bg(ctx, p, f):
    circle(ctx, 150, 150, 146)
    fill_stroke(ctx, (0.1, 0.11, 0.14, 0.35), alpha(WHITE, 0.85), 5)
    circle(ctx, 150, 150, 100)
    set_col(ctx, alpha(WHITE, 0.25))
    ctx.set_line_width(2)
    ctx.stroke()
    for a in SIDE_ANGLE.values():
        chevron(ctx, 150 + 124 * math.cos(a), 150 + 124 * math.sin(a), 22, a, alpha(WHITE, 0.7), 5)


def d_joystick_knob(ctx, p, f):
    circle(ctx, 50, 53, 44)
    set_col(ctx, (0, 0, 0, 0.3))
    ctx.fill()
    g = cairo.RadialGradient(38, 36, 4, 50, 50, 46)
    g.add_color_stop_rgba(0, *lighter(hexrgb("#62A3DC"), 0.45))
    g.add_color_stop_rgba(1, *hexrgb("#3C7FC0"))
    circle(ctx, 50, 50, 44)
    ctx.set_source(g)
    ctx.fill_preserve()
    set_col(ctx, WHITE)
    ctx.set_line_width(4)
    ctx.stroke()


def d_action_button(ctx, p, f):
    pressed = f == 0
    circle(ctx, 100, 100, 94)
    fill_stroke(ctx, (0.1, 0.11, 0.14, 0.55 if pressed else 0.35), alpha(WHITE, 0.9), 6)
    circle(ctx, 100, 100, 78)
    set_col(ctx, alpha(WHITE, 0.5 if pressed else 0.25))
    ctx.set_line_width(2.5)
    ctx.stroke()


def d_action_fill(ctx, p, f):
    ctx.scale(p.w / 200, p.h / 200)
    t = (f + 1) / p.frames
    circle(ctx, 100, 100, 78 * t)
    set_col(ctx, alpha(hexrgb("#62A3DC"), 0.35))
    ctx.fill()
    ctx.new_sub_path()
    ctx.arc(100, 100, 88, -TAU / 4, -TAU / 4 + TAU * t)
    set_col(ctx, hexrgb("#7FD1FF"))
    ctx.set_line_width(12)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()


def d_action_attention(ctx, p, f):
    rrect(ctx, 8, 8, 184, 170, 26)
    fill_stroke(ctx, (0.12, 0.13, 0.17, 0.85), AMBER, 6)
    poly(ctx, [(80, 176), (120, 176), (100, 196)])
    set_col(ctx, AMBER)
    ctx.fill()
    circle(ctx, 176, 24, 18)
    fill_stroke(ctx, AMBER, WHITE, 3)
    text(ctx, "!", 176, 24, 26, INK, face="DejaVu Sans")


def d_exclamation_big(ctx, p, f):
    poly(ctx, [(100, 18), (186, 170), (14, 170)])
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    fill_stroke(ctx, AMBER, WHITE, 8)
    rrect(ctx, 91, 66, 18, 62, 9)
    set_col(ctx, INK)
    ctx.fill()
    circle(ctx, 100, 148, 10)
    ctx.fill()


def d_dialog_bkg(ctx, p, f):
    w, h = p.w - 8, p.h - 12
    rrect(ctx, 4, 8, w, h, 24)
    set_col(ctx, (0, 0, 0, 0.3))
    ctx.fill()
    rrect(ctx, 4, 4, w, h, 24)
    fill_stroke(ctx, (0.12, 0.14, 0.19, 0.9), alpha(WHITE, 0.85), 3)
    for i, s in enumerate(SHAPES):
        shape_icon(ctx, s, p.w / 2 - 30 + i * 20, 20, 10, outline=None)


def menu_icon(ctx, kind, cx, cy, s, col=WHITE):
    if kind == "play":
        poly(ctx, [(cx - s * 0.3, cy - s * 0.4), (cx + s * 0.42, cy), (cx - s * 0.3, cy + s * 0.4)])
        set_col(ctx, col)
        ctx.fill()
    elif kind == "levels":
        set_col(ctx, col)
        for i in range(3):
            for j in range(3):
                rrect(ctx, cx - s * 0.42 + i * s * 0.3, cy - s * 0.42 + j * s * 0.3, s * 0.22, s * 0.22, s * 0.04)
        ctx.fill()
    elif kind == "settings":
        gear(ctx, cx, cy, s * 0.45, 8)
        set_col(ctx, col)
        ctx.fill()
        circle(ctx, cx, cy, s * 0.16)
        set_col(ctx, hexrgb("#4A5060"))
        ctx.fill()
    elif kind == "quit":
        set_col(ctx, col)
        ctx.set_line_width(s * 0.1)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.arc(cx, cy + s * 0.04, s * 0.34, -TAU / 4 + 0.6, -TAU / 4 - 0.6 + TAU)
        ctx.stroke()
        ctx.move_to(cx, cy - s * 0.42)
        ctx.line_to(cx, cy - s * 0.02)
        ctx.stroke()
    elif kind == "yes":
        set_col(ctx, col)
        ctx.set_line_width(s * 0.13)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.move_to(cx - s * 0.32, cy)
        ctx.line_to(cx - s * 0.08, cy + s * 0.26)
        ctx.line_to(cx + s * 0.34, cy - s * 0.26)
        ctx.stroke()
    elif kind == "no":
        set_col(ctx, col)
        ctx.set_line_width(s * 0.13)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.move_to(cx - s * 0.27, cy - s * 0.27)
        ctx.line_to(cx + s * 0.27, cy + s * 0.27)
        ctx.move_to(cx + s * 0.27, cy - s * 0.27)
        ctx.line_to(cx - s * 0.27, cy + s * 0.27)
        ctx.stroke()
    elif kind == "back":
        arrow(ctx, cx, cy, s * 0.8, TAU / 2, col)


BTN_COL = {"play": "#3E9E5C", "levels": "#4F7FC4", "settings": "#6B7080", "quit": "#B8483E",
           "yes": "#3E9E5C", "no": "#B8483E", "back": "#6B7080"}


def square_button(ctx, kind, w=64, h=64):
    col = hexrgb(BTN_COL[kind])
    rrect(ctx, 2, 4, w - 4, h - 4, 10)
    set_col(ctx, darker(col, 0.45))
    ctx.fill()
    rrect(ctx, 2, 2, w - 4, h - 5, 10)
    fill_stroke(ctx, col, lighter(col, 0.4), 1.6)
    menu_icon(ctx, kind, w / 2, h / 2, min(w, h) * 0.62)


def d_button(ctx, p, f):
    square_button(ctx, ["play", "levels", "settings", "quit"][f])


def d_yes_no(ctx, p, f):
    square_button(ctx, ["yes", "no"][f])


def d_back(ctx, p, f):
    square_button(ctx, "back")


def d_button_label(ctx, p, f):
    kinds = ["play", "levels", "settings", "quit"]
    labels = ["START", "LEVELS", "SETTINGS", "QUIT"]
    col = hexrgb(BTN_COL[kinds[f]])
    rrect(ctx, 2, 5, 206, 57, 28)
    set_col(ctx, darker(col, 0.45))
    ctx.fill()
    rrect(ctx, 2, 2, 206, 57, 28)
    fill_stroke(ctx, col, lighter(col, 0.4), 2)
    menu_icon(ctx, kinds[f], 34, 31, 32)
    text(ctx, labels[f], 122, 31, 24, WHITE)


def d_skip(ctx, p, f):
    rrect(ctx, 6, 6, 88, 88, 14)
    set_col(ctx, (0.12, 0.14, 0.19, 0.55))
    ctx.fill()
    t = f / p.frames
    for k in range(3):
        x = 28 + k * 18 + 10 * t
        a = 1 - abs(((k / 3 + t) % 1) - 0.5) * 1.4
        chevron(ctx, x, 50, 30, 0, alpha(WHITE, max(0.25, a)), 7)


GOAL_FILL = hexrgb("#FFF9EC", 0.95)
GOAL_EDGE = hexrgb("#2B2D33")


def d_goal_part(ctx, p, f):
    n = p.name
    ctx.rectangle(0, 0, p.w, p.h)
    set_col(ctx, GOAL_FILL)
    ctx.fill()
    set_col(ctx, GOAL_EDGE)
    if n == "goal_bkg_ht":
        ctx.rectangle(0, 0, p.w, 1)
    elif n == "goal_bkg_hb":
        ctx.rectangle(0, p.h - 1, p.w, 1)
    elif n == "goal_bkg_vl":
        ctx.rectangle(0, 0, 1, p.h)
    elif n == "goal_bkg_vr":
        ctx.rectangle(p.w - 1, 0, 1, p.h)
    else:
        return
    ctx.fill()


def d_goal_triangle(ctx, p, f):
    poly(ctx, [(1, 0), (23, 0), (12, 15)])
    fill_stroke(ctx, GOAL_FILL, None)
    ctx.move_to(1, 0.5)
    ctx.line_to(12, 15)
    ctx.line_to(23, 0.5)
    set_col(ctx, GOAL_EDGE)
    ctx.set_line_width(1.2)
    ctx.stroke()


def d_assistant(ctx, p, f):
    ph = TAU * f / p.frames
    mode = p.name.split("_", 1)[1]
    bounce = 3 * abs(math.sin(ph)) if mode == "anim" else 1.0 * math.sin(ph)
    cy = 38 - bounce
    # shadow
    ctx.save()
    ctx.translate(32, 60)
    ctx.scale(1, 0.25)
    circle(ctx, 0, 0, 16 - bounce)
    ctx.restore()
    set_col(ctx, (0, 0, 0, 0.25))
    ctx.fill()
    # body: a friendly rounded square
    rrect(ctx, 13, cy - 17, 38, 34, 12)
    fill_stroke(ctx, hexrgb("#62A3DC"), WHITE, 2.2)
    # antenna
    set_col(ctx, WHITE)
    ctx.set_line_width(1.6)
    ctx.move_to(32, cy - 17)
    ctx.line_to(32, cy - 24)
    ctx.stroke()
    circle(ctx, 32, cy - 25, 2.6)
    set_col(ctx, AMBER if mode == "anim" else hexrgb("#F5C945"))
    ctx.fill()
    # eyes (blink on one frame)
    blink = mode == "goal_closed" and f == 7
    for ex in (25, 39):
        if blink:
            set_col(ctx, INK)
            ctx.set_line_width(1.6)
            ctx.move_to(ex - 3, cy - 4)
            ctx.line_to(ex + 3, cy - 4)
            ctx.stroke()
        else:
            circle(ctx, ex, cy - 4, 3.6)
            set_col(ctx, WHITE)
            ctx.fill()
            circle(ctx, ex + 0.6, cy - 3.6, 1.8)
            set_col(ctx, INK)
            ctx.fill()
    # mouth
    set_col(ctx, INK)
    if mode == "goal_open":
        ctx.save()
        ctx.translate(32, cy + 6)
        ctx.scale(1, 0.6 + 0.4 * abs(math.sin(ph * 2)))
        circle(ctx, 0, 0, 4)
        ctx.restore()
        ctx.fill()
    else:
        ctx.set_line_width(1.6)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.arc(32, cy + 3, 5, TAU * 0.1, TAU * 0.4)
        ctx.stroke()
    if mode == "anim":
        # an attention mark hops above
        rrect(ctx, 50, 4 + bounce, 9, 16, 3)
        fill_stroke(ctx, AMBER, WHITE, 1.2)
        rrect(ctx, 53.6, 6.5 + bounce, 1.8, 7, 0.9)
        set_col(ctx, INK)
        ctx.fill()
        circle(ctx, 54.5, 16.5 + bounce, 1.1)
        ctx.fill()


# ---- dispatch --------------------------------------------------------------------------------
def d_door(ctx, p, f):
    parts = p.name.split("_")
    if len(parts) == 2:
        return d_door_plain(ctx, p, f)
    if parts[2] == "GREY":
        return d_door_grey(ctx, p, f)
    return d_door_coloured(ctx, p, f)


# Pictures with a drawing of their own, by exact name. A name here wins over the families below.
DRAWERS = {
    "pos": d_pos,
    "exclamation_mark": d_exclamation,
    "obstacle": d_wall_reality,
    "wall": d_wall_plain,
    "obstacle_forever": d_obstacle_forever,
    "walltog_on": d_walltog_on,
    "walltog_off": d_walltog_off,
    "empty": d_empty,
    "empty_forever": d_empty,
    "attention": d_attention,
    "finish": d_finish,
    "wallsurf_light": d_wallsurf_light,
    "door_key": d_door_key,
    "toggle_kinetic": d_toggle_misc,
    "toggle_plus": d_toggle_misc,
    "toggle_minus": d_toggle_misc,
    "disruptor_on": d_toggle_misc,
    "disruptor_off": d_toggle_misc,
    "keybox": d_toggle_misc,
    "firebox": d_toggle_misc,
    "creditsbox": d_toggle_misc,
    "button_subtract": d_sign,
    "button_add": d_sign,
    "minus": d_particle_sign,
    "plus": d_particle_sign,
    "enemy_eater": d_eater,
    "teleport": d_teleport_fx,
    "fragment": d_fragment,
    "key": d_key,
    "turret_base": d_turret_base,
    "turret": d_turret,
    "ability_particles": d_ability_particles,
    "ability_slot": d_ability_slot,
    "obj1": d_obj,
    "obj2": d_obj,
    "combine": d_finger,
    "cam_pan_finger": d_finger,
    "pellet": d_finger,
    "levelup": d_levelup,
    "wallsurf_black": d_relay_wall,
    "wallsurf_red": d_relay_wall,
    "wallsurf_green": d_relay_wall,
    "wallsurf_blue": d_relay_wall,
    "and": d_and,
    "or": d_or,
    "wifi": d_wifi,
    "influence": d_influence,
    "kinetic": d_kinetic,
    "background": d_background,
    "goto_room": d_goto_room,
    "stars": d_stars,
    "moon": d_moon,
    "sJoystickBG": d_joystick_bg,
    "sJoystickButtonBlue": d_joystick_knob,
    "action_button": d_action_button,
    "action_button_fill": d_action_fill,
    "action_attention": d_action_attention,
    "exclamation_mark_big": d_exclamation_big,
    "dialog_bkg": d_dialog_bkg,
    "button": d_button,
    "yes_no_button": d_yes_no,
    "back_button": d_back,
    "skip": d_skip,
    "goal_triangle": d_goal_triangle,
}

# Families of pictures by name prefix, tried in this order when the name has no drawing of its
# own: a longer prefix goes before a shorter one it starts with. A test may be a function of the name.
FAMILIES = [
    ("player_", d_player),
    ("trace_", d_trace),
    (lambda n: n.endswith("_create"), d_create),
    ("eff_door_", d_eff_door),
    ("connect", d_connect),
    (lambda n: n.startswith("wall_") and n != "wall_p", d_wall_reality),
    ("door_", d_door),
    ("toggle_gun_", d_toggle_gun),
    ("toggle_shooter_", d_shooter),
    ("toggle_negative_", d_toggle_family),
    ("toggle_wall_", d_toggle_family),
    ("toggle_door_", d_toggle_family),
    ("move_", d_move),
    ("speed_", d_speed),
    ("teleport_", d_teleporter),
    ("surf_reality_", d_reality_pad),
    ("zombie_shooter_", d_shooter),
    (lambda n: n.endswith("unavailable"), d_shooter),
    ("zombie_", d_zombie),
    ("fire", d_fires),
    ("ability_", d_ability),
    ("surf_type1", d_relay_floor),
    ("surf_type2_", d_floor_converter),
    ("surf_type3_", d_floor_converter),
    ("surf_p", d_surf_p),
    ("wallsurf_p", d_wallsurf_p),
    ("wallsurf_type1", d_relay_wall),
    ("wallsurf_type", d_wall_converter),
    ("only_", d_only),
    ("out_", d_out),
    ("wifi_frq", d_wifi_frq),
    ("tut", films.draw),
    ("button_", d_button_label),
    ("goal_bkg", d_goal_part),
    ("assistant_", d_assistant),
]


def drawer_for(name):
    if name in DRAWERS:
        return DRAWERS[name]
    for test, draw in FAMILIES:
        if name.startswith(test) if isinstance(test, str) else test(name):
            return draw
    return None


def render(p):
    s = p.scale
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, p.frames * p.w * s, p.h * s)
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    draw = drawer_for(p.name)
    if draw is None:
        raise SystemExit(f"no drawing for picture {p.name}")
    for f in range(p.frames):
        ctx.save()
        ctx.translate(f * p.w * s, 0)
        ctx.rectangle(0, 0, p.w * s, p.h * s)
        ctx.clip()
        ctx.scale(s, s)
        ctx.new_path()
        draw(ctx, p, f)
        ctx.restore()
    return surf


def main(out_dir, only=None):
    os.makedirs(out_dir, exist_ok=True)
    for p in PICTURES:
        if only and p.name not in only:
            continue
        surf = render(p)
        surf.write_to_png(os.path.join(out_dir, f"{p.name}.png"))
    print(f"pictures written to {out_dir}")


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    main(os.path.join(root, "data", "pictures"), set(sys.argv[1:]) or None)
