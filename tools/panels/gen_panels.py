#!/usr/bin/env python3
"""Writes the layouts of the hall's gun, pet and equipment panels into assets/Prefabs/UI/.

Each bag or shop panel is one prefab: an opaque backdrop over the whole screen (it takes the
pointer, so the view does not turn under it, and the world behind it is not drawn), a frame with the title and the close button, the
list of cells on the left (a ScrollList: wheel and drag), the stand in the middle (a camera far
below the world draws the model into the panel's RawImage) and the texts and buttons on the
right. The list cells are prefabs of their own. The output only changes when this file does.

Usage: gen_panels.py [--out DIR] [--check]   (--check: fail when a file would change)
"""

import argparse
import json
import os
import sys

GOLD = "#DAB26B"
PALE = "#DBD1BB"
FRAME = [0.08, 0.07, 0.06, 0.96]
SHADE = [0.03, 0.03, 0.03, 1.0]
WELL = [0.14, 0.12, 0.1, 1.0]
BLUE = "#4B96DF"
GREEN = "#3E8E55"
RED = "#A8463A"

# Where each panel's stand stands: far below the world, one place per panel.
STAGES = {"gunBag": [0, -500, 0], "gunShop": [30, -500, 0], "petBag": [60, -500, 0],
          "petShop": [90, -500, 0]}


def rect(anchor=None, position=(0, 0), size=(100, 100), pivot=None, fill=False):
    r = {"type": "RectTransform"}
    if fill:
        r["anchorMin"] = [0, 0]
        r["anchorMax"] = [1, 1]
        r["size"] = [size[0], size[1]] if size != (100, 100) else [0, 0]
    else:
        r["anchor"] = list(anchor if anchor is not None else (0.5, 0.5))
        r["size"] = list(size)
    if pivot is not None:
        r["pivot"] = list(pivot)
    r["position"] = list(position)
    return r


def node(name, components, children=None, oid=None, active=None):
    n = {"name": name}
    if oid:
        n["id"] = oid
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def image(color, radius=0, sprite=None, raycast=None):
    i = {"type": "Image", "color": color}
    if radius:
        i["cornerRadius"] = radius
    if sprite:
        i["sprite"] = sprite
    if raycast is not None:
        i["raycastTarget"] = raycast
    return i


