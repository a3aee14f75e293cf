#!/usr/bin/env python3
"""Writes the pet bodies assets/Prefabs/Scenes/Pet/<modelID>.json: jointed low-poly animals on the
creatures' four-legged rig, with its clips "idle", "walk", "run", "attack1", "attack2" and
"fallBack", and the GamePet component tinting the body; and the hall's pet
assets/Prefabs/Scenes/HallPet/1.json, a tiger cub with "Idle", "Walk" and the lying-down clips
"Start  Rest", "Rest", "End Rest", driven by the HallPet component.

    python3 tools/pets/gen_pets.py

Deterministic: the same files every run."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "creatures"))

import beasts  # noqa: E402
from parts import loop_clip, once_clip, part, wave  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefabs", "Scenes", "Pet")


def canine(coat, belly, eyes, length=0.9, height=0.55, mane=None, snout=1.6):
    k = dict(length=length, width=0.3, height=height, head=0.11, limb=0.075, coat=coat, belly=belly,
             tail=0.26, tail_w=0.05, tail_lift=-30, claws="#E0D8C8", fangs=0.04, eyes=eyes, stride=24,
             snout=snout, ears=0.1, muzzle=belly)
    if mane:
        k["markings"] = [part("Ruff", "sphere", (0, 0.08, length * 0.3), (0.38, 0.34, 0.34), mane)]
    return k


def feline(coat, belly, eyes, stripe=None, spots=None, length=1.0, height=0.55, mane=None):
    k = dict(length=length, width=0.36, height=height, head=0.13, limb=0.09, coat=coat, belly=belly,
             tail=0.32, tail_w=0.06, tail_lift=-20, claws="#EDE4CC", fangs=0.06, eyes=eyes, stride=22,
             snout=1.0, ears=0.07)
    marks = []
    if stripe:
        marks += beasts.stripes(stripe, length, height, 0.36, 6)
    if spots:
        marks += beasts.spots(spots, length, height, 0.36, 12)
    if mane:
        marks.append(part("Mane", "sphere", (0, 0.1, length * 0.38), (0.46, 0.44, 0.36), mane))
    if marks:
        k["markings"] = marks
    return k


def bear(coat, belly, eyes, length=1.1, height=0.7):
    return dict(length=length, width=0.5, height=height, head=0.16, limb=0.13, coat=coat, belly=belly,
                tail=0.08, tail_w=0.06, tail_lift=20, claws="#D8D0C0", fangs=0.04, eyes=eyes, stride=18,
                snout=1.1, ears=0.06, muzzle=belly)


# modelID: (name, numbers)
KINDS = {
    1: ("Wolf", lambda: canine("#8E8E8E", "#B8B8B8", "#FFE36B")),
    2: ("TigerCub", lambda: feline("#D9852F", "#F2E6D0", "#FFD23A", stripe="#2A1A10", length=0.8, height=0.45)),
    3: ("Bear", lambda: bear("#5C4632", "#7A6048", "#FFB040")),
    4: ("Lion", lambda: feline("#C7B07A", "#E6D8B0", "#FFC040", length=1.1, height=0.62, mane="#8A5A2A")),
    5: ("Leopard", lambda: feline("#C69A52", "#E6D2A4", "#B8FF4A", spots="#3A2A18")),
    6: ("Panther", lambda: feline("#2B2B30", "#3A3A42", "#8CFF6A", length=1.1)),
    7: ("SnowWolf", lambda: canine("#E8E8E8", "#F8F8F8", "#7AD8FF", mane="#D0D4DA")),
    101: ("DireBeast", lambda: bear("#6B3F73", "#8A5A92", "#FF6AD0", length=1.4, height=0.9)),
    102: ("FrostHound", lambda: canine("#305A6B", "#5A8EA0", "#BFF4FF", length=1.2, height=0.7, mane="#A8D8E8")),
    103: ("FireHound", lambda: canine("#7A2E25", "#A8483A", "#FFB020", length=1.2, height=0.7, mane="#E0602A")),
    104: ("SpitterCat", lambda: feline("#4E6B2C", "#7A9A4A", "#E8FF3A", spots="#2A3A18", length=1.3, height=0.7)),
    105: ("GoldenGuardian", lambda: feline("#A88B2E", "#D8C070", "#FFFFFF", length=1.3, height=0.75, mane="#7A5A10")),
}


def pet(name, numbers):
    children, clips, _top, _reach = beasts.quadruped(numbers)
    for clip in clips:
        for track in clip["tracks"]:
            track["target"] = "Body/" + track["target"]
    body = {"name": "Body", "id": "body", "children": children}
    return {"object": {"name": name, "components": [
        {"type": "Animation", "clip": "idle", "clips": clips},
        {"type": "GamePet", "render": "#body"},
    ], "children": [body]}}


def lying_clips(k):
    """Lying down (32 fixed steps), resting with slow breaths, getting up (32 steps)."""
    torso, head = beasts.TORSO, beasts.HEAD
    drop = k["height"] * 0.52
    # The pose on the ground: chest down, forelegs stretched ahead, hind legs folded under.
    lying = {
        torso: ((0, -drop, 0), (0, 0, 0)),
        torso + "/LegFL": ((0, 0, 0), (-80, 0, 0)),
        torso + "/LegFR": ((0, 0, 0), (-80, 0, 0)),
        torso + "/LegFL/KneeFL": ((0, 0, 0), (-5, 0, 0)),
        torso + "/LegFR/KneeFR": ((0, 0, 0), (-5, 0, 0)),
        torso + "/LegBL": ((0, 0, 0), (70, 0, 0)),
        torso + "/LegBR": ((0, 0, 0), (70, 0, 0)),
        torso + "/LegBL/KneeBL": ((0, 0, 0), (-120, 0, 0)),
        torso + "/LegBR/KneeBR": ((0, 0, 0), (-120, 0, 0)),
        head: ((0, 0, 0), (18, 0, 0)),
        torso + "/Tail": ((0, 0, 0), (25, 25, 0)),
    }
    still = ((0, 0, 0), (0, 0, 0))
    down = once_clip("Start  Rest", 0.64, {p: [(0,) + still, (0.64,) + pose] for p, pose in lying.items()})
    up = once_clip("End Rest", 0.64, {p: [(0,) + pose, (0.64,) + still] for p, pose in lying.items()})
    rest_motion = {p: (lambda pose: lambda u: pose)(pose) for p, pose in lying.items()}
    # Breathing: the chest swells a little, the head nods now and then.
    rest_motion[torso] = lambda u: ((0, -drop + 0.006 * wave(u), 0), (0, 0, 0), (1 + 0.03 * (1 + wave(u)), 1 + 0.02 * (1 + wave(u)), 1))
    rest_motion[head] = lambda u: ((0, 0, 0), (18 + 4 * wave(u, 0.2), 6 * wave(u * 0.5), 0))
    rest = loop_clip("Rest", 3.2, rest_motion)
    return [down, rest, up]


def hall_pet():
    numbers = feline("#D9852F", "#F2E6D0", "#FFD23A", stripe="#2A1A10", length=0.8, height=0.45)
    children, clips, _top, _reach = beasts.quadruped(numbers)
    names = {"idle": "Idle", "walk": "Walk"}
    kept = []
    for clip in clips + lying_clips(numbers):
        if clip["name"] in names:
            clip["name"] = names[clip["name"]]
        elif clip["name"] not in ("Start  Rest", "Rest", "End Rest"):
            continue
        for track in clip["tracks"]:
            track["target"] = "Body/" + track["target"]
        kept.append(clip)
    body = {"name": "Body", "id": "body", "children": children}
    return {"object": {"name": "HallTiger", "components": [
        {"type": "Animation", "clip": "Idle", "clips": kept},
        {"type": "HallPet"},
    ], "children": [body]}}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for model_id, (name, numbers) in KINDS.items():
        write(os.path.join(OUT, "%d.json" % model_id), pet(name, numbers()))
    write(os.path.join(OUT, "..", "HallPet", "1.json"), hall_pet())


if __name__ == "__main__":
    main()
