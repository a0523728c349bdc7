#!/usr/bin/env python3
"""Writes the menu content: the transitions (_Game/Data/Transitions), the UI animations and their modules
(_Game/Data/Animations), the menu tags (_Game/Resources/MenuTags.txt), the MenuGallery scene, the
end-of-level, currency, effects and options menus (_Game/Prefabs/Menus) and the EndMenus scene, laid
out for the 946 x 2048 reference with match 0.75. Eases are the Penner curves, sampled into curve keys
with their slopes. Run again after a change; the output is committed.   tools/menu_content/regenerate [OUT]"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import paths  # noqa: E402  (tools/common: where the output goes)
from common.ui import v2, v3, col, rect, stretch, obj, scaler  # noqa: E402
from common.keys import Key, keyed  # noqa: E402  (texts shown by key)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = paths.output_root()
FONT = "Art/Fonts/LeagueSpartan-Bold"  # titles and numbers (ART.md)
BODY_FONT = "Art/Fonts/Quicksand-Medium"
OUTLINE = {"r": 0.118, "g": 0.165, "b": 0.227, "a": 1}
C1 = 1.70158
C3 = C1 + 1


def ease(name):
    return {
        "Linear": (lambda t: t, lambda t: 1),
        "OutBack": (lambda t: 1 + C3 * (t - 1) ** 3 + C1 * (t - 1) ** 2, lambda t: 3 * C3 * (t - 1) ** 2 + 2 * C1 * (t - 1)),
        "InBack": (lambda t: C3 * t ** 3 - C1 * t ** 2, lambda t: 3 * C3 * t ** 2 - 2 * C1 * t),
        "OutCubic": (lambda t: 1 - (1 - t) ** 3, lambda t: 3 * (1 - t) ** 2),
        "InCubic": (lambda t: t ** 3, lambda t: 3 * t ** 2),
        "InOutSine": (lambda t: -(math.cos(math.pi * t) - 1) / 2, lambda t: math.pi * math.sin(math.pi * t) / 2),
    }[name]


def curve(name, samples=11):
    f, d = ease(name)
    keys = []
    for i in range(samples):
        t = i / (samples - 1)
        keys.append({"time": round(t, 4), "value": round(f(t), 5), "inTangent": round(d(t), 5), "outTangent": round(d(t), 5)})
    return {"keys": keys}


def bump(peak_time):
    """0 -> 1 -> 0: a press or a bump, rising quickly and settling with a sine."""
    keys = []
    for i in range(13):
        t = i / 12
        if t <= peak_time:
            v = math.sin(math.pi / 2 * t / peak_time)
        else:
            v = math.cos(math.pi / 2 * (t - peak_time) / (1 - peak_time))
        keys.append({"time": round(t, 4), "value": round(v, 5)})
    for i, k in enumerate(keys):  # slopes from the neighbours
        a = keys[max(i - 1, 0)]
        b = keys[min(i + 1, len(keys) - 1)]
        s = (b["value"] - a["value"]) / (b["time"] - a["time"]) if b["time"] != a["time"] else 0
        k["inTangent"] = k["outTangent"] = round(s, 5)
    return {"keys": keys}


def write(rel, data):
    path = os.path.join(GAME, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- transitions -------------------------------------------------------------------------------------
TRANSITIONS = {
    "PopIn": {"$type": "Pop", "_popProperties": {
        "FromAlpha": 0, "ToAlpha": 1, "FadeDelay": 0, "FadeDuration": 0.15, "FadeCurve": curve("Linear"),
        "ScaleDelay": 0, "ScaleDuration": 0.35, "ScaleCurve": curve("OutBack"),
        "FromScale": v3(0.6, 0.6, 1), "ToScale": v3(1, 1, 1)}},
    "PopOut": {"$type": "Pop", "_popProperties": {
        "FromAlpha": 1, "ToAlpha": 0, "FadeDelay": 0.1, "FadeDuration": 0.15, "FadeCurve": curve("Linear"),
        "ScaleDelay": 0, "ScaleDuration": 0.25, "ScaleCurve": curve("InBack"),
        "FromScale": v3(1, 1, 1), "ToScale": v3(0.6, 0.6, 1)}},
    "FadeIn": {"$type": "Fade", "_duration": 0.3, "_fromAlpha": 0, "_toAlpha": 1, "_curve": curve("InOutSine")},
    "FadeOut": {"$type": "Fade", "_duration": 0.25, "_fromAlpha": 1, "_toAlpha": 0, "_curve": curve("InOutSine")},
    "ScaleIn": {"$type": "Scale", "_duration": 0.35, "_curve": curve("OutBack"), "_from": v3(0, 0, 1), "_to": v3(1, 1, 1)},
    "ScaleOut": {"$type": "Scale", "_duration": 0.3, "_curve": curve("InBack"), "_from": v3(1, 1, 1), "_to": v3(0, 0, 1)},
    "SlideIn": {"$type": "Move", "_duration": 0.35, "_curve": curve("OutCubic"), "_from": v2(1, 0), "_to": v2(0, 0)},
    "SlideOut": {"$type": "Move", "_duration": 0.3, "_curve": curve("InCubic"), "_from": v2(0, 0), "_to": v2(-1, 0)},
    "RiseIn": {"$type": "MoveAndFade", "_moveFadeProperties": {
        "FromAlpha": 0, "ToAlpha": 1, "FadeDelay": 0, "FadeDuration": 0.2, "FadeCurve": curve("Linear"),
        "MoveDelay": 0, "MoveDuration": 0.35, "MoveCurve": curve("OutBack"),
        "FromPosition": v2(0, -0.25), "ToPosition": v2(0, 0)}},
    "SinkOut": {"$type": "MoveAndFade", "_moveFadeProperties": {
        "FromAlpha": 1, "ToAlpha": 0, "FadeDelay": 0.1, "FadeDuration": 0.2, "FadeCurve": curve("Linear"),
        "MoveDelay": 0, "MoveDuration": 0.3, "MoveCurve": curve("InBack"),
        "FromPosition": v2(0, 0), "ToPosition": v2(0, -0.25)}},
    "WaitShort": {"$type": "Wait", "duration": 0.3},
}
for name, data in TRANSITIONS.items():
    write(f"Data/Transitions/{name}.json", data)

# ---- UI animations -----------------------------------------------------------------------------------
MODULES = {
    "PressSquash": {"$type": "AnimationBounceModule", "amount": -0.1, "direction": 0},
    "BumpSwell": {"$type": "AnimationBounceModule", "amount": 0.2, "direction": 0},
    "ScaleFromNothing": {"$type": "AnimationScaleModule", "_useInitialScaleAsFrom": False, "_fromScale": v3(0, 0, 1),
                         "_useInitialScaleAsTo": True, "_toScale": v3(1, 1, 1)},
    "FadeToAuthored": {"$type": "AnimationFadeModule", "_type": 0, "_useInitialAlphaAsFrom": False, "_from": 0,
                       "_useInitialAlphaAsTo": True, "_to": 0},
    "FadeFromAuthored": {"$type": "AnimationFadeModule", "_type": 0, "_useInitialAlphaAsFrom": True, "_from": 0,
                         "_useInitialAlphaAsTo": False, "_to": 0},
}
for name, data in MODULES.items():
    write(f"Data/Animations/Modules/{name}.json", data)


def animation(duration, crv, modules, playback=0, delay=0):
    return {"$type": "AnimationSettings", "_duration": duration, "_delay": delay, "_curve": crv,
            "_playBackType": playback, "_delayBeforeFirstIteration": False,
            "_modules": [f"Data/Animations/Modules/{m}" for m in modules]}


ANIMATIONS = {
    "ButtonPress": animation(0.2, bump(0.35), ["PressSquash"]),
    "PopIn": animation(0.35, curve("OutBack"), ["ScaleFromNothing"]),
    "CounterBump": animation(0.3, bump(0.3), ["BumpSwell"]),
    "FadeIn": animation(0.3, curve("InOutSine"), ["FadeToAuthored"]),
    "FadeOut": animation(0.3, curve("InOutSine"), ["FadeFromAuthored"]),
}
for name, data in ANIMATIONS.items():
    write(f"Data/Animations/{name}.json", data)

os.makedirs(os.path.join(GAME, "Resources"), exist_ok=True)
with open(os.path.join(GAME, "Resources", "MenuTags.txt"), "w") as f:
    f.write("Default\nPopup\nHud\n")

# ---- the gallery scene -------------------------------------------------------------------------------
next_id = [100]


def new_id():
    next_id[0] += 1
    return next_id[0]


def text(s, size, color="#FFFFFF", font=FONT, align=1, outline=0.07):
    return keyed({"$type": "Text", "text": s, "font": font, "fontSize": size, "horizontalAlignment": align,
            "verticalAlignment": 1, "color": col(color), "wordWrap": True, "raycastTarget": False,
            "spriteSheet": "Art/UI/Icons", "outlineWidth": outline, "outlineColor": OUTLINE, "shadow": True,
            "shadowColor": {"r": 0, "g": 0, "b": 0, "a": 0.35}, "shadowOffset": v2(0, -5)}, s, size)


def image(sprite, sliced=True, color="#FFFFFF", alpha=1.0, raycast=False):
    return {"$type": "Image", "sprite": sprite, "type": 1 if sliced else 0, "color": col(color, alpha),
            "raycastTarget": raycast}


def button(name, label, pos, size, primary=True, anim="Data/Animations/ButtonPress"):
    sprite = "Art/UI/ButtonPrimary" if primary else "Art/UI/ButtonSecondary"
    return obj(name, [
        rect((0.5, 0), (0.5, 0), (0.5, 0), pos, size),
        image(sprite, raycast=True),
        {"$type": "Button", "transition": 1, "pressedSprite": sprite + "Pressed",
         "pressedColor": {"r": 0.949, "g": 0.949, "b": 0.949, "a": 1.0}, "pressedScale": 1.0},
        {"$type": "MenuButton", "_clickAnimation": anim, "_clickHaptic": 4},
    ], [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-20, -30)), text(label, 60)])])


def icon(name, sprite, pos, size, extra=()):
    return obj(name, [rect((0.5, 1), (0.5, 1), (0.5, 0.5), pos, (size, size)), image(sprite, sliced=False), *extra])


def menu(type_name, title, body_children, panel_height):
    menu_id, body_id = new_id(), new_id()
    panel = obj("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -40), (780, panel_height)), image("Art/UI/Panel")],
                [obj("Heading", [rect((0, 1), (1, 1), (0.5, 1), (0, -40), (-60, 130)), text(title, 96)]), *body_children])
    body = obj("Body", [stretch(), {"$type": "CanvasGroup"},
                        {"$type": "Body", "rectTransform": {"$id": body_id}, "canvasGroup": {"$id": body_id}}],
               [panel], oid=body_id)
    return obj(type_name, [
        stretch(), {"$type": "Canvas", "renderMode": 0, "sortingOrder": 10}, scaler(),
        {"$type": type_name, "Tags": 1, "basics": {"InstanceMode": 0, "ShowAtStart": False, "Body": {"$id": body_id}}},
    ], [body], oid=menu_id), menu_id


reward_rows = [
    obj("Stars", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -200), (600, 170))], [
        icon("Star1", "Art/UI/star", (-180, -100), 130),
        icon("Star2", "Art/UI/star", (0, -80), 170, [{"$type": "AnimationPlayer", "AnimationToPlay": "Data/Animations/PopIn"}]),
        icon("Star3", "Art/UI/star", (180, -100), 130),
    ]),
    obj("Reward", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -420), (600, 130)), image("Art/UI/BarTrack")], [
        icon("Coin", "Art/UI/coin", (-200, -65), 100),
        obj("Amount", [rect((0, 0), (1, 1), (0.5, 0.5), (50, 4), (-120, 0)),
                       text("+250", 80, "#FFD54F")]),
    ]),
    button("ContinueButton", "CONTINUE", (0, 60), (460, 170)),
]
options_rows = [
    obj("Sound", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -210), (640, 130)), image("Art/UI/BarTrack")], [
        obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (-90, 4), (-260, 0)), text("Sound", 64, align=0, outline=0.05)]),
        obj("On", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-20, 0), (200, 96)), image("Art/UI/ButtonSecondary")],
            [obj("Label", [stretch(), text("ON", 52)])]),
    ]),
    obj("Haptics", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -370), (640, 130)), image("Art/UI/BarTrack")], [
        obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (-90, 4), (-260, 0)), text("Haptics", 64, align=0, outline=0.05)]),
        obj("On", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-20, 0), (200, 96)), image("Art/UI/ButtonSecondary")],
            [obj("Label", [stretch(), text("ON", 52)])]),
    ]),
    button("CloseButton", "CLOSE", (0, 60), (420, 160), primary=False),
]
reward, reward_id = menu("GalleryRewardMenu", "VICTORY!", reward_rows, 900)
options, options_id = menu("GalleryOptionsMenu", "OPTIONS", options_rows, 760)

caption_id = new_id()
names = ["Pop", "Fade", "Scale", "Slide", "Move and fade", "Wait"]
ins = ["PopIn", "FadeIn", "ScaleIn", "SlideIn", "RiseIn", "WaitShort"]
outs = ["PopOut", "FadeOut", "ScaleOut", "SlideOut", "SinkOut", "WaitShort"]
scene = {"objects": [
    obj("Camera", [{"$type": "Camera", "clearFlags": 2, "backgroundColor": col("#6EC6FF"), "cullingMask": 0}]),
    obj("EventSystem", [{"$type": "EventSystem"}]),
    obj("Backdrop", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (100, 100)),
                     {"$type": "Canvas", "renderMode": 0, "sortingOrder": 0}, scaler()], [
        obj("SafeArea", [stretch(), {"$type": "SafeArea"}], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -40), (0, 130)), text("MENUS", 110)]),
            obj("Caption", [rect((0, 1), (1, 1), (0.5, 1), (0, -180), (0, 90)), text("Transitions", 64, "#1E2A3A", BODY_FONT, outline=0)],
                oid=caption_id),
            obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 60), (-80, 90)),
                         text("Each menu shows and hides with the next transition", 42, "#1E2A3A", BODY_FONT, outline=0)]),
        ]),
    ]),
    obj("MenuManager", [{"$type": "MenuManager", "_persistent": False}],
        [reward, options]),
    obj("MenuGallery", [{"$type": "MenuGallery", "menus": [{"$id": reward_id}, {"$id": options_id}],
                         "transitionsIn": [f"Data/Transitions/{n}" for n in ins],
                         "transitionsOut": [f"Data/Transitions/{n}" for n in outs],
                         "names": names, "caption": {"$id": caption_id}, "firstDelay": 0.65, "hold": 1.0}]),
]}
write("Scenes/MenuGallery.scene.json", scene)


# ---- end-of-level, currency, effects and options menus ----------------------------------------------
END = "Art/UI/"
DIM = "#0F1722"
MANAGED = 2
TAG_DEFAULT, TAG_POPUP, TAG_HUD = 1, 2, 4


class Ids:
    """Ids inside one template file."""

    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), pos, size)


def sliced(sprite, multiplier=1.0, color="#FFFFFF", alpha=1.0, raycast=False):
    im = image(sprite, True, color, alpha, raycast)
    im["pixelsPerUnitMultiplier"] = multiplier
    return im


def press_button(ids, name, label, pos, size, primary, label_size, field_id):
    sprite = "Art/UI/ButtonPrimary" if primary else "Art/UI/ButtonSecondary"
    return obj(name, [
        centred(pos, size),
        image(sprite, raycast=True),
        {"$type": "Button", "transition": 1, "pressedSprite": sprite + "Pressed",
         "pressedColor": {"r": 0.949, "g": 0.949, "b": 0.949, "a": 1.0}, "pressedScale": 1.0},
        {"$type": "MenuButton", "$id": field_id, "_clickAnimation": "Data/Animations/ButtonPress", "_clickHaptic": 4},
    ], [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 10), (-20, -30)), text(label, label_size)])])


def menu_template(type_name, fields, body_children, ids, tags, sorting, t_in="PopIn", t_out="PopOut", dim=None):
    body_id = ids()
    children = []
    if dim is not None:
        children.append(obj("Dim", [stretch(), image("Art/UI/White", sliced=False, color=DIM, alpha=dim, raycast=True)]))
    children.append(obj("SafeArea", [stretch(), {"$type": "SafeArea"}], body_children))
    body = obj("Body", [stretch(), {"$type": "CanvasGroup"},
                        {"$type": "Body", "rectTransform": {"$id": body_id}, "canvasGroup": {"$id": body_id}}],
               children, oid=body_id)
    basics = {"InstanceMode": MANAGED, "ShowAtStart": False, "Body": {"$id": body_id}}
    if t_in:
        basics["TransitionIn"] = f"Data/Transitions/{t_in}"
    if t_out:
        basics["TransitionOut"] = f"Data/Transitions/{t_out}"
    menu_comp = {"$type": type_name, "Tags": tags, "basics": basics}
    menu_comp.update(fields)
    return obj(type_name, [stretch(), {"$type": "Canvas", "renderMode": 0, "sortingOrder": sorting}, scaler(), menu_comp],
               [body])


def ribbon(name, sprite, title, pos, width):
    return obj(name, [centred(pos, (width, 200)), sliced(END + sprite, 2.0)],
               [obj("Title", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 18), (-200, -40)), text(title, 112)])])


def popin(delay=0.0):
    return {"$type": "AnimationPlayer", "AnimationToPlay": "Data/Animations/PopIn", "OverrideDelay": delay > 0,
            "Delay": delay, "PlayOnEnable": True}


def star(name, pos, size, delay, star_id):
    # The menu dims the stars that were not earned through the image's id.
    o = icon(name, "Art/UI/star", pos, size, [popin(delay)])
    o["components"][1]["$id"] = star_id
    return o


def gold_burst(name, pos, angle, count, length, burst_id, seed):
    # Gold sparks thrown out from behind the stars; without an attractor they slow and fade.
    return obj(name, [centred(pos, (10, 10)), {"$type": "UiParticles", "$id": burst_id, "burstCount": count,
                                               "sprite": "Art/UI/spark", "startLifetime": {"min": 0.9, "max": 1.6},
                                               "startSpeed": {"min": 350, "max": 1100},
                                               "startSize": {"min": 40, "max": 90},
                                               "startSpin": {"min": -300, "max": 300}, "spawnLength": length,
                                               "drag": 2.2, "fadeIn": 0.05,
                                               "startColor": {"min": col("#FFB300"), "max": col("#FFF1B8")},
                                               "randomSeed": seed}],
               ) | ({"rotation": [0, 0, angle]} if angle else {})


# Victory: a gold ribbon under a slow sunburst and three stars (dark when not earned), gold bursts, a
# big Next button.
ids = Ids()
next_id = ids()
star_ids = [ids(), ids(), ids()]
burst_ids = [ids(), ids(), ids()]
victory = menu_template("MenuVictory", {"_button": {"$id": next_id},
                                        "_stars": [{"$id": i} for i in star_ids],
                                        "_celebration": [{"$id": i} for i in burst_ids]}, [
    obj("Rays", [centred((0, 330), (1100, 1100)), image(END + "Rays", sliced=False),
                 {"$type": "AutoRotator", "_mode": 2, "_axis": v3(0, 0, 1), "_angularSpeed": 14}]),
    gold_burst("BurstWide", (0, 470), 0, 46, 760, burst_ids[0], 31001),
    gold_burst("BurstLeft", (-230, 440), 35, 22, 160, burst_ids[1], 31002),
    gold_burst("BurstRight", (230, 440), -35, 22, 160, burst_ids[2], 31003),
    obj("Stars", [centred((0, 560), (600, 260))], [
        star("StarLeft", (-200, -150), 170, 0.1, star_ids[0]),
        star("StarMiddle", (0, -100), 230, 0.2, star_ids[1]),
        star("StarRight", (200, -150), 170, 0.3, star_ids[2]),
    ]),
    ribbon("Ribbon", "RibbonGold", Key("menu.victory.title"), (0, 300), 820),
    obj("Subtitle", [centred((0, 130), (800, 90)), text(Key("menu.victory.subtitle"), 60, "#FFE9A8", BODY_FONT, outline=0.05)]),
    press_button(ids, "NextButton", Key("menu.victory.next"), (0, -430), (620, 220), True, 104, next_id),
], ids, TAG_DEFAULT, 20, dim=0.55)
write("Prefabs/Menus/MenuVictory.prefab.json", victory)

# Defeat: a slate ribbon over a red-rimmed panel with a cracked shield, a Retry button.
ids = Ids()
retry_id, reason_id = ids(), ids()
reason = text(Key("menu.defeat.hint"), 50, "#FFFFFF", BODY_FONT, outline=0.05)
reason["$id"] = reason_id
defeat = menu_template("MenuDefeat", {"_button": {"$id": retry_id}, "_reasonText": {"$id": reason_id}}, [
    obj("Panel", [centred((0, 60), (780, 860)), sliced(END + "PanelDefeat")], [
        obj("Shield", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 60), (320, 320)), image(END + "BrokenShield", sliced=False),
                       popin(0.1)]),
        obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 70), (-90, 190)), reason]),
    ]),
    ribbon("Ribbon", "RibbonSlate", Key("menu.defeat.title"), (0, 500), 840),
    press_button(ids, "RetryButton", Key("menu.defeat.retry"), (0, -560), (580, 210), False, 100, retry_id),
], ids, TAG_DEFAULT, 20, dim=0.7)
write("Prefabs/Menus/MenuDefeat.prefab.json", defeat)

# The currency counter: a pill at the top right, the coin icon bouncing as coins land.
ids = Ids()
value_id, icon_id = ids(), ids()
bounce = bump(0.3)
for k in bounce["keys"]:
    k["value"] = round(1 + 0.3 * k["value"], 5)
    k["inTangent"] = k["outTangent"] = round(0.3 * k["inTangent"], 5)
currency = menu_template("MenuCurrencyInfo", {
    "_valueText": {"$id": value_id}, "_currencyObjectPrefab": "Prefabs/Menus/CurrencyObject",
    "_iconTransform": {"$id": icon_id}, "_bounceTransform": {"$id": icon_id}, "_bounceDuration": 0.25,
    "_bounceCurve": bounce}, [
    obj("Counter", [rect((1, 1), (1, 1), (1, 1), (-40, -50), (340, 116)), sliced("Art/UI/BarTrack")], [
        obj("Icon", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (20, 0), (150, 150)), image("Art/UI/coin", sliced=False)], oid=icon_id),
        obj("Value", [rect((0, 0), (1, 1), (0.5, 0.5), (40, 4), (-130, 0)), text("0", 80, align=2)], oid=value_id),
    ]),
], ids, TAG_HUD, 30, t_in="FadeIn", t_out="FadeOut")
write("Prefabs/Menus/MenuCurrencyInfo.prefab.json", currency)

write("Prefabs/Menus/CurrencyObject.prefab.json", obj("CurrencyObject", [
    centred((0, 0), (110, 110)), image("Art/UI/coin", sliced=False),
    {"$type": "CurrencyObject", "_moveDuration": 0.6, "_moveCurve": curve("InOutSine")}]))

# The effects overlay and its reward burst: 20 warm sparks from a seam to the attractor.
ids = Ids()
canvas_id, pool_id = ids(), ids()
fx = obj("UiFxMenu", [stretch(), {"$type": "Canvas", "$id": canvas_id, "renderMode": 0, "sortingOrder": 40}, scaler(),
                      {"$type": "UiFxMenu", "Tags": TAG_HUD, "canvas": {"$id": canvas_id}, "objectPooler": {"$id": pool_id},
                       "basics": {"InstanceMode": MANAGED, "ShowAtStart": False, "Body": {"$id": 3}}}],
         [obj("Body", [stretch(), {"$type": "CanvasGroup", "interactable": False, "blocksRaycasts": False},
                       {"$type": "Body", "rectTransform": {"$id": 3}, "canvasGroup": {"$id": 3}}],
              [obj("Bursts", [stretch(), {"$type": "ObjectPooler", "$id": pool_id, "objectToPool": "Prefabs/Menus/RewardBurst",
                                          "poolSize": 6}])], oid=3)])
ids.n = 3
write("Prefabs/Menus/UiFxMenu.prefab.json", fx)

write("Prefabs/Menus/RewardBurst.prefab.json", obj("RewardBurst", [
    centred((0, 0), (0, 0)), {"$type": "AttractedUiParticles", "attractor": {"$id": 3}}], [
    obj("Emitter", [centred((0, 0), (0, 0))], [
        obj("Particles", [centred((0, 0), (10, 10)),
                          {"$type": "UiParticles", "$id": 2, "burstCount": 20, "sprite": "Art/UI/spark",
                           "startSpeed": {"min": 250, "max": 650}, "startSize": {"min": 70, "max": 110},
                           "startSpin": {"min": -240, "max": 240}, "spawnLength": 240, "drag": 5, "fadeIn": 0.06,
                           "startColor": {"min": col("#FFD54F"), "max": col("#FFF1B8")}, "randomSeed": 20211}]),
    ]),
    obj("Attractor", [centred((0, 0), (0, 0)),
                      {"$type": "UiParticleAttractor", "$id": 3, "particleSystem": {"$id": 2}, "delay": 0.22,
                       "minTravel": 0.38, "maxTravel": 0.7}]),
]))


# Options: the sound, music and vibration toggles, the language (a tap moves to the next one) and the
# comfort options (reduced motion, high-contrast seams, larger text), all kept in the game options.
def option_row(label_key, y, children):
    return obj(label_key.split(".")[-1], [centred((0, y), (660, 124)), sliced("Art/UI/BarTrack")], [
        obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (-70, 4), (-200, -16)), text(Key(label_key), 52, align=0, outline=0.05)]),
        *children])


def toggle_row(ids, label_key, y, on, off, toggle_id):
    img_id = ids()
    return option_row(label_key, y, [
        obj("Toggle", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-12, 0), (110, 110)), image(on, sliced=False, raycast=True),
                       {"$type": "Button", "transition": 1,
                        "pressedColor": {"r": 0.85, "g": 0.85, "b": 0.85, "a": 1.0}, "pressedScale": 0.94},
                       {"$type": "MenuToggleButton", "$id": toggle_id, "_image": {"$id": img_id},
                        "_spriteOn": on, "_spriteOff": off, "_haptic": 4}], oid=img_id),
    ])


ids = Ids()
sound_id, music_id, vib_id, close_id = ids(), ids(), ids(), ids()
lang_id, motion_id, contrast_id, larger_id = ids(), ids(), ids(), ids()
ROW = 136
options = menu_template("MenuOptions", {
    "_soundToggle": {"$id": sound_id}, "_musicToggle": {"$id": music_id}, "_vibrationToggle": {"$id": vib_id},
    "_closeButton": {"$id": close_id}, "_languageButton": {"$id": lang_id}, "_reducedMotionToggle": {"$id": motion_id},
    "_highContrastToggle": {"$id": contrast_id}, "_largerTextToggle": {"$id": larger_id}}, [
    obj("Panel", [centred((0, 30), (780, 1420)), image("Art/UI/Panel")], [
        obj("Heading", [rect((0, 1), (1, 1), (0.5, 1), (0, -40), (-60, 120)), text(Key("menu.options.title"), 96)]),
        obj("Rows", [stretch()], [
            toggle_row(ids, "menu.options.sound", 3 * ROW + 40, END + "SoundOn", END + "SoundOff", sound_id),
            toggle_row(ids, "menu.options.music", 2 * ROW + 40, END + "MusicOn", END + "MusicOff", music_id),
            toggle_row(ids, "menu.options.vibration", ROW + 40, END + "VibrationOn", END + "VibrationOff", vib_id),
            option_row("menu.options.language", 40, [
                obj("Choice", [rect((1, 0.5), (1, 0.5), (1, 0.5), (-10, 0), (290, 104)), image("Art/UI/ButtonPrimary", raycast=True),
                               {"$type": "Button", "transition": 1, "pressedSprite": "Art/UI/ButtonPrimaryPressed",
                                "pressedColor": {"r": 0.949, "g": 0.949, "b": 0.949, "a": 1.0}, "pressedScale": 1.0},
                               {"$type": "MenuButton", "$id": lang_id, "_clickAnimation": "Data/Animations/ButtonPress",
                                "_clickHaptic": 4}],
                    [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 6), (-24, -24)), text(Key("language.name"), 44)])]),
            ]),
            toggle_row(ids, "menu.options.reducedMotion", 40 - ROW, END + "check", END + "cross", motion_id),
            toggle_row(ids, "menu.options.highContrast", 40 - 2 * ROW, END + "check", END + "cross", contrast_id),
            toggle_row(ids, "menu.options.largerText", 40 - 3 * ROW, END + "check", END + "cross", larger_id),
        ]),
        press_button(ids, "CloseButton", Key("menu.options.close"), (0, -590), (440, 150), False, 72, close_id),
    ]),
], ids, TAG_POPUP, 50, dim=0.5)
write("Prefabs/Menus/MenuOptions.prefab.json", options)

# The gear that opens the options: a small round button for a corner of any screen.
write("Prefabs/Menus/OptionsButton.prefab.json", obj("OptionsButton", [
    rect((0, 1), (0, 1), (0, 1), (36, -40), (150, 150)), image(END + "Gear", sliced=False, raycast=True),
    {"$type": "Button", "transition": 1, "pressedColor": {"r": 0.85, "g": 0.85, "b": 0.85, "a": 1.0}, "pressedScale": 0.94},
    {"$type": "MenuButton", "$id": 1, "_clickAnimation": "Data/Animations/ButtonPress", "_clickHaptic": 4},
    {"$type": "OptionsButton", "_button": {"$id": 1}}]))

# ---- the EndMenus scene -------------------------------------------------------------------------------
END_MENUS = ["MenuVictory", "MenuDefeat", "MenuCurrencyInfo", "UiFxMenu", "MenuOptions"]
end_scene = {"objects": [
    obj("Camera", [{"$type": "Camera", "clearFlags": 2, "backgroundColor": col("#6EC6FF"), "cullingMask": 0,
                    "fieldOfView": 50}], oid=1) | {"tag": "MainCamera"},
    obj("EventSystem", [{"$type": "EventSystem"}]),
    obj("Backdrop", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (100, 100)),
                     {"$type": "Canvas", "renderMode": 0, "sortingOrder": 0}, scaler()], [
        obj("Ground", [rect((0, 0), (1, 0.42), (0.5, 0), (0, 0), (0, 0)), image("Art/UI/White", sliced=False, color="#7BC86C")]),
        obj("Path", [rect((0.5, 0), (0.5, 0.42), (0.5, 0), (0, 0), (300, 0)), image("Art/UI/White", sliced=False, color="#E8C987")]),
        obj("Hero", [rect((0.5, 0.13), (0.5, 0.13), (0.5, 0.5), (0, 0), (180, 180)), image("Art/UI/Disc", sliced=False)]),
    ]),
    obj("Corner", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (100, 100)),
                   {"$type": "Canvas", "renderMode": 0, "sortingOrder": 45}, scaler()], [
        obj("SafeArea", [stretch(), {"$type": "SafeArea"}], [
            {"$prefab": "Prefabs/Menus/OptionsButton"}]),
    ]),
    obj("MenuManager", [{"$type": "MenuManager", "_persistent": False,
                         "_menusPrefabs": [f"Prefabs/Menus/{m}" for m in END_MENUS]}]),
    obj("EndMenusShowcase", [{"$type": "EndMenusShowcase", "hero": v2(0.5, 0.13), "heroDepth": 8, "firstDelay": 0.4,
                              "burstEvery": 1.4, "coinEvery": 0.9, "playEffects": True}]),
]}
write("Scenes/EndMenus.scene.json", end_scene)
print("menu content written")
