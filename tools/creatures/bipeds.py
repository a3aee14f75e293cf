"""Walking dead on two legs: the zombies, the ghoul, the crypt horror, the tomb guard and the two
boss kings built on them. One rig, shaped by a handful of numbers and decorated by each kind.

The rig faces +Z. Joints (paths under "Body"):
  Pivot                         whole body; falls back about the feet
  Pivot/Hips                    pelvis; the legs hang from it
  Pivot/Hips/LegL, LegL/KneeL   and R: thigh, shin and foot
  Pivot/Hips/Spine              torso, leaning by `hunch`
  Pivot/Hips/Spine/Head         skull, jaw, eyes and the head collider
  Pivot/Hips/Spine/ArmL, ArmL/ElbowL   and R: upper arm, forearm and hand
"""

from parts import joint, loop_clip, once_clip, part, seg, wave, lift

SPINE = "Pivot/Hips/Spine"
HEAD = SPINE + "/Head"


def biped(k):
    """Parts and clips of a biped from its numbers `k` (a dict, sizes in units of the unscaled body)."""
    thigh, shin, foot_h = k["thigh"], k["shin"], 0.08
    hip_y = thigh + shin + foot_h
    torso = k["torso"]
    skin, cloth = k["skin"], k["cloth"]
    arm_up, arm_lo = k["arm"] * 0.5, k["arm"] * 0.5
    sh_w = k["shoulders"]
    head_r = k["head"]

    def leg(side, name):
        sx = side * k["hips"]
        knee = joint("Knee" + name, (0, -thigh, 0), [
            seg("Shin" + name, (0, 0, 0), (0, -shin, 0.02), k["limb"] * 0.9, k.get("legs_lo", skin)),
            part("Foot" + name, "box", (0, -shin - foot_h / 2, 0.08), (k["limb"] * 1.1, foot_h, 0.26), k.get("feet", "#2E2620")),
        ])
        return joint("Leg" + name, (sx, 0, 0), [seg("Thigh" + name, (0, 0, 0), (0, -thigh, 0), k["limb"] * 1.1, k.get("legs", cloth)), knee],
                     rotation=(0, 0, -side * k.get("splay", 2)))

    def arm(side, name):
        sx = side * sh_w
        hand = [part("Hand" + name, "box", (0, -arm_lo - 0.04, 0.01), (k["limb"] * 1.0, 0.12, k["limb"] * 0.7), skin)]
        if k.get("claws"):
            for i in range(3):
                hand.append(seg("Claw%s%d" % (name, i), (side * (i - 1) * 0.03, -arm_lo - 0.09, 0.02),
                                (side * (i - 1) * 0.05, -arm_lo - 0.22, 0.06), 0.025, k["claws"]))
        if name == "R" and k.get("sword"):
            blade = k["sword"]
            hand += [part("Hilt", "box", (0, -arm_lo - 0.06, 0.04), (0.04, 0.04, 0.16), "#3A2A1A"),
                     part("CrossGuard", "box", (0, -arm_lo - 0.06, 0.12), (0.22, 0.035, 0.035), "#8C6B3A"),
                     part("Blade", "box", (0, -arm_lo - 0.06, 0.13 + blade / 2), (0.07, 0.015, blade), "#B4B8BC")]
        if name == "L" and k.get("sword"):
            hand.append(part("Shield", "cylinder", (-0.07, -arm_lo * 0.55, 0.04), (0.44, 0.025, 0.44), k.get("trim", "#6F6A60"),
                             rotation=(0, 0, 90)))
        elbow = joint("Elbow" + name, (0, -arm_up, 0), [seg("Forearm" + name, (0, 0, 0), (0, -arm_lo, 0), k["limb"] * 0.85, skin)] + hand,
                      rotation=(k.get("elbow", -20), 0, 0))
        upper = [seg("UpperArm" + name, (0, 0, 0), (0, -arm_up, 0), k["limb"], k.get("sleeves", skin)), elbow]
        return joint("Arm" + name, (sx, torso - 0.06, 0), upper, rotation=(k["reach"], 0, -side * 8))

    eye = k.get("eyes", "#E8F27A")
    head_parts = [
        part("Skull", "sphere", (0, head_r, 0), (head_r * 1.8, head_r * 2.1, head_r * 2.0), k.get("face", skin)),
        part("Jaw", "box", (0, head_r * 0.25, head_r * 0.45), (head_r * 1.3, head_r * 0.5, head_r * 1.0), k.get("jaw", skin),
             rotation=(12, 0, 0)),
        part("Mouth", "box", (0, head_r * 0.45, head_r * 0.92), (head_r * 0.9, head_r * 0.18, 0.02), "#1A0806", unlit=True),
        part("EyeL", "sphere", (-head_r * 0.38, head_r * 1.15, head_r * 0.82), (head_r * 0.34,) * 3, eye, unlit=True),
        part("EyeR", "sphere", (head_r * 0.38, head_r * 1.15, head_r * 0.82), (head_r * 0.34,) * 3, eye, unlit=True),
        {"name": "HeadHit", "tag": "head", "position": [0, round(head_r * 1.05, 4), 0],
         "components": [{"type": "SphereCollider", "radius": round(head_r * 1.15, 4)}]},
    ]
    head_parts += k.get("head_extra", [])
    head = joint("Head", (0, torso + 0.02, k.get("neck_fwd", 0.04)), head_parts, rotation=(k.get("head_tilt", 0), 0, 0))
    torso_parts = [
        part("Chest", "box", (0, torso * 0.62, 0), (sh_w * 2 + 0.02, torso * 0.62, k["depth"]), cloth),
        part("Waist", "box", (0, torso * 0.22, 0), (sh_w * 1.7, torso * 0.45, k["depth"] * 0.9), k.get("waist", cloth)),
        seg("Neck", (0, torso * 0.9, 0), (0, torso + 0.06, k.get("neck_fwd", 0.04)), 0.11, skin),
    ]
    if k.get("belly"):
        torso_parts.append(part("Belly", "sphere", (0, torso * 0.38, k["depth"] * 0.28), (k["belly"], k["belly"] * 0.95, k["belly"] * 0.9),
                                k.get("belly_color", skin)))
    torso_parts += k.get("torso_extra", [])
    spine = joint("Spine", (0, 0.04, 0), torso_parts + [head, arm(-1, "L"), arm(1, "R")], rotation=(k["hunch"], 0, 0))
    hips = joint("Hips", (0, hip_y, 0), [
        part("Pelvis", "box", (0, -0.03, 0), (k["hips"] * 2 + 0.12, 0.2, k["depth"] * 0.85), k.get("legs", cloth)),
        leg(-1, "L"), leg(1, "R"), spine] + k.get("hips_extra", []))
    pivot = joint("Pivot", (0, 0, 0), [hips] + k.get("pivot_extra", []))
    height = hip_y + 0.04 + torso + 0.02 + head_r * 2.1
    return [pivot], biped_clips(k), height, head_r


