#!/usr/bin/python3
"""Writes the four embedded font files into resources/fonts/.

The faces come from Debian packages (fonts-noto-cjk, fonts-jetbrains-mono) and are cut down with
fontTools (python3-fonttools):

- Noto Sans JP Regular and Bold: the JP face of the Noto Sans CJK collections, reduced to what the
  editor shows and what a user may type into a preset name: Latin, Latin-1, general punctuation,
  arrows, mathematical operators, geometric shapes, the non-kanji rows of JIS X 0208 (symbols,
  Greek, Cyrillic, box drawing), kana, CJK symbols, full-width forms, the JIS level-1 kanji and
  every character of resources/help.json.
- JetBrains Mono Regular: the published face as it is.
- JetBrains Mono Bold: a small subset for the captions and button labels.

The generated files are committed; the build does not run this script. Run it again after
changing help.json so the Japanese faces keep every character the help texts use.
"""

import json
import shutil
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "fonts"
HELP_JSON = ROOT / "resources" / "help.json"

NOTO_REGULAR = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
NOTO_BOLD = Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")
NOTO_FAMILY = "Noto Sans CJK JP"
MONO_DIR = Path("/usr/share/fonts/truetype/jetbrains-mono")

SIZE_BUDGET = 5 * 1024 * 1024


def char_range(first, last):
    return set(range(first, last + 1))


def euc_jp_range(first, last):
    """Characters of the EUC-JP double-byte codes first..last (row by row, cells A1..FE)."""
    chars = set()
    for row in range(first >> 8, (last >> 8) + 1):
        for cell in range(0xA1, 0xFF):
            code = (row << 8) | cell
            if first <= code <= last:
                try:
                    chars.add(ord(bytes([row, cell]).decode("euc_jp")))
                except UnicodeDecodeError:
                    pass  # unassigned cell
    return chars


def help_characters():
    texts = json.loads(HELP_JSON.read_text(encoding="utf-8"))
    return {ord(c) for entry in texts.values() for text in entry.values() for c in text}


def latin_and_symbols():
    return (char_range(0x20, 0x7E)          # Basic Latin
            | char_range(0xA0, 0xFF)        # Latin-1 Supplement
            | char_range(0x2000, 0x206F)    # General Punctuation
            | char_range(0x2190, 0x21FF)    # Arrows
            | char_range(0x2200, 0x22FF)    # Mathematical Operators
            | char_range(0x25A0, 0x25FF))   # Geometric Shapes


def japanese_characters():
    return (latin_and_symbols()
            | euc_jp_range(0xA1A1, 0xA8FE)  # JIS X 0208 rows 1-8: symbols, kana, Greek, Cyrillic, box
            | char_range(0x3000, 0x303F)    # CJK Symbols and Punctuation
            | char_range(0x3040, 0x309F)    # Hiragana
            | char_range(0x30A0, 0x30FF)    # Katakana
            | char_range(0xFF00, 0xFFEF)    # Halfwidth and Fullwidth Forms
            | euc_jp_range(0xB0A1, 0xCFD3)  # JIS level-1 kanji
            | help_characters())


def mono_bold_characters():
    return (char_range(0x20, 0x7E)
            | char_range(0xA0, 0xFF)
            | {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2212}
            | char_range(0x2190, 0x2195)
            | {0x25B2, 0x25B6, 0x25BC, 0x25C0})


def load_collection_face(path, family):
    for font in TTCollection(str(path)).fonts:
        if font["name"].getDebugName(1) == family:
            # Ideographic variation sequences are never typed into the program; their variant
            # glyphs would only add size.
            cmap = font["cmap"]
            cmap.tables = [table for table in cmap.tables if table.format != 14]
            return font
    sys.exit(f"{path}: no face named {family!r}")


def subset_font(font, characters, layout_features):
    options = subset.Options()
    options.notdef_outline = True  # a missing character shows a box, not nothing
    options.name_IDs = ["*"]       # keep copyright and licence records
    options.name_languages = ["*"]
    # Only horizontal text is drawn, and the other languages' glyph variants (locl) would double
    # the size of the Japanese faces.
    options.layout_features = layout_features
    options.drop_tables += ["vhea", "vmtx", "VORG"]
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(characters))
    subsetter.subset(font)
    return font


def check_coverage(path, characters, what):
    cmap = TTFont(str(path))["cmap"].getBestCmap()
    missing = sorted(c for c in characters if c not in cmap)
    if missing:
        sys.exit(f"{path.name} lacks {what}: " + " ".join(f"U+{c:04X}" for c in missing))


def main():
    OUT.mkdir(parents=True, exist_ok=True)

    japanese = japanese_characters()
    for source, name in ((NOTO_REGULAR, "NotoSansJP-Regular.otf"), (NOTO_BOLD, "NotoSansJP-Bold.otf")):
        font = subset_font(load_collection_face(source, NOTO_FAMILY), japanese, ["kern"])
        font.save(str(OUT / name))
        check_coverage(OUT / name, help_characters(), "characters of help.json")

    shutil.copyfile(MONO_DIR / "JetBrainsMono-Regular.ttf", OUT / "JetBrainsMono-Regular.ttf")

    bold = subset_font(TTFont(str(MONO_DIR / "JetBrainsMono-Bold.ttf")), mono_bold_characters(), [])
    bold.save(str(OUT / "JetBrainsMono-Bold.ttf"))
    check_coverage(OUT / "JetBrainsMono-Bold.ttf", char_range(0x20, 0x7E) | {0xB1}, "label characters")

    total = 0
    for path in sorted(OUT.iterdir()):
        size = path.stat().st_size
        total += size
        print(f"{path.name}: {TTFont(str(path))['maxp'].numGlyphs} glyphs, {size} bytes")
    print(f"total: {total} bytes")
    if total >= SIZE_BUDGET:
        sys.exit("the embedded fonts exceed their size budget")


if __name__ == "__main__":
    main()
