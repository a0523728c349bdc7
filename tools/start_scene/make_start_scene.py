#!/usr/bin/env python3
"""Writes the start-up content: the start scene (_Game/Scenes/Start.scene.json: the AppStarter, the loader,
the menu manager with the game's menu templates, the level curtain, the loading screen, the splash with
its title card, the main camera, sound and touch input), the templates of the start, tutorial,
progression, level-progress and test menus (_Game/Prefabs/Menus/<Name>.prefab.json), their UI animations,
and the framework's settings (_Game/Resources/MorvalenFrameworkSettings.json, _Game/Data/Framework/).
Laid out for the 946 x 2048 reference with match 0.75, inside the safe area.
Run again after a change; the output is committed.   tools/start_scene/regenerate [OUT]"""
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
MENUS = ["MenuStart", "MenuFTUE", "MenuProgression", "MenuLevelProgress", "TestMenu"]
# Made by tools/menu_content: the end-of-level, currency, effects and options menus.
END_MENUS = ["MenuVictory", "MenuDefeat", "MenuCurrencyInfo", "UiFxMenu", "MenuOptions"]


def write(rel, data):
    path = os.path.join(GAME, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def text(s, size, color="#FFFFFF", font=FONT, align=1, outline=0.07, shadow=True):
    return keyed({"$type": "Text", "text": s, "font": font, "fontSize": size, "horizontalAlignment": align,
            "verticalAlignment": 1, "color": col(color), "wordWrap": True, "raycastTarget": False,
            "spriteSheet": "Art/UI/Icons", "outlineWidth": outline, "outlineColor": OUTLINE, "shadow": shadow,
            "shadowColor": {"r": 0, "g": 0, "b": 0, "a": 0.35}, "shadowOffset": v2(0, -5)}, s, size)


def image(sprite, sliced=True, color="#FFFFFF", alpha=1.0, raycast=False, **extra):
    d = {"$type": "Image", "sprite": sprite, "type": 1 if sliced else 0, "color": col(color, alpha), "raycastTarget": raycast}
    d.update(extra)
    return d


def canvas(order):
    return [stretch(), {"$type": "Canvas", "renderMode": 0, "sortingOrder": order}, scaler()]


def curve(f, d, samples=11):
    keys = []
    for i in range(samples):
        t = i / (samples - 1)
        keys.append({"time": round(t, 4), "value": round(f(t), 5), "inTangent": round(d(t), 5), "outTangent": round(d(t), 5)})
    return {"keys": keys}


def sine_pulse():
    """0 -> 1 -> 0 over one period, smooth at both ends: a looping breath."""
    return curve(lambda t: (1 - math.cos(2 * math.pi * t)) / 2, lambda t: math.pi * math.sin(2 * math.pi * t))


# ---- UI animations of these menus ---------------------------------------------------------------------
write("Data/Animations/Modules/TapSwell.json", {"$type": "AnimationBounceModule", "amount": 0.08, "direction": 0})
write("Data/Animations/Modules/HandPress.json", {"$type": "AnimationBounceModule", "amount": -0.14, "direction": 0})
for name, mods, dur in (("TapPulse", ["TapSwell"], 1.1), ("HandPress", ["HandPress"], 0.9)):
    write(f"Data/Animations/{name}.json", {"$type": "AnimationSettings", "_duration": dur, "_delay": 0, "_curve": sine_pulse(),
                                          "_playBackType": 1, "_delayBeforeFirstIteration": False,
                                          "_modules": [f"Data/Animations/Modules/{m}" for m in mods]})


# ---- menu templates -----------------------------------------------------------------------------------
def menu_prefab(type_name, fields, body_children, order=10, transition_in="Data/Transitions/FadeIn",
                transition_out="Data/Transitions/FadeOut", body_extra=()):
    body = obj("Body", [stretch(), {"$type": "CanvasGroup"}, *body_extra,
                        {"$type": "Body", "rectTransform": {"$id": 2}, "canvasGroup": {"$id": 2}}],
               [obj("SafeArea", [stretch(), {"$type": "SafeArea"}], body_children)], oid=2)
    menu = {"$type": type_name, "Tags": 1,
            "basics": {"InstanceMode": 2, "TransitionIn": transition_in, "TransitionOut": transition_out,
                       "ShowAtStart": False, "Body": {"$id": 2}}}
    menu.update(fields)
    return obj(type_name, [*canvas(order), menu], [body], oid=1)


start = menu_prefab("MenuStart", {"_button": {"$id": 2}, "_levelText": {"$id": 3}}, [
    obj("Level", [rect((0, 1), (1, 1), (0.5, 1), (0, -150), (0, 150)), text(Key("menu.start.level"), 120)], oid=3),
    # Low on the screen, where the puzzle will come: the layout frames the hero above that band.
    obj("Tap", [rect((0, 0), (1, 0), (0.5, 0), (0, 420), (-120, 170)),
                text(Key("menu.start.tap"), 118, "#FFC93C"),
                {"$type": "AnimationPlayer", "AnimationToPlay": "Data/Animations/TapPulse", "PlayOnEnable": True}]),
    obj("Hand", [rect((0.5, 0), (0.5, 0), (0.5, 1), (150, 410), (150, 150)), image("Art/UI/Hand", sliced=False),
                 {"$type": "AnimationPlayer", "AnimationToPlay": "Data/Animations/HandPress", "PlayOnEnable": True}]),
    {"$prefab": "Prefabs/Menus/OptionsButton"},  # the gear in the top left corner opens the options
], body_extra=[image("Art/UI/White", alpha=0.0, raycast=True), {"$type": "Button", "transition": 0}])

ftue = menu_prefab("MenuFTUE", {"Ftue1": {"$id": 3}, "Ftue2": {"$id": 4}}, [
    # Over the level label and bar at the top: the puzzle below and the fight above it stay clear.
    obj("Hint1", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -16), (860, 200)), image("Art/UI/Panel", alpha=1.0),
                  {"$type": "FtueHand"}],
        [obj("Text", [stretch((-60, -40)), text(Key("tutorial.drag"), 64, font=FONT, outline=0.05)])], oid=3, active=False),
    obj("Hint2", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -16), (860, 200)), image("Art/UI/Panel", alpha=1.0)],
        [obj("Text", [stretch((-60, -40)), text(Key("tutorial.join"), 64, font=FONT, outline=0.05)])], oid=4, active=False),
], order=12)

