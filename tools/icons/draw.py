"""A small anti-aliased rasteriser for the icon generator: shapes by signed distance, PNG out."""
import math
import struct
import zlib


def hex_color(h, a=1.0):
    h = h.lstrip('#')
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def shade(c, k):
    """Lighter for k > 0, darker for k < 0, alpha kept."""
    if k >= 0:
        return tuple(c[i] + (1 - c[i]) * k for i in range(3)) + (c[3],)
    return tuple(c[i] * (1 + k) for i in range(3)) + (c[3],)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, c, cov):
        a = c[3] * cov
        if a <= 0:
            return
        p = self.px[y * self.w + x]
        out_a = a + p[3] * (1 - a)
        for i in range(3):
            p[i] = (c[i] * a + p[i] * p[3] * (1 - a)) / out_a if out_a > 0 else 0
        p[3] = out_a

    def fill(self, sdf, color, bbox=None, grad=None):
        """Fills where `sdf(x, y)` < 0, smoothed over a pixel. `color` may be a function of (x, y)."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                cx, cy = x + 0.5, y + 0.5
                cov = 0.5 - sdf(cx, cy)
                if cov <= 0:
                    continue
                c = color(cx, cy) if callable(color) else color
                self.blend(x, y, c, min(1.0, cov))

    # Shapes -------------------------------------------------------------------------------
    def circle(self, cx, cy, r, color):
        self.fill(lambda x, y: math.hypot(x - cx, y - cy) - r, color, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, color):
        self.fill(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, color,
                  (cx - r - width, cy - r - width, cx + r + width, cy + r + width))

    def rect(self, x0, y0, x1, y1, color, radius=0):
        cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

        def sdf(x, y):
            qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
            return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
        self.fill(sdf, color, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, width, color, radius=0):
        cx, cy, hw, hh = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

        def sdf(x, y):
            qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
            d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
            return abs(d + width / 2) - width / 2
        self.fill(sdf, color, (x0, y0, x1, y1))

    def line(self, ax, ay, bx, by, width, color):
        def sdf(x, y):
            px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
            t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy or 1)))
            return math.hypot(px - dx * t, py - dy * t) - width / 2
        self.fill(sdf, color, (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width))

    def poly(self, pts, color):
        n = len(pts)

        def sdf(x, y):
            d = float('inf')
            inside = False
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
                d = min(d, math.hypot(x - ax - dx * t, y - ay - dy * t))
                if (ay > y) != (by > y) and x < ax + (y - ay) * dx / (by - ay):
                    inside = not inside
            return -d if inside else d
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.fill(sdf, color, (min(xs), min(ys), max(xs), max(ys)))

    def star(self, cx, cy, r_out, r_in, points, color, turn=-math.pi / 2):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = turn + i * math.pi / points
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts, color)

    # Output -------------------------------------------------------------------------------
    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes(max(0, min(255, int(round(v * 255)))) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
        header = struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
                chunk(b'IEND', b''))


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / ((y1 - y0) or 1))))
