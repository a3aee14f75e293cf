"""Animals: the four-legged cats, hounds and rats, the spider, the snake and the bone raptor.

Four-legged rig, facing +Z (paths under "Body"):
  Pivot                               whole body; rolls onto its side to die
  Pivot/Torso                         chest and haunches
  Pivot/Torso/Neck/Head(/Jaw)         skull, snout, jaw, ears, eyes, head collider
  Pivot/Torso/Tail/Tail2/Tail3        the tail, in three links
  Pivot/Torso/LegFL, LegFL/KneeFL     and FR, BL, BR: upper and lower leg with the paw
"""

import math

from parts import joint, loop_clip, once_clip, part, seg, wave, lift

TORSO = "Pivot/Torso"
HEAD = TORSO + "/Neck/Head"
LEGS = ("FL", "FR", "BL", "BR")


def head_hit(position, radius):
    return {"name": "HeadHit", "tag": "head", "position": [round(x, 4) for x in position],
            "components": [{"type": "SphereCollider", "radius": round(radius, 4)}]}


def quadruped(k):
    L, W, H = k["length"], k["width"], k["height"]
    coat, belly, dark = k["coat"], k.get("belly", k["coat"]), k.get("dark", "#202020")
    leg_up, leg_lo = H * 0.5, H * 0.5 - 0.04
    hr = k["head"]

    def leg(name, x, z, front):
        paw = part("Paw" + name, "box", (0, -leg_lo, 0.04), (k["limb"] * 1.2, 0.06, k["limb"] * 1.6), k.get("paws", belly))
        claws = []
        if k.get("claws"):
            claws = [seg("Claw%s%d" % (name, i), ((i - 1) * 0.025, -leg_lo, 0.09), ((i - 1) * 0.03, -leg_lo - 0.02, 0.14), 0.018, k["claws"])
                     for i in range(3)]
        knee = joint("Knee" + name, (0, -leg_up, 0), [seg("Shin" + name, (0, 0, 0), (0, -leg_lo, 0.02 if front else -0.02),
                                                          k["limb"] * 0.8, k.get("legs", coat)), paw] + claws,
                     rotation=(0 if front else -12, 0, 0))
        return joint("Leg" + name, (x, 0, z), [seg("Thigh" + name, (0, 0, 0), (0, -leg_up, 0), k["limb"] * (1.0 if front else 1.35), coat), knee],
                     rotation=(0 if front else 12, 0, 0))

    ears = k.get("ears", 0.08)
    eye = k.get("eyes", "#FFD23A")
    head_parts = [
        part("Skull", "sphere", (0, 0, 0), (hr * 2.0, hr * 1.7, hr * 2.0), k.get("face", coat)),
        part("Snout", "box", (0, -hr * 0.25, hr * 1.05), (hr * 1.1, hr * 0.75, hr * k.get("snout", 1.3)), k.get("muzzle", belly)),
        part("Nose", "sphere", (0, -hr * 0.05, hr * (0.45 + k.get("snout", 1.3) * 0.62)), (hr * 0.4, hr * 0.3, hr * 0.3), "#141010"),
        joint("Jaw", (0, -hr * 0.55, hr * 0.35), [part("JawBone", "box", (0, -hr * 0.08, hr * 0.55), (hr * 1.0, hr * 0.3, hr * 1.2), belly)]),
        part("EyeL", "sphere", (-hr * 0.5, hr * 0.3, hr * 0.75), (hr * 0.32,) * 3, eye, unlit=True),
        part("EyeR", "sphere", (hr * 0.5, hr * 0.3, hr * 0.75), (hr * 0.32,) * 3, eye, unlit=True),
        part("EarL", "box", (-hr * 0.6, hr * 0.85, -hr * 0.2), (ears * 0.7, ears * 1.5, ears * 0.35), coat, rotation=(-10, 0, 20)),
        part("EarR", "box", (hr * 0.6, hr * 0.85, -hr * 0.2), (ears * 0.7, ears * 1.5, ears * 0.35), coat, rotation=(-10, 0, -20)),
        head_hit((0, 0, hr * 0.3), hr * 1.25),
    ]
    if k.get("fangs"):
        f = k["fangs"]
        head_parts += [seg("FangL", (-hr * 0.3, -hr * 0.5, hr * 1.3), (-hr * 0.32, -hr * 0.5 - f, hr * 1.4), 0.03, "#F2EAD0"),
                       seg("FangR", (hr * 0.3, -hr * 0.5, hr * 1.3), (hr * 0.32, -hr * 0.5 - f, hr * 1.4), 0.03, "#F2EAD0")]
    head_parts += k.get("head_extra", [])
    neck_len = k.get("neck", 0.18)
    head = joint("Head", (0, neck_len * 0.7, neck_len * 0.7), head_parts, rotation=(k.get("head_tilt", 10), 0, 0))
    neck = joint("Neck", (0, H * 0.08, L * 0.46), [seg("NeckPart", (0, 0, 0), (0, neck_len * 0.7, neck_len * 0.7), hr * 1.4, coat), head],
                 rotation=(0, 0, 0))
    tail_len = k.get("tail", 0.35)
    tail_w = k.get("tail_w", 0.06)
    tail_col = k.get("tail_color", coat)
    tail3 = joint("Tail3", (0, 0, -tail_len), [seg("TailTip", (0, 0, 0), (0, -0.02, -tail_len), tail_w * 0.7, k.get("tail_tip", tail_col))])
    tail2 = joint("Tail2", (0, 0, -tail_len), [seg("TailMid", (0, 0, 0), (0, 0, -tail_len), tail_w * 0.85, tail_col), tail3])
    tail = joint("Tail", (0, H * 0.05, -L * 0.48), [seg("TailBase", (0, 0, 0), (0, 0, -tail_len), tail_w, tail_col), tail2],
                 rotation=(k.get("tail_lift", -15), 0, 0))
    torso_parts = [
        part("Chest", "sphere", (0, 0, L * 0.22), (W * 1.05, H * 0.5, L * 0.62), coat),
        part("Haunch", "sphere", (0, 0.01, -L * 0.24), (W * 0.95, H * 0.46, L * 0.55), coat),
        part("Belly", "box", (0, -H * 0.08, 0), (W * 0.7, H * 0.22, L * 0.6), belly),
    ] + k.get("markings", []) + [neck, tail]
    lx = W * 0.32
    torso_parts += [leg("FL", -lx, L * 0.32, True), leg("FR", lx, L * 0.32, True),
                    leg("BL", -lx, -L * 0.3, False), leg("BR", lx, -L * 0.3, False)]
    torso = joint("Torso", (0, H, 0), torso_parts)
    pivot = joint("Pivot", (0, 0, 0), [torso])
    top = H + H * 0.08 + neck_len * 0.7 + hr * 0.85 + ears * 1.2
    head_z = L * 0.46 + neck_len * 0.7 + hr
    return [pivot], quadruped_clips(k), top, head_z


