#!/usr/bin/python3
"""The Store package's tools on real files: the manifest filled from the
template, folders packed by pack_msix.py and checked by check_msix.py, and
packages spoilt one way each that the checker must refuse.

    msix_package_test.py REPOSITORY
"""
import base64
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
TOOLS = os.path.join(ROOT, "packaging", "msix")
sys.path.insert(0, TOOLS)
import check_msix  # noqa: E402
import msix_layout as layout  # noqa: E402

PYTHON = "/usr/bin/python3"
FOUNDATION = "{http://schemas.microsoft.com/appx/manifest/foundation/windows10}"
VALUES = ["IDENTITY_NAME=Ardesia.Desktop", "PUBLISHER=CN=Ardesia Test", "PUBLISHER_DISPLAY_NAME=Ardesia",
          "VERSION=0.5.5.0", "WEBVIEW2_RUNTIME=144.0.3719.77"]


def run(tool, *arguments):
    return subprocess.run([PYTHON, os.path.join(TOOLS, tool), *arguments], capture_output=True,
                          text=True, timeout=60)


def sha256_base64(data):
    return base64.b64encode(hashlib.sha256(data).digest()).decode()


class Workspace(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="msix-test-")
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def fill(self, output, values=VALUES, template=None):
        return run("fill_manifest.py", template or os.path.join(ROOT, "packaging", "msix", "AppxManifest.xml"),
                   output, *values)

    def program_folder(self):
        """A folder like the package's: the filled manifest, the logos, a
        program of several blocks (the last one short), an empty file and
        the jump-list icons in a folder of their own."""
        folder = self.path("stage")
        os.makedirs(os.path.join(folder, "icone-barra"))
        shutil.copytree(os.path.join(ROOT, "icons", "msix"), os.path.join(folder, "Assets"))
        self.assertEqual(self.fill(os.path.join(folder, "AppxManifest.xml")).returncode, 0)
        with open(os.path.join(folder, "ardesia.exe"), "wb") as program:
            program.write(os.urandom(3 * layout.BLOCK_SIZE + 17))
        open(os.path.join(folder, "WebView2Loader.dll"), "wb").close()
        with open(os.path.join(folder, "icone-barra", "giochi.ico"), "wb") as icon:
            icon.write(b"\0\0\1\0" * 100)
        return folder

    def packed(self):
        package = self.path("ardesia.msix")
        result = run("pack_msix.py", self.program_folder(), package)
        self.assertEqual(result.returncode, 0, result.stderr)
        return package

    def rewritten(self, package, change):
        """The package's entries, as (name, data, compression) in order,
        passed through change and written as a new package."""
        with zipfile.ZipFile(package) as source:
            entries = [(info.filename, source.read(info), info.compress_type) for info in source.infolist()]
        spoilt = self.path("spoilt.msix")
        with zipfile.ZipFile(spoilt, "w") as target:
            for name, data, compression in change(entries):
                info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
                info.compress_type = compression
                target.writestr(info, data)
        return spoilt


def replace_part(name, edit):
    return lambda entries: [(n, edit(d) if n == name else d, c) for n, d, c in entries]


def edit_xml(edit):
    def apply(data):
        root = ElementTree.fromstring(data)
        edit(root)
        return ElementTree.tostring(root, encoding="utf-8")
    return apply


BM = f"{{{layout.BLOCK_MAP_NS}}}"


def block_map_file(root, name):
    return next(e for e in root.iter(BM + "File") if e.get("Name") == name)


