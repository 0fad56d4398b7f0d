#!/usr/bin/env python3
"""include_graph.py: which subsystem of src/ includes which, and whether every include goes downward.

    tools/include_graph.py [SRC]          the graph: one line per subsystem -> subsystem, with its files
    tools/include_graph.py --check [SRC]  also fails (exit 1) on an include against the layers below

The layers run from the bottom up; a subsystem may include its own headers and any layer below
it, never one above. The composition root (app/) assembles everything and may include anything;
platform/ is the adapter to SDL, only the root includes it. No kind file outside ui/ includes a
ui/ header: a kind says what a tap on it explains in its own definition.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

LAYERS = ["game", "view", "flow", "tiles", "player", "circuits", "realities", "creatures", "settings", "ui"]
# Besides the layers: where the game is assembled, and the adapter that only the root may include.
ROOT, ADAPTER = "app", "platform"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.M)


def edges(src):
    found = defaultdict(list)  # (from, to) -> files
    for path in sorted(src.glob("*/*.[ch]pp")):
        sub = path.parent.name
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target != sub:
                found[(sub, target)].append(path.relative_to(src).as_posix())
    return found


def wrong_way(sub, target):
    if sub == ROOT:
        return False
    if sub == ADAPTER:
        return target != "game"
    if target in (ROOT, ADAPTER):
        return True
    if sub not in LAYERS or target not in LAYERS:
        return True  # a folder the layers do not name yet: place it first
    return LAYERS.index(target) > LAYERS.index(sub)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    src = Path(args[0]) if args else Path(__file__).resolve().parent.parent / "src"
    found = edges(src)
    order = {s: i for i, s in enumerate(LAYERS + [ADAPTER, ROOT])}
    bad = []
    print("layers, bottom up: " + " < ".join(LAYERS) + f"; {ADAPTER} (adapter), {ROOT} (composition root)")
    for (sub, target), files in sorted(found.items(), key=lambda e: (order.get(e[0][0], 99), order.get(e[0][1], 99))):
        mark = "  WRONG WAY" if wrong_way(sub, target) else ""
        print(f"{sub} -> {target} ({len(files)}){mark}")
        if mark:
            bad += [f"  {f} includes {target}/" for f in files]
    if bad:
        print("includes against the layers:")
        print("\n".join(sorted(set(bad))))
    return 1 if check and bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
