"""Tutorial films: small animated diagrams, one frame per step, drawn from code."""

import math

import cairo

from style import (AMBER, FLOOR, FLOOR_LINE, GOAL_GREEN, INK, PINK, REALITY, SHAPES, TAU, WHITE,
                   alpha, circle, darker, fill_stroke, glow, hexrgb, lighter, poly, rrect, set_col,
                   shape_icon, text)

W, H = 192, 128
T = 16  # tile size inside a film


def lerp(a, b, t):
    return a + (b - a) * max(0.0, min(1.0, t))


def panel(ctx):
    rrect(ctx, 1, 1, W - 2, H - 2, 8)
    set_col(ctx, hexrgb("#2B2F3A"))
    ctx.fill()
    ctx.save()
    rrect(ctx, 4, 4, W - 8, H - 8, 6)
    ctx.clip()
    set_col(ctx, FLOOR)
    ctx.paint()
    set_col(ctx, FLOOR_LINE)
    ctx.set_line_width(0.5)
    for x in range(4, W, T):
        ctx.move_to(x, 0)
        ctx.line_to(x, H)
    for y in range(4, H, T):
        ctx.move_to(0, y)
        ctx.line_to(W, y)
    ctx.stroke()
    ctx.restore()


def wall_block(ctx, x, y, w=T, h=T, reality=0):
    rrect(ctx, x + 0.5, y + 0.5, w - 1, h - 1, 1.5)
    set_col(ctx, REALITY[reality]["fill"])
    ctx.fill()


