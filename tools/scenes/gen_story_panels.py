#!/usr/bin/env python3
"""Writes the layouts of the chapter list, a hall character's option panel and the dialogue
frame into assets/Prefabs/UI/ (JSON, committed). One command, deterministic:
`python3 tools/scenes/gen_story_panels.py`. The HUD in assets/scenes/logo.json places them."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
OUT = os.path.join(ROOT, 'assets', 'Prefabs', 'UI')

PAGES = 4          # chapter pages
COLUMNS, ROWS = 5, 2
PANEL_BG = [0.08, 0.07, 0.06, 0.94]
BUTTON_BG = [0.3, 0.24, 0.16, 0.95]
CREAM = '#DBD1BB'
GOLD = '#DAB26B'


def rect(anchor=None, pivot=None, position=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'size': [0, 0]}
    r = {'type': 'RectTransform', 'anchor': list(anchor or (0.5, 0.5)), 'position': list(position), 'size': list(size)}
    if pivot:
        r['pivot'] = list(pivot)
    return r


def image(color=None, sprite=None, radius=0, target=True):
    i = {'type': 'Image', 'color': color if color is not None else [1, 1, 1, 1]}
    if sprite:
        i['sprite'] = sprite
    if radius:
        i['cornerRadius'] = radius
    if not target:
        i['raycastTarget'] = False
    return i


def text(value, size, color=CREAM, align=None, bold=False, local=None):
    out = [{'type': 'Text', 'text': value, 'fontSize': size, 'color': color}]
    if align:
        out[0]['alignment'] = align
    if bold:
        out[0]['bold'] = True
    if local:
        out.append({'type': 'LocalText', 'id': local})
    return out


def button(name, target, call, position, size, label=None, local=None, anchor=(0.5, 0), color=BUTTON_BG,
           oid=None, sprite=None):
    node = {'name': name, 'components': [rect(anchor, anchor, position, size), image(color, sprite, 12),
                                         {'type': 'Button', 'onClick': [{'target': target, 'call': call}]}]}
    if oid:
        node['id'] = oid
    if label is not None:
        node['children'] = [{'name': 'Label', 'components': [rect(stretch=True)] + text(label, 26, '#FFFFFF', bold=True, local=local)}]
    return node


def chapter_cell(page, step):
    col, row = (step - 1) % COLUMNS, (step - 1) // COLUMNS
    cell_w, cell_h = 188, 160
    x = (col - (COLUMNS - 1) / 2) * (cell_w + 8)
    y = 114 - row * (cell_h + 8)
    key = '%d_%d' % (page, step)
    return {
        'name': 'Cell%d' % step, 'id': 'cell' + key,
        'components': [rect((0.5, 0.5), None, (x, y), (cell_w, cell_h)), image([0.16, 0.13, 0.1, 0.9], radius=10),
                       {'type': 'Button', 'onClick': [{'target': '#cell' + key, 'call': 'onClick'}]},
                       {'type': 'ChapterCellView', 'cid': page, 'cstep': step, 'cname': '#name' + key,
                        'icon': '#icon' + key, 'flag': '#flag' + key}],
        'children': [
            {'name': 'Icon', 'id': 'icon' + key,
             'components': [rect((0.5, 1), (0.5, 1), (0, -6), (98, 98)),
                            image(sprite='image/icon/chapter/%d' % ((page - 1) * 10 + step), target=False)]},
            {'name': 'Name', 'id': 'name' + key,
             'components': [rect((0.5, 0), (0.5, 0), (0, 4), (cell_w - 12, 50))] + text('', 19)},
            {'name': 'Flag', 'id': 'flag' + key, 'active': False,
             'components': [rect((1, 1), (1, 1), (-4, -4), (40, 40)), image(sprite='image/icon/flag', target=False)]},
        ]}


def chapter_panel():
    pages = []
    for page in range(1, PAGES + 1):
        pages.append({'name': 'Page%d' % page, 'id': 'page%d' % page, 'active': page == 1,
                      'components': [rect(stretch=True)],
                      'children': [chapter_cell(page, step) for step in range(1, COLUMNS * ROWS + 1)]})
    return {
        'name': 'panelChapter', 'id': 'chapterPanel',
        'components': [rect((0.5, 0.5), None, (0, 0), (1080, 520)), image(PANEL_BG, radius=16),
                       {'type': 'ChapterPanelView', 'chapters': ['#page%d' % p for p in range(1, PAGES + 1)],
                        'btnLast': '#btnLast', 'btnNext': '#btnNext', 'txtPanelName': '#chapterTitle'}],
        'children': [
            {'name': 'Title', 'id': 'chapterTitle',
             'components': [rect((0.5, 1), (0.5, 1), (0, -16), (800, 50))] + text('', 34, GOLD, bold=True)},
            {'name': 'Pages', 'components': [rect((0.5, 0.5), None, (0, 0), (1000, 360))], 'children': pages},
            button('btnLast', '#chapterPanel', 'clickLast', (14, 0), (56, 96), anchor=(0, 0.5),
                   oid='btnLast', sprite='image/icon/arrowLeft', color=[1, 1, 1, 1]),
            button('btnNext', '#chapterPanel', 'clickNext', (-14, 0), (56, 96), anchor=(1, 0.5),
                   oid='btnNext', sprite='image/icon/arrowRight', color=[1, 1, 1, 1]),
            button('btnClose', '#chapterPanel', 'close', (0, 70), (200, 56), 'Close', 2103,
                   color='#4B96DF'),
        ]}


def npc_dialog():
    options = []
    for n in (1, 2, 3):
        options.append({'name': 'Option%d' % n, 'active': n < 3,
                        'components': [rect((0.5, 1), (0.5, 1), (0, -30 - (n - 1) * 84), (420, 70)),
                                       image(BUTTON_BG, radius=12),
                                       {'type': 'Button', 'onClick': [{'target': '#npcPanel', 'call': 'clickF%d' % n}]}],
                        'children': [{'name': 'Label', 'id': 'txt%d' % n,
                                      'components': [rect(stretch=True)] + text('', 28, '#FFFFFF', bold=True)}]})
    return {
        'name': 'NpcDialog', 'id': 'npcPanel',
        'components': [rect(stretch=True), image([0, 0, 0, 0.35]),
                       {'type': 'NpcDialogPanel', 'txt1': '#txt1', 'txt2': '#txt2', 'txt3': '#txt3'}],
        'children': [{'name': 'Panel',
                      'components': [rect((1, 0.5), (1, 0.5), (-80, 0), (480, 400)), image(PANEL_BG, radius=18)],
                      'children': options + [button('btnClose', '#npcPanel', 'close', (0, 24), (200, 56), 'Close', 2103)]}]}


def story_ui():
    return {
        'name': 'StoryUI', 'id': 'storyRoot',
        'components': [rect(stretch=True),
                       {'type': 'StoryUIManager', 'storyUI': '#storyRoot', 'talkFrame': '#talkFrame',
                        'head': '#talkHead', 'dialog': '#talkText'}],
        'children': [{
            'name': 'TalkFrame', 'id': 'talkFrame', 'active': False,
            # The whole screen takes the tap that advances; the box sits at the bottom.
            'components': [rect(stretch=True), image([0, 0, 0, 0.2]),
                           {'type': 'Button', 'onClick': [{'target': '#storyRoot', 'call': 'clickDialog'}]}],
            'children': [{
                'name': 'Box',
                'components': [rect((0.5, 0), (0.5, 0), (0, 24), (1160, 210)), image(PANEL_BG, radius=18, target=False)],
                'children': [
                    {'name': 'Head', 'id': 'talkHead',
                     'components': [rect((0, 0.5), (0, 0.5), (24, 0), (160, 160)),
                                    image(sprite='image/icon/head/1', target=False)]},
                    {'name': 'Text', 'id': 'talkText',
                     'components': [rect((0, 0.5), (0, 0.5), (210, 8), (920, 170))] + text('', 28, align='upperLeft')},
                    {'name': 'More',
                     'components': [rect((1, 0), (1, 0), (-20, 12), (40, 24)),
                                    image(sprite='image/icon/arrowDown', target=False)]},
                ]}]}]}


def write(name, tree):
    path = os.path.join(OUT, name + '.json')
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        json.dump({'object': tree}, f, indent=1, ensure_ascii=False)
        f.write('\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    write('ChapterPanel', chapter_panel())
    write('NpcDialog', npc_dialog())
    write('StoryUI', story_ui())


if __name__ == '__main__':
    main()
