#!/usr/bin/python3
"""Writes the two small headers mingw-w64 needs to use the WebView2 SDK's
WebView2.h as shipped:

- EventToken.h, which WebView2.h includes by that name: mingw spells it
  eventtoken.h;
- webview2_uuids.h, one __CRT_UUID_DECL per interface of WebView2.h, so that
  __uuidof() and IID_PPV_ARGS know them (MSVC reads the same identifiers from
  the header's MIDL_INTERFACE attributes).

Usage: make_shims.py <WebView2.h> <output folder>
"""
import pathlib
import re
import sys

INTERFACE = re.compile(
    r'MIDL_INTERFACE\("([0-9a-fA-F]{8})-([0-9a-fA-F]{4})-([0-9a-fA-F]{4})-'
    r'([0-9a-fA-F]{4})-([0-9a-fA-F]{12})"\)\s*\n\s*(\w+)\s*:\s*public\s+\w+')


def uuid_decl(match):
    first, second, third, fourth, last = match.groups()[:5]
    name = match.group(6)
    tail = fourth + last
    bytes_ = ", ".join("0x" + tail[i:i + 2] for i in range(0, 16, 2))
    return f"__CRT_UUID_DECL({name}, 0x{first}, 0x{second}, 0x{third}, {bytes_})"


def main():
    header, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    declarations = [uuid_decl(m) for m in INTERFACE.finditer(header.read_text(encoding="utf-8"))]
    if not declarations:
        sys.exit(f"{header}: no MIDL_INTERFACE found; is it the WebView2 SDK's header?")
    out.mkdir(parents=True, exist_ok=True)
    (out / "EventToken.h").write_text(
        "// Generated: WebView2.h includes EventToken.h, which mingw-w64 spells eventtoken.h.\n"
        "#pragma once\n#include <eventtoken.h>\n", encoding="utf-8")
    (out / "webview2_uuids.h").write_text(
        f"// Generated from {header.name}: the identifiers of its {len(declarations)} interfaces.\n"
        "#pragma once\n#include <_mingw.h>\n\n" + "\n".join(declarations) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
