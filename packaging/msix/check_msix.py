#!/usr/bin/python3
"""Checks an MSIX package against its own block map and content types, and
its manifest against its files:

- the parts in the package's order: the payload, AppxBlockMap.xml, then
  [Content_Types].xml; no folder entries, no name twice (in any case);
- the block map lists exactly the payload, each file with its size, the size
  of its local header and one SHA-256 per 64 KiB block of its data (a
  compressed file's blocks also with sizes that add up to its stored size);
- every part has a content type, the manifest and block map their own;
- the files the manifest names (the program, every logo) are in the package,
  each logo a PNG of the size its attribute says;
- and each FILE given after the package is in it.

    check_msix.py PACKAGE.msix [FILE...]

Prints each problem and exits 1; prints nothing and exits 0 for a sound package.
"""
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

import msix_layout as layout

APPX = "http://schemas.microsoft.com/appx/manifest/foundation/windows10"
UAP = "http://schemas.microsoft.com/appx/manifest/uap/windows10"
SIGNATURE = "AppxSignature.p7x"


def check_order(infos, problems):
    names = [info.filename for info in infos]
    lowered = [name.lower() for name in names]
    if len(set(lowered)) != len(lowered):
        problems.append("a part name occurs twice")
    problems.extend(f"{name}: a folder entry" for name in names if name.endswith("/"))
    tail = [layout.BLOCK_MAP, layout.CONTENT_TYPES]
    if names[-2:] != tail and names[-3:] != [layout.BLOCK_MAP, SIGNATURE, layout.CONTENT_TYPES]:
        problems.append(f"the package does not end with {' and '.join(tail)}")
    return [name for name in names if name not in (layout.BLOCK_MAP, layout.CONTENT_TYPES, SIGNATURE)]


def check_file(package, raw, info, element, problems):
    name = info.filename
    if element.get("Size") != str(info.file_size):
        problems.append(f"{name}: size {element.get('Size')} in the block map, {info.file_size} in the package")
    lfh = layout.local_header_size(raw, info)
    if element.get("LfhSize") != str(lfh):
        problems.append(f"{name}: local header {element.get('LfhSize')} in the block map, {lfh} in the package")
    blocks = element.findall(f"{{{layout.BLOCK_MAP_NS}}}Block")
    expected = -(-info.file_size // layout.BLOCK_SIZE)
    if len(blocks) != expected:
        problems.append(f"{name}: {len(blocks)} blocks in the block map, {expected} in the file")
        return
    with package.open(info) as data:
        for number, block in enumerate(blocks):
            digest = layout.block_hash(data.read(layout.BLOCK_SIZE))
            if block.get("Hash") != digest:
                problems.append(f"{name}: block {number} does not match its hash")
    sizes = [block.get("Size") for block in blocks]
    if info.compress_type == zipfile.ZIP_STORED:
        if any(size is not None for size in sizes):
            problems.append(f"{name}: stored, yet its blocks have compressed sizes")
    elif None in sizes or sum(int(size) for size in sizes) != info.compress_size:
        problems.append(f"{name}: the blocks' sizes do not add up to its compressed size")


def check_block_map(package, raw, payload, problems):
    root = ElementTree.fromstring(package.read(layout.BLOCK_MAP))
    if root.tag != f"{{{layout.BLOCK_MAP_NS}}}BlockMap" or root.get("HashMethod") != layout.SHA256:
        problems.append("the block map is not a SHA-256 block map")
        return
    files = {}
    for element in root.findall(f"{{{layout.BLOCK_MAP_NS}}}File"):
        files[element.get("Name", "").replace("\\", "/")] = element
    for name in sorted(set(payload) - files.keys()):
        problems.append(f"{name}: not in the block map")
    for name in sorted(files.keys() - set(payload)):
        problems.append(f"{name}: in the block map, not in the package")
    for name in payload:
        if name in files:
            check_file(package, raw, package.getinfo(name), files[name], problems)


def check_content_types(package, payload, problems):
    root = ElementTree.fromstring(package.read(layout.CONTENT_TYPES))
    ns = f"{{{layout.CONTENT_TYPES_NS}}}"
    defaults = {e.get("Extension", "").lower(): e.get("ContentType") for e in root.findall(ns + "Default")}
    overrides = {e.get("PartName", "").lower(): e.get("ContentType") for e in root.findall(ns + "Override")}
    for name in payload + [layout.BLOCK_MAP]:
        kind = overrides.get("/" + name.lower(), defaults.get(layout.extension(name)))
        wanted = layout.PART_TYPES.get(name)
        if kind is None:
            problems.append(f"{name}: no content type")
        elif wanted and kind != wanted:
            problems.append(f"{name}: content type {kind}, not {wanted}")


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def check_manifest(package, payload, problems):
    root = ElementTree.fromstring(package.read(layout.MANIFEST))
    present = {name.lower() for name in payload}
    named = []  # (file, attribute that names it)
    logo = root.find(f"{{{APPX}}}Properties/{{{APPX}}}Logo")
    if logo is not None:
        named.append((logo.text or "", "StoreLogo"))
    for application in root.iter(f"{{{APPX}}}Application"):
        named.append((application.get("Executable", ""), None))
        for element in application.iter():
            if element.tag.startswith(f"{{{UAP}}}"):
                named.extend((value, key) for key, value in element.attrib.items() if key.endswith("Logo"))
    for path, attribute in named:
        name = path.replace("\\", "/")
        if name.lower() not in present:
            problems.append(f"the manifest names {path}, which is not in the package")
            continue
        if attribute:
            match = re.search(r"(\d+)x(\d+)", attribute)
            wanted = (int(match[1]), int(match[2])) if match else (50, 50)
            size = png_size(package.read(name))
            if size != wanted:
                problems.append(f"{path}: {size} pixels, not the {wanted} of {attribute}")


def check(path, required):
    problems = []
    with open(path, "rb") as raw, zipfile.ZipFile(raw) as package:
        infos = package.infolist()
        payload = check_order(infos, problems)
        for name in (layout.MANIFEST, layout.BLOCK_MAP, layout.CONTENT_TYPES):
            if name not in package.namelist():
                problems.append(f"{name}: missing")
        if problems:
            return problems
        check_block_map(package, raw, payload, problems)
        check_content_types(package, payload, problems)
        check_manifest(package, payload, problems)
        problems.extend(f"{name}: missing" for name in required if name not in payload)
    return problems


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print("usage: check_msix.py PACKAGE.msix [FILE...]", file=sys.stderr)
        sys.exit(2)
    try:
        found = check(sys.argv[1], sys.argv[2:])
    except (OSError, zipfile.BadZipFile, ElementTree.ParseError) as error:
        found = [f"{sys.argv[1]}: {error}"]
    for problem in found:
        print(f"check_msix: {problem}", file=sys.stderr)
    sys.exit(1 if found else 0)