progression = menu_prefab("MenuProgression", {"progressionSlider": {"$id": 3}, "levelText": {"$id": 5}}, [
    obj("Bar", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -60), (640, 150))], [
        obj("Level", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 90)), text(Key("menu.start.level"), 72)], oid=5),
        obj("Track", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 48)), image("Art/UI/BarTrack"),
                      {"$type": "Slider", "fillRect": {"$id": 4}, "minValue": 0, "maxValue": 1, "interactable": False, "value": 0}],
            [obj("FillArea", [stretch((-12, -12))], [
                obj("Fill", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)), image("Art/UI/BarFillGold")], oid=4)])], oid=3),
    ]),
], order=11)

level_progress = menu_prefab("MenuLevelProgress", {"_levelInfoText": {"$id": 3}, "_fillMask": {"$id": 4}}, [
    obj("Gauge", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -240), (200, 200)), image("Art/UI/Disc", sliced=False, color="#1E2A3A", alpha=0.85)], [
        obj("Fill", [stretch((-24, -24)), image("Art/UI/Disc", sliced=False, color="#FFC93C", fillMethod=4, fillOrigin=2, fillAmount=0)
                     | {"type": 3}], oid=4),
        obj("Number", [stretch(), text("", 80)], oid=3),
    ]),
], order=11)

test_menu = menu_prefab("TestMenu", {"_reloadButton": {"$id": 3}}, [
    obj("Panel", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (700, 520)), image("Art/UI/Panel", alpha=0.9)], [
        obj("Heading", [rect((0, 1), (1, 1), (0.5, 1), (0, -40), (-60, 120)), text("TEST", 96)]),
        obj("ReloadButton", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 70), (460, 170)), image("Art/UI/ButtonPrimary", raycast=True),
                             {"$type": "Button", "transition": 1, "pressedSprite": "Art/UI/ButtonPrimaryPressed",
                              "pressedColor": {"r": 0.949, "g": 0.949, "b": 0.949, "a": 1.0}, "pressedScale": 1.0},
                             {"$type": "MenuButton", "_clickAnimation": "Data/Animations/ButtonPress", "_clickHaptic": 4}],
            [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-20, -30)), text("RELOAD", 60)])], oid=3),
    ]),
], order=20, transition_in="Data/Transitions/PopIn", transition_out="Data/Transitions/PopOut")

for name, prefab in zip(MENUS, (start, ftue, progression, level_progress, test_menu)):
    write(f"Prefabs/Menus/{name}.prefab.json", prefab)

# ---- framework settings -------------------------------------------------------------------------------
# The ads service (tools/ads_content) starts with the game in every kind of build.
write("Data/Framework/AppStartConfig.json", {"$type": "AppStartConfig", "_modules": [
    {"_include": True, "_prefab": "Prefabs/Ads/Advertisement", "_buildTypeActivation": 1}]})
