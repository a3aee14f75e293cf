"""Small builders shared by the creature and effect generators: mesh parts, joints, limbs between
two points, keyframes sampled from a motion function, and the JSON writer."""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

sys.path.insert(0, os.path.join(ROOT, "tools"))
from gen_player_assets import to_text  # noqa: E402  (the same JSON layout as the gun and arm rigs)


def r3(v):
    return [round(float(x), 4) for x in v]


def part(name, mesh, position, scale, color, rotation=None, unlit=False, tag=None, components=None):
    """One mesh: box 1 wide, sphere 1 across, capsule and cylinder 1 wide and 2 tall."""
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if unlit:
        renderer["unlit"] = True
    node = {"name": name, "position": r3(position), "scale": r3(scale), "components": [renderer] + (components or [])}
    if rotation is not None and any(rotation):
        node["rotation"] = r3(rotation)
    if tag is not None:
        node["tag"] = tag
    return node


def joint(name, position, children, rotation=None, **extra):
    """A pivot the clips turn: unscaled, so what hangs under it keeps its shape."""
    node = {"name": name, "position": r3(position)}
    if rotation is not None and any(rotation):
        node["rotation"] = r3(rotation)
    node.update(extra)
    node["children"] = children
    return node


def direction_angles(d):
    """(pitch, yaw) that turn the +Y axis onto direction d (the engine turns yaw, then pitch)."""
    length = math.sqrt(sum(x * x for x in d))
    u = [x / length for x in d]
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, u[1]))))
    yaw = math.degrees(math.atan2(u[0], u[2]))
    return pitch, yaw, length


def seg(name, a, b, width, color, mesh="capsule", depth=None, unlit=False):
    """A capsule (cylinder, box) from a to b, `width` across (`depth` for a flat one)."""
    d = [b[i] - a[i] for i in range(3)]
    pitch, yaw, length = direction_angles(d)
    centre = [(a[i] + b[i]) / 2 for i in range(3)]
    half = length / 2 if mesh in ("capsule", "cylinder") else length
    return part(name, mesh, centre, (width, half, depth if depth is not None else width), color,
                rotation=(pitch, yaw, 0), unlit=unlit)


def mirror(x, side):
    return x * side


# ---- clips ----

def key(t, pos=(0, 0, 0), rot=(0, 0, 0), scale=None):
    k = {"t": round(t, 3)}
    if any(abs(x) > 1e-6 for x in pos):
        k["pos"] = r3(pos)
    if any(abs(x) > 1e-6 for x in rot):
        k["rot"] = r3(rot)
    if scale is not None and any(abs(x - 1) > 1e-6 for x in scale):
        k["scale"] = r3(scale)
    return k


def loop_clip(name, length, motions, samples=8):
    """A looping clip from motion functions: path -> f(u) giving (pos, rot) or (pos, rot, scale)
    for u in 0..1. The last key repeats the first, so the loop has no seam."""
    tracks = []
    for path in sorted(motions):
        f = motions[path]
        keys = []
        for i in range(samples + 1):
            u = (i % samples) / samples
            pose = f(u)
            keys.append(key(length * i / samples, *pose))
        tracks.append({"target": path, "keys": keys})
    return {"name": name, "wrap": "loop", "length": round(length, 3), "tracks": tracks}


def once_clip(name, length, poses, wrap="once"):
    """A clip through listed poses: path -> [(t, pos, rot[, scale]), ...]."""
    tracks = []
    for path in sorted(poses):
        tracks.append({"target": path, "keys": [key(*p) for p in poses[path]]})
    return {"name": name, "wrap": wrap, "length": round(length, 3), "tracks": tracks}


def wave(u, phase=0.0):
    return math.sin(2 * math.pi * (u + phase))


def lift(u, phase=0.0):
    """0 on the ground half of a stride, up to 1 in the middle of the swing half."""
    return max(0.0, math.sin(2 * math.pi * (u + phase)))


# ---- output ----

def render(data):
    return to_text(data) + "\n"


def asset_path(resource):
    return os.path.join(ASSETS, resource + ".json")