class PackTest(Workspace):
    def test_a_packed_folder_is_a_sound_package(self):
        package = self.packed()
        self.assertEqual(check_msix.check(package, ["ardesia.exe", "WebView2Loader.dll",
                                                    "icone-barra/giochi.ico"]), [])
        with zipfile.ZipFile(package) as opened:
            names = opened.namelist()
            self.assertEqual(names[-2:], [layout.BLOCK_MAP, layout.CONTENT_TYPES])
            root = ElementTree.fromstring(opened.read(layout.BLOCK_MAP))
            program = block_map_file(root, "ardesia.exe")
            data = opened.read("ardesia.exe")
        # Four blocks, each the SHA-256 of its own 64 KiB, the last one short.
        expected = [sha256_base64(data[i:i + layout.BLOCK_SIZE]) for i in range(0, len(data), layout.BLOCK_SIZE)]
        self.assertEqual([b.get("Hash") for b in program.findall(BM + "Block")], expected)
        self.assertEqual(len(expected), 4)
        self.assertEqual(block_map_file(root, "WebView2Loader.dll").findall(BM + "Block"), [])
        self.assertIsNotNone(block_map_file(root, "icone-barra\\giochi.ico"))

    def test_the_same_folder_gives_the_same_package(self):
        folder = self.program_folder()
        first, second = self.path("1.msix"), self.path("2.msix")
        for package in (first, second):
            self.assertEqual(run("pack_msix.py", folder, package).returncode, 0)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_folders_that_cannot_be_packed_are_refused(self):
        cases = [  # (file to add, or the manifest to remove)
            ("mio file.txt", "only letters"),
            ("AppxBlockMap.xml", "keeps for itself"),
            ("Ardesia.EXE", "differ only by case"),
            ("-AppxManifest.xml", None),
        ]
        for extra, message in cases:
            with self.subTest(extra):
                folder = self.program_folder()
                if extra == "-AppxManifest.xml":
                    os.remove(os.path.join(folder, "AppxManifest.xml"))
                    message = "has no AppxManifest.xml"
                else:
                    open(os.path.join(folder, extra), "wb").close()
                package = self.path("refused.msix")
                result = run("pack_msix.py", folder, package)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(package))
                shutil.rmtree(folder)


