#!/usr/bin/env python3
"""Writes the feedback content: the feedback layer and its templates (_Game/Prefabs/Feedbacks), the
default feedback data (_Game/Data/Feedbacks) and the Feedbacks scene, laid out for the 946 x 2048
reference with match 0.75. The sprites come from tools/feedback_art. Eases are the Penner curves,
sampled into curve keys with their slopes. Run again after a change; the output is committed.
   tools/feedback_content/regenerate [OUT]"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import paths  # noqa: E402  (tools/common: where the output goes)
from common.ui import v2, col, rect, stretch, obj, scaler  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = paths.output_root()
FONT = "Art/Fonts/LeagueSpartan-Bold"  # titles and numbers (ART.md)
BODY_FONT = "Art/Fonts/Quicksand-Medium"
ART = "Art/Feedbacks"
# The fingertip of the hand picture, as tools/feedback_art prints it.
HAND_PIVOT = (0.4313, 0.9350)
C1 = 1.70158
C3 = C1 + 1


def ease(name):
    return {
        "Linear": (lambda t: t, lambda t: 1),
        "OutCubic": (lambda t: 1 - (1 - t) ** 3, lambda t: 3 * (1 - t) ** 2),
        "InCubic": (lambda t: t ** 3, lambda t: 3 * t ** 2),
        "OutBack": (lambda t: 1 + C3 * (t - 1) ** 3 + C1 * (t - 1) ** 2, lambda t: 3 * C3 * (t - 1) ** 2 + 2 * C1 * (t - 1)),
        "InOutSine": (lambda t: -(math.cos(math.pi * t) - 1) / 2, lambda t: math.pi * math.sin(math.pi * t) / 2),
        "InOutQuad": (lambda t: 2 * t * t if t < 0.5 else 1 - (-2 * t + 2) ** 2 / 2,
                      lambda t: 4 * t if t < 0.5 else 2 * (-2 * t + 2)),
    }[name]


def curve(name, samples=11):
    f, d = ease(name)
    keys = []
    for i in range(samples):
        t = i / (samples - 1)
        keys.append({"time": round(t, 4), "value": round(f(t), 5), "inTangent": round(d(t), 5), "outTangent": round(d(t), 5)})
    return {"keys": keys}


def bump():
    """0 -> 1 -> 0 with flat tangents: the sideways arc of a collect icon."""
    return {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1, "value": 0}]}


def write(rel, data):
    path = os.path.join(GAME, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


OUTLINE = col("#1E2A3A")


def point_rect(size, pivot=(0.5, 0.5)):
    return rect((0, 0), (0, 0), pivot, (0, 0), size)


def text(s, size, color="#FFFFFF", font=FONT, align=1, outline=0.08, shadow=True):
    return {"$type": "Text", "text": s, "font": font, "fontSize": size, "horizontalAlignment": align,
            "verticalAlignment": 1, "color": col(color), "wordWrap": False, "raycastTarget": False,
            "spriteSheet": "Art/UI/Icons", "outlineWidth": outline, "outlineColor": OUTLINE, "shadow": shadow,
            "shadowColor": {"r": 0, "g": 0, "b": 0, "a": 0.35}, "shadowOffset": v2(0, -5)}


def image(sprite, color="#FFFFFF", alpha=1.0, sliced=False):
    return {"$type": "Image", "sprite": sprite, "type": 1 if sliced else 0, "color": col(color, alpha),
            "raycastTarget": False}


def quiet_group(alpha=1):
    # Feedbacks never take a touch: the puzzle under the hand must still be draggable.
    return {"$type": "CanvasGroup", "alpha": alpha, "interactable": False, "blocksRaycasts": False}


# ---- templates ---------------------------------------------------------------------------------------
def floating_text(name, color, size):
    return obj(name, [point_rect((520, 150)), quiet_group(), {"$type": "UiFeedbackObject"},
                      text("0", size, color, outline=0.1)])


write("Prefabs/Feedbacks/FloatingText.prefab.json", floating_text("FloatingText", "#FFFFFF", 88))
write("Prefabs/Feedbacks/DamageText.prefab.json", floating_text("DamageText", "#FFE9D6", 96))
write("Prefabs/Feedbacks/RewardText.prefab.json", floating_text("RewardText", "#FFD54F", 104))
# The mega attack's blow: twice the size of a hit, in gold, so it reads as the strongest thing in the game.
mega = floating_text("MegaDamageText", "#FFC93C", 200)
mega["components"][0]["sizeDelta"] = v2(900, 260)
write("Prefabs/Feedbacks/MegaDamageText.prefab.json", mega)
write("Prefabs/Feedbacks/FloatingIcon.prefab.json",
      obj("FloatingIcon", [point_rect((130, 130)), quiet_group(), {"$type": "UiFeedbackObject"}, image(f"{ART}/Spark")]))
write("Prefabs/Feedbacks/CollectCoin.prefab.json",
      obj("CollectCoin", [point_rect((78, 78)), {"$type": "UiCollectObject"}, image(f"{ART}/Coin")]))

# The hand: 256 x 320 units (the picture is 320 x 400), pivot on the fingertip; the ripple
# sits behind the glove, centred on the fingertip.
write("Prefabs/Feedbacks/TutorialHand.prefab.json", obj("TutorialHand", [
    point_rect((256, 320), HAND_PIVOT), quiet_group(0),
    {"$type": "UiTutorialHand", "_animator": {"$id": 2}, "_moveCurve": curve("InOutQuad")},
    {"$type": "UiHandAnimator", "$id": 2, "_ripple": {"$id": 3}, "_pressedScale": 0.84},
], [
    obj("Ripple", [{**rect(HAND_PIVOT, HAND_PIVOT, (0.5, 0.5), (0, 0), (200, 200)), "$id": 3},
                   image(f"{ART}/Ripple", alpha=0)]),
    obj("Glove", [stretch(), image(f"{ART}/Hand")]),
]))

# The layer itself: an overlay canvas above the menus until the menu manager hands it the
# screen-space camera.
layer = obj("UiFeedback", [
    stretch(), {"$type": "Canvas", "renderMode": 0, "sortingOrder": 100}, scaler(), quiet_group(),
    {"$type": "UiPool"},
    {"$type": "UiFeedback", "_pointPlaceholder": {"$id": 10}, "_handTargetRect": {"$id": 21},
     "_defautCollectData": "Data/Feedbacks/DefaultCollect", "_defaultImageFeedback": "Data/Feedbacks/DefaultImage",
     "_defaultTextFeedback": "Data/Feedbacks/DefaultText", "_defaultFont": FONT,
     "_defaultTmpSpriteAsset": "Art/UI/Icons", "_tutorialHandPrefab": "Prefabs/Feedbacks/TutorialHand", "_maxObjectsPerPool": 160},
], [
    obj("PointPlaceholder", [point_rect((10, 10))], oid=10, active=False),
    obj("HandTarget", [{**point_rect((10, 10)), "$id": 21}], oid=20),
])
write("Prefabs/Feedbacks/UiFeedback.prefab.json", layer)

# ---- data --------------------------------------------------------------------------------------------
def feedback_data(prefab, velocity, duration, fade, crv):
    return {"$type": "UiFeedbackData", "Prefab": f"Prefabs/Feedbacks/{prefab}", "Velocity": v2(*velocity),
            "MoveCurve": crv, "Duration": duration, "FadeOutDuration": fade}


write("Data/Feedbacks/DefaultText.json", feedback_data("FloatingText", (0, 240), 0.9, 0.3, curve("OutCubic")))
write("Data/Feedbacks/DamageText.json", feedback_data("DamageText", (0, 220), 0.8, 0.25, curve("OutCubic")))
write("Data/Feedbacks/MegaDamageText.json", feedback_data("MegaDamageText", (0, 260), 1.4, 0.4, curve("OutBack")))
write("Data/Feedbacks/RewardText.json", feedback_data("RewardText", (0, 160), 1.1, 0.35, curve("OutBack")))
write("Data/Feedbacks/DefaultImage.json", feedback_data("FloatingIcon", (0, 200), 0.8, 0.3, curve("OutCubic")))
write("Data/Feedbacks/DefaultCollect.json", {
    "$type": "UiCollectData", "_initialDelay": 0, "_prefab": "Prefabs/Feedbacks/CollectCoin",
    "_prewarmObjectsCount": 40, "_spawnDuration": 0.5, "_currencyAmount": v2(10, 1000),
    "_collectObjectsAmount": {"x": 10, "y": 100}, "_duration": 0.5, "_moveCurve": curve("InOutSine"),
    "_horizontalShiftBounds": v2(-0.25, 0.25), "_horizontalShiftCurve": bump(),
    "_verticalShiftBounds": v2(-0.15, 0.15), "_verticalShiftCurve": bump()})

# ---- the Feedbacks scene -----------------------------------------------------------------------------
counter_id, amount_id, chest_id, caption_id, dummy_id, feedback_id, tile_row_id = 101, 102, 103, 104, 105, 106, 107
scene = {"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3.4, -5.5], "rotation": [16, 0, 0], "components": [{"$type": "Camera", "backgroundColor": "#D6F1FF", "fieldOfView": 55, "farClipPlane": 200},
                        {"$type": "SkyBackdrop", "top": "#6EC6FF", "bottom": "#D6F1FF", "distance": 180}]},
    {"name": "Sun", "rotation": [48, -35, 0], "components": [{"$type": "Light", "color": "#FFF4E0", "intensity": 1.05}]},
    obj("EventSystem", [{"$type": "EventSystem"}]),
    {"name": "Ground", "position": [0, 0, 6], "scale": [4, 1, 4],
     "components": [{"$type": "MeshFilter", "mesh": "builtin:Plane"}, {"$type": "MeshRenderer", "materials": ["Materials/World/Grass"]}]},
    {"name": "Path", "position": [0, 0.01, 6], "scale": [2.4, 0.02, 40],
     "components": [{"$type": "MeshFilter", "mesh": "builtin:Cube"}, {"$type": "MeshRenderer", "materials": ["Materials/World/Path"]}]},
    {"$id": dummy_id, "name": "Dummy", "position": [0, 0.6, 3], "scale": [0.8, 1.2, 0.8],
     "components": [{"$type": "MeshFilter", "mesh": "builtin:Cube"}, {"$type": "MeshRenderer", "materials": ["Materials/World/Brute"]}]},
    obj("Hud", [stretch(), {"$type": "Canvas", "renderMode": 0, "sortingOrder": 10}, scaler()], [
        obj("SafeArea", [stretch(), {"$type": "SafeArea"}], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -40), (0, 130)), text("FEEDBACKS", 104)]),
            obj("Caption", [rect((0, 1), (1, 1), (0.5, 1), (0, -180), (0, 90)),
                            {**text("Collect burst", 62, "#1E2A3A", BODY_FONT, outline=0, shadow=False), "$id": caption_id}]),
            obj("Counter", [{**rect((1, 1), (1, 1), (1, 1), (-40, -300), (300, 110)), "$id": counter_id},
                            image("Art/UI/BarTrack", sliced=True)], [
                obj("Coin", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (40, 0), (110, 110)), image(f"{ART}/Coin")]),
                obj("Amount", [rect((0, 0), (1, 1), (0.5, 0.5), (40, 4), (-90, 0)),
                               {**text("0", 70, "#FFD54F"), "$id": amount_id}]),
            ]),
            obj("Chest", [{**rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 260), (220, 220)), "$id": chest_id},
                          image("Art/UI/Disc")], [
                obj("Gem", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (130, 130)), image("Art/UI/gem")]),
            ]),
            obj("Row", [{**rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -360), (640, 120)), "$id": tile_row_id},
                        image("Art/UI/BarTrack", sliced=True)]),
            obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 60), (-80, 80)),
                         text("Each feedback and gesture plays in turn", 40, "#1E2A3A", BODY_FONT, outline=0,
                              shadow=False)]),
        ]),
    ]),
    {"$prefab": "Prefabs/Feedbacks/UiFeedback", "name": "UiFeedback",
     "overrides": [{"$target": "", "$component": "UiFeedback", "$id": feedback_id}]},
    obj("FeedbacksDemo", [{"$type": "FeedbacksDemo", "layer": {"$id": feedback_id}, "caption": {"$id": caption_id},
                           "counter": {"$id": counter_id}, "amount": {"$id": amount_id}, "chest": {"$id": chest_id},
                           "row": {"$id": tile_row_id}, "dummy": {"$id": dummy_id},
                           "damage": "Data/Feedbacks/DamageText", "reward": "Data/Feedbacks/RewardText",
                           "heart": f"{ART}/Heart", "skull": f"{ART}/Skull"}]),
]}
write("Scenes/Feedbacks.scene.json", scene)
print("feedback content written")
