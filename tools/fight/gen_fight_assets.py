#!/usr/bin/env python3
"""Writes the fight's small templates: the coin pile and the equipment drop that fall from the
dead, and the wooden chest of the floors.

    python3 tools/fight/gen_fight_assets.py        # writes assets/Prefabs/item

Deterministic: the same files every run. Low-poly shapes from the renderer's meshes.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefabs")


def part(name, mesh, pos, scale, color, rot=None, unlit=False, children=None, layer=None):
    o = {"name": name, "position": [round(v, 4) for v in pos], "scale": [round(v, 4) for v in scale],
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color}]}
    if unlit:
        o["components"][0]["unlit"] = True
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if children:
        o["children"] = children
    if layer is not None:
        o["layer"] = layer
    return o


def coin_pile():
    coins = []
    for i in range(7):
        a = i * 2.4
        r = 0.0 if i == 0 else 0.09
        coins.append(part("Coin%d" % i, "cylinder", [math.cos(a) * r, 0.012 + 0.022 * (i % 3), math.sin(a) * r],
                          [0.14, 0.012, 0.14], "#E8B92E", rot=[(i * 17) % 25, i * 40, 0]))
    coins.append(part("Glint", "sphere", [0, 0.09, 0], [0.05, 0.05, 0.05], "#FFF2B0", unlit=True))
    return {"object": {"name": "CoinPile", "components": [{"type": "DropedItem", "mode": 3}], "children": coins}}


def equip_drop():
    # A small bundle: a steel plate on a leather wrap, with a pale marker light above it.
    return {"object": {"name": "EquipDrop", "components": [{"type": "DropedItem", "mode": 4}], "children": [
        part("Wrap", "box", [0, 0.05, 0], [0.34, 0.1, 0.26], "#6B4426"),
        part("Plate", "box", [0, 0.12, 0], [0.26, 0.04, 0.2], "#A9B4BE", rot=[0, 15, 0]),
        part("Strap", "box", [0, 0.1, 0], [0.05, 0.11, 0.28], "#3A2616"),
        part("Marker", "sphere", [0, 0.32, 0], [0.07, 0.07, 0.07], "#9FE7FF", unlit=True),
    ]}}


def chest_wood():
    # The lid hangs on a hinge along the back edge; "Open" swings it up and back, "Close" down.
    # A box collider tagged "chest" is what a tap hits.
    wood, dark, iron = "#7A4B24", "#4E2F16", "#8C8C84"
    lid = part("Lid", "cylinder", [0, 0.02, -0.25], [0.5, 0.4, 0.5], wood, rot=[0, 0, 90])
    lock = part("Lock", "box", [0, -0.02, -0.51], [0.1, 0.12, 0.03], iron)
    hinge = {"name": "Hinge", "position": [0, 0.44, 0.25], "children": [lid, lock]}
    swing = lambda a, b: {"target": "Hinge", "keys": [{"t": 0, "rot": [a, 0, 0]} if a else {"t": 0},
                                                       {"t": 0.6, "rot": [b, 0, 0]} if b else {"t": 0.6}]}
    clips = [{"name": "Open", "wrap": "clampforever", "length": 0.6, "tracks": [swing(0, -105)]},
             {"name": "Close", "wrap": "clampforever", "length": 0.6, "tracks": [swing(-105, 0)]}]
    return {"object": {"name": "chest_wood", "tag": "chest",
                       "components": [{"type": "TreasureBox", "chestType": 3},
                                      {"type": "Animation", "clips": clips},
                                      {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [0.8, 0.62, 0.52]}],
                       "children": [
        part("Base", "box", [0, 0.22, 0], [0.8, 0.44, 0.5], wood),
        hinge,
        part("BandL", "box", [-0.28, 0.3, 0], [0.06, 0.62, 0.52], dark),
        part("BandR", "box", [0.28, 0.3, 0], [0.06, 0.62, 0.52], dark),
    ]}}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("item/3.json", coin_pile())
    write("item/0.json", equip_drop())
    write("item/chest_wood.json", chest_wood())


if __name__ == "__main__":
    main()
