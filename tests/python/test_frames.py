"""Frames as Python iterates them, against the frames a C++ program steps out of the player;
keys handed in; a closed or dropped iterator cancels its program."""

import gc
import os
import struct
import subprocess
import zlib

import pytest

import kelvorantix as kx

HELPER = os.environ.get("KX_FRAMES_HELPER")


def helper_frames(case, tmp_path):
    """The frames the C++ helper stepped for the case: (frame count, mode, columns, rows,
    grid bytes or the picture's CRC-32)."""
    out = tmp_path / f"{case}.frames"
    # The helper is a program of its own, with its own sanitizer run-time where it has one.
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    subprocess.run([HELPER, str(out), case], check=True, timeout=120, env=env)
    data, frames, at = out.read_bytes(), [], 0
    while at < len(data):
        index, mode, columns, rows = struct.unpack_from("<4I", data, at)
        at += 16
        size = columns * rows * 2 if mode == 0 else 4
        body = data[at:at + size]
        at += size
        frames.append((index, mode, columns, rows,
                       body if mode == 0 else struct.unpack("<I", body)[0]))
    return frames


def python_frame(frame):
    if frame.mode == 0:
        return (frame.index, 0, frame.columns, frame.rows, frame.grid_bytes())
    return (frame.index, frame.mode, 0, 0, zlib.crc32(frame.picture()))


def marquee(con):
    con.queue_keys("x@2")
    return kx.frames(kx.marquee, con, direction=kx.Turn.ANTICLOCKWISE, top=3, left=5,
                     bottom=20, right=70)


def tele_type(con):
    return kx.frames(kx.tele_type, con, text="Kelvorantix — café", fore=14, back=1, row=5,
                     column=10, pause=0.05, unmapped=kx.Unmapped.REPLACE)


def big_font(con):
    con.set_screen_mode(9)
    return kx.frames(kx.big_font, con, text="KX", fore=14, x=40, y=60, x_size=3)


# Case, how Python makes its frames, and whether the helper's frames stop one short: a scene
# ends in the step that reaches the next scene, whose frame the helper does not keep.
CASES = [
    ("marquee", marquee, False),
    ("tele_type", tele_type, False),
    ("big_font", big_font, False),
    ("scene_7", lambda con: kx.frames(kx.scene(7, autoplay=True), con), True),
    ("scene_3", lambda con: kx.frames(kx.scene(3, autoplay=True), con), True),
]


@pytest.mark.parametrize("case, make, one_more", CASES, ids=[c[0] for c in CASES])
def test_frames_are_the_cpp_players_frames(case, make, one_more, tmp_path):
    expected = helper_frames(case, tmp_path)
    got = [python_frame(frame) for frame in make(kx.Console())]
    if one_more:
        got = got[:-1]
    assert len(got) == len(expected) and len(got) > 1
    for at, (mine, theirs) in enumerate(zip(got, expected)):
        assert mine == theirs, f"frame {at} of {len(got)}"


def test_a_frame_gives_its_cells_its_text_and_its_picture():
    con = kx.Console()
    frames = kx.frames(kx.center_print, con, "Hé!", fore=14, back=1, row=3)
    frame = next(frames)
    cell = frame.cell(2, 39)
    assert (cell.code, cell.character, cell.fore, cell.back, cell.blink) == (0x82, "é", 14, 1, False)
    assert frame.cells()[2][39] == cell
    assert frame.text(plain=True, top=3, bottom=3).strip() == "Hé!"
    assert "\x1b[38;2;255;255;85;48;2;0;0;170mHé!" in frame.text(top=3, bottom=3)
    assert "\x1b[93;44mHé!" in frame.text(top=3, bottom=3, depth=kx.ColourDepth.ANSI16)
    picture = frame.picture()
    view = memoryview(picture)
    assert (view.shape, view.strides, view.readonly) == ((350, 640, 3), (1920, 3, 1), True)
    assert memoryview(frame.picture(kx.PictureAspect.DISPLAY)).shape == (480, 640, 3)
    with pytest.raises(StopIteration):
        next(frames)


def test_numpy_and_pillow_read_the_picture_without_a_copy():
    numpy = pytest.importorskip("numpy")
    image = pytest.importorskip("PIL.Image")
    con = kx.Console()
    kx.text_box(con, top=1, left=1, bottom=3, right=10, clr=14 * 16 + 1)
    picture = con.picture()
    array = numpy.asarray(picture)
    assert array.shape == (350, 640, 3) and not array.flags.owndata
    assert numpy.shares_memory(array, numpy.asarray(picture))
    assert tuple(array[5, 4]) == (0, 0, 170)  # the box's blue ground
    assert image.fromarray(array).getpixel((4, 5)) == (0, 0, 170)


def test_a_key_handed_in_ends_a_routine_that_waits_for_one():
    con = kx.Console()
    frames = kx.frames(kx.marquee, con, top=5, bottom=10)
    for _ in range(20):
        next(frames)
    assert frames.state == "waiting_for_key"
    frames.send_key("Enter")
    rest = list(frames)
    assert 0 < len(rest) < 10 and frames.state == "finished"
    with pytest.raises(ValueError, match="did you mean PgDn"):
        frames.send_key("pgdown")


def test_a_passed_frame_is_refused_and_a_copy_or_the_last_kept():
    con = kx.Console()
    frames = kx.frames(kx.tele_type, con, text="ab", pause=0.1)
    first = next(frames)
    kept = first.copy()
    text = first.text(plain=True, top=1, bottom=1)
    *_, last = frames
    with pytest.raises(RuntimeError, match="has passed"):
        first.text()
    assert kept.text(plain=True, top=1, bottom=1) == text
    kx.center_print(con, "changed", row=1)  # the console is the caller's again
    assert last.text(plain=True, top=1, bottom=1).strip() == "ab"


def scene_frames(con):
    return kx.frames(kx.scene(14, autoplay=True), con)


# How an iterator is ended midway: closed, left in a with block, or dropped.
def closed(con):
    frames = scene_frames(con)
    for _ in range(50):
        next(frames)
    moment = con.seconds
    frames.close()
    frames.close()
    assert frames.state == "cancelled"
    with pytest.raises(StopIteration):
        next(frames)
    return moment


def left(con):
    with scene_frames(con) as frames:
        for _ in range(50):
            next(frames)
        moment = con.seconds
    assert frames.state == "cancelled"
    return moment


def dropped(con):
    frames = scene_frames(con)
    for _ in range(50):
        next(frames)
    moment = con.seconds
    del frames
    gc.collect()
    return moment


@pytest.mark.parametrize("end", [closed, left, dropped], ids=lambda f: f.__name__)
def test_an_iterator_ended_midway_cancels_its_program(end):
    con = kx.Console()
    moment = end(con)
    assert con.seconds == moment  # the program unwound where it stood, running no further
    kx.text_box(con, top=2, left=2, bottom=4, right=9)  # the console is free again
    again = list(kx.frames(kx.center_print, con, "after", row=12))
    assert " after " in again[-1].text(plain=True, top=12, bottom=12)


def test_a_failing_program_raises_from_the_step_and_ends():
    con = kx.Console()
    con.set_screen_mode(9)
    frames = kx.frames(kx.tele_type, con, "x", row=40)
    with pytest.raises(kx.OptionsError, match="TeleType: row 40"):
        next(frames)
    assert frames.state == "failed"
    with pytest.raises(StopIteration):
        next(frames)
