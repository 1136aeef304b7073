"""Memvane installed by `cmake --install` into a folder of a test's own, the
way a user installs it, from the build folder that CTest names in
MEMVANE_BUILD_DIR."""

import contextlib
import os
import subprocess

APP_ID = "org.example.Memvane"
ICON_NAMES = [APP_ID, APP_ID + "-alert-1", APP_ID + "-alert-2"]


def build_dir():
    folder = os.environ.get("MEMVANE_BUILD_DIR")
    if not folder:
        raise RuntimeError("MEMVANE_BUILD_DIR is not set")
    return folder


def run(argv, env=None):
    result = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        raise AssertionError(f"{argv} ended with {result.returncode}:\n{result.stdout}\n{result.stderr}")
    return result.stdout + result.stderr


@contextlib.contextmanager
def manifests_kept():
    """cmake --install writes its manifests into the build folder; the
    developer's own are put back afterwards."""
    names = ["install_manifest.txt", "install_manifest_autostart.txt"]
    saved = {}
    for name in names:
        path = os.path.join(build_dir(), name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                saved[name] = f.read()
    try:
        yield
    finally:
        for name in names:
            path = os.path.join(build_dir(), name)
            if name in saved:
                with open(path, "wb") as f:
                    f.write(saved[name])
            elif os.path.exists(path):
                os.remove(path)


def install(prefix, env=None):
    """Installs into prefix, the build folder's own manifests kept; returns
    the installed program's path."""
    with manifests_kept():
        run(["cmake", "--install", build_dir(), "--prefix", prefix], env=env)
    return os.path.join(prefix, "bin", "memvane")
