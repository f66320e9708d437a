#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Reads an evaluation report with Python's own HTML parser and prints what the tests check:
"external: N" (attributes or style rules that point outside the file), "svg: N" (inline SVG
pictures), "tables: N", then "ID=VALUE" for every element with an id and a data-value."""
import re
import sys
from html.parser import HTMLParser


class Report(HTMLParser):
    def __init__(self):
        super().__init__()
        self.external = []
        self.svg = 0
        self.tables = 0
        self.values = {}
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for name in ("src", "href", "xlink:href", "data", "srcset", "poster"):
            if name in a:
                self.external.append(f"{tag} {name}={a[name]}")
        if tag == "link" or (tag == "script" and "src" in a):
            self.external.append(tag)
        if tag == "svg":
            self.svg += 1
        if tag == "table":
            self.tables += 1
        if "id" in a and "data-value" in a:
            self.values[a["id"]] = a["data-value"]
        self.in_style = tag == "style"

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_style and re.search(r"url\(|@import", data):
            self.external.append("style " + data.strip()[:40])


report = Report()
with open(sys.argv[1], encoding="utf-8", errors="strict") as f:
    report.feed(f.read())
report.close()
print(f"external: {len(report.external)}")
for e in report.external:
    print(f"  {e}")
print(f"svg: {report.svg}")
print(f"tables: {report.tables}")
for key, value in sorted(report.values.items()):
    print(f"{key}={value}")
