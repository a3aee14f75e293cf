"""The hall and the forgotten temple: the two places built by hand rather than from a room layout."""

import random

from scene_parts import BORN_AWAY, NAV_SURFACE, box, mesh, obj, point_light, shade


# --- The hall -------------------------------------------------------------------------------

def person(name, pos, yaw, robe, trim, hat=None):
    """A character the player can tap: a capsule body with a collider on the named object."""
    kids = [
        obj("Body", (0, 0.9, 0), scale=(0.75, 0.9, 0.75), components=[mesh("capsule", robe)]),
        obj("Belt", (0, 0.95, 0), scale=(0.8, 0.08, 0.8), components=[mesh("cylinder", trim)]),
        obj("Head", (0, 2.05, 0), scale=(0.45, 0.48, 0.45), components=[mesh("sphere", (0.87, 0.73, 0.6))]),
        obj("EyeL", (-0.09, 2.1, 0.2), scale=(0.06, 0.06, 0.04), components=[mesh("sphere", (0.1, 0.08, 0.06))]),
        obj("EyeR", (0.09, 2.1, 0.2), scale=(0.06, 0.06, 0.04), components=[mesh("sphere", (0.1, 0.08, 0.06))]),
    ]
    if hat:
        kids.append(obj("Hat", (0, 2.33, 0), scale=(0.6, 0.08, 0.6), components=[mesh("cylinder", hat)]))
        kids.append(obj("Crown", (0, 2.45, 0), scale=(0.34, 0.1, 0.34), components=[mesh("cylinder", hat)]))
    return obj(name, pos, (0, yaw, 0), components=[
        {"type": "CapsuleCollider", "radius": 0.45, "height": 2.4, "center": [0, 1.2, 0]}], children=kids)


