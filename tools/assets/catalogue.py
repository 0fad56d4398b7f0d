"""Tessarine asset list: every picture, sound and font the game names, with geometry.

The picture generator, the contact sheet and the catalogue writer all read this one list,
so names, frame counts and sizes cannot drift apart.
"""

from dataclasses import dataclass, field
from typing import Optional, Tuple

DEFAULT_SCALE = 4  # PNG pixels per world pixel for world pictures
MAX_STRIP = 4096   # widest PNG strip: the smallest texture limit among the devices we aim at

SHAPES = ["dot", "line", "triangle", "square"]
SIDES = ["right", "up", "left", "down"]
# Reality index -> colour word used in picture names.
REALITY_WORDS = ["black", "red", "green", "blue"]
REALITY_PAD_WORDS = ["black", "red", "yellow", "blue"]


@dataclass
class Pic:
    name: str
    frames: int
    w: int
    h: int
    ox: int
    oy: int
    bbox: Optional[Tuple[int, int, int, int]] = None
    scale: int = DEFAULT_SCALE
    group: str = ""
    note: str = ""


PICTURES = []


def pic(name, frames, w, h, ox=0, oy=0, bbox=None, scale=DEFAULT_SCALE, group="", note=""):
    PICTURES.append(Pic(name, frames, w, h, ox, oy, bbox, scale, group, note))


def tile(name, frames=1, group="tiles", note="", bbox=None):
    pic(name, frames, 32, 32, 0, 0, bbox, DEFAULT_SCALE, group, note)


