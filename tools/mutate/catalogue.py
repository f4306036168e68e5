"""The catalogue of small changes to a C++ source: each mutant is one edit of one file.

The sources are held to the tree's one style (clang-format), which the operators rely on: binary
operators stand between spaces, so "a < b" is a comparison and "static_cast<int>" is not, and
every statement of a block starts a line of its own."""

import re
from dataclasses import dataclass

import platform_flags


@dataclass
class Mutant:
    path: str  # relative to the tree's top
    line: int  # 1-based, where the edit starts
    operator: str
    start: int  # offset of the replaced text in the file
    end: int
    replacement: str
    description: str
    number: int = 0  # its place in the whole catalogue

    def apply(self, text):
        return text[: self.start] + self.replacement + text[self.end :]

    def key(self):
        return f"{self.path}:{self.line}:{self.operator}:{self.description}"


RELATIONAL = {"<": ["<=", ">"], "<=": ["<", ">"], ">": [">=", "<"], ">=": [">", "<"],
              "==": ["!="], "!=": ["=="]}
BOOLEAN_OPERATORS = {"&&": "||", "||": "&&"}
BOOLEAN_WORDS = {"true": "false", "false": "true", "TRUE": "FALSE", "FALSE": "TRUE"}
KEYWORDS = {"return", "if", "else", "for", "while", "do", "switch", "case", "default", "break",
            "continue", "goto", "delete", "new", "sizeof", "throw", "using", "typedef", "namespace"}

_TOKEN = re.compile(
    r"""(?P<space>\s+)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<string>"(?:\\.|[^"\\\n])*")
      | (?P<char>'(?:\\.|[^'\\\n])+')
      | (?P<number>0[xX][0-9a-fA-F]+[uUlL]*|\d+[uUlL]*(?![.\w]))
      | (?P<word>[A-Za-z_]\w*)
      | (?P<op>&&|\|\||<=|>=|==|!=|<<|>>|->|::|[-+*/%<>=!&|^~?:;,.(){}\[\]#])
      | (?P<other>.)""",
    re.VERBOSE | re.DOTALL,
)


def _tokens(text):
    """(kind, value, start) of every token outside preprocessor lines, comments and literals
    other than numbers and characters."""
    at_line_start = True
    in_directive = False
    for match in _TOKEN.finditer(text):
        kind, value = match.lastgroup, match.group()
        if kind == "space":
            if "\n" in value:
                if not (in_directive and text[match.start() - 1] == "\\"):
                    in_directive = False
                at_line_start = True
            continue
        if at_line_start and value == "#":
            in_directive = True
        at_line_start = False
        if in_directive or kind == "comment":
            continue
        yield kind, value, match.start()


def _line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def _spaced(text, start, end):
    return text[start - 1 : start] == " " and text[end : end + 1] == " "


def _number_mutants(value):
    digits = re.match(r"0[xX][0-9a-fA-F]+|\d+", value).group()
    suffix = value[len(digits) :]
    number = int(digits, 0)
    hexadecimal = digits[:2].lower() == "0x"
    results = []
    for changed in (number + 1, number - 1):
        if changed < 0:
            results.append(f"(-{-changed}{suffix})")
        else:
            results.append((hex(changed) if hexadecimal else str(changed)) + suffix)
    return results


def token_mutants(path, text, flags):
    mutants = []

    def add(operator, start, end, replacement, description):
        mutants.append(Mutant(path, _line_of(text, start), operator, start, end, replacement, description))

    tokens = list(_tokens(text))
    for index, (kind, value, start) in enumerate(tokens):
        end = start + len(value)
        if kind == "op" and value in RELATIONAL and _spaced(text, start, end):
            for other in RELATIONAL[value]:
                add("relational", start, end, other, f"'{value}' -> '{other}'")
        elif kind == "op" and value in BOOLEAN_OPERATORS and _spaced(text, start, end):
            add("boolean", start, end, BOOLEAN_OPERATORS[value], f"'{value}' -> '{BOOLEAN_OPERATORS[value]}'")
        elif kind == "op" and value == "!":
            add("boolean", start, end, "", "'!' removed")
        elif kind == "word" and value in BOOLEAN_WORDS:
            add("boolean", start, end, BOOLEAN_WORDS[value], f"{value} -> {BOOLEAN_WORDS[value]}")
        elif kind == "number":
            # An array's declared size only moves where the buffer ends; its uses are what count.
            if index > 0 and tokens[index - 1][1] == "[" and _declares(tokens, index):
                continue
            for other in _number_mutants(value):
                add("constant", start, end, other, f"{value} -> {other}")
        elif kind == "char":
            for step in ("+ 1", "- 1"):
                add("constant", start, end, f"({value} {step})", f"{value} {step}")
        elif kind == "word" and value in flags:
            for other in flags[value]:
                add("platform flag", start, end, other, f"{value} -> {other}")
    return mutants


