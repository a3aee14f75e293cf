#!/usr/bin/env python3
"""Writes the 24 designer tables of Cryptwake into assets/data/NAME.txt.

Each table is TAB separated: a column-name row, a column-type row and a key row, then one
line per record. Column names and order come from columns.txt beside this script (the same
list the record kinds in src/data/Records.h follow). All names, texts and numbers here are
our own. Run from anywhere: python3 tools/tables/make_tables.py (--check: only report tables that
would change).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'assets', 'data'))

TYPE_NAMES = {'i': 'int', 'f': 'float', 's': 'string'}


def read_columns():
    tables = {}
    with open(os.path.join(HERE, 'columns.txt'), encoding='utf-8') as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            table = parts[1].rstrip(':')
            tables[table] = [tuple(c.split(':')) for c in parts[2:]]
    return tables


COLUMNS = read_columns()


def fmt(value):
    if isinstance(value, float):
        text = ('%.3f' % value).rstrip('0').rstrip('.')
        return text if text not in ('', '-0') else '0'
    return str(value)


def table_text(name, rows):
    cols = COLUMNS[name]
    lines = ['\t'.join(c for c, _ in cols),
             '\t'.join(TYPE_NAMES[t] for _, t in cols),
             '\t'.join('key' if c == 'id' else '' for c, _ in cols)]
    for row in rows:
        missing = [c for c, _ in cols if c not in row]
        extra = [k for k in row if k not in dict(cols)]
        if missing or extra:
            raise SystemExit('%s row %s: missing %s, unknown %s' % (name, row.get('id'), missing, extra))
        cells = []
        for c, t in cols:
            text = fmt(row[c])
            if '\t' in text or '\n' in text or '\r' in text:
                raise SystemExit('%s row %s column %s: a cell cannot hold a TAB or a line break' % (name, row['id'], c))
            cells.append(text)
        lines.append('\t'.join(cells))
    return '\n'.join(lines) + '\n'


def row(table_, **values):
    """A row with every column of the table: given values, else 0 / ""."""
    out = {}
    for c, t in COLUMNS[table_]:
        out[c] = values.pop(c, '' if t == 's' else 0)
    if values:
        raise SystemExit('%s: unknown columns %s' % (table_, sorted(values)))
    return out


TEXTS = {}  # local text id -> English


def text(tid, en):
    if tid in TEXTS and TEXTS[tid] != en:
        raise SystemExit('text %d given twice: %r and %r' % (tid, TEXTS[tid], en))
    TEXTS[tid] = en


# ---------------------------------------------------------------------------------------------
# Player levels: experience to leave a level and base health at it.

def levels():
    rows = []
    for lv in range(1, 41):
        exp = int(round((60 + 20 * lv) * 1.11 ** (lv - 1)))
        hp = int(round(120 + 30 * (lv - 1) + 0.6 * (lv - 1) ** 2))
        rows.append(row('level', id=lv, exp=exp, hp=hp))
    return rows


def gun_levels():
    return [row('gunLevel', id=lv, exp=int(100 * 1.3 ** (lv - 1))) for lv in range(1, 21)]


# ---------------------------------------------------------------------------------------------
# Guns. Class 1 pistols (one-handed rig), class 2 rifles (rifle rig, continuous fire),
# class 3 shotguns (shotgun rig, splash). Damage grows about 7 % per required player level,
# in step with the chapters' difficulty.

def tier(level):
    return 1.07 ** (level - 1)


GUNS = [
    # id, name, type, level, base min, base max, hit, dist, shots/s, description
    (101, 'Lantern Pistol', 1, 1, 8, 14, 0.90, 9, 2.2, 'A hunter\'s sidearm, light and trusty.'),
    (102, 'Gravewarden .38', 1, 5, 8, 14, 0.90, 9, 2.3, 'Issued to the night watch of the old cemeteries.'),
    (103, 'Ashen Revolver', 1, 10, 8.5, 14.5, 0.91, 10, 2.3, 'Its grip is blackened by a hundred pyres.'),
    (104, 'Hollowpoint Mk II', 1, 15, 8.5, 15, 0.91, 10, 2.4, 'Soft rounds that stop a walker in its tracks.'),
    (105, 'Sexton\'s Hand Cannon', 1, 20, 9, 16, 0.90, 10, 2.2, 'Loud enough to wake the dead, and then put them down.'),
    (106, 'Vesper Pistol', 1, 25, 9, 16, 0.92, 11, 2.4, 'Blessed at evening prayer, cleaned at dawn.'),
    (107, 'Nightjar Repeater', 1, 30, 9.5, 16.5, 0.92, 11, 2.5, 'Fires as fast as you can squeeze.'),
    (108, 'Cinder Magnum', 1, 35, 10, 18, 0.92, 11, 2.3, 'The last word in the deepest vaults.'),
    (201, 'Field Carbine', 2, 1, 3, 6, 0.82, 11, 6.0, 'Sprays lead in a steady stream. Hard to aim, easy to love.'),
    (202, 'Crypt Sweeper', 2, 6, 3, 6, 0.82, 11, 6.2, 'Made for narrow corridors full of teeth.'),
    (203, 'Rattler SMG', 2, 11, 3.2, 6.2, 0.83, 11, 6.5, 'Light frame, quick hands, short bursts.'),
    (204, 'Tombline Rifle', 2, 16, 3.3, 6.5, 0.84, 12, 6.4, 'Steady and accurate at the far end of a hall.'),
    (205, 'Barrow Breaker', 2, 21, 3.5, 6.8, 0.84, 12, 6.5, 'Heavy rounds for heavy bones.'),
    (206, 'Wakebane Assault', 2, 26, 3.6, 7, 0.85, 12, 6.6, 'Built by the hall smiths after the first wake.'),
    (207, 'Duskfall Rifle', 2, 31, 3.8, 7.2, 0.85, 12, 6.6, 'Its muzzle flash lights up a whole crypt.'),
    (208, 'Obsidian Storm', 2, 36, 4, 7.5, 0.86, 12, 6.8, 'A storm of glassy slugs.'),
    (251, 'Rotary Cannon', 2, 16, 2.6, 5.2, 0.76, 11, 11.0, 'Six spinning barrels. Spin it up and hold on.'),
    (252, 'Grave Gatling', 2, 32, 2.8, 5.6, 0.78, 11, 12.0, 'A rotary gun that never seems to run dry.'),
    (301, 'Pump Scattergun', 3, 3, 16, 26, 0.92, 7, 1.1, 'Point it at the crowd and pull.'),
    (302, 'Coffin Nail', 3, 8, 16, 27, 0.92, 7, 1.1, 'Close range, final range.'),
    (303, 'Bonecrusher', 3, 13, 17, 28, 0.93, 7, 1.1, 'Breaks ribcages and doors alike.'),
    (304, 'Twin Barrel Hound', 3, 18, 17, 29, 0.93, 8, 1.2, 'Two barrels, twice the bark.'),
    (305, 'Ossuary Slug', 3, 23, 18, 30, 0.93, 8, 1.1, 'Solid slugs that punch through a tomb guard.'),
    (306, 'Requiem Shotgun', 3, 28, 18, 31, 0.94, 8, 1.2, 'Plays the last song of many walkers.'),
    (307, 'Hellmouth Auto', 3, 33, 19, 32, 0.94, 8, 1.3, 'A self-loading shotgun with a terrible appetite.'),
    (308, 'Abyss Thunder', 3, 38, 20, 34, 0.94, 8, 1.2, 'Its roar echoes through every level of the dark.'),
]

# Special guns: fixed effects in `eft`, no random ones. Effect values are used as written.
SPECIAL_GUNS = [
    (141, 'Novice\'s Luck', 1, 4, 8, 14, 0.92, 10, 2.3, '112:1#12:20#13:20',
     'Found in the pocket of a very lucky beginner.'),
    (142, 'Viper\'s Kiss', 1, 12, 8.5, 15, 0.92, 10, 2.4, '104:1#1:6',
     'Its rounds are dipped in pit-viper venom.'),
    (143, 'Fortune\'s Edge', 1, 22, 9, 16, 0.92, 11, 2.4, '109:1#110:1#12:40#14:8',
     'Fate smiles on whoever carries it. So does the trader.'),
    (241, 'Stormcaller', 2, 18, 3.4, 6.6, 0.85, 12, 6.5, '105:1#21:4#5:10',
     'Sparks crawl along the barrel when it fires.'),
    (242, 'Blood Oath', 2, 26, 3.6, 7, 0.86, 12, 6.6, '111:1#1:10#4:15',
     'Sworn to drink from every wound it makes.'),
    (243, 'Deadeye', 2, 34, 3.9, 7.4, 0.90, 13, 6.6, '103:1#102:1#6:15#19:40',
     'It never misses what it was made to kill.'),
    (341, 'Frost Maw', 3, 15, 17, 29, 0.93, 8, 1.2, '106:1#20:5#101:1',
     'Its shells are packed with grave frost.'),
    (342, 'Night Reaper', 3, 30, 19, 31, 0.94, 8, 1.2, '107:1#24:6#108:1',
     'Darkness follows each blast.'),
    (343, 'Avenger', 3, 38, 20, 34, 0.95, 8, 1.3, '113:1#25:5#4:25',
     'For every hunter the tombs took.'),
]

DESIGN_ITEM = {1: 121, 2: 122, 3: 123}
HAND = {1: 1, 2: 2, 3: 3}
BORN = {1: (0, 0, 0), 2: (0, 0.04, 0.55), 3: (0, 0.05, 0.45)}


def gun_row(gid, name, gtype, level, bmin, bmax, hit, dist, spd, eft, desc, special):
    f = tier(level)
    mn, mx = round(bmin * f, 1), round(bmax * f, 1)
    bx, by, bz = BORN[gtype]
    price = int(round(150 * f * (2.5 if special else 1), -1))
    text(9000 + gid, desc)
    return row('gun', id=gid, modelId=gid, name=name, canSell=1, type=gtype, hand=HAND[gtype],
               description=desc, isSuper=1 if special else 0, level=level,
               minAtk=mn, maxAtk=mx, hit=hit, shotDist=dist, shotSpd=spd,
               dam=round((mn + mx) / 2, 1), stdDam=round((mn + mx) / 2 * spd, 1), endure=100.0,
               price=float(price), bornx=bx, borny=by, bornz=bz,
               upItemId=DESIGN_ITEM[gtype], upItemNum=1 + level // 10, bullet=1.0, eft=eft,
               hideArm=0, costEndure=0.1, grows=0.05, dmgPct=1.0)


def guns():
    rows = [gun_row(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], '', g[9], False) for g in GUNS]
    rows += [gun_row(*g, True) for g in SPECIAL_GUNS]
    rows.sort(key=lambda r: r['id'])
    return rows


# ---------------------------------------------------------------------------------------------
# Extra effects of guns and equipment. Slots: 1 head, 2 body, 3 weapon, 4 feet, 5 hand,
# 6 neck, 7 wrist. Values of percentage effects are in per cent; guns get them doubled
# unless max4 is exactly 1.

EFFECTS = [
    # id, name, text id, slots, quality, wA, wB, wC, min, max1, max2, max3, max4, description
    (1, 'Life steal', 1092, [3, 5, 6], 1, 30, 45, 30, 1, 2, 3, 4, 5, 'Heals you by part of the damage dealt.'),
    (2, 'Slow', 1093, [3], 1, 5, 5, 5, 2, 4, 6, 8, 10, 'Hit enemies feel heavier.'),
    (3, 'Stun', 1094, [3], 1, 5, 5, 5, 2, 4, 6, 8, 10, 'A hit may daze the target.'),
    (4, 'Attack', 1095, [3, 5, 6, 7], 0, 60, 60, 60, 2, 4, 6, 8, 10, 'Raises all damage.'),
    (5, 'Rate of fire', 1096, [3, 5, 7], 0, 40, 30, 40, 2, 4, 5, 6, 8, 'Fires faster.'),
    (6, 'Accuracy', 1105, [1, 5, 7], 0, 40, 45, 25, 2, 4, 5, 6, 8, 'Raises the hit chance.'),
    (7, 'Range', 1098, [1, 3], 0, 30, 30, 35, 3, 6, 9, 12, 15, 'Shots reach farther.'),
    (8, 'Damage reduction', 1099, [1, 2, 4], 0, 30, 30, 30, 1, 2, 3, 4, 5, 'Takes the edge off every blow.'),
    (9, 'Move speed', 1100, [4], 0, 30, 30, 30, 2, 4, 5, 6, 8, 'You walk faster.'),
    (10, 'Dodge', 1101, [2, 4], 1, 20, 20, 20, 1, 2, 2.5, 3, 4, 'A blow may miss you altogether.'),
    (11, 'Armour piercing', 1102, [3, 5], 1, 30, 30, 30, 2, 4, 6, 8, 10, 'Shots ignore part of the armour.'),
    (12, 'Coin gain', 1103, [6, 7], 0, 30, 30, 30, 5, 10, 15, 20, 25, 'Enemies drop more coins.'),
    (13, 'Experience gain', 1104, [1, 6], 0, 30, 30, 30, 5, 10, 15, 20, 25, 'Kills teach you more.'),
    (14, 'Critical chance', 1097, [3, 5, 6, 7], 1, 30, 30, 30, 1, 2, 3, 4, 5, 'More hits are critical.'),
    (15, 'Ammo saving', 1106, [2], 1, 5, 5, 5, 2, 4, 6, 8, 10, 'Uses fewer rounds.'),
    (16, 'Never wears', 1107, [2], 2, 3, 3, 3, 1, 1, 1, 1, 1, 'Never needs repairs.'),
    (17, 'Regeneration', 1108, [1, 2, 6], 0, 30, 30, 30, 5, 10, 15, 20, 25, 'Your wounds close faster.'),
    (18, 'Head-shot chance', 1109, [1, 7], 1, 10, 10, 10, 3, 6, 9, 12, 15, 'Shots find the head more often.'),
    (19, 'Head-shot damage', 1110, [1, 5, 7], 1, 30, 25, 30, 5, 10, 15, 20, 25, 'Head shots hurt more.'),
    (20, 'Frost', 1227, [3, 5], 2, 15, 12, 18, 1, 1.5, 2, 2.5, 3, 'Hits may freeze the target solid.'),
    (21, 'Lightning', 1245, [3, 7], 2, 15, 18, 12, 1, 1.5, 2, 2.5, 3, 'Hits may leap to a nearby enemy.'),
    (22, 'Fire', 1254, [3, 5], 2, 15, 12, 18, 1, 1.5, 2, 2.5, 3, 'Hits may set the target alight.'),
    (23, 'Low threat', 1270, [2, 4, 6], 0, 20, 20, 20, 5, 8, 11, 14, 20, 'Enemies lose interest in you sooner.'),
    (24, 'Darkness', 1261, [3, 6], 2, 12, 12, 12, 1, 1.5, 2, 2.5, 3, 'A hit may deal double damage.'),
    (25, 'Blast fire', 1291, [3, 7], 3, 10, 10, 10, 1, 1.5, 2, 2.5, 3, 'A hit may burst into flames around the target.'),
    (101, 'Crippling shots', 1204, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Head shots slow the enemy down.'),
    (102, 'Slaughter', 1233, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Made for killing crowds.'),
    (103, 'Precision', 1234, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Every shot goes where it is meant to.'),
    (104, 'Deadly poison', 1250, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Hits poison the target.'),
    (105, 'Thunder', 1268, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'The roar of a storm in every shot.'),
    (106, 'Glacier', 1269, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Cold as the deepest vault.'),
    (107, 'Eclipse', 1271, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Swallows the light around it.'),
    (108, 'Death', 1273, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'It has ended many unlives.'),
    (109, 'Fate', 1274, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Luck bends around it.'),
    (110, 'Greed', 1285, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Coins seem to find their way to it.'),
    (111, 'Bloodlust', 1288, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'It thirsts.'),
    (112, 'Beginner\'s luck', 1290, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'Fortune favours the new.'),
    (113, 'Revenge', 1292, [], 5, 0, 0, 0, 1, 1, 1, 1, 1, 'For every hunter the tombs took.'),
]


def gun_effects():
    rows = []
    for (eid, name, tid, slots, q, wa, wb, wc, mn, m1, m2, m3, m4, des) in EFFECTS:
        text(tid, name)
        values = dict(id=eid, name=name, des=des, quality=q, weightA=wa, weightB=wb, weightC=wc,
                      min=int(mn), max1=float(m1), max2=float(m2), max3=float(m3), max4=float(m4),
                      delay=0.0, icon=eid)
        for s in range(1, 8):
            values['c%d' % s] = 1 if s in slots else 0
        rows.append(row('gunEft', **values))
    return rows


# ---------------------------------------------------------------------------------------------
# Enemies. `div` is the creature kind: 0 and 1 walkers, 2 serpents and spiders, 3 rats,
# 4 panthers, 5 ghouls, 6 raptors, 7 big cats and hounds.

ENEMIES = [
    # id, name, div, atkMode, hp, atk, def, evd, atkDist, walk, run, scope, money, exp, cry, density, poisonAtk, poisonRate, description
    (1, 'Bloated Walker', 0, 0, 70, 9, 2, 0.02, 1.4, 0.4, 2.2, 7, 6, 6, 10, 1.0, 0, 0, 'Slow, swollen and hard to put down.'),
    (2, 'Lean Walker', 0, 0, 45, 8, 1, 0.06, 1.3, 0.6, 3.4, 8, 5, 5, 10, 1.2, 0, 0, 'All bones and hunger.'),
    (3, 'Wailing Bride', 1, 0, 50, 8, 1, 0.05, 1.3, 0.5, 3.0, 8, 5, 5, 10, 1.0, 0, 0, 'Still wears her veil. Still screams.'),
    (4, 'Tomb Guard', 1, 0, 95, 12, 4, 0.04, 1.5, 0.4, 2.6, 8, 8, 8, 12, 0.9, 0, 0, 'A soldier buried in his armour.'),
    (5, 'Ghoul', 5, 0, 60, 12, 2, 0.10, 1.4, 0.7, 3.8, 9, 7, 7, 12, 1.0, 3, 15, 'Its claws carry grave rot.'),
    (6, 'Crypt Horror', 0, 0, 120, 15, 5, 0.05, 1.6, 0.5, 3.0, 9, 10, 10, 12, 0.8, 2, 10, 'Several bodies that became one.'),
    (7, 'Cave Spider', 2, 1, 30, 6, 0, 0.08, 5.0, 0.6, 2.8, 8, 4, 4, 9, 1.3, 3, 20, 'Spits venom from the ceiling.'),
    (8, 'Tomb Rat', 3, 0, 22, 5, 0, 0.12, 1.1, 0.8, 4.0, 7, 3, 3, 8, 1.5, 2, 10, 'Never alone. Never.'),
    (10, 'Grave Panther', 4, 0, 65, 13, 2, 0.15, 1.5, 0.9, 4.6, 10, 8, 8, 14, 0.7, 0, 0, 'Hunts among the headstones.'),
    (11, 'Bone Raptor', 6, 0, 70, 14, 3, 0.12, 1.6, 0.8, 4.4, 10, 8, 8, 14, 0.8, 0, 0, 'A skeleton that forgot it died.'),
    (12, 'Sabre Cat', 7, 0, 90, 16, 3, 0.12, 1.6, 0.8, 4.4, 10, 9, 9, 14, 0.7, 0, 0, 'Fangs as long as daggers.'),
    (13, 'Crypt Stalker', 4, 0, 110, 18, 5, 0.15, 1.7, 0.8, 4.4, 11, 11, 11, 14, 0.7, 0, 0, 'Follows you from the shadows.'),
    (20, 'Pit Viper', 2, 1, 40, 9, 1, 0.10, 5.5, 0.5, 3.0, 9, 5, 5, 10, 1.0, 4, 25, 'Spits from the dark pits.'),
    (21, 'Barrow Hound', 7, 0, 55, 12, 2, 0.10, 1.4, 0.9, 4.8, 10, 6, 6, 14, 1.1, 0, 0, 'Guards the barrows in packs.'),
]

# Boss kinds: the boss of chapter c is record 100 + c, using kind ((c - 1) % 8) + 1 and its
# model number.
BOSS_KINDS = [
    # model, name, div, atkMode, hp, atk, def, atkDist, run, description
    (1, 'Giant Walker', 0, 0, 700, 18, 4, 2.0, 2.6, 'A walker the size of a barn door.'),
    (2, 'Broodmother', 2, 1, 520, 14, 3, 6.0, 2.8, 'Every spider in the crypt is her child.'),
    (3, 'Rat King', 3, 0, 560, 16, 3, 1.8, 3.6, 'A tangle of rats with one will.'),
    (4, 'Ghoul Lord', 5, 0, 680, 20, 5, 2.0, 3.4, 'It rules the ghouls and eats their leftovers.'),
    (5, 'Shadow Panther', 4, 0, 620, 22, 4, 2.0, 4.4, 'You only see it when it wants you to.'),
    (6, 'Raptor Matriarch', 6, 0, 660, 22, 5, 2.0, 4.2, 'The oldest bones in the cave.'),
    (7, 'Pale Tiger', 7, 0, 720, 24, 5, 2.0, 4.2, 'White as bone, silent as snow.'),
    (8, 'Tomb Colossus', 1, 0, 900, 26, 8, 2.4, 2.4, 'The first king, walking again.'),
]
BOSS_PLACES = ['of the Ossuary', 'of the Sunken Hall', 'of the Black Well', 'of the Ash Vault',
               'of the Deep Tombs']


# Experience per kill is scaled so that a player who clears each chapter once keeps pace with
# the chapters' enemy levels (about 60 to 90 kills per player level in the middle chapters).
EXP_SCALE = 2


def _enemy(eid, name, div, mode, hp, atk, df, evd, dist, walk, run, scope, money, exp, cry,
           density, patk, prate, desc, level, model, first, fq, chest):
    exp = exp * EXP_SCALE
    values = dict(id=eid, name=name, model=model if model is not None else eid, type=1 if level else 0,
                  description=desc, div=div, cryRange=float(cry), level=level, posionAtk=patk,
                  posionRate=prate, dentisy=float(density), hp=float(hp), atk=float(atk), atkMode=mode,
                  evd=float(evd), atkDist=float(dist), walkSpeed=float(walk), runSpeed=float(run),
                  scope=float(scope), money=float(money), moneyDrop=0.15, exp=float(exp), first=first,
                  fq=fq, chestLevel=chest)
    values['def'] = float(df)
    return row('enemy', **values)


def chapter_level(c):
    return c


def enemies():
    rows = []
    for e in ENEMIES:
        eid, name = e[0], e[1]
        text(7000 + eid, name)
        rows.append(_enemy(*e, level=0, model=None, first=0, fq=0, chest=1))
    for c in range(1, 41):
        model, kind, div, mode, hp, atk, df, dist, run, desc = BOSS_KINDS[(c - 1) % 8]
        place = BOSS_PLACES[(c - 1) // 8]
        name = kind + ' ' + place
        bid = 100 + c
        text(7000 + bid, name)
        rows.append(_enemy(bid, name, div, mode, hp, atk, df, 0.05, dist, 0.6, run, 12, 60, 60,
                           30, 1.0, 4 if mode == 1 else 0, 30 if mode == 1 else 0, desc,
                           level=chapter_level(c), model=model, first=1, fq=1, chest=2))
    return rows


# ---------------------------------------------------------------------------------------------
# Chapters: 40 steps on 4 pages of 10. Steps 1, 2, 3 and 6 have their own scenes and one
# floor; the others have one or two floors of random tomb scenes.

CHAPTER_NAMES = [
    'The Lantern Gate', 'Widow\'s Orchard', 'The Chapel Crypt', 'Rat Tunnels', 'The Silent Barrow',
    'Moonlit Graves', 'The Bone Stair', 'Hollow Chapel', 'The Weeping Vault', 'Warden\'s Rest',
    'The Sunken Nave', 'Flooded Catacombs', 'The Drowned Choir', 'Mire of Bones', 'The Black Font',
    'Pilgrims\' Ossuary', 'The Rotting Hall', 'Serpent Wells', 'The Green Tombs', 'Abbot\'s Sepulchre',
    'The Bone Caverns', 'Raptor Hollow', 'The Ember Pits', 'Ash Galleries', 'The Howling Dens',
    'Tiger\'s Crypt', 'The Marrow Deep', 'Crawling Halls', 'The Grey Barrow', 'The Cinder Throne',
    'The Abyssal Stair', 'Vault of Echoes', 'The Sleepless Court', 'Crown of Thorns', 'The Last Seal',
    'Halls of the First King', 'The Starless Deep', 'The Iron Coffins', 'The Wake\'s Heart',
    'The Cradle of Ash',
]
PAGE_TITLES = ['The Barrow Fields', 'The Sunken Crypts', 'The Bone Caverns', 'The Abyssal Vaults']
FIXED_SCENE_CHAPTERS = {1, 2, 3, 6}


def equip_rank(c):
    return (c - 1) // 4 + 1


def chapter_drops(c):
    """Rank of equipment per slot 1..7 that enemies of chapter c can drop (0: none)."""
    rank = equip_rank(c)
    drops = []
    for slot in range(1, 8):
        # Every chapter drops four or five slot kinds, turning with the step.
        drops.append(rank if (slot + c) % 7 not in (0, 3) else 0)
    return drops


def chapters():
    rows = []
    for c in range(1, 41):
        cid, step = (c - 1) // 10 + 1, (c - 1) % 10 + 1
        deep = 1 if c in FIXED_SCENE_CHAPTERS or c % 2 == 1 else 2
        black = 2 if c in (2, 6) else (3 if c % 5 == 0 else 1)
        name_id = 10100 + c
        text(name_id, CHAPTER_NAMES[c - 1])
        values = dict(id=c, cid=cid, step=step, name=name_id, deep=deep, black=black,
                      level=chapter_level(c), DESC=CHAPTER_NAMES[c - 1], boss=100 + c,
                      hardp=round(1.065 ** (c - 1), 2), hardP1=round(1.05 ** (c - 1), 2))
        for slot, rank in enumerate(chapter_drops(c), start=1):
            values['drop%d' % slot] = rank
        rows.append(row('chapter', **values))
    for page, title in enumerate(PAGE_TITLES, start=1):
        text(10000 + page, title)
    return rows


# ---------------------------------------------------------------------------------------------
# Equipment: one record per slot and rank; rank r needs player level 4 (r - 1) + 1.
# Percentage stats: atk, hit, crit, speed. Flat stats: def, hp, rec.

SLOTS = {
    1: ('Helm', ['Leather Cap', 'Watchman\'s Hood', 'Iron Sallet', 'Gravewarden Helm', 'Bone Crown',
                 'Ashen Visor', 'Wakebane Helm', 'Duskplate Helm', 'Obsidian Helm', 'Crown of the Deep']),
    2: ('Armour', ['Padded Coat', 'Hunter\'s Jerkin', 'Chain Vest', 'Gravewarden Mail', 'Bone Cuirass',
                   'Ashen Plate', 'Wakebane Armour', 'Duskplate Armour', 'Obsidian Plate', 'Mantle of the Deep']),
    3: ('Blade', ['Rusty Knife', 'Hunting Knife', 'Iron Dirk', 'Gravewarden Blade', 'Bone Saber',
                  'Ashen Sword', 'Wakebane Blade', 'Duskfall Edge', 'Obsidian Fang', 'Blade of the Deep']),
    4: ('Boots', ['Worn Boots', 'Tracker\'s Boots', 'Iron-shod Boots', 'Gravewarden Greaves', 'Bone Striders',
                  'Ashen Treads', 'Wakebane Boots', 'Duskplate Greaves', 'Obsidian Striders', 'Steps of the Deep']),
    5: ('Gloves', ['Cloth Gloves', 'Trigger Gloves', 'Iron Gauntlets', 'Gravewarden Grips', 'Bone Knuckles',
                   'Ashen Gauntlets', 'Wakebane Grips', 'Duskplate Fists', 'Obsidian Claws', 'Hands of the Deep']),
    6: ('Amulet', ['Tin Pendant', 'Lucky Tooth', 'Silver Locket', 'Warden\'s Seal', 'Bone Talisman',
                   'Ember Amulet', 'Wakebane Sigil', 'Dusk Pendant', 'Obsidian Eye', 'Heart of the Deep']),
    7: ('Bracer', ['Leather Band', 'Archer\'s Bracer', 'Iron Bracer', 'Gravewarden Cuff', 'Bone Bangle',
                   'Ashen Bracer', 'Wakebane Cuff', 'Dusk Bracer', 'Obsidian Band', 'Bracer of the Deep']),
}


def equip_stats(slot, r):
    s = dict(atk=0, hit=0, crit=0, speed=0, hp=0, rec=0)
    s['def'] = 0
    if slot == 1:
        s['def'], s['hp'] = 2 + 2 * r, 10 + 15 * r
    elif slot == 2:
        s['def'], s['hp'] = 3 + 3 * r, 20 + 25 * r
    elif slot == 3:
        s['atk'], s['crit'] = 3 + 2 * r, 1 + r // 3
    elif slot == 4:
        s['speed'], s['def'] = 2 + r // 2, 1 + r
    elif slot == 5:
        s['hit'], s['atk'] = 2 + r // 2, 1 + r
    elif slot == 6:
        s['rec'], s['hp'], s['crit'] = 2 + r, 10 + 10 * r, 1 + r // 4
    elif slot == 7:
        s['hit'], s['crit'] = 1 + r // 2, 2 + r // 2
    return s


def equip_coin_price(rank):
    return int(round(60 * 1.35 ** (rank - 1), -1))


def equip_id(slot, rank):
    return slot * 100 + rank


def equipment():
    rows = []
    for slot, (_, names) in SLOTS.items():
        for r in range(1, 11):
            eid = equip_id(slot, r)
            name = names[r - 1]
            text(11000 + eid, name)
            level = 4 * (r - 1) + 1
            # A piece sells for price x 1.2 x 1.08^level times a quality factor; keeping that at
            # about half the shop's coin price means no quality sells for more than it costs.
            price = max(1, int(round(0.5 * equip_coin_price(r) / 1.08 ** level)))
            values = dict(id=eid, name=name, price=price, rank=r, level=level, div=slot)
            values.update(equip_stats(slot, r))
            rows.append(row('equip', **values))
    return rows


# ---------------------------------------------------------------------------------------------
# Pets and their skills.

PET_SKILLS = [
    # id, name, kind, description
    (1, 'Blood Bite', 'passive', 'Bites heal the pet by part of their damage.'),
    (2, 'Guardian', 'passive', 'Attacks enemies near you even when nobody is fighting.'),
    (3, 'Nimble', 'passive', 'Dodges one blow in ten.'),
    (4, 'Thick Hide', 'passive', 'Defence +10%.'),
    (5, 'Keen Eye', 'passive', 'Critical chance +5%.'),
    (6, 'Taunt', 'timed', 'Every 4 seconds draws enemies onto the pet.'),
    (7, 'Sharp Fangs', 'passive', 'Maximum attack +10%.'),
    (8, 'Quick Healing', 'passive', 'The pet regains health sooner.'),
    (9, 'Sprint', 'passive', 'Speed +30%.'),
    (10, 'Soothing Lick', 'timed', 'Every 10 seconds heals you and the pet and cures poison.'),
    (11, 'Triple Spit', 'passive', 'Spits at up to two more enemies at once.'),
    (12, 'Venom Fang', 'passive', 'Bites poison the enemy.'),
    (13, 'Toxic Saliva', 'passive', 'Bites poison the enemy.'),
    (14, 'Crippling Bite', 'passive', 'Each bite weakens the enemy\'s attack, defence and speed.'),
    (15, 'Hamstring', 'passive', 'Bites slow the enemy down.'),
    (16, 'Menace', 'passive', 'Enemies hate the pet 40% more.'),
    (17, 'Pack Leader', 'passive', 'Pet speed +10% and your speed +10%.'),
    (18, 'Whirl Bite', 'timed', 'Every 5 seconds a bite hits every enemy around.'),
    (19, 'Devour', 'passive', 'Killing an enemy heals the pet by 5%.'),
    (20, 'Roar', 'timed', 'Every 10 seconds a roar hurts and may stun nearby enemies.'),
    (22, 'Rend', 'timed', 'Every second tears a share of health from enemies around.'),
]

PETS = [
    # id, name, type, atkMode, level, hp, atk_min, atk_max, def, crit, atkDist, walk, run, skills, sk, sellable, title, poisonAtk, poisonRate
    (1, 'Grey Wolf', 1, 0, 1, 260, 6, 10, 2, 0.05, 1.6, 0.6, 4.2, '1,3,5,9,15,16', (5, 9, 16), 1, 'Loyal Runner', 0, 0),
    (2, 'Tiger Cub', 2, 0, 1, 280, 6, 11, 2, 0.06, 1.6, 0.6, 4.0, '4,5,7,8,10,17,19', (7, 8, 17), 1, 'Little Stripes', 0, 0),
    (3, 'Marsh Viper', 3, 1, 4, 220, 7, 12, 1, 0.05, 5.0, 0.5, 3.6, '3,11,12,13,15,16', (12, 11, 13), 1, 'Pit Lurker', 3, 30),
    (4, 'Dune Raptor', 4, 0, 6, 320, 8, 14, 3, 0.06, 1.7, 0.7, 4.6, '1,5,9,14,15,18', (14, 15, 18), 1, 'Sand Stalker', 0, 0),
    (5, 'Spotted Leopard', 5, 0, 9, 340, 9, 15, 3, 0.10, 1.7, 0.7, 4.8, '3,5,7,9,17,19', (5, 9, 19), 1, 'Tree Shadow', 0, 0),
    (6, 'Young Rex', 6, 0, 12, 480, 10, 17, 5, 0.05, 1.9, 0.6, 4.0, '4,6,7,16,18,20', (4, 6, 20), 1, 'Tiny Tyrant', 0, 0),
    (7, 'Horned Rex', 6, 0, 20, 620, 13, 22, 7, 0.06, 2.0, 0.6, 4.2, '2,4,6,14,16,20,22', (6, 20, 22), 1, 'Crypt Crusher', 0, 0),
    (101, 'White Tiger', 2, 0, 16, 520, 12, 20, 5, 0.10, 1.8, 0.7, 4.6, '1,7,8,10,17,19,22', (7, 10, 22), 1, 'Snow Ghost', 0, 0),
    (102, 'Shadow Leopard', 5, 0, 24, 600, 14, 24, 6, 0.14, 1.8, 0.7, 5.0, '3,5,9,12,14,17,19', (5, 12, 19), 1, 'Night Claw', 2, 25),
    (103, 'Crested Raptor', 4, 0, 28, 700, 16, 26, 7, 0.08, 1.8, 0.7, 4.8, '1,2,14,15,18,20', (2, 15, 18), 1, 'Cave Runner', 0, 0),
    (104, 'Cave Spitter', 3, 1, 32, 760, 17, 28, 6, 0.08, 6.0, 0.5, 3.8, '2,6,11,12,13,16', (11, 12, 13), 1, 'Great Spitter', 4, 40),
    (105, 'Dire Wolf', 1, 0, 36, 880, 19, 31, 9, 0.10, 1.8, 0.7, 4.8, '1,2,6,8,10,16,18,20,22', (8, 18, 22), 1, 'Pack Alpha', 0, 0),
]


def pet_skills():
    rows = []
    for sid, name, kind, desc in PET_SKILLS:
        text(4200 + sid, name)
        text(4300 + sid, desc)
        rows.append(row('petSkill', id=sid, name=name, d=kind, desc=desc))
    return rows


def pets():
    rows = []
    for (pid, name, ptype, mode, level, hp, amin, amax, df, crit, dist, walk, run, skills, sk,
         sellable, title, patk, prate) in PETS:
        text(4000 + pid, name)
        rows.append(row('pet', id=pid, name=name, skills=skills, Sell=1, sort=pid, modelID=pid,
                        lifeNum=1, canSell=sellable, title=title, type=ptype, level=level, glass='',
                        hp=float(hp), atk_min=float(amin), atk_max=float(amax), **{'def': float(df)},
                        posionAtk=patk, posionRate=prate, atkMode=mode, crit=crit, hate=1.0,
                        atkDist=dist, walkSpeed=walk, runSpeed=run, sk1=sk[0], sk2=sk[1], sk3=sk[2],
                        skill1LV=level, skill2LV=level, skill3LV=level + 1))
    return rows


# ---------------------------------------------------------------------------------------------
# Items. Classes: 0 currencies, 1 ammunition, 2 consumables, 3 materials and designs,
# 4 story finds, 5 maps and passes, 6 charms (gaining one recomputes the player's stats).

ITEMS = [
    # id, name, type, subType, level, pile, useAble, price, quality, description
    (1, 'Diamonds', 0, 1, 1, 99999999, 0, 0, 3, 'The hall\'s most precious currency.'),
    (2, 'Experience', 0, 2, 1, 99999999, 0, 0, 1, 'Lessons learned the hard way.'),
    (3, 'Coins', 0, 3, 1, 99999999, 0, 0, 0, 'Old coins dug out of older graves.'),
    (4, 'Jade Shard', 0, 4, 1, 9999, 0, 0, 2, 'The trader takes these instead of coins.'),
    (101, 'Pistol Rounds', 1, 1, 1, 99999, 0, 0, 0, 'Ammunition for pistols.'),
    (102, 'Rifle Rounds', 1, 2, 1, 99999, 0, 0, 0, 'Ammunition for rifles.'),
    (103, 'Shotgun Shells', 1, 3, 1, 99999, 0, 0, 0, 'Ammunition for shotguns.'),
    (111, 'Iron', 3, 1, 1, 999, 0, 10, 0, 'A bar of plain iron.'),
    (112, 'Steel', 3, 2, 1, 999, 0, 30, 1, 'Well-tempered steel.'),
    (113, 'Alloy', 3, 3, 1, 999, 0, 80, 2, 'A light alloy the hall smiths prize.'),
    (121, 'Pistol Design', 3, 4, 1, 99, 0, 150, 2, 'Plans for a better pistol.'),
    (122, 'Rifle Design', 3, 5, 1, 99, 0, 150, 2, 'Plans for a better rifle.'),
    (123, 'Shotgun Design', 3, 6, 1, 99, 0, 150, 2, 'Plans for a better shotgun.'),
    (201, 'Bandage', 2, 1, 1, 99, 1, 5, 0, 'Clean linen for a dirty wound.'),
    (202, 'Healing Tonic', 2, 2, 1, 99, 1, 10, 1, 'Bitter, but it works.'),
    (203, 'Smelling Salts', 2, 3, 1, 99, 1, 8, 0, 'Wakes you up when the dark gets heavy.'),
    (204, 'Sealed Flask', 2, 4, 5, 99, 1, 20, 1, 'Something still sloshes inside.'),
    (205, 'Old Ration Pack', 2, 5, 1, 99, 1, 5, 0, 'Still sealed, somehow.'),
    (306, 'Vault Key', 4, 1, 1, 1, 0, 0, 3, 'Opens a door deep below the hall.'),
    (310, 'Everburning Lantern', 4, 2, 1, 1, 0, 0, 3, 'It never goes out.'),
    (401, 'Warm Idol', 4, 3, 1, 9, 0, 0, 2, 'A small stone idol, warm to the touch.'),
    (601, 'Hunter\'s Charm', 6, 1, 5, 1, 1, 200, 3, 'A charm worn by the first hunters of the hall.'),
    (602, 'Charm of Iron', 6, 2, 10, 1, 1, 300, 3, 'Hardens the skin.'),
    (603, 'Charm of Haste', 6, 3, 15, 1, 1, 300, 3, 'Quickens the step.'),
    (905, 'Stone of Life', 2, 6, 1, 999, 0, 50, 3, 'Brings you or your pet back from death.'),
    (906, 'Life Catalyst', 2, 7, 1, 999, 0, 40, 2, 'Speeds up a pet\'s recovery.'),
    (907, 'Summoning Jewels', 2, 8, 1, 999, 0, 60, 3, 'Calls a new companion from the wild.'),
    (911, 'Map Piece', 5, 1, 1, 999, 2, 20, 1, 'Ten of them make a treasure map.'),
    (917, 'Cave Pass', 5, 2, 1, 99, 0, 0, 2, 'Lets you into the ghost\'s cave once more.'),
]


def items():
    rows = []
    for iid, name, itype, sub, level, pile, use, price, q, desc in ITEMS:
        text(5000 + iid, name)
        text(6000 + iid, desc)
        rows.append(row('item', id=iid, name=name, prefeb=iid, type=itype, subType=sub, level=level,
                        p0=0, pile=pile, useAble=use, price=price, desc=desc, desc1='', icon=iid,
                        quality=q))
    return rows


# ---------------------------------------------------------------------------------------------
# Shops.

def goods():
    # itemId, tab, count, maxTimes, value, moneyType, inc, freeTime
    offers = [
        # The hall shop: diamonds (1). Its other currency, blood gems, is item 2, which the game
        # turns into experience when gained, so no stack of it can ever pay: no offer uses it.
        (905, 1, 1, 20, 10, 1, 1.2, 2), (906, 1, 1, 20, 8, 1, 1.2, 2), (907, 1, 1, 10, 20, 1, 1.3, 1),
        (911, 2, 2, 30, 5, 1, 0, 0), (113, 2, 5, 20, 6, 1, 1.1, 3), (4, 2, 10, 10, 10, 1, 0, 0),
        (121, 3, 1, 10, 15, 1, 1.2, 1), (122, 3, 1, 10, 15, 1, 1.2, 1), (123, 3, 1, 10, 15, 1, 1.2, 1),
        (601, 4, 1, 1, 60, 1, 0, 0), (602, 4, 1, 1, 80, 1, 0, 0), (603, 4, 1, 1, 80, 1, 0, 0),
        (917, 4, 1, 5, 30, 1, 1.5, 0),
        # The trader's shop: coins (0) and jade shards (3).
        (201, 1, 5, 50, 40, 0, 0, 0), (202, 1, 3, 50, 90, 0, 1.05, 10), (205, 1, 5, 50, 30, 0, 0, 0),
        (905, 1, 1, 5, 20, 3, 1.5, 1), (111, 2, 10, 99, 80, 0, 0, 0), (112, 2, 5, 50, 200, 0, 1.05, 5),
        (113, 2, 2, 20, 30, 3, 1.2, 2), (121, 3, 1, 5, 1500, 0, 1.5, 0), (122, 3, 1, 5, 1500, 0, 1.5, 0),
        (123, 3, 1, 5, 1500, 0, 1.5, 0), (911, 4, 1, 20, 15, 3, 1.1, 4), (906, 4, 1, 10, 25, 3, 1.2, 2),
    ]
    rows = []
    for n, (item, tab, count, times, value, money, inc, free) in enumerate(offers, start=1):
        rows.append(row('goods', id=n, itemId=item, div=tab, count=count, maxTimes=times, value=value,
                        moneyType=money, desc='', inc=float(inc), rec=0, freeTime=free))
    # One retired offer, kept in the table but never listed.
    rows.append(row('goods', id=len(rows) + 1, itemId=907, div=1, count=5, maxTimes=1, value=80,
                    moneyType=1, desc='retired bundle', inc=0.0, rec=1, freeTime=0))
    return rows


def gun_shop():
    rows = []
    entry = 0

    def add(item, lo, hi, div, coin, diamond, level):
        nonlocal entry
        entry += 1
        rows.append(row('gunShop', id=entry, itemId=item, chapterMin=lo, chapterMax=hi, div=div,
                        coin=coin, diamond=diamond, level=level, param=1.0))

    # Guns: a gun is offered from the chapter whose level first reaches its own, for a while.
    for g in GUNS + SPECIAL_GUNS:
        gid, level, special = g[0], g[3], len(g) == 11
        lo = max(1, level - 2)
        hi = 99 if level >= 30 else lo + 14
        coin = int(round(200 * tier(level), -1))
        diamond = int(round(8 + level * 0.8))
        if special:
            coin, diamond = 0, diamond * 3
        add(gid, lo, hi, 1, coin, diamond, level)
    # Pets.
    for p in PETS:
        pid, level = p[0], p[4]
        lo = max(1, level - 2)
        add(pid, lo, 99 if level >= 28 else lo + 16, 2, int(round(300 * 1.07 ** (level - 1), -1)),
            int(round(10 + level)), level)
    # Equipment: each rank from its first chapter to a few chapters past its last.
    for r in range(1, 11):
        lo = 4 * (r - 1) + 1
        hi = 99 if r == 10 else lo + 7
        for slot in range(1, 8):
            add(equip_id(slot, r), lo, hi, 3, equip_coin_price(r), 5 + 2 * r, lo)
    return rows


def gamble():
    # name, prize item, count, weight (per cent shown on the slot), frame quality
    slots = [
        ('A purse of coins', 3, 500, 20, 0), ('A lesson', 2, 50, 20, 1), ('A few diamonds', 1, 5, 12, 3),
        ('Stone of Life', 905, 1, 8, 3), ('Jade shards', 4, 3, 10, 2), ('Iron', 111, 5, 10, 0),
        ('Steel', 112, 3, 8, 1), ('Map pieces', 911, 2, 6, 1), ('Life Catalyst', 906, 1, 4, 2),
        ('The jackpot', 1, 50, 2, 4),
    ]
    return [row('gamele', id=n, name=name, des='', type=item, num=num, chance=test * 10, test=test,
                color=color) for n, (name, item, num, test, color) in enumerate(slots, start=1)]


# ---------------------------------------------------------------------------------------------
# Talents (`point`), sound volumes and the tables nothing reads yet.

TALENTS = [
    # name, description with S%, max, values for steps 1..10
    ('Firepower', 'Damage +S%.', 10, [2, 4, 6, 8, 10, 12, 14, 16, 18, 20]),
    ('Vitality', 'Maximum health +S%.', 10, [3, 6, 9, 12, 15, 18, 21, 24, 27, 30]),
    ('Toughness', 'Damage taken -S%.', 5, [2, 4, 6, 8, 10, 0, 0, 0, 0, 0]),
    ('Swiftness', 'Move speed +S%.', 5, [2, 4, 6, 8, 10, 0, 0, 0, 0, 0]),
    ('Steady Hand', 'Hit chance +S% when unarmed.', 5, [5, 10, 15, 20, 25, 0, 0, 0, 0, 0]),
    ('Scavenger', 'Every coin pile gives S% more coins.', 10, [1, 2, 3, 4, 5, 6, 8, 10, 12, 15]),
    ('Executioner', 'Critical damage +S%.', 10, [5, 10, 15, 20, 25, 30, 35, 40, 45, 50]),
    ('Venom Rounds', 'S% chance that a shot poisons.', 5, [2, 4, 6, 8, 10, 0, 0, 0, 0, 0]),
    ('Scholar', 'Experience +S%.', 10, [3, 6, 9, 12, 15, 18, 21, 24, 27, 30]),
]


def points():
    rows = []
    for n, (name, desc, mx, values) in enumerate(TALENTS, start=1):
        text(8000 + n, name)
        text(8100 + n, desc)
        v = {'p%d' % (k + 1): values[k] for k in range(10)}
        rows.append(row('point', id=n, name=name, desc=desc, max=mx, **v))
    return rows


SOUND_NAMES = [
    ('gun1', 0.8), ('gun2', 0.6), ('gun3', 0.9), ('bgHall', 0.4), ('dead', 0.8), ('tigerCry', 0.9),
    ('button', 0.6), ('tomb1', 0.7), ('tomb2', 0.7), ('pickUp', 0.7), ('actorDead', 0.9),
    ('success', 0.7), ('mouseCry', 0.5), ('zombieDead', 0.8), ('zombieIdle', 0.7), ('bossCry', 0.8),
    ('zombieAttack1', 0.8), ('zombieAttack2', 0.8), ('zombieAttack3', 0.8), ('wolfCry', 0.8),
    ('raptorCry', 0.8), ('snakeCry', 0.6), ('raptorCry1', 0.8), ('raptorCry2', 0.8),
    ('actorDeadFemale', 0.9), ('leopardCry1', 0.8), ('leopardCry2', 0.8), ('tigerCry2', 0.9),
    ('tigerCry3', 0.9), ('openBox', 0.8), ('unlock', 0.7), ('gatlingGun', 0.7), ('trexCry', 1.0),
    ('trexCry1', 1.0), ('trexCry2', 1.0), ('bgMain', 0.5), ('breathMan', 0.4), ('breathWoman', 0.4),
    ('helloF1', 1.0), ('helloM1', 1.0), ('helloM2', 1.0), ('helloM3', 1.0), ('helloMUd1', 1.0),
    ('helloF2', 1.0), ('hurt0', 0.8), ('hurt1', 0.8),
]


def sounds():
    rows = [row('sound', id=n + 1, name=name, skills=vol) for n, (name, vol) in enumerate(SOUND_NAMES)]
    for n, (name, vol) in enumerate([('envBird', 0.45), ('envNight', 0.45), ('envRain', 0.4),
                                     ('envMainBG', 0.35)]):
        rows.append(row('sound', id=101 + n, name=name, skills=vol))
    return rows


def achievements():
    goals = [('Kill 100 enemies.', 1, 100, 1, 50), ('Kill 1000 enemies.', 1, 1000, 1, 200),
             ('Clear chapter 10.', 2, 10, 1, 100), ('Clear chapter 20.', 2, 20, 1, 200),
             ('Clear chapter 40.', 2, 40, 1, 500), ('Reach level 10.', 3, 10, 3, 2000),
             ('Reach level 20.', 3, 20, 3, 5000), ('Own 5 pets.', 4, 5, 905, 3),
             ('Own 10 guns.', 5, 10, 911, 10), ('Open 20 chests.', 6, 20, 4, 20)]
    return [row('achievement', id=n, condition=cond, obj=obj, time=0, rewardType=1, rewardID=rid,
                rewardValue=val, quality=min(4, n // 3), rec=0, desc=desc)
            for n, (desc, cond, obj, rid, val) in enumerate(goals, start=1)]


def talent_tree():
    return [row('talentTree', id=1, g1=1, g2=2, g3=3, g4=4, g5=5, p1=0, p2=1, p3=1, p4=2, p5=2),
            row('talentTree', id=2, g1=6, g2=7, g3=8, g4=9, g5=0, p1=0, p2=1, p3=2, p4=3, p5=0)]


def talents():
    rows = []
    for n, (name, desc, mx, _) in enumerate(TALENTS, start=1):
        rows.append(row('talent', id=n, name=name, type=1 if n <= 5 else 2,
                        father='' if n in (1, 6) else str(n - 1), desc=desc, max=mx, dd='',
                        levelAdd=1, needPoint=1))
    return rows


def skills():
    names = [('Quick Draw', 'Draw your gun faster.'), ('Deep Breath', 'Steady aim for a moment.'),
             ('Second Wind', 'Recover from a fall.'), ('Grit', 'Shrug off a blow.'),
             ('Tracker', 'See enemy footprints.'), ('Lantern Light', 'Light up the crypt.')]
    return [row('skill', id=n, name=name, d='', desc=desc, eft=round(0.05 * n, 2), maxRank=5)
            for n, (name, desc) in enumerate(names, start=1)]


def arena():
    return [row('arena', id=n, rewardType=1, rewardID=3 if n % 2 else 1,
                rewardNum=200 * n if n % 2 else 5 + n, level=5 * n, enemyNum=3 + n, boss=100 + 4 * n,
                petNum=1 + n // 4, price=50 * n) for n in range(1, 11)]


def treasure():
    kinds = ['atk', 'def', 'hit', 'coin', 'exp', 'cold', 'lighting', 'fire', 'blood', 'speed']
    rows = []
    for n, kind in enumerate(kinds, start=1):
        values = {k: 0 for k in ['watch', 'coin', 'exp', 'atk', 'atkPct', 'def', 'hit', 'cureCD', 'cureEft',
                                 'black', 'unlock', 'beast', 'cold', 'lighting', 'blastFire', 'identify',
                                 'fire', 'snake', 'saving', 'speed', 'blood', 'endure']}
        values[kind] = 5 + n
        rows.append(row('treasure', id=n, desc='A relic of ' + kind, rank=1 + n // 4, weight=10 * (11 - n),
                        qlt=min(4, n // 2), **values))
    return rows


def trade():
    offers = [('111:10', 3, 3, 300), ('112:5', 3, 3, 500), ('113:3', 1, 1, 5), ('911:10', 1, 905, 1),
              ('401:1', 1, 1, 10)]
    return [row('trade', id=n, items=items_, rewardType=kind, reward=reward, num=num, daily=1)
            for n, (items_, kind, reward, num) in enumerate(offers, start=1)]


def tower():
    return [row('tower', id=n, level=n * 2, rewardNum=50 * n, detsity=1, boshu=2 + n // 3, delay=5,
                boss=100 + n, monster0=8, monster1=7, monster2=2, t1=60, t2=90, t3=120, t4=150)
            for n in range(1, 11)]


# ---------------------------------------------------------------------------------------------
# Texts the screens, tips and dialogue use (names of records are added where they are made).

UI_TEXTS = {
    20: 'No network connection.',
    1006: 'Sound', 1008: 'On', 1009: 'Off', 1019: 'Send to fight', 1021: 'Revive now (free)',
    1035: 'Use', 1037: 'Free points', 1066: 'Lv.', 1068: 'Requires level', 1072: 'Damage',
    1073: 'Defence', 1074: 'Speed', 1075: 'Critical', 1076: 'Threat', 1077: 'Health', 1086: 'Coins',
    1087: 'Accuracy', 1088: 'Range', 1089: 'Fire rate', 1091: 'You cannot sell your last gun.',
    1111: 'Price', 1112: 'You cannot release your only pet.',
    1113: 'Call your pet back before releasing it.', 1116: 'Sold out.', 1117: 'Stock',
    1120: 'Fine', 1121: 'Rare', 1122: 'Epic', 1123: 'Legendary', 1205: 'Mythic',
    1127: 'Not enough S%!', 1128: 'Your bag is full.', 1133: 'Sell it for S% coins?',
    1134: 'Use S% to come back to life?', 1135: 'Use S% to bring your pet back?',
    1137: 'Reset all talents for S% diamonds?', 1138: 'Leave the tomb and return to the hall?',
    1139: 'Your pet will fight.', 1140: 'Your pet will hold back.', 1141: 'Dead',
    1147: 'Talk', 1148: 'Trade', 1164: 'You carry no other gun of that kind.',
    1165: 'Graphics', 1166: 'High', 1167: 'Low', 1183: 'Combine', 1184: 'Pieces needed: ',
    1207: 'Isabella', 1225: 'Lost: S%', 1236: 'Watch a video to revive',
    1240: 'The cloud service is not available.', 1251: 'No saved data was found in the cloud.',
    1257: 'Manual aim', 1258: 'Quit the game?', 1264: 'The enemy is shielded!',
    1266: 'Call back', 1305: 'Spend S% to open the cave once more today?',
    1314: 'Tame', 1315: 'Strong', 1316: 'Fierce', 1317: 'Alpha', 1318: 'Power', 1320: 'Recovery',
    1325: 'Experience', 1326: 'Next step', 1328: 'Save to cloud', 1329: 'Load from cloud',
    1330: 'Could not sign in to the cloud service.', 1331: 'Signing in to the cloud service...',
    1332: 'Save your progress to the cloud? The copy there will be replaced.',
    2004: 'The Lantern Hall',
    # Labels of the layouts (LocalText ids) and the words of the HUD's status line.
    2101: 'FIRE', 2102: 'Tomb', 2103: 'Close', 2104: 'Start', 2105: 'Down through the tombs, gun in hand.',
    2106: 'HP',
    2150: 'Yes',
    2151: 'No',
    2152: 'OK',
    2153: 'Stage clear',
    2154: 'Press the back button to collect your coins.',
    2155: 'Coins collected.',
    2156: 'Level up!',
    2157: 'Enjoying the hunt? Leave us a rating.',
    2158: 'Rate',
    2159: 'Later',
    2160: 'Quit',
    2161: 'Death cave: hold out against every wave. Dying here costs nothing, but the cave closes until tomorrow.',
    2162: 'Rank up!',
    2163: 'Working',
    2164: 'You have fallen',
    2165: 'Revive',
    2166: 'Back to the hall',
    2167: 'Tap to continue',
    # The gun, pet and equipment panels.
    2400: 'Guns', 2401: 'Gun shop', 2402: 'Pets', 2403: 'Pet shop', 2404: 'Equipment',
    2405: 'Equipment shop', 2406: 'Equip', 2407: 'Sell', 2408: 'Buy', 2409: 'Renew: 3 diamonds',
    2410: 'Free renewal', 2411: 'Level too low', 2412: 'Release', 2413: 'Wear', 2414: 'Take off',
    2415: 'Gear', 2416: 'Gear shop', 2417: 'Free',
    # The equipment panel's worn slots, by the piece's body slot 1..7.
    2418: 'Helm', 2419: 'Armour', 2420: 'Blade', 2421: 'Boots', 2422: 'Gloves', 2423: 'Amulet', 2424: 'Bracer',
    # The HUD's switches, panel buttons and the coin trader.
    2470: 'Auto fire', 2471: 'Manual fire', 2472: 'Bag', 2473: 'Talents', 2474: 'Menu',
    2475: 'Coin trader', 2476: 'Trade diamonds for coins',
    # The hall's item bag, goods shop, fortune wheel and talent panel.
    2230: 'Items', 2231: 'Sell', 2232: 'Goods', 2233: 'Fortune wheel', 2234: 'Spin', 2235: 'Talents',
    2236: 'Reset', 2237: 'How many?', 2238: 'Cancel', 2239: 'Buy', 2240: 'Supplies', 2241: 'Materials',
    2242: 'Designs', 2243: 'Specials', 2244: 'Wheel',
    # The menu and its settings page.
    2500: 'Settings', 2501: 'Back', 2502: 'Resume', 2505: 'Controls', 2506: 'Video', 2507: 'Audio',
    2508: 'Language', 2509: 'Look sensitivity', 2510: 'Move forward', 2511: 'Move back', 2512: 'Move left',
    2513: 'Move right', 2514: 'Fire', 2515: 'Switch gun', 2516: 'Throw', 2517: 'Menu', 2518: 'Invert look',
    2519: 'Mouse look', 2520: 'Pointer captured', 2521: 'Drag to look', 2522: 'Press a key (Esc keeps it)',
    2523: 'also S%', 2524: 'None', 2525: 'Menu', 2530: 'Field of view', 2531: 'Full screen',
    2532: 'Window size', 2533: 'Vertical sync', 2534: 'Frame-rate cap', 2535: 'Unlimited', 2536: 'Interface size',
    2537: 'Brightness', 2538: '3D resolution', 2539: 'Automatic', 2540: 'Master volume', 2541: 'Effects volume',
    2542: 'Music volume', 2543: 'Ambience volume', 2544: 'System language',
    2550: 'Your settings file was damaged, so the defaults are in use.',
    3000: 'Dr. Halloway', 3001: 'Trader', 3002: 'Pit Master', 3003: 'Guard', 3004: 'Gentleman',
    3005: 'Hunter', 3008: 'Assistant', 3009: 'Ghost',
    3055: 'Guns, rounds and a fair price. Mostly fair.',
    3056: 'Every beast down there was somebody\'s pet once. Pick a strong one.',
    3060: 'Ah, you are awake. The fever nearly had you.',
    3061: 'The tombs beneath the hall have opened. The dead are walking again.',
    3062: 'How do I stop them?',
    3063: 'Go down through the gate. Clear each crypt and bring back what you find.',
    3064: 'Then I had better get moving.',
    3065: 'You came back! Tell me, what did you see down there?',
    3066: 'Those carvings... the crypts go much deeper than I thought.',
    3067: 'Something huge was guarding the stairs.',
    3068: 'A warden. Every crypt has one. Kill it and the way opens.',
    3069: 'I will be ready for it.',
    3070: 'Keep going. The deeper vaults hold the answers we need.',
    3071: 'Looking for armour? I may have found some. Don\'t ask where.',
    3072: 'Stay inside the lantern line after dark.',
    3073: 'The pit is closed for now. Come back when you are stronger.',
    3075: 'Where am I?',
    3076: 'In the Lantern Hall. You walked out of the crypt on your own two feet!',
    3077: 'Nobody does that. Nobody.',
    3078: 'Take these supplies. You will need them.',
    3079: 'The tomb gate is at the far end of the hall.',
    3080: 'What is down there?',
    3081: 'Crypts, caves, and the dead that will not rest.',
    3082: 'Every floor has stairs leading down and stairs leading up.',
    3083: 'When it gets bad, climb back up and come home.',
    3084: 'And if I find something valuable?',
    3085: 'Bring it to me. Or sell it to our trader.',
    3086: 'Fair enough.',
    3087: 'I buy and sell guns. Come and see me any time.',
    3088: 'I will.',
    3091: 'I killed the warden of the first crypt.',
    3092: 'Then the seals really are breaking.',
    3093: 'Good for business. Bad for sleep.',
    3094: 'Take this lantern. It burns longer than any torch.',
    3095: 'The Sunken Crypts lie beyond. Be careful.',
    3096: 'Careful is not really my style.',
    3099: 'Is that an idol you are carrying? Let me see it.',
    3100: 'This is old work. Older than the hall.',
    3101: 'It shows the way to the deeper vaults.',
    3102: 'I will trade you this key for it.',
    3103: 'Deal.',
    3106: 'A sealed flask lies among the bones.',
    3107: 'It might come in handy.',
    3108: 'A small stone idol. It feels warm.',
    3109: 'The trader may know what it is.',
    3110: 'An old ration pack, still sealed.',
    3111: 'Lucky find.',
    3114: 'A fine evening for a wager, hunter.',
    3115: 'He wants you in the pit.',
    3116: 'Beast against beast, and gold for the winner.',
    3117: 'Your pet would need to be strong.',
    3118: 'The pit opens when the master says so.',
    3119: 'Soon, then.',
    3120: 'Train your pet well.',
    3124: 'The gentleman left a message for you.',
    3125: 'Meet me at the pit when you are ready.',
    3127: 'Something is watching me from the dark...',
    3128: 'There it is!',
    3130: 'Fresh stock is in. Have a look.',
    3140: 'My cave sleeps until tomorrow... unless you bring me a S%.',
    3150: 'Long ago the old kings were buried beneath these hills.S%Now the ground is cracking open, '
          'and what was buried is waking.S%You are the last hunter of the Lantern Hall.S%'
          'Take up your gun and go down into the dark.',
}


# Translations live in lang/CODE.tsv beside this script, one "id<TAB>text" per line ("#" starts a
# comment line), so English texts can be added here without touching them. A text a language
# lacks stays empty and the game shows the English one.
LANG_COLUMNS = {'zh': 'zh', 'zh_TW': 'zh_ft', 'ja': 'ja', 'ru': 'ru', 'es': 'sp', 'pt': 'pt', 'de': 'de',
                'fr': 'fr'}


def read_translations(code):
    path = os.path.join(HERE, 'lang', code + '.tsv')
    out = {}
    if not os.path.exists(path):
        return out
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, start=1):
            line = line.rstrip('\r\n')
            if not line.strip() or line.startswith('#'):
                continue
            tid, sep, value = line.partition('\t')
            if not sep or not tid.strip().isdigit():
                raise SystemExit('%s line %d: expected "id<TAB>text"' % (path, number))
            tid = int(tid)
            if tid in out:
                raise SystemExit('%s line %d: text %d given twice' % (path, number, tid))
            if '\t' in value:
                raise SystemExit('%s line %d: a text cannot hold a TAB' % (path, number))
            out[tid] = value
    unknown = sorted(set(out) - set(TEXTS))
    if unknown:
        print('%s: no English text for ids %s; their lines are left out' % (path, unknown))
    return out


def local_table():
    for tid, en in UI_TEXTS.items():
        text(tid, en)
    translations = {column: read_translations(code) for code, column in LANG_COLUMNS.items()}
    rows = []
    for tid in sorted(TEXTS):
        cells = {column: texts.get(tid, '') for column, texts in translations.items()}
        rows.append(row('local', id=tid, en=TEXTS[tid], **cells))
    return rows


def main():
    check = '--check' in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    tables = {
        'gun': guns(), 'level': levels(), 'enemy': enemies(), 'gunEft': gun_effects(),
        'gunLevel': gun_levels(), 'achievement': achievements(), 'pet': pets(),
        'petSkill': pet_skills(), 'talentTree': talent_tree(), 'talent': talents(), 'item': items(),
        'skill': skills(), 'goods': goods(), 'arena': arena(), 'treasure': treasure(),
        'trade': trade(), 'tower': tower(), 'chapter': chapters(), 'equip': equipment(),
        'gunShop': gun_shop(), 'sound': sounds(), 'point': points(), 'gamele': gamble(),
    }
    tables['local'] = local_table()  # last: every other table adds its names first
    stale = []
    for name, rows in tables.items():
        path = os.path.join(OUT, name + '.txt')
        text_ = table_text(name, rows)
        if check:
            old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
            if old != text_:
                stale.append(path)
            continue
        with open(path, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text_)
    if check:
        if stale:
            raise SystemExit('not what make_tables.py writes (run it and commit the tables): ' + ', '.join(stale))
        print('the %d tables are what this script writes' % len(tables))
        return
    print('wrote %d tables, %d rows, to %s' % (len(tables), sum(len(r) for r in tables.values()), OUT))


if __name__ == '__main__':
    main()
