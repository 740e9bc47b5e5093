#!/usr/bin/python3
"""Packs a folder into an MSIX package: every file of the folder (its
AppxManifest.xml included), then AppxBlockMap.xml with the SHA-256 of each
64 KiB block of each file, then [Content_Types].xml. Files are stored, not
compressed, so each block is its own bytes and needs no compressed size.
Unsigned: the Store signs what it is given.

    pack_msix.py FOLDER PACKAGE.msix
"""
import os
import sys
import zipfile
from xml.sax.saxutils import quoteattr

import msix_layout as layout

# One fixed time for every entry: the same folder gives the same package.
FIXED_TIME = (2020, 1, 1, 0, 0, 0)


def payload_names(folder):
    names = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        for file in sorted(files):
            path = os.path.join(root, file)
            names.append(os.path.relpath(path, folder).replace(os.sep, "/"))
    return names


def refuse(message):
    print(f"pack_msix: {message}", file=sys.stderr)
    sys.exit(1)


def block_hashes(entry):
    hashes = []
    while block := entry.read(layout.BLOCK_SIZE):
        hashes.append(layout.block_hash(block))
    return hashes


def block_map_xml(entries):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<BlockMap xmlns="{layout.BLOCK_MAP_NS}" HashMethod="{layout.SHA256}">']
    for name, size, lfh_size, hashes in entries:
        windows_name = quoteattr(name.replace("/", "\\"))
        lines.append(f'  <File Name={windows_name} Size="{size}" LfhSize="{lfh_size}">')
        lines.extend(f'    <Block Hash="{digest}"/>' for digest in hashes)
        lines.append("  </File>")
    lines.append("</BlockMap>")
    return "\n".join(lines) + "\n"


def content_types_xml(names):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', f'<Types xmlns="{layout.CONTENT_TYPES_NS}">']
    used = sorted({layout.extension(name) for name in names} & layout.DEFAULT_TYPES.keys())
    lines.extend(f'  <Default Extension="{ext}" ContentType="{layout.DEFAULT_TYPES[ext]}"/>'
                 for ext in used)
    overrides = {name: layout.PART_TYPES[name] for name in layout.PART_TYPES}
    for name in names:
        if name not in overrides and layout.extension(name) not in layout.DEFAULT_TYPES:
            overrides[name] = layout.OTHER_TYPE
    lines.extend(f'  <Override PartName={quoteattr("/" + name)} ContentType="{kind}"/>'
                 for name, kind in sorted(overrides.items()))
    lines.append("</Types>")
    return "\n".join(lines) + "\n"


def lfh_size(raw, info):
    size = layout.local_header_size(raw, info)
    if size is None:
        refuse(f"no local header for {info.filename}")
    return size


def write_package(folder, names, partial):
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_STORED) as package:
        for name in names:
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.external_attr = 0o644 << 16
            with open(os.path.join(folder, name), "rb") as source, \
                    package.open(info, "w") as target:
                while chunk := source.read(1 << 20):
                    target.write(chunk)
    # The block map describes the entries as they are on disk, so it is made
    # from the closed archive and appended after them.
    with open(partial, "rb") as written, zipfile.ZipFile(written) as package:
        entries = []
        for info in package.infolist():
            with package.open(info) as entry:
                hashes = block_hashes(entry)
            entries.append((info.filename, info.file_size, lfh_size(written, info), hashes))
    with zipfile.ZipFile(partial, "a") as package:
        for name, text in ((layout.BLOCK_MAP, block_map_xml(entries)),
                           (layout.CONTENT_TYPES, content_types_xml(names))):
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            package.writestr(info, text.encode("utf-8"))


def pack(folder, output):
    names = payload_names(folder)
    if layout.MANIFEST not in names:
        refuse(f"{folder} has no {layout.MANIFEST}")
    for name in names:
        problem = layout.name_problem(name)
        if problem:
            refuse(problem)
    lowered = [name.lower() for name in names]
    if len(set(lowered)) != len(lowered):
        refuse(f"{folder} has names that differ only by case")

    partial = output + ".partial"
    try:
        write_package(folder, names, partial)
    except BaseException:
        if os.path.exists(partial):
            os.remove(partial)
        raise
    os.replace(partial, output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        refuse("usage: pack_msix.py FOLDER PACKAGE.msix")
    pack(sys.argv[1], sys.argv[2])
