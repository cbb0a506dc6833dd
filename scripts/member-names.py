#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""member-names.py [--apply]

The suite names data members in one style. This counts the two styles in use
today, m_name and name_, per class, picks the one more members use, and lists
the classes and the renames that bring the rest into line. With --apply it
renames them (whole words, in every source file), refusing when a new name is
already taken. Run it only when nobody else is editing: it touches many files.
"""
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DECL = re.compile(r"^\s+(?:mutable\s+|static\s+|inline\s+|const\s+)*[\w:<>,\s\*&]+?[\s\*&](m_\w+|[a-z]\w*_)\s*(?:=|\{|;|\[)")
OWNER = re.compile(r"^\s*(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::[^;{]*)?\{?\s*$")


def sources():
    out = subprocess.run(["git", "-C", str(ROOT), "ls-files", "*.cpp", "*.h"], capture_output=True, text=True,
                         check=True).stdout.split()
    return [ROOT / f for f in out]


def scan():
    members = defaultdict(set)  # (file, class) -> names
    for path in sources():
        owner = None
        for line in path.read_text(encoding="utf-8").splitlines():
            m = OWNER.match(line)
            if m:
                owner = m.group(1)
                continue
            if owner is None:
                continue
            d = DECL.match(line)
            if d and "(" not in line.split(d.group(1))[0]:
                members[(str(path.relative_to(ROOT)), owner)].add(d.group(1))
    return members


def main():
    members = scan()
    prefixed = {k: {n for n in v if n.startswith("m_")} for k, v in members.items()}
    suffixed = {k: {n for n in v if not n.startswith("m_")} for k, v in members.items()}
    count_m = sum(len(v) for v in prefixed.values())
    count_s = sum(len(v) for v in suffixed.values())
    print(f"members named m_name: {count_m}; named name_: {count_s}")
    keep_prefix = count_m >= count_s
    print("convention: " + ("m_name" if keep_prefix else "name_"))
    renames = {}
    for (path, owner), names in sorted((suffixed if keep_prefix else prefixed).items()):
        if not names:
            continue
        pairs = []
        for n in sorted(names):
            new = "m_" + n[:-1] if keep_prefix else n[2:] + "_"
            pairs.append(f"{n} -> {new}")
            renames[n] = new
        print(f"  {path}: {owner}: " + ", ".join(pairs))
    if "--apply" not in sys.argv:
        return
    texts = {p: p.read_text(encoding="utf-8") for p in sources()}
    # A new name must be free in every file that uses the old one.
    taken = sorted({new for old, new in renames.items() for t in texts.values()
                    if re.search(rf"\b{old}\b", t) and re.search(rf"\b{new}\b", t)})
    if taken:
        sys.exit("member-names: new names already in use: " + ", ".join(taken))
    pattern = re.compile(r"\b(" + "|".join(map(re.escape, sorted(renames, key=len, reverse=True))) + r")\b")
    for path, text in texts.items():
        new_text = pattern.sub(lambda m: renames[m.group(1)], text)
        if new_text != text:
            path.write_text(new_text, encoding="utf-8")
            print("renamed in", path.relative_to(ROOT))


if __name__ == "__main__":
    main()
