"""The package as CMake installs it: into Python's dist-packages under the prefix, whole, and
importable from there alone."""

import glob
import os
import shutil
import subprocess
import sys

import pytest

BUILD = os.environ.get("KX_BUILD_DIR")


@pytest.mark.skipif(not BUILD or shutil.which("cmake") is None, reason="needs the build folder")
def test_the_installed_package_imports_from_dist_packages(tmp_path):
    subprocess.run(["cmake", "--install", BUILD, "--component", "python", "--prefix",
                    str(tmp_path)], check=True, capture_output=True, timeout=60)
    folders = glob.glob(str(tmp_path / "lib" / "python3*" / "dist-packages" / "kelvorantix"))
    assert len(folders) == 1, os.listdir(tmp_path)
    names = set(os.listdir(folders[0]))
    assert {"__init__.py", "__init__.pyi", "py.typed"} <= names
    assert any(n.startswith("_kelvorantix.cpython-311") for n in names), names
    done = subprocess.run(
        [sys.executable, "-c", "import kelvorantix as kx; print(kx.__file__); "
         "c = kx.Console(); kx.center_print(c, 'installed', row=1); "
         "print(c.text(plain=True, top=1, bottom=1).strip())"],
        capture_output=True, text=True, timeout=30, cwd=tmp_path,
        env={**os.environ, "PYTHONPATH": os.path.dirname(folders[0])})
    assert done.returncode == 0, done.stderr
    assert done.stdout.splitlines() == [os.path.join(folders[0], "__init__.py"), "installed"]
