"""Docstrings and type stubs: help() shows each routine's fields with their defaults, and the
stubs name everything the package exports."""

import ast
import inspect
import os
import pydoc

import pytest

import kelvorantix as kx

STUBS = os.path.join(os.path.dirname(kx.__file__), "__init__.pyi")


def stub_names():
    """The stubs' top-level names, and each class's members."""
    tree = ast.parse(open(STUBS).read())
    names, members = set(), {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
        if isinstance(node, ast.ClassDef):
            members[node.name] = {n.name if isinstance(n, ast.FunctionDef) else n.target.id
                                  for n in node.body
                                  if isinstance(n, (ast.FunctionDef, ast.AnnAssign))}
    return names, members


def exported():
    return {name for name in dir(kx) if not name.startswith("_")} - {
        name for name in dir(kx) if inspect.ismodule(getattr(kx, name))}


def test_the_stubs_name_every_export_and_nothing_else():
    names, _ = stub_names()
    assert exported() == names - {name for name in names if name.startswith("_")}


@pytest.mark.parametrize("name", sorted(n for n in exported() if inspect.isclass(getattr(kx, n))))
def test_the_stubs_name_every_public_member_of_a_class(name):
    cls = getattr(kx, name)
    _, members = stub_names()
    public = {m for m in vars(cls) if not m.startswith("_")}
    if hasattr(cls, "__members__"):  # an enum: its members and what every enum has
        public -= {"name", "value"}
        assert set(cls.__members__) <= members[name]
        public -= set(cls.__members__)
    if issubclass(cls, BaseException):
        public -= {"args", "with_traceback", "add_note"}
    assert public <= members[name], public - members[name]


# Routine, and what help() must show of it: a field with its default, a field's meaning.
HELP = [
    (kx.text_box, ["top: int = 1", "border: kelvorantix.Border = <Border.SINGLE: 0>",
                   "clr: int = 112", "title: str = ''", "shadow_no: 0 no shadow, else the shadow style 1 to 3"]),
    (kx.marquee, ["fore: int = 14", "direction: kelvorantix.Turn = <Turn.CLOCKWISE: 0>",
                  "until a key is pressed"]),
    (kx.delay, ["seconds: float = 0.0", "seconds: how long"]),
    (kx.box_text, ["lines: List[kelvorantix.BoxLine] = []", "(clr, text) pairs"]),
]


@pytest.mark.parametrize("routine, shown", HELP, ids=[r.__name__ for r, _ in HELP])
def test_help_lists_the_fields_and_their_defaults(routine, shown):
    text = pydoc.render_doc(routine, renderer=pydoc.plaintext)
    for piece in shown:
        assert piece in text


def test_every_export_has_a_docstring():
    for name in exported():
        obj = getattr(kx, name)
        if isinstance(obj, int) or isinstance(type(obj), type) and hasattr(type(obj), "__members__"):
            continue
        assert (obj.__doc__ or "").strip(), name


def test_the_package_is_typed():
    assert os.path.exists(os.path.join(os.path.dirname(kx.__file__), "py.typed"))
