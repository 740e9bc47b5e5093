#!/usr/bin/python3
"""Writes a C++ header with the names the Store package's manifest declares
(the application, its start-up task and link scheme), read with
an XML parser, for the unit test that holds the program's constants to them.

    manifest_names.py AppxManifest.xml OUTPUT.h
"""
import json
import sys
import xml.etree.ElementTree as ElementTree

NS = {
    "m": "http://schemas.microsoft.com/appx/manifest/foundation/windows10",
    "uap": "http://schemas.microsoft.com/appx/manifest/uap/windows10",
    "uap3": "http://schemas.microsoft.com/appx/manifest/uap/windows10/3",
    "uap5": "http://schemas.microsoft.com/appx/manifest/uap/windows10/5",
}
PARAMETERS = "{http://schemas.microsoft.com/appx/manifest/uap/windows10/10}Parameters"


def only(root, path):
    found = root.findall(path, NS)
    if len(found) != 1:
        sys.exit(f"manifest_names: {len(found)} elements {path}, not one")
    return found[0]


def names(root):
    application = only(root, "m:Applications/m:Application")
    startup = only(application, "m:Extensions/uap5:Extension[@Category='windows.startupTask']")
    protocol = only(application, "m:Extensions/uap:Extension[@Category='windows.protocol']/uap3:Protocol")
    return {
        "kApplicationId": application.get("Id"),
        "kStartupTaskId": only(startup, "uap5:StartupTask").get("TaskId"),
        "kStartupTaskParameters": startup.get(PARAMETERS),
        "kProtocol": protocol.get("Name"),
        "kProtocolParameters": protocol.get("Parameters"),
    }


def header(values):
    lines = ["#pragma once", "", "// Generated from the Store package's manifest by tests/packaging/manifest_names.py.",
             "namespace ardesia::testing::manifest {", ""]
    for name, value in values.items():
        if value is None:
            sys.exit(f"manifest_names: the manifest gives no value for {name}")
        lines.append(f"inline constexpr const char* {name} = {json.dumps(value)};")
    lines += ["", "}  // namespace ardesia::testing::manifest", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: manifest_names.py AppxManifest.xml OUTPUT.h")
    text = header(names(ElementTree.parse(sys.argv[1]).getroot()))
    with open(sys.argv[2], "w", encoding="utf-8") as output:
        output.write(text)
