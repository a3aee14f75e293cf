#!/usr/bin/env python3
"""Writes the hall, the forgotten temple and the tomb floors into assets/scenes/ (run from anywhere).

Every floor is a handful of rooms on a grid joined by corridors: stone boxes with box colliders
for floors and walls, torches on the walls, an up stair, a down shaft, spawn points with their
campfires, and on some floors the mouth of a death cave or of the forgotten temple. Each scene
has its own fixed seed, so the output only changes when this file does. The hall and the temple
are built by hand in places.py; the shared builders are in scene_parts.py.

Routes: each room is an object "Room_N" whose "Floor" child spans the room, and each corridor an
object "Corridor_A_B" with the children "Door_A" and "Door_B" just inside the two rooms. Walking
from door to door through the rooms reaches every entry; the generator checks that such walks
keep clear of every other entry's trigger and of every solid prop, and re-rolls a layout that
does not.

Usage: gen_scenes.py [--out DIR] [--check]   (--check: fail when a file would change)
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from places import build_hall, build_temple  # noqa: E402
from scene_parts import (BORN_AWAY, CELL, CORR_H, CORR_W, DOOR_IN, ENTRY_RANGE, NAV_SURFACE, PLAYER_R,  # noqa: E402
                         ROOM_H, SAFETY, WALL_T, box, hexcol, mesh, mix, obj, parse_hex, point_light, r3, shade)


class Theme:
    def __init__(self, **kw):
        self.__dict__.update(kw)


# --- Layout ---------------------------------------------------------------------------------

class Room:
    def __init__(self, index, cell, cx, cz, hx, hz):
        self.index = index
        self.cell = cell
        self.cx, self.cz, self.hx, self.hz = cx, cz, hx, hz
        self.doors = {"N": [], "S": [], "E": [], "W": []}  # per wall: (along, corridor)
        self.used_walls = set()  # walls that hold an entry

    @property
    def x0(self):
        return self.cx - self.hx

    @property
    def x1(self):
        return self.cx + self.hx

    @property
    def z0(self):
        return self.cz - self.hz

    @property
    def z1(self):
        return self.cz + self.hz

    def contains(self, x, z, margin=0.0):
        return self.x0 + margin <= x <= self.x1 - margin and self.z0 + margin <= z <= self.z1 - margin


class Corridor:
    def __init__(self, a, b, axis, line):
        self.a, self.b, self.axis, self.line = a, b, axis, line  # axis "x": runs along x at z = line

    def door_point(self, room):
        """The marker just inside `room`'s door of this corridor."""
        if self.axis == "x":
            x = room.x1 - DOOR_IN if room.cx < self.other(room).cx else room.x0 + DOOR_IN
            return (x, self.line)
        z = room.z1 - DOOR_IN if room.cz < self.other(room).cz else room.z0 + DOOR_IN
        return (self.line, z)

    def other(self, room):
        return self.b if room is self.a else self.a


def build_layout(rnd, grid, count, extra_loops):
    gw, gh = grid
    start = (rnd.randrange(gw), 0)
    cells = [start]
    edges = []
    while len(cells) < count:
        base = rnd.choice(cells)
        options = [(base[0] + dx, base[1] + dz) for dx, dz in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        options = [c for c in options if 0 <= c[0] < gw and 0 <= c[1] < gh and c not in cells]
        if not options:
            continue
        nxt = rnd.choice(options)
        cells.append(nxt)
        edges.append((cells.index(base), len(cells) - 1))
    for _ in range(extra_loops):
        pairs = [(i, j) for i in range(len(cells)) for j in range(i + 1, len(cells))
                 if abs(cells[i][0] - cells[j][0]) + abs(cells[i][1] - cells[j][1]) == 1
                 and (i, j) not in edges and (j, i) not in edges]
        if pairs:
            edges.append(rnd.choice(pairs))

    rooms = []
    for i, (gx, gz) in enumerate(cells):
        big = i == 0
        hx = rnd.uniform(6.5, 7.4) if big else rnd.uniform(5.0, 7.0)
        hz = rnd.uniform(6.5, 7.4) if big else rnd.uniform(5.0, 7.0)
        cx = (gx - (gw - 1) / 2.0) * CELL + rnd.uniform(-0.8, 0.8)
        cz = gz * CELL + rnd.uniform(-0.8, 0.8)
        rooms.append(Room(i, (gx, gz), cx, cz, hx, hz))

    corridors = []
    for i, j in edges:
        a, b = rooms[i], rooms[j]
        if a.cell[1] == b.cell[1]:
            if a.cx > b.cx:
                a, b = b, a
            lo = max(a.z0, b.z0) + CORR_W / 2 + 1.2
            hi = min(a.z1, b.z1) - CORR_W / 2 - 1.2
            c = Corridor(a, b, "x", rnd.uniform(lo, hi))
            a.doors["E"].append((c.line, c))
            b.doors["W"].append((c.line, c))
        else:
            if a.cz > b.cz:
                a, b = b, a
            lo = max(a.x0, b.x0) + CORR_W / 2 + 1.2
            hi = min(a.x1, b.x1) - CORR_W / 2 - 1.2
            c = Corridor(a, b, "z", rnd.uniform(lo, hi))
            a.doors["N"].append((c.line, c))
            b.doors["S"].append((c.line, c))
        corridors.append(c)
    return rooms, corridors


def neighbours(room, corridors):
    for c in corridors:
        if c.a is room:
            yield c, c.b
        elif c.b is room:
            yield c, c.a


def farthest_room(rooms, corridors, start):
    dist = {start.index: 0}
    queue = [start]
    while queue:
        r = queue.pop(0)
        for _, n in neighbours(r, corridors):
            if n.index not in dist:
                dist[n.index] = dist[r.index] + 1
                queue.append(n)
    best = max(dist.values())
    far = [r for r in rooms if dist.get(r.index) == best]
    return far[0], dist


def route(rooms, corridors, start_point, start_room, goal_point, goal_room):
    """Door-to-door waypoints from a point in one room to a point in another (as the test walks)."""
    prev = {start_room.index: None}
    queue = [start_room]
    while queue:
        r = queue.pop(0)
        if r is goal_room:
            break
        for c, n in neighbours(r, corridors):
            if n.index not in prev:
                prev[n.index] = (r, c)
                queue.append(n)
    hops = []
    r = goal_room
    while prev[r.index] is not None:
        p, c = prev[r.index]
        hops.append((p, c, r))
        r = p
    hops.reverse()
    points = [start_point]
    for p, c, n in hops:
        points.append(c.door_point(p))
        points.append(c.door_point(n))
    points.append(goal_point)
    return points


# --- Geometry checks -----------------------------------------------------------------------

def seg_point_distance(a, b, p):
    ax, az = a
    bx, bz = b
    px, pz = p
    dx, dz = bx - ax, bz - az
    l2 = dx * dx + dz * dz
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / l2))
    qx, qz = ax + dx * t, az + dz * t
    return math.hypot(px - qx, pz - qz)


