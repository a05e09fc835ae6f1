#!/usr/bin/env python3
"""Prints the fight commentary's variety per language: over 1 000 seeded fights, the share of the lines shown
that hold the most frequent authored text (the suite fails above 5 %).

Usage: commentary_variety.py [BUILD_DIR]   (default: build)
It runs the suite's CommentaryVariety test, which plays the fights through the engine, and prints its figures.
"""
import os
import subprocess
import sys


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    binary = os.path.join(build, "tests", "ringcraft_tests")
    if not os.access(binary, os.X_OK):
        print("no test binary at %s (build the ringcraft_tests target)" % binary, file=sys.stderr)
        return 2
    env = dict(os.environ, RINGCRAFT_VARIETY_PRINT="1")
    run = subprocess.run([binary, "--gtest_filter=CommentaryVariety.*"], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    figures = [line for line in run.stdout.splitlines() if ": " in line and "lines shown" in line]
    for line in figures:
        print(line)
    if not figures:
        print("the test printed no figures", file=sys.stderr)
        return 2
    return 0 if run.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
