#!/usr/bin/env python3
"""Checks that every include points down the layers.

Between the top folders: app -> content -> game -> engine, never back.
Inside engine/ and game/, one library per folder: the order is the one their
CMakeLists.txt gives, as the DEPS of each `updraft_module(NAME DIR DEPS ...)`.
A file of folder A may include a header of folder B of the same layer only
when B is A or one of the libraries A depends on (directly or through
others). So the CMakeLists is the one home of the order, and an include
against it fails here, even where the link would happen to succeed.

Usage: check_layers.py [ROOT]    (exit 1 and one line per finding)
       check_layers.py --self-test
"""
import pathlib
import re
import sys
import tempfile

# Each top folder and the top folders it may include from, besides itself.
LAYERS = {
    "engine": set(),
    "game": {"engine"},
    "content": {"game", "engine"},
    "app": {"content", "game", "engine"},
}
# The layers with one library per folder, ordered by their CMakeLists.
FOLDERED = ("engine", "game")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
MODULE = re.compile(r"updraft_module\(\s*(\S+)\s+\$\{CMAKE_CURRENT_SOURCE_DIR\}/(\w+)((?:\s+DEPS)?[^)]*)\)", re.S)
LIBRARY = re.compile(r"\bupdraft_(engine|game)(?:_(\w+))?\b")


def folder_order(root, layer):
    """{folder: set of folders of `layer` it may include}, from layer/CMakeLists.txt."""
    text = (root / layer / "CMakeLists.txt").read_text()
    text = re.sub(r"#[^\n]*", "", text)
    folders, deps = {}, {}
    for target, folder, rest in MODULE.findall(text):
        folders[target] = folder
        deps[folder] = [m for m in LIBRARY.finditer(rest)]
    allowed = {}

    def reach(folder, seen):
        if folder in allowed:
            return allowed[folder]
        if folder in seen:
            raise SystemExit(f"{layer}/CMakeLists.txt: the libraries depend on one another in a circle at {folder}")
        out = {folder}
        for m in deps.get(folder, []):
            dep_layer, dep_folder = m.group(1), m.group(2)
            if dep_layer != layer:
                continue  # a library of a lower layer: LAYERS covers it
            if dep_folder is None:
                raise SystemExit(f"{layer}/CMakeLists.txt: {folder} depends on its own layer as a whole")
            out |= reach(dep_folder, seen | {folder})
        allowed[folder] = out
        return out

    for folder in deps:
        reach(folder, set())
    return allowed


def findings(root):
    root = pathlib.Path(root)
    orders = {layer: folder_order(root, layer) for layer in FOLDERED}
    out = []
    for layer, below in LAYERS.items():
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            rel = path.relative_to(root)
            folder = rel.parts[1] if len(rel.parts) > 2 else None
            text = path.read_text(errors="replace")
            for m in INCLUDE.finditer(text):
                target = pathlib.PurePosixPath(m.group(1)).parts
                if len(target) < 2 or target[0] not in LAYERS:
                    continue
                line = text.count("\n", 0, m.start()) + 1
                where = f"{rel}:{line}: includes {m.group(1)}"
                if target[0] != layer:
                    if target[0] not in below:
                        out.append(f"{where}, of {target[0]}/, a layer above {layer}/")
                    continue
                if layer not in orders or folder is None or len(target) < 3:
                    continue
                order = orders[layer]
                if folder not in order:
                    out.append(f"{where}, but {layer}/{folder}/ is no library of {layer}/CMakeLists.txt")
                elif target[1] not in order[folder]:
                    out.append(f"{where}: {layer}/{folder}/ does not depend on {layer}/{target[1]}/ "
                               f"({layer}/CMakeLists.txt gives the order)")
    return out


def self_test():
    """The check finds an include up a folder and one up a layer, and passes the rest."""
    cmake = {
        "engine": "updraft_module(updraft_engine_core ${CMAKE_CURRENT_SOURCE_DIR}/core DEPS glm::glm)\n",
        "game": ("# low first\n"
                 "updraft_module(updraft_game_low ${CMAKE_CURRENT_SOURCE_DIR}/low DEPS updraft_engine)\n"
                 "updraft_module(updraft_game_mid ${CMAKE_CURRENT_SOURCE_DIR}/mid DEPS updraft_game_low)\n"
                 "updraft_module(updraft_game_top ${CMAKE_CURRENT_SOURCE_DIR}/top\n  DEPS updraft_game_mid)\n"),
    }
    files = {
        "engine/core/a.h": '#include "engine/core/b.h"\n',
        "engine/core/b.cpp": '#include "game/low/x.h"\n',               # up a layer
        "game/low/x.cpp": '#include "game/low/x.h"\n#include "game/mid/y.h"\n',  # up a folder
        "game/mid/y.cpp": '#include "engine/core/a.h"\n#include "game/low/x.h"\n',
        "game/top/z.cpp": '#include "game/low/x.h"\n#include <string>\n',
        "content/c.cpp": '#include "game/top/z.h"\n#include "app/main.h"\n',  # up a layer
        "app/m.cpp": '#include "content/c.h"\n#include <vector>\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        for layer, text in cmake.items():
            (root / layer).mkdir(parents=True, exist_ok=True)
            (root / layer / "CMakeLists.txt").write_text(text)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        got = findings(root)
    expected = ["engine/core/b.cpp:1: includes game/low/x.h", "game/low/x.cpp:2: includes game/mid/y.h",
                "content/c.cpp:2: includes app/main.h"]
    ok = len(got) == len(expected) and all(any(f.startswith(e) for f in got) for e in expected)
    if not ok:
        print("self-test: expected findings", expected, "got", got)
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = findings(root)
    for f in found:
        print(f)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
