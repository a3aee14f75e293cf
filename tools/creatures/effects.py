"""The small combat effects, the spit and lightning projectiles, and the health bar of elites and bosses.

Blood bursts, the fire blast and the healing sparkle play once and end shrunk to nothing; the
frozen, burning, invulnerability and rising ("Born") effects loop until their caller destroys them.

"Prefabs/UI/bossBloodBar": a flat bar 1 wide, drawn unlit so it reads in the dark:
  Frame                the dark back plate
  Fill                 pivot at the bar's left end; its x scale is the health left (0..1)
    Fill/Bar           the red (or gold) strip
  Name                 where the name label stands, just above the bar
"""

import math

from parts import joint, key, loop_clip, once_clip, part, seg


def world_effect(name, clip, children, extra=None):
    comps = [{"type": "Animation", "clip": clip["name"], "clips": [clip]}] + (extra or [])
    return {"object": {"name": name, "components": comps, "children": children}}


def burst(name, n, colour, dark, reach, size, length, chips=None):
    """Drops thrown out from the hit point, falling a little and shrinking away."""
    drops, poses = [], {}
    for i in range(n):
        a = 2 * math.pi * i / n + 0.4 * (i % 3)
        up = 0.35 + 0.25 * ((i * 7) % 5) / 4
        d = (math.cos(a) * reach, math.sin(a) * reach * 0.8 + up * reach * 0.5, -reach * (0.3 + 0.1 * (i % 4)))
        nm = "Drop%d" % i
        s = size * (0.7 + 0.3 * ((i * 3) % 4) / 3)
        drops.append(part(nm, "sphere", (0, 0, 0), (s, s, s * 1.4), colour if i % 3 else dark))
        mid = (d[0] * 0.7, d[1] * 0.7, d[2] * 0.7)
        end = (d[0], d[1] - reach * 0.6, d[2])
        poses[nm] = [(0, (0, 0, 0), (0, 0, 0), (0.3, 0.3, 0.3)), (length * 0.3, mid, (0, 0, 0), (1, 1, 1)),
                     (length, end, (0, 0, 0), (0.01, 0.01, 0.01))]
    # The splash stays a little larger than a drop: an opaque blob bigger than that hides the target.
    drops.append(part("Splash", "sphere", (0, 0, 0), (size * 1.8, size * 1.8, size * 1.0), dark))
    poses["Splash"] = [(0, (0, 0, 0), (0, 0, 0), (0.2, 0.2, 0.2)), (length * 0.15, (0, 0, 0), (0, 0, 0), (1.2, 1.2, 1.2)),
                       (length * 0.5, (0, 0, 0), (0, 0, 0), (0.01, 0.01, 0.01))]
    for i, c in enumerate(chips or []):
        nm = "Chip%d" % i
        a = 2 * math.pi * (i + 0.5) / len(chips)
        drops.append(part(nm, "box", (0, 0, 0), (size * 0.8, size * 0.5, size * 0.6), c, rotation=(30 * i, 45 * i, 0)))
        poses[nm] = [(0, (0, 0, 0), (0, 0, 0)), (length * 0.4, (math.cos(a) * reach * 1.2, reach * 0.5, -reach * 0.5), (200, 90 * i, 0)),
                     (length, (math.cos(a) * reach * 1.4, -reach * 0.3, -reach * 0.6), (400, 180 * i, 0), (0.01, 0.01, 0.01))]
    return world_effect(name, once_clip("burst", length, {"Drops/" + k: v for k, v in poses.items()}),
                        [joint("Drops", (0, 0, 0), drops)])


