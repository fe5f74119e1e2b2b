"""What an installed wheel must do, run with the interpreter it is installed for: the module
loads from the environment, a routine draws, frames come, and the stubs are there."""

import os
import sys

import kelvorantix as kx

assert sys.prefix in kx.__file__, kx.__file__
folder = os.path.dirname(kx.__file__)
assert {"__init__.pyi", "py.typed"} <= set(os.listdir(folder)), os.listdir(folder)
con = kx.Console()
kx.center_print(con, "from the wheel", fore=14, back=1, row=12)
assert con.text(plain=True, top=12, bottom=12).strip() == "from the wheel"
frames = list(kx.frames(kx.tele_type, con, "typed", row=2, pause=0.05))
assert len(frames) > 10 and frames[-1].text(plain=True, top=2, bottom=2).strip() == "typed"
assert memoryview(frames[-1].picture()).shape == (350, 640, 3)
print("wheel: PASS")