write("Data/Framework/SceneSettings.json", {"$type": "SceneSettings", "_levelSequence": "Data/Levels/LevelSequence"})
write("Resources/MorvalenFrameworkSettings.json", {
    "$type": "FrameworkSettings", "targetFramerate": 1, "screenSleepMode": 0,
    "_starterModuleConfig": "Data/Framework/AppStartConfig", "_sceneSettings": "Data/Framework/SceneSettings",
    "_analyticsSettings": "Resources/AnalyticsSettings"})

# ---- the start scene ----------------------------------------------------------------------------------
loading = obj("SceneLoadingScreen", [*canvas(90), {"$type": "CanvasGroup"},
                                     {"$type": "SceneLoadingScreen", "_group": {"$id": 30}, "_progressBar": {"$id": 31},
                                      "_infoTxt": {"$id": 32}}], [
    obj("Background", [stretch(), image("Art/UI/LoadingBackground", sliced=False)]),
    obj("SafeArea", [stretch(), {"$type": "SafeArea"}], [
        obj("Title", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 260), (-80, 200)), text(Key("title.name"), 150)]),
        obj("Tagline", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 110), (-80, 90)),
                        text(Key("title.tagline"), 50, font=BODY_FONT, outline=0.04)]),
        obj("Bar", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 330), (700, 64)), image("Art/UI/BarTrack")], [
            obj("Fill", [stretch((-16, -16)), image("Art/UI/BarFillGold", fillMethod=0, fillOrigin=0, fillAmount=0) | {"type": 3}], oid=31),
        ]),
        obj("Loading", [rect((0, 0), (1, 0), (0.5, 0), (0, 420), (-80, 90)), text(Key("loading.label"), 56, font=BODY_FONT, outline=0.04)]),
        obj("Info", [rect((0, 0), (1, 0), (0.5, 0), (0, 220), (-80, 80)), text("", 44, "#FFD54F", BODY_FONT, outline=0.04)], oid=32),
    ]),
], oid=30)

splash = obj("SplashScreen", [*canvas(100), {"$type": "SplashScreen", "_useForAndroid": True, "_useForIos": True,
                                             "_splash": {"$id": 40}, "splashDuration": 1}], [
    obj("Splash", [stretch(), image("Art/UI/TitleCard", sliced=False, preserveAspect=False)], [
        obj("SafeArea", [stretch(), {"$type": "SafeArea"}], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -260), (-60, 220)), text(Key("title.name"), 170)]),
            obj("Tagline", [rect((0, 0), (1, 0), (0.5, 0), (0, 160), (-80, 90)),
                            text(Key("title.tagline"), 54, font=BODY_FONT, outline=0.05)]),
        ]),
    ], oid=40),
])

curtain = obj("Transitioner", [*canvas(95), {"$type": "CanvasGroup"},
                               {"$type": "Transitioner", "_mode": 0, "_startClosed": False, "_autoOpenAtStart": False,
                                "_hideAllMenusOnClosed": False, "_color": col("#1E2A3A"),
                                "_closeDuration": 0.25, "_openDuration": 0.3}], [
    obj("Fader", [stretch(), {"$type": "CanvasGroup", "alpha": 0}, image("Art/UI/White", color="#1E2A3A", raycast=True),
                  {"$type": "UiFader", "_background": {"$id": 51}, "_closeDuration": 0.25, "_openDuration": 0.3}], oid=51),
])

scene = {"objects": [
    obj("Main Camera", [{"$type": "Camera", "backgroundColor": "#D6F1FF", "fieldOfView": 55, "farClipPlane": 200},
                        {"$type": "CameraBrain"}, {"$type": "CameraManager", "defaultTransition": "Data/Cameras/Default"},
                        {"$type": "SkyBackdrop", "top": "#6EC6FF", "bottom": "#D6F1FF", "distance": 180},
                        {"$type": "AudioListener"}]) | {"tag": "MainCamera", "position": [0, 3.2, -6.5], "rotation": [14, 0, 0]},
    obj("AppStarter", [{"$type": "AppStarter"}]),
    obj("LoaderManager", [{"$type": "LoaderManager"}]),
    obj("Input", [{"$type": "TouchInputHandler", "autoEnabledOnStart": False}]),
    # No event system here: the AppStarter's checker makes the one the menus answer through.
    {"$prefab": "Prefabs/AudioManager", "name": "AudioManager"},
    obj("MenuManager", [{"$type": "MenuManager", "_persistent": True,
                         "_menusPrefabs": [f"Prefabs/Menus/{m}" for m in MENUS + END_MENUS],
                         "_defaultTransitionIn": "Data/Transitions/FadeIn", "_defaultTransitionOut": "Data/Transitions/FadeOut",
                         "_uiFeedbackPrefab": "Prefabs/Feedbacks/UiFeedback"}]),
    curtain,
    loading,
    splash,
]}
write("Scenes/Start.scene.json", scene)
print("start content written")