def ice():
    """Shards of ice around a frozen body, from the floor up, glinting."""
    shards = []
    for i in range(9):
        a = 2 * math.pi * i / 9
        r = 0.42 + 0.08 * (i % 2)
        h = 0.5 + 0.35 * ((i * 5) % 4) / 3
        shards.append(part("Shard%d" % i, "box", (math.cos(a) * r, h / 2, math.sin(a) * r), (0.16, h, 0.12),
                           "#BFE8FF" if i % 2 else "#8CCBF2", rotation=(8 * math.sin(a), math.degrees(a), 10 * math.cos(a))))
    shards.append(part("Frost", "cylinder", (0, 0.02, 0), (1.2, 0.02, 1.2), "#D8F2FF", unlit=True))
    clip = loop_clip("frozen", 1.6, {
        "Shards": lambda u: ((0, 0, 0), (0, 4 * math.sin(2 * math.pi * u), 0), (1 + 0.03 * math.sin(2 * math.pi * u),) * 3),
    }, samples=8)
    return world_effect("Ice", clip, [joint("Shards", (0, 0, 0), shards)],
                        [{"type": "Light", "lightType": "point", "color": [0.55, 0.8, 1.0], "intensity": 1.2, "range": 3}])


def flames(name, n, radius, height, colours, length, rise):
    tongues, motions = [], {}
    for i in range(n):
        a = 2 * math.pi * i / n
        nm = "Flame%d" % i
        x, z = math.cos(a) * radius, math.sin(a) * radius
        s = 0.18 + 0.06 * (i % 3)
        tongues.append(part(nm, "sphere", (x, height * (0.2 + 0.15 * (i % 4)), z), (s, s * 1.8, s), colours[i % len(colours)], unlit=True))
        motions[nm] = (lambda i: lambda u: ((0, rise * ((u + i * 0.37) % 1.0), 0), (0, 0, 0),
                                            (1 - 0.8 * ((u + i * 0.37) % 1.0),) * 3))(i)
    return tongues, motions


def burning():
    tongues, motions = flames("Burning", 8, 0.3, 1.0, ["#FF8A1E", "#FFC23A", "#FF5A14"], 0.8, 0.6)
    return world_effect("Burning", loop_clip("burn", 0.8, {"Fire/" + k: v for k, v in motions.items()}, samples=8),
                        [joint("Fire", (0, 0, 0), tongues)],
                        [{"type": "Light", "lightType": "point", "color": [1.0, 0.55, 0.2], "intensity": 1.8, "range": 4}])


def wudi():
    """A ring of golden motes turning around the body and a halo that breathes."""
    motes = [part("Mote%d" % i, "sphere", (math.cos(2 * math.pi * i / 10) * 0.6, 0.15 * math.sin(4 * math.pi * i / 10),
                                           math.sin(2 * math.pi * i / 10) * 0.6), (0.08, 0.08, 0.08), "#FFE27A", unlit=True)
             for i in range(10)]
    halo = part("Halo", "cylinder", (0, 0, 0), (1.3, 0.01, 1.3), "#FFD84A", unlit=True)
    clip = loop_clip("aura", 2.0, {
        "Glow": lambda u: ((0, 0, 0), (0, 0, 0), (1 + 0.12 * math.sin(2 * math.pi * u),) * 3),
    }, samples=12)
    # One full turn per loop: 360 and 0 are the same pose, so the loop has no seam.
    clip["tracks"].append({"target": "Ring", "keys": [key(2.0 * i / 4, (0, 0.1 * math.sin(math.pi * i / 2), 0), (0, 90 * i, 0))
                                                       for i in range(5)]})
    return world_effect("Wudi", clip, [joint("Ring", (0, 0, 0), motes), joint("Glow", (0, -0.5, 0), [halo])],
                        [{"type": "Light", "lightType": "point", "color": [1.0, 0.85, 0.4], "intensity": 1.0, "range": 3}])


