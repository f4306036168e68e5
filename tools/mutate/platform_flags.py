"""The numeric constants of the platform headers, each with its neighbours: the nearest constants
of the same prefix defined before and after it in the same header, each of a value of its own."""

import os
import re

HEADERS_DIR = "/usr/i686-w64-mingw32/include"

# Names with a prefix ("SW_SHOW", "CSIDL_PROGRAMS"), and the dialog results ("IDOK", "IDNO").
NAME = r"(?:[A-Z][A-Z0-9]*_[A-Z0-9_]+|ID[A-Z]+)"
_DEFINE = re.compile(r"^\s*#\s*define\s+(" + NAME + r")\s+(.+?)\s*(?:/[/*].*)?$")
_ENUMERATOR = re.compile(r"^\s*(" + NAME + r")\s*=\s*([^,/]+?)\s*,?\s*(?:/[/*].*)?$")
# A literal, perhaps in parentheses, under a cast or in the headers' __MSABI_LONG().
_NUMBER = re.compile(
    r"^(?:__MSABI_LONG)?\(*\s*(?:\(\s*[A-Za-z_ ]+\)\s*)?(-?(?:0[xX][0-9a-fA-F]+|\d+))[uUlL]*\s*\)*$")


def _value(text, known):
    number = _NUMBER.match(text)
    if number:
        return int(number.group(1), 0)
    alias = text.strip("() ")
    return known.get(alias)


def prefix(name):
    return name.split("_", 1)[0] if "_" in name else name[:2]


def load(prefixes, headers_dir=HEADERS_DIR):
    """Maps each constant whose prefix is in `prefixes` to the names of its neighbours."""
    known = {}
    groups = {}
    for header in sorted(os.listdir(headers_dir)):
        path = os.path.join(headers_dir, header)
        if not header.endswith(".h") or not os.path.isfile(path):
            continue
        with open(path, encoding="latin-1") as text:
            for line in text:
                found = _DEFINE.match(line) or _ENUMERATOR.match(line)
                if not found or prefix(found.group(1)) not in prefixes:
                    continue
                name, value = found.group(1), _value(found.group(2), known)
                if value is None or name in known:
                    continue
                known[name] = value
                groups.setdefault((header, prefix(name)), []).append(name)

    neighbours = {}
    for names in groups.values():
        for i, name in enumerate(names):
            found = []
            for step in (-1, 1):
                values = {known[name]} | {known[other] for other in found}
                j = i + step
                while 0 <= j < len(names) and known[names[j]] in values:
                    j += step
                if 0 <= j < len(names):
                    found.append(names[j])
            neighbours[name] = found
    return neighbours