def build_hall():
    rnd = random.Random(7)
    stone = (0.42, 0.38, 0.34)
    wall_c = (0.36, 0.33, 0.3)
    ground = (0.28, 0.26, 0.22)
    flame = (1.0, 0.7, 0.3)
    torch_light = (1.0, 0.68, 0.4)
    hx, z0, z1 = 15.0, -18.0, 16.0
    objects = []

    objects.append(obj("SceneMap", components=[{"type": "SceneMap"}]))
    objects.append(obj("HallManager", components=[{"type": "HallManager", "guideRoad": "#guide",
                                                   "pointHallToTomb": "#gatePoint"}]))
    objects.append(obj("HallEntry", components=[{"type": "SceneEntry", "mode": 2, "bornPoint": "#hallBorn"}],
                       children=[obj("BornPoint", (0, 0.05, -13.5), (0, 0, 0), id="hallBorn")]))
    # Coming up from the first floor of a tomb arrives at the gate, facing the yard. Without a
    # trigger it never fires; it stands beyond the gate's re-arm distance so the list stays shut.
    objects.append(obj("GateEntry", components=[{"type": "SceneEntry", "mode": 0, "bornPoint": "#gateBorn"}],
                       children=[obj("BornPoint", (0, 0.05, z1 - 6.0), (0, 180, 0), id="gateBorn")]))
    # The hall's own pet strolls and naps by the arrival path.
    objects.append(obj("HallPet", (4.5, 0, -8.5), (0, 200, 0), prefab="Prefabs/Scenes/HallPet/1"))
    objects.append(obj("Moon", rotation=(40, 200, 0), components=[
        {"type": "Light", "lightType": "directional", "color": "#8C9CC8", "intensity": 0.55}]))
    objects.append(obj("MoonDisc", (-30, 38, 60), scale=(6, 6, 6), components=[mesh("sphere", (0.85, 0.88, 0.95), unlit=True)]))

    # Ground and the courtyard walls.
    objects.append(box("Ground", (0, -0.25, (z0 + z1) / 2), (2 * hx + 1, 0.5, z1 - z0 + 1), ground))
    objects.append(box("Path", (0, 0.01, -1), (3.4, 0.02, 28), (0.38, 0.34, 0.28), solid=False))
    walls = [
        ("WallW", (-hx - 0.3, 2.5, (z0 + z1) / 2), (0.6, 5, z1 - z0 + 1.2)),
        ("WallE", (hx + 0.3, 2.5, (z0 + z1) / 2), (0.6, 5, z1 - z0 + 1.2)),
        ("WallS", (0, 2.5, z0 - 0.3), (2 * hx + 1.2, 5, 0.6)),
    ]
    for name, p, s in walls:
        objects.append(box(name, p, s, wall_c))
    for k, x in enumerate([-hx - 0.3, hx + 0.3]):
        for j in range(5):
            z = z0 + 2 + j * 7.5
            objects.append(box("Merlon%d_%d" % (k, j), (x, 5.3, z), (0.8, 0.6, 1.2), shade(wall_c, 0.9), solid=False))

    # The mausoleum: a facade across the north with the tomb gate in the middle.
    facade = shade(stone, 1.1)
    objects.append(box("FacadeL", (-9, 4, z1 + 0.6), (12.2, 8, 1.2), facade))
    objects.append(box("FacadeR", (9, 4, z1 + 0.6), (12.2, 8, 1.2), facade))
    objects.append(box("FacadeTop", (0, 7, z1 + 0.6), (5.8, 2, 1.2), facade))
    objects.append(box("Pediment", (0, 8.6, z1 + 0.4), (12, 1.2, 1.6), shade(stone, 1.2), solid=False))
    objects.append(box("Roof", (0, 9.6, z1 + 0.2), (9, 0.8, 1.8), shade(stone, 0.9), solid=False))
    objects.append(box("GateDark", (0, 3, z1 + 0.9), (5.8, 6, 0.6), (0.01, 0.01, 0.015), unlit=True))
    for k, x in enumerate((-3.5, 3.5)):
        objects.append(obj("GatePillar%d" % k, (x, 3.5, z1 - 0.2), scale=(0.9, 3.5, 0.9),
                           components=[mesh("cylinder", shade(stone, 1.3)), {"type": "BoxCollider", "size": [1, 2, 1]}]))
        objects.append(obj("Brazier%d" % k, (x, 0, z1 - 2.2), children=[
            obj("Bowl", (0, 1.0, 0), scale=(0.7, 0.2, 0.7), components=[mesh("cylinder", (0.25, 0.2, 0.16))]),
            obj("Stand", (0, 0.45, 0), scale=(0.2, 0.45, 0.2), components=[mesh("cylinder", (0.2, 0.18, 0.15))]),
            obj("Flame", (0, 1.4, 0), scale=(0.5, 0.6, 0.5), components=[mesh("sphere", flame, unlit=True)]),
            point_light("Light", (0, 1.9, 0), torch_light, 1.8, 11),
        ], components=[{"type": "BoxCollider", "size": [0.8, 1.3, 0.8], "center": [0, 0.65, 0]}]))
    objects.append(obj("TombGate", (0, 0, z1 - 1.5), id="gatePoint"))
    objects.append(obj("GateSign", (0, 6.6, z1 - 0.05), scale=(3.2, 0.5, 0.1), components=[mesh("box", (0.75, 0.6, 0.3))]))

    # The floor guide from the arrival point to the gate, for players who have cleared nothing.
    tiles = []
    for k in range(11):
        z = -11 + k * 2.4
        tiles.append(obj("Mark%d" % k, (0, 0.03, z), (0, 45, 0), (0.5, 0.02, 0.5),
                         [mesh("box", (0.95, 0.78, 0.35), unlit=True)]))
    objects.append(obj("GuideRoad", id="guide", children=tiles))

    # Wall torches.
    for k, (x, z, yaw) in enumerate([(-hx + 0.3, -10, 90), (-hx + 0.3, 2, 90), (hx - 0.3, -10, 270),
                                     (hx - 0.3, 2, 270), (-6, z0 + 0.3, 0), (6, z0 + 0.3, 0)]):
        objects.append(obj("Torch%d" % k, (x, 2.6, z), (0, yaw, 0), children=[
            obj("Stick", scale=(0.09, 0.28, 0.09), components=[mesh("cylinder", (0.32, 0.2, 0.1))]),
            obj("Flame", (0, 0.38, 0), scale=(0.22, 0.32, 0.22), components=[mesh("sphere", flame, unlit=True)]),
            point_light("Light", (0, 0.5, 0.4), torch_light, 1.5, 10),
        ]))

    # The three characters, each at a stall, facing the middle of the yard.
    objects.append(person("Trader", (-8, 0, 4), 90, (0.55, 0.25, 0.6), (0.9, 0.75, 0.2), hat=(0.3, 0.15, 0.35)))
    objects.append(person("Hunter", (8, 0, 4), 270, (0.3, 0.42, 0.25), (0.45, 0.3, 0.15), hat=(0.35, 0.26, 0.15)))
    objects.append(person("Isabella", (-8, 0, -6), 90, (0.75, 0.35, 0.2), (0.95, 0.85, 0.6)))
    stalls = [("TraderStall", (-10.5, 0, 4), (0.6, 0.3, 0.65)), ("HunterStall", (10.5, 0, 4), (0.3, 0.5, 0.3)),
              ("IsabellaStall", (-10.5, 0, -6), (0.8, 0.45, 0.25))]
    for name, (x, _, z), cloth in stalls:
        objects.append(obj(name, (x, 0, z), children=[
            box("Counter", (0, 0.5, 0), (1.2, 1.0, 3.0), (0.35, 0.24, 0.15)),
            box("Awning", (0.4, 2.9, 0), (2.2, 0.12, 3.4), cloth, solid=False, rotation=(0, 0, 12 if x < 0 else -12)),
            box("PostA", (0.9 if x < 0 else -0.9, 1.45, -1.5), (0.12, 2.9, 0.12), (0.3, 0.2, 0.12), solid=False),
            box("PostB", (0.9 if x < 0 else -0.9, 1.45, 1.5), (0.12, 2.9, 0.12), (0.3, 0.2, 0.12), solid=False),
            obj("Lantern", (0.9 if x < 0 else -0.9, 2.3, 0), scale=(0.25, 0.3, 0.25),
                components=[mesh("sphere", (1.0, 0.85, 0.5), unlit=True)]),
            point_light("Light", (1.2 if x < 0 else -1.2, 2.2, 0), (1.0, 0.8, 0.5), 1.4, 7),
        ]))
    # Crates and goods on the counters.
    for k, (x, z) in enumerate([(-10.5, 3.2), (-10.5, 4.8), (10.5, 3.4), (10.5, 4.6), (-10.5, -5.2)]):
        objects.append(box("Goods%d" % k, (x, 1.15, z), (0.45, 0.3, 0.45), (0.55 + 0.05 * k, 0.4, 0.25), solid=False))

    # Graves in the yard's back corners and a well on the east side.
    for k in range(8):
        side = -1 if k < 4 else 1
        x = side * rnd.uniform(9.5, 13)
        z = -16 + (k % 4) * 2.2 + rnd.uniform(-0.3, 0.3)
        tilt = rnd.uniform(-8, 8)
        objects.append(box("Grave%d" % k, (x, 0.55, z), (0.9, 1.1, 0.22), shade(stone, rnd.uniform(0.8, 1.1)),
                           rotation=(tilt, rnd.uniform(-10, 10), 0)))
    objects.append(obj("Well", (8.5, 0, -6), components=[{"type": "BoxCollider", "size": [2.2, 1.0, 2.2], "center": [0, 0.5, 0]}],
                       children=[
                           obj("Ring", (0, 0.5, 0), scale=(2.2, 0.5, 2.2), components=[mesh("cylinder", shade(stone, 0.95))]),
                           obj("Water", (0, 0.92, 0), scale=(1.7, 0.02, 1.7), components=[mesh("cylinder", (0.05, 0.08, 0.12))]),
                           box("Beam", (0, 2.3, 0), (2.6, 0.18, 0.18), (0.3, 0.2, 0.12), solid=False),
                           box("PostL", (-1.2, 1.4, 0), (0.16, 1.9, 0.16), (0.3, 0.2, 0.12), solid=False),
                           box("PostR", (1.2, 1.4, 0), (0.16, 1.9, 0.16), (0.3, 0.2, 0.12), solid=False),
                       ]))
    # Dead trees.
    for k, (x, z) in enumerate([(-12.5, 11), (12.5, 11), (12.5, -14)]):
        objects.append(obj("Tree%d" % k, (x, 0, z), components=[{"type": "BoxCollider", "size": [0.6, 4, 0.6], "center": [0, 2, 0]}],
                           children=[
                               obj("Trunk", (0, 2, 0), scale=(0.45, 2, 0.45), components=[mesh("cylinder", (0.22, 0.17, 0.12))]),
                               box("Branch0", (0.6, 3.3, 0), (1.5, 0.16, 0.16), (0.22, 0.17, 0.12), solid=False, rotation=(0, 0, 30)),
                               box("Branch1", (-0.5, 3.0, 0.2), (1.2, 0.14, 0.14), (0.22, 0.17, 0.12), solid=False, rotation=(0, 30, -35)),
                           ]))

    # Rain, shown by the ambience when the rain clock says so.
    streaks = []
    for k in range(36):
        x = rnd.uniform(-hx + 1, hx - 1)
        z = rnd.uniform(z0 + 1, z1 - 2)
        y = rnd.uniform(1.5, 7)
        streaks.append(obj("Drop%d" % k, (x, y, z), scale=(0.02, 0.7, 0.02), components=[
            mesh("box", (0.6, 0.68, 0.8), unlit=True)]))
    objects.append(obj("Rain", id="rain", active=False, children=streaks))

    return {
        "name": "hall1",
        "settings": {"fog": True, "fogColor": "#141620", "fogStart": 12, "fogEnd": 48, "ambient": "#3C3A40",
                     "sky": True, "skyTop": "#070912", "skyBottom": "#2A2C3A"},
        "objects": objects,
    }


