"""Shared palette and Cairo drawing helpers for Tessarine's pictures."""

import math

import cairo

TAU = 2 * math.pi


def hexrgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c1, c2, t):
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def lighter(c, t):
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t):
    return mix(c, (0, 0, 0, c[3]), t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


WHITE = hexrgb("#FFFFFF")
INK = hexrgb("#23252B")          # outlines and dark marks
FLOOR = hexrgb("#E7E3D8")        # bare floor
FLOOR_LINE = hexrgb("#D3CEC0")
SLATE = hexrgb("#4A5060")        # fixed machinery
SLATE_DARK = hexrgb("#363B47")
PUSH_GREEN = hexrgb("#2F8F6E")   # everything the player can push is this green
LIME = hexrgb("#86B53C")         # green toggle walls
GOAL_GREEN = hexrgb("#4DBB63")
PINK = hexrgb("#F06AB8")
CYAN = hexrgb("#49D3E6")
AMBER = hexrgb("#F2A33A")
GOLD = hexrgb("#E9B949")

# The four realities differ in brightness and in pattern, not only in hue:
# 0 black: darkest, plain; 1 red: dark-mid, diagonal stripes;
# 2 yellow: lightest, dots; 3 blue: light-mid, horizontal waves.
REALITY = [
    {"fill": hexrgb("#24262C"), "mark": hexrgb("#3A3D46"), "pattern": "plain"},
    {"fill": hexrgb("#A5302B"), "mark": hexrgb("#852521"), "pattern": "stripes"},
    {"fill": hexrgb("#F3CB4E"), "mark": hexrgb("#D4A82C"), "pattern": "dots"},
    {"fill": hexrgb("#62A3DC"), "mark": hexrgb("#4886C0"), "pattern": "waves"},
]

# Shape code 1..4 lives in reality code-1, so the shapes wear their reality's colours.
SHAPE_COLOUR = {
    "dot": hexrgb("#2A2C33"),
    "line": hexrgb("#C8392F"),
    "triangle": hexrgb("#F5C945"),
    "square": hexrgb("#4F93D6"),
    "pentagon": hexrgb("#B071D8"),
}
SHAPES = ["dot", "line", "triangle", "square"]


def set_col(ctx, c):
    ctx.set_source_rgba(*c)


def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -TAU / 4, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, TAU / 4)
    ctx.arc(x + r, y + h - r, r, TAU / 4, TAU / 2)
    ctx.arc(x + r, y + r, r, TAU / 2, 3 * TAU / 4)
    ctx.close_path()


def circle(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r, 0, TAU)
    ctx.close_path()


def poly(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def regular(ctx, cx, cy, r, n, rot=-TAU / 4):
    poly(ctx, [(cx + r * math.cos(rot + i * TAU / n), cy + r * math.sin(rot + i * TAU / n)) for i in range(n)])


def fill_stroke(ctx, fill, stroke=None, width=1.0):
    if fill is not None:
        set_col(ctx, fill)
        if stroke is not None:
            ctx.fill_preserve()
        else:
            ctx.fill()
    if stroke is not None:
        set_col(ctx, stroke)
        ctx.set_line_width(width)
        ctx.stroke()


def shape_path(ctx, shape, cx, cy, size):
    """Path of a shape that fits a size x size box centred on (cx, cy)."""
    s = size
    if shape == "dot":
        circle(ctx, cx, cy, s * 0.5)
    elif shape == "line":
        rrect(ctx, cx - s / 2, cy - s * 0.15, s, s * 0.3, s * 0.15)
    elif shape == "triangle":
        h = s * 0.9
        poly(ctx, [(cx, cy - h / 2), (cx + s / 2, cy + h / 2), (cx - s / 2, cy + h / 2)])
    elif shape == "square":
        rrect(ctx, cx - s * 0.45, cy - s * 0.45, s * 0.9, s * 0.9, s * 0.08)
    elif shape == "pentagon":
        regular(ctx, cx, cy + s * 0.04, s * 0.52, 5)


def shape_icon(ctx, shape, cx, cy, size, fill=None, outline=WHITE, width=None):
    """A shape in its own colour with a contrasting rim, readable on any ground."""
    shape_path(ctx, shape, cx, cy, size)
    fill_stroke(ctx, fill if fill is not None else SHAPE_COLOUR[shape], outline,
                width if width is not None else max(0.6, size * 0.09))


def pattern(ctx, reality, x, y, w, h, colour=None, phase=0.0):
    """Reality pattern over a rectangle (caller clips)."""
    r = REALITY[reality]
    c = colour if colour is not None else r["mark"]
    set_col(ctx, c)
    kind = r["pattern"]
    if kind == "plain":
        ctx.set_line_width(0.8)
        rrect(ctx, x + w * 0.25, y + h * 0.25, w * 0.5, h * 0.5, 1.0)
        ctx.stroke()
    elif kind == "stripes":
        ctx.set_line_width(2.2)
        step = 6.0
        k = -h
        while k < w + h:
            ctx.move_to(x + k + phase, y + h)
            ctx.line_to(x + k + h + phase, y)
            k += step
        ctx.stroke()
    elif kind == "dots":
        step = 6.4
        yy = y + step / 2
        row = 0
        while yy < y + h:
            xx = x + step / 2 + (step / 2 if row % 2 else 0)
            while xx < x + w + step:
                circle(ctx, xx, yy, 1.3)
                xx += step
            yy += step
            row += 1
        ctx.fill()
    elif kind == "waves":
        ctx.set_line_width(1.5)
        step = 6.0
        yy = y + 3
        while yy < y + h:
            ctx.move_to(x, yy)
            xx = x
            while xx < x + w:
                ctx.curve_to(xx + 1.5, yy - 1.6, xx + 3.0, yy - 1.6, xx + 4.5, yy)
                ctx.curve_to(xx + 6.0, yy + 1.6, xx + 7.5, yy + 1.6, xx + 9.0, yy)
                xx += 9.0
            yy += step
        ctx.stroke()


def bevel_block(ctx, x, y, w, h, fill, radius=2.5, inset=0.6, edge=1.4):
    """A flat block with a soft light top-left rim and dark bottom-right rim."""
    rrect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius)
    set_col(ctx, fill)
    ctx.fill()
    # light rim
    ctx.save()
    rrect(ctx, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius)
    ctx.clip()
    set_col(ctx, alpha(WHITE, 0.22))
    ctx.set_line_width(edge)
    ctx.move_to(x + inset, y + h - inset)
    ctx.line_to(x + inset, y + inset)
    ctx.line_to(x + w - inset, y + inset)
    ctx.stroke()
    set_col(ctx, (0, 0, 0, 0.28))
    ctx.move_to(x + w - inset, y + inset)
    ctx.line_to(x + w - inset, y + h - inset)
    ctx.line_to(x + inset, y + h - inset)
    ctx.stroke()
    ctx.restore()


