#!/usr/bin/env python3
"""Writes the strings tables (Localization/<code>.json) from strings.py, and the pseudo-language (every
English text 40 % longer, with accented letters, to find overflow), and beside the content root's
_Game, web/strings.js: the browser page's own texts (the "page." keys, and what its loading screen shows)
in every language. Then run tools/ui_fonts/regenerate:
the font atlases hold only the characters the content uses.   tools/localization/regenerate [OUT]"""
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
from common import paths  # noqa: E402
from strings import LANGUAGES, STRINGS  # noqa: E402

ACCENTS = str.maketrans("aceinouyAEIOUCNY", "áçéîñöüýÅÉÎÖÜÇÑÝ")
PAD = "ŵéłłşâŧ"


def pseudo(text):
    # Arguments and rich-text tags stay as they are.
    parts = re.split(r"(\{\d+\}|<[^>]*>)", text)
    out = "".join(p if re.fullmatch(r"\{\d+\}|<[^>]*>", p or "x") and p else p.translate(ACCENTS) for p in parts)
    visible = len(re.sub(r"\{\d+\}|<[^>]*>", "", text))
    extra = max(2, math.ceil(visible * 0.4))
    pad, i = [], 0
    while sum(len(w) + 1 for w in pad) < extra:
        n = min(5, extra - sum(len(w) + 1 for w in pad))
        pad.append("".join(PAD[(i + k) % len(PAD)] for k in range(max(1, n))))
        i += n
    return out + " " + " ".join(pad)


PAGE_KEYS = ("title.tagline", "loading.label")


def write_page_strings(tables, web_dir):
    page = {code: {k: v for k, v in t.items() if k.startswith("page.") or k in PAGE_KEYS} for code, t in tables.items()}
    page["pseudo"] = {k: pseudo(v) for k, v in page["en"].items()}
    os.makedirs(web_dir, exist_ok=True)
    with open(os.path.join(web_dir, "strings.js"), "w", encoding="utf-8") as f:
        f.write("// Written by tools/localization/make_strings.py from tools/localization/strings.py: do not edit.\n")
        f.write("// The page's own texts by key, per language (page.js picks one).\n")
        f.write("window.TF_STRINGS = " + json.dumps(page, ensure_ascii=False, indent=1) + ";\n")


def main():
    out_dir = os.path.join(paths.output_root(), "Localization")
    os.makedirs(out_dir, exist_ok=True)
    for key, texts in STRINGS.items():
        if len(texts) != len(LANGUAGES):
            sys.exit(f"{key}: {len(texts)} texts for {len(LANGUAGES)} languages")
    # The page's own texts go to web/strings.js only: the game neither shows them nor bakes their glyphs.
    every = {code: {k: v[i] for k, v in STRINGS.items()} for i, code in enumerate(LANGUAGES)}
    tables = {code: {k: v for k, v in t.items() if not k.startswith("page.")} for code, t in every.items()}
    tables["pseudo"] = {k: pseudo(v) for k, v in tables["en"].items()}
    tables["pseudo"]["language.name"] = "Pseudo"
    for code, table in tables.items():
        with open(os.path.join(out_dir, code + ".json"), "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=2)
            f.write("\n")
    # The root is OUT/_Game; the page lives beside it, in OUT/web.
    write_page_strings(every, os.path.join(os.path.dirname(paths.output_root()), "web"))
    print(f"strings tables written: {', '.join(tables)} ({len(STRINGS)} keys); now run tools/ui_fonts/regenerate")


if __name__ == "__main__":
    main()
