"""What the content generators write for a text shown by key: the Text looks the key up in the strings
table of the player's language (tools/localization/strings.py) and sizes itself to fit, from the
authored size down to 45 % of it."""


class Key(str):
    """A strings-table key: the Text shows that key's text in the player's language, sized to fit."""


def keyed(t, s, size):
    if isinstance(s, Key):
        del t["text"]
        t["key"] = str(s)
        t.update({"autoSize": True, "fontSizeMin": round(size * 0.45), "fontSizeMax": size})
    return t