def centred(name, frames, w, h, bbox=None, group="", note="", scale=DEFAULT_SCALE):
    pic(name, frames, w, h, w // 2, h // 2, bbox, scale, group, note)


# ---- player shapes and what follows them --------------------------------------------------
PLAYER_FRAMES = 40
SHAPE_GEOM = {
    # name: (size, bbox) — drawn shape sits inside bbox, picture is a little larger so the
    # contact probes (half size + 1) reach a wall the box touches.
    "dot": (16, (2, 2, 14, 14)),
    "line": (22, (1, 8, 21, 14)),
    "triangle": (22, (1, 2, 21, 20)),
    "square": (22, (2, 2, 20, 20)),
    "pentagon": (22, (1, 1, 21, 21)),
}
for s in SHAPES + ["pentagon"]:
    size, bb = SHAPE_GEOM[s]
    centred(f"player_{s}", PLAYER_FRAMES, size, size, bb, "player",
            "player and roaming shape; gentle breathing loop")
centred("pos", 4, 22, 22, (2, 2, 20, 20), "player", "ghost landing mark per shape; frame 3 also teleporter target")
for s in SHAPES:
    size, bb = SHAPE_GEOM[s]
    centred(f"trace_{s}", 1, size, size, bb, "player", "fading trace on menu screens")
for s in SHAPES:
    size, bb = SHAPE_GEOM[s]
    centred(f"{s}_create", 36, size, size, bb, "player", "appear animation after a door")
for i, s in enumerate(SHAPES, 1):
    centred(f"eff_door_{i}", 3, 6, 6, None, "player", "door and bounce particle")
centred("exclamation_mark", 1, 10, 16, None, "player", "small marker above a piece")
pic("connect", 1, 1, 3, 0, 1, None, DEFAULT_SCALE, "player", "red lightning segment, stretched along x")
pic("connect_blue", 1, 1, 3, 0, 1, None, DEFAULT_SCALE, "player", "blue lightning segment")
pic("connect_black", 1, 1, 3, 0, 1, None, DEFAULT_SCALE, "player", "rest of a progress bar")

# ---- walls, floors, doors, buttons ---------------------------------------------------------
WALL_FRAMES = 32  # at 60 frames a second: a faint sheen about twice a second, mostly still
tile("wall", 1, "walls", "plain solid wall")
tile("obstacle", WALL_FRAMES, "walls", "ordinary light wall (reality 0 look)")
for w in REALITY_WORDS:
    tile(f"wall_{w}", WALL_FRAMES, "walls", "ordinary wall in this reality; shimmer loop")
tile("obstacle_forever", 1, "walls", "permanent wall")
tile("walltog_on", 1, "walls", "green toggle wall, raised")
tile("walltog_off", 1, "walls", "green toggle wall, lowered")
tile("empty", 1, "walls", "bare floor where a wall was")
tile("empty_forever", 1, "walls", "bare floor")
tile("attention", 1, "walls", "no-push floor")
tile("finish", 32, "walls", "green goal area, soft pulse")
tile("wallsurf_light", 1, "walls", "light overlay on camera relays; floor collision shape")
tile("levelup", 1, "walls", "hidden level-up spot: barely visible")

for s in SHAPES:
    for w in REALITY_WORDS:
        tile(f"door_{s}_{w}", 2, "doors", "coloured door: 0 closed, 1 open")
    for W in ["BLACK", "RED", "GREEN", "BLUE"]:
        tile(f"door_{s}_{W}", 2, "doors", "kind picture before the first repaint")
    tile(f"door_{s}", 2, "doors", "plain door, every reality")
    tile(f"door_{s}_GREY", 2, "doors", "grey door opened by a signal")
tile("door_key", 2, "doors", "key door")

for fam in ["negative", "wall", "door"]:
    for s in SHAPES:
        tile(f"toggle_{fam}_{s}", 1, "buttons")
for s in SHAPES:
    tile(f"toggle_gun_{s}", 5, "buttons", "frames: signal dot, line, triangle, square, used up")
tile("toggle_kinetic", 1, "buttons", "printer button")
tile("toggle_plus", 1, "buttons", "range button +")
tile("toggle_minus", 1, "buttons", "range button -")
tile("disruptor_on", 1, "buttons")
tile("disruptor_off", 1, "buttons")
tile("keybox", 1, "buttons")
tile("firebox", 1, "buttons")
tile("creditsbox", 1, "buttons")
centred("button_subtract", 1, 32, 32, None, "buttons", "combine minus sign")
centred("button_add", 1, 32, 32, None, "buttons", "combine plus sign")
centred("minus", 1, 6, 6, None, "buttons", "minus particle")
centred("plus", 1, 6, 6, None, "buttons", "plus particle")

# ---- creatures, pads, realities ------------------------------------------------------------
for s in SIDES:
    tile(f"move_{s}", 1, "pads", "direction pad arrow")
tile("speed_up", 1, "pads")
tile("speed_down", 1, "pads")
for s in SIDES:
    tile(f"teleport_{s}", 8, "pads", "teleporter; animates while loaded")
for w in REALITY_PAD_WORDS:
    tile(f"surf_reality_{w}", 1, "pads", "reality pad")

for s in SHAPES:
    centred(f"zombie_{s}", 24, 24, 24, (3, 3, 21, 21), "creatures", "zorzopine, faces right (heading 0)")
for s in SIDES:
    tile(f"zombie_shooter_{s}", 1, "creatures", "zorzopine gun")
tile("zombie_unavailable", 1, "creatures", "zorzopine gun reloading")
tile("enemy_eater", 32, "creatures", "eater tile, chewing")
centred("teleport", 20, 32, 32, None, "creatures", "eating effect")
centred("fragment", 4, 6, 6, None, "creatures", "explosion fragment")
centred("key", 1, 20, 20, (2, 4, 18, 16), "creatures", "the level key")
centred("fires", 11, 6, 6, None, "creatures", "firework rocket colours")
centred("fires2", 11, 4, 4, None, "creatures", "firework spark")
centred("fires3", 1, 8, 8, None, "creatures", "ring burst flash")
centred("fires4", 11, 4, 4, None, "creatures", "ring spark")
centred("firetrail", 11, 4, 4, None, "creatures", "fading trail, same colours as rockets")
tile("turret_base", 1, "creatures")
centred("turret", 16, 32, 32, (6, 6, 26, 26), "creatures", "16 sectors; barrel points right, drawn turned")

ABILITY_FRAMES = 46
for a in ["teleport", "see", "combine", "push"]:
    centred(f"ability_{a}", ABILITY_FRAMES, 28, 28, (4, 4, 24, 24), "abilities", "pickup and bar icon", scale=3)
centred("ability_particles", 9, 4, 4, None, "abilities", "pickup sparkle")
tile("ability_slot", 1, "abilities", "bar slot, drawn at scale 2 on the overlay")
centred("obj1", 1, 32, 32, None, "abilities", "first chosen shape marker")
centred("combine", 1, 24, 24, None, "abilities", "finger of the combine gesture; its box meets the signs")
centred("cam_pan_finger", 1, 24, 24, None, "abilities", "finger of a one-finger pan")
centred("pellet", 1, 8, 8, None, "abilities", "where a pan began")
centred("obj2", 1, 32, 32, None, "abilities", "second chosen shape marker")

# ---- circuits -------------------------------------------------------------------------------
for t in ["surf_type1", "surf_type1b", "surf_type1c"]:
    tile(t, 5, "circuits", "relay floor: frame = signal")
for s in ["dot", "line", "square"]:
    tile(f"surf_type2_{s}", 1, "circuits", "floor that becomes a wall")
for s in SHAPES:
    tile(f"surf_type3_{s}", 1, "circuits", "floor that becomes a temporary wall")
for i in range(1, 5):
    centred(f"surf_p{i}", 1, 16, 16, None, "circuits", "floor debris")
for w in REALITY_WORDS:
    tile(f"wallsurf_{w}", 5, "circuits", "relay wall in this reality: frame = signal")
tile("wallsurf_type1", 5, "circuits", "relay wall kind picture")
tile("wallsurf_type1b", 5, "circuits", "camera relay wall kind picture")
tile("wallsurf_type2", 4, "circuits", "wall that opens for good: frame = reality")
for s in SHAPES:
    tile(f"wallsurf_type2_{s}", 4, "circuits", "wall that opens for good on this shape: frame = reality")
tile("wallsurf_type3", 4, "circuits", "wall that opens for a while: frame = reality")
for s in SHAPES:
    tile(f"wallsurf_type3_{s}", 4, "circuits", "temporary wall: frame = reality")
for i in range(1, 5):
    centred(f"wallsurf_p{i}", 4, 16, 16, None, "circuits", "wall debris: frame = reality")
for s in SHAPES:
    tile(f"only_{s}", 2, "circuits", "filter: 1 holding its shape")
tile("and", 2, "circuits", "AND gate")
tile("or", 2, "circuits", "OR gate")
for s in ["any"] + SHAPES:
    tile(f"out_{s}", 2, "circuits", "out piece: 1 active")
tile("wifi", 4, "circuits", "antenna: 1 idle, 2 transmitting, 3 receiving")
for i in range(1, 5):
    tile(f"wifi_frq{i}", 1, "circuits", "frequency tag")
centred("influence", 1, 12, 8, None, "circuits", "link arrow, points right")
for s in SIDES:
    tile(f"toggle_shooter_{s}", 1, "circuits", "gun")
tile("shooter_unavailable", 1, "circuits", "gun reloading")
tile("kinetic", 2, "circuits", "printer: 0 eraser, 1 printing")

# ---- menus, screens, decoration --------------------------------------------------------------
pic("background", 13, 304, 304, 0, 0, None, 1, "screens", "tileable; 0-11 levels, 12 game finished")
pic("goto_room", 3, 64, 64, 0, 0, None, DEFAULT_SCALE, "screens", "level button: 1 finished, 2 not yet")
centred("stars", 8, 16, 16, None, "screens", "twinkling stars")
centred("moon", 1, 48, 48, None, "screens")
for t in ["tut1_move", "tut2_panzoom", "tut3_morph", "tut4_passdoors", "tut5_usebuttons", "tut5_combine"]:
    pic(t, 10, 192, 128, 0, 0, None, 2, "screens", "tutorial film")

# ---- overlay pictures (overlay units) --------------------------------------------------------
centred("sJoystickBG", 1, 300, 300, None, "overlay", "joystick base", scale=2)
centred("sJoystickButtonBlue", 1, 100, 100, None, "overlay", "joystick knob", scale=2)
pic("action_button", 2, 200, 200, 0, 0, None, 2, "overlay", "0 pressed, 1 idle; stretched over 200x200")
pic("action_button_fill", 29, 140, 140, 0, 0, None, 1, "overlay", "hold progress; stretched over 200x200")
pic("action_attention", 1, 200, 200, 0, 0, None, 2, "overlay", "refusal sign above the action button")
pic("exclamation_mark_big", 1, 200, 200, 0, 0, None, 2, "overlay", "blocked by a wall")
centred("dialog_bkg", 1, 560, 240, None, "overlay", "dialog backdrop: two lines of text and two buttons", scale=2)
pic("button", 4, 64, 64, 0, 0, None, 4, "overlay", "0 play/start, 1 levels, 2 settings, 3 quit")
pic("yes_no_button", 2, 64, 64, 0, 0, None, 4, "overlay", "0 yes, 1 no")
pic("back_button", 1, 64, 64, 0, 0, None, 4, "overlay")
for b in ["start", "levels", "settings", "quit"]:
    pic(f"button_{b}", 4, 210, 64, 0, 0, None, 2, "overlay", "labels START, LEVELS, SETTINGS, QUIT")
pic("skip", 11, 100, 100, 0, 0, None, 2, "overlay", "next-line hint, stretched over the dialog button")
pic("goal_bkg", 1, 1, 36, 0, 0, None, 2, "overlay", "bubble body strip")
pic("goal_bkg_ht", 1, 1, 2, 0, 0, None, 2, "overlay", "bubble top edge")
pic("goal_bkg_hb", 1, 1, 2, 0, 0, None, 2, "overlay", "bubble bottom edge")
pic("goal_bkg_vl", 1, 2, 36, 0, 0, None, 2, "overlay", "bubble left edge")
pic("goal_bkg_vr", 1, 2, 36, 0, 0, None, 2, "overlay", "bubble right edge")
pic("goal_triangle", 1, 24, 16, 12, 0, None, 2, "overlay", "bubble pointer")
for a in ["assistant_anim", "assistant_goal_open", "assistant_goal_closed"]:
    pic(a, 13, 64, 64, 0, 0, None, 2, "overlay", "goals assistant figure")


# Drawn by name on every level's overlay rather than as a piece's own picture, so the game
# cannot tell from a screen's pieces that it needs them: read ahead at start-up. So is the wall
# of the first reality, which the reality controller paints every level's walls with as it starts.
READ_AHEAD = {"sJoystickBG", "sJoystickButtonBlue", "action_button", "action_button_fill", "action_attention",
              "exclamation_mark_big", "dialog_bkg", "skip", "goal_bkg", "goal_bkg_ht", "goal_bkg_hb",
              "goal_bkg_vl", "goal_bkg_vr", "goal_triangle", "assistant_anim", "assistant_goal_open",
              "assistant_goal_closed", "ability_slot", "connect_black", "yes_no_button", "back_button", "button",
              "wall_black"}


# ---- sounds ----------------------------------------------------------------------------------
@dataclass
class Snd:
    name: str
    group: int
    seconds: float
    file: str


SOUNDS = [Snd(n, 1, s, f"sounds/{n}.ogg") for n, s in [
    ("claps", 1.8), ("eaten", 0.7), ("explode", 1.1), ("explosion", 0.8), ("electric", 0.35),
    ("fire1", 1.2), ("fire2", 0.9), ("key_pickup", 0.6), ("lightning", 0.5), ("morph", 0.6),
    ("subtract", 0.6), ("pass_through_door", 0.45), ("pass_through_door_NOT", 0.3),
    ("reality_change", 0.7), ("teleport", 0.7), ("teleport_pos", 1.2), ("toggle", 0.2),
    ("turret_shoot", 0.25), ("gun_shot", 0.3), ("printer", 0.4),
]]
MUSIC = [Snd(n, 2, s, f"music/{n}.ogg") for n, s in [
    ("background_music_secondary", 112.0), ("background_music_interlude", 96.0),
    ("background_music_master", 128.0),
]]


# ---- fonts -------------------------------------------------------------------------------------
@dataclass
class Fnt:
    name: str
    file: str
    size: int


REG = "fonts/Comfortaa-Regular.ttf"
BOLD = "fonts/Comfortaa-Bold.ttf"
FONTS = [
    Fnt("4", BOLD, 8),          # uses left on a gun button, in the world
    Fnt("7", BOLD, 12),         # small world labels: level numbers, gate inputs, remark
    Fnt("8", REG, 16),          # game-finished dialog, in the world
    Fnt("10", REG, 22),         # settings labels and help, level-select heading
    Fnt("11", BOLD, 20),        # button captions, level dialogs in the world
    Fnt("12", BOLD, 26),        # action prompts, objective line, information box
    Fnt("levels", BOLD, 28),    # dialog texts, credits letters, +/-/X captions
    Fnt("level_name", BOLD, 30),  # level label and goal bubble text
    Fnt("title", BOLD, 48),     # main menu title, in the world
]


def measured_seconds(root, snd):
    """Length of the generated file when it exists (soxi), else the planned length."""
    import os
    import subprocess
    path = os.path.join(root, "data", snd.file)
    if os.path.exists(path):
        try:
            out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=True).stdout
            return float(out.strip())
        except (OSError, subprocess.CalledProcessError, ValueError):
            pass
    return snd.seconds