def seg_hits_box(a, b, box2d, pad):
    x0, z0, x1, z1 = box2d
    x0 -= pad
    z0 -= pad
    x1 += pad
    z1 += pad
    steps = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.1))
    for i in range(steps + 1):
        t = i / steps
        x = a[0] + (b[0] - a[0]) * t
        z = a[1] + (b[1] - a[1]) * t
        if x0 < x < x1 and z0 < z < z1:
            return True
    return False


# --- Floors ---------------------------------------------------------------------------------

WALL_DIRS = {
    # wall: (outward normal x, z), along axis
    "N": ((0, 1), "x"),
    "S": ((0, -1), "x"),
    "E": ((1, 0), "z"),
    "W": ((-1, 0), "z"),
}

YAW_OF_NORMAL = {(0, 1): 0, (0, -1): 180, (1, 0): 90, (-1, 0): 270}


class FloorBuilder:
    def __init__(self, name, theme, seed, special=(), grid=(3, 3), rooms=6, loops=1):
        self.name = name
        self.t = theme
        self.seed = seed
        self.specials = tuple(special)  # the kinds of special entry, one side room each
        self.grid = grid
        self.room_count = rooms
        self.loops = loops
        self.obstacles = []  # (x0, z0, x1, z1) of solid props, for the route check
        self.rnd = None

    # Walls of a room side, with door gaps and lintels.
    def room_walls(self, room, color):
        out = []
        for wall, ((nx, nz), along) in WALL_DIRS.items():
            if along == "x":
                lo, hi = room.x0 - WALL_T, room.x1 + WALL_T
                fixed = room.z1 + WALL_T / 2 if nz > 0 else room.z0 - WALL_T / 2
            else:
                lo, hi = room.z0, room.z1
                fixed = room.x1 + WALL_T / 2 if nx > 0 else room.x0 - WALL_T / 2
            gaps = sorted((c - CORR_W / 2, c + CORR_W / 2) for c, _ in room.doors[wall])
            pieces = []
            cur = lo
            for g0, g1 in gaps:
                if g0 > cur:
                    pieces.append((cur, g0))
                cur = g1
            if hi > cur:
                pieces.append((cur, hi))
            inward = -(nx + nz)  # sign toward the room along the wall's normal axis
            for k, (p0, p1) in enumerate(pieces):
                mid = (p0 + p1) / 2
                length = p1 - p0
                tone = shade(color, 1.0 + 0.06 * ((k + len(wall)) % 2) - 0.03)
                # The plinth and the cornice stand a little proud of the wall face.
                face = fixed + inward * (WALL_T / 2 + 0.06)
                if along == "x":
                    out.append(box("Wall%s%d" % (wall, k), (mid, ROOM_H / 2, fixed), (length, ROOM_H, WALL_T), tone))
                    out.append(box("Plinth%s%d" % (wall, k), (mid, 0.3, face), (length, 0.6, 0.12), shade(color, 0.7), solid=False))
                    out.append(box("Cornice%s%d" % (wall, k), (mid, ROOM_H - 0.2, face), (length, 0.3, 0.12), shade(color, 0.8), solid=False))
                else:
                    out.append(box("Wall%s%d" % (wall, k), (fixed, ROOM_H / 2, mid), (WALL_T, ROOM_H, length), tone))
                    out.append(box("Plinth%s%d" % (wall, k), (face, 0.3, mid), (0.12, 0.6, length), shade(color, 0.7), solid=False))
                    out.append(box("Cornice%s%d" % (wall, k), (face, ROOM_H - 0.2, mid), (0.12, 0.3, length), shade(color, 0.8), solid=False))
            for k, (g0, g1) in enumerate(gaps):
                mid = (g0 + g1) / 2
                h = ROOM_H - CORR_H
                y = CORR_H + h / 2
                size = (CORR_W, h, WALL_T) if along == "x" else (WALL_T, h, CORR_W)
                pos = (mid, y, fixed) if along == "x" else (fixed, y, mid)
                out.append(box("Lintel%s%d" % (wall, k), pos, size, shade(color, 0.85), solid=False))
        return out

    def local(self, room, pos):
        return (pos[0] - room.cx, pos[1], pos[2] - room.cz)

    def wall_spot(self, room, wall, along_pos, inset, y):
        """A world point on `wall` of `room`, `inset` inside the room, at `along_pos` along it."""
        (nx, nz), along = WALL_DIRS[wall]
        if along == "x":
            z = room.z1 - inset if nz > 0 else room.z0 + inset
            return (along_pos, y, z)
        x = room.x1 - inset if nx > 0 else room.x0 + inset
        return (x, y, along_pos)

    def free_spots(self, room, wall, width, margin=0.9):
        """Positions along `wall` where a thing of `width` clears the doors and the corners."""
        (nx, nz), along = WALL_DIRS[wall]
        lo, hi = (room.x0, room.x1) if along == "x" else (room.z0, room.z1)
        lo += margin + width / 2
        hi -= margin + width / 2
        spots = []
        p = lo
        while p <= hi:
            if all(abs(p - c) > CORR_W / 2 + width / 2 + 0.5 for c, _ in room.doors[wall]):
                spots.append(p)
            p += 0.5
        return spots

    def torch(self, n, room, wall, along_pos):
        t = self.t
        pos = self.wall_spot(room, wall, along_pos, 0.28, 2.5)
        (nx, nz), _ = WALL_DIRS[wall]
        yaw = YAW_OF_NORMAL[(nx, nz)]
        tid = "torch%d" % n
        flame_id, light_id = tid + "f", tid + "l"
        return obj("Torch%d" % n, self.local(room, pos), (0, yaw, 0), tag="troch", components=[
            {"type": "RoomItem", "hp": 1, "destroyItem": ["#" + flame_id, "#" + light_id]},
            {"type": "BoxCollider", "size": [0.3, 0.8, 0.3], "center": [0, 0.1, 0]},
        ], children=[
            obj("Bracket", (0, -0.25, 0.12), scale=(0.18, 0.12, 0.3), components=[mesh("box", t.metal)]),
            obj("Stick", (0, 0.0, 0), scale=(0.09, 0.28, 0.09), components=[mesh("cylinder", (0.32, 0.2, 0.1))]),
            obj("Flame", (0, 0.38, 0), scale=(0.2, 0.3, 0.2), id=flame_id,
                components=[mesh("sphere", t.flame, unlit=True)]),
            obj("Light", (0, 0.45, -0.35), id=light_id,
                components=[{"type": "Light", "lightType": "point", "color": hexcol(t.torch_light),
                             "intensity": t.torch_intensity, "range": t.torch_range}]),
        ])

    def pilasters(self, room):
        out = []
        for k, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
            x = room.cx + sx * (room.hx - 0.3)
            z = room.cz + sz * (room.hz - 0.3)
            out.append(obj("Column%d" % k, self.local(room, (x, ROOM_H / 2, z)), scale=(0.7, ROOM_H / 2, 0.7),
                           components=[mesh("cylinder", self.t.column), {"type": "BoxCollider", "size": [1, 2, 1]}]))
            self.obstacles.append((x - 0.35, z - 0.35, x + 0.35, z + 0.35))
        return out

    def up_entry(self, room, wall):
        """Stairs climbing into a dark archway; the player arrives in front of them going down."""
        t = self.t
        (nx, nz), along = WALL_DIRS[wall]
        mid = room.cx if along == "x" else room.cz
        foot = self.wall_spot(room, wall, mid, 2.2, 0)
        yaw = YAW_OF_NORMAL[(nx, nz)]
        born = (foot[0] - nx * BORN_AWAY, 0.05, foot[2] - nz * BORN_AWAY)
        steps = []
        for k in range(4):
            h = 0.3 * (k + 1)
            depth_from_wall = 2.0 - 0.5 * k - 0.25
            c = self.wall_spot(room, wall, mid, depth_from_wall, h / 2)
            size = (2.6, h, 0.5) if along == "x" else (0.5, h, 2.6)
            steps.append(box("Step%d" % k, c, size, shade(t.floor, 1.15 - 0.05 * k)))
        hole = self.wall_spot(room, wall, mid, 0.02, 2.4)
        jamb_l = self.wall_spot(room, wall, mid - 1.5, 0.15, 1.9)
        jamb_r = self.wall_spot(room, wall, mid + 1.5, 0.15, 1.9)
        lintel = self.wall_spot(room, wall, mid, 0.15, 3.9)
        if along == "x":
            hole_s, jamb_s, lintel_s = (2.4, 2.6, 0.06), (0.4, 3.8, 0.3), (3.4, 0.4, 0.3)
        else:
            hole_s, jamb_s, lintel_s = (0.06, 2.6, 2.4), (0.3, 3.8, 0.4), (0.3, 0.4, 3.4)
        x0 = min(foot[0], self.wall_spot(room, wall, mid, 0, 0)[0])
        x1 = max(foot[0], self.wall_spot(room, wall, mid, 0, 0)[0])
        z0 = min(foot[2], self.wall_spot(room, wall, mid, 0, 0)[2])
        z1 = max(foot[2], self.wall_spot(room, wall, mid, 0, 0)[2])
        if along == "x":
            self.obstacles.append((mid - 1.7, z0 + (0.2 if nz < 0 else 0), mid + 1.7, z1 - (0.2 if nz > 0 else 0)))
        else:
            self.obstacles.append((x0 + (0.2 if nx < 0 else 0), mid - 1.7, x1 - (0.2 if nx > 0 else 0), mid + 1.7))
        room.used_walls.add(wall)
        # Barred in the editor; the entry opens it when the scene starts.
        door = box("Door", self.wall_spot(room, wall, mid, 0.1, 1.7), (2.4, 3.2, 0.2) if along == "x" else (0.2, 3.2, 2.4),
                   shade(t.metal, 0.8), solid=False)
        door["id"] = "upDoor"
        entry = obj("UpEntry", components=[{"type": "SceneEntry", "mode": 1, "bornPoint": "#upBorn",
                                             "trigerPoint": "#upTrigger", "door": "#upDoor"}], children=[
            obj("BornPoint", born, (0, (yaw + 180) % 360, 0), id="upBorn"),
            obj("TrigerPoint", foot, id="upTrigger"),
            obj("Stairs", children=steps + [
                box("Opening", hole, hole_s, (0.01, 0.01, 0.012), solid=False, unlit=True),
                box("JambL", jamb_l, jamb_s, shade(t.wall, 0.75)),
                box("JambR", jamb_r, jamb_s, shade(t.wall, 0.75)),
                box("Lintel", lintel, lintel_s, shade(t.wall, 0.7)),
                point_light("Glow", self.wall_spot(room, wall, mid, 1.0, 3.0), t.up_light, 0.9, 5),
            ]),
            door,
        ])
        return entry, foot, born

    def down_entry(self, room, wall):
        """A dark shaft against a wall, ringed by a low kerb open toward the room."""
        t = self.t
        (nx, nz), along = WALL_DIRS[wall]
        mid = room.cx if along == "x" else room.cz
        c = self.wall_spot(room, wall, mid, 1.6, 0)
        yaw = YAW_OF_NORMAL[(nx, nz)]
        born = (c[0] - nx * BORN_AWAY, 0.05, c[2] - nz * BORN_AWAY)
        kerb_col = shade(t.wall, 0.9)
        parts = [box("Shaft", (c[0], 0.012, c[2]), (2.6, 0.02, 2.6), (0.0, 0.0, 0.0), solid=False, unlit=True)]
        # Side kerbs (perpendicular to the wall) and the back kerb against the wall.
        if along == "x":
            parts.append(box("KerbL", (c[0] - 1.5, 0.2, c[2]), (0.35, 0.4, 3.0), kerb_col))
            parts.append(box("KerbR", (c[0] + 1.5, 0.2, c[2]), (0.35, 0.4, 3.0), kerb_col))
            parts.append(box("KerbBack", (c[0], 0.2, c[2] + nz * 1.45), (3.35, 0.4, 0.3), kerb_col))
            parts.append(box("Lip", (c[0], 0.03, c[2] - nz * 1.35), (2.6, 0.06, 0.12), shade(kerb_col, 0.7), solid=False))
            self.obstacles.append((c[0] - 1.7, c[2] - 1.3, c[0] + 1.7, c[2] + 1.3))
        else:
            parts.append(box("KerbL", (c[0], 0.2, c[2] - 1.5), (3.0, 0.4, 0.35), kerb_col))
            parts.append(box("KerbR", (c[0], 0.2, c[2] + 1.5), (3.0, 0.4, 0.35), kerb_col))
            parts.append(box("KerbBack", (c[0] + nx * 1.45, 0.2, c[2]), (0.3, 0.4, 3.35), kerb_col))
            parts.append(box("Lip", (c[0] - nx * 1.35, 0.03, c[2]), (0.12, 0.06, 2.6), shade(kerb_col, 0.7), solid=False))
            self.obstacles.append((c[0] - 1.3, c[2] - 1.7, c[0] + 1.3, c[2] + 1.7))
        parts.append(point_light("Glow", (c[0], 0.6, c[2]), t.down_light, 1.2, 5))
        parts.append(obj("Skull", (c[0] + (0.9 if along == "x" else 0.4 * nx), 0.55, c[2] + (0.4 * nz if along == "x" else 0.9)),
                         scale=(0.28, 0.26, 0.3), components=[mesh("sphere", (0.85, 0.82, 0.72))]))
        room.used_walls.add(wall)
        entry = obj("DownEntry", components=[{"type": "SceneEntry", "mode": 0, "bornPoint": "#downBorn",
                                               "trigerPoint": "#downTrigger"}], children=[
            obj("BornPoint", born, (0, (yaw + 180) % 360, 0), id="downBorn"),
            obj("TrigerPoint", (c[0], 0, c[2]), id="downTrigger"),
            obj("Shaft", children=parts),
        ])
        return entry, (c[0], 0, c[2]), born

    def special_entry(self, room, wall, kind, n):
        """The mouth of a death cave (1, 2) or of the forgotten temple (3); `n` numbers it on the floor."""
        t = self.t
        (nx, nz), along = WALL_DIRS[wall]
        mid = room.cx if along == "x" else room.cz
        trig = self.wall_spot(room, wall, mid, 1.2, 0)
        light = (1.0, 0.25, 0.15) if kind < 3 else (0.35, 1.0, 0.6)
        rim = (0.3, 0.12, 0.1) if kind < 3 else (0.55, 0.5, 0.32)
        mouth = self.wall_spot(room, wall, mid, 0.03, 1.4)
        pil_l = self.wall_spot(room, wall, mid - 1.4, 0.25, 1.5)
        pil_r = self.wall_spot(room, wall, mid + 1.4, 0.25, 1.5)
        cap = self.wall_spot(room, wall, mid, 0.25, 3.15)
        if along == "x":
            mouth_s, pil_s, cap_s = (2.2, 2.8, 0.06), (0.5, 3.0, 0.5), (3.4, 0.45, 0.55)
        else:
            mouth_s, pil_s, cap_s = (0.06, 2.8, 2.2), (0.5, 3.0, 0.5), (0.55, 0.45, 3.4)
        for p in (pil_l, pil_r):
            self.obstacles.append((p[0] - 0.3, p[2] - 0.3, p[0] + 0.3, p[2] + 0.3))
        room.used_walls.add(wall)
        name = ("ForgottenTemple" if kind >= 3 else "DeathCave") + ("" if n == 0 else str(n))
        trig_id = "caveTrigger" if n == 0 else "caveTrigger%d" % n
        return obj(name, components=[{"type": "SceneEntry", "mode": 0, "isDeathCave": kind,
                                      "trigerPoint": "#" + trig_id}], children=[
            obj("TrigerPoint", trig, id=trig_id),
            box("Mouth", mouth, mouth_s, (0.02, 0.0, 0.0) if kind < 3 else (0.0, 0.03, 0.02), solid=False, unlit=True),
            box("PillarL", pil_l, pil_s, rim),
            box("PillarR", pil_r, pil_s, rim),
            box("Cap", cap, cap_s, shade(rim, 0.8), solid=False),
            point_light("Glow", self.wall_spot(room, wall, mid, 1.0, 1.2), light, 1.6, 6),
        ]), trig

    def props(self, room, n):
        """Sarcophagi, urns and bones along the walls, clear of doors and entries."""
        t = self.t
        out = []
        walls = [w for w in ("N", "S", "E", "W") if w not in room.used_walls]
        self.rnd.shuffle(walls)
        for k, wall in enumerate(walls[:2]):
            spots = self.free_spots(room, wall, 2.6, 1.6)
            if not spots:
                continue
            p = self.rnd.choice(spots)
            (nx, nz), along = WALL_DIRS[wall]
            kind = self.rnd.random()
            if kind < 0.45:
                c = self.wall_spot(room, wall, p, 0.9, 0.45)
                size = (2.2, 0.9, 1.0) if along == "x" else (1.0, 0.9, 2.2)
                lid = (2.35, 0.16, 1.12) if along == "x" else (1.12, 0.16, 2.35)
                out.append(obj("Sarcophagus%d" % k, self.local(room, c), children=[
                    obj("Base", scale=size, components=[mesh("box", t.stone), {"type": "BoxCollider"}]),
                    obj("Lid", (0, 0.53, 0), scale=lid, components=[mesh("box", shade(t.stone, 1.15))]),
                ]))
                hx, hz = size[0] / 2, size[2] / 2
                self.obstacles.append((c[0] - hx, c[2] - hz, c[0] + hx, c[2] + hz))
            elif kind < 0.8:
                for u in range(2):
                    c = self.wall_spot(room, wall, p - 0.6 + 1.2 * u, 0.6, 0.45)
                    out.append(obj("Urn%d_%d" % (k, u), self.local(room, c), scale=(0.55, 0.45, 0.55),
                                   components=[mesh("cylinder", t.urn), {"type": "BoxCollider", "size": [1, 2, 1]}]))
                    self.obstacles.append((c[0] - 0.3, c[2] - 0.3, c[0] + 0.3, c[2] + 0.3))
            else:
                c = self.wall_spot(room, wall, p, 0.5, 0.5)
                size = (2.4, 1.0, 0.5) if along == "x" else (0.5, 1.0, 2.4)
                out.append(obj("Shelf%d" % k, self.local(room, c), scale=size,
                               components=[mesh("box", shade(t.wall, 0.6)), {"type": "BoxCollider"}]))
                for u in range(3):
                    d = -0.8 + 0.8 * u
                    sc = self.wall_spot(room, wall, p + d, 0.5, 1.12)
                    out.append(obj("Skull%d_%d" % (k, u), self.local(room, sc), scale=(0.25, 0.23, 0.27),
                                   components=[mesh("sphere", (0.86, 0.83, 0.74))]))
                self.obstacles.append((c[0] - size[0] / 2, c[2] - size[2] / 2, c[0] + size[0] / 2, c[2] + size[2] / 2))
        return out

    def niches(self, room):
        """Burial niches cut into the free walls, a skull in some."""
        out = []
        for k, wall in enumerate(w for w in ("N", "S", "E", "W") if w not in room.used_walls):
            spots = self.free_spots(room, wall, 1.2, 1.2)
            if not spots or self.rnd.random() < 0.35:
                continue
            p = spots[self.rnd.randrange(len(spots))]
            (nx, nz), along = WALL_DIRS[wall]
            c = self.wall_spot(room, wall, p, -0.01, 1.7)
            size = (1.0, 0.8, 0.06) if along == "x" else (0.06, 0.8, 1.0)
            out.append(box("Niche%d" % k, self.local(room, c), size, (0.03, 0.025, 0.02), solid=False, unlit=True))
            if self.rnd.random() < 0.6:
                sc = self.wall_spot(room, wall, p, 0.12, 1.45)
                out.append(obj("NicheSkull%d" % k, self.local(room, sc), scale=(0.24, 0.22, 0.26),
                               components=[mesh("sphere", (0.82, 0.78, 0.68))]))
        return out

    def decor(self, rooms):
        """Loose bones and rubble: the map's quality decoration (`myTree`)."""
        out = []
        for room in rooms:
            for k in range(3):
                x = self.rnd.uniform(room.x0 + 0.8, room.x1 - 0.8)
                z = self.rnd.uniform(room.z0 + 0.8, room.z1 - 0.8)
                if self.rnd.random() < 0.5:
                    out.append(obj("Bone%d_%d" % (room.index, k), (x, 0.05, z), (0, self.rnd.uniform(0, 180), 0),
                                   (0.07, 0.07, 0.6), [mesh("box", (0.84, 0.8, 0.7))]))
                else:
                    s = self.rnd.uniform(0.25, 0.5)
                    out.append(obj("Rubble%d_%d" % (room.index, k), (x, s * 0.3, z), (0, self.rnd.uniform(0, 90), 0),
                                   (s, s * 0.6, s * 0.8), [mesh("box", shade(self.t.wall, 0.8))]))
        return out

    def born_points(self, rooms, start, boss_rooms):
        """A spawn point (with its campfire) in every room but the first."""
        t = self.t
        out = []
        n = 0
        for room in rooms:
            if room is start:
                continue
            count = 2 if room.hx * room.hz > 40 else 1
            for k in range(count):
                ox = self.rnd.uniform(-1.5, 1.5)
                oz = self.rnd.uniform(-1.5, 1.5)
                if count == 2:
                    ox = (-2.5 if k == 0 else 2.5) if room.hx >= room.hz else ox
                    oz = (-2.5 if k == 0 else 2.5) if room.hx < room.hz else oz
                x, z = room.cx + ox, room.cz + oz
                ex = room.hx - abs(ox) - 1.2
                ez = room.hz - abs(oz) - 1.2
                if count == 2:
                    if room.hx >= room.hz:
                        ex = room.hx / 2 - 1.0
                    else:
                        ez = room.hz / 2 - 1.0
                # Clear of 0 and 180 exactly, where a read-back yaw may land on either side of the turn rule.
                yaw = self.rnd.choice([2, 3, 5, 183, 90, 270, 175, 95])
                # A turned point swaps its box, so its scale is given in the turned frame.
                swapped = abs(math.fmod(yaw, 180)) >= 10
                sx, sz = (2 * ez, 2 * ex) if swapped else (2 * ex, 2 * ez)
                ratio = 1 if room.index in boss_rooms and k == 0 else 0
                fields = {"type": "BornPoint", "bossRatio": ratio, "fireEft": "#fire%d" % n}
                out.append(obj("BornPoint%d" % n, (x, 0, z), (0, yaw, 0), (sx, 1, sz), [fields], children=[
                    # Undoes the spawn box's scale, so the campfire keeps its own size.
                    obj("Campfire", scale=(1 / sx, 1, 1 / sz), id="fire%d" % n, children=[
                        obj("Log0", (0, 0.08, 0), (0, 30, 0), (0.9, 0.12, 0.14), [mesh("box", (0.3, 0.18, 0.09))]),
                        obj("Log1", (0, 0.08, 0), (0, 110, 0), (0.9, 0.12, 0.14), [mesh("box", (0.26, 0.16, 0.08))]),
                        obj("Flame", (0, 0.3, 0), scale=(0.35, 0.45, 0.35), components=[mesh("sphere", t.flame, unlit=True)]),
                        point_light("Light", (0, 0.8, 0), t.fire_light, 1.1, 6),
                    ]),
                ]))
                n += 1
        return out

    def build(self):
        for attempt in range(200):
            self.rnd = random.Random(self.seed * 1000 + attempt)
            self.obstacles = []
            scene = self.try_build()
            if scene is not None:
                return scene
        raise SystemExit("scene %s: no layout passed the route checks" % self.name)

    def try_build(self):
        t = self.t
        rnd = self.rnd
        rooms, corridors = build_layout(rnd, self.grid, self.room_count, self.loops)
        start = rooms[0]
        goal, dist = farthest_room(rooms, corridors, start)

        def free_wall(room):
            walls = [w for w in ("N", "S", "E", "W") if not room.doors[w] and w not in room.used_walls]
            return rnd.choice(walls) if walls else None

        up_wall = free_wall(start)
        down_wall = free_wall(goal)
        if up_wall is None or down_wall is None:
            return None
        up, up_trig, up_born = self.up_entry(start, up_wall)
        down, down_trig, down_born = self.down_entry(goal, down_wall)
        if not start.contains(up_born[0], up_born[2], 1.0) or not goal.contains(down_born[0], down_born[2], 1.0):
            return None
        specials = []
        special_spots = []  # (kind, trigger, room)
        for n, kind in enumerate(self.specials):
            side = [r for r in rooms if r is not start and r is not goal and free_wall(r)
                    and all(r is not other for _, _, other in special_spots)]
            if not side:
                return None
            room = rnd.choice(side)
            cave, trig = self.special_entry(room, free_wall(room), kind, n)
            specials.append(cave)
            special_spots.append((kind, trig, room))

        # Rooms and corridors.
        room_objs = []
        torch_n = 0
        for room in rooms:
            children = [
                box("Floor", (0, -0.2, 0), (2 * room.hx + 2 * WALL_T, 0.4, 2 * room.hz + 2 * WALL_T), t.floor),
                box("Ceiling", (0, ROOM_H + 0.15, 0), (2 * room.hx + 2 * WALL_T, 0.3, 2 * room.hz + 2 * WALL_T),
                    t.ceiling, solid=False),
                box("Slab", (0, 0.01, 0), (2 * room.hx - 3, 0.02, 2 * room.hz - 3), shade(t.floor, 0.82), solid=False),
            ]
            children += [self.local_wall(o, room) for o in self.room_walls(room, t.wall)]
            children += self.pilasters(room)
            walls = ["N", "S", "E", "W"]
            rnd.shuffle(walls)
            torches = 0
            for wall in walls:
                if torches >= (3 if room is start or room is goal else 2) or wall in room.used_walls:
                    continue
                spots = self.free_spots(room, wall, 0.4, 1.4)
                if spots:
                    children.append(self.torch(torch_n, room, wall, spots[len(spots) // 2]))
                    torch_n += 1
                    torches += 1
            children += self.props(room, 2)
            children += self.niches(room)
            # Each room and corridor bakes into the floor's one navigation mesh.
            room_objs.append(obj("Room_%d" % room.index, (room.cx, 0, room.cz), components=[NAV_SURFACE],
                                 children=children))

        corr_objs = []
        for c in corridors:
            a, b = c.a, c.b
            if c.axis == "x":
                x0, x1 = a.x1 + WALL_T, b.x0 - WALL_T
                mid = ((x0 + x1) / 2, c.line)
                length = max(0.01, x1 - x0)
                floor_s, wall_s = (length + 0.02, 0.4, CORR_W + 2 * WALL_T), (length, CORR_H, WALL_T)
                side = [(0, CORR_W / 2 + WALL_T / 2), (0, -CORR_W / 2 - WALL_T / 2)]
            else:
                z0, z1 = a.z1 + WALL_T, b.z0 - WALL_T
                mid = (c.line, (z0 + z1) / 2)
                length = max(0.01, z1 - z0)
                floor_s, wall_s = (CORR_W + 2 * WALL_T, 0.4, length + 0.02), (WALL_T, CORR_H, length)
                side = [(CORR_W / 2 + WALL_T / 2, 0), (-CORR_W / 2 - WALL_T / 2, 0)]
            da = c.door_point(a)
            db = c.door_point(b)
            children = [
                box("Floor", (0, -0.2, 0), floor_s, shade(t.floor, 0.92)),
                box("Ceiling", (0, CORR_H + 0.15, 0), (floor_s[0], 0.3, floor_s[2]), t.ceiling, solid=False),
                box("WallL", (side[0][0], CORR_H / 2, side[0][1]), wall_s, shade(t.wall, 0.92)),
                box("WallR", (side[1][0], CORR_H / 2, side[1][1]), wall_s, shade(t.wall, 0.92)),
                obj("Door_%d" % a.index, (da[0] - mid[0], 0, da[1] - mid[1])),
                obj("Door_%d" % b.index, (db[0] - mid[0], 0, db[1] - mid[1])),
            ]
            corr_objs.append(obj("Corridor_%d_%d" % (a.index, b.index), (mid[0], 0, mid[1]), components=[NAV_SURFACE],
                                 children=children))

        # Routes the player walks: down from the up stair, up from the down shaft, and the detour
        # to the special cave. Each keeps clear of the other triggers and of the solid props.
        triggers = [("up", up_trig, ENTRY_RANGE), ("down", down_trig, ENTRY_RANGE)]
        for n, (kind, trig, _) in enumerate(special_spots):
            triggers.append(("cave%d" % n, trig, 2.0 if kind < 3 else 5.0))
        walks = [("down", route(rooms, corridors, (up_born[0], up_born[2]), start, (down_trig[0], down_trig[2]), goal)),
                 ("up", route(rooms, corridors, (down_born[0], down_born[2]), goal, (up_trig[0], up_trig[2]), start))]
        for n, (_, trig, room) in enumerate(special_spots):
            walks.append(("cave%d" % n, route(rooms, corridors, (up_born[0], up_born[2]), start,
                                              (trig[0], trig[2]), room)))
        for target, points in walks:
            for a, b in zip(points, points[1:]):
                for name, trig, rng in triggers:
                    if name == target:
                        continue
                    if seg_point_distance(a, b, (trig[0], trig[2])) < rng + SAFETY:
                        return None
                for ob in self.obstacles:
                    # The last leg ends at the target entry's own structure.
                    if b == points[-1] and math.hypot(b[0] - ob[0] / 2 - ob[2] / 2, b[1] - ob[1] / 2 - ob[3] / 2) < 3.5:
                        continue
                    if seg_hits_box(a, b, ob, PLAYER_R + 0.05):
                        return None

        # Arrivals face the way on, toward the first door of their walk.
        for entry, (_, points) in ((up, walks[0]), (down, walks[1])):
            (ax, az), (bx, bz) = points[0], points[1]
            yaw = math.degrees(math.atan2(bx - ax, bz - az)) % 360
            entry["children"][0]["rotation"] = r3((0, yaw, 0))

        catch_up = self.catch_up_marker(start, up_wall, up_born)
        if catch_up is None:
            return None

        boss_rooms = {goal.index}
        far_rooms = sorted(rooms, key=lambda r: -dist[r.index])
        if len(far_rooms) > 2:
            boss_rooms.add(far_rooms[1].index)
        born = self.born_points(rooms, start, boss_rooms)
        decor = self.decor(rooms)

        objects = [
            obj("SceneMap", components=[{"type": "SceneMap", "enemyBornRoot": "#bornRoot", "myTree": "#decor"}]),
            obj("Sky", rotation=(55, rnd.uniform(0, 360), 0), components=[
                {"type": "Light", "lightType": "directional", "color": hexcol(t.sky_light), "intensity": t.sky_intensity}]),
            up, down, catch_up,
        ] + specials + room_objs + corr_objs + [
            obj("EnemyBornRoot", id="bornRoot", children=born),
            obj("Decor", id="decor", children=decor),
        ]
        return {
            "name": self.name,
            "settings": {"fog": True, "fogColor": hexcol(t.fog), "fogStart": t.fog_start, "fogEnd": t.fog_end,
                         "ambient": hexcol(t.ambient), "sky": False},
            "objects": objects,
        }

    def catch_up_marker(self, room, wall, born):
        """The pet's catch-up marker a step beside the stair arrival: on the player's floor it
        brings the pet there once (and sends home enemies left on another height)."""
        (nx, nz), _ = WALL_DIRS[wall]
        for side in (1, -1):
            x, z = born[0] - nz * 1.5 * side, born[2] + nx * 1.5 * side
            if room.contains(x, z, 1.0) and not any(seg_hits_box((x, z), (x, z), ob, 0.4) for ob in self.obstacles):
                return obj("PetCatchUp", (x, 0.05, z), components=[{"type": "DropedItem", "isDrag": True}])
        return None

    def local_wall(self, o, room):
        p = o["position"]
        o["position"] = r3((p[0] - room.cx, p[1], p[2] - room.cz))
        return o


# --- Themes ---------------------------------------------------------------------------------

def theme(wall, floor, fog, torch, ambient, **kw):
    w, f = parse_hex(wall), parse_hex(floor)
    base = dict(
        wall=w, floor=f, ceiling=shade(w, 0.55), column=shade(w, 1.1), stone=mix(w, (0.6, 0.6, 0.6), 0.3),
        urn=(0.45, 0.3, 0.2), metal=(0.22, 0.2, 0.2), flame=(1.0, 0.72, 0.3), torch_light=parse_hex(torch),
        torch_intensity=1.5, torch_range=9.0, fire_light=(1.0, 0.55, 0.25), fog=parse_hex(fog), fog_start=6,
        fog_end=34, ambient=parse_hex(ambient), sky_light=(0.45, 0.5, 0.65), sky_intensity=0.25,
        up_light=(0.85, 0.8, 0.65), down_light=(0.35, 0.5, 1.0))
    base.update(kw)
    return Theme(**base)


FLOORS = [
    # name, theme, seed, special entries (1, 2: death caves, 3: the forgotten temple), grid, rooms
    ("1-1", theme("#8A7457", "#6E5C46", "#1C150E", "#FFB066", "#3A3026"), 11, (), (3, 2), 5),
    ("f2", theme("#4F6A66", "#3E524F", "#0C1614", "#9FE0C8", "#22312E", flame=(0.6, 1.0, 0.85),
                 fire_light=(0.45, 0.95, 0.75)), 12, (1, 3), (3, 3), 6),
    ("2-1", theme("#7B7B80", "#5E5E63", "#111216", "#FFC080", "#2E2E34"), 21, (), (3, 3), 6),
    ("2-2", theme("#8E4E3C", "#6A3A2E", "#1A0C08", "#FF8A4A", "#3A2420"), 22, (), (3, 3), 6),
    ("2-3", theme("#5C6E45", "#4A5737", "#0F140A", "#E8D070", "#2A3322"), 23, (1,), (3, 3), 7),
    ("2-4", theme("#6C8296", "#55687A", "#0C1420", "#A8D8FF", "#27323F", flame=(0.75, 0.9, 1.0)), 24, (), (3, 3), 6),
    ("2-5", theme("#6A5484", "#524066", "#120C1C", "#D29BFF", "#2C2238", flame=(0.9, 0.6, 1.0)), 25, (), (3, 3), 6),
    ("2-6", theme("#3B3436", "#2C2628", "#140606", "#FF5A30", "#38221E", flame=(1.0, 0.45, 0.2)), 26, (2,), (3, 3), 7),
    ("2-7", theme("#A08A52", "#7E6C40", "#1A140A", "#FFD27A", "#3A3220"), 27, (2,), (3, 3), 6),
    ("n_1_1", theme("#6E6258", "#55493F", "#120E0B", "#FFAA5E", "#2E2822"), 31, (), (3, 2), 5),
    ("n_1_2", theme("#57606E", "#454C58", "#0C0E14", "#C8D2FF", "#262A33", flame=(0.85, 0.9, 1.0)), 32, (3,), (3, 3), 6),
    ("n_1_3", theme("#7A5E4A", "#5E4838", "#160E08", "#FF9E5A", "#33261C"), 33, (), (3, 3), 6),
    ("n_1_4", theme("#4E5E52", "#3C4A40", "#0A120C", "#B8FF9E", "#233026", flame=(0.75, 1.0, 0.55)), 34, (), (3, 3), 6),
    ("n_1_5", theme("#6E4A52", "#55383E", "#16080C", "#FF7A8E", "#33202A"), 35, (1,), (3, 3), 6),
    ("n_1_6", theme("#5E5A48", "#4A4638", "#12100A", "#F2E08A", "#2E2C22"), 36, (), (3, 3), 7),
]


# --- Output ---------------------------------------------------------------------------------

def dump(value, indent=0):
    """JSON with one object per line group and short lists inline, so diffs stay readable."""
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        inline = json.dumps(value, separators=(", ", ": "))
        if len(inline) + indent <= 110 and "children" not in value and "objects" not in value:
            return inline
        items = ['%s "%s": %s' % (pad, k, dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        inline = json.dumps(value, separators=(", ", ": "))
        if len(inline) + indent <= 110 and all(not isinstance(v, dict) or "children" not in v for v in value):
            return inline
        items = [pad + " " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value)


def count_meshes(node):
    n = 0
    if isinstance(node, dict):
        for c in node.get("components", []):
            if c.get("type") == "MeshRenderer":
                n += 1
        for ch in node.get("children", []):
            n += count_meshes(ch)
    return n


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "scenes"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    scenes = [build_hall(), build_temple()]
    for name, th, seed, special, grid, rooms in FLOORS:
        scenes.append(FloorBuilder(name, th, seed, special, grid, rooms).build())
    changed = []
    for scene in scenes:
        text = dump(scene) + "\n"
        path = os.path.join(args.out, scene["name"] + ".json")
        old = open(path).read() if os.path.exists(path) else None
        meshes = sum(count_meshes(o) for o in scene["objects"])
        if old != text:
            changed.append(scene["name"])
            if not args.check:
                with open(path, "w") as f:
                    f.write(text)
        print("%-6s %4d meshes%s" % (scene["name"], meshes, "" if old == text else "  (changed)"))
    if args.check and changed:
        print("out of date: " + ", ".join(changed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