def finish_area(ctx, x, y, w, h):
    ctx.rectangle(x, y, w, h)
    set_col(ctx, GOAL_GREEN)
    ctx.fill()
    set_col(ctx, darker(GOAL_GREEN, 0.12))
    for i in range(int(w // 8)):
        for j in range(int(h // 8)):
            if (i + j) % 2 == 0:
                ctx.rectangle(x + i * 8, y + j * 8, 8, 8)
    ctx.fill()


def joystick(ctx, cx, cy, kx, ky):
    circle(ctx, cx, cy, 14)
    fill_stroke(ctx, (0.1, 0.11, 0.14, 0.25), alpha(INK, 0.7), 1.2)
    circle(ctx, cx + kx, cy + ky, 6)
    fill_stroke(ctx, hexrgb("#62A3DC"), WHITE, 1.2)


def action_btn(ctx, cx, cy, fill_t=0.0, pressed=False):
    circle(ctx, cx, cy, 12)
    fill_stroke(ctx, (0.1, 0.11, 0.14, 0.45 if pressed else 0.25), alpha(INK, 0.7), 1.2)
    if fill_t > 0:
        ctx.new_sub_path()
        ctx.arc(cx, cy, 10, -TAU / 4, -TAU / 4 + TAU * min(fill_t, 1))
        set_col(ctx, hexrgb("#2E8BD0"))
        ctx.set_line_width(2.4)
        ctx.stroke()


def finger(ctx, x, y, pressed=True):
    circle(ctx, x, y, 6)
    fill_stroke(ctx, alpha(WHITE, 0.55 if pressed else 0.3), alpha(INK, 0.7), 1.0)
    circle(ctx, x, y, 2)
    set_col(ctx, alpha(INK, 0.6))
    ctx.fill()


def shape(ctx, s, x, y, size=10, a=1.0):
    ctx.push_group()
    shape_icon(ctx, s, x, y, size, outline=WHITE if s != "triangle" else INK, width=0.9)
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(a)


def bolt_line(ctx, x1, y1, x2, y2, seed):
    mx, my = (x1 + x2) / 2 + math.sin(seed * 3.1) * 3, (y1 + y2) / 2 + math.cos(seed * 2.3) * 3
    ctx.move_to(x1, y1)
    ctx.line_to(mx, my)
    ctx.line_to(x2, y2)
    set_col(ctx, hexrgb("#FF4B3E"))
    ctx.set_line_width(1.2)
    ctx.stroke()


def start_overlay(ctx):
    circle(ctx, W / 2, H / 2, 18)
    fill_stroke(ctx, (0.1, 0.11, 0.14, 0.55), WHITE, 1.6)
    poly(ctx, [(W / 2 - 6, H / 2 - 9), (W / 2 + 10, H / 2), (W / 2 - 6, H / 2 + 9)])
    set_col(ctx, WHITE)
    ctx.fill()
    # The action key plays a film too, so the words serve a finger and a keyboard alike; a light
    # plate keeps them off the walls behind.
    words = "tap or press Space"
    ctx.select_font_face("Comfortaa", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(11)
    tw = ctx.text_extents(words)[2]
    rrect(ctx, W / 2 - tw / 2 - 5, H / 2 + 23, tw + 10, 17, 5)
    set_col(ctx, alpha(FLOOR, 0.92))
    ctx.fill()
    fitted_text(ctx, words, W / 2, H / 2 + 31, 11, INK)


def done_mark(ctx):
    circle(ctx, W - 20, 20, 10)
    fill_stroke(ctx, GOAL_GREEN, WHITE, 1.4)
    set_col(ctx, WHITE)
    ctx.set_line_width(2.2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(W - 25, 20)
    ctx.line_to(W - 21, 24)
    ctx.line_to(W - 14, 15)
    ctx.stroke()


def fitted_text(ctx, s, cx, cy, size, colour, room=W - 16):
    """Text at `size`, smaller only where it would not fit the card's width."""
    ctx.select_font_face("Comfortaa", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    width = ctx.text_extents(s)[2]
    text(ctx, s, cx, cy, size * min(1.0, room / width) if width > 0 else size, colour)


def caption(ctx, s):
    # As large as the card's width allows: a film is often shown at three quarters of its size.
    fitted_text(ctx, s, W / 2, 13, 11, INK)


# ---- the six films ---------------------------------------------------------------------------
def film_move(ctx, f, n):
    t = (f - 1) / (n - 2) if f > 0 else 0
    finish_area(ctx, 148, 36, 32, 48)
    for x in range(4, 148, T):
        wall_block(ctx, x, 20)
        wall_block(ctx, x, 84)
    x = lerp(28, 164, t)
    shape(ctx, "dot", x, 60, 9)
    push = 1 if 0 < f < n - 1 else 0
    joystick(ctx, 30, 104, 8 * push, 0)
    caption(ctx, "drag inside the circle to move")


def film_panzoom(ctx, f, n):
    half = n // 2
    if f <= half:
        t = f / half
        off = -24 * t
        zoom = 1.0
    else:
        t = (f - half) / (n - 1 - half)
        off = -24
        zoom = 1 + 0.5 * t
    ctx.save()
    ctx.translate(W / 2, H / 2 + 8)
    ctx.scale(zoom, zoom)
    ctx.translate(-W / 2 + off, -H / 2 - 8)
    for i in range(4):
        wall_block(ctx, 68 + i * T, 44, reality=i)
    shape(ctx, "line", 100, 80, 12)
    finish_area(ctx, 164, 60, 32, 32)
    ctx.restore()
    if 0 < f <= half:
        finger(ctx, lerp(120, 96, f / half), 100)
    elif f > half:
        tt = (f - half) / (n - 1 - half)
        finger(ctx, 90 - 18 * tt, 96 + 6 * tt)
        finger(ctx, 110 + 18 * tt, 96 - 6 * tt)
    caption(ctx, "one finger pans, two fingers zoom" if f == 0 or f > half else "one finger pans the view")


def film_morph(ctx, f, n):
    # a dot absorbs three dots in turn and grows to a square, then splits back to a dot
    cur = ["dot", "line", "triangle", "square"]
    px, py = 70, 66
    grow_frames = (n - 1) * 3 // 5          # frames 1..grow_frames grow
    others = [(104, 50), (104, 82), (44, 90)]
    fill_t = 0.0
    if f == 0:
        for o in others:
            shape(ctx, "dot", *o, 8)
        shape(ctx, "dot", px, py, 14)
        caption(ctx, "hold ACTION beside a dot to grow")
    elif f <= grow_frames:
        u = (f - 1) / grow_frames * 3      # 0..3 absorbs
        stage = min(int(u), 3)
        frac = u - int(u)
        for k in range(stage + 1, 3):
            shape(ctx, "dot", *others[k], 8)
        if stage < 3:
            tx, ty = others[stage]
            shape(ctx, "dot", tx, ty, 8, a=1 - frac * 0.7)
            bolt_line(ctx, px, py, tx, ty, f)
            fill_t = frac + 1 / 3
        shape(ctx, cur[stage], px, py, 14)
        caption(ctx, "hold ACTION beside a dot to grow")
    else:
        k = f - grow_frames
        rest = n - 1 - grow_frames
        left = 3 - min(int(k * 3 / rest), 3)
        shape(ctx, cur[left], px, py, 14)
        for j in range(3 - left):
            shape(ctx, "dot", 110 + j * 16, 66 + (j % 2) * 10, 8)
        fill_t = 0.7 if left > 0 else 0
        caption(ctx, "hold ACTION alone to split off dots")
    action_btn(ctx, 166, 106, fill_t, fill_t > 0)


def film_doors(ctx, f, n):
    # a dot walks to a dot door, passes it and lands on the far side
    for y in range(20, 116, T):
        if y != 52:
            wall_block(ctx, 92, y)
    rrect(ctx, 92.5, 52.5, 15, 15, 1.5)
    set_col(ctx, hexrgb("#8D93A1"))
    ctx.fill()
    walk = n // 2          # frames 0..walk-1 walk up to the door
    press = walk           # one frame pressing ACTION with the ghost beyond
    if f < walk:
        shape(ctx, "dot", 100, 60, 7)
    else:
        rrect(ctx, 95, 55, 10, 10, 1)
        set_col(ctx, FLOOR)
        ctx.fill()
    if f < walk:
        shape(ctx, "dot", lerp(30, 84, f / (walk - 1)), 60, 9)
        action_btn(ctx, 166, 106)
    elif f == press:
        shape(ctx, "dot", 84, 60, 9)
        shape(ctx, "dot", 116, 60, 9, a=0.4)
        action_btn(ctx, 166, 106, 1.0, True)
    else:
        k = f - press
        for j in range(6):
            a = j * TAU / 6
            r = 3 + k * 3
            circle(ctx, 84 + r * math.cos(a), 60 + r * math.sin(a), 1.2)
            set_col(ctx, alpha(INK, max(0, 0.8 - k * 0.2)))
            ctx.fill()
        shape(ctx, "dot", lerp(116, 150, (k - 1) / max(1, n - 2 - press)), 60, 9)
        action_btn(ctx, 166, 106)
    caption(ctx, "touch a door in its shape, press ACTION")


def film_buttons(ctx, f, n):
    # a square presses a door button; every door turns to the next shape, press after press
    approach = 3
    presses = min(max(f - approach + 1, 0), 3)
    rrect(ctx, 40.5, 52.5, 15, 15, 3)
    set_col(ctx, hexrgb("#363B47"))
    ctx.fill()
    pressing = f >= approach and (f - approach) % 2 == 0 and f < n - 1
    circle(ctx, 48, 60, 5.5)
    set_col(ctx, hexrgb("#E08A3C") if pressing else lighter(hexrgb("#E08A3C"), 0.2))
    ctx.fill()
    x = lerp(20, 30, f / approach) if f < approach else 30
    shape(ctx, "square", x, 60, 12)
    shift = min((f - approach) // 2 + 1, 3) if f >= approach else 0
    for k in range(3):
        dx = 100 + k * 24
        rrect(ctx, dx + 0.5, 52.5, 15, 15, 1.5)
        set_col(ctx, hexrgb("#8D93A1"))
        ctx.fill()
        shape(ctx, SHAPES[(k + shift) % 4], dx + 8, 60, 8)
    action_btn(ctx, 166, 106, 1.0 if pressing else 0.0, pressing)
    caption(ctx, "press ACTION at a button of your shape")


def film_combine(ctx, f, n):
    # a finger drags from a dot to a line, then onto the plus: they join into a triangle
    a = (60, 70)
    b = (110, 70)
    plus = (70, 34)
    joined = f >= n - 2
    if not joined:
        shape(ctx, "dot", *a, 9)
        shape(ctx, "line", *b, 13)
    if f <= 1:
        fx, fy = a
    elif f < 5:
        fx, fy = lerp(a[0], b[0], (f - 1) / 3), a[1]
    else:
        fx, fy = lerp(b[0], plus[0], (f - 4) / max(1, n - 6)), lerp(b[1], plus[1], (f - 4) / max(1, n - 6))
    if f > 0 and not joined:
        circle(ctx, a[0], a[1], 9)
        set_col(ctx, hexrgb("#49D3E6"))
        ctx.set_line_width(1.2)
        ctx.stroke()
        circle(ctx, 124, 34, 8)
        fill_stroke(ctx, hexrgb("#E8604C"), WHITE, 1.2)
        set_col(ctx, WHITE)
        ctx.rectangle(119, 33, 10, 2)
        ctx.fill()
    if f >= 4 and not joined:
        circle(ctx, b[0], b[1], 10)
        set_col(ctx, hexrgb("#FF7EB6"))
        ctx.set_line_width(1.2)
        ctx.stroke()
        bolt_line(ctx, a[0], a[1], b[0], b[1], f)
        circle(ctx, plus[0], plus[1], 8)
        fill_stroke(ctx, hexrgb("#3DBE78"), WHITE, 1.2)
        set_col(ctx, WHITE)
        ctx.rectangle(65, 33, 10, 2)
        ctx.rectangle(69, 29, 2, 10)
        ctx.fill()
    if joined:
        shape(ctx, "triangle", 85, 70, 13)
    if 0 < f < n - 1:
        finger(ctx, fx, fy)
    caption(ctx, "drag shape to shape, then onto the plus")


FILMS = {
    "tut1_move": film_move,
    "tut2_panzoom": film_panzoom,
    "tut3_morph": film_morph,
    "tut4_passdoors": film_doors,
    "tut5_usebuttons": film_buttons,
    "tut5_combine": film_combine,
}


def draw(ctx, p, f):
    panel(ctx)
    ctx.save()
    rrect(ctx, 4, 4, W - 8, H - 8, 6)
    ctx.clip()
    FILMS[p.name](ctx, f, p.frames)
    ctx.restore()
    if f == 0:
        start_overlay(ctx)
    elif f == p.frames - 1:
        done_mark(ctx)
