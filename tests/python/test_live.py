"""Live views and recordings from Python: the terminal view in tmux with its keys and its
restoring, the window under Xvfb, and recordings through the Recorder."""

import json
import os
import shutil
import signal
import subprocess
import sys
import textwrap

import pytest

import kelvorantix as kx
from conftest import package_env, python_command, wait_for

PLAYER = textwrap.dedent("""
    import os
    import sys
    import kelvorantix as kx
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as pid:
            pid.write(str(os.getpid()))
    print("before the view")
    con = kx.Console()
    try:
        kx.play(kx.marquee, con, frontend=sys.argv[1], mute=True, top=3, left=5, bottom=12,
                right=40, fore=14, title="Marquee from Python")
        print("ended by a key", con.seconds > 0)
    except KeyboardInterrupt:
        print("interrupted")
    kx.text_box(con, top=1, left=1, bottom=3, right=9)  # the console is the program's again
""")


@pytest.fixture
def player(tmp_path):
    path = tmp_path / "player.py"
    path.write_text(PLAYER)
    return str(path)


def lights_shown(tmux):
    return tmux.screen().count("*") >= 20


# How the run is ended, and what the program says after it.
ENDINGS = [
    (("x",), "ended by a key True"),
    (("C-c",), "interrupted"),
]


@pytest.mark.parametrize("keys, said", ENDINGS, ids=["key", "break"])
def test_the_terminal_view_plays_and_gives_the_terminal_back(tmux, player, keys, said):
    tmux.start(python_command(player, "terminal"), env=package_env())
    assert wait_for(lambda: lights_shown(tmux)), tmux.screen()
    assert "before the view" not in tmux.screen()  # the alternate screen
    tmux.keys(*keys)
    assert wait_for(lambda: tmux.status() is not None), tmux.screen()
    screen = tmux.screen()
    assert tmux.status() == 0, screen
    assert "before the view" in screen and said in screen and "*" not in screen


def test_a_stop_signal_ends_the_live_run_as_a_break(tmux, player, tmp_path):
    pid = tmp_path / "pid"
    tmux.start(python_command(player, "terminal", str(pid)), env=package_env())
    assert wait_for(lambda: lights_shown(tmux)), tmux.screen()
    os.kill(int(pid.read_text()), signal.SIGTERM)
    assert wait_for(lambda: tmux.status() is not None), tmux.screen()
    assert "interrupted" in tmux.screen() and tmux.status() == 0


@pytest.mark.skipif(shutil.which("xvfb-run") is None, reason="needs Xvfb")
def test_the_window_view_plays_a_routine_to_its_end(tmp_path):
    script = tmp_path / "window.py"
    script.write_text(textwrap.dedent("""
        import kelvorantix as kx
        con = kx.Console()
        kx.play(kx.tele_type, con, "In a window", frontend="window", mute=True, scale=1,
                record=[{gif!r}])
        print(con.text(plain=True, top=1, bottom=1).strip())
    """).format(gif=str(tmp_path / "window.gif")))
    done = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sys.executable,
                           str(script)], capture_output=True, text=True, timeout=60,
                          env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "In a window"
    assert (tmp_path / "window.gif").read_bytes().startswith(b"GIF89a")


def test_play_without_a_terminal_or_a_window_says_why():
    done = subprocess.run([sys.executable, "-c", textwrap.dedent("""
        import kelvorantix as kx
        try:
            kx.play(kx.marquee, kx.Console(), frontend="terminal", mute=True)
        except kx.ViewError as e:
            print(e)
    """)], capture_output=True, text=True, timeout=30, stdin=subprocess.DEVNULL)
    assert done.returncode == 0 and done.stdout.startswith("play: ") and done.stdout.count("\n") == 1


def test_a_recording_holds_the_routine_to_its_key(tmp_path):
    con = kx.Console()
    gif, cast = tmp_path / "marquee.gif", tmp_path / "marquee.cast"
    kx.record(kx.marquee, con, str(gif), str(cast), keys="x@2", top=3, bottom=12)
    assert gif.read_bytes().startswith(b"GIF89a")
    lines = cast.read_text().splitlines()
    header, last = json.loads(lines[0]), json.loads(lines[-1])
    assert header["version"] == 2 and 2.0 <= last[0] <= 2.5
    assert sorted(os.listdir(tmp_path)) == ["marquee.cast", "marquee.gif"]


def test_a_recording_of_a_wait_with_no_key_ends_after_the_wait_limit(tmp_path):
    cast = tmp_path / "wait.cast"
    kx.record(kx.marquee, kx.Console(), str(cast), wait_limit=0.5)
    assert 0.4 <= json.loads(cast.read_text().splitlines()[-1])[0] <= 0.7


# Files, keys, and what the refusal says.
REFUSED = [
    (["x.avi"], "", "record: "),
    (["a.gif", "a.gif"], "", "record: "),
    (["no/such/folder/x.gif"], "", "record: "),
    (["x.gif"], "Enter pgdown", "record: keys: "),
]


@pytest.mark.parametrize("files, keys, said", REFUSED, ids=range(len(REFUSED)))
def test_a_refused_recording_says_why_in_one_line_and_writes_nothing(tmp_path, monkeypatch,
                                                                     files, keys, said):
    monkeypatch.chdir(tmp_path)
    with pytest.raises((kx.RecordError, ValueError)) as caught:
        kx.record(kx.tele_type, kx.Console(), *files, keys=keys, text="x")
    assert str(caught.value).startswith(said) and "\n" not in str(caught.value)
    assert os.listdir(tmp_path) == []
