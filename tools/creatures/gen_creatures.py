#!/usr/bin/env python3
"""Writes the enemy templates, the boss templates and the combat effect templates.

    python3 tools/creatures/gen_creatures.py          write them under assets/
    python3 tools/creatures/gen_creatures.py --check  fail when a written file would change

Template layout (every file "Prefabs/Scenes/Enemy/<id>.json", "Prefabs/Scenes/Enemy/boss/<model>.json"):

  <root>  tag "enemy"; its components come from root_components() below (today the Animation
          player and the body BoxCollider). It stands on the floor at its origin and faces +Z.
    Body  (id "body") the render node: every MeshRenderer under it takes the poison (green), cold
          (blue) and elite (yellow) tint, so set `tint` on all of them (the unlit eyes too).
          Bosses carry their size as Body's scale; the root keeps scale 1 for the elite factor.
      Pivot/...    the joints the clips turn (bipeds.py and beasts.py list each rig's paths).
      .../HeadHit  tag "head": a SphereCollider that moves with the drawn head.

  Clips on the root's Animation: "idle", "walk" (also the chase gait, so a brisk one), "run"
  (loops); "attack1", "attack2" (loops of 0.7 s whose blow falls at 0.35 s: at the attack speed
  0.7 one loop is the 1 s attack cycle and the blow lands at its 0.5 s); "fallBack" (once; its
  last pose stays when it ends or is stopped). No clip is longer than 2.6 s.

  Sizes: the body BoxCollider's `size` is the creature's box, head included, and its `center` is
  (0, size.y / 2, 0): half the collider height is the body centre, size.y the top of the head.
  A navigation agent should use radius = max(size.x, size.z / 2) / 2 capped at 0.9 (long animals
  pass each other in the 3-wide corridors) and height = size.y. `--list` prints each template's
  agent size and head height (the "head" collider above the feet in the rest pose).

Effect templates ("Prefabs/Effect/<name>.json"), drawn by the main camera (layer 0):
  at a hit point, facing as the camera: BloodHit 0.6 s, BloodHead 0.8 s, and for anything else
  the shot impact "Prefabs/Player/HitWall" 1 s;
  at an enemy's body centre: BlastFire 2 s, Wudi (loops);
  at an object's origin (its feet): Ice and Burning (loop), Cure 2 s;
  projectiles, flying along their +Z: SpiderBullet, SpiderBulletSuper, LightningBullet (loops).
  The timed ones play once and end shrunk to nothing; the callers destroy every effect (the
  looping ones when their time is up, the timed ones after it).
The health bar of elites and bosses is "Prefabs/UI/bossBloodBar" (its layout is in effects.py).
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import beasts  # noqa: E402
import bipeds  # noqa: E402
import effects  # noqa: E402
from parts import asset_path, part, render  # noqa: E402


def root_components(clips, size):
    """The root's components, in one place: the animation player, the body box, and the game's
    enemy (which tints the render node); temple enemies would add "isTemple": true."""
    return [
        {"type": "Animation", "clip": "idle", "clips": clips},
        {"type": "Enemy", "render": "#body"},
        {"type": "BoxCollider", "size": [round(x, 3) for x in size], "center": [0, round(size[1] / 2, 3), 0]},
    ]


# ---- the kinds: enemy id -> (name, rig, numbers) ----

def leopard():
    return dict(length=1.05, width=0.36, height=0.55, head=0.12, limb=0.09, coat="#C69A52", belly="#E6D2A4",
                markings=beasts.spots("#3A2A18", 1.05, 0.55, 0.36, 14), tail=0.32, tail_w=0.06, tail_lift=-25,
                claws="#EDE4CC", fangs=0.05, eyes="#B8FF4A", stride=24, snout=1.0, ears=0.07)


def tiger(pale=False):
    coat = "#D9822B" if not pale else "#E6E6E0"
    stripe = "#2A1A10" if not pale else "#5A5E68"
    return dict(length=1.25, width=0.46, height=0.66, head=0.15, limb=0.12, coat=coat, belly="#F2E6D0",
                markings=beasts.stripes(stripe, 1.25, 0.66, 0.46, 6), tail=0.34, tail_w=0.07, tail_lift=-10,
                tail_tip=stripe, claws="#F2EAD0", fangs=0.17, eyes="#FFD23A" if not pale else "#7AD8FF", stride=22,
                snout=1.0, ears=0.07)


def stalker():
    """A long, low hunter with a ridge of bone spines and pale eyes."""
    spines = [part("Spine%d" % i, "box", (0, 0.16, 0.4 - 0.16 * i), (0.04, 0.16 - 0.015 * i, 0.05), "#C8C0B0", rotation=(-25, 0, 0))
              for i in range(6)]
    return dict(length=1.35, width=0.38, height=0.6, head=0.13, limb=0.09, coat="#2E3036", belly="#44464E",
                markings=spines, tail=0.42, tail_w=0.05, tail_lift=-5, claws="#DAD2C0", fangs=0.08,
                eyes="#E8F8FF", stride=26, snout=1.2, ears=0.05, neck=0.24, head_tilt=20)


def hound():
    return dict(length=1.0, width=0.34, height=0.6, head=0.12, limb=0.085, coat="#6E655C", belly="#8E857A",
                tail=0.22, tail_w=0.05, tail_lift=-35, claws="#D8D0C0", fangs=0.05, eyes="#FF5A2A", stride=24,
                snout=1.7, ears=0.1, muzzle="#5A524A",
                markings=[part("Mane", "sphere", (0, 0.1, 0.32), (0.42, 0.36, 0.38), "#4E4640"),
                          part("RibL", "box", (-0.17, -0.02, 0.0), (0.02, 0.18, 0.3), "#A89E90"),
                          part("RibR", "box", (0.17, -0.02, 0.0), (0.02, 0.18, 0.3), "#A89E90")])


def rat(king=False):
    k = dict(length=0.55, width=0.22, height=0.22, head=0.08, limb=0.05, coat="#6A5848", belly="#8E7C6A",
             tail=0.24, tail_w=0.03, tail_color="#D8A0A0", tail_lift=10, eyes="#FF3030", stride=30, snout=1.6,
             ears=0.08, muzzle="#8E7C6A", neck=0.08, fangs=0.03)
    k["head_extra"] = [part("Whiskers", "box", (0, -0.02, 0.15), (0.24, 0.005, 0.005), "#E0D8C8")]
    if king:
        # A crowned rat with the tangle of its subjects riding its back.
        k.update(coat="#4E4034", eyes="#FFB020")
        k["head_extra"] += [part("Crown", "cylinder", (0, 0.1, 0), (0.14, 0.03, 0.14), "#D8B040"),
                            part("CrownPoint0", "box", (-0.04, 0.14, 0), (0.02, 0.05, 0.02), "#D8B040"),
                            part("CrownPoint1", "box", (0.04, 0.14, 0), (0.02, 0.05, 0.02), "#D8B040")]
        k["markings"] = [part("Rider%d" % i, "sphere", ((i - 1.5) * 0.07, 0.12 + 0.03 * (i % 2), 0.1 - 0.09 * i), (0.1, 0.08, 0.16),
                              "#5E4E40" if i % 2 else "#6E5E4E") for i in range(4)] + [
            part("RiderEye%d" % i, "sphere", ((i - 1.5) * 0.07, 0.15 + 0.03 * (i % 2), 0.17 - 0.09 * i), (0.025,) * 3, "#FF3030", unlit=True)
            for i in range(4)]
    return k


def cave_spider(brood=False):
    k = dict(height=0.22, size=0.5, shell="#3A2E26", dark="#1E1814", mark="#A8281E")
    if brood:
        k.update(shell="#3A2440", dark="#1A1020", mark="#D8D0A0", eyes="#FFD040")
        k["abdomen_extra"] = [part("Egg%d" % i, "sphere", ((i % 3 - 1) * 0.14, 0.28 + 0.06 * (i // 3), -0.5 - 0.08 * (i // 3)),
                                   (0.12, 0.12, 0.12), "#E8E2C8") for i in range(6)]
    return k


def viper():
    return dict(thick=0.2, seg=0.32, head=0.1, scales="#4E6A2E", belly="#C8C070", band="#D8C040",
                head_extra=[part("Hood", "box", (0, 0.02, 0.0), (0.3, 0.03, 0.2), "#3E5A26")])


def bone_raptor(matriarch=False):
    k = dict(bone="#D8D0BA", dark="#1A1412", hip=0.78)
    if matriarch:
        k.update(bone="#B8AC90", eyes="#FFB020")
        k["head_extra"] = [part("Crest%d" % i, "box", (0, 0.14 + 0.02 * i, 0.02 - 0.07 * i), (0.03, 0.12, 0.08), "#8A2A20",
                                rotation=(-30, 0, 0)) for i in range(4)]
    return k


def shadow_panther():
    k = leopard()
    k.update(coat="#1C1A22", belly="#2A2832", eyes="#C060FF", markings=[], claws="#8A80A0")
    return k


ENEMY_KINDS = {
    1: ("BloatedWalker", "biped", lambda: bipeds.fat_zombie()),
    2: ("LeanWalker", "biped", lambda: bipeds.thin_zombie()),
    3: ("WailingBride", "biped", lambda: bipeds.woman_zombie()),
    4: ("TombGuard", "biped", lambda: bipeds.tomb_guard()),
    5: ("Ghoul", "biped", lambda: bipeds.ghoul()),
    6: ("CryptHorror", "biped", lambda: bipeds.horror()),
    7: ("CaveSpider", "spider", lambda: cave_spider()),
    8: ("TombRat", "quadruped", lambda: rat()),
    10: ("GravePanther", "quadruped", leopard),
    11: ("BoneRaptor", "raptor", lambda: bone_raptor()),
    12: ("SabreCat", "quadruped", lambda: tiger()),
    13: ("CryptStalker", "quadruped", stalker),
    20: ("PitViper", "snake", viper),
    21: ("BarrowHound", "quadruped", hound),
}

# Boss model -> (name, rig, numbers, size factor on the body).
BOSS_KINDS = {
    1: ("GiantWalker", "biped", lambda: bipeds.fat_zombie(boss=True), 1.5),
    2: ("Broodmother", "spider", lambda: cave_spider(brood=True), 2.6),
    3: ("RatKing", "quadruped", lambda: rat(king=True), 3.4),
    4: ("GhoulLord", "biped", lambda: bipeds.ghoul(boss=True), 1.55),
    5: ("ShadowPanther", "quadruped", shadow_panther, 1.8),
    6: ("RaptorMatriarch", "raptor", lambda: bone_raptor(matriarch=True), 1.7),
    7: ("PaleTiger", "quadruped", lambda: tiger(pale=True), 1.6),
    8: ("TombColossus", "biped", lambda: bipeds.tomb_guard(boss=True), 1.45),
}

RIGS = {"biped": bipeds.biped, "quadruped": beasts.quadruped, "spider": beasts.spider, "snake": beasts.snake,
        "raptor": beasts.raptor}


def body_box(rig, numbers, top, reach):
    """Width, height and depth of the creature's body box (before the body's size factor)."""
    if rig == "biped":
        w = max(numbers["shoulders"] * 2 + 0.25, numbers.get("belly", 0) + 0.1)
        return (w, top, max(numbers["depth"] + 0.2, numbers.get("belly", 0) * 0.9 + 0.1))
    if rig == "quadruped":
        return (numbers["width"] + 0.12, top, numbers["length"] + 0.2 + numbers["head"] * 2)
    if rig == "spider":
        return (numbers["size"] * 2.0, top, numbers["size"] * 2.1)
    if rig == "snake":
        return (numbers["thick"] * 2.4, top, reach * 4)
    return (0.45, top, 1.4)  # raptor


def template(name, rig, numbers, size=1.0):
    children, clips, top, reach = RIGS[rig](numbers)
    for clip in clips:
        for track in clip["tracks"]:
            track["target"] = "Body/" + track["target"]  # paths from the root, which holds the player
    body = {"name": "Body", "id": "body", "children": children}
    if size != 1.0:
        body["scale"] = [size, size, size]
    # The box holds the head as posed (hunched, raised), so a shot at the head meets the body too.
    head, radius = head_place({"children": [body]})
    w, h, d = (x * size for x in body_box(rig, numbers, top, reach))
    box = (w, max(h, head[1] + radius * 0.8), max(d, 2 * abs(head[2]) + radius))
    return {"object": {"name": name, "tag": "enemy", "components": root_components(clips, box), "children": [body]}}, box


def head_height(data):
    return head_place(data["object"])[0][1]


def head_place(root):
    """Where the head collider sits in the rest pose, from the root's feet, and its radius."""
    def walk(node, origin, axes):
        pos = node.get("position", [0, 0, 0])
        here = [origin[i] + sum(axes[j][i] * pos[j] for j in range(3)) for i in range(3)]
        if node.get("tag") == "head":
            stretch = max(math.sqrt(sum(a * a for a in axis)) for axis in axes)
            return here, node["components"][0]["radius"] * stretch
        turn = euler_axes(node.get("rotation", [0, 0, 0]))
        scale = node.get("scale", [1, 1, 1])
        inner = [[sum(turn[j][m] * axes[m][i] for m in range(3)) * scale[j] for i in range(3)] for j in range(3)]
        for c in node.get("children", []):
            found = walk(c, here, inner)
            if found is not None:
                return found
        return None
    return walk(root, [0, 0, 0], [[1, 0, 0], [0, 1, 0], [0, 0, 1]])