def blast_fire():
    """A fireball that swells from the body and burns out, with embers flying off."""
    ball = [part("Core", "sphere", (0, 0, 0), (0.5, 0.5, 0.5), "#FFE08A", unlit=True),
            part("Shell", "sphere", (0, 0, 0), (0.8, 0.7, 0.8), "#FF6A1A", unlit=True)]
    poses = {"Ball": [(0, (0, 0, 0), (0, 0, 0), (0.2, 0.2, 0.2)), (0.25, (0, 0.1, 0), (0, 30, 0), (1.8, 1.7, 1.8)),
                      (0.9, (0, 0.4, 0), (0, 60, 0), (1.2, 1.2, 1.2)), (1.6, (0, 0.7, 0), (0, 90, 0), (0.01, 0.01, 0.01))]}
    embers = []
    for i in range(8):
        a = 2 * math.pi * i / 8
        nm = "Ember%d" % i
        embers.append(part(nm, "box", (0, 0, 0), (0.06, 0.06, 0.06), "#FFB03A", unlit=True))
        poses[nm] = [(0, (0, 0, 0), (0, 0, 0)), (0.8, (math.cos(a) * 1.6, 0.8 + 0.2 * (i % 3), math.sin(a) * 1.6), (180, 90, 0)),
                     (1.6, (math.cos(a) * 2.0, 0.2, math.sin(a) * 2.0), (360, 180, 0), (0.01, 0.01, 0.01))]
    return world_effect("BlastFire", once_clip("blast", 2.0, poses), [joint("Ball", (0, 0, 0), ball)] + embers,
                        [{"type": "Light", "lightType": "point", "color": [1.0, 0.5, 0.15], "intensity": 3.0, "range": 7}])


def cure():
    """Green motes and little crosses spiralling up from the feet."""
    kids, poses = [], {}
    for i in range(8):
        a = 2 * math.pi * i / 8
        nm = "Spark%d" % i
        start = (math.cos(a) * 0.45, 0.1, math.sin(a) * 0.45)
        kids.append(joint(nm, start, [part("Bar", "box", (0, 0, 0), (0.2, 0.06, 0.06), "#7CFF8A", unlit=True),
                                      part("Post", "box", (0, 0, 0), (0.06, 0.2, 0.06), "#7CFF8A", unlit=True)]))
        t0 = 0.12 * i
        b = a + 1.6
        poses[nm] = [(0, (0, 0, 0), (0, 0, 0), (0.01, 0.01, 0.01)), (t0 + 0.01, (0, 0, 0), (0, 0, 0), (0.01, 0.01, 0.01)),
                     (t0 + 0.3, (0, 0.4, 0), (0, 90, 0), (1, 1, 1)),
                     (min(2.0, t0 + 1.1), (math.cos(b) * 0.45 - start[0], 1.7, math.sin(b) * 0.45 - start[2]), (0, 270, 0), (0.01, 0.01, 0.01))]
    kids.append(part("Glow", "cylinder", (0, 0.02, 0), (0.8, 0.01, 0.8), "#3AB860", unlit=True))
    poses["Glow"] = [(0, (0, 0, 0), (0, 0, 0), (0.3, 1, 0.3)), (0.4, (0, 0, 0), (0, 0, 0), (1.1, 1, 1.1)),
                     (2.0, (0, 0, 0), (0, 0, 0), (0.01, 1, 0.01))]
    return world_effect("Cure", once_clip("cure", 2.0, poses), kids,
                        [{"type": "Light", "lightType": "point", "color": [0.4, 1.0, 0.5], "intensity": 1.2, "range": 3}])


def spit(name, size, core, trail, light):
    """A glob of venom flying along +Z (the projectile faces where it flies), trailing drops."""
    kids = [part("Glob", "sphere", (0, 0, 0), (size, size, size * 1.5), core, unlit=True)]
    for i in range(3):
        d = size * (0.9 + 0.8 * i)
        kids.append(part("Trail%d" % i, "sphere", (0.02 * (i % 2), -0.01 * i, -d), (size * (0.6 - 0.15 * i),) * 3, trail, unlit=True))
    clip = loop_clip("fly", 0.3, {"Body": lambda u: ((0, 0, 0), (0, 0, 0), (1 + 0.15 * math.sin(2 * math.pi * u),
                                                                                  1 - 0.1 * math.sin(2 * math.pi * u), 1))})
    return world_effect(name, clip, [joint("Body", (0, 0, 0), kids)],
                        [{"type": "Light", "lightType": "point", "color": light, "intensity": 1.0, "range": 2.5}])


