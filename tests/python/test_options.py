"""The routines as Python calls them: options as keywords with the C++ defaults, and the same
refusals as the C++ options face, as ValueError naming the routine and the field."""

import re

import pytest

import kelvorantix as kx


# Routine, options, the exception class, and the whole message.
REFUSALS = [
    (kx.text_box, dict(bottom=30), "TextBox: bottom 30 is outside rows 1 to 25"),
    (kx.center_print, dict(text="Hello — café"),
     "CenterPrint: text: U+2014 '—' at character 7 has no code page 437 glyph "
     "(unmapped=kx.Unmapped.REPLACE shows '?')"),
    (kx.open_window, dict(direction=kx.Direction.LEFT),
     "OpenWindow: direction left is not up or down"),
    (kx.save_text_area, dict(slot=7), "SaveTextArea: slot 7 is outside 0 to 6"),
    (kx.marquee, dict(fore=40000), "Marquee: fore 40000 is outside -32768 to 32767"),
    (kx.tele_type, dict(text="x", column=0), "TeleType: column 0 is outside columns 1 to 80"),
    (kx.box_text, dict(lines=[(0x1E, "a\u2603")]),
     "BoxText: lines[0].text: U+2603 '☃' at character 2 has no code page 437 glyph "
     "(unmapped=kx.Unmapped.REPLACE shows '?')"),
    (kx.scroll_clear, dict(direction=kx.Clearing.IN, top=0), "ScrollClear: top 0 is outside rows 1 to 25"),
    (kx.text_box, dict(shadow_no=4), "TextBox: shadow_no 4 is outside 0 to 3"),
]


@pytest.mark.parametrize("routine, options, message", REFUSALS,
                         ids=[f"{r.__name__}-{next(iter(o))}" for r, o, _ in REFUSALS])
def test_a_refusal_names_the_routine_and_the_field_and_draws_nothing(routine, options, message):
    con = kx.Console()
    kx.center_print(con, "before", row=3)
    screen = con.grid_bytes()
    with pytest.raises(ValueError) as caught:
        routine(con, **options)
    assert str(caught.value) == message
    assert isinstance(caught.value, kx.OptionsError) and isinstance(caught.value, kx.FatalError)
    assert caught.value.name == "Illegal function call"
    assert con.grid_bytes() == screen


# Routine, field, the C++ default as the signature shows it.
DEFAULTS = [
    (kx.text_box, "clr", "112"), (kx.text_box, "border", "<Border.SINGLE: 0>"),
    (kx.marquee, "fore", "14"), (kx.marquee, "bottom", "25"),
    (kx.blink_it, "pause", "0.5"), (kx.box_shadow, "in_rows", "23"),
    (kx.box_shadow, "shadow_no", "1"), (kx.fade_out, "pause", "0.01"),
    (kx.scroll_credits, "pause", "0.1"), (kx.scroll_message, "row", "25"),
    (kx.shoot_letter, "to_row", "12"), (kx.split_clear, "left4", "61"),
    (kx.big_font, "spacing", "4"), (kx.center_print, "text", "''"),
]


@pytest.mark.parametrize("routine, field, default", DEFAULTS,
                         ids=[f"{r.__name__}-{f}" for r, f, _ in DEFAULTS])
def test_a_keyword_defaults_to_the_cpp_default(routine, field, default):
    signature = routine.__doc__.splitlines()[0]
    found = re.search(rf"\b{field}: [\w.]+ = ([^,)]+(?:: \d+>)?)", signature)
    assert found and found.group(1) == default, signature


# What a routine draws, and a cell that shows it: (routine, options, row, column, character,
# fore, back), rows and columns from 0.
DRAWN = [
    (kx.center_print, dict(text="Hello", fore=14, back=1, row=12), 11, 37, "H", 14, 1),
    (kx.center_print, dict(text="café ☺", row=2), 1, 40, "é", 7, 0),
    (kx.center_print, dict(text="a—b", row=2, unmapped=kx.Unmapped.REPLACE), 1, 39, "?", 7, 0),
    (kx.text_box, dict(top=7, left=15, bottom=17, right=65, border=kx.Border.DOUBLE,
                       clr=15 * 16 + 1), 6, 14, "╔", 15, 1),
    (kx.color_print, dict(text="AB", direction=kx.Axis.COLUMN, fore=12, row=4, column=9),
     4, 8, "B", 12, 0),
    (kx.box_text, dict(lines=[kx.BoxLine(0x1E, "one"), (0x41, "two")], top=5, left=5,
                       bottom=10, right=20, align=kx.Align.LEFT), 6, 5, "t", 4, 1),
]


@pytest.mark.parametrize("routine, options, row, column, character, fore, back", DRAWN,
                         ids=[f"{d[0].__name__}-{i}" for i, d in enumerate(DRAWN)])
def test_a_routine_draws_what_its_options_say(routine, options, row, column, character, fore,
                                              back):
    con = kx.Console()
    routine(con, **options)
    cell = con.cells()[row][column]
    assert (cell.character, cell.fore, cell.back) == (character, fore, back)


def test_the_text_can_be_given_by_position():
    con = kx.Console()
    kx.center_print(con, "Hello", fore=14, back=1, row=12)
    assert con.text(plain=True, top=12, bottom=12).strip() == "Hello"


# Other failures: what is called, the exception class, the message.
FAILURES = [
    (lambda con: con.locate_cursor(26, 1), kx.FatalError,
     "Illegal function call: LocateCursor row 26 (rows 1 to 25)"),
    (lambda con: kx.marquee(con), kx.KeyWaitTimeout, None),
    (lambda con: con.queue_keys("Enter pgdown"), ValueError, "did you mean PgDn?"),
    (lambda con: con.press_key("F13"), ValueError, "unknown key 'F13'"),
    (lambda con: con.put_text("\u2603"), ValueError, "put_text: text: U+2603"),
    (lambda con: kx.Console(speed="warp"), ValueError, "Console: speed 'warp' is not"),
    (lambda con: kx.scene(20), ValueError, "scene: 20 is outside scenes 1 to 19"),
    (lambda con: kx.center_print(con, "x", colour=3), TypeError, None),
    (lambda con: kx.frames(print, con), TypeError, "neither a routine of kelvorantix"),
    (lambda con: (con.set_screen_mode(9), con.text()), ValueError, None),
]


@pytest.mark.parametrize("call, error, message", FAILURES, ids=range(len(FAILURES)))
def test_other_failures_raise_their_own_classes(call, error, message):
    con = kx.Console(idle_limit_seconds=0)
    with pytest.raises(error) as caught:
        call(con)
    if message:
        assert message in str(caught.value)
    if error is kx.FatalError:
        assert not isinstance(caught.value, ValueError)


def test_a_console_being_played_takes_no_other_routine():
    con = kx.Console()
    it = kx.frames(kx.marquee, con)
    next(it)
    with pytest.raises(RuntimeError, match="running a program"):
        kx.text_box(con)
    it.close()
    kx.text_box(con)


def test_enums_have_python_names_and_the_cpp_values():
    assert int(kx.Border.DOUBLE) == 1 and kx.Corner(2) == kx.Corner.NORTH_EAST
    assert list(kx.Clearing.__members__) == ["UP", "DOWN", "OUT", "IN"]
    with pytest.raises(TypeError):
        kx.text_box(kx.Console(), border=1)
