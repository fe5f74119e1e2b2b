"""The Python examples as a user runs them: the banner printed plain and in colour, and the
effect played inside a Rich Live display in a real terminal (tmux)."""

import os
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR, package_env, python_command, wait_for

EXAMPLES = os.path.join(SOURCE_DIR, "examples", "python")


def run_banner(*args):
    return subprocess.run([sys.executable, os.path.join(EXAMPLES, "banner.py"), *args],
                          capture_output=True, text=True, timeout=30)


# Arguments, a line the banner shows, whether colours are there.
BANNERS = [
    (["Now", "showing"], "║     Now showing      ║", False),
    (["--plain", "café ☺"], "║        café ☺        ║", False),
    (["Snow ☃ man"], "║      Snow ? man      ║", False),
]


@pytest.mark.parametrize("args, line, coloured", BANNERS, ids=range(len(BANNERS)))
def test_the_banner_prints_the_words_in_a_box(args, line, coloured):
    done = run_banner(*args)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert line in [l.strip() for l in lines]
    assert "\x1b[" not in done.stdout  # a pipe gets plain text
    assert lines[1].strip().startswith("╔") and lines[5].strip().startswith("╚")


def test_the_banner_refuses_words_too_long_for_the_screen_in_one_line():
    done = run_banner("x" * 90)
    assert done.returncode == 2 and done.stdout == ""
    assert done.stderr.count("\n") == 1 and done.stderr.startswith("banner: ")


def test_the_banner_is_coloured_in_a_terminal(tmux):
    tmux.start(python_command(os.path.join(EXAMPLES, "banner.py"), "In colour"),
               env=package_env())
    assert wait_for(lambda: tmux.status() is not None)
    assert tmux.status() == 0
    assert "In colour" in tmux.screen()
    styled = tmux.run("capture-pane", "-p", "-e", "-t", "0").stdout
    assert "\x1b[" in styled and "In colour" in styled


def test_the_rich_example_plays_the_effect_in_its_own_live_display(tmux):
    tmux.start(python_command(os.path.join(EXAMPLES, "rich_live.py"), "Typed in Rich"),
               env=package_env())
    # The letters come one by one: a part of the text shows before the whole of it.
    assert wait_for(lambda: "Typed" in tmux.screen() and "Typed in Rich" not in tmux.screen(),
                    seconds=20, every=0.01)
    assert wait_for(lambda: tmux.status() is not None, seconds=30)
    screen = tmux.screen()
    assert tmux.status() == 0, screen
    assert "Typed in Rich" in screen and "Kelvorantix" in screen and "done" in screen
    assert "frame " in screen  # the program's own status line under the effect
