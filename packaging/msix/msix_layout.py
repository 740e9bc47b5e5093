"""What an MSIX package holds besides its payload, shared by the packer and
the checker: the two generated parts, their content types, the block size
and the part names this packer accepts."""
import base64
import hashlib
import re
import struct

BLOCK_MAP = "AppxBlockMap.xml"
CONTENT_TYPES = "[Content_Types].xml"
MANIFEST = "AppxManifest.xml"
BLOCK_SIZE = 64 * 1024

BLOCK_MAP_NS = "http://schemas.microsoft.com/appx/2010/blockmap"
CONTENT_TYPES_NS = "http://schemas.openxmlformats.org/package/2006/content-types"
SHA256 = "http://www.w3.org/2001/04/xmlenc#sha256"

# Content types by extension; any other payload file gets an override.
DEFAULT_TYPES = {
    "exe": "application/x-msdownload",
    "dll": "application/x-msdownload",
    "png": "image/png",
    "ico": "image/vnd.microsoft.icon",
}
OTHER_TYPE = "application/octet-stream"
PART_TYPES = {
    MANIFEST: "application/vnd.ms-appx.manifest+xml",
    BLOCK_MAP: "application/vnd.ms-appx.blockmap+xml",
}

# Plain names only: no percent-encoding to get wrong, no name that differs
# from another only by case (Windows' file system would merge them).
PART_NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9._-]*(/[A-Za-z0-9_-][A-Za-z0-9._-]*)*$")
MAX_NAME = 260


def name_problem(name):
    """Why a payload file cannot be a part of the package, or None."""
    if len(name) > MAX_NAME:
        return f"{name}: longer than {MAX_NAME} characters"
    if not PART_NAME.match(name):
        return f"{name}: only letters, digits, '.', '_' and '-' in each folder and file name"
    if name in (BLOCK_MAP, CONTENT_TYPES) or name.lower() == "appxsignature.p7x":
        return f"{name}: a name the package format keeps for itself"
    return None


def extension(name):
    base = name.rsplit("/", 1)[-1]
    return base.rsplit(".", 1)[1].lower() if "." in base else ""


def block_hash(block):
    """A block's hash as the block map writes it: SHA-256, base64."""
    return base64.b64encode(hashlib.sha256(block).digest()).decode("ascii")


def local_header_size(raw, info):
    """The size of an entry's local header in the archive file raw (30 bytes,
    its name and its extra field), or None when there is no header there."""
    raw.seek(info.header_offset)
    header = raw.read(30)
    if len(header) < 30 or struct.unpack("<I", header[:4])[0] != 0x04034B50:
        return None
    name_length, extra_length = struct.unpack("<HH", header[26:30])
    return 30 + name_length + extra_length