def floor(ctx, w=32, h=32, colour=FLOOR):
    ctx.rectangle(0, 0, w, h)
    set_col(ctx, colour)
    ctx.fill()
    set_col(ctx, FLOOR_LINE)
    ctx.set_line_width(0.5)
    ctx.rectangle(0.25, 0.25, w - 0.5, h - 0.5)
    ctx.stroke()


def plate(ctx, colour, w=32, h=32, radius=4):
    """Machine plate: a block with a darker frame, used by buttons and circuit pieces."""
    bevel_block(ctx, 0, 0, w, h, darker(colour, 0.25), radius)
    bevel_block(ctx, 2.5, 2.5, w - 5, h - 5, colour, radius - 1, 0.3, 1.0)


def text(ctx, s, cx, cy, size, colour=WHITE, bold=True, face="Comfortaa"):
    ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, xa, ya = ctx.text_extents(s)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    set_col(ctx, colour)
    ctx.show_text(s)


def arrow(ctx, cx, cy, size, angle, colour, stroke=None, width=1.0):
    """A fat arrow pointing along angle (radians, 0 = right, y down)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    s = size / 2
    poly(ctx, [(s, 0), (0, -s * 0.9), (0, -s * 0.38), (-s, -s * 0.38), (-s, s * 0.38), (0, s * 0.38), (0, s * 0.9)])
    ctx.restore()
    fill_stroke(ctx, colour, stroke, width)


def chevron(ctx, cx, cy, size, angle, colour, width):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    s = size / 2
    ctx.move_to(-s * 0.5, -s)
    ctx.line_to(s * 0.5, 0)
    ctx.line_to(-s * 0.5, s)
    ctx.restore()
    set_col(ctx, colour)
    ctx.set_line_width(width)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def glow(ctx, cx, cy, r, colour, strength=1.0):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], colour[3] * strength)
    g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
    ctx.set_source(g)
    circle(ctx, cx, cy, r)
    ctx.fill()


def star(ctx, cx, cy, r_out, r_in, n=5, rot=-TAU / 4):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * TAU / (2 * n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    poly(ctx, pts)


def bolt(ctx, cx, cy, s, colour, stroke=None):
    poly(ctx, [(cx + 0.1 * s, cy - 0.5 * s), (cx - 0.3 * s, cy + 0.08 * s), (cx - 0.02 * s, cy + 0.08 * s),
               (cx - 0.12 * s, cy + 0.5 * s), (cx + 0.3 * s, cy - 0.1 * s), (cx + 0.02 * s, cy - 0.1 * s)])
    fill_stroke(ctx, colour, stroke, 0.6)


def gear(ctx, cx, cy, r, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = i * TAU / (teeth * 4)
        rr = r if (i // 2) % 2 == 0 else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    poly(ctx, pts)


def key_shape(ctx, cx, cy, s, colour, outline=INK):
    """A key lying horizontally, bow on the left, fits an s-wide box."""
    ctx.save()
    ctx.translate(cx, cy)
    circle(ctx, -s * 0.28, 0, s * 0.22)
    ctx.rectangle(-s * 0.1, -s * 0.07, s * 0.58, s * 0.14)
    ctx.rectangle(s * 0.30, 0, s * 0.08, s * 0.18)
    ctx.rectangle(s * 0.40, 0, s * 0.08, s * 0.13)
    ctx.restore()
    fill_stroke(ctx, colour, outline, max(0.5, s * 0.05))
    ctx.save()
    ctx.translate(cx, cy)
    circle(ctx, -s * 0.28, 0, s * 0.09)
    ctx.restore()
    set_col(ctx, darker(colour, 0.45))
    ctx.fill()
