#!/usr/bin/env python3
"""Writes the strings tables (_Game/Localization/<code>.json) from strings.py, and the pseudo-language
(every English text 40 % longer, with accented letters, to find overflow), then bakes the font atlases
for the characters they use (tools/ui_fonts/bake_fonts.sh)."""
import json
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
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


def main():
    out_dir = os.path.join(ROOT, "_Game", "Localization")
    os.makedirs(out_dir, exist_ok=True)
    for key, texts in STRINGS.items():
        if len(texts) != len(LANGUAGES):
            sys.exit(f"{key}: {len(texts)} texts for {len(LANGUAGES)} languages")
    tables = {code: {k: v[i] for k, v in STRINGS.items()} for i, code in enumerate(LANGUAGES)}
    tables["pseudo"] = {k: pseudo(v) for k, v in tables["en"].items()}
    tables["pseudo"]["language.name"] = "Pseudo"
    for code, table in tables.items():
        with open(os.path.join(out_dir, code + ".json"), "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=2)
            f.write("\n")
    print(f"strings tables written: {', '.join(tables)} ({len(STRINGS)} keys)")
    if "--no-fonts" not in sys.argv:
        subprocess.run([os.path.join(ROOT, "tools", "ui_fonts", "bake_fonts.sh")], check=True)


if __name__ == "__main__":
    main()
