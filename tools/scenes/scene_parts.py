"""Sizes and object builders the scene generators share: colours, objects, meshes, solid boxes and lights."""

# --- Sizes (world units; the player's feet stand at y 0 on every floor) -----------------------

CELL = 18.0          # grid pitch of the rooms
WALL_T = 0.4         # wall thickness
ROOM_H = 4.5         # room height
CORR_W = 3.0         # corridor width
CORR_H = 3.2         # corridor height
DOOR_IN = 1.3        # door markers sit this far inside a room
PLAYER_R = 0.5       # the player's capsule radius (route clearance)
ENTRY_RANGE = 4.0    # an ordinary entry fires within this distance
BORN_AWAY = 5.5      # arrival points stand this far from their own entry's trigger
SAFETY = 0.8         # extra clearance kept from triggers along a route


def r3(v):
    return [round(float(x), 3) for x in v]


def hexcol(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(c * 255)))) for c in rgb)


def shade(rgb, f):
    return tuple(max(0.0, min(1.0, c * f)) for c in rgb)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def parse_hex(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# --- Object builders ------------------------------------------------------------------------

NAV_SURFACE = {"type": "NavMeshSurface"}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    for key in ("prefab", "id", "tag", "layer", "active"):
        if key in extra:
            o[key] = extra[key]
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, color, unlit=False):
    c = {"type": "MeshRenderer", "mesh": shape, "color": hexcol(color)}
    if unlit:
        c["unlit"] = True
    return c


def box(name, center, size, color, solid=True, unlit=False, rotation=None):
    comps = [mesh("box", color, unlit)]
    if solid:
        comps.append({"type": "BoxCollider"})
    return obj(name, center, rotation, size, comps)


def point_light(name, position, color, intensity, rng):
    return obj(name, position, components=[{"type": "Light", "lightType": "point", "color": hexcol(color),
                                            "intensity": round(intensity, 2), "range": round(rng, 2)}])
