#!/usr/bin/env python3
"""Writes _Game/Scenes/UiGallery.scene.json: every UI widget on one screen, laid out for the 946 x 2048
reference with match 0.75, inside the safe area. Run again after changing the layout; the output is
committed.   tools/ui_gallery/regenerate [OUT]"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import paths  # noqa: E402  (tools/common: where the output goes)
from common.ui import v2, col  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TITLE = "Art/Fonts/Quicksand-Bold"
BODY = "Art/Fonts/Quicksand-Medium"
BODY_BOLD = "Art/Fonts/Quicksand-Bold"
OUTLINE = {"r": 0.118, "g": 0.165, "b": 0.227, "a": 1}
next_id = [100]


def new_id():
    next_id[0] += 1
    return next_id[0]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    anchor_max = anchor_max or anchor_min
    return {"$type": "RectTransform", "anchorMin": v2(*anchor_min), "anchorMax": v2(*anchor_max),
            "pivot": v2(*pivot), "anchoredPosition": v2(*pos), "sizeDelta": v2(*size)}


def node(name, rt, components=(), children=(), active=True):
    n = {"name": name, "components": [rt] + list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(sprite=None, color="#FFFFFF", alpha=1.0, type_=0, raycast=True, **extra):
    c = {"$type": "Image", "color": col(color, alpha), "raycastTarget": raycast, "type": type_}
    if sprite:
        c["sprite"] = "Art/UI/" + sprite
    c.update(extra)
    return c


def text(value, size, font=BODY, h=1, v=1, color="#FFFFFF", outline=0.0, shadow=False, wrap=True, **extra):
    c = {"$type": "Text", "text": value, "font": font, "fontSize": size, "horizontalAlignment": h,
         "verticalAlignment": v, "color": col(color), "wordWrap": wrap, "raycastTarget": False,
         "spriteSheet": "Art/UI/Icons"}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = OUTLINE
    if shadow:
        c["shadow"] = True
        c["shadowColor"] = {"r": 0, "g": 0, "b": 0, "a": 0.35}
        c["shadowOffset"] = v2(0, -5)
    c.update(extra)
    return c


def label(name, value, size, pos, box, font=BODY, anchor=(0.5, 0.5), **kw):
    return node(name, rect(anchor, pos=pos, size=box), [text(value, size, font=font, **kw)])


def panel(name, top, height, children):
    return node(name, rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -top), size=(-56, height)),
                [image("Panel", type_=1)], children)


def section_title(value):
    return node("Heading", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -18), size=(-48, 56)),
                [text(value, 40, font=TITLE, h=0, v=1, color="#FFC93C", outline=0.05)])


def build():
    counter_label = new_id()
    objects = []
    objects.append({"name": "Camera", "tag": "MainCamera", "components": [
        {"$type": "Camera", "clearFlags": 2, "backgroundColor": col("#6EC6FF"), "cullingMask": 0}]})
    objects.append({"name": "EventSystem", "components": [{"$type": "EventSystem"}]})

    # Text at three sizes, and each tag of the markup.
    texts = panel("TextPanel", 150, 440, [
        section_title("TEXT"),
        label("Small", "Quicksand body text at 32", 32, (0, -84), (-48, 44), anchor=(0.5, 1), h=0),
        label("Medium", "Body text at 48", 48, (0, -136), (-48, 60), anchor=(0.5, 1), h=0, font=BODY_BOLD),
        label("Large", "TITLES 80", 80, (0, -210), (-48, 90), anchor=(0.5, 1), h=0, font=TITLE,
              outline=0.06, shadow=True),
        label("Rich", '<b>Bold</b> <i>italic</i> <u>under</u> <s>struck</s> x<sup>2</sup> H<sub>2</sub>O '
              '<color=#FFC93C>gold</color> <mark=#EB575788>marked</mark> <size=140%>big</size> '
              '<sprite name="coin"> 12.3 K <voffset=0.3em>up</voffset> <sprite index=1> <unknown>',
              34, (0, -318), (-48, 110), anchor=(0.5, 1), h=0, v=0, lineSpacing=-8),
    ])
    for c in texts["children"][1:]:
        c["components"][0]["anchorMin"] = v2(0, 1)
        c["components"][0]["anchorMax"] = v2(1, 1)
        c["components"][0]["pivot"] = v2(0.5, 1)

    # Each fill method at 0.3.
    fills = []
    methods = [("Horizontal", 0), ("Vertical", 1), ("Radial 90", 2), ("Radial 180", 3), ("Radial 360", 4)]
    for i, (name, m) in enumerate(methods):
        x = -344 + i * 172
        fills.append(node("Fill" + name.replace(" ", ""), rect((0.5, 1), pivot=(0.5, 1), pos=(x, -80), size=(136, 136)), [], [
            node("Track", rect((0, 0), (1, 1), size=(0, 0)), [image("Disc", color="#1E2A3A", alpha=0.55)]),
            node("Fill", rect((0, 0), (1, 1), size=(0, 0)),
                 [image("Disc", type_=3, fillMethod=m, fillAmount=0.3, fillOrigin=0, fillClockwise=True)]),
            label("Caption", name, 26, (0, -94), (170, 36), font=BODY_BOLD),
        ]))
    bar = node("Bar", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -270), size=(820, 48)), [image("BarTrack", type_=1)], [
        node("BarFill", rect((0, 0), (0.3, 1), size=(0, 0)), [image("BarFillGold", type_=1)]),
        label("Percent", "30%", 30, (0, 0), (200, 48), font=TITLE, outline=0.08),
    ])
    fill_panel = panel("FillPanel", 606, 340, [section_title("FILLS AT 0.3")] + fills + [bar])

    # Icons and buttons.
    icons = []
    for i, n in enumerate(["coin", "star", "sword", "axe", "hammer", "check", "cross", "gem"]):
        icons.append(node("Icon_" + n, rect((0.5, 1), pivot=(0.5, 1), pos=(-364 + i * 104, -84), size=(92, 92)),
                          [image(n, raycast=False, preserveAspect=True)]))
    play = node("PlayButton", rect((0.5, 1), pivot=(0.5, 1), pos=(-200, -200), size=(376, 150)), [
        image("ButtonPrimary", type_=1),
        {"$type": "Button", "transition": 1, "pressedSprite": "Art/UI/ButtonPrimaryPressed",
         "pressedColor": col("#F2F2F2"), "pressedScale": 0.97},
        {"$type": "ClickCounter", "label": {"$id": counter_label}, "format": "Clicked {} times"},
    ], [label("Label", "PLAY", 64, (0, 8), (360, 110), font=TITLE, outline=0.07, shadow=True)])
    second = node("SettingsButton", rect((0.5, 1), pivot=(0.5, 1), pos=(200, -200), size=(376, 150)), [
        image("ButtonSecondary", type_=1),
        {"$type": "Button", "transition": 1, "pressedSprite": "Art/UI/ButtonSecondaryPressed", "pressedScale": 0.97},
    ], [label("Label", "SETTINGS", 52, (0, 8), (360, 110), font=TITLE, outline=0.07, shadow=True)])
    disabled = node("DisabledButton", rect((0.5, 1), pivot=(0.5, 1), pos=(-200, -370), size=(376, 110)), [
        image("ButtonSecondary", type_=1), {"$type": "Button", "interactable": False},
    ], [label("Label", "LOCKED", 44, (0, 6), (360, 90), font=TITLE, outline=0.07)])
    counter = node("ClickCount", rect((0.5, 1), pivot=(0.5, 1), pos=(200, -370), size=(376, 110)), [
        dict(text("Clicked 0 times", 38, font=BODY_BOLD, outline=0.06), **{"$id": counter_label})])
    reveal = node("Reveal", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -474), size=(-48, 50)),
                  [text("Revealing one letter at a time...", 36, font=BODY, h=1, maxVisibleCharacters=13)])
    widget_panel = panel("WidgetPanel", 962, 540, [section_title("ICONS AND BUTTONS")] + icons +
                         [play, second, disabled, counter, reveal])

    # A masked scroll list: rows run past the viewport, which clips them.
    rows = []
    names = ["Dagger", "Sword", "Axe", "Great Sword", "Hammer", "Spear", "Mace", "Bow"]
    icons_for = ["sword", "sword", "axe", "sword", "hammer", "sword", "hammer", "star"]
    for i, n in enumerate(names):
        rows.append(node("Row" + str(i), rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -i * 118), size=(-16, 108)),
                         [image("ButtonSecondary" if i % 2 else "ButtonPrimary", type_=1, pixelsPerUnitMultiplier=1.6)], [
            node("Icon", rect((0, 0.5), pivot=(0, 0.5), pos=(22, 4), size=(76, 76)), [image(icons_for[i], raycast=False)]),
            node("Name", rect((0, 0), (1, 1), size=(-150, 0), pos=(40, 4)),
                 [text(n, 44, font=TITLE, h=0, outline=0.07)]),
            node("Count", rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 4), size=(160, 60)),
                 [text('<sprite name="coin"> %d' % ((i + 1) * 150), 38, font=TITLE, h=2, outline=0.07)]),
        ]))
    content = node("Content", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, 36), size=(0, 8 * 118)), [], rows)
    viewport = node("Viewport", rect((0, 0), (1, 1), size=(-40, -96), pos=(0, -36)),
                    [image("White", color="#0F1722", alpha=0.5), {"$type": "RectMask2D"}], [content])
    list_panel = panel("ListPanel", 1518, 300, [section_title("MASKED LIST"), viewport])
    list_panel["components"][0]["pivot"] = v2(0.5, 1)

    title = node("Title", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -24), size=(0, 120)),
                 [text("UI GALLERY", 100, font=TITLE, outline=0.06, shadow=True)])
    safe = node("SafeArea", rect((0, 0), (1, 1), size=(0, 0)), [{"$type": "SafeArea"}],
                [title, texts, fill_panel, widget_panel, list_panel])
    canvas = node("Canvas", rect(), [
        {"$type": "Canvas", "renderMode": 0},
        {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": v2(946, 2048), "matchWidthOrHeight": 0.75,
         "physicalUnit": 3, "fallbackScreenDPI": 96, "defaultSpriteDPI": 96, "referencePixelsPerUnit": 100},
    ], [safe])
    objects.append(canvas)
    return {"objects": objects}


if __name__ == "__main__":
    path = os.path.join(paths.output_root(), "Scenes", "UiGallery.scene.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")
    print("wrote", path)
