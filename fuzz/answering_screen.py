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
    bases, methods, names, seen = [], [], [], set()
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
                methods.append(f"    {' '.join(kind.split())} {method}({params}){qualifier} override {{ reach({len(names)});"
                               f"{default_return(kind)} }}")
                names.append(f"{name}::{method}")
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
        "#include <array>",
        "#include <cstddef>",
        "#include <cstdio>",
        "",
        "namespace tavix::fuzz {",
        "",
        "// The callbacks by name, as Interface::method, in the order of AnsweringScreen::reached.",
        f"inline constexpr std::array<const char*, {len(names)}> answeringCallbacks = {{",
        *[f'    "{n}",' for n in names],
        "};",
        "",
        "class AnsweringScreen final : public Screen,",
        *[f"                              public {base}{',' if i + 1 < len(bases) else ' {'}"
          for i, base in enumerate(bases)],
        "public:",
        "    std::array<std::size_t, answeringCallbacks.size()> reached{};  // calls of each callback",
        "",
        "    // Writes how many callbacks ran at least once, then those that never ran.",
        "    void printReached(std::FILE* out) const {",
        "        std::size_t count = 0;",
        "        for (const auto calls : reached) count += calls > 0;",
        '        std::fprintf(out, "callbacks reached: %zu of %zu\\n", count, reached.size());',
        "        for (std::size_t at = 0; at < reached.size(); ++at)",
        '            if (reached[at] == 0) std::fprintf(out, "  never: %s\\n", answeringCallbacks[at]);',
        "    }",
        "",
        *methods,
        "",
        "private:",
        "    void reach(std::size_t callback) { ++reached[callback]; }",
        "};",
        "",
        "}  // namespace tavix::fuzz",
        "",
    ]
    (ROOT / "fuzz/AnsweringScreen.h").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