def lightning():
    """A jagged bolt along +Z that flickers as it flies."""
    points = [(0, 0, 0.5), (0.08, 0.06, 0.25), (-0.06, -0.02, 0.0), (0.07, -0.07, -0.25), (-0.04, 0.04, -0.5)]
    kids = []
    for i in range(len(points) - 1):
        kids.append(seg("Arc%d" % i, points[i], points[i + 1], 0.045, "#DDF0FF", mesh="box", unlit=True))
    kids.append(part("Head", "sphere", (0, 0, 0.5), (0.14, 0.14, 0.14), "#FFFFFF", unlit=True))
    clip = loop_clip("crackle", 0.2, {"Bolt": lambda u: ((0, 0, 0), (0, 0, 180 * (u > 0.5)), (1, 1, 1 + 0.2 * math.sin(2 * math.pi * u)))},
                     samples=4)
    return world_effect("LightningBullet", clip, [joint("Bolt", (0, 0, 0), kids)],
                        [{"type": "Light", "lightType": "point", "color": [0.6, 0.8, 1.0], "intensity": 2.0, "range": 4}])


def born():
    """Grave dust welling up where something rises: a dark ring on the floor and motes climbing
    out of it, looping until the caller destroys it."""
    motes, motions = [], {}
    for i in range(10):
        a = 2 * math.pi * i / 10
        r = 0.45 + 0.1 * (i % 3)
        nm = "Mote%d" % i
        s = 0.08 + 0.03 * (i % 3)
        motes.append(part(nm, "sphere", (math.cos(a) * r, 0.05, math.sin(a) * r), (s, s, s),
                          "#8E7FA8" if i % 2 else "#5C4F6E", unlit=True))
        motions[nm] = (lambda i: lambda u: ((0, 1.2 * ((u + i * 0.29) % 1.0), 0), (0, 0, 0),
                                            (1 - 0.9 * ((u + i * 0.29) % 1.0),) * 3))(i)
    ring = part("Ring", "cylinder", (0, 0.02, 0), (1.3, 0.01, 1.3), "#2E2438", unlit=True)
    clip = loop_clip("rise", 1.2, {"Dust/" + k: v for k, v in motions.items()}, samples=8)
    return world_effect("Born", clip, [joint("Dust", (0, 0, 0), motes), ring],
                        [{"type": "Light", "lightType": "point", "color": [0.6, 0.5, 0.85], "intensity": 1.0, "range": 3}])


def blood_bar():
    return {"object": {"name": "bossBloodBar", "children": [
        part("Frame", "box", (0, 0, 0.005), (1.04, 0.13, 0.02), "#140C0C", unlit=True),
        joint("Fill", (-0.5, 0, 0), [part("Bar", "box", (0.5, 0, 0), (1.0, 0.09, 0.03), "#D8241C", unlit=True)]),
        # The enemy's name, drawn square to the screen above the bar.
        {"name": "Name", "position": [0, 0.16, 0], "components": [{"type": "TextBillboard", "height": 0.2, "maxDistance": 28}]},
    ]}}


def effects():
    return {
        "Prefabs/Effect/BloodHit": burst("BloodHit", 7, "#A0140E", "#5E0806", 0.35, 0.07, 0.6),
        "Prefabs/Effect/BloodHead": burst("BloodHead", 11, "#C81A12", "#6E0A06", 0.55, 0.09, 0.8, chips=["#EDE4D0", "#D8CCB4", "#EDE4D0"]),
        "Prefabs/Effect/Ice": ice(),
        "Prefabs/Effect/Burning": burning(),
        "Prefabs/Effect/Wudi": wudi(),
        "Prefabs/Effect/BlastFire": blast_fire(),
        "Prefabs/Effect/Cure": cure(),
        "Prefabs/Effect/Born": born(),
        "Prefabs/Effect/SpiderBullet": spit("SpiderBullet", 0.14, "#9CE03A", "#6EA82A", [0.6, 1.0, 0.3]),
        "Prefabs/Effect/SpiderBulletSuper": spit("SpiderBulletSuper", 0.26, "#C8F04A", "#8A3AA8", [0.8, 1.0, 0.4]),
        "Prefabs/Effect/LightningBullet": lightning(),
        "Prefabs/UI/bossBloodBar": blood_bar(),
    }
