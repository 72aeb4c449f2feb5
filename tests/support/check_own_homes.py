"""Lists every test of a build tree, as CTest has it, whose command does not
start with the launcher that gives each test a home of its own; fails when
there is one. Usage: check_own_homes.py <ctest> <build tree> <launcher>"""
import json
import subprocess
import sys

ctest, tree, launcher = sys.argv[1:4]
listing = subprocess.run([ctest, "--test-dir", tree, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
# A test program that was not built stands for its tests under one name; the
# run reports it on its own.
outside = [test["name"] for test in tests
           if not test["name"].endswith("_NOT_BUILT") and (test.get("command") or [""])[0] != launcher]
for name in outside:
    print(f"runs in the home of whoever runs the tests: {name}")
if outside:
    sys.exit(1)
print("every test runs in a home of its own")
