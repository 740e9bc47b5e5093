#!/usr/bin/python3
"""Checks the layering of src/: every `#include "..."` must point to a folder
the including folder may see (docs/architecture.md, "Which folder may include
which"), and the layers below the platforms include no Qt or OS header.

Prints one line per broken rule (file:line: the include, the rule) and exits 1;
prints nothing and exits 0 when the tree keeps the rules.
"""
import pathlib
import re
import sys

MODULES = ("lib", "preferenze", "notifiche", "media", "barra", "menu", "aggiornamenti", "presenza")

# Layer of a file, from the first folders of its path under src/.
def layer_of(parts):
    if parts[0] == "base":
        return "base"
    if parts[0] == "ports":
        return "ports"
    if parts[0] in MODULES:
        return "core"
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return "wiring"  # src/*.cpp, src/desktop/: knows every layer


def target_of(include):
    parts = include.split("/")
    if len(parts) < 2:
        return None
    return layer_of(parts)


# Which layers each layer may include, and why (the same table is in the docs).
CORE = {"base", "ports", "core"}
ALLOWED = {
    "base": {"base"},
    "ports": {"base", "ports"},
    "core": CORE,
    "platform/null": CORE | {"platform/null"},
    "platform/linux": CORE | {"platform/linux", "platform/null"},
    "platform/windows": CORE | {"platform/windows", "platform/null"},
    "platform/win32": CORE | {"platform/win32", "platform/windows", "platform/null"},
    "platform/qt": CORE | {"platform/qt"},
}

# The application object and the start sequence sit on top of the modules
# they hold: the only files of lib/ that may include a module's header.
LIB_FILES_ABOVE_MODULES = {
    "lib/app.h",           # App holds every module's state
    "lib/setup.cpp",       # the start sequence calls each module in its order
    "lib/deep_links.cpp",  # links open the mini player, toggle the music, name the edition
    "lib/main_window.cpp", # the close notice, the quick menu, the Store page
    "lib/sign_in_start.cpp",  # the edition and the tray menu's refresh
}

# Below the platforms only the standard library and the chosen libraries.
LIBRARY_HEADERS = re.compile(r"^(nlohmann/[a-z_./]+|sodium\.h|utf8proc\.h|[a-z_]+)$")
PLAIN_LAYERS = {"base", "ports", "core"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def check(src):
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        layer = layer_of(rel.parts)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, include = match.groups()
            where = f"src/{rel.as_posix()}:{number}: #include {bracket}{include}"
            if bracket == "<":
                if layer in PLAIN_LAYERS and not LIBRARY_HEADERS.match(include):
                    problems.append(f"{where}{'>'}: {layer}/ uses only the standard library, "
                                    "nlohmann json, libsodium and utf8proc (no Qt or OS header)")
                continue
            target = target_of(include)
            if target is None or layer == "wiring":
                continue
            if target not in ALLOWED[layer]:
                seen = ", ".join(sorted(ALLOWED[layer]))
                problems.append(f'{where}": {layer}/ may include only {seen}')
            elif (layer == "core" and rel.parts[0] == "lib" and include.split("/")[0] != "lib"
                  and target == "core" and rel.as_posix() not in LIB_FILES_ABOVE_MODULES):
                problems.append(f'{where}": lib/ includes a module only from '
                                + ", ".join(sorted(LIB_FILES_ABOVE_MODULES)))
    return problems


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent
    problems = check(root / "src")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layering (docs/architecture.md)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