def text(value, size, color=PALE, align="middleCenter", bold=False, local=None):
    comps = [{"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}]
    if bold:
        comps[0]["bold"] = True
    if local:
        comps.append({"type": "LocalText", "id": local})
    return comps


def label(name, value, anchor, position, size, font, color=PALE, align="middleCenter", bold=False,
          local=None, oid=None, pivot=None):
    return node(name, [rect(anchor, position, size, pivot)] + text(value, font, color, align, bold, local), oid=oid)


def button(name, caption, local, anchor, position, size, target, call, color=BLUE, oid=None, font=24,
           active=None):
    return node(name, [rect(anchor, position, size), image(color, 10),
                       {"type": "Button", "onClick": [{"target": target, "call": call}]}],
                [node("Label", [rect(fill=True)] + text(caption, font, "#FFFFFF", local=local))],
                oid=oid, active=active)


def stage(key, texture):
    """The stand: its camera draws the model under StageRoot into the panel's picture."""
    return node("Stage", [], [
        node("StandCamera", [{"type": "Camera", "fieldOfView": 30, "near": 0.1, "far": 12, "clear": "color",
                              "background": [0, 0, 0, 0], "targetTexture": texture, "targetSize": [360, 360], "targetEvery": 2}]),
        node("StandLight", [{"type": "Light", "lightType": "point", "color": [1, 0.92, 0.8],
                             "intensity": 1.8, "range": 8}]),
        node("StandFill", [{"type": "Light", "lightType": "point", "color": [0.55, 0.65, 1.0],
                            "intensity": 0.9, "range": 8}]),
        node("StageRoot", [], oid="stageRoot_" + key),
    ], oid="stage_" + key, active=False)


def place_stage(stage_node, key):
    stage_node["position"] = STAGES[key]
    cam, light, fill, _ = stage_node["children"]
    cam["position"] = [0, 0.25, -2.3]
    cam["rotation"] = [6, 0, 0]
    light["position"] = [0.9, 1.2, -1.6]
    fill["position"] = [-1.2, 0.2, -1.0]
    return stage_node


def panel(key, component, title, title_local, list_fields, right, cells=None, stand=True, extra=None):
    """One panel prefab: backdrop, frame, title, close, list, stand and the right-hand column."""
    frame_children = [
        label("Title", title, (0, 1), (40, -36), (520, 52), 36, GOLD, "middleLeft", True, title_local,
              pivot=(0, 0.5)),
        button("btnClose", "Close", 2103, (1, 1), (-100, -38), (160, 52), "#" + key, "closePanel", RED),
        node("List", [rect((0, 0.5), (290, -20), (520, 560)), image(WELL, 12),
                      dict({"type": "ScrollList"}, **list_fields)], oid="cRoot_" + key),
    ]
    if stand:
        frame_children.append(node("StandWell", [rect((0.5, 0.5), (120, 20), (380, 380)), image(WELL, 190)], [
            node("Stand", [rect(fill=True), {"type": "RawImage", "texture": key, "raycastTarget": False}]),
        ]))
    frame_children += right
    frame = node("Frame", [rect((0.5, 0.5), (0, 0), (1240, 680)), image(FRAME, 18)], frame_children)
    children = [frame]
    if stand:
        children.append(place_stage(stage(key, key), key))
    if extra:
        children += extra
    comp = dict(component)
    if stand:
        comp["stage"] = "#stage_" + key
        comp["stageRoot"] = "#stageRoot_" + key
    comp["cRoot"] = "#cRoot_" + key
    return {"object": node(key[0].upper() + key[1:] + "Panel", [rect(fill=True), image(SHADE), comp], children,
                           oid=key)}


def gun_column(key, shop):
    """The right-hand texts and buttons of the gun bag or shop."""
    x = 460
    items = [
        label("GunNameBig", "", (0.5, 0.5), (x, 248), (300, 64), 24, PALE, "middleCenter", True, oid="gunNameBig"),
        label("GunName", "", (0.5, 0.5), (x, 196), (300, 44), 17, oid="gunName"),
        label("GunInfo", "", (0.5, 0.5), (x, 90), (290, 150), 19, PALE, "upperLeft", oid="gunInfo"),
        label("ExtInfo", "", (0.5, 0.5), (x, -50), (290, 120), 17, PALE, "upperLeft", oid="extInfo"),
    ]
    if shop:
        items += shop_buttons(key, x, -170)
    else:
        items += [
            label("BagUsage", "", (0, 0), (140, 28), (200, 30), 22, PALE, "middleLeft", oid="bagUsage",
                  pivot=(0, 0.5)),
            label("NotUseable", "Level too low", (0.5, 0.5), (x, -170), (300, 34), 22, "#FF5858", local=2411,
                  oid="notUseable"),
            button("btnEquip", "Equip", 2406, (0.5, 0.5), (x - 75, -240), (140, 56), "#" + key, "equipOn", GREEN,
                   oid="btnEquip"),
            button("btnSell", "Sell", 2407, (0.5, 0.5), (x + 75, -240), (140, 56), "#" + key, "sellBtnClick", RED,
                   oid="btnSell"),
            node("RankUp", [rect((0.5, 0.5), (x, 0), (10, 10))], oid="rankupPanel", active=False),
        ]
    return items


def gun_panels():
    cells = {"cellSize": [150, 150], "spacing": [10, 10], "padding": 12, "lines": 3}
    bag = panel("gunBag", {"type": "GunBagView", "guncellProfab": "Prefabs/UI/GunBagCell", "gunName": "#gunName",
                           "gunNameBig": "#gunNameBig", "gunInfo": "#gunInfo", "extInfo": "#extInfo",
                           "bagUsage": "#bagUsage", "btnEquip": "#btnEquip", "btnSell": "#btnSell",
                           "rankupPanel": "#rankupPanel", "notUseable": "#notUseable"},
                "Guns", 2400, cells, gun_column("gunBag", False))
    shop = panel("gunShop", {"type": "GunShopView", "guncellProfab": "Prefabs/UI/GunBagCell", "gunName": "#gunName",
                             "gunNameBig": "#gunNameBig", "gunInfo": "#gunInfo", "extInfo": "#extInfo",
                             "priceCoin": "#priceCoin", "priceDiamond": "#priceDiamond", "freeTime": "#freeTime"},
                 "Gun shop", 2401, cells, gun_column("gunShop", True))
    return {"GunBagPanel": bag, "GunShopPanel": shop}


def gun_cell():
    return {"object": node("GunBagCell", [
        rect((0.5, 0.5), (0, 0), (150, 150)), image([0, 0, 0, 0], 12),
        {"type": "Button", "onClick": [{"call": "onClick"}]},
        {"type": "GunBagCellView", "txtName": "#txtName", "txtLevel": "#txtLevel", "icon": "#icon", "bg": "#bg",
         "flgSelect": "#flgSelect", "flgEquip": "#flgEquip"}], [
        node("Select", [rect(fill=True), image(GOLD, 14, raycast=False)], oid="flgSelect", active=False),
        node("Bg", [rect(fill=True, size=(-8, -8)), image("#FFFFFF", 10, "image/icon/q0", raycast=False)], oid="bg"),
        node("Icon", [rect((0.5, 0.5), (0, 8), (96, 96)), image("#FFFFFF", 0, raycast=False)], oid="icon"),
        label("Level", "", (0, 1), (40, -16), (80, 24), 16, PALE, "middleLeft", oid="txtLevel", pivot=(0, 0.5)),
        label("Name", "", (0.5, 0), (0, 18), (140, 26), 17, oid="txtName"),
        node("Equipped", [rect((1, 1), (-18, -18), (26, 26)), image("#3EBE5A", 13, raycast=False)],
             oid="flgEquip", active=False),
    ])}


def shop_buttons(key, x, y):
    """Prices, the two buy buttons and the two renewals of a shop, from height `y` down."""
    return [
        node("CoinIcon", [rect((0.5, 0.5), (x - 128, y), (34, 34)), image("#FFFFFF", 0, "image/icon/item/3")]),
        label("PriceCoin", "", (0.5, 0.5), (x - 58, y), (100, 34), 24, GOLD, "middleLeft", oid="priceCoin"),
        node("GemIcon", [rect((0.5, 0.5), (x + 22, y), (34, 34)), image("#FFFFFF", 0, "image/icon/item/1")]),
        label("PriceDiamond", "", (0.5, 0.5), (x + 92, y), (100, 34), 24, "#8FD3FF", "middleLeft",
              oid="priceDiamond"),
        button("btnCoinBuy", "Buy", 2408, (0.5, 0.5), (x - 75, y - 52), (140, 50), "#" + key, "coinBuy", GREEN),
        button("btnGemBuy", "Buy", 2408, (0.5, 0.5), (x + 75, y - 52), (140, 50), "#" + key, "gemBuy", BLUE),
        button("btnResetGem", "Renew: 3 diamonds", 2409, (0.5, 0.5), (x - 75, y - 122), (140, 56), "#" + key,
               "resetShopByGem", "#6A5A8E", font=16),
        button("btnResetFree", "Free renewal", 2410, (0.5, 0.5), (x + 75, y - 122), (140, 56), "#" + key,
               "resetShopByFree", "#5A6E4E", font=16),
        label("FreeTime", "", (0.5, 0.5), (x + 75, y - 164), (140, 20), 16, oid="freeTime"),
    ]


def skill_icon(n, x, y):
    return node("Skill%d" % n, [rect((0.5, 0.5), (x, y), (64, 64)), image("#FFFFFF", 8),
                                {"type": "PetSkillView", "skillIcon": "#skillIcon%d" % n, "desc": "#skillDesc%d" % n}],
                [label("Name", "", (0.5, 0), (0, -14), (92, 22), 11, oid="skillDesc%d" % n)], oid="skillIcon%d" % n)


def pet_column(key, shop):
    x = 460
    items = [
        label("TxtName", "", (0.5, 0.5), (x, 262), (300, 46), 24, PALE, "middleCenter", True, oid="txtName"),
        label("GunName", "", (0.5, 0.5), (x, 222), (300, 36), 16, oid="gunName"),
        label("GunInfo", "", (0.5, 0.5), (x, 70), (290, 170), 17, PALE, "upperLeft", oid="gunInfo"),
        skill_icon(1, x - 95, -45), skill_icon(2, x, -45), skill_icon(3, x + 95, -45),
        label("BagUsage", "", (0, 0), (140, 28), (200, 30), 22, PALE, "middleLeft", oid="bagUsage", pivot=(0, 0.5)),
    ]
    if shop:
        return items + shop_buttons(key, x, -130)
    items += [
        label("RankLevel", "", (0.5, 0.5), (x - 110, 185), (80, 26), 18, GOLD, "middleLeft", oid="txtRankLevel"),
        node("Exp", [rect((0.5, 0.5), (x + 40, 185), (210, 12)), image(WELL, 6),
                     {"type": "Slider", "fill": "#expFill", "value": 0}],
             [node("Fill", [rect(fill=True), image("#60C972", 7)], oid="expFill")], oid="expSlider"),
        label("ExpText", "", (0.5, 0.5), (x + 40, 168), (210, 20), 14, oid="expText"),
        label("P220", "", (0.5, 0.5), (x - 112, -112), (70, 22), 15, oid="r220"),
        label("P221", "", (0.5, 0.5), (x - 37, -112), (70, 22), 15, oid="r221"),
        label("P222", "", (0.5, 0.5), (x + 37, -112), (70, 22), 15, oid="r222"),
        label("P223", "", (0.5, 0.5), (x + 112, -112), (70, 22), 15, oid="r223"),
        label("State", "", (0.5, 0.5), (x, -145), (300, 40), 16, "#FF5858", oid="txtState"),
        label("NotUseable", "Level too low", (0.5, 0.5), (x, -180), (300, 30), 20, "#FF5858", local=2411,
              oid="notUseable"),
        node("BtnFight", [rect((0.5, 0.5), (x - 75, -235), (140, 56)), image(GREEN, 10),
                          {"type": "Button", "onClick": [{"target": "#" + key, "call": "clickFight"}]}],
             [label("Label", "Send to fight", (0.5, 0.5), (0, 0), (134, 50), 18, "#FFFFFF", oid="txtFight")],
             oid="btnFight"),
        button("btnRelease", "Release", 2412, (0.5, 0.5), (x + 75, -235), (140, 56), "#" + key, "releaseBtnClick",
               RED, oid="btnRelease", font=20),
    ]
    return items


def pet_fields(key, shop):
    fields = {"itemPref": "Prefabs/UI/PetBagCell", "gunName": "#gunName", "txtName": "#txtName",
              "gunInfo": "#gunInfo", "bagUsage": "#bagUsage", "skill1": "#skillIcon1", "skill2": "#skillIcon2",
              "skill3": "#skillIcon3"}
    if shop:
        fields.update({"type": "PetShopView", "priceCoin": "#priceCoin", "priceDiamond": "#priceDiamond",
                       "freeTime": "#freeTime"})
    else:
        fields.update({"type": "PetBagView", "txtFight": "#txtFight", "txtState": "#txtState",
                       "txtRankLevel": "#txtRankLevel", "expText": "#expText", "expSlider": "#expSlider",
                       "r220": "#r220", "r221": "#r221", "r222": "#r222", "r223": "#r223", "btnFight": "#btnFight",
                       "btnRelease": "#btnRelease", "notUseable": "#notUseable"})
    return fields


def pet_panels():
    cells = {"cellSize": [150, 150], "spacing": [10, 10], "padding": 12, "lines": 3}
    bag = panel("petBag", pet_fields("petBag", False), "Pets", 2402, cells, pet_column("petBag", False))
    shop = panel("petShop", pet_fields("petShop", True), "Pet shop", 2403, cells, pet_column("petShop", True))
    return {"PetBagPanel": bag, "PetShopPanel": shop}


def pet_cell():
    # Pressed, a skill's picture shows what the skill does (it takes the press from the cell).
    skills = [node("S%d" % n, [rect((0.5, 0), (-36 + 36 * (n - 1), 48), (30, 30)),
                               image("#FFFFFF", 6), {"type": "PetSkillPreview", "skillIcon": "#s%d" % n}],
                   oid="s%d" % n) for n in (1, 2, 3)]
    return {"object": node("PetBagCell", [
        rect((0.5, 0.5), (0, 0), (150, 150)), image([0, 0, 0, 0], 12),
        {"type": "Button", "onClick": [{"call": "onClick"}]},
        {"type": "PetBagCellView", "name": "#name", "level": "#level", "icon": "#icon", "bg": "#bg", "s1": "#s1",
         "s2": "#s2", "s3": "#s3", "equipFlag": "#equipFlag", "selectFlag": "#selectFlag"}], [
        node("Select", [rect(fill=True), image(GOLD, 14, raycast=False)], oid="selectFlag", active=False),
        node("Bg", [rect(fill=True, size=(-8, -8)), image("#FFFFFF", 10, "image/icon/q0", raycast=False)], oid="bg"),
        node("Icon", [rect((0.5, 0.5), (0, 22), (76, 76)), image("#FFFFFF", 0, raycast=False)], oid="icon"),
        label("Level", "", (0, 1), (40, -16), (80, 24), 16, PALE, "middleLeft", oid="level", pivot=(0, 0.5)),
        label("Name", "", (0.5, 0), (0, 18), (140, 24), 16, oid="name"),
        node("Fighting", [rect((1, 1), (-18, -18), (26, 26)), image("#3EBE5A", 13, raycast=False)],
             oid="equipFlag", active=False),
    ] + skills)}


def detail_card(prefix, y, buttons):
    """A detail card of the equipment panel: picture, name, statistics and rank, its buttons."""
    return node(prefix + "Card", [rect((0.5, 0.5), (440, y), (330, 280)), image(WELL, 12)], [
        node("Bg", [rect((0, 1), (50, -50), (76, 76)), image("#FFFFFF", 8, "image/icon/q0")],
             oid="dtl%sEquipbg" % prefix),
        node("Icon", [rect((0, 1), (50, -50), (60, 60)), image("#FFFFFF", 0, raycast=False)],
             oid="dtl%sEquipIcon" % prefix),
        label("Name", "", (0, 1), (200, -34), (230, 44), 18, PALE, "middleLeft", True, oid="dtl%sEquipName" % prefix),
        label("Rank", "", (0, 1), (200, -70), (230, 24), 16, PALE, "middleLeft", oid="dtl%sEquipRank" % prefix),
        label("Desc", "", (0.5, 0.5), (0, -10), (300, 130), 16, PALE, "upperLeft", oid="dtl%sEquipDesc" % prefix),
    ] + buttons, oid=prefix[0].lower() + prefix[1:] + "EquipDetail", active=False)


# The worn slots' names by body slot 1..7 (local texts 2418..2424).
SLOT_NAMES = ["Helm", "Armour", "Blade", "Boots", "Gloves", "Amulet", "Bracer"]
SLOT_TEXT_FIRST = 2417


def equip_panel():
    key = "equipPanel"
    slots = {1: (-10, 170), 2: (-10, 60), 3: (-10, -50), 4: (-10, -160), 5: (210, 170), 6: (210, 60), 7: (210, -50)}
    # Each worn slot is an equipment cell in worn-slot mode.
    slot_nodes = [{"name": "Slot%d" % n, "id": "slot%d" % n, "prefab": "Prefabs/UI/EquipCell",
                   "components": [{"type": "RectTransform", "position": list(pos)},
                                  {"type": "EquipCellView", "tmode": 2}]}
                  for n, pos in sorted(slots.items())]
    # Each worn slot says which piece it takes, in the gap under its cell.
    slot_nodes += [label("SlotName%d" % n, SLOT_NAMES[n - 1], (0.5, 0.5), (pos[0], pos[1] - 55), (96, 16), 13,
                         local=SLOT_TEXT_FIRST + n)
                   for n, pos in sorted(slots.items())]
    bag_card = detail_card("Bag", 135, [
        button("btnWear", "Wear", 2413, (0.5, 0), (-80, 32), (140, 44), "#" + key, "equipOn", GREEN, oid="btnEquip",
               font=20),
        button("btnSellBag", "Sell", 2407, (0.5, 0), (80, 32), (140, 44), "#" + key, "sellItemBag", RED, font=20)])
    body_card = detail_card("Body", -165, [
        button("btnOff", "Take off", 2414, (0.5, 0), (-80, 32), (140, 44), "#" + key, "equipOff", BLUE, font=20),
        button("btnSellBody", "Sell", 2407, (0.5, 0), (80, 32), (140, 44), "#" + key, "sellItemBody", RED,
               font=20)])
    right = [
        node("Worn", [rect((0.5, 0.5), (100, 5), (340, 470))], [
            node("Portrait", [rect((0.5, 0.5), (0, 50), (120, 160)), image("#FFFFFF", 12, "image/icon/head/0")],
                 oid="roleIcon"),
            label("NoneTips", "", (0.5, 0.5), (60, -200), (230, 30), 18, oid="noneTips"),
        ], oid="equipRoot"),
        label("BagUsage", "", (0, 0), (140, 28), (200, 30), 22, PALE, "middleLeft", oid="txtBagUsage",
              pivot=(0, 0.5)),
        bag_card, body_card,
    ]
    fields = {"type": "EquipPanelView", "itemPref": "Prefabs/UI/EquipCell", "equipRoot": "#equipRoot",
              "noneTips": "#noneTips", "btnEquip": "#btnEquip", "roleIcon": "#roleIcon",
              "txtBagUsage": "#txtBagUsage", "bagEquipDetail": "#bagEquipDetail",
              "bodyEquipDetail": "#bodyEquipDetail"}
    for n in range(1, 8):
        fields["slot%d" % n] = "#slot%d" % n
    for prefix in ("Bag", "Body"):
        for part in ("Icon", "bg", "Name", "Desc", "Rank"):
            fields["dtl%sEquip%s" % (prefix, part)] = "#dtl%sEquip%s" % (prefix, part)
    cells = {"cellSize": [92, 92], "spacing": [8, 8], "padding": 12, "lines": 5}
    p = panel(key, fields, "Equipment", 2404, cells, right + slot_nodes, stand=False)
    return {"EquipPanel": p}


def equip_cell_parts(mode):
    return [image([0, 0, 0, 0], 10), {"type": "Button", "onClick": [{"call": "onClick"}]},
            {"type": "EquipCellView", "icon": "#icon", "bg": "#bg", "frame": "#frame", "mask": "#mask",
             "disFlag": "#disFlag", "tmode": mode}]


def equip_cell_children():
    return [
        node("Frame", [rect(fill=True), image(GOLD, 12, raycast=False)], oid="frame", active=False),
        node("Bg", [rect(fill=True, size=(-6, -6)), image("#FFFFFF", 9, "image/icon/q0", raycast=False)], oid="bg"),
        node("Icon", [rect((0.5, 0.5), (0, 0), (66, 66)), image("#FFFFFF", 0, raycast=False)], oid="icon"),
        node("Mask", [rect(fill=True, size=(-6, -6)), image([0.05, 0.05, 0.05, 0.85], 9, raycast=False)], oid="mask"),
        node("LevelMark", [rect((1, 0), (-14, 14), (18, 18)), image("#FF5858", 9, raycast=False)], oid="disFlag",
             active=False),
    ]


def equip_cell():
    return {"object": node("EquipCell", [rect((0.5, 0.5), (0, 0), (92, 92))] + equip_cell_parts(1),
                           equip_cell_children())}


def equip_shop():
    key = "equipShop"
    x = 460
    right = [
        node("IconWell", [rect((0.5, 0.5), (120, 40), (300, 300)), image(WELL, 150)], [
            node("Bg", [rect((0.5, 0.5), (0, 0), (200, 200)), image("#FFFFFF", 20, "image/icon/q0")], oid="equipBg"),
            node("Icon", [rect((0.5, 0.5), (0, 0), (160, 160)), image("#FFFFFF", 0, raycast=False)],
                 oid="equipIcon"),
        ]),
        label("GunNameBig", "", (0.5, 0.5), (x, 248), (300, 64), 24, PALE, "middleCenter", True, oid="gunNameBig"),
        label("GunName", "", (0.5, 0.5), (x, 196), (300, 44), 17, oid="gunName"),
        label("GunInfo", "", (0.5, 0.5), (x, 40), (290, 250), 18, PALE, "upperLeft", oid="gunInfo"),
    ] + shop_buttons(key, x, -150)
    fields = {"type": "EquipShopView", "guncellProfab": "Prefabs/UI/EquipShopCell", "equipIcon": "#equipIcon",
              "equipBg": "#equipBg", "gunName": "#gunName", "gunNameBig": "#gunNameBig", "gunInfo": "#gunInfo",
              "priceCoin": "#priceCoin", "priceDiamond": "#priceDiamond", "freeTime": "#freeTime"}
    cells = {"cellSize": [150, 150], "spacing": [10, 10], "padding": 12, "lines": 3}
    return {"EquipShopPanel": panel(key, fields, "Equipment shop", 2405, cells, right, stand=False)}


def equip_shop_cell():
    return {"object": node("EquipShopCell", [
        rect((0.5, 0.5), (0, 0), (150, 150)), image([0, 0, 0, 0], 12),
        {"type": "Button", "onClick": [{"call": "onClick"}]},
        {"type": "EquipShopCellView", "txtName": "#txtName", "txtLevel": "#txtLevel", "icon": "#icon", "bg": "#bg",
         "flgSelect": "#flgSelect"}], [
        node("Select", [rect(fill=True), image(GOLD, 14, raycast=False)], oid="flgSelect", active=False),
        node("Bg", [rect(fill=True, size=(-8, -8)), image("#FFFFFF", 10, "image/icon/q0", raycast=False)], oid="bg"),
        node("Icon", [rect((0.5, 0.5), (0, 8), (88, 88)), image("#FFFFFF", 0, raycast=False)], oid="icon"),
        label("Level", "", (0, 1), (40, -16), (80, 24), 16, PALE, "middleLeft", oid="txtLevel", pivot=(0, 0.5)),
        label("Name", "", (0.5, 0), (0, 18), (140, 26), 17, oid="txtName"),
    ])}


def all_files():
    files = {}
    files.update(gun_panels())
    files["GunBagCell"] = gun_cell()
    files.update(pet_panels())
    files["PetBagCell"] = pet_cell()
    files.update(equip_panel())
    files["EquipCell"] = equip_cell()
    files.update(equip_shop())
    files["EquipShopCell"] = equip_shop_cell()
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Prefabs", "UI"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    stale = []
    for name, content in sorted(all_files().items()):
        path = os.path.join(args.out, name + ".json")
        data = json.dumps(content, indent=1) + "\n"
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(path)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(data)
    if stale:
        print("gen_panels: out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
