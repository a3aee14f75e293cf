#!/usr/bin/env python3
"""Draws every icon the screens load by path into assets/image/icon/ (PNG, committed).

One command, deterministic: `python3 tools/icons/gen_ui_icons.py`. The ids come from the shipped
tables in assets/data, so a new gun, pet, item, equipment or pet skill gets its picture on the next
run (and tests/data fails until it has one)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw import Canvas, hex_color as H, mix, shade, vgrad  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
DATA = os.path.join(ROOT, 'assets', 'data')
OUT = os.path.join(ROOT, 'assets', 'image', 'icon')

QUALITY = [H('#9A9A9A'), H('#4FC04F'), H('#3E8EEA'), H('#A95CE8'), H('#F0A030')]
GOLD, DARK = H('#E8B84A'), H('#1C1712')


def rows(name):
    with open(os.path.join(DATA, name + '.txt'), encoding='utf-8') as f:
        lines = f.read().split('\n')
    head = lines[0].split('\t')
    return [dict(zip(head, l.split('\t'))) for l in lines[3:] if l.strip()]


def save(path, canvas):
    full = os.path.join(OUT, path + '.png')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'wb') as f:
        f.write(canvas.png())


# Shared pieces ------------------------------------------------------------------------------
def coin(c, cx, cy, r):
    c.circle(cx, cy + 1.5, r, shade(GOLD, -0.55))
    c.circle(cx, cy, r, vgrad(shade(GOLD, 0.35), shade(GOLD, -0.25), cy - r, cy + r))
    c.ring(cx, cy, r * 0.72, max(1.5, r * 0.1), shade(GOLD, -0.35))
    c.star(cx, cy, r * 0.45, r * 0.2, 4, shade(GOLD, 0.55))


def gem(c, cx, cy, s, color):
    top = [(cx - s, cy - s * 0.35), (cx - s * 0.5, cy - s * 0.85), (cx + s * 0.5, cy - s * 0.85), (cx + s, cy - s * 0.35)]
    c.poly(top + [(cx, cy + s)], shade(color, -0.25))
    c.poly([(cx - s, cy - s * 0.35), (cx + s, cy - s * 0.35), (cx, cy + s)], color)
    c.poly(top, shade(color, 0.35))
    c.poly([(cx - s * 0.5, cy - s * 0.35), (cx + s * 0.5, cy - s * 0.35), (cx, cy + s)], shade(color, 0.15))


def flask(c, cx, cy, s, color):
    c.rect(cx - s * 0.22, cy - s * 0.95, cx + s * 0.22, cy - s * 0.35, H('#C8D4DA', 0.9), 2)
    c.rect(cx - s * 0.28, cy - s * 1.1, cx + s * 0.28, cy - s * 0.9, H('#8A5A34'), 2)
    c.circle(cx, cy + s * 0.2, s * 0.62, H('#C8D4DA', 0.85))
    c.circle(cx, cy + s * 0.26, s * 0.52, vgrad(shade(color, 0.3), shade(color, -0.3), cy - s * 0.3, cy + s * 0.8))
    c.circle(cx - s * 0.2, cy + s * 0.02, s * 0.12, (1, 1, 1, 0.7))


def gun_shape(c, kind, x0, y0, w, color):
    """A side view pointing right: 1 pistol, 2 rifle, 3 shotgun, in the box from (x0, y0) w wide."""
    k = w / 64
    dark = shade(color, -0.45)
    if kind == 1:
        c.rect(x0 + 12 * k, y0 + 18 * k, x0 + 54 * k, y0 + 28 * k, color, 2 * k)
        c.poly([(x0 + 14 * k, y0 + 26 * k), (x0 + 28 * k, y0 + 26 * k), (x0 + 24 * k, y0 + 48 * k),
                (x0 + 10 * k, y0 + 48 * k)], dark)
        c.ring(x0 + 31 * k, y0 + 31 * k, 4 * k, 2 * k, dark)
    elif kind == 2:
        c.rect(x0 + 2 * k, y0 + 26 * k, x0 + 20 * k, y0 + 36 * k, dark, 2 * k)
        c.rect(x0 + 16 * k, y0 + 22 * k, x0 + 46 * k, y0 + 31 * k, color, 2 * k)
        c.rect(x0 + 44 * k, y0 + 24 * k, x0 + 62 * k, y0 + 28 * k, color, 1 * k)
        c.poly([(x0 + 28 * k, y0 + 30 * k), (x0 + 35 * k, y0 + 30 * k), (x0 + 37 * k, y0 + 44 * k),
                (x0 + 31 * k, y0 + 44 * k)], dark)
        c.rect(x0 + 24 * k, y0 + 17 * k, x0 + 38 * k, y0 + 21 * k, dark, 1 * k)
    else:
        c.poly([(x0 + 2 * k, y0 + 30 * k), (x0 + 18 * k, y0 + 25 * k), (x0 + 20 * k, y0 + 33 * k),
                (x0 + 4 * k, y0 + 40 * k)], dark)
        c.rect(x0 + 16 * k, y0 + 23 * k, x0 + 40 * k, y0 + 32 * k, color, 2 * k)
        c.rect(x0 + 38 * k, y0 + 23 * k, x0 + 62 * k, y0 + 28 * k, color, 1.5 * k)
        c.rect(x0 + 36 * k, y0 + 29 * k, x0 + 56 * k, y0 + 33 * k, dark, 1.5 * k)


def badge(c, color, size=64):
    m = size / 2
    c.circle(m, m + 1.5, m - 3, (0, 0, 0, 0.5))
    c.circle(m, m, m - 3, vgrad(shade(color, -0.1), shade(color, -0.6), 3, size - 3))
    c.ring(m, m, m - 4, 2.5, shade(color, 0.4))


# Currencies and reward pictures -------------------------------------------------------------
def reward_icons():
    c = Canvas(64, 64)
    coin(c, 32, 32, 24)
    save('rewardIcon/coin', c)
    c = Canvas(64, 64)
    gem(c, 32, 30, 24, H('#5FD8F0'))
    save('rewardIcon/diamond', c)
    c = Canvas(64, 64)
    c.star(32, 33, 27, 12, 5, H('#2E7A2E'))
    c.star(32, 32, 25, 11, 5, vgrad(H('#B8F28A'), H('#4CB04C'), 8, 56))
    c.star(32, 32, 10, 5, 5, (1, 1, 1, 0.6))
    save('rewardIcon/exp', c)
    c = Canvas(64, 64)
    c.poly([(32, 6), (48, 30), (44, 48), (32, 58), (20, 48), (16, 30)], H('#7A0E12'))
    c.poly([(32, 9), (45, 30), (42, 46), (32, 55), (22, 46), (19, 30)], vgrad(H('#FF5A5A'), H('#A01018'), 9, 55))
    c.poly([(32, 12), (38, 28), (32, 36), (26, 28)], (1, 1, 1, 0.45))
    save('rewardIcon/bloodGem', c)
    c = Canvas(64, 64)  # jade, the trader's other money
    c.poly([(32, 6), (52, 20), (52, 44), (32, 58), (12, 44), (12, 20)], H('#1E5A36'))
    c.poly([(32, 9), (49, 21), (49, 43), (32, 55), (15, 43), (15, 21)], vgrad(H('#8CF0B0'), H('#2A9A5A'), 9, 55))
    c.poly([(32, 13), (44, 22), (32, 30), (20, 22)], (1, 1, 1, 0.4))
    save('rewardIcon/greenGem', c)


def panel_tab():
    # A tab of the hall panels; the panel tints it white when chosen and grey when not.
    c = Canvas(170, 48)
    c.rect(1, 1, 169, 47, vgrad(H('#8A6A3E'), H('#4E3A20'), 1, 47), 10)
    c.frame(1, 1, 169, 47, 2, vgrad(H('#E8C88A'), H('#7A5A30'), 1, 47), 10)
    save('ui/tab', c)


def quality_frames():
    for q, color in enumerate(QUALITY):
        c = Canvas(96, 96)
        c.rect(2, 2, 94, 94, vgrad(shade(color, -0.72), shade(color, -0.88), 2, 94), 12)
        c.frame(2, 2, 94, 94, 5, vgrad(shade(color, 0.25), shade(color, -0.2), 2, 94), 12)
        for x, y in ((10, 10), (86, 10), (10, 86), (86, 86)):
            c.circle(x, y, 3 + q * 0.4, shade(color, 0.5))
        save('q%d' % q, c)


# Items --------------------------------------------------------------------------------------
def item_icon(icon, quality):
    c = Canvas(64, 64)
    qc = QUALITY[max(0, min(4, quality))]
    if icon == 1:
        gem(c, 32, 30, 22, H('#5FD8F0'))
    elif icon == 2:
        c.star(32, 32, 24, 10, 5, vgrad(H('#B8F28A'), H('#4CB04C'), 8, 56))
    elif icon == 3:
        for i, (x, y) in enumerate(((22, 40), (40, 42), (31, 26))):
            coin(c, x, y, 15)
    elif icon == 4:
        c.poly([(30, 6), (46, 24), (40, 58), (20, 50), (16, 22)], vgrad(H('#9AF0B0'), H('#1E8A4A'), 6, 58))
        c.poly([(30, 10), (38, 24), (28, 30), (22, 22)], (1, 1, 1, 0.4))
    elif icon in (101, 102, 103):
        body = {101: H('#C89B3C'), 102: H('#C89B3C'), 103: H('#B8322A')}[icon]
        n, length = {101: (3, 28), 102: (3, 40), 103: (2, 34)}[icon]
        for i in range(n):
            x = 32 + (i - (n - 1) / 2) * 16
            top = 56 - length
            if icon == 103:
                c.rect(x - 7, top, x + 7, 56, vgrad(shade(body, 0.3), shade(body, -0.3), top, 56), 3)
                c.rect(x - 7, 46, x + 7, 56, H('#D8B04A'), 2)
            else:
                c.rect(x - 5, top + 8, x + 5, 56, vgrad(shade(body, 0.35), shade(body, -0.3), top, 56), 2)
                c.circle(x, top + 8, 5, H('#B06A3A'))
                c.rect(x - 5, top + 8, x + 5, top + 12, H('#B06A3A'))
    elif icon in (111, 112, 113):
        metal = {111: H('#8A8A8A'), 112: H('#8FB4D0'), 113: H('#B08AD8')}[icon]
        for dy in (10, 0):
            c.poly([(12, 44 - dy), (20, 30 - dy), (48, 30 - dy), (54, 44 - dy)], shade(metal, -0.2))
            c.poly([(20, 30 - dy), (48, 30 - dy), (44, 26 - dy), (24, 26 - dy)], shade(metal, 0.35))
    elif icon in (121, 122, 123):
        c.rect(8, 10, 56, 54, vgrad(H('#3C6EA8'), H('#23456E'), 10, 54), 3)
        for g in range(12, 54, 8):
            c.line(g, 12, g, 52, 0.8, (1, 1, 1, 0.15))
        gun_shape(c, icon - 120, 8, 8, 48, (1, 1, 1, 0.9))
    elif icon == 201:
        c.rect(10, 22, 54, 42, H('#E8E2D2'), 8)
        c.rect(26, 22, 38, 42, H('#D0C8B4'))
        c.rect(29, 26, 35, 38, H('#D03030'))
        c.rect(26, 29, 38, 35, H('#D03030'))
    elif icon == 202:
        flask(c, 32, 34, 24, H('#E03A3A'))
    elif icon == 203:
        c.rect(18, 24, 46, 54, H('#DDE6EA', 0.9), 5)
        c.rect(20, 34, 44, 52, H('#F0F0E0'), 4)
        c.rect(16, 16, 48, 25, H('#6A4A2A'), 3)
    elif icon == 204:
        flask(c, 32, 34, 24, H('#3A7AE0'))
        c.rect(24, 6, 40, 12, H('#C0302A'), 2)
    elif icon == 205:
        c.rect(10, 20, 54, 52, vgrad(H('#A07A4A'), H('#6A4A2A'), 20, 52), 4)
        c.line(10, 30, 54, 30, 2, H('#4A3018'))
        c.rect(24, 36, 40, 46, H('#E8D8A8'), 2)
    elif icon == 306:
        c.ring(20, 24, 10, 6, GOLD)
        c.rect(28, 21, 56, 27, GOLD, 2)
        c.rect(46, 27, 51, 36, GOLD)
        c.rect(38, 27, 43, 33, GOLD)
    elif icon == 310:
        c.circle(32, 36, 16, (1.0, 0.75, 0.3, 0.35))
        c.rect(22, 22, 42, 50, H('#F8C860', 0.85), 5)
        c.circle(32, 38, 6, H('#FFF2C0'))
        c.rect(20, 18, 44, 23, H('#4A3A2A'), 2)
        c.rect(20, 49, 44, 54, H('#4A3A2A'), 2)
        c.ring(32, 14, 5, 2.5, H('#4A3A2A'))
    elif icon == 401:
        c.circle(32, 34, 20, (1.0, 0.55, 0.2, 0.3))
        c.circle(32, 20, 8, H('#C87838'))
        c.poly([(20, 54), (24, 28), (40, 28), (44, 54)], vgrad(H('#E89850'), H('#9A4A1A'), 28, 54))
    elif icon in (601, 602, 603):
        color = {601: H('#D04040'), 602: H('#A0A8B0'), 603: H('#40C0D0')}[icon]
        c.line(32, 4, 32, 20, 2, H('#7A5A3A'))
        c.circle(32, 38, 18, shade(color, -0.5))
        c.circle(32, 38, 15, vgrad(shade(color, 0.35), shade(color, -0.25), 23, 53))
        c.star(32, 38, 8, 4, 4 if icon != 603 else 3, (1, 1, 1, 0.75))
    elif icon == 905:
        c.circle(32, 34, 22, (0.3, 1.0, 0.5, 0.25))
        c.poly([(32, 12), (48, 26), (44, 50), (20, 50), (16, 26)], vgrad(H('#A8F8C0'), H('#1E8A4A'), 12, 50))
        c.star(32, 32, 8, 3, 4, (1, 1, 1, 0.8))
    elif icon == 906:
        c.poly([(32, 6), (42, 24), (36, 58), (28, 58), (22, 24)], vgrad(H('#FFD08A'), H('#D0601A'), 6, 58))
        c.line(32, 10, 32, 54, 1.5, (1, 1, 1, 0.4))
    elif icon == 907:
        gem(c, 20, 38, 11, H('#E050A0'))
        gem(c, 44, 38, 11, H('#50A0E0'))
        gem(c, 32, 22, 12, H('#F0D050'))
    elif icon == 911:
        c.poly([(10, 14), (50, 10), (56, 50), (14, 54)], vgrad(H('#E8D4A0'), H('#B89A60'), 10, 54))
        c.line(18, 22, 30, 34, 1.5, H('#8A3A2A'))
        c.line(30, 34, 44, 28, 1.5, H('#8A3A2A'))
        c.line(40, 38, 48, 46, 2.5, H('#C02020'))
        c.line(48, 38, 40, 46, 2.5, H('#C02020'))
    elif icon == 917:
        c.rect(8, 18, 56, 46, vgrad(H('#8A5AC8'), H('#4A2A78'), 18, 46), 4)
        c.ring(32, 32, 8, 2.5, H('#E8D8FF'))
        c.circle(8, 32, 5, (0, 0, 0, 0))
    else:
        raise SystemExit('gen_icons: item icon %d has no drawing; add one' % icon)
    c.frame(1, 1, 63, 63, 1.5, shade(qc, -0.1), 8)
    save('item/%d' % icon, c)


# Equipment ----------------------------------------------------------------------------------
TIER = [H('#9A7A52'), H('#7A6A5A'), H('#9AA0A8'), H('#B8A890'), H('#D8D0C0'), H('#8A8A90'),
        H('#5A8A8A'), H('#4A4A68'), H('#3A2A48'), H('#2A6A8A')]


def equip_icon(eid, div):
    c = Canvas(64, 64)
    color = TIER[(eid % 100 - 1) % len(TIER)]
    g = vgrad(shade(color, 0.3), shade(color, -0.35), 8, 58)
    edge = shade(color, -0.6)
    if div == 1:  # helm
        c.circle(32, 34, 21, edge)
        c.circle(32, 34, 19, g)
        c.rect(10, 34, 54, 56, (0, 0, 0, 0))
        c.rect(12, 36, 52, 42, edge, 2)
        c.rect(29, 14, 35, 50, shade(color, 0.45), 2)
    elif div == 2:  # coat
        c.poly([(16, 10), (26, 8), (32, 16), (38, 8), (48, 10), (56, 24), (48, 28), (48, 56), (16, 56), (16, 28),
                (8, 24)], g)
        c.line(32, 16, 32, 56, 2, edge)
    elif div == 3:  # gloves
        c.rect(18, 24, 44, 56, g, 6)
        for i in range(4):
            c.rect(18 + i * 6.5, 8 + (i % 3) * 2, 23 + i * 6.5, 30, g, 2.5)
        c.rect(40, 30, 54, 38, g, 4)
    elif div == 4:  # belt
        c.rect(4, 26, 60, 38, g, 3)
        c.frame(24, 22, 40, 42, 3, GOLD, 2)
    elif div == 5:  # boots
        c.poly([(18, 8), (34, 8), (34, 42), (56, 46), (56, 56), (16, 56)], g)
        c.line(18, 20, 34, 20, 2, edge)
    elif div == 6:  # ring
        c.ring(32, 38, 16, 6, vgrad(H('#F8D870'), H('#B08020'), 22, 54))
        gem(c, 32, 18, 9, shade(color, 0.2) if eid % 2 else H('#E04060'))
    else:  # bracer
        c.rect(16, 12, 48, 52, g, 8)
        c.rect(14, 20, 50, 25, edge, 2)
        c.rect(14, 40, 50, 45, edge, 2)
    save('equip/%d' % eid, c)


# Guns ---------------------------------------------------------------------------------------
GUN_TINT = [H('#5A5A60'), H('#6A5040'), H('#4A5A4A'), H('#50506A'), H('#707074'), H('#6A4A4A'),
            H('#3A3A3E'), H('#8A7A50'), H('#A08040'), H('#B0B0C0'), H('#C04040')]


def gun_icon(model, kind, size, path):
    c = Canvas(size, size)
    variant = model % 100
    tint = GUN_TINT[(variant - 1) % 8] if variant < 40 else GUN_TINT[8 + (variant - 41) % 3]
    if variant >= 40:  # the rare ones glow
        c.circle(size / 2, size / 2, size * 0.45, (1.0, 0.8, 0.3, 0.18))
    gun_shape(c, kind, 0, 0, size, tint)
    save(path, c)


# Pets ---------------------------------------------------------------------------------------
PET_LOOK = {  # fur, ears (pointed / round / none), snout length, marks
    1: ('#8A8A90', 'pointed', 0.5, None), 2: ('#E89040', 'round', 0.3, 'stripes'),
    3: ('#5A8A3A', 'none', 0.7, 'scales'), 4: ('#C8A060', 'none', 0.8, None),
    5: ('#D8B060', 'round', 0.3, 'spots'), 6: ('#6A8A4A', 'none', 0.9, None),
    7: ('#5A6A3A', 'horns', 0.9, None), 101: ('#E8E8E8', 'round', 0.3, 'stripes'),
    102: ('#3A3A48', 'round', 0.3, 'spots'), 103: ('#B06A3A', 'crest', 0.8, None),
    104: ('#4A7A8A', 'none', 0.6, 'scales'), 105: ('#4A4048', 'pointed', 0.55, None)}


def pet_icon(model):
    fur, ears, snout, marks = PET_LOOK.get(model, ('#8A7A6A', 'pointed', 0.5, None))
    f = H(fur)
    c = Canvas(64, 64)
    c.circle(32, 32, 30, (0.1, 0.08, 0.06, 0.8))
    if ears == 'pointed':
        c.poly([(14, 24), (20, 4), (28, 20)], shade(f, -0.2))
        c.poly([(36, 20), (44, 4), (50, 24)], shade(f, -0.2))
    elif ears == 'round':
        c.circle(17, 16, 7, shade(f, -0.2))
        c.circle(47, 16, 7, shade(f, -0.2))
    elif ears == 'horns':
        c.poly([(18, 22), (10, 4), (24, 18)], H('#E8E0C8'))
        c.poly([(46, 22), (54, 4), (40, 18)], H('#E8E0C8'))
    elif ears == 'crest':
        c.poly([(24, 16), (32, 0), (40, 16)], H('#D04030'))
    c.circle(32, 30, 18, vgrad(shade(f, 0.25), shade(f, -0.25), 12, 48))
    c.rect(32 - 9, 34, 32 + 9, 34 + 20 * snout + 4, shade(f, 0.1), 7)
    c.circle(32, 36 + 20 * snout, 3.5, H('#1A1414'))
    for ex in (24, 40):
        c.circle(ex, 27, 4, H('#F8E060'))
        c.circle(ex, 27, 2, H('#101010'))
    if marks == 'stripes':
        for x in (22, 32, 42):
            c.line(x, 13, x + (32 - x) * 0.2, 20, 2, shade(f, -0.7))
    elif marks == 'spots':
        for x, y in ((20, 22), (44, 22), (30, 16), (38, 38)):
            c.circle(x, y, 2, shade(f, -0.6))
    elif marks == 'scales':
        for x in (24, 32, 40):
            c.ring(x, 17, 3, 1, shade(f, -0.4))
    save('rewardIcon/p%d' % model, c)


# Pet skills ---------------------------------------------------------------------------------
def pet_skill_icon(sid):
    hue = [H('#C03030'), H('#3A6AC0'), H('#3AA05A'), H('#A06A3A'), H('#C0A030'), H('#8A3AC0')][sid % 6]
    c = Canvas(64, 64)
    badge(c, hue)
    glyph = sid % 7
    w = (1, 1, 1, 0.9)
    if glyph == 0:  # claws
        for i in range(3):
            c.line(20 + i * 9, 18, 26 + i * 9, 46, 3.5, w)
    elif glyph == 1:  # shield
        c.poly([(20, 18), (44, 18), (42, 38), (32, 48), (22, 38)], w)
    elif glyph == 2:  # fang
        c.poly([(22, 18), (42, 18), (32, 48)], w)
    elif glyph == 3:  # heart
        c.circle(26, 28, 7, w)
        c.circle(38, 28, 7, w)
        c.poly([(19.5, 30), (44.5, 30), (32, 46)], w)
    elif glyph == 4:  # eye
        c.poly([(16, 32), (32, 22), (48, 32), (32, 42)], w)
        c.circle(32, 32, 5, shade(hue, -0.4))
    elif glyph == 5:  # bolt
        c.poly([(36, 14), (22, 34), (31, 34), (27, 50), (42, 28), (33, 28)], w)
    else:  # drop
        c.circle(32, 38, 9, w)
        c.poly([(24, 35), (32, 16), (40, 35)], w)
    c.star(48, 16, 5, 2, 4, (1, 1, 1, 0.5 + (sid % 3) * 0.15))
    save('petSkill/%d' % sid, c)


# Heads, radar and reticle -------------------------------------------------------------------
def head_icon(gender_path, hair, skin):
    c = Canvas(96, 96)
    c.circle(48, 48, 46, vgrad(H('#3A3228'), H('#1A1612'), 2, 94))
    c.ring(48, 48, 44, 3, H('#DAB26B'))
    c.rect(30, 66, 66, 96, H('#4A4038'), 12)
    c.circle(48, 46, 20, H(skin))
    if gender_path == 0:
        c.rect(28, 24, 68, 38, H(hair), 8)
    else:
        c.rect(26, 24, 70, 40, H(hair), 10)
        c.rect(26, 30, 34, 64, H(hair), 4)
        c.rect(62, 30, 70, 64, H(hair), 4)
    for ex in (41, 55):
        c.circle(ex, 48, 2.5, H('#201810'))
    c.line(43, 57, 53, 57, 2, shade(H(skin), -0.4))
    save('head/%d' % gender_path, c)


# Speakers of the dialogue frame, by speaker number: each a face of its own.
def face_base(c, skin, coat):
    c.circle(48, 48, 46, vgrad(H('#3A3228'), H('#1A1612'), 2, 94))
    c.ring(48, 48, 44, 3, H('#DAB26B'))
    c.rect(24, 68, 72, 98, H(coat), 14)
    c.rect(42, 60, 54, 72, shade(H(skin), -0.15), 3)
    c.circle(48, 46, 20, H(skin))


def eyes(c, y=47, color='#201810', spread=7, r=2.5):
    for ex in (48 - spread, 48 + spread):
        c.circle(ex, y, r, H(color))


def npc_head(n):
    c = Canvas(96, 96)
    if n == 1:  # the doctor: grey hair, round glasses, white coat
        face_base(c, '#E2BC98', '#E8E4DC')
        c.rect(29, 24, 67, 34, H('#B8B8B8'), 8)
        c.rect(27, 28, 33, 44, H('#B8B8B8'), 3)
        c.rect(63, 28, 69, 44, H('#B8B8B8'), 3)
        eyes(c)
        for ex in (41, 55):
            c.ring(ex, 47, 6, 1.6, H('#3A3A40'))
        c.line(47, 47, 49, 47, 1.5, H('#3A3A40'))
        c.line(43, 58, 53, 58, 2, H('#8A5A48'))
        c.line(48, 74, 48, 96, 2, H('#B0ACA4'))
    elif n == 2:  # the trader: wide hat, moustache, red scarf
        face_base(c, '#D6A47C', '#6A4A2A')
        c.rect(16, 26, 80, 31, H('#4A3018'), 3)
        c.rect(30, 10, 66, 28, H('#5A3A1E'), 6)
        c.rect(30, 22, 66, 26, H('#A0302A'))
        eyes(c, 46)
        c.rect(39, 53, 57, 57, H('#3A2414'), 2)
        c.rect(34, 66, 62, 72, H('#B03A30'), 3)
    elif n == 3:  # Isabella: dark hood, red hair, green eyes
        face_base(c, '#EAC6A8', '#2A2A34')
        c.rect(22, 16, 74, 40, H('#2E2E3A'), 16)
        c.rect(22, 26, 30, 70, H('#2E2E3A'), 4)
        c.rect(66, 26, 74, 70, H('#2E2E3A'), 4)
        c.rect(30, 28, 66, 36, H('#A8401E'), 6)
        c.rect(30, 30, 35, 62, H('#A8401E'), 3)
        c.rect(61, 30, 66, 62, H('#A8401E'), 3)
        eyes(c, 47, '#2E7A3A')
        c.line(44, 57, 52, 57, 2, H('#B04858'))
    elif n == 4:  # the guard: steel helmet with a nose guard, stubble
        face_base(c, '#D2A07E', '#5A6070')
        c.rect(26, 18, 70, 38, vgrad(H('#B8C0C8'), H('#6A7280'), 18, 38), 10)
        c.rect(46, 30, 50, 50, H('#8A929E'), 1)
        eyes(c, 46)
        c.rect(38, 55, 58, 64, H('#A07858', 0.6), 4)
        c.line(43, 58, 53, 58, 2, H('#6A4030'))
    elif n == 5:  # the assistant: young, short fair hair, apron
        face_base(c, '#F0CCAA', '#7A8A5A')
        c.rect(29, 23, 67, 36, H('#E0C070'), 8)
        eyes(c, 48, '#3A5A8A')
        c.circle(38, 54, 3, H('#E8A090', 0.6))
        c.circle(58, 54, 3, H('#E8A090', 0.6))
        c.line(44, 58, 52, 58, 2, H('#A05A48'))
        c.rect(36, 72, 60, 96, H('#D8D0B8'), 4)
    elif n == 6:  # the pit master: bald, scarred, big black beard
        face_base(c, '#C08A64', '#5A2A1E')
        c.circle(48, 40, 19, H('#C08A64'))
        eyes(c, 45)
        c.line(56, 38, 62, 50, 2, H('#8A4A3A'))
        c.poly([(30, 50), (66, 50), (60, 72), (48, 78), (36, 72)], H('#1E1A18'))
        c.rect(42, 57, 54, 60, H('#8A3A2A'), 1)
    elif n == 7:  # the hunter: fur cap, brown beard, green coat
        face_base(c, '#D4A47E', '#3E5A34')
        c.rect(26, 16, 70, 36, H('#7A5A3A'), 12)
        c.rect(24, 30, 72, 36, H('#9A7A52'), 3)
        eyes(c, 46)
        c.poly([(32, 52), (64, 52), (58, 68), (48, 72), (38, 68)], H('#6A4424'))
        c.rect(42, 56, 54, 59, H('#4A2A1A'), 1)
    elif n == 8:  # the gentleman: top hat, monocle, thin moustache
        face_base(c, '#E4C0A0', '#1E1E28')
        c.rect(20, 27, 76, 32, H('#141418'), 2)
        c.rect(32, 4, 64, 29, H('#1A1A20'), 3)
        c.rect(32, 22, 64, 26, H('#7A1E2A'))
        eyes(c, 46)
        c.ring(55, 46, 6, 1.6, H('#D8B048'))
        c.line(60, 50, 64, 64, 1.2, H('#D8B048'))
        c.line(40, 55, 56, 55, 2, H('#3A2A1E'))
        c.poly([(42, 68), (48, 76), (54, 68)], H('#F0F0F0'))
    elif n == 9:  # the ghost: pale, see-through, hollow eyes
        c.circle(48, 48, 46, vgrad(H('#1A2A3A'), H('#0A1018'), 2, 94))
        c.ring(48, 48, 44, 3, H('#DAB26B'))
        c.poly([(26, 50), (70, 50), (72, 90), (64, 82), (56, 92), (48, 82), (40, 92), (32, 82), (24, 90)], H('#B8E0F0', 0.55))
        c.circle(48, 44, 22, H('#D8F0FA', 0.8))
        for ex in (40, 56):
            c.circle(ex, 44, 5, H('#0A1A28'))
        c.circle(48, 57, 4, H('#0A1A28', 0.8))
    save('head/%d' % n, c)


# Chapter pictures: a tomb gate in the light of its page, each with its own emblem.
PAGE_SKY = [('#4A5A3A', '#1A2014'), ('#2A4A5A', '#0C1A22'), ('#5A3A2A', '#22120A'), ('#3A2A5A', '#140C22')]


def chapter_icon(cid):
    page, step = (cid - 1) // 10, (cid - 1) % 10
    top, bottom = PAGE_SKY[page]
    c = Canvas(128, 128)
    c.rect(2, 2, 126, 126, vgrad(H(top), H(bottom), 2, 126), 14)
    c.circle(96 - step * 5, 26, 9, H('#E8E0C0', 0.8))
    stone = shade(H('#8A8478'), -0.08 * (step % 3))
    c.rect(26, 44, 102, 118, stone, 4)
    c.circle(64, 50, 34, stone)
    c.rect(40, 58, 88, 118, H('#120E0A'), 2)
    c.circle(64, 60, 24, H('#120E0A'))
    # The emblem over the door counts the chapter's place on its page.
    c.star(64, 34, 9, 4, 3 + step % 5, H('#DAB26B'))
    for k in range(step // 5 + 1):
        c.circle(50 + k * 28 if step >= 5 else 64, 98, 4, H('#E8903A', 0.9))
    c.rect(18, 114, 110, 122, H('#3A3226'), 3)
    save('chapter/%d' % cid, c)


def chapter_marks():
    c = Canvas(128, 128)
    c.rect(2, 2, 126, 126, vgrad(H('#3A3A3A'), H('#141414'), 2, 126), 14)
    c.rect(36, 40, 92, 112, H('#A8A294'), 22)
    c.rect(36, 70, 92, 112, H('#A8A294'), 2)
    c.rect(60, 50, 68, 92, H('#5A564E'), 1)
    c.rect(48, 60, 80, 68, H('#5A564E'), 1)
    c.rect(14, 108, 114, 122, H('#3E5A2A'), 4)
    save('grave', c)
    c = Canvas(48, 48)
    c.rect(10, 4, 14, 46, H('#4A3A2A'), 1)
    c.poly([(14, 6), (44, 14), (14, 24)], H('#D83A3A'))
    c.poly([(14, 6), (44, 14), (40, 15), (14, 9)], H('#F06A5A'))
    save('flag', c)
    for name, pts in (('arrowLeft', [(40, 8), (16, 48), (40, 88)]), ('arrowRight', [(16, 8), (40, 48), (16, 88)])):
        c = Canvas(56, 96)
        c.rect(2, 2, 54, 94, (0, 0, 0, 0.35), 12)
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.line(ax, ay, bx, by, 8, H('#DAB26B'))
        save(name, c)
    c = Canvas(40, 24)
    c.poly([(6, 4), (34, 4), (20, 20)], H('#DAB26B'))
    save('arrowDown', c)


def radar_icons():
    c = Canvas(16, 16)
    c.circle(8, 8, 6.5, H('#3A0808'))
    c.circle(8, 8, 5, H('#FF3A30'))
    save('map/enemyIcon', c)
    c = Canvas(24, 24)
    c.circle(12, 12, 11, H('#2A0618'))
    c.circle(12, 11, 8, H('#E8E0D0'))
    c.rect(8, 15, 16, 20, H('#E8E0D0'), 2)
    c.circle(9, 11, 2.2, H('#B01030'))
    c.circle(15, 11, 2.2, H('#B01030'))
    save('map/bossIcon', c)
    c = Canvas(20, 20)
    c.rect(3, 7, 17, 16, H('#8A5A2A'), 2)
    c.rect(3, 5, 17, 9, H('#B07A3A'), 2)
    c.rect(9, 8, 11, 12, GOLD)
    save('map/treasureIcon', c)
    c = Canvas(24, 24)
    c.poly([(12, 2), (21, 21), (12, 16), (3, 21)], (0, 0, 0, 0.6))
    c.poly([(12, 3.5), (19.5, 19.5), (12, 15), (4.5, 19.5)], H('#F0E0B0'))
    save('map/actorIcon', c)
    c = Canvas(128, 128)
    c.circle(64, 64, 62, (0.05, 0.05, 0.06, 0.55))
    for r in (62, 42, 22):
        c.ring(64, 64, r, 1.5, (0.86, 0.7, 0.42, 0.55 if r == 62 else 0.25))
    c.line(64, 4, 64, 124, 1, (0.86, 0.7, 0.42, 0.2))
    c.line(4, 64, 124, 64, 1, (0.86, 0.7, 0.42, 0.2))
    save('map/radar', c)


def reticle_icons():
    white = (1, 1, 1, 1)
    c = Canvas(12, 12)
    c.circle(6, 6, 4.5, (0, 0, 0, 0.5))
    c.circle(6, 6, 3, white)
    save('aim/center', c)
    c = Canvas(8, 24)
    c.rect(0.5, 0.5, 7.5, 23.5, (0, 0, 0, 0.5), 3)
    c.rect(2, 2, 6, 22, white, 2)
    save('aim/barV', c)
    c = Canvas(24, 8)
    c.rect(0.5, 0.5, 23.5, 7.5, (0, 0, 0, 0.5), 3)
    c.rect(2, 2, 22, 6, white, 2)
    save('aim/barH', c)
    c = Canvas(96, 96)
    c.ring(48, 48, 42, 6, white)
    save('aim/ring', c)


def hud_icons():
    # The video offer: a screen with a play mark.
    c = Canvas(64, 64)
    c.rect(5, 12, 59, 52, (0, 0, 0, 0.55), 8)
    c.rect(7, 14, 57, 50, vgrad(H('#3E8EEA'), H('#1C4E8A'), 14, 50), 7)
    c.poly([(26, 22), (44, 32), (26, 42)], (1, 1, 1, 0.95))
    save('ui/video', c)
    # Held back from fighting: a round no-entry mark over the pet's portrait.
    c = Canvas(32, 32)
    c.circle(16, 16, 14, (0, 0, 0, 0.5))
    c.circle(16, 16, 12, H('#D03A2A'))
    c.rect(8, 14, 24, 18, (1, 1, 1, 1), 1)
    save('ui/hold', c)
    # Combat power: a crossed pair of blades.
    c = Canvas(32, 32)
    for sx in (1, -1):
        x0 = 16 - 11 * sx
        c.line(x0, 27, 16 + 10 * sx, 5, 3.5, H('#D8DCE0'))
        c.line(x0 + 3 * sx, 22, x0 - 2 * sx, 27, 3, GOLD)
    save('ui/power', c)


def main():
    reward_icons()
    panel_tab()
    quality_frames()
    for r in rows('item'):
        item_icon(int(r['icon']), int(r['quality']))
    for r in rows('equip'):
        equip_icon(int(r['id']), int(r['div']))
    kinds = set()
    for r in rows('gun'):
        model, kind = int(r['modelId']), int(r['type'])
        kinds.add(kind)
        gun_icon(model, kind, 64, 'gun/%d' % model)
    for kind in sorted(kinds):
        gun_icon(kind * 100 + 1, kind, 64, 'rewardIcon/g%d' % kind)
    for model in sorted({int(r['modelID']) for r in rows('pet')}):
        pet_icon(model)
    for r in rows('petSkill'):
        pet_skill_icon(int(r['id']))
    head_icon(0, '#3A2A1A', '#E0B090')
    head_icon(97, '#1A1A1A', '#C89070')
    head_icon(99, '#8A4A2A', '#F0C8A0')
    for n in range(1, 10):
        npc_head(n)
    for r in rows('chapter'):
        chapter_icon(int(r['id']))
    chapter_marks()
    radar_icons()
    reticle_icons()
    hud_icons()


if __name__ == '__main__':
    main()
