#!/usr/bin/env python3
"""Writes fuzz/AnsweringScreen.h: one screen that answers every callback interface of the
handlers (and the sinks they report to), so that a fuzzed message's companion runs to its end
instead of stopping where no screen answers. Run it again when a callback interface changes;
the fuzz build warns when the count of callbacks it was made from no longer matches."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
HEADERS = sorted((ROOT / "src/handlers").glob("*Callbacks.h")) + [
    ROOT / "src/handlers/Notices.h",
    ROOT / "src/handlers/LoginLoadingView.h",
]
CLASS = re.compile(r"^(?:class|struct) (\w+)(?: final)?(?: : [^{]*)? \{\n(.*?)^\};", re.M | re.S)
PURE = re.compile(r"virtual\s+([^;{}()]*?)\b(\w+)\s*\(([^;{}]*?)\)\s*(const)?\s*=\s*0\s*;", re.S)


def default_return(kind):
    kind = kind.strip()
    if kind == "void":
        return ""
    if kind.endswith("*"):
        return " return nullptr;"
    return " return {};"


def main():
    bases, methods, seen = [], [], set()
    includes = []
    # The fingerprint the fuzz build compares: lines holding "= 0;" in the headers.
    fingerprint = sum(line.count("= 0;") > 0 for header in HEADERS for line in header.read_text().splitlines())
    for header in HEADERS:
        text = header.read_text()
        found = False
        for match in CLASS.finditer(text):
            name, body = match.group(1), match.group(2)
            pures = list(PURE.finditer(body))
            if not pures:
                continue
            found = True
            bases.append(name)
            for pure in pures:
                kind, method, params, const = pure.groups()
                params = " ".join(params.split())
                key = (method, re.sub(r"\s*\w+\s*(,|$)", r"\1", params), const)
                if key in seen:
                    continue
                seen.add(key)
                qualifier = " const" if const else ""
                methods.append(f"    {' '.join(kind.split())} {method}({params}){qualifier} override {{ ++calls;"
                               f"{default_return(kind)} }}")
        if found:
            includes.append(f'#include "handlers/{header.name}"')
    lines = [
        "#pragma once",
        "// Written by fuzz/answering_screen.py: do not edit; run the script again when a callback",
        "// interface changes. One screen that answers every callback of the handlers and the sinks",
        "// they report to, doing nothing but counting, so that every companion runs to its end.",
        f"// callbacks: {fingerprint}",
        "",
        '#include "core/Screen.h"',
        *includes,
        "",
        "#include <cstddef>",
        "",
        "namespace tavix::fuzz {",
        "",
        "class AnsweringScreen final : public Screen,",
        *[f"                              public {base}{',' if i + 1 < len(bases) else ' {'}"
          for i, base in enumerate(bases)],
        "public:",
        "    std::size_t calls = 0;",
        "",
        *methods,
        "};",
        "",
        "}  // namespace tavix::fuzz",
        "",
    ]
    (ROOT / "fuzz/AnsweringScreen.h").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
