#!/usr/bin/python3
# The walk of scripts/orca-walk.sh: each step types its keys into the program's window and
# waits; what Orca's debug file gained meanwhile is what it said.
import re
import subprocess
import sys
import time

debug = sys.argv[1]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'")

# step, keys (xdotool key names), seconds to wait after them
WALK = [
    ("start", [], 6),
    ("select port", ["space"], 3),
    ("find the units", ["F5"], 12),
    ("next dive", ["F6"], 8),
    ("poll awards", ["F8"], 8),
    ("cancel all", ["Escape"], 3),
    ("echo test", ["F7"], 15),
    ("read the trace", ["ctrl+End", "Up", "Up", "Up"], 4),
    ("link statistics", ["ctrl+l"], 3),
    ("tab to Close", ["Tab", "Tab", "Tab"], 3),
    ("close it", ["Escape"], 2),
    ("help", ["F1"], 4),
    ("read three lines", ["Down", "Down", "Down"], 4),
]


def spoken_since(offset):
    with open(debug, encoding="utf-8", errors="replace") as f:
        f.seek(offset)
        text = f.read()
        return [m.group(1) for m in SPOKEN.finditer(text)], f.tell()


def focus_program():
    for _ in range(60):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Telvane"], capture_output=True, text=True)
        if found.stdout.strip():
            subprocess.run(["xdotool", "windowfocus", found.stdout.split()[0]], capture_output=True)
            return
        time.sleep(0.5)
    sys.exit("the program's window never appeared")


offset = 0
focus_program()
try:
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
    print("applications on the accessibility bus:", ", ".join(names), file=sys.stderr)
except Exception as error:  # the table is still made; the list only helps to tell why not
    print("accessibility bus not readable:", error, file=sys.stderr)
print("| step | key | what Orca said |")
print("|---|---|---|")
for step, keys, wait in WALK:
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key])
        time.sleep(0.4)
    time.sleep(wait)
    said, offset = spoken_since(offset)
    print(f"| {step} | {' '.join(keys) or '-'} | {' / '.join(said) or '(nothing)'} |", flush=True)
