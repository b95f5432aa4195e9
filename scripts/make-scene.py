#!/usr/bin/env python3
"""Writes a scene of the simulated host with a given number of objects: the weld cell's
objects (scenes/weld-cell.json, so every name its scenario uses is there) and, to make up
the count, weld points under its weld sequence.

    scripts/make-scene.py OBJECTS [-o FILE] [--base SCENE]

Weld point k (1-based) is "WeldPoint_<k>" (id "gen_wp_<k>"), on 100 x 100 grids of 10 mm
steps stacked 1 mm apart; the same count always gives the same file."""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BASE = os.path.join(HERE, "..", "scenes", "weld-cell.json")
WELD_SEQUENCE = "op_weld"


def weld_point(k):
    row, col = divmod(k - 1, 100)
    return {"id": f"gen_wp_{k}", "type": "WeldLocationOperation", "name": f"WeldPoint_{k}",
            "parent": WELD_SEQUENCE, "at": [700 + 10 * col, -500 + 10 * (row % 100), 800 + row // 100],
            "rpy": [180, 0, 0]}


def make_scene(base, objects):
    scene = dict(base)
    cell = list(base["objects"])
    if objects < len(cell):
        raise ValueError(f"at least {len(cell)} objects: the weld cell alone has that many")
    if not any(o["id"] == WELD_SEQUENCE for o in cell):
        raise ValueError(f"the base scene has no \"{WELD_SEQUENCE}\" to hold the weld points")
    scene["objects"] = cell + [weld_point(k) for k in range(1, objects - len(cell) + 1)]
    return scene


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("objects", type=int, help="number of objects in the scene")
    parser.add_argument("-o", "--output", help="file to write (default: standard output)")
    parser.add_argument("--base", default=DEFAULT_BASE, help="scene whose objects come first")
    args = parser.parse_args()
    with open(args.base, encoding="utf-8") as f:
        base = json.load(f)
    try:
        scene = make_scene(base, args.objects)
    except ValueError as e:
        sys.exit(f"make-scene: {e}")
    # One object a line: a parse error's line number points at the object.
    text = json.dumps({k: v for k, v in scene.items() if k != "objects"}, ensure_ascii=False, indent=1)
    body = ",\n".join("  " + json.dumps(o, ensure_ascii=False) for o in scene["objects"])
    text = text[:-2] + ',\n "objects": [\n' + body + "\n ]\n}\n"
    if args.output:
        with open(args.output, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