def biped_clips(k):
    lurch = k.get("lurch", 6)
    stride = k.get("stride", 24)
    reach = 0  # offsets are from the rest pose, which already holds the reach
    clips = [
        loop_clip("idle", 2.4, {
            "Pivot/Hips": lambda u: ((0, -0.01 * (1 + wave(u)), 0), (0, 0, 2 * wave(u, 0.25))),
            SPINE: lambda u: ((0, 0, 0), (3 * wave(u), 0, -3 * wave(u, 0.25))),
            HEAD: lambda u: ((0, 0, 0), (4 * wave(u, 0.5), 14 * wave(u, 0.1), 8 * wave(u, 0.3))),
            SPINE + "/ArmL": lambda u: ((0, 0, 0), (reach + 5 * wave(u, 0.2), 0, -3 * wave(u))),
            SPINE + "/ArmR": lambda u: ((0, 0, 0), (reach + 5 * wave(u, 0.7), 0, 3 * wave(u))),
        }),
        loop_clip("walk", 0.9, {
            "Pivot/Hips": lambda u: ((0, -0.04 * abs(wave(u, 0.25)), 0), (0, 6 * wave(u), lurch * wave(u))),
            "Pivot/Hips/LegL": lambda u: ((0, 0, 0), (-stride * wave(u), 0, 0)),
            "Pivot/Hips/LegR": lambda u: ((0, 0, 0), (stride * wave(u), 0, 0)),
            "Pivot/Hips/LegL/KneeL": lambda u: ((0, 0, 0), (40 * lift(u, 0.5), 0, 0)),
            "Pivot/Hips/LegR/KneeR": lambda u: ((0, 0, 0), (40 * lift(u), 0, 0)),
            SPINE: lambda u: ((0, 0, 0), (2 * wave(u, 0.25), -5 * wave(u), -lurch * wave(u))),
            HEAD: lambda u: ((0, 0, 0), (4 * wave(u, 0.5), 0, lurch * 1.2 * wave(u, 0.1))),
            SPINE + "/ArmL": lambda u: ((0, 0, 0), (9 * wave(u), 0, -4 * wave(u, 0.25))),
            SPINE + "/ArmR": lambda u: ((0, 0, 0), (-9 * wave(u), 0, 4 * wave(u, 0.25))),
        }),
        loop_clip("run", 0.72, {
            "Pivot/Hips": lambda u: ((0, -0.07 * abs(wave(u, 0.25)), 0.0), (0, 8 * wave(u), lurch * 0.6 * wave(u))),
            "Pivot/Hips/LegL": lambda u: ((0, 0, 0), (-stride * 1.7 * wave(u), 0, 0)),
            "Pivot/Hips/LegR": lambda u: ((0, 0, 0), (stride * 1.7 * wave(u), 0, 0)),
            "Pivot/Hips/LegL/KneeL": lambda u: ((0, 0, 0), (75 * lift(u, 0.5), 0, 0)),
            "Pivot/Hips/LegR/KneeR": lambda u: ((0, 0, 0), (75 * lift(u), 0, 0)),
            SPINE: lambda u: ((0, 0, 0), (16 + 3 * wave(u, 0.25), -8 * wave(u), 0)),
            HEAD: lambda u: ((0, 0, 0), (-12, 0, 0)),
            SPINE + "/ArmL": lambda u: ((0, 0, 0), (30 * wave(u), 0, -6)),
            SPINE + "/ArmR": lambda u: ((0, 0, 0), (-30 * wave(u), 0, 6)),
        }),
        # A clawing swing of the right arm across the body; the blow lands mid-clip.
        once_clip("attack1", 0.7, {
            SPINE: [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, 0), (-6, 25, 0)), (0.38, (0, 0, 0), (14, -30, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            SPINE + "/ArmR": [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, 0), (-70, 0, 40)), (0.38, (0, 0, 0), (45, 0, -35)),
                              (0.7, (0, 0, 0), (0, 0, 0))],
            SPINE + "/ArmR/ElbowR": [(0, (0, 0, 0), (0, 0, 0)), (0.25, (0, 0, 0), (-50, 0, 0)), (0.38, (0, 0, 0), (20, 0, 0)),
                                     (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD: [(0, (0, 0, 0), (0, 0, 0)), (0.38, (0, 0, 0), (10, -15, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
        }, wrap="loop"),
        # Both hands grab and the head lunges in to bite.
        once_clip("attack2", 0.7, {
            "Pivot/Hips": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, -0.08), (0, 0, 0)), (0.36, (0, 0, 0.14), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            SPINE: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-12, 0, 0)), (0.36, (0, 0, 0), (28, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD: [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-20, 0, 0)), (0.36, (0, 0.0, 0.05), (22, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            HEAD + "/Jaw": [(0, (0, 0, 0), (0, 0, 0)), (0.26, (0, -0.03, 0), (30, 0, 0)), (0.36, (0, 0, 0), (0, 0, 0)), (0.7, (0, 0, 0), (0, 0, 0))],
            SPINE + "/ArmL": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-35, 0, -25)), (0.36, (0, 0, 0), (10, 0, 15)), (0.7, (0, 0, 0), (0, 0, 0))],
            SPINE + "/ArmR": [(0, (0, 0, 0), (0, 0, 0)), (0.2, (0, 0, 0), (-35, 0, 25)), (0.36, (0, 0, 0), (10, 0, -15)), (0.7, (0, 0, 0), (0, 0, 0))],
        }, wrap="loop"),
        # Staggers, topples backwards about the feet and lies still, arms flung out.
        once_clip("fallBack", 1.1, {
            "Pivot": [(0, (0, 0, 0), (0, 0, 0)), (0.18, (0, 0, -0.05), (-12, 0, 4)), (0.62, (0, 0.1, -0.2), (-92, 0, 6)),
                      (0.76, (0, 0.16, -0.22), (-84, 0, 5)), (1.1, (0, k["depth"] * 0.5, -0.22), (-90, 0, 5))],
            "Pivot/Hips/LegL": [(0, (0, 0, 0), (0, 0, 0)), (0.4, (0, 0, 0), (-30, 0, 0)), (1.1, (0, 0, 0), (-8, 0, -10))],
            "Pivot/Hips/LegR": [(0, (0, 0, 0), (0, 0, 0)), (0.4, (0, 0, 0), (-10, 0, 0)), (1.1, (0, 0, 0), (-2, 0, 12))],
            "Pivot/Hips/LegL/KneeL": [(0, (0, 0, 0), (0, 0, 0)), (0.4, (0, 0, 0), (45, 0, 0)), (1.1, (0, 0, 0), (12, 0, 0))],
            SPINE + "/ArmL": [(0, (0, 0, 0), (0, 0, 0)), (0.5, (0, 0, 0), (-60, 0, -50)), (1.1, (0, 0, 0), (-40, 0, -70))],
            SPINE + "/ArmR": [(0, (0, 0, 0), (0, 0, 0)), (0.5, (0, 0, 0), (-70, 0, 40)), (1.1, (0, 0, 0), (-30, 0, 75))],
            HEAD: [(0, (0, 0, 0), (0, 0, 0)), (0.6, (0, 0, 0), (-25, 0, 0)), (1.1, (0, 0, 0), (-10, 30, 10))],
        }),
    ]
    return clips


# ---- the kinds ----

def rags(color, torso, depth, n=3):
    """Torn strips hanging from the shirt's hem."""
    return [part("Rag%d" % i, "box", ((i - (n - 1) / 2) * 0.13, -0.02, depth * 0.48), (0.1, 0.22 + 0.05 * (i % 2), 0.03), color,
                 rotation=(8, 0, (i - 1) * 7)) for i in range(n)]


def fat_zombie(boss=False):
    skin = "#7F8F6A" if not boss else "#6E7C5E"
    k = dict(thigh=0.4, shin=0.38, torso=0.62, arm=0.62, shoulders=0.26, hips=0.14, depth=0.36, head=0.15,
             limb=0.15, hunch=10, reach=-62, skin=skin, cloth="#5C5040", legs="#3E3A33", belly=0.6,
             belly_color="#8C9A72", lurch=9, stride=18)
    k["torso_extra"] = [part("Wound", "sphere", (0.12, 0.3, 0.33), (0.14, 0.1, 0.05), "#6A1810"),
                        part("ShirtTop", "box", (0, 0.5, -0.02), (0.6, 0.24, 0.38), "#5C5040")]
    k["hips_extra"] = rags("#5C5040", 0.62, 0.36)
    if boss:
        # A giant in chains, dragging a gravestone for a club.
        k.update(eyes="#FF6A3A", cloth="#4A3F33")
        k["torso_extra"] += [seg("Chain%d" % i, (-0.3, 0.6 - 0.2 * i, 0.2), (0.3, 0.45 - 0.2 * i, 0.25), 0.05, "#8A8A88", mesh="cylinder")
                             for i in range(3)]
        k["head_extra"] = [part("Stitches", "box", (0, 0.3, 0.17), (0.2, 0.02, 0.02), "#2A1A10")]
    return k


def thin_zombie():
    k = dict(thigh=0.46, shin=0.46, torso=0.6, arm=0.72, shoulders=0.2, hips=0.1, depth=0.2, head=0.13,
             limb=0.09, hunch=18, reach=-72, skin="#9AA3A6", cloth="#4B5560", legs="#3A3530", lurch=5, stride=26,
             eyes="#CFE8FF", elbow=-10)
    k["torso_extra"] = [part("Rib%d" % i, "box", (0, 0.28 + 0.08 * i, 0.105), (0.28 - 0.02 * i, 0.025, 0.02), "#C9CEC8")
                        for i in range(4)] + [part("Hole", "box", (0, 0.36, 0.102), (0.32, 0.34, 0.01), "#2A1C1A")]
    k["hips_extra"] = rags("#4B5560", 0.6, 0.2, 2)
    return k


def woman_zombie():
    k = dict(thigh=0.42, shin=0.42, torso=0.56, arm=0.62, shoulders=0.18, hips=0.1, depth=0.22, head=0.13,
             limb=0.085, hunch=8, reach=-55, skin="#B8B0A8", cloth="#C8C0B0", legs="#B8B0A0", lurch=7, stride=20,
             eyes="#FF4A4A", waist="#BDB5A4")
    # A bridal gown in tiers that flare to the ground, a veil and long dark hair.
    k["hips_extra"] = [part("Skirt%d" % i, "cylinder", (0, -0.1 - 0.24 * i, 0), (0.42 + 0.09 * i, 0.16, 0.38 + 0.08 * i),
                            "#CFC8B8" if i % 2 == 0 else "#BDB5A4") for i in range(4)]
    k["hips_extra"].append(part("Stain", "box", (0.12, -0.35, 0.27), (0.16, 0.22, 0.02), "#7A2018"))
    k["head_extra"] = [part("Hair", "sphere", (0, 0.15, -0.05), (0.3, 0.34, 0.3), "#1E1614"),
                       part("HairLong", "box", (0, -0.08, -0.1), (0.26, 0.4, 0.08), "#1E1614"),
                       part("Veil", "box", (0, 0.05, -0.16), (0.34, 0.62, 0.03), "#F4F2EE", rotation=(10, 0, 0)),
                       part("Crown", "cylinder", (0, 0.27, -0.02), (0.22, 0.025, 0.22), "#F0EEE8")]
    return k


def tomb_guard(boss=False):
    metal = "#6F6A60" if not boss else "#5A4F3A"
    trim = "#8C6B3A" if not boss else "#C9A552"
    k = dict(thigh=0.44, shin=0.44, torso=0.62, arm=0.64, shoulders=0.23, hips=0.12, depth=0.3, head=0.14,
             limb=0.12, hunch=4, reach=-35, skin="#8D8570", cloth=metal, legs="#4A453C", legs_lo=metal, sleeves=metal,
             lurch=3, stride=22, eyes="#7AD2FF" if not boss else "#FF3A2A", face="#7E7664", elbow=-40)
    k["torso_extra"] = [part("Breastplate", "box", (0, 0.42, 0.13), (0.46, 0.42, 0.08), metal),
                        part("Belt", "box", (0, 0.08, 0), (0.42, 0.08, 0.32), trim),
                        part("PauldronL", "sphere", (-0.25, 0.58, 0), (0.2, 0.14, 0.22), metal),
                        part("PauldronR", "sphere", (0.25, 0.58, 0), (0.2, 0.14, 0.22), metal)]
    k["head_extra"] = [part("Helm", "cylinder", (0, 0.2, -0.01), (0.3, 0.1, 0.3), metal),
                       part("HelmTop", "sphere", (0, 0.27, -0.01), (0.3, 0.16, 0.3), metal),
                       part("Visor", "box", (0, 0.17, 0.13), (0.26, 0.05, 0.05), "#2A2824"),
                       part("Crest", "box", (0, 0.34, -0.02), (0.04, 0.12, 0.26), trim)]
    k["hips_extra"] = [part("Tasset", "box", (0, -0.14, 0.05), (0.4, 0.2, 0.3), metal)]
    # A sword in the right hand, a round shield on the left forearm (hung under the arm joints).
    sword_len = 0.8 if not boss else 1.0
    k["sword"] = sword_len
    k["trim"] = trim
    if boss:
        k["head_extra"] += [part("Point%d" % i, "box", ((i - 2) * 0.07, 0.42, 0.0), (0.03, 0.1, 0.03), trim) for i in range(5)]
        k["head_extra"].append(part("Circlet", "cylinder", (0, 0.36, -0.01), (0.32, 0.03, 0.32), trim))
        k["torso_extra"].append(part("Cape", "box", (0, 0.3, -0.18), (0.5, 0.7, 0.03), "#5A1418", rotation=(-6, 0, 0)))
    return k


def ghoul(boss=False):
    k = dict(thigh=0.36, shin=0.36, torso=0.56, arm=0.78, shoulders=0.2, hips=0.12, depth=0.26, head=0.14,
             limb=0.1, hunch=38, reach=-20, skin="#7E8C7A" if not boss else "#6A5A6E", cloth="#3B3530",
             legs="#3B3530", lurch=4, stride=28, claws="#E6DCC0", eyes="#FFDD33" if not boss else "#FF3AF0",
             head_tilt=-30, neck_fwd=0.1, elbow=-25)
    k["torso_extra"] = [part("Spine%d" % i, "sphere", (0, 0.2 + 0.12 * i, -0.12), (0.06, 0.06, 0.06), "#A8B09C") for i in range(4)]
    k["head_extra"] = [part("EarL", "box", (-0.14, 0.18, 0), (0.03, 0.1, 0.06), k["skin"], rotation=(0, 0, 30)),
                       part("EarR", "box", (0.14, 0.18, 0), (0.03, 0.1, 0.06), k["skin"], rotation=(0, 0, -30)),
                       part("Teeth", "box", (0, 0.075, 0.13), (0.12, 0.02, 0.02), "#EEE6C8", unlit=True)]
    if boss:
        k["head_extra"] += [seg("HornL", (-0.1, 0.22, 0), (-0.24, 0.42, -0.1), 0.05, "#D8CFB0"),
                            seg("HornR", (0.1, 0.22, 0), (0.24, 0.42, -0.1), 0.05, "#D8CFB0"),
                            part("Circlet", "cylinder", (0, 0.26, 0), (0.28, 0.025, 0.28), "#C9A552")]
        k["torso_extra"].append(part("Cape", "box", (0, 0.25, -0.16), (0.5, 0.6, 0.03), "#2A1A30"))
    return k


def horror():
    """Several bodies grown into one: a hulking trunk, two more heads and a second pair of arms."""
    flesh = "#8A5A5A"
    k = dict(thigh=0.38, shin=0.36, torso=0.7, arm=0.7, shoulders=0.3, hips=0.17, depth=0.44, head=0.15,
             limb=0.15, hunch=16, reach=-50, skin=flesh, cloth="#6E4646", legs="#4E3636", belly=0.55,
             belly_color="#9A6464", lurch=10, stride=18, eyes="#FFF27A")
    extra_head = lambda name, x, y, z, r: [
        part(name, "sphere", (x, y, z), (r * 1.8, r * 2, r * 1.9), "#9A7070"),
        part(name + "EyeL", "sphere", (x - r * 0.35, y + r * 0.1, z + r * 0.8), (r * 0.3,) * 3, "#FFF27A", unlit=True),
        part(name + "EyeR", "sphere", (x + r * 0.35, y + r * 0.1, z + r * 0.8), (r * 0.3,) * 3, "#FFF27A", unlit=True),
        part(name + "Mouth", "box", (x, y - r * 0.5, z + r * 0.85), (r * 0.9, r * 0.25, 0.02), "#1A0806", unlit=True)]
    k["torso_extra"] = (extra_head("HeadL", -0.3, 0.72, 0.05, 0.11) + extra_head("HeadR", 0.32, 0.62, 0.1, 0.1) +
                        [seg("ArmLowL", (-0.28, 0.35, 0.1), (-0.42, 0.0, 0.35), 0.1, flesh),
                         seg("ArmLowR", (0.28, 0.35, 0.1), (0.45, 0.05, 0.35), 0.1, flesh),
                         part("Stitch", "box", (0, 0.5, 0.23), (0.04, 0.4, 0.02), "#2A1410"),
                         part("Lump", "sphere", (-0.18, 0.6, -0.18), (0.3, 0.3, 0.3), "#7A4E4E")])
    return k