def euler_axes(degrees):
    """The local x, y, z axes after the engine's turn: yaw, then pitch, then roll."""
    def rx(a):
        c, s = math.cos(a), math.sin(a)
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    p, y, r = (math.radians(d) for d in degrees)
    m = mul(mul(ry(y), rx(p)), rz(r))
    return [[m[0][j], m[1][j], m[2][j]] for j in range(3)]  # columns: where x, y, z point


def agent_size(box):
    return round(min(0.9, max(box[0], box[2] / 2) / 2), 3), round(box[1], 3)


def templates():
    """Resource path -> template, every enemy kind and every boss model."""
    out = {}
    for eid, (name, rig, numbers) in ENEMY_KINDS.items():
        out["Prefabs/Scenes/Enemy/%d" % eid] = template(name, rig, numbers())
    for model, (name, rig, numbers, size) in BOSS_KINDS.items():
        out["Prefabs/Scenes/Enemy/boss/%d" % model] = template(name, rig, numbers(), size)
    return out


def print_list():
    for resource, (data, box) in templates().items():
        radius, height = agent_size(box)
        print("%-28s %-16s agent radius %.2f height %.2f, head at %.2f" % (
            resource, data["object"]["name"], radius, height, head_height(data)))


def everything():
    files = {resource: data for resource, (data, _) in templates().items()}
    files.update(effects.effects())
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fail when a written file would change")
    ap.add_argument("--list", action="store_true", help="print each template's agent size and head height")
    args = ap.parse_args()
    if args.list:
        print_list()
        return 0
    changed = []
    for resource, data in sorted(everything().items()):
        path = asset_path(resource)
        text = render(data)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        changed.append(resource)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check and changed:
        print("out of date: " + ", ".join(changed), file=sys.stderr)
        return 1
    print("%d templates%s" % (len(everything()), "" if not changed else ", %d written" % len(changed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
