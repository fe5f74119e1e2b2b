#!/usr/bin/env python3
"""Plays an effect inside a Rich Live display that this program owns: the frames come from
the library's player, the program paces them by the wall clock and Rich draws each one, with
a status line of the program's own under it.

    python3 examples/python/rich_live.py "Hello from the PC"
"""

import sys
import time

from rich.console import Console, Group
from rich.live import Live
from rich.text import Text

import kelvorantix as kx


def main(argv: list[str]) -> int:
    words = " ".join(argv) or "Hello from the PC"
    con = kx.Console()
    kx.text_box(con, top=1, left=1, bottom=7, right=60, border=kx.Border.DOUBLE,
                clr=15 * 16 + 1, panel_back=1, title=" Kelvorantix ")
    screen = Console()
    start = time.monotonic()
    frames = kx.frames(kx.tele_type, con, words, fore=14, back=1, row=4, column=5, pause=0.04,
                       unmapped=kx.Unmapped.REPLACE)
    with Live(console=screen, auto_refresh=False, transient=False) as live:
        for frame in frames:
            # Each frame is 1/70 s of emulated time: wait for the wall clock to catch up.
            time.sleep(max(0.0, start + frame.time - time.monotonic()))
            shown = Text.from_ansi(frame.text(bottom=7, right=60))
            status = Text(f"frame {frame.index}  {frame.time:5.2f} s", style="dim")
            live.update(Group(shown, status), refresh=True)
    screen.print("[bold green]done[/]")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
