"""Renders every catalogued picture, all frames, with its name, into one PNG for review.

usage: contact_sheet.py OUT.png [GROUP ...]
"""

import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(__file__))
from catalogue import PICTURES  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SHEET_W = 2000
CELL_MAX = int(os.environ.get("SHEET_CELL", 96))      # largest drawn frame edge on the sheet
MAX_FRAMES = int(os.environ.get("SHEET_FRAMES", 24))    # frames shown per picture (the rest are summarised)


def main(out, groups):
    pics = [p for p in PICTURES if not groups or p.group in groups]
    rows = []
    for p in pics:
        path = os.path.join(ROOT, "data", "pictures", f"{p.name}.png")
        img = cairo.ImageSurface.create_from_png(path) if os.path.exists(path) else None
        fw, fh = p.w * p.scale, p.h * p.scale
        k = min(CELL_MAX / max(fw, fh), 4.0)
        rows.append((p, img, fw, fh, k))
    # flow layout: each picture is a block (name over its frames); blocks fill lines left to right
    blocks = []
    for p, img, fw, fh, k in rows:
        cw, ch = fw * k, fh * k
        shown = min(p.frames, MAX_FRAMES)
        per_line = max(1, int((SHEET_W - 20) // (cw + 3)))
        cols = min(shown, per_line)
        lines = (shown + per_line - 1) // per_line
        bw = max(cols * (cw + 3), 150)
        bh = 30 + lines * (ch + 3)
        blocks.append((p, img, fw, fh, k, per_line, shown, bw, bh))
    x, y, line_h = 10, 10, 0
    placed = []
    for b in blocks:
        bw, bh = b[7], b[8]
        if x + bw > SHEET_W - 10:
            x, y = 10, y + line_h + 12
            line_h = 0
        placed.append((x, y) + b)
        x += bw + 16
        line_h = max(line_h, bh)
    total_h = y + line_h + 20
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, SHEET_W, int(total_h))
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.55, 0.57, 0.6)
    ctx.paint()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    for (bx, by, p, img, fw, fh, k, per_line, shown, bw, bh) in placed:
        ctx.set_source_rgb(0, 0, 0)
        ctx.set_font_size(12)
        ctx.move_to(bx, by + 12)
        ctx.show_text(p.name)
        ctx.set_font_size(9)
        ctx.move_to(bx, by + 24)
        ctx.show_text(f"{p.frames}f {p.w}x{p.h} o{p.ox},{p.oy}" + (f" bb{p.bbox}" if p.bbox else ""))
        if img is None:
            ctx.set_source_rgb(0.8, 0, 0)
            ctx.move_to(bx, by + 40)
            ctx.show_text("MISSING PNG")
            continue
        for f in range(shown):
            col, line = f % per_line, f // per_line
            x0 = bx + col * (fw * k + 3)
            y0 = by + 30 + line * (fh * k + 3)
            ctx.save()
            ctx.rectangle(x0, y0, fw * k, fh * k)
            ctx.clip()
            ctx.set_source_rgb(0.75, 0.77, 0.8)
            ctx.paint()
            ctx.translate(x0, y0)
            ctx.scale(k, k)
            ctx.set_source_surface(img, -f * fw, 0)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()
            if p.bbox:
                l, t, r, b = p.bbox
                s = p.scale * k
                ctx.rectangle(x0 + l * s + 0.5, y0 + t * s + 0.5, (r - l) * s - 1, (b - t) * s - 1)
                ctx.set_source_rgba(1, 0, 1, 0.7)
                ctx.set_line_width(1)
                ctx.stroke()
    surf.write_to_png(out)
    print(f"contact sheet {out}: {len(pics)} pictures")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], set(sys.argv[2:]))
