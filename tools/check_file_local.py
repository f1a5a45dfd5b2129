#!/usr/bin/env python3
"""Checks that every name a source file keeps to itself is scoped to that file.

The build compiles each folder's sources in batches, one translation unit a
batch, so a file's private names meet the names of the files batched with it.
Each source therefore keeps them in its own namespace:

    namespace {
    namespace FILE_LOCAL {
    ...
    }  // namespace FILE_LOCAL
    }  // namespace

FILE_LOCAL is a name CMake makes unique for each source of a batch
(UNITY_BUILD_UNIQUE_ID), so two files' helpers can never collide, nor one
file's overload capture another file's call. This check finds, at namespace
scope outside such a namespace, the declarations that would meet another
file's: an anonymous namespace, `static`, `inline`, `constexpr` or `const`
names, types, templates, aliases and using-directives at global scope.

Usage: check_file_local.py [ROOT]    (exit 1 and one line per finding)
"""
import pathlib
import re
import sys

FOLDERS = ("engine", "game", "content", "app", "tests", "bench", "fuzz", "tools")


def strip_code(text):
    """Blanks comments, literals and preprocessor lines, keeping offsets and newlines."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if line_start and c in " \t":
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while j < n and (text[j] != "\n" or text[j - 1] == "\\"):
                j += 1
            blank(i, j)
            i = j
            continue
        line_start = c == "\n"
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            blank(i + 1, j)
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_"))):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, j)
            i = j + 1
        else:
            i += 1
    return "".join(out)


NAMESPACE_OPEN = re.compile(r"(?:inline\s+)?namespace\s*([\w:]*)\s*$")
FLAGGED_START = re.compile(
    r"(static|inline|constexpr|consteval|constinit|const|typedef|struct|class|union|enum|template|using|namespace)\b")


def statements(code):
    """Yields (offset, text, scope) for each statement or block head at namespace scope.

    scope is the list of enclosing braces: ("ns", name, serial) for namespaces,
    ("other", "", 0) for anything else. Only statements whose every enclosing brace is a namespace
    are yielded."""
    scope = []
    opened = 0
    start = 0
    for i, c in enumerate(code):
        if c not in "{};":
            continue
        head = code[start:i]
        at_ns_scope = all(entry[0] == "ns" for entry in scope)
        if c == "{":
            m = NAMESPACE_OPEN.search(head.strip()) if at_ns_scope else None
            if m and head.strip().startswith(("namespace", "inline namespace")):
                opened += 1
                scope.append(("ns", m.group(1), opened))
            else:
                if at_ns_scope and head.strip():
                    yield start, head, list(scope)
                scope.append(("other", "", 0))
        elif c == "}":
            if scope:
                scope.pop()
        elif at_ns_scope and head.strip():
            yield start, head + ";", list(scope)
        start = i + 1


def declared_name(head):
    """The identifier a declaration introduces, with its qualifier (e.g. 'Foo::Bar')."""
    text = re.sub(r"<[^<>]*>", "", head)  # drop template arguments (one level is enough here)
    m = re.search(r"([\w:~]+)\s*(?:\(|=|\{|\[|;|$)", text.strip())
    return m.group(1) if m else ""


def findings_in(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    code = strip_code(text)
    found = []
    reported = set()
    for offset, head, scope in statements(code):
        names = [entry[1] for entry in scope]
        if "FILE_LOCAL" in names:
            continue
        stripped = head.strip()
        lead = stripped.lstrip()
        m = FLAGGED_START.match(lead)
        line = text.count("\n", 0, offset + len(head) - len(head.lstrip())) + 1
        if "" in names:
            # One finding for each anonymous namespace, at its first statement.
            key = tuple(entry[2] for entry in scope)
            if key not in reported:
                reported.add(key)
                found.append((line, "anonymous namespace without FILE_LOCAL inside"))
            continue
        if not m:
            continue
        word = m.group(1)
        if word == "namespace":
            if "=" in lead:
                found.append((line, "namespace alias"))
            continue
        if word == "template":
            if re.match(r"template\s*<\s*>", lead) or "::" in declared_name(stripped):
                continue  # a specialisation, or a member of a template declared elsewhere
            found.append((line, "template"))
            continue
        if word == "using":
            if re.match(r"using\s+namespace\b", lead) and not names:
                # At global scope it reaches every later file of the batch. One inside
                # the project's namespace opens a namespace of a header the folder shares.
                found.append((line, "using-directive at global scope"))
            elif re.match(r"using\s+\w+\s*=", lead):
                found.append((line, "type alias"))
            continue
        if word in ("struct", "class", "union", "enum"):
            # A definition of a type declared in a header carries its qualifier.
            body = re.sub(r"^(enum\s+(class|struct)|struct|class|union|enum)\s+", "", lead)
            name = re.match(r"[\w:]*", body).group(0)
            if stripped.endswith(";") or "::" in name or not name:
                continue
            found.append((line, f"{word} {name}"))
            continue
        name = declared_name(stripped)
        if "::" in name:
            continue  # a member or a name declared elsewhere
        is_function = re.search(re.escape(name) + r"\s*\(", stripped) is not None if name else False
        if word == "const" and is_function:
            continue  # a function returning const: external, declared in a header
        found.append((line, f"{word} {name}".strip()))
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    bad = 0
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*.cpp")):
            for line, what in findings_in(path):
                print(f"{path.relative_to(root)}:{line}: {what} outside namespace FILE_LOCAL")
                bad += 1
    if bad:
        print(f"{bad} file-local name(s) not scoped to their file: put them in "
              "'namespace { namespace FILE_LOCAL { ... } }' (see tools/check_file_local.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
