#!/usr/bin/env bash
# The wheel as a user makes and installs it, with Debian's python3-build and nothing from any
# Python registry:
#
#   wheel_test.sh CHECK SOURCE_DIR
#
# venv        builds the wheel from a copy of the source tree (its files that git does not
#             ignore), installs it into a fresh virtual environment without the system's
#             packages, and runs wheel_check.py there, outside the source tree.
# fresh_root  (as root) does the same in a fresh Debian 12 root (../shared/tools/fresh-debian
#             or KX_FRESH_DEBIAN) in a clone of the same files, the build's and the Python
#             package's Debian packages installed there first by scripts/packages.sh.
set -euo pipefail
check=$1
source_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kx-wheel-$check.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The source tree's files that git does not ignore, committed or not, copied to a folder.
copy_tree() {
  mkdir -p "$1"
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf -) | tar -C "$1" -xf -
}

case $check in
venv)
  tree=$scratch/tree
  copy_tree "$tree"
  (cd "$tree" && KX_JOBS=${KX_JOBS:-6} timeout -k 10 1200 /usr/bin/python3 -m build \
    --no-isolation --wheel python/) >"$scratch/build.log" 2>&1 ||
    { tail -n 40 "$scratch/build.log"; fail "the wheel does not build"; }
  wheels=("$tree"/python/dist/kelvorantix-*-cp311-cp311-linux_*.whl)
  [ -f "${wheels[0]}" ] || fail "no wheel in python/dist"
  /usr/bin/python3 -m venv "$scratch/venv"
  timeout 120 "$scratch/venv/bin/pip" install --no-index --no-deps "${wheels[0]}" ||
    fail "the wheel does not install"
  (cd "$scratch" && timeout 60 "$scratch/venv/bin/python" "$source_dir/tests/python/wheel_check.py")
  # The environment holds nothing of the system's: pip itself and the package alone.
  if "$scratch/venv/bin/python" -c 'import numpy' 2>/dev/null; then
    fail "the venv sees the system's packages"
  fi
  ;;
fresh_root)
  [ "$(id -u)" = 0 ] || fail "a fresh root needs root"
  fresh=${KX_FRESH_DEBIAN:-$source_dir/../shared/tools/fresh-debian}
  [ -x "$fresh" ] || fail "no fresh-debian at $fresh (set KX_FRESH_DEBIAN)"
  # A repository of its own: the root clones it, and a worktree's would point outside.
  repo=$scratch/repo
  copy_tree "$repo"
  git -C "$repo" init -q
  git -C "$repo" add -A
  git -C "$repo" -c user.name=test -c user.email=test@example.org commit -qm tree
  (cd "$repo" && timeout -k 10 1500 "$fresh" \
    'source scripts/packages.sh && kx_install_missing "${KX_BUILD_PACKAGES[@]}" "${KX_PYTHON_PACKAGES[@]}"' \
    'python3 -m build --no-isolation --wheel python/ >/tmp/wheel-build.log 2>&1 || { tail -n 40 /tmp/wheel-build.log; exit 1; }' \
    'python3 -m venv /tmp/venv && /tmp/venv/bin/pip install --no-index --no-deps python/dist/kelvorantix-*.whl' \
    'cp tests/python/wheel_check.py /tmp/ && cd /tmp && /tmp/venv/bin/python wheel_check.py') \
    >"$scratch/fresh.log" 2>&1 || { tail -n 60 "$scratch/fresh.log"; fail "the wheel does not serve in a fresh root"; }
  tail -n 3 "$scratch/fresh.log"
  grep -qx 'wheel: PASS' "$scratch/fresh.log" || fail "the fresh root's check did not finish"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
