#!/usr/bin/env python3
"""Writes the pet bodies assets/Prefabs/Scenes/Pet/<modelID>.json: low-poly animals from boxes
and spheres, one colour scheme and size per kind, each with the GamePet component."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Prefabs", "Scenes", "Pet")

# modelID: (body colour, head colour, length scale, height scale, has a mane)
KINDS = {
    1: ("#8E8E8E", "#A0A0A0", 1.0, 1.0, False),    # wolf
    2: ("#D9852F", "#E39A45", 0.9, 0.9, False),    # tiger cub
    3: ("#5C4632", "#6E5540", 1.2, 1.1, True),     # bear
    4: ("#C7B07A", "#D6C28F", 1.0, 1.0, True),     # lion
    5: ("#3E5E3A", "#4D7048", 1.3, 0.7, False),    # lizard
    6: ("#2B2B30", "#3A3A42", 1.0, 1.0, False),    # panther
    7: ("#E8E8E8", "#F4F4F4", 1.0, 1.05, False),   # snow wolf
    101: ("#6B3F73", "#7E4D88", 1.4, 1.2, True),   # giant beast
    102: ("#305A6B", "#3D6F82", 1.3, 1.0, False),  # frost drake
    103: ("#7A2E25", "#8E3A30", 1.3, 1.2, True),   # fire hound
    104: ("#4E6B2C", "#5E7F36", 1.6, 1.4, False),  # the large spitter
    105: ("#A88B2E", "#BFA040", 1.4, 1.3, True),   # golden guardian
}


def part(name, mesh, pos, scale, colour, unlit=False):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": colour}
    if unlit:
        renderer["unlit"] = True
    return {"name": name, "position": pos, "scale": scale, "components": [renderer]}


def pet(model_id, body, head, length, height, mane):
    h = 0.55 * height
    parts = [
        part("Body", "box", [0, h, 0], [0.45, 0.35 * height, 0.9 * length], body),
        part("Head", "box", [0, h + 0.15, 0.55 * length], [0.32, 0.3, 0.34], head),
        part("EyeL", "sphere", [-0.09, h + 0.2, 0.72 * length], [0.06, 0.06, 0.06], "#FFE36B", True),
        part("EyeR", "sphere", [0.09, h + 0.2, 0.72 * length], [0.06, 0.06, 0.06], "#FFE36B", True),
        part("Tail", "box", [0, h + 0.05, -0.55 * length], [0.08, 0.08, 0.35], body),
    ]
    for i, (x, z) in enumerate([(-0.15, 0.3), (0.15, 0.3), (-0.15, -0.3), (0.15, -0.3)]):
        parts.append(part("Leg%d" % (i + 1), "box", [x, h / 2, z * length], [0.1, h, 0.1], head))
    if mane:
        parts.append(part("Mane", "sphere", [0, h + 0.12, 0.4 * length], [0.5, 0.45, 0.3], head))
    return {"object": {
        "name": "Pet%d" % model_id,
        "components": [{"type": "GamePet"}],
        "children": parts,
    }}


def main():
    os.makedirs(OUT, exist_ok=True)
    for model_id, kind in KINDS.items():
        with open(os.path.join(OUT, "%d.json" % model_id), "w") as f:
            json.dump(pet(model_id, *kind), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