def quadruped_clips(k):
    W = k["width"]
    step = k.get("stride", 22)
    phase = {"FL": 0.0, "BR": 0.0, "FR": 0.5, "BL": 0.5}
    gallop = {"FL": 0.0, "FR": 0.08, "BL": 0.5, "BR": 0.58}

    def legs(amp, knee, phases):
        m = {}
        for n in LEGS:
            front = n[0] == "F"
            p = phases[n]
            m[TORSO + "/Leg" + n] = (lambda p: lambda u: ((0, 0, 0), (-amp * wave(u, p), 0, 0)))(p)
            bend = knee if front else -knee
            m[TORSO + "/Leg%s/Knee%s" % (n, n)] = (lambda p, bend: lambda u: ((0, 0, 0), (bend * lift(u, p + 0.5), 0, 0)))(p, bend)
        return m

    def tail(amp, speed=1):
        return {TORSO + "/Tail": lambda u: ((0, 0, 0), (4 * wave(u * speed), amp * wave(u * speed), 0)),
                TORSO + "/Tail/Tail2": lambda u: ((0, 0, 0), (0, amp * wave(u * speed, -0.15), 0)),
                TORSO + "/Tail/Tail2/Tail3": lambda u: ((0, 0, 0), (0, amp * wave(u * speed, -0.3), 0))}

    idle = {TORSO: lambda u: ((0, -0.01 * (1 + wave(u)), 0), (1.5 * wave(u), 0, 0), (1 + 0.025 * (1 + wave(u)), 1 + 0.02 * (1 + wave(u)), 1)),
            HEAD: lambda u: ((0, 0, 0), (6 * wave(u, 0.3), 22 * wave(u, 0.1), 4 * wave(u, 0.6)))}
    idle.update(tail(14))
    walk = {TORSO: lambda u: ((0, -0.02 * abs(wave(u, 0.25)), 0), (0, 3 * wave(u), 2 * wave(u))),
            HEAD: lambda u: ((0, 0, 0), (5 * wave(u * 2), 4 * wave(u), 0))}
    walk.update(legs(step, 35, phase))
    walk.update(tail(10))
    run = {TORSO: lambda u: ((0, -0.06 * (1 + wave(u, 0.25)) / 2, 0), (7 * wave(u), 0, 0)),
           HEAD: lambda u: ((0, 0, 0), (-10 - 6 * wave(u), 0, 0))}
    run.update(legs(step * 1.9, 70, gallop))
    run.update({TORSO + "/Tail": lambda u: ((0, 0, 0), (18 + 8 * wave(u), 0, 0))})
    lie = W * 0.5
    clips = [
        loop_clip("idle", 2.6, idle),
        loop_clip("walk", 0.7, walk),
        loop_clip("run", 0.55, run),
        # Rears and rakes with a forepaw.
        once_clip("attack1", 0.7, {
            TORSO: [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0.06, -0.08), (-18, 0, 0)), (0.36, (0, 0, 0.16), (10, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            TORSO + "/LegFR": [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (-110, 0, 10)), (0.36, (0, 0, 0), (-20, 0, -10)), (0.7, (0, 0, 0), (0, 0, 0))],
            TORSO + "/LegFR/KneeFR": [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (60, 0, 0)), (0.36, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD: [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (-15, 0, 0)), (0.36, (0, 0, 0), (12, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (30, 0, 0)), (0.45, (0, 0, 0), (10, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
        }, wrap="loop"),
        # Lunges and bites.
        once_clip("attack2", 0.7, {
            TORSO: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, -0.04, -0.1), (6, 0, 0)), (0.35, (0, 0, 0.22), (4, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-20, 0, 0)), (0.35, (0, 0, 0.05), (18, 0, 8)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, 0), (40, 0, 0)), (0.35, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            TORSO + "/LegFL": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (15, 0, 0)), (0.35, (0, 0, 0), (-30, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            TORSO + "/LegFR": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (15, 0, 0)), (0.35, (0, 0, 0), (-30, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
        }, wrap="loop"),
        # Buckles and rolls onto its side, legs stiff.
        once_clip("fallBack", 1.0, {
            "Pivot": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, -0.05, 0), (-8, 0, 10)), (0.6, (0, lie * 0.8, 0), (0, 0, 95)),
                      (0.72, (0, lie, 0), (0, 0, 86)), (1.0, (0, lie, 0), (0, 0, 90))],
            HEAD: [(0, (0, 0, 0), (0, 0, 0)), (0.6, (0, 0, 0), (-20, 0, -20)), (1.0, (0, 0, 0), (-30, 0, -10))],
            HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (25, 0, 0))],
            TORSO + "/LegFL": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (-30, 0, 0))],
            TORSO + "/LegBL": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (25, 0, 0))],
            TORSO + "/Tail": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (12, 0, 0))],
        }),
    ]
    return clips


