#!/usr/bin/env python3
"""Compresses the drawing description for embedding.

Usage: compress_drawing.py <NXDrawing.json> <NXDrawing.json.gz>

Checks that the document is JSON with every top-level key the editor reads,
then writes one gzip member whose header carries the original file name and a
zero time stamp, so the same document always gives the same bytes.
"""

import gzip
import json
import os
import sys

REQUIRED_KEYS = ("bg", "bg-adv", "clump-labels", "clump-labels-adv", "param-labels", "param-bgs",
                 "param-string-translations", "hud-controls", "flags", "md5")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: compress_drawing.py <json> <gz>\n")
        return 2

    with open(argv[1], "rb") as f:
        text = f.read()
    document = json.loads(text.decode("utf-8"))
    missing = [key for key in REQUIRED_KEYS if key not in document]
    if missing:
        sys.stderr.write(f"compress_drawing.py: {argv[1]} lacks the keys {missing}\n")
        return 1

    with open(argv[2] + ".tmp", "wb") as raw:
        with gzip.GzipFile(filename=os.path.basename(argv[1]), mode="wb", fileobj=raw, compresslevel=9, mtime=0) as z:
            z.write(text)
    os.replace(argv[2] + ".tmp", argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