# --- The forgotten temple --------------------------------------------------------------------

# Who keeps the temple: (enemy id, x, z, yaw); they stand like statues until someone strikes them.
TEMPLE_GUARDS = [(4, -5.6, -4.0, 90), (5, 5.6, -4.0, 270), (6, -5.6, 2.5, 90), (4, 5.6, 2.5, 270),
                 (5, -5.6, 8.5, 90), (6, 5.6, 8.5, 270)]
TEMPLE_BOSS = (108, 8, 0.0, 11.5, 180)  # enemy id, boss model, x, z, yaw: before the altar


def build_temple():
    """One long nave: the stair back up at the south end, rows of pillars with the guards between
    them, and at the north end the altar, its keeper and two chests."""
    hx, z0, z1, height = 8.0, -16.0, 17.0, 6.5
    stone = (0.36, 0.42, 0.34)
    floor = (0.27, 0.31, 0.26)
    glow = (0.35, 1.0, 0.6)
    nave = []
    nave.append(box("Floor", (0, -0.2, (z0 + z1) / 2), (2 * hx + 1, 0.4, z1 - z0 + 1), floor))
    nave.append(box("Ceiling", (0, height + 0.15, (z0 + z1) / 2), (2 * hx + 1, 0.3, z1 - z0 + 1), shade(stone, 0.5), solid=False))
    nave.append(box("Aisle", (0, 0.01, 0), (3.2, 0.02, z1 - z0 - 3), (0.22, 0.3, 0.24), solid=False))
    for name, c, size in (("WallW", (-hx - 0.2, height / 2, (z0 + z1) / 2), (0.4, height, z1 - z0 + 1)),
                          ("WallE", (hx + 0.2, height / 2, (z0 + z1) / 2), (0.4, height, z1 - z0 + 1)),
                          ("WallS", (0, height / 2, z0 - 0.2), (2 * hx + 1, height, 0.4)),
                          ("WallN", (0, height / 2, z1 + 0.2), (2 * hx + 1, height, 0.4))):
        nave.append(box(name, c, size, stone))
    for k, z in enumerate((-7.0, -1.0, 5.0, 11.0)):
        for side, x in (("W", -3.8), ("E", 3.8)):
            nave.append(obj("Pillar%s%d" % (side, k), (x, height / 2, z), scale=(0.9, height / 2, 0.9),
                            components=[mesh("cylinder", shade(stone, 1.15)), {"type": "BoxCollider", "size": [1, 2, 1]}]))
            nave.append(box("Base%s%d" % (side, k), (x, 0.15, z), (1.3, 0.3, 1.3), shade(stone, 0.9)))
    # The altar and its green fire.
    nave.append(box("Dais", (0, 0.2, 14.5), (7.0, 0.4, 3.6), shade(stone, 0.85)))
    nave.append(box("Altar", (0, 0.9, 15.2), (2.6, 1.0, 1.2), shade(stone, 1.3)))
    nave.append(obj("AltarFire", (0, 1.65, 15.2), scale=(0.7, 0.5, 0.4), components=[mesh("sphere", glow, unlit=True)]))
    nave.append(point_light("AltarLight", (0, 2.6, 14.6), glow, 2.2, 14))
    for k, (x, z) in enumerate(((-7.2, -12), (7.2, -12), (-7.2, -4), (7.2, -4), (-7.2, 4), (7.2, 4), (-7.2, 12), (7.2, 12))):
        nave.append(obj("Brazier%d" % k, (x, 0, z), children=[
            obj("Bowl", (0, 1.1, 0), scale=(0.6, 0.15, 0.6), components=[mesh("cylinder", (0.22, 0.2, 0.16))]),
            obj("Stand", (0, 0.5, 0), scale=(0.15, 0.5, 0.15), components=[mesh("cylinder", (0.2, 0.2, 0.18))]),
            obj("Flame", (0, 1.45, 0), scale=(0.4, 0.5, 0.4), components=[mesh("sphere", glow, unlit=True)]),
            point_light("Light", (0, 2.0, 0), glow, 1.3, 9),
        ]))
    # The stair back up, against the south wall.
    steps = [box("Step%d" % k, (0, 0.15 * (k + 1), z0 + 2.0 - 0.5 * k - 0.25), (2.6, 0.3 * (k + 1), 0.5), shade(floor, 1.15 - 0.05 * k))
             for k in range(4)]
    foot = (0, 0, z0 + 2.2)
    born = (0, 0.05, z0 + 2.2 + BORN_AWAY)
    up = obj("UpEntry", components=[{"type": "SceneEntry", "mode": 1, "bornPoint": "#upBorn", "trigerPoint": "#upTrigger",
                                     "door": "#upDoor"}], children=[
        obj("BornPoint", born, (0, 0, 0), id="upBorn"),
        obj("TrigerPoint", foot, id="upTrigger"),
        obj("Stairs", children=steps + [
            box("Opening", (0, 2.4, z0 + 0.02), (2.4, 2.6, 0.06), (0.01, 0.01, 0.012), solid=False, unlit=True),
            box("JambL", (-1.5, 1.9, z0 + 0.15), (0.4, 3.8, 0.3), shade(stone, 0.75)),
            box("JambR", (1.5, 1.9, z0 + 0.15), (0.4, 3.8, 0.3), shade(stone, 0.75)),
            box("Lintel", (0, 3.9, z0 + 0.15), (3.4, 0.4, 0.3), shade(stone, 0.7)),
            point_light("Glow", (0, 3.0, z0 + 1.0), (0.85, 0.8, 0.65), 0.9, 5),
        ]),
        box("Door", (0, 1.7, z0 + 0.1), (2.4, 3.2, 0.2), (0.18, 0.17, 0.16), solid=False) | {"id": "upDoor"},
    ])
    guards = []
    for k, (eid, x, z, yaw) in enumerate(TEMPLE_GUARDS):
        guards.append(obj("Guard%d" % k, (x, 0, z), (0, yaw, 0), prefab="Prefabs/Scenes/Enemy/%d" % eid,
                          components=[{"type": "Enemy", "enemyId": eid, "isTemple": True}]))
    bid, model, bx, bz, byaw = TEMPLE_BOSS
    guards.append(obj("Keeper", (bx, 0, bz), (0, byaw, 0), prefab="Prefabs/Scenes/Enemy/boss/%d" % model,
                      components=[{"type": "Enemy", "enemyId": bid, "isBoss": True, "isTemple": True}]))
    chests = [obj("Chest%d" % k, (x, 0.4, 14.2), (0, yaw, 0), prefab="Prefabs/item/chest_wood")
              for k, (x, yaw) in enumerate(((-2.6, 90), (2.6, 270)))]
    objects = [
        obj("SceneMap", components=[{"type": "SceneMap"}]),
        obj("Sky", rotation=(55, 30, 0), components=[
            {"type": "Light", "lightType": "directional", "color": "#5A8070", "intensity": 0.2}]),
        up,
        obj("PetCatchUp", (1.5, 0.05, born[2]), components=[{"type": "DropedItem", "isDrag": True}]),
        obj("Nave", components=[NAV_SURFACE], children=nave),
        obj("Keepers", children=guards),
    ] + chests
    return {
        "name": "temple",
        "settings": {"fog": True, "fogColor": "#0A1612", "fogStart": 10, "fogEnd": 40, "ambient": "#34483E", "sky": False},
        "objects": objects,
    }
