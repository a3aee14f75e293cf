#!/usr/bin/env python3
"""Writes the first-person assets of the player: the four arm rigs (assets/Prefabs/Player/) with
their animation clips, the shot smoke, and one low-poly gun model per gun kind of the gun table
(assets/Prefabs/Gun/<type>/<modelId>.json), each with its muzzle flash.

Everything is built from boxes, cylinders, capsules and spheres on layer 8, the layer the gun
camera draws. Run from the repository root:  python3 tools/gen_player_assets.py
"""

import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
GUN_LAYER = 8

SKIN = "#D9A88A"
SKIN_DARK = "#B9886C"
SLEEVE = "#3B4A3A"
GLOVE = "#2B2622"


# ---- small builders ----

def r3(v):
    return [round(float(x), 4) for x in v]


def part(name, mesh, position, scale, color, rotation=None, tag=None, unlit=False):
    node = {"name": name, "layer": GUN_LAYER, "position": r3(position), "scale": r3(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
    if unlit:
        node["components"][0]["unlit"] = True
    if rotation is not None:
        node["rotation"] = r3(rotation)
    if tag is not None:
        node["tag"] = tag
    return node


def group(name, position=(0, 0, 0), children=None, rotation=None, **extra):
    node = {"name": name, "layer": GUN_LAYER, "position": r3(position)}
    if rotation is not None:
        node["rotation"] = r3(rotation)
    node.update(extra)
    node["children"] = children or []
    return node


def limb(name, a, b, width, color, mesh="capsule", tag="arm"):
    """A capsule (or cylinder) from point a to point b: the engine's capsule is 2 tall along Y."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    u = [x / length for x in d]
    # Yaw then pitch, positive pitch tilting +Y towards +Z (the engine's convention).
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, u[1]))))
    yaw = math.degrees(math.atan2(u[0], u[2]))
    centre = [(a[i] + b[i]) / 2 for i in range(3)]
    return part(name, mesh, centre, (width, length / 2, width), color, rotation=(pitch, yaw, 0), tag=tag)


def key(t, pos=(0, 0, 0), rot=(0, 0, 0)):
    k = {"t": round(t, 3)}
    if any(pos):
        k["pos"] = r3(pos)
    if any(rot):
        k["rot"] = r3(rot)
    return k


def clip(name, keys, wrap="once", length=None, target="Pivot"):
    c = {"name": name, "wrap": wrap, "target": target, "keys": keys}
    if length is not None:
        c["length"] = length
    return c


def to_text(value, indent=0):
    """JSON with objects and lists that fit on a line kept on one line."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), to_text(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + to_text(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(to_text(data) + "\n")


# ---- arms ----

def right_arm(hand=(0, 0, 0)):
    h = hand
    return [
        part("HandR", "box", (h[0], h[1] - 0.015, h[2] - 0.01), (0.055, 0.07, 0.085), SKIN, rotation=(10, 0, -8), tag="arm"),
        part("ThumbR", "box", (h[0] - 0.03, h[1] + 0.01, h[2] + 0.02), (0.018, 0.02, 0.05), SKIN_DARK, rotation=(0, -20, 0), tag="arm"),
        limb("ForearmR", (h[0], h[1] - 0.03, h[2] - 0.03), (h[0] + 0.07, h[1] - 0.2, h[2] - 0.32), 0.06, SKIN),
        limb("SleeveR", (h[0] + 0.07, h[1] - 0.2, h[2] - 0.3), (h[0] + 0.14, h[1] - 0.34, h[2] - 0.55), 0.085, SLEEVE),
    ]


def left_arm(hand):
    h = hand
    return [
        part("HandL", "box", (h[0], h[1] - 0.02, h[2]), (0.06, 0.06, 0.09), SKIN, rotation=(0, 0, 25), tag="arm"),
        limb("ForearmL", (h[0] - 0.01, h[1] - 0.04, h[2] - 0.03), (h[0] - 0.12, h[1] - 0.18, h[2] - 0.3), 0.06, SKIN),
        limb("SleeveL", (h[0] - 0.11, h[1] - 0.17, h[2] - 0.28), (h[0] - 0.22, h[1] - 0.3, h[2] - 0.52), 0.085, SLEEVE),
    ]


# Offsets of the whole hand-and-gun assembly (`Pivot`) from its rest pose.
DOWN_POS = (0.02, -0.3, -0.08)
DOWN_ROT = (38, 0, 6)


def put_away(name, length):
    return clip(name, [key(0), key(length * 0.4, (0.01, -0.08, -0.03), (14, 0, 2)), key(length, DOWN_POS, DOWN_ROT)])


def take_out(name, length):
    return clip(name, [key(0, DOWN_POS, DOWN_ROT), key(length * 0.7, (0, 0.006, 0.004), (-2, 0, 0)), key(length)])


def idle(length=2.4, sway=0.005):
    return clip("idle", [key(0), key(length / 2, (0, -sway, 0.002), (0.6, 0.3, 0)), key(length)], wrap="loop")


def rig(name, pivot_pos, arms, attach_name, attach_pos, clips, yaw=-4):
    # Turned a little inwards, so the muzzle points towards the middle of the view.
    pivot = group("Pivot", pivot_pos, arms + [group(attach_name, attach_pos)], rotation=(0, yaw, 0))
    return {"object": {"name": name, "layer": GUN_LAYER,
                       "components": [{"type": "Animation", "clips": clips, "playAutomatically": False}],
                       "children": [pivot]}}


def write_rigs():
    # One-handed: "draw" puts the gun away and "holster" takes it out, the other way round from the
    # two long-gun rigs, as the actor plays them.
    write("Prefabs/Player/GunPlayer.json", rig(
        "GunPlayer", (0.2, -0.2, 0.5), right_arm(), "GunRoot", (0, 0.005, 0.0), [
            idle(),
            put_away("draw", 0.3),
            take_out("holster", 0.35),
            clip("fire2", [key(0), key(0.035, (0, 0.012, -0.05), (-14, 0, 1)), key(0.12, (0, 0.004, -0.02), (-5, 0, 0)),
                           key(0.26)]),
        ]))
    long_arms = right_arm() + left_arm((-0.07, -0.005, 0.24))
    write("Prefabs/Player/RiflePlayer.json", rig(
        "RiflePlayer", (0.17, -0.19, 0.4), long_arms, "RifleRoot", (0, 0.01, 0.0), [
            idle(2.8, 0.004),
            put_away("holster", 0.35),
            take_out("draw", 0.45),
            clip("shotBurst", [key(0), key(0.025, (0.002, 0.004, -0.028), (-3.5, 0.4, 0)), key(0.09)], wrap="loop",
                 length=0.09),
        ]))
    write("Prefabs/Player/ShotPlayer.json", rig(
        "ShotPlayer", (0.17, -0.2, 0.4), right_arm() + left_arm((-0.06, -0.015, 0.22)), "ShotRoot", (0, 0.01, 0.0), [
            idle(2.6, 0.005),
            put_away("holster", 0.35),
            take_out("draw", 0.45),
            clip("fire", [key(0), key(0.05, (0, 0.02, -0.08), (-18, 0, 2)), key(0.2, (0, 0.006, -0.03), (-6, 0, 0)),
                          key(0.32, (0, -0.02, -0.05), (4, 0, -4)), key(0.46, (0, -0.02, -0.01), (4, 0, -4)),
                          key(0.62)]),
        ]))
    # The throw: a left arm comes up with a bomb, winds back, throws and drops out of view.
    bomb = [part("Bomb", "sphere", (0, 0.03, 0.04), (0.07, 0.07, 0.07), "#2E3238"),
            part("Fuse", "cylinder", (0, 0.075, 0.04), (0.012, 0.015, 0.012), "#C89B4A")]
    gen_arm = left_arm((0, 0, 0))
    write("Prefabs/Player/GenPlayer.json", {"object": {
        "name": "GenPlayer", "layer": GUN_LAYER,
        "components": [{"type": "Animation", "playAutomatically": False, "clips": [
            clip("fullanim", [key(0, (0, -0.35, -0.05), (40, 0, 0)), key(0.3, (0, 0, 0), (0, 0, 0)),
                              key(0.5, (0.02, 0.03, -0.08), (-30, 0, 10)), key(0.62, (0, 0.02, 0.16), (35, 0, -6)),
                              key(0.75, (0, -0.05, 0.1), (45, 0, 0)), key(1.05, (0, -0.4, -0.05), (50, 0, 0))]),
        ]}],
        "children": [group("Pivot", (-0.17, -0.18, 0.5), gen_arm + [group("Hold", (0, 0, 0), bomb)])]}})


def write_smoke():
    # Left at the muzzle of a long gun on every shot and destroyed by the actor after a second:
    # a bright core that is gone at once and a puff that drifts up.
    write("Prefabs/Player/GunSmoke.json", {"object": {
        "name": "GunSmoke", "layer": GUN_LAYER,
        "components": [{"type": "Animation", "clip": "puff", "clips": [
            {"name": "puff", "wrap": "clampforever", "length": 1.0, "tracks": [
                {"target": "Core", "keys": [key(0), key(0.05, (0, 0, 0.02)), key(0.06, (0, -40, 0))]},
                {"target": "Puff", "keys": [key(0), key(0.9, (0, 0.08, 0.05))]},
            ]}]}],
        "children": [
            group("Core", (0, 0, 0), [part("Flash", "sphere", (0, 0, 0), (0.07, 0.07, 0.1), "#FFE7A0", unlit=True),
                                      part("Spark", "box", (0, 0, 0.03), (0.12, 0.015, 0.015), "#FFC24A",
                                           rotation=(0, 0, 45), unlit=True)],
                  components=[{"type": "Light", "lightType": "point", "color": [1, 0.8, 0.45], "intensity": 1.4,
                               "range": 5}]),
            group("Puff", (0, 0.01, 0.03), [part("Smoke1", "sphere", (0, 0, 0), (0.05, 0.05, 0.05), "#9A958E"),
                                             part("Smoke2", "sphere", (0.02, 0.02, 0.02), (0.035, 0.035, 0.035), "#B3AEA6")]),
        ]}})


def write_impact():
    # Where a shot lands: sparks that fly off at once and a little dust that settles. Drawn by the
    # main camera (layer 0), placed facing as the camera, destroyed by the shot after a second.
    def world(node):
        node["layer"] = 0
        for c in node.get("children", []):
            world(c)
        return node
    sparks = [part("Spark%d" % i, "box", (0, 0, 0), (0.012, 0.012, 0.09), "#FFD27A",
                   rotation=(a, b, 0), unlit=True) for i, (a, b) in enumerate([(20, 160), (-25, 200), (10, 135), (-5, 225)])]
    write("Prefabs/Player/HitWall.json", world({"object": {
        "name": "HitWall",
        "components": [{"type": "Animation", "clip": "hit", "clips": [
            {"name": "hit", "wrap": "clampforever", "length": 1.0, "tracks": [
                {"target": "Sparks", "keys": [key(0), key(0.08, (0, 0.01, -0.12)), key(0.1, (0, -60, 0))]},
                {"target": "Dust", "keys": [key(0), key(0.9, (0, -0.06, -0.04))]},
            ]}]}],
        "children": [
            group("Sparks", (0, 0, -0.02), [part("Flash", "sphere", (0, 0, 0), (0.06, 0.06, 0.06), "#FFF0C0", unlit=True)] + sparks),
            group("Dust", (0, 0, -0.04), [part("Dust1", "sphere", (0, 0, 0), (0.07, 0.07, 0.07), "#8F877C"),
                                           part("Dust2", "sphere", (0.03, 0.02, 0), (0.045, 0.045, 0.045), "#A39A8E")]),
        ]}}))


# ---- guns ----

ROTARY_GUNS = (251, 252)


def palette(model_id):
    metals = ["#3C3F44", "#2C2E31", "#55585E", "#4A4036", "#39433F", "#5C5247"]
    accents = ["#8C6A43", "#6E4F33", "#A0A4AA", "#7D2F2A", "#C9A552", "#3F5F7A"]
    return metals[model_id % len(metals)], accents[(model_id // 3) % len(accents)]


def muzzle(position, size):
    s = size
    return group("Muzzle", position, [
        part("FlashCore", "sphere", (0, 0, 0.01), (0.05 * s, 0.05 * s, 0.09 * s), "#FFF1B8", unlit=True),
        part("FlashStarA", "box", (0, 0, 0.02), (0.16 * s, 0.018 * s, 0.018 * s), "#FFC04A", rotation=(0, 0, 45), unlit=True),
        part("FlashStarB", "box", (0, 0, 0.02), (0.16 * s, 0.018 * s, 0.018 * s), "#FFC04A", rotation=(0, 0, -45), unlit=True),
        part("FlashCone", "capsule", (0, 0, 0.06 * s), (0.04 * s, 0.06 * s, 0.04 * s), "#FFD77A", rotation=(90, 0, 0), unlit=True),
    ], active=False, id="muzzle",
        components=[{"type": "Light", "lightType": "point", "color": [1, 0.78, 0.4], "intensity": 1.4, "range": 6}])


def barrel(name, z0, z1, radius, color, x=0.0, y=0.0):
    return limb(name, (x, y, z0), (x, y, z1), radius * 2, color, mesh="cylinder", tag="Untagged")


def pistol(model_id):
    metal, accent = palette(model_id)
    size = 1.0 + (model_id % 5) * 0.04
    length = 0.17 * size
    parts = [
        part("Grip", "box", (0, -0.045, -0.01), (0.032, 0.09, 0.045), accent, rotation=(-14, 0, 0)),
        part("Frame", "box", (0, 0.0, length * 0.35), (0.034, 0.03, length * 0.9), metal),
        part("Slide", "box", (0, 0.028, length * 0.38), (0.036, 0.03, length * 0.95), metal),
        barrel("Barrel", length * 0.8, length * 0.95, 0.01, "#1E1F22", y=0.022),
        part("Guard", "box", (0, -0.028, length * 0.18), (0.01, 0.012, 0.05), metal),
        part("Sight", "box", (0, 0.047, length * 0.78), (0.008, 0.01, 0.012), "#D8D8D8"),
    ]
    if model_id % 2 == 0:
        parts.append(part("Rail", "box", (0, -0.02, length * 0.62), (0.028, 0.012, length * 0.35), accent))
    return parts, (0, 0.024, length * 0.98 + 0.02), 0.8


def rifle(model_id):
    metal, accent = palette(model_id)
    size = 1.0 + (model_id % 4) * 0.05
    length = 0.5 * size
    if model_id in ROTARY_GUNS:  # a ring of barrels
        parts = [part("Body", "box", (0, 0.01, 0.08), (0.09, 0.09, 0.22), metal),
                 part("Handle", "box", (0, -0.06, 0.0), (0.035, 0.08, 0.04), accent),
                 part("TopHandle", "box", (0, 0.08, 0.09), (0.02, 0.02, 0.12), accent)]
        # The cluster turns about its own z axis (the Gatling component spins it while firing),
        # so the barrels and their ring hang off a pivot on the axis.
        cluster = []
        for i in range(6):
            a = math.radians(60 * i)
            cluster.append(barrel("Barrel%d" % (i + 1), 0.18, 0.58, 0.011, "#24262A",
                                  x=0.03 * math.cos(a), y=0.03 * math.sin(a)))
        cluster.append(part("Ring", "cylinder", (0, 0, 0.5), (0.085, 0.01, 0.085), metal, rotation=(90, 0, 0)))
        # A light band on one barrel, so the turn reads even at a glance.
        cluster.append(part("Band", "box", (0.03, 0, 0.42), (0.026, 0.026, 0.02), "#B8BCC2"))
        parts.append(group("Barrels", (0, 0.02, 0), cluster, id="barrels"))
        return parts, (0, 0.02, 0.61), 1.4
    parts = [
        part("Receiver", "box", (0, 0.012, length * 0.2), (0.045, 0.06, length * 0.45), metal),
        part("Stock", "box", (0, -0.005, -length * 0.22), (0.038, 0.06, length * 0.35), accent, rotation=(6, 0, 0)),
        part("Grip", "box", (0, -0.05, 0.0), (0.03, 0.075, 0.035), accent, rotation=(-16, 0, 0)),
        part("Magazine", "box", (0, -0.06, length * 0.2), (0.03, 0.09, 0.045), "#232427", rotation=(12, 0, 0)),
        part("Handguard", "box", (0, 0.008, length * 0.55), (0.042, 0.045, length * 0.3), accent),
        barrel("Barrel", length * 0.6, length * 0.95, 0.011, "#1E1F22", y=0.012),
    ]
    if model_id % 3 == 0:
        parts.append(barrel("Scope", length * 0.12, length * 0.38, 0.018, "#151618", y=0.06))
    else:
        parts.append(part("Sight", "box", (0, 0.05, length * 0.25), (0.012, 0.02, 0.03), metal))
    return parts, (0, 0.012, length * 0.97 + 0.02), 1.0


def shotgun(model_id):
    metal, accent = palette(model_id)
    size = 1.0 + (model_id % 4) * 0.04
    length = 0.46 * size
    parts = [
        part("Receiver", "box", (0, 0.01, length * 0.12), (0.048, 0.06, length * 0.3), metal),
        part("Stock", "box", (0, -0.015, -length * 0.25), (0.042, 0.07, length * 0.4), accent, rotation=(8, 0, 0)),
        part("Grip", "box", (0, -0.045, 0.0), (0.032, 0.065, 0.04), accent, rotation=(-20, 0, 0)),
        part("Pump", "box", (0, -0.012, length * 0.55), (0.05, 0.035, length * 0.25), accent),
        barrel("BarrelTop", length * 0.25, length * 0.98, 0.014, "#1D1E21", y=0.022),
        barrel("Tube", length * 0.25, length * 0.9, 0.011, "#2A2B2E", y=-0.008),
    ]
    if model_id % 2 == 1:
        parts.append(barrel("BarrelSide", length * 0.25, length * 0.98, 0.014, "#1D1E21", x=0.026, y=0.022))
    return parts, (0, 0.022, length * 1.0 + 0.02), 1.5


def gun_prefab(gun_type, model_id):
    builders = {1: pistol, 2: rifle, 3: shotgun}
    parts, tip, flash = builders.get(gun_type, shotgun)(model_id)
    components = [{"type": "GunFire", "bindPos": "#muzzle"}]
    if model_id in ROTARY_GUNS:
        components.append({"type": "Gatling", "Barrels": "#barrels"})
    return {"object": {"name": "Gun%d" % model_id, "layer": GUN_LAYER, "position": [0, 0, 0], "rotation": [0, 0, 0],
                       "components": components,
                       "children": parts + [muzzle(tip, flash)]}}


def read_gun_kinds(path):
    """(type, modelId) of every row of the gun table; three header rows, the first with the names."""
    kinds = set()
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\r\n") for line in f]
    rows = [r for r in rows if r != ""]
    if len(rows) < 3:
        sys.exit(path + ": needs three header rows")
    names = rows[0].split("\t")
    try:
        col_type, col_model = names.index("type"), names.index("modelId")
    except ValueError:
        sys.exit(path + ": the name row lacks the columns 'type' and 'modelId'")
    for number, row in enumerate(rows[3:], start=4):
        cells = row.split("\t")
        try:
            kinds.add((int(cells[col_type]), int(cells[col_model])))
        except (IndexError, ValueError):
            sys.exit("%s row %d: 'type' and 'modelId' should be whole numbers" % (path, number))
    return sorted(kinds)


def main():
    write_rigs()
    write_smoke()
    write_impact()
    table = os.path.join(ASSETS, "data", "gun.txt")
    if not os.path.exists(table):
        sys.exit(table + " is missing: the gun models follow the gun table")
    kinds = read_gun_kinds(table)
    for gun_type, model_id in kinds:
        write("Prefabs/Gun/%d/%d.json" % (gun_type, model_id), gun_prefab(gun_type, model_id))
    print("rigs, smoke and %d gun models written" % len(kinds))


if __name__ == "__main__":
    main()
