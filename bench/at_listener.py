#!/usr/bin/python3
# A stand-in for a screen reader during the wire benchmark: listens to every text change and
# caret move on the accessibility bus and reads the changed text back, as a reader would.
import sys

import pyatspi


events = 0


def changed(event):
    global events
    events += 1
    if events % 1000 == 0:
        print(f"at_listener: {events} events read", file=sys.stderr, flush=True)
    try:
        text = event.source.queryText()
        text.getText(max(0, event.detail1 - 200), event.detail1 + event.detail2)
    except Exception:
        pass


for kind in ("object:text-changed", "object:text-caret-moved", "object:state-changed"):
    pyatspi.Registry.registerEventListener(changed, kind)
pyatspi.Registry.start()
