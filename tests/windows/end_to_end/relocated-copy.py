#!/usr/bin/env python3
"""relocated-copy.py SEAL_TOOL INSTALLER COPY BASE: a copy of INSTALLER rebased to BASE: every
address its relocations name is moved by the difference, as a loader that places the image at
BASE moves them, and BASE becomes its preferred base; then sealed again by SEAL_TOOL, so that its
seal and CheckSum hold. The copy runs at BASE only as far as its relocations are whole and right.
(Wine places a program at its preferred base or not at all: one whose base is taken fails to
start with STATUS_IMAGE_NOT_AT_BASE, so its own loader never relocates a program.)"""

import os
import struct
import subprocess
import sys

HIGHLOW = 3
PADDING = 0


def rebase(image, base):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    optional = pe + 24
    old_base = struct.unpack_from("<I", image, optional + 28)[0]
    delta = (base - old_base) & 0xFFFFFFFF
    sections = struct.unpack_from("<H", image, pe + 6)[0]
    table = optional + struct.unpack_from("<H", image, pe + 20)[0]
    layout = [struct.unpack_from("<IIII", image, table + 40 * i + 8) for i in range(sections)]

    def file_offset(rva):
        for virtual_size, address, raw_size, raw_at in layout:
            if address <= rva < address + raw_size:
                return raw_at + rva - address
        sys.exit(f"relocated-copy: address {rva:#x} lies in no section's bytes")

    directory, size = struct.unpack_from("<II", image, optional + 96 + 5 * 8)
    if size == 0:
        sys.exit("relocated-copy: the image has no relocations")
    start = file_offset(directory)
    at = 0
    while at < size:
        page, block = struct.unpack_from("<II", image, start + at)
        if block < 8 or block % 2 or at + block > size:
            sys.exit(f"relocated-copy: a malformed relocation block at {at:#x}")
        for (entry,) in struct.iter_unpack("<H", image[start + at + 8:start + at + block]):
            kind = entry >> 12
            if kind == HIGHLOW:
                site = file_offset(page + (entry & 0xFFF))
                value = struct.unpack_from("<I", image, site)[0]
                struct.pack_into("<I", image, site, (value + delta) & 0xFFFFFFFF)
            elif kind != PADDING:
                sys.exit(f"relocated-copy: a relocation of type {kind}")
        at += block
    struct.pack_into("<I", image, optional + 28, base)


def main():
    seal_tool, installer, copy, base = sys.argv[1:]
    with open(installer, "rb") as source:
        image = bytearray(source.read())
    rebase(image, int(base, 0))
    part = copy + ".part"
    with open(part, "wb") as target:
        target.write(image)
    subprocess.run([seal_tool, part], check=True)
    os.chmod(part, 0o755)
    os.replace(part, copy)


if __name__ == "__main__":
    main()
