#!/usr/bin/python3
# The walk of scripts/orca-walk.sh: each step types its keys into the program's window and
# waits; what Orca's debug file gained meanwhile is what it said.
import re
import subprocess
import sys
import time

debug = sys.argv[1]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\{")

# step, keys (xdotool key names), seconds to wait after them; None: the walk to the simulator's
# port, COM42 from the settings file the script writes; a name: Tab to the control Orca calls
# so, then read it from its start
WALK = [
    ("start", [], 6),
    ("select port", None, 3),
    ("find the units", ["F5"], 12),
    ("next dive", ["F6"], 8),
    ("poll awards", ["F8"], 8),
    ("cancel all", ["Escape"], 3),
    ("echo test", ["F7"], 15),
    ("read the trace", "Trace", 4),
    ("link statistics", ["ctrl+l"], 3),
    ("tab to Close", ["Tab", "Tab", "Tab"], 3),
    ("close it", ["Escape"], 2),
    # Without a window manager under Xvfb nothing gives the main window the keyboard back
    # when a dialog closes; a desktop's window manager does.
    ("back to the main window", "refocus", 2),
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


def compact(keys):
    """Down Down Down space -> Down×3 space"""
    runs = []
    for key in keys:
        if runs and runs[-1][0] == key:
            runs[-1][1] += 1
        else:
            runs.append([key, 1])
    return " ".join(key if n == 1 else f"{key}×{n}" for key, n in runs)


def press(key):
    subprocess.run(["xdotool", "key", "--clearmodifiers", key])
    time.sleep(0.4)


def walk_to_simulator_port(offset):
    """Through the port group until Orca names COM42, then Space. The group's own keys: with no
    port open an arrow chooses the port it reaches, with one open it only moves. The items
    stand in rows of four: Right along a row, Down where a row ends."""
    said = []
    keys = []
    for _ in range(60):
        for key in ("Right", "Down"):
            press(key)
            keys.append(key)
            time.sleep(0.6)
            now, offset = spoken_since(offset)
            said += now
            if now:
                break
        else:
            sys.exit("the port group's last item was reached and COM42 was never spoken")
        if any(re.search(r"\bCOM42\b|^42\.?$", text) for text in now):
            break
    press("space")
    return said, offset, keys + ["space"]


def tab_to_and_read(name, offset):
    """Tab until Orca names the control, then Ctrl+Home and three lines down."""
    said = []
    keys = []
    for _ in range(30):
        press("Tab")
        keys.append("Tab")
        time.sleep(0.4)
        now, offset = spoken_since(offset)
        said += now
        if any(text.startswith(name) for text in now):
            break
    else:
        sys.exit(f"Tab never reached {name}")
    for key in ["ctrl+Home", "Down", "Down", "Down"]:
        press(key)
        keys.append(key)
    return said, offset, keys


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
    if keys is None:
        said, offset, keys = walk_to_simulator_port(offset)
    elif keys == "refocus":
        said, keys = [], ["(window focus)"]
        focus_program()
    elif isinstance(keys, str):
        said, offset, keys = tab_to_and_read(keys, offset)
    else:
        said = []
        for key in keys:
            press(key)
    time.sleep(wait)
    now, offset = spoken_since(offset)
    said += now
    print(f"| {step} | {compact(keys) or '-'} | {' / '.join(said) or '(nothing)'} |", flush=True)