class CheckTest(Workspace):
    def test_spoilt_packages_are_refused(self):
        flip = lambda data: bytes([data[0] ^ 1]) + data[1:]  # noqa: E731
        with open(os.path.join(ROOT, "icons", "msix", "StoreLogo.png"), "rb") as logo:
            store_logo = logo.read()
        cases = [
            ("a byte of the program changed", replace_part("ardesia.exe", flip), "does not match its hash"),
            ("the program grew", replace_part("ardesia.exe", lambda d: d + b"x"), "in the package"),
            ("a block's hash", replace_part(layout.BLOCK_MAP, edit_xml(
                lambda r: block_map_file(r, "ardesia.exe")[3].set("Hash", sha256_base64(b"")))),
             "block 3 does not match"),
            ("a block missing", replace_part(layout.BLOCK_MAP, edit_xml(
                lambda r: block_map_file(r, "ardesia.exe").remove(block_map_file(r, "ardesia.exe")[3]))),
             "3 blocks in the block map, 4"),
            ("the local header size", replace_part(layout.BLOCK_MAP, edit_xml(
                lambda r: block_map_file(r, "ardesia.exe").set("LfhSize", "30"))), "local header 30"),
            ("a file left out of the block map", replace_part(layout.BLOCK_MAP, edit_xml(
                lambda r: r.remove(block_map_file(r, "WebView2Loader.dll")))), "not in the block map"),
            ("a file not in the package", lambda e: [x for x in e if x[0] != "WebView2Loader.dll"],
             "in the block map, not in the package"),
            ("a content type missing", replace_part(layout.CONTENT_TYPES, edit_xml(
                lambda r: r.remove(next(x for x in r if x.get("Extension") == "ico")))), "no content type"),
            ("the manifest's content type", replace_part(layout.CONTENT_TYPES, edit_xml(
                lambda r: next(x for x in r if x.get("PartName") == "/AppxManifest.xml").set(
                    "ContentType", "text/xml"))), "not application/vnd.ms-appx.manifest+xml"),
            ("the content types not last", lambda e: e[:-2] + [e[-1], e[-2]], "does not end with"),
            ("a folder entry", lambda e: [("Assets/", b"", zipfile.ZIP_STORED)] + e, "a folder entry"),
            ("a logo of the wrong size", replace_part("Assets/Square44x44Logo.png", lambda d: store_logo),
             "not the (44, 44)"),
            ("the program the manifest names", replace_part(layout.MANIFEST, edit_xml(
                lambda r: next(r.iter(FOUNDATION + "Application")).set("Executable", "altro.exe"))),
             "names altro.exe"),
        ]
        package = self.packed()
        for name, change, message in cases:
            with self.subTest(name):
                problems = check_msix.check(self.rewritten(package, change), [])
                self.assertTrue(any(message in p for p in problems), problems)

    def test_compressed_files_need_block_sizes_that_add_up(self):
        package = self.packed()

        def deflated(sizes):
            def change(entries):
                out = []
                for name, data, compression in entries:
                    if name == "ardesia.exe":
                        compression = zipfile.ZIP_DEFLATED
                    out.append((name, data, compression))
                return out
            spoilt = self.rewritten(package, change)
            with zipfile.ZipFile(spoilt) as opened:
                stored = opened.getinfo("ardesia.exe").compress_size
            blocks = sizes(stored)
            return self.rewritten(spoilt, replace_part(layout.BLOCK_MAP, edit_xml(
                lambda r: [b.set("Size", str(s)) for b, s in zip(block_map_file(r, "ardesia.exe"), blocks)
                           if s is not None])))

        cases = [
            ("sizes that add up", lambda n: [n - 3, 1, 1, 1], []),
            ("one byte short", lambda n: [n - 4, 1, 1, 1], ["do not add up"]),
            ("a size missing", lambda n: [n, None, None, None], ["do not add up"]),
        ]
        for name, sizes, expected in cases:
            with self.subTest(name):
                problems = check_msix.check(deflated(sizes), [])
                self.assertEqual([m for m in expected if not any(m in p for p in problems)], [])
                if not expected:
                    self.assertEqual(problems, [])

    def test_a_required_file_missing(self):
        self.assertIn("icone-barra/notifiche.ico: missing",
                      check_msix.check(self.packed(), ["icone-barra/notifiche.ico"]))

    def test_what_is_not_a_package(self):
        with open(self.path("not.msix"), "wb") as file:
            file.write(b"PK not a zip")
        result = run("check_msix.py", self.path("not.msix"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("not.msix", result.stderr)


class FillTest(Workspace):
    def test_values_are_escaped_for_xml(self):
        publisher = 'CN="Rossi & Figli", O=Ardesia'
        values = [v for v in VALUES if not v.startswith("PUBLISHER=")] + [f"PUBLISHER={publisher}"]
        output = self.path("AppxManifest.xml")
        self.assertEqual(self.fill(output, values).returncode, 0)
        identity = ElementTree.parse(output).getroot().find(FOUNDATION + "Identity")
        self.assertEqual(identity.get("Publisher"), publisher)
        self.assertEqual(identity.get("Version"), "0.5.5.0")

    def test_values_the_package_format_refuses(self):
        def replaced(name, value):
            return [v for v in VALUES if not v.startswith(name + "=")] + [f"{name}={value}"]
        cases = [
            ("a version of three numbers", replaced("VERSION", "0.5.5"), "VERSION"),
            ("a version not ending in 0", replaced("VERSION", "0.5.5.1"), "VERSION"),
            ("a version number over 65535", replaced("VERSION", "0.65536.5.0"), "at most 65535"),
            ("a name with a space", replaced("IDENTITY_NAME", "Ardesia Desktop"), "IDENTITY_NAME"),
            ("a publisher that is no name", replaced("PUBLISHER", "Ardesia"), "PUBLISHER"),
            ("an empty display name", replaced("PUBLISHER_DISPLAY_NAME", " "), "empty"),
            ("a value missing", VALUES[1:], "no value for @IDENTITY_NAME@"),
            ("a value the template lacks", VALUES + ["COLOUR=red"], "no @COLOUR@"),
            ("not a pair", VALUES + ["COLOUR"], "not NAME=VALUE"),
        ]
        for name, values, message in cases:
            with self.subTest(name):
                output = self.path("refused.xml")
                result = self.fill(output, values)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(output))


if __name__ == "__main__":
    unittest.main()
