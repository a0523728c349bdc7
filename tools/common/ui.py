"""Scene-file pieces shared by the Python generators of UI content (objects, rect transforms, colours,
the canvas scaler of the 946 x 2048 reference with match 0.75), as the engine's scene files spell them.
    from common.ui import obj, rect, stretch, col, scaler
"""


def v2(x, y):
    return {"x": x, "y": y}


def v3(x, y, z):
    return {"x": x, "y": y, "z": z}


def col(hexstr, a=1.0):
    """A colour from "#RRGGBB", components rounded to four places."""
    h = hexstr.lstrip("#")
    return {"r": round(int(h[0:2], 16) / 255, 4), "g": round(int(h[2:4], 16) / 255, 4),
            "b": round(int(h[4:6], 16) / 255, 4), "a": a}


def rect(amin, amax, pivot, pos, size):
    return {"$type": "RectTransform", "anchorMin": v2(*amin), "anchorMax": v2(*amax), "pivot": v2(*pivot),
            "anchoredPosition": v2(*pos), "sizeDelta": v2(*size)}


def stretch(inset=(0, 0)):
    """Fills the parent, less `inset` (a negative size delta)."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), inset)


def obj(name, components, children=(), oid=None, active=True):
    """A scene object (active unless told; only an inactive one says so)."""
    o = {"name": name, "components": components}
    if oid is not None:
        o["$id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def scaler():
    return {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": v2(946, 2048), "matchWidthOrHeight": 0.75,
            "physicalUnit": 3, "fallbackScreenDPI": 96, "defaultSpriteDPI": 96, "referencePixelsPerUnit": 100}
