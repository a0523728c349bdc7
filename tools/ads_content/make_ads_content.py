#!/usr/bin/env python3
"""Writes the advertising content: the test ad network's settings and the publisher constants
(_Game/Resources), the test overlays, the banner, the count-down menu and the loading blocker
(_Game/Prefabs/Ads) and the Ads scene, laid out for the 946 x 2048 reference with match 0.75, and puts
the Ads scene at the end of the build settings' list. The overlays say plainly that they are test
advertisements. Run again after a change; the output is committed.   tools/ads_content/regenerate [OUT]"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common import paths  # noqa: E402  (tools/common: where the output goes)
from common.ui import v2, col, rect, stretch, obj, scaler  # noqa: E402
from common.keys import Key, keyed  # noqa: E402  (texts shown by key)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
GAME = paths.output_root()
TITLE_FONT = "Art/Fonts/LeagueSpartan-Bold"  # titles and numbers (ART.md)
BODY_FONT = "Art/Fonts/Quicksand-Medium"
DARK = "#1E2A3A"


def write(rel, data):
    path = os.path.join(GAME, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


OUTLINE = col(DARK)
next_id = [0]


def new_id():
    next_id[0] += 1
    return next_id[0]


def centred(pos, size, anchor=(0.5, 0.5)):
    return rect(anchor, anchor, (0.5, 0.5), pos, size)



def text(s, size, color="#FFFFFF", font=TITLE_FONT, align=1, outline=0.07, shadow=True):
    t = {"$type": "Text", "text": s, "font": font, "fontSize": size, "horizontalAlignment": align,
         "verticalAlignment": 1, "color": col(color), "wordWrap": True, "raycastTarget": False,
         "spriteSheet": "Art/UI/Icons", "outlineWidth": outline, "outlineColor": OUTLINE, "shadow": shadow,
         "shadowColor": {"r": 0, "g": 0, "b": 0, "a": 0.35}, "shadowOffset": v2(0, -5)}
    return keyed(t, s, size)


def image(sprite, sliced=True, color="#FFFFFF", alpha=1.0, raycast=False, **extra):
    d = {"$type": "Image", "sprite": f"Art/UI/{sprite}", "type": 1 if sliced else 0, "color": col(color, alpha),
         "raycastTarget": raycast}
    d.update(extra)
    return d


def canvas(order):
    return [{"$type": "Canvas", "renderMode": 0, "sortingOrder": order}, scaler()]


def press_button(name, label, rect_, primary=True, extra=(), label_size=60, oid=None, children=()):
    sprite = "ButtonPrimary" if primary else "ButtonSecondary"
    return obj(name, [
        rect_, image(sprite, raycast=True),
        {"$type": "Button", "transition": 1, "pressedSprite": f"Art/UI/{sprite}Pressed",
         "pressedColor": {"r": 0.949, "g": 0.949, "b": 0.949, "a": 1.0}, "pressedScale": 1.0},
        *extra,
    ], [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 8), (-24, -30)), text(label, label_size)]), *children],
        oid=oid)


def close_button(oid):
    """A round close button with a cross, for the top right corner of an overlay."""
    return obj("CloseButton", [
        rect((1, 1), (1, 1), (1, 1), (-40, -60), (150, 150)),
        image("Disc", sliced=False, color="#FFFFFF", alpha=0.95, raycast=True),
        {"$type": "Button", "transition": 1, "pressedColor": {"r": 0.85, "g": 0.85, "b": 0.85, "a": 1.0},
         "pressedScale": 0.92},
    ], [obj("Cross", [centred((0, 0), (80, 80)), image("cross", sliced=False, color=DARK)])], oid=oid)


# ---- settings assets -----------------------------------------------------------------------------------
write("Resources/AdNetworkSettings.json", {
    "$type": "AdNetworkSettings", "mode": 1, "loadDelay": 2, "slowLoadDelay": 12, "retryDelay": 5,
    "interstitialCloseDelay": 1.5, "rewardedDuration": 5})
write("Resources/MorvalenConstants.json", {"$type": "MorvalenConstants", "InterstitialDelay": 30})


# ---- the service, a start-up module (tools/start_scene lists it) -------------------------------------------
write("Prefabs/Ads/Advertisement.prefab.json", obj("Advertisement", [{"$type": "Advertisement"}]))

# ---- the full-screen test ads ----------------------------------------------------------------------------
def overlay(name, rewarded):
    root_close, countdown, placement, fill = new_id(), new_id(), new_id(), new_id()
    card_children = [
        obj("Badge", [rect((0.5, 1), (0.5, 1), (0.5, 0.5), (0, 0), (520, 110)), image("ButtonPrimary")],
            [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (0, 6), (-20, -20)),
                           text(Key("ads.label"), 64)])]),
        obj("Icon", [centred((0, 250), (300, 300), (0.5, 0.5)),
                     image("Disc", sliced=False, color="#FFC93C")],
            [obj("Glyph", [centred((0, 0), (190, 190)), image("gem" if rewarded else "star", sliced=False)])]),
        obj("Title", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 0), (-80, 220)),
                      text(Key("ads.title"), 76)]),
        obj("Body", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, -190), (-120, 180)),
                     text(Key("ads.body"),
                          44, font=BODY_FONT, outline=0.05)]),
        obj("Placement", [rect((0, 0), (1, 0), (0.5, 0), (0, 60), (-80, 70)),
                          text(Key("ads.placement"), 40, "#FFFFFF", BODY_FONT, outline=0.04, shadow=False)],
            oid=placement),
    ]
    children = [
        obj("Card", [centred((0, 40), (800, 1160)), image("ButtonSecondary")], card_children),
        obj("Countdown", [rect((0, 0), (1, 0), (0.5, 0), (0, 300), (-80, 130)),
                          text("", 76, "#FFD54F")], oid=countdown),
    ]
    group = new_id()
    overlay_fields = {"$type": "TestAdOverlay", "_closeButton": {"$id": root_close}, "_canvasGroup": {"$id": group},
                      "_countdownText": {"$id": countdown}, "_placementText": {"$id": placement}}
    if rewarded:
        children.append(obj("Progress", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 210), (700, 64)),
                                         image("ButtonSecondary", alpha=0.35)], [
            obj("Fill", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (0, 0)), image("BarFillGold")], oid=fill)]))
        overlay_fields["_progressFill"] = {"$id": fill}
    children.append(close_button(root_close))
    return obj(name, [
        stretch(), *canvas(1000), {"$type": "CanvasGroup", "alpha": 0},
        image("White", sliced=False, color="#101826", alpha=1.0, raycast=True),
        overlay_fields,
    ], [obj("SafeArea", [stretch(), {"$type": "SafeArea", "usingAdsHeight": False}], children)], oid=group)


write("Prefabs/Ads/TestInterstitial.prefab.json", overlay("TestInterstitial", False))
write("Prefabs/Ads/TestRewardedVideo.prefab.json", overlay("TestRewardedVideo", True))

# ---- the banner: a strip along the bottom whose height the code sets ----------------------------------------
strip, content = new_id(), new_id()
write("Prefabs/Ads/TestBanner.prefab.json", obj("TestBanner", [
    stretch(), *canvas(900),
    {"$type": "TestAdBanner", "_strip": {"$id": strip}, "_content": {"$id": content}},
], [
    obj("BannerBackground", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 130)),
                             image("White", sliced=False, color=DARK, alpha=1.0, raycast=True)], [
        obj("Ad", [stretch(), image("White", sliced=False, color="#FFFFFF", alpha=1.0)], [
            obj("Accent", [rect((0, 0), (0, 1), (0, 0.5), (0, 0), (16, 0)), image("White", sliced=False, color="#FFC93C")]),
            obj("Badge", [rect((0, 0.5), (0, 0.5), (0, 0.5), (36, 0), (150, 0)), image("ButtonSecondary")],
                [obj("Label", [stretch(), text(Key("ads.label"), 34, outline=0.05, shadow=False)])]),
            obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (90, 0), (-240, 0)),
                          text(Key("ads.banner"), 40, DARK, BODY_FONT, align=0, outline=0, shadow=False)]),
        ], oid=content),
    ], oid=strip),
]))

# The Ad badge keeps its shape: the strip's own height less a margin, centred, however much taller a
# safe area below makes the strip.
banner = json.load(open(os.path.join(GAME, "Prefabs/Ads/TestBanner.prefab.json")))
for child in banner["children"][0]["children"][0]["children"]:
    if child["name"] == "Badge":
        child["components"][0] = rect((0, 0.5), (0, 0.5), (0, 0.5), (36, 0), (150, 106))
write("Prefabs/Ads/TestBanner.prefab.json", banner)

# ---- the count-down before an automatic ad -----------------------------------------------------------------
body, timer = new_id(), new_id()
write("Prefabs/Ads/AutoAdsMenu.prefab.json", obj("AutoAdsMenu", [
    stretch(), *canvas(950),
    {"$type": "AutoAdsMenu", "Tags": 2, "_timerText": {"$id": timer},
     "basics": {"InstanceMode": 2, "ShowAtStart": False, "Body": {"$id": body},
                "TransitionIn": "Data/Transitions/PopIn", "TransitionOut": "Data/Transitions/PopOut"}},
], [obj("Body", [stretch(), {"$type": "CanvasGroup"},
                 {"$type": "Body", "rectTransform": {"$id": body}, "canvasGroup": {"$id": body}}], [
    obj("Panel", [centred((0, 0), (700, 520)), image("Panel")], [
        obj("Heading", [rect((0, 1), (1, 1), (0.5, 1), (0, -50), (-60, 110)), text(Key("ads.coming"), 70)]),
        obj("Timer", [centred((0, -40), (300, 260)), text("3", 200, "#FFD54F")], oid=timer),
    ]),
], oid=body)]))

# ---- the blocker while an ad loads -------------------------------------------------------------------------
close = new_id()
write("Prefabs/Ads/LoadingAdsBackground.prefab.json", obj("LoadingAdsBackground", [
    stretch(), *canvas(990),
    image("White", sliced=False, color="#101826", alpha=0.85, raycast=True),
    {"$type": "LoadingAdsBackground", "_closeButton": {"$id": close}},
], [
    obj("Label", [centred((0, 60), (800, 160)), text(Key("ads.loading"), 80)]),
    press_button("CloseButton", Key("ads.close"), rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 300), (420, 160)), primary=False,
                 oid=close),
], active=False))

# ---- the Ads scene ----------------------------------------------------------------------------------------
status, coins, inter_btn, rv_btn, banner_btn, banner_label, ready, fetching, free = (new_id() for _ in range(9))


def rv_state(name, label, oid, active, icon=None):
    children = [obj("Label", [rect((0, 0), (1, 1), (0.5, 0.5), (40 if icon else 0, 8), (-110 if icon else -24, -30)),
                              text(label, 56)])]
    if icon:
        children.append(obj("Icon", [rect((0, 0.5), (0, 0.5), (0, 0.5), (40, 6), (100, 100)),
                                     image(icon, sliced=False)]))
    return obj(name, [stretch()], children, oid=oid, active=active)


rv_button = obj("RewardedButton", [
    rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, -60), (640, 180)), image("ButtonPrimary", raycast=True),
    {"$type": "Button", "transition": 1, "pressedSprite": "Art/UI/ButtonPrimaryPressed",
     "pressedColor": {"r": 0.949, "g": 0.949, "b": 0.949, "a": 1.0}, "pressedScale": 1.0,
     "disabledColor": {"r": 0.82, "g": 0.82, "b": 0.82, "a": 0.6}},
    {"$type": "RewardedVideoButton", "_clickAnimation": "Data/Animations/ButtonPress", "_clickHaptic": 4,
     "PlacementName": "ads_scene_coins", "_readyObject": {"$id": ready}, "_fetchingObject": {"$id": fetching},
     "_freeObject": {"$id": free}},
], [
    rv_state("Ready", "WATCH +100", ready, False, "coin"),
    rv_state("Fetching", "LOADING VIDEO...", fetching, True),
    rv_state("Free", "FREE +100", free, False, "coin"),
], oid=rv_btn)

scene = {"objects": [
    obj("Camera", [{"$type": "Camera", "clearFlags": 2, "backgroundColor": col("#6EC6FF"), "cullingMask": 0}]),
    obj("EventSystem", [{"$type": "EventSystem"}]),
    obj("Advertisement", [{"$type": "Advertisement", "_checkAdsAvailabilityEvery": 0.5}]),
    obj("MenuManager", [{"$type": "MenuManager", "_persistent": False,
                         "_menusPrefabs": ["Prefabs/Ads/AutoAdsMenu"]}]),
    obj("AdsCanvas", [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (0, 0), (100, 100)), *canvas(0)], [
        obj("SafeArea", [stretch(), {"$type": "SafeArea"}], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -60), (0, 140)), text("ADS", 120)]),
            obj("Coins", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -240), (420, 120)), image("BarTrack")], [
                obj("Icon", [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (70, 0), (100, 100)), image("coin", sliced=False)]),
                obj("Amount", [rect((0, 0), (1, 1), (0.5, 0.5), (40, 4), (-120, 0)), text("0", 72, "#FFD54F")],
                    oid=coins),
            ]),
            obj("Status", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, 420), (-120, 200)),
                           text("Tap a button to see a test ad", 50, DARK, BODY_FONT, outline=0, shadow=False)],
                oid=status),
            press_button("InterstitialButton", "INTERSTITIAL", centred((0, 160), (640, 180)),
                         extra=[{"$type": "MenuButton", "_clickAnimation": "Data/Animations/ButtonPress",
                                 "_clickHaptic": 4}], oid=inter_btn),
            rv_button,
            press_button("BannerButton", "SHOW BANNER", centred((0, -280), (640, 180)), primary=False,
                         extra=[{"$type": "MenuButton", "_clickAnimation": "Data/Animations/ButtonPress",
                                 "_clickHaptic": 4}], oid=banner_btn),
            obj("Hint", [rect((0, 0), (1, 0), (0.5, 0), (0, 60), (-80, 140)),
                         text("Everything here is a simulated test ad: run with --ads off, fill, nofill or slow",
                              40, DARK, BODY_FONT, outline=0, shadow=False)]),
        ]),
    ]),
    obj("AdsScene", [{"$type": "AdsScene", "interstitialButton": {"$id": inter_btn},
                      "rewardedButton": {"$id": rv_btn}, "bannerButton": {"$id": banner_btn},
                      "statusText": {"$id": status}, "coinsText": {"$id": coins}}]),
]}
# The banner button's label is found by the scene's code through its button.
write("Scenes/Ads.scene.json", scene)

settings_path = os.path.join(GAME, "Resources", "BuildSettings.json")
settings = json.load(open(paths.input_path(GAME, "Resources/BuildSettings.json")))
if "Scenes/Ads" not in settings["scenes"]:
    settings["scenes"].append("Scenes/Ads")
    with open(settings_path, "w") as f:
        json.dump(settings, f, indent=2)
        f.write("\n")
print("ads content written")
