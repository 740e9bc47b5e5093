#!/usr/bin/python3
"""Fills the manifest template: each @NAME@ with the value given as
NAME=VALUE, escaped for XML. Refuses a value the package format refuses
(the identity's name and version), a placeholder left unfilled or one given
that the template lacks, and writes nothing then.

    fill_manifest.py TEMPLATE OUTPUT IDENTITY_NAME=... PUBLISHER=... VERSION=... ...
"""
import re
import sys
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

PLACEHOLDER = re.compile(r"@([A-Z0-9_]+)@")
# What the package format allows (Identity Name, and a version quad whose
# parts are 16-bit numbers; the Store wants the last one 0).
RULES = {
    "IDENTITY_NAME": (re.compile(r"^[A-Za-z0-9.-]{3,50}$"), "3 to 50 letters, digits, '.' or '-'"),
    "VERSION": (re.compile(r"^(\d{1,5})\.(\d{1,5})\.(\d{1,5})\.0$"), "four numbers, the last 0"),
    "PUBLISHER": (re.compile(r"^CN=.+$"), "a distinguished name starting with CN="),
    "WEBVIEW2_RUNTIME": (re.compile(r"^[1-9]\d{0,4}\.\d{1,5}\.\d{1,5}\.\d{1,5}$"), "four numbers"),
}


def refuse(message):
    print(f"fill_manifest: {message}", file=sys.stderr)
    sys.exit(1)


def fill(template, values):
    wanted = set(PLACEHOLDER.findall(template))
    for name in sorted(wanted - values.keys()):
        refuse(f"no value for @{name}@")
    for name in sorted(values.keys() - wanted):
        refuse(f"the template has no @{name}@")
    for name, value in values.items():
        rule = RULES.get(name)
        if rule and not rule[0].match(value):
            refuse(f"{name} {value!r}: {rule[1]}")
        if name == "VERSION" and any(int(part) > 65535 for part in value.split(".")):
            refuse(f"VERSION {value!r}: each number at most 65535")
        if not value.strip():
            refuse(f"{name} is empty")
    text = PLACEHOLDER.sub(lambda m: escape(values[m[1]], {'"': "&quot;"}), template)
    ElementTree.fromstring(text.encode("utf-8"))  # well-formed, or ParseError
    return text


if __name__ == "__main__":
    if len(sys.argv) < 3:
        refuse("usage: fill_manifest.py TEMPLATE OUTPUT NAME=VALUE...")
    pairs = {}
    for argument in sys.argv[3:]:
        name, sep, value = argument.partition("=")
        if not sep:
            refuse(f"{argument!r} is not NAME=VALUE")
        pairs[name] = value
    with open(sys.argv[1], encoding="utf-8") as source:
        filled = fill(source.read(), pairs)
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write(filled)
