#!/usr/bin/env python3
"""Prints a banner: the words given (or "Kelvorantix Effects") in a double-lined box with a
shadow, drawn on the emulated PC's screen and printed as coloured text.

    python3 examples/python/banner.py Now showing
    python3 examples/python/banner.py --plain Now showing > banner.txt
"""

import sys

import kelvorantix as kx


def banner(words: str, plain: bool) -> str:
    con = kx.Console()
    width = max(len(words) + 8, 24)
    left = (80 - width) // 2 + 1
    kx.text_box(con, top=2, left=left, bottom=6, right=left + width - 1,
                border=kx.Border.DOUBLE, clr=15 * 16 + 1, panel_back=1, shadow_no=1)
    kx.center_print(con, words, fore=14, back=1, row=4, unmapped=kx.Unmapped.REPLACE)
    return con.text(top=1, bottom=8, plain=plain, trim=True, terminal_ground=True)


def main(argv: list[str]) -> int:
    plain = "--plain" in argv
    words = " ".join(a for a in argv if a != "--plain") or "Kelvorantix Effects"
    try:
        sys.stdout.write(banner(words, plain or not sys.stdout.isatty()))
    except ValueError as refused:  # a text too long for the screen, for one
        print(f"banner: {refused}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
