#!/usr/bin/env python3
"""Writes the menu panel and its settings page: assets/Prefabs/UI/MenuPanel.json.

The menu holds the profile's switches (sound, graphics, manual aim), the look-sensitivity slider,
the cloud button, the settings page, the way back to the hall and quit. The settings page has
four tabs (controls, video, audio, language); each line shows one setting, stepped with its
arrows through the values listed here, or for a key, set by the next key pressed.

Usage: make_menu.py [--check]   (--check: fail when the file would change)
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, 'assets', 'Prefabs', 'UI', 'MenuPanel.json')

PANEL = [0.08, 0.07, 0.06, 0.95]
BUTTON = [0.3, 0.24, 0.16, 0.95]
ACCENT = [0.55, 0.36, 0.12, 0.95]
TITLE = '#DAB26B'
BODY = '#DBD1BB'


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 40), pivot=None, stretch=False):
    if stretch:
        return {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'size': [0, 0]}
    r = {'type': 'RectTransform', 'anchor': list(anchor), 'position': list(pos), 'size': list(size)}
    if pivot is not None:
        r['pivot'] = list(pivot)
    return r


def image(color, radius=0, raycast=True):
    i = {'type': 'Image', 'color': color}
    if radius:
        i['cornerRadius'] = radius
    if not raycast:
        i['raycastTarget'] = False
    return i


def text(words, size=24, color='#FFFFFF', align=None, bold=False):
    t = {'type': 'Text', 'text': words, 'fontSize': size, 'color': color}
    if align:
        t['alignment'] = align
    if bold:
        t['bold'] = True
    return t


def label(name, words, local_id, font=24, color='#FFFFFF', align=None, bold=False, node_id=None, **where):
    node = {'name': name, 'components': [rect(**where) if where else rect(stretch=True),
                                         text(words, font, color, align, bold)]}
    if local_id:
        node['components'].append({'type': 'LocalText', 'id': local_id})
    if node_id:
        node['id'] = node_id
    return node


def button(name, calls, words, local_id=None, color=BUTTON, text_id=None, font=24, active=True, node_id=None,
           **where):
    node = {'name': name,
            'components': [rect(**where), image(color, 10),
                           {'type': 'Button', 'onClick': [dict(c) for c in calls]}],
            'children': [label('Label', words, local_id, font=font, bold=True, node_id=text_id)]}
    if not active:
        node['active'] = False
    if node_id:
        node['id'] = node_id
    return node


def call(target, name, argument=None):
    c = {'target': target, 'call': name}
    if argument is not None:
        c['argument'] = argument
    return c


# ---- the main page ---------------------------------------------------------------------------

def main_page():
    left, right, width = -190, 190, 340
    rows = [250 - 90 - 74 * i for i in range(4)]
    children = [
        {'name': 'Title', 'components': [rect((0.5, 1), (0, -20), (700, 50), (0.5, 1)),
                                         text('Menu', 34, TITLE, bold=True), {'type': 'LocalText', 'id': 2525}]},
        button('BtnSound', [call('#menu', 'clickSoundButton')], 'Sound : On', text_id='soundsText',
               pos=(left, rows[0]), size=(width, 58)),
        button('BtnQh', [call('#menu', 'clickQhButton')], 'Graphics : High', text_id='qhText',
               pos=(left, rows[1]), size=(width, 58)),
        button('BtnManual', [call('#menu', 'clickManualButton')], 'Manual aim : Off', text_id='manualText',
               pos=(left, rows[2]), size=(width, 58)),
        {'name': 'SensLabel', 'components': [rect(pos=(left, rows[3] + 14), size=(width, 30)),
                                             text('Look sensitivity', 22, BODY), {'type': 'LocalText', 'id': 2509}]},
        {'name': 'Sens', 'id': 'sens',
         'components': [rect(pos=(left, rows[3] - 22), size=(width - 20, 26)), image([0, 0, 0, 0.6], 13),
                        {'type': 'Slider', 'value': 0.5, 'interactable': True, 'fill': '#sensFill'}],
         'children': [{'name': 'Fill', 'id': 'sensFill',
                       'components': [{'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [0.5, 1],
                                       'pivot': [0, 0.5], 'size': [0, 0]},
                                      image([0.85, 0.7, 0.4, 0.95], 13, raycast=False)]}]},
        button('BtnCloud', [call('#menu', 'clickCloud')], 'Load from cloud', text_id='cloudText',
               pos=(right, rows[0]), size=(width, 58)),
        button('BtnSettings', [call('#menu', 'openSettings')], 'Settings', 2500, pos=(right, rows[1]),
               size=(width, 58)),
        button('BtnHall', [call('#menu', 'clickBackToHallButton')], 'Back to the hall', 2166,
               pos=(right, rows[2]), size=(width, 58)),
        button('BtnQuit', [call('#menu', 'quitGame')], 'Quit', 2160, pos=(right, rows[3]), size=(width, 58)),
        button('BtnAD', [call('#menu', 'clickAdsButton')], '', text_id='adsText', active=False,
               node_id='btnAD', pos=(0, -150), size=(300, 50)),
        {'name': 'Hand', 'id': 'hand', 'active': False,
         'components': [rect(pos=(right + 150, rows[0] - 30), size=(36, 36)), image([1, 0.86, 0.5, 0.9], 18, False)]},
        button('BtnResume', [call('#menu', 'closeMenu')], 'Resume', 2502, color=ACCENT,
               anchor=(0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(320, 60)),
    ]
    return {'name': 'MainPage', 'id': 'mainPage',
            'components': [rect(pos=(0, 0), size=(760, 560)), image(PANEL, 18)], 'children': children}


# ---- the settings page -------------------------------------------------------------------------

def steps(first, last, step, digits=2):
    out, v = [], first
    while v <= last + 1e-9:
        out.append(('%.*f' % (digits, v)).rstrip('0').rstrip('.'))
        v += step
    return out


ON_OFF = ['off', 'on']
TENTHS = steps(0, 1, 0.1)

CONTROLS = [('bind.forward', 2510, None), ('bind.back', 2511, None), ('bind.left', 2512, None),
            ('bind.right', 2513, None), ('bind.fire', 2514, None), ('bind.switchgun', 2515, None),
            ('bind.throw', 2516, None), ('bind.menu', 2517, None), ('invertY', 2518, ON_OFF),
            ('mouseLook', 2519, ['captured', 'drag']), ('sensitivity', 2509, TENTHS)]
VIDEO = [('fov', 2530, steps(50, 110, 5)), ('fullscreen', 2531, ON_OFF),
         ('resolution', 2532, ['960x540', '1280x720', '1366x768', '1600x900', '1920x1080', '2560x1440',
                               '3840x2160']),
         ('vsync', 2533, ON_OFF), ('fps', 2534, ['30', '55', '60', '120', '144', 'unlimited']),
         ('uiScale', 2536, ['0.75', '0.9', '1', '1.1', '1.25', '1.5', '1.75', '2']), ('brightness', 2537, steps(0.5, 1.5, 0.1)),
         ('renderScale', 2538, ['auto', '0.25', '0.5', '0.6', '0.75', '1'])]
AUDIO = [('sound', 1006, ON_OFF), ('volume.master', 2540, TENTHS), ('volume.effects', 2541, TENTHS),
         ('volume.music', 2542, TENTHS), ('volume.ambience', 2543, TENTHS)]
PERCENT = {'volume.master', 'volume.effects', 'volume.music', 'volume.ambience', 'sensitivity'}
LANGUAGES = [('en', 'English'), ('zh', '简体中文'), ('zh_TW', '繁體中文'), ('ja', '日本語'), ('ru', 'Русский'),
             ('es', 'Español'), ('pt', 'Português'), ('de', 'Deutsch'), ('fr', 'Français')]

ROW_H = 42
LABEL_W = 400
VALUE_W = 380


def setting_row(name, local_id, values, y):
    row_id = 'row_' + name.replace('.', '_')
    value_id = 'value_' + name.replace('.', '_')
    row = {'type': 'SettingRow', 'setting': name, 'valueText': '#' + value_id}
    children = [{'name': 'Label', 'components': [rect((0, 0.5), (0, 0), (LABEL_W, ROW_H), (0, 0.5)),
                                                 text(name, 22, BODY, 'middleLeft'),
                                                 {'type': 'LocalText', 'id': local_id}]}]
    value_x = LABEL_W + 60
    if values is None:
        # A key: the value itself is the button that waits for the next key.
        children.append({'name': 'Key', 'components': [rect((0, 0.5), (value_x, 0), (VALUE_W, ROW_H - 6), (0, 0.5)),
                                                       image(BUTTON, 8),
                                                       {'type': 'Button', 'onClick': [call('#' + row_id, 'rebind')]}],
                         'children': [label('Value', '', None, font=22, node_id=value_id)]})
    else:
        row['values'] = values
        if name in PERCENT:
            row['percent'] = True
        children += [
            {'name': 'Less', 'components': [rect((0, 0.5), (value_x - 52, 0), (44, ROW_H - 6), (0, 0.5)),
                                            image(BUTTON, 8),
                                            {'type': 'Button', 'onClick': [call('#' + row_id, 'stepDown')]}],
             'children': [label('Label', '<', None, font=24, bold=True)]},
            {'name': 'Value', 'id': value_id,
             'components': [rect((0, 0.5), (value_x, 0), (VALUE_W, ROW_H - 6), (0, 0.5)), text('', 22)]},
            {'name': 'More', 'components': [rect((0, 0.5), (value_x + VALUE_W + 8, 0), (44, ROW_H - 6), (0, 0.5)),
                                            image(BUTTON, 8),
                                            {'type': 'Button', 'onClick': [call('#' + row_id, 'stepUp')]}],
             'children': [label('Label', '>', None, font=24, bold=True)]},
        ]
    return {'name': 'Row_' + name, 'id': row_id,
            'components': [rect((0.5, 1), (0, y), (LABEL_W + VALUE_W + 120, ROW_H), (0.5, 1)), row],
            'children': children}


def tab(name, tab_id, rows):
    return {'name': name, 'id': tab_id, 'active': False,
            'components': [rect((0.5, 1), (0, -130), (1000, 480), (0.5, 1))],
            'children': [setting_row(n, i, v, -ROW_H * k) for k, (n, i, v) in enumerate(rows)]}


def language_tab():
    buttons = []
    for k, (code, own) in enumerate(LANGUAGES):
        col, line = k % 3, k // 3
        buttons.append(button('Lang_' + code, [call('#settings', 'setLanguage', code)], own, node_id='lang_' + code,
                              anchor=(0.5, 1), pivot=(0.5, 1), pos=(-300 + 300 * col, -20 - 80 * line),
                              size=(270, 60)))
    buttons.append(button('Lang_auto', [call('#settings', 'setLanguage', 'auto')], 'System', 2544,
                          anchor=(0.5, 1), pivot=(0.5, 1), pos=(0, -20 - 80 * 3), size=(270, 60)))
    return {'name': 'Language', 'id': 'tabLanguage', 'active': False,
            'components': [rect((0.5, 1), (0, -130), (1000, 480), (0.5, 1))], 'children': buttons}


def settings_page():
    tabs = [('Controls', 2505, 'tabControls'), ('Video', 2506, 'tabVideo'), ('Audio', 2507, 'tabAudio'),
            ('Language', 2508, 'tabLanguage')]
    tab_buttons = [button('Tab' + n, [call('#settings', 'showTab', str(k))], n, i, node_id='btn_' + t,
                          anchor=(0.5, 1), pivot=(0.5, 1), pos=(-390 + 210 * k, -74), size=(200, 46))
                   for k, (n, i, t) in enumerate(tabs)]
    children = [{'name': 'Title', 'components': [rect((0.5, 1), (0, -16), (700, 50), (0.5, 1)),
                                                 text('Settings', 32, TITLE, bold=True),
                                                 {'type': 'LocalText', 'id': 2500}]}]
    children += tab_buttons
    children.append(button('BtnBack', [call('#menu', 'closeSettings')], 'Back', 2501, color=ACCENT,
                           anchor=(0.5, 1), pivot=(0.5, 1), pos=(440, -74), size=(120, 46)))
    children += [tab('Controls', 'tabControls', CONTROLS), tab('Video', 'tabVideo', VIDEO),
                 tab('Audio', 'tabAudio', AUDIO), language_tab()]
    page = {'type': 'SettingsPage', 'tabs': ['#' + t for _, _, t in tabs],
            'tabButtons': ['#btn_' + t for _, _, t in tabs],
            'languageButtons': ['#lang_' + code for code, _ in LANGUAGES]}
    return {'name': 'SettingsPage', 'id': 'settings', 'active': False,
            'components': [rect(pos=(0, 0), size=(1100, 660)), image(PANEL, 18), page], 'children': children}


def menu():
    view = {'type': 'MenuPanelView', 'soundsText': '#soundsText', 'adsText': '#adsText', 'qhText': '#qhText',
            'manualText': '#manualText', 'cloudText': '#cloudText', 'sens': '#sens', 'btnAD': '#btnAD',
            'hand': '#hand', 'mainPage': '#mainPage', 'settingsPage': '#settings'}
    return {'name': 'menuPanel', 'id': 'menu',
            'components': [rect(stretch=True), image([0, 0, 0, 0.55]), view],
            'children': [main_page(), settings_page()]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--check', action='store_true')
    args = parser.parse_args()
    data = json.dumps({'objects': [menu()]}, ensure_ascii=False, indent=1) + '\n'
    if args.check:
        with open(OUT, encoding='utf-8') as f:
            if f.read() != data:
                sys.exit(OUT + ' is out of date: run tools/ui/make_menu.py')
        return
    with open(OUT, 'w', encoding='utf-8') as f:
        f.write(data)


if __name__ == '__main__':
    main()