def stripes(color, length, height, width, n, thick=0.09):
    """Thin slices of the body's own ellipsoid, a shade darker: they follow its curve."""
    out = []
    for i in range(n):
        z = -length * 0.36 + length * 0.72 * i / max(1, n - 1)
        f = math.sqrt(max(0.2, 1 - (abs(z) / (length * 0.5)) ** 2))
        out.append(part("Stripe%d" % i, "sphere", (0, 0.005, z), (width * 1.07 * f, height * 0.5 * 1.07 * f, thick), color))
    return out


def spots(color, length, height, width, n):
    out = []
    for i in range(n):
        a = i * 2.399
        z = -length * 0.4 + length * 0.8 * ((i * 0.618) % 1.0)
        x = width * 0.5 * math.cos(a)
        y = height * 0.2 * abs(math.sin(a)) + 0.02
        out.append(part("Spot%d" % i, "sphere", (x, y, z), (0.07, 0.05, 0.07), color))
    return out


# ---- the spider ----

SPIDER_LEGS = [("L", -1), ("R", 1)]


def spider(k):
    """Eight legs on a low body; paths Pivot/Thorax, Pivot/Thorax/Abdomen, Pivot/Thorax/Leg{L,R}{1-4}."""
    h, r = k["height"], k["size"]
    shell, dark, mark = k["shell"], k["dark"], k["mark"]
    legs = []
    for name, side in SPIDER_LEGS:
        for i in range(4):
            theta = math.radians(55 - i * 33)  # forward angle of the leg: the front pair reaches ahead
            dx, dz = side * math.cos(theta), math.sin(theta)
            yaw = math.degrees(math.atan2(-dz, dx))  # turns the leg's +X out along (dx, dz)
            reach = r * (1.05 + 0.1 * (i in (0, 3)))
            knee = joint("Knee", (reach * 0.55, h * 0.7, 0), [
                seg("Lower", (0, 0, 0), (reach * 0.55, -h * 1.7, 0), r * 0.09, dark),
                part("Tip", "sphere", (reach * 0.55, -h * 1.7, 0), (r * 0.07,) * 3, mark)])
            legs.append(joint("Leg%s%d" % (name, i + 1), (side * r * 0.2, 0, r * (0.18 - 0.12 * i)),
                              [seg("Upper", (0, 0, 0), (reach * 0.55, h * 0.7, 0), r * 0.11, shell), knee], rotation=(0, yaw, 0)))
    eye = k.get("eyes", "#FF2A2A")
    eyes = [part("Eye%d" % i, "sphere", ((i % 4 - 1.5) * r * 0.09, r * (0.1 + 0.07 * (i // 4)), r * 0.42), (r * 0.07,) * 3, eye, unlit=True)
            for i in range(8)]
    abdomen_parts = [part("Sac", "sphere", (0, r * 0.15, -r * 0.55), (r * 1.0, r * 0.8, r * 1.15), shell),
                     part("Mark", "box", (0, r * 0.55, -r * 0.55), (r * 0.26, 0.02, r * 0.5), mark, rotation=(-8, 0, 0)),
                     part("Spinner", "sphere", (0, 0, -r * 1.1), (r * 0.2,) * 3, dark)] + k.get("abdomen_extra", [])
    abdomen = joint("Abdomen", (0, r * 0.05, -r * 0.2), abdomen_parts)
    thorax = joint("Thorax", (0, h, 0), [
        part("Head", "sphere", (0, 0, r * 0.2), (r * 0.7, r * 0.5, r * 0.75), shell),
        joint("Fangs", (0, -r * 0.1, r * 0.5), [seg("FangL", (-r * 0.08, 0, 0), (-r * 0.06, -r * 0.2, r * 0.08), r * 0.06, "#D8C8A0"),
                                                   seg("FangR", (r * 0.08, 0, 0), (r * 0.06, -r * 0.2, r * 0.08), r * 0.06, "#D8C8A0")]),
        head_hit((0, r * 0.05, r * 0.28), r * 0.4),
        abdomen] + eyes + legs + k.get("thorax_extra", []))
    pivot = joint("Pivot", (0, 0, 0), [thorax])
    return [pivot], spider_clips(k), h + r * 0.6, r


def spider_clips(k):
    h = k["height"]
    T = "Pivot/Thorax"
    group = {("L", 1): 0, ("R", 2): 0, ("L", 3): 0, ("R", 4): 0, ("R", 1): 0.5, ("L", 2): 0.5, ("R", 3): 0.5, ("L", 4): 0.5}

    def legs(swing, up, speed):
        m = {}
        for (name, i), p in group.items():
            # Local +X points out along the leg: roll lifts it, yaw swings it forward and back.
            side = -1 if name == "L" else 1
            m["%s/Leg%s%d" % (T, name, i)] = (lambda p, side: lambda u: ((0, 0, 0), (0, side * swing * wave(u * speed, p), up * lift(u * speed, p))))(p, side)
        return m

    walk = {T: lambda u: ((0, 0.015 * wave(u, 0.25) * 2, 0), (0, 0, 2 * wave(u * 2)))}
    walk.update(legs(16, 18, 2))
    run = {T: lambda u: ((0, 0.02 * wave(u * 2), 0), (3, 0, 0))}
    run.update(legs(24, 26, 2))
    idle = {T: lambda u: ((0, -0.01 * (1 + wave(u)), 0), (0, 5 * wave(u, 0.2), 0)),
            T + "/Abdomen": lambda u: ((0, 0, 0), (3 * wave(u), 0, 0), (1 + 0.04 * (1 + wave(u)),) * 3),
            T + "/LegL1": lambda u: ((0, 0, 0), (0, 0, 12 * lift(u * 2))),
            T + "/LegR1": lambda u: ((0, 0, 0), (0, 0, 12 * lift(u * 2, 0.5))),
            T + "/Fangs": lambda u: ((0, 0, 0), (10 * lift(u * 3), 0, 0))}
    curl = {}
    for (name, i), _ in group.items():
        side = -1 if name == "L" else 1
        path = "%s/Leg%s%d" % (T, name, i)
        curl[path] = [(0, (0, 0, 0), (0, 0, 0)), (0.5, (0, 0, 0), (0, 0, 30)), (1.0, (0, 0, 0), (0, side * 5, 55))]
        curl[path + "/Knee"] = [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (0, 0, 60))]
    curl["Pivot"] = [(0, (0, 0, 0), (0, 0, 0)), (0.3, (0, h * 0.8, 0), (-30, 0, 60)), (0.6, (0, h * 0.6, 0), (0, 0, 180)),
                     (1.0, (0, h * 0.4, 0), (0, 0, 180))]
    stab = {T: [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0.1, -0.1), (-25, 0, 0)), (0.36, (0, -0.02, 0.15), (12, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]}
    for name in ("L", "R"):
        side = -1 if name == "L" else 1
        stab["%s/Leg%s1" % (T, name)] = [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (0, side * 20, 60)), (0.36, (0, 0, 0), (0, side * -10, -10)),
                                         (0.7, (0, 0, 0), (0, 0, 0))]
    stab[T + "/Fangs"] = [(0, (0, 0, 0), (0, 0, 0)), (0.3, (0, 0, 0), (30, 0, 0)), (0.4, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]
    spit = {T: [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0.05, -0.05), (-14, 0, 0)), (0.36, (0, 0, 0.05), (8, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            T + "/Abdomen": [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, 0), (35, 0, 0), (1.1, 1.1, 1.1)), (0.36, (0, 0, 0), (-5, 0, 0), (0.92, 0.92, 0.92)),
                             (0.7, (0, 0, 0), (0, 0, 0))],
            T + "/Fangs": [(0, (0, 0, 0), (0, 0, 0)), (0.3, (0, 0, 0), (25, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]}
    return [loop_clip("idle", 2.2, idle), loop_clip("walk", 0.7, walk, 16), loop_clip("run", 0.6, run, 16),
            once_clip("attack1", 0.7, stab, wrap="loop"), once_clip("attack2", 0.7, spit, wrap="loop"), once_clip("fallBack", 1.0, curl)]


# ---- the snake ----

def snake(k):
    """A raised head on a neck of three links and a body of five trailing links: Pivot/Coil,
    Pivot/Coil/N1/N2/N3/Head and Pivot/Coil/B1/.../B5."""
    r, seglen = k["thick"], k["seg"]
    scale_c, belly, band = k["scales"], k["belly"], k["band"]
    body = None
    for i in range(5, 0, -1):
        w = r * (1 - 0.13 * (i - 1))
        children = [seg("Link", (0, 0, 0), (0, 0, -seglen), w, scale_c),
                    part("Band", "box", (0, w * 0.3, -seglen * 0.5), (w * 0.9, w * 0.3, seglen * 0.2), band)]
        if body is not None:
            children.append(body)
        else:
            children.append(seg("Rattle", (0, 0, -seglen), (0, 0.01, -seglen * 1.5), w * 0.6, band))
        body = joint("B%d" % i, (0, 0, -seglen) if i > 1 else (0, 0, -seglen * 0.2), children)
    hr = k["head"]
    eye = k.get("eyes", "#FFE23A")
    head = joint("Head", (0, 0, seglen * 0.7), [
        part("Skull", "sphere", (0, 0, hr * 0.6), (hr * 1.8, hr * 1.0, hr * 2.4), scale_c),
        joint("Jaw", (0, -hr * 0.3, hr * 0.1), [part("JawBone", "box", (0, -hr * 0.05, hr * 0.7), (hr * 1.3, hr * 0.25, hr * 1.6), belly)]),
        part("EyeL", "sphere", (-hr * 0.6, hr * 0.3, hr * 1.0), (hr * 0.35,) * 3, eye, unlit=True),
        part("EyeR", "sphere", (hr * 0.6, hr * 0.3, hr * 1.0), (hr * 0.35,) * 3, eye, unlit=True),
        seg("Tongue", (0, -hr * 0.2, hr * 1.6), (0, -hr * 0.25, hr * 2.3), 0.02, "#C8303A"),
        head_hit((0, 0, hr * 0.7), hr * 1.2),
    ] + k.get("head_extra", []), rotation=(75, 0, 0))
    neck = head
    for i in (3, 2, 1):
        w = r * (0.8 + 0.07 * i)
        neck = joint("N%d" % i, (0, 0, seglen * 0.7) if i > 1 else (0, 0, seglen * 0.2), [
            seg("Link", (0, 0, 0), (0, 0, seglen * 0.7), w, scale_c),
            part("Belly", "box", (0, -w * 0.25, seglen * 0.35), (w * 0.7, w * 0.3, seglen * 0.6), belly), neck],
            rotation=(-34 if i < 3 else -14, 0, 0))
    coil = joint("Coil", (0, r * 0.5, 0), [part("Mid", "sphere", (0, 0, 0), (r * 1.1, r * 1.0, seglen * 0.5), scale_c), neck, body])
    pivot = joint("Pivot", (0, 0, 0), [coil])
    return [pivot], snake_clips(k), r * 0.5 + seglen * 0.55 * 2.2 + hr, seglen


def snake_clips(k):
    C = "Pivot/Coil"
    chain = [C + "/B1"]
    for i in range(2, 6):
        chain.append(chain[-1] + "/B%d" % i)
    neck = [C + "/N1", C + "/N1/N2", C + "/N1/N2/N3"]
    head = neck[-1] + "/Head"

    def slither(amp, speed):
        m = {C: lambda u: ((0, 0, 0), (0, amp * 0.5 * wave(u * speed), 0))}
        for i, path in enumerate(chain):
            m[path] = (lambda i: lambda u: ((0, 0, 0), (0, amp * wave(u * speed, -0.15 * (i + 1)), 0)))(i)
        for i, path in enumerate(neck):
            m[path] = (lambda i: lambda u: ((0, 0, 0), (3 * wave(u, 0.2 * i), -amp * 0.35 * wave(u * speed, 0.12 * (i + 1)), 0)))(i)
        return m

    idle = slither(8, 1)
    idle[head] = lambda u: ((0, 0, 0), (6 * wave(u), 12 * wave(u, 0.3), 0))
    idle[head + "/Jaw"] = lambda u: ((0, 0, 0), (14 * lift(u * 2), 0, 0))
    walk = slither(28, 2)
    run = slither(38, 2)
    strike = {neck[0]: [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, -0.1), (-25, 0, 0)), (0.34, (0, 0, 0.2), (35, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
              neck[1]: [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (-20, 0, 0)), (0.34, (0, 0, 0), (25, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
              head: [(0, (0, 0, 0), (0, 0, 0)), (0.22, (0, 0, 0), (10, 0, 0)), (0.34, (0, 0, 0), (20, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
              head + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.26, (0, 0, 0), (45, 0, 0)), (0.36, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]}
    spit = {neck[1]: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-25, 0, 0)), (0.34, (0, 0, 0), (15, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            head: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-10, 0, 0)), (0.34, (0, 0, 0), (15, 0, 0), (1.15, 1.15, 1.15)), (0.7, (0, 0, 0), (0, 0, 0))],
            head + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.3, (0, 0, 0), (55, 0, 0)), (0.45, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]}
    r = k["thick"]
    die = {"Pivot": [(0, (0, 0, 0), (0, 0, 0)), (0.5, (0, r * 0.2, 0), (0, 0, 120)), (1.0, (0, r * 0.1, 0), (0, 0, 180))],
           neck[0]: [(0, (0, 0, 0), (0, 0, 0)), (0.6, (0, 0, 0), (30, 20, 0)), (1.0, (0, 0, 0), (20, 30, 0))],
           neck[1]: [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (20, -20, 0))],
           head: [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (60, 0, 0))],
           chain[1]: [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (0, 35, 0))],
           chain[3]: [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (0, -40, 0))]}
    return [loop_clip("idle", 2.4, idle), loop_clip("walk", 0.9, walk, 12), loop_clip("run", 0.7, run, 12),
            once_clip("attack1", 0.7, strike, wrap="loop"), once_clip("attack2", 0.7, spit, wrap="loop"), once_clip("fallBack", 1.0, die)]


# ---- the bone raptor ----

def raptor(k):
    """A running skeleton on two hind legs: Pivot/Hips, Hips/Chest/Neck/Head(/Jaw),
    Hips/Tail/Tail2, Hips/LegL/KneeL/AnkleL and R, Chest/ArmL and R."""
    bone, dark, eye = k["bone"], k["dark"], k.get("eyes", "#FF3A2A")
    hh = k["hip"]

    def leg(name, side):
        ankle = joint("Ankle" + name, (0, -hh * 0.42, -0.12), [
            seg("Foot" + name, (0, 0, 0), (0, -hh * 0.26, 0.05), 0.06, bone),
            seg("Toe" + name, (0, -hh * 0.26, 0.05), (0, -hh * 0.28, 0.2), 0.05, bone),
            seg("Sickle" + name, (0, -hh * 0.22, 0.08), (0, -hh * 0.1, 0.2), 0.035, k.get("claw", "#E8E0C8"))],
            rotation=(-25, 0, 0))
        knee = joint("Knee" + name, (0, -hh * 0.36, 0.14), [seg("Shin" + name, (0, 0, 0), (0, -hh * 0.42, -0.12), 0.07, bone), ankle],
                     rotation=(10, 0, 0))
        return joint("Leg" + name, (side * 0.13, 0, 0), [seg("Thigh" + name, (0, 0, 0), (0, -hh * 0.36, 0.14), 0.12, bone), knee])

    ribs = [part("Rib%d" % i, "box", (0, -0.05, 0.05 + 0.07 * i), (0.26 - 0.02 * abs(i - 2), 0.2, 0.025), bone, rotation=(8, 0, 0)) for i in range(5)]
    head = joint("Head", (0, 0.06, 0.28), [
        part("Skull", "box", (0, 0.03, 0.12), (0.2, 0.18, 0.34), bone),
        part("SocketL", "sphere", (-0.09, 0.07, 0.14), (0.06,) * 3, dark, unlit=True),
        part("SocketR", "sphere", (0.09, 0.07, 0.14), (0.06,) * 3, dark, unlit=True),
        part("EyeL", "sphere", (-0.1, 0.07, 0.16), (0.035,) * 3, eye, unlit=True),
        part("EyeR", "sphere", (0.1, 0.07, 0.16), (0.035,) * 3, eye, unlit=True),
        part("Teeth", "box", (0, -0.06, 0.2), (0.16, 0.03, 0.22), "#F6F0DA"),
        joint("Jaw", (0, -0.05, 0.0), [part("JawBone", "box", (0, -0.03, 0.14), (0.17, 0.05, 0.3), bone)]),
        head_hit((0, 0.02, 0.13), 0.2),
    ] + k.get("head_extra", []), rotation=(40, 0, 0))
    neck = joint("Neck", (0, 0.05, 0.38), [seg("NeckBone", (0, 0, 0), (0, 0.06, 0.28), 0.07, bone), head], rotation=(-45, 0, 0))
    arms = [joint("Arm" + n, (s * 0.1, -0.08, 0.3), [seg("Arm" + n + "Bone", (0, 0, 0), (s * 0.02, -0.16, 0.08), 0.04, bone),
                                                     seg("Hand" + n, (s * 0.02, -0.16, 0.08), (s * 0.02, -0.14, 0.18), 0.03, bone)])
            for n, s in (("L", -1), ("R", 1))]
    chest = joint("Chest", (0, 0.04, 0.12), [seg("Spine", (0, 0, -0.05), (0, 0.05, 0.4), 0.08, bone)] + ribs + arms + [neck] +
                  k.get("chest_extra", []), rotation=(-8, 0, 0))
    tail2 = joint("Tail2", (0, -0.02, -0.4), [seg("TailEnd", (0, 0, 0), (0, -0.02, -0.45), 0.04, bone)])
    tail = joint("Tail", (0, 0, -0.12), [seg("TailBone", (0, 0, 0), (0, -0.02, -0.4), 0.07, bone), tail2], rotation=(5, 0, 0))
    hips = joint("Hips", (0, hh, 0), [part("Pelvis", "box", (0, 0, 0), (0.22, 0.14, 0.26), bone), leg("L", -1), leg("R", 1), chest, tail])
    pivot = joint("Pivot", (0, 0, 0), [hips])
    return [pivot], raptor_clips(k), hh + 0.55, 0.8


def raptor_clips(k):
    H = "Pivot/Hips"
    HEAD = H + "/Chest/Neck/Head"

    def stride(amp, knee, bob):
        return {
            H: lambda u: ((0, -bob * abs(wave(u, 0.25)), 0), (2 * wave(u * 2), 4 * wave(u), 0)),
            H + "/LegL": lambda u: ((0, 0, 0), (-amp * wave(u), 0, 0)),
            H + "/LegR": lambda u: ((0, 0, 0), (amp * wave(u), 0, 0)),
            H + "/LegL/KneeL": lambda u: ((0, 0, 0), (-knee * lift(u, 0.5), 0, 0)),
            H + "/LegR/KneeR": lambda u: ((0, 0, 0), (-knee * lift(u), 0, 0)),
            H + "/Tail": lambda u: ((0, 0, 0), (3 * wave(u * 2), 10 * wave(u, 0.2), 0)),
            H + "/Tail/Tail2": lambda u: ((0, 0, 0), (0, 12 * wave(u, 0.05), 0)),
            HEAD: lambda u: ((0, 0, 0), (5 * wave(u * 2), -4 * wave(u), 0)),
        }

    idle = {H: lambda u: ((0, -0.01 * (1 + wave(u)), 0), (2 * wave(u), 0, 0)),
            H + "/Chest/Neck": lambda u: ((0, 0, 0), (6 * wave(u, 0.3), 25 * wave(u, 0.1), 0)),
            HEAD + "/Jaw": lambda u: ((0, 0, 0), (12 * lift(u * 2, 0.2), 0, 0)),
            H + "/Tail": lambda u: ((0, 0, 0), (0, 15 * wave(u), 0))}
    bite = {H: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, -0.1), (-8, 0, 0)), (0.35, (0, -0.05, 0.2), (12, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            H + "/Chest/Neck": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-20, 0, 0)), (0.35, (0, 0, 0), (25, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, 0), (40, 0, 0)), (0.35, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]}
    kick = {H: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0.1, -0.05), (-15, 0, 0)), (0.35, (0, 0.05, 0.12), (-5, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            H + "/LegR": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-60, 0, 0)), (0.35, (0, 0, 0), (-20, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            H + "/LegR/KneeR": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-70, 0, 0)), (0.35, (0, 0, 0), (10, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            H + "/Tail": [(0, (0, 0, 0), (0, 0, 0)), (0.35, (0, 0, 0), (-20, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.3, (0, 0, 0), (30, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))]}
    die = {"Pivot": [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, -0.05), (-10, 0, 15)), (0.65, (0, 0.12, 0), (0, 0, 92)), (0.8, (0, 0.15, 0), (0, 0, 84)),
                     (1.0, (0, 0.15, 0), (0, 0, 88))],
           H + "/Chest/Neck": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (30, -20, 0))],
           HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (35, 0, 0))],
           H + "/LegL": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (-40, 0, 0))],
           H + "/Tail": [(0, (0, 0, 0), (0, 0, 0)), (1.0, (0, 0, 0), (0, 25, 0))]}
    return [loop_clip("idle", 2.2, idle), loop_clip("walk", 0.7, stride(30, 45, 0.03)), loop_clip("run", 0.5, stride(45, 70, 0.07)),
            once_clip("attack1", 0.7, bite, wrap="loop"), once_clip("attack2", 0.7, kick, wrap="loop"), once_clip("fallBack", 1.0, die)]