def write_catalogue(root):
    """Write data/catalogue/{pictures,sounds,fonts}.txt under root."""
    import os
    cat = os.path.join(root, "data", "catalogue")
    os.makedirs(cat, exist_ok=True)
    lines = ["# Tessarine pictures: NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y [BBOX_L BBOX_T BBOX_R BBOX_B] [scale=N] [ahead]",
             "# Sizes, origins and boxes in world pixels (overlay units for overlay pictures).",
             "# ahead: read at start-up, since it is drawn by name on any level, not as a piece's picture.",
             "# Generated by tools/assets/generate_all.sh; edit tools/assets/catalogue.py instead.",
             f"scale {DEFAULT_SCALE}"]
    group = None
    for p in PICTURES:
        if p.group != group:
            group = p.group
            lines.append("#")
            lines.append(f"# {group}")
        parts = [p.name, str(p.frames), str(p.w), str(p.h), str(p.ox), str(p.oy)]
        if p.bbox:
            parts += [str(v) for v in p.bbox]
        if p.scale != DEFAULT_SCALE:
            parts.append(f"scale={p.scale}")
        if p.name in READ_AHEAD:
            parts.append("ahead")
        lines.append(" ".join(parts))
    with open(os.path.join(cat, "pictures.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")

    lines = ["# Tessarine sounds: NAME GROUP SECONDS FILE (group 1 effects, 2 music; FILE relative to data/)"]
    for s in SOUNDS + MUSIC:
        lines.append(f"{s.name} {s.group} {measured_seconds(root, s):.2f} {s.file}")
    with open(os.path.join(cat, "sounds.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")

    lines = ["# Tessarine fonts: NAME FILE PIXEL_SIZE (FILE relative to data/)"]
    for fo in FONTS:
        lines.append(f"{fo.name} {fo.file} {fo.size}")
    with open(os.path.join(cat, "fonts.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    import os
    import sys
    names = [p.name for p in PICTURES]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        sys.exit(f"duplicate pictures: {sorted(dup)}")
    wide = [p.name for p in PICTURES if p.frames * p.w * p.scale > MAX_STRIP]
    if wide:
        sys.exit(f"strips wider than {MAX_STRIP} px: {wide}")
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    write_catalogue(root)
    print(f"{len(PICTURES)} pictures, {len(SOUNDS) + len(MUSIC)} sounds, {len(FONTS)} fonts")
