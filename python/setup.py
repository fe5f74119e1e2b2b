"""Builds the package's module with the project's CMake for the wheel: the parts the module
links are static and position-independent, so the wheel holds one shared object that needs
only the system's libraries (SDL2, libchafa, FFmpeg's, libpng, zlib) and console-data's fonts.
"""

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent.parent


def project_version() -> str:
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(KelvorantixEffects VERSION ([0-9.]+)", text).group(1)


class CMakeModule(Extension):
    def __init__(self, name: str):
        super().__init__(name, sources=[])


class BuildWithCMake(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("KX_JOBS", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DKX_PYTHON=ON", "-DKX_TESTS=OFF",
                        "-DKX_APP=OFF", "-DKX_EXAMPLES=OFF", "-DKX_INSTALL=OFF",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "kx_python", "-j", jobs],
                       check=True)
        built = next((build / "python" / "kelvorantix").glob("_kelvorantix*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        self.copy_file(str(built), str(target))


setup(version=project_version(), ext_modules=[CMakeModule("kelvorantix._kelvorantix")],
      cmdclass={"build_ext": BuildWithCMake})
