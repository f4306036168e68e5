#!/usr/bin/env python3
"""Writes one resource of a Windows executable, as the file itself holds it, to a file.

    pe-resource.py EXE TYPE ID OUT

TYPE is a number (2 for a bitmap) or a name (TEXT); ID is a number. The resource is read
through the file's own resource directory, its first language taken. Exits 1, with one line,
when the file holds no such resource or its directory points outside the file.
"""
import struct
import sys


class Damaged(Exception):
    pass


def read(data, offset, fmt):
    size = struct.calcsize(fmt)
    if offset < 0 or offset + size > len(data):
        raise Damaged(f"a field at {offset} lies past the end of the file")
    return struct.unpack_from(fmt, data, offset)


def sections(data):
    (pe,) = read(data, 0x3C, "<I")
    if read(data, pe, "<4s")[0] != b"PE\0\0":
        raise Damaged("no PE signature")
    count, optional_size = read(data, pe + 6, "<H")[0], read(data, pe + 20, "<H")[0]
    optional = pe + 24
    (magic,) = read(data, optional, "<H")
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = read(data, directories + 2 * 8, "<II")
    table = optional + optional_size
    found = [read(data, table + 40 * i + 8, "<IIII") for i in range(count)]
    return resource_rva, resource_size, found


def file_offset(found, rva):
    for virtual_size, address, raw_size, raw_pointer in found:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_pointer + rva - address
    raise Damaged(f"the address {rva:#x} is in no section")


def entry_name(data, base, name):
    if not name & 0x80000000:
        return name
    offset = base + (name & 0x7FFFFFFF)
    (length,) = read(data, offset, "<H")
    text = data[offset + 2 : offset + 2 + 2 * length]
    if len(text) != 2 * length:
        raise Damaged("a resource name lies past the end of the file")
    return text.decode("utf-16-le")


def entries(data, base, offset):
    named, numbered = read(data, offset + 12, "<HH")
    for i in range(named + numbered):
        name, target = read(data, offset + 16 + 8 * i, "<II")
        yield entry_name(data, base, name), target


def find(data, base, offset, wanted):
    for name, target in entries(data, base, offset):
        if name == wanted:
            return target
    return None


def resource(data, kind, ident):
    resource_rva, resource_size, found = sections(data)
    if resource_size == 0:
        raise Damaged("no resources")
    base = file_offset(found, resource_rva)
    level = base
    for wanted in (kind, ident, None):
        if wanted is None:
            target = next((target for _, target in entries(data, base, level)), None)
        else:
            target = find(data, base, level, wanted)
        if target is None:
            return None
        if wanted is not None and not target & 0x80000000:
            raise Damaged("a resource directory ends early")
        level = base + (target & 0x7FFFFFFF)
    data_rva, size = read(data, level, "<II")
    start = file_offset(found, data_rva)
    if start + size > len(data):
        raise Damaged("a resource lies past the end of the file")
    return data[start : start + size]


def main():
    if len(sys.argv) != 5:
        print("usage: pe-resource.py EXE TYPE ID OUT", file=sys.stderr)
        return 2
    exe, kind, ident, out = sys.argv[1:]
    kind = int(kind) if kind.isdigit() else kind
    with open(exe, "rb") as f:
        data = f.read()
    try:
        found = resource(data, kind, int(ident))
    except Damaged as damage:
        print(f"pe-resource: {exe}: {damage}", file=sys.stderr)
        return 1
    if found is None:
        print(f"pe-resource: {exe}: no resource {kind} {ident}", file=sys.stderr)
        return 1
    with open(out, "wb") as f:
        f.write(found)
    return 0


if __name__ == "__main__":
    sys.exit(main())
