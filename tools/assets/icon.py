"""Draws the Tessarine window and desktop icons: the four shapes on the four reality tiles."""

import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from style import INK, REALITY, SHAPES, WHITE, fill_stroke, pattern, rrect, set_col, shape_icon  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def draw(size):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    ctx = cairo.Context(surf)
    ctx.scale(size / 64, size / 64)
    rrect(ctx, 2, 2, 60, 60, 12)
    fill_stroke(ctx, (0.93, 0.91, 0.86, 1), INK, 2)
    for i, s in enumerate(SHAPES):
        x, y = 8 + (i % 2) * 25, 8 + (i // 2) * 25
        ctx.save()
        rrect(ctx, x, y, 23, 23, 4)
        ctx.clip_preserve()
        set_col(ctx, REALITY[i]["fill"])
        ctx.fill()
        ctx.translate(x, y)
        pattern(ctx, i, 0, 0, 23, 23)
        ctx.restore()
        shape_icon(ctx, s, x + 11.5, y + 11.5, 13, fill=INK if s == "triangle" else WHITE, outline=WHITE if s == "triangle" else INK, width=1.2)
    return surf


def main():
    out = os.path.join(ROOT, "data", "icon")
    os.makedirs(out, exist_ok=True)
    draw(64).write_to_png(os.path.join(out, "tessarine.png"))
    # The installed desktop icons, one file per size of the hicolor theme (the browser's page takes 256).
    dist = os.path.join(ROOT, "dist", "linux", "icons")
    os.makedirs(dist, exist_ok=True)
    for size in (16, 24, 32, 48, 64, 128, 256, 512):
        draw(size).write_to_png(os.path.join(dist, f"tessarine_{size}.png"))
    print(f"icons written to {out} and {dist}")


if __name__ == "__main__":
    main()