def _declares(tokens, index):
    """Whether the number at `index`, inside brackets, is the size in a declaration: the bracket
    follows a name that follows a type name, as in "char path[260]"."""
    return index >= 3 and tokens[index - 2][0] == "word" and tokens[index - 3][0] == "word"


def _statements(text):
    """(first line, last line, indentation, text) of each statement that starts a line and ends
    with ';' at a line's end, with its parentheses balanced; outside preprocessor lines."""
    lines = text.split("\n")
    found = []
    i = 0
    while i < len(lines):
        stripped = lines[i].strip()
        indentation = len(lines[i]) - len(lines[i].lstrip())
        if not stripped or stripped.startswith(("#", "//", "/*", "*", "}", "{")):
            i += 1
            continue
        j = i
        body = stripped
        while (body.count("(") > body.count(")") or not body.endswith(";")) and j + 1 < len(lines) and j - i < 8:
            if body.endswith(("{", "}", ")")) and body.count("(") == body.count(")"):
                break
            j += 1
            body += " " + lines[j].strip()
        if body.endswith(";") and body.count("(") == body.count(")") and "{" not in body:
            found.append((i + 1, j + 1, indentation, body))
        i = j + 1
    return found


_CALL = re.compile(r"^(?:\(void\)\s*)?(?:::)?[A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*)*\s*\(.*\);$")


def _line_offsets(text):
    offsets = [0]
    for line in text.split("\n"):
        offsets.append(offsets[-1] + len(line) + 1)
    return offsets


def _first_word(statement):
    word = re.match(r"[A-Za-z_]\w*", statement)
    return word.group() if word else ""


def statement_mutants(path, text):
    mutants = []
    offsets = _line_offsets(text)
    lines = text.split("\n")
    statements = _statements(text)

    def span(statement):
        first, last = statement[0], statement[1]
        return offsets[first - 1], offsets[last] - 1

    for statement in statements:
        body = statement[3]
        if _CALL.match(body) and _first_word(body.lstrip("(void) :")) not in KEYWORDS:
            start, end = span(statement)
            indentation = " " * statement[2]
            # An empty block, not ";": a braceless if with an empty body does not compile here.
            mutants.append(Mutant(path, statement[0], "call removed", start, end, indentation + "{}",
                                  f"removed: {body}"))

    for before, after in zip(statements, statements[1:]):
        adjacent = after[0] == before[1] + 1
        words = {_first_word(before[3]), _first_word(after[3])}
        if not adjacent or before[2] != after[2] or words & KEYWORDS:
            continue
        # A braceless if or loop takes only the first of the two as its body.
        previous = lines[before[0] - 2].strip() if before[0] > 1 else ""
        if previous.endswith(")") or previous == "else":
            continue
        start, _ = span(before)
        _, end = span(after)
        first = text[offsets[before[0] - 1] : offsets[before[1]] - 1]
        second = text[offsets[after[0] - 1] : offsets[after[1]] - 1]
        mutants.append(Mutant(path, before[0], "statements swapped", start, end, second + "\n" + first,
                              f"swapped: {before[3]}  <->  {after[3]}"))
    return mutants


def constant_prefixes(text):
    return {platform_flags.prefix(word) for kind, word, _ in _tokens(text)
            if kind == "word" and re.fullmatch(platform_flags.NAME, word)}


def catalogue(files, read):
    """Every mutant of the given files; `read(path)` gives a file's text."""
    texts = {path: read(path) for path in files}
    prefixes = set()
    for text in texts.values():
        prefixes |= constant_prefixes(text)
    flags = platform_flags.load(prefixes)
    mutants = []
    for path, text in texts.items():
        mutants += token_mutants(path, text, flags)
        mutants += statement_mutants(path, text)
    return mutants
