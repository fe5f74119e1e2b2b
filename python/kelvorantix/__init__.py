"""Kelvorantix Effects: 23 text-screen effect routines on an emulated DOS-era PC console.

    import kelvorantix as kx

    con = kx.Console()
    kx.text_box(con, top=7, left=15, bottom=17, right=65, border=kx.Border.DOUBLE,
                clr=15 * 16 + 1, panel_back=1)
    kx.center_print(con, text="Hello", fore=14, back=1, row=12)
    print(con.text(), end="")

    for frame in kx.frames(kx.marquee, con, top=3, bottom=20):
        ...  # frame.cells(), frame.text(), frame.picture(), frame.time

Routines take the console and their options as keyword arguments with the C++ defaults;
a refused option is an OptionsError (a ValueError) naming the routine and the field.
"""

from ._kelvorantix import *  # noqa: F401,F403
from ._kelvorantix import (  # the names the wrappers below use
    Console, Frames, Program, _play, _record,
)
from . import _kelvorantix

__all__ = [name for name in dir(_kelvorantix) if not name.startswith("_")] + [
    "frames", "play", "record", "program"]


def program(routine, *args, **options) -> Program:
    """A routine with its options as a Program (a Program given stays itself).

    program(kx.marquee, top=3) is what frames(), play() and record() run; the routine's text
    may come by position, as in the call (program(kx.center_print, "Hello", row=12)). The
    options are checked when the program runs, as the routine checks them.
    """
    if isinstance(routine, Program):
        if args or options:
            raise TypeError(f"{routine.name} is a Program already: it takes no options")
        return routine
    name = getattr(routine, "__name__", None)
    factory = getattr(_kelvorantix, f"_program_{name}", None) if name else None
    if factory is None or getattr(_kelvorantix, name, None) is not routine:
        raise TypeError(f"{routine!r} is neither a routine of kelvorantix nor a Program")
    return factory(*args, **options)


def frames(routine, con: Console, *args, **options) -> Frames:
    """The frames of a routine (with its options), a scene or the demonstration on con.

    Each step runs the program on the C++ player to its next frame, 70 per emulated
    second, without the GIL; the last frame is the screen the program ended on. A frame is
    readable while the iterator is at it (frame.copy() keeps one). Hand keys in with
    send_key("Enter"); close() or dropping the iterator cancels the program.

        for frame in kx.frames(kx.marquee, con, top=3, bottom=20):
            print(frame.time, frame.cell(2, 0))
        for frame in kx.frames(kx.scene(7, autoplay=True), con): ...
    """
    return Frames(con, program(routine, *args, **options))


def play(routine, con: Console, *args, frontend: str = "auto", title: str = "Kelvorantix Effects",
         mute: bool = False, scale: int = 0, fullscreen: bool = False,
         record: "str | list[str] | tuple[str, ...]" = (),
         record_size: "tuple[int, int]" = (640, 480), **options) -> None:
    """Plays the routine (with its options), a scene or the demonstration live.

    frontend is "terminal" (the terminal on standard input and output), "window" (a desktop
    window at 4:3; scale times 640 x 480, 0 the largest that fits well; fullscreen) or
    "auto" (the terminal when there is one, else a window). The view paces the run by the
    wall clock, passes on the user's keys, and gives the terminal or the desktop back as it
    was however the run ends: Ctrl+C, SIGINT, SIGTERM, SIGHUP or SIGQUIT end it with
    KeyboardInterrupt; Ctrl+S or Pause freeze it until the next key. record names files
    (.mp4, .webm, .gif, .wav, .cast) that take the frames the view shows. Raises ViewError
    when no view can be opened, RecordError when a recording is refused or not written.
    """
    files = [record] if isinstance(record, str) else list(record)
    _play(program(routine, *args, **options), con, frontend=frontend, title=title, mute=mute,
          scale=scale, fullscreen=fullscreen, record=files, record_size=tuple(record_size))


def record(routine, con: Console, *files: str, size: "tuple[int, int]" = (640, 480),
           title: str = "Kelvorantix Effects", keys: str = "", wait_limit: float = 1.0,
           **options) -> None:
    """Records the routine (with its options), a scene or the demonstration headless.

    The files' extensions pick the formats: .mp4, .webm, .gif, .wav, .cast; each frame is
    1/70 s of emulated time, run as fast as the machine goes. keys is a key script queued
    first ("x@3": a marquee runs 3 s); a wait for a key with none left to come ends the
    recording after wait_limit emulated seconds. Every file is written whole under its name
    or not at all: RecordError says why.
    """
    if not files:
        raise TypeError("record: name at least one file")
    _record(program(routine, **options), con, list(files), size=tuple(size), title=title,
            keys=keys, wait_limit=wait_limit)
