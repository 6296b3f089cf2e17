#!/usr/bin/python3
"""Drives a running qr5530-panel through the accessibility bus (AT-SPI), as a
screen reader or a scripted GUI test does: closes its message boxes, opens
the Filter Out and Filter In tabs, reads every knob there by name (value
and description) and sets the input compressor's Depth knob to 60.

Exit status 0 when every knob was found and the set value took effect."""
import sys
import time

import pyatspi

EXPECTED = {"Filter Out": 11, "Filter In": 15}


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def find_app(name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"atspi-check: no application '{name}' on the accessibility bus")


def do_action(acc, wanted):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == wanted:
            return action.doAction(i)
    return False


def buttons(app, name):
    return [a for a in walk(app)
            if a.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)
            and a.name == name and showing(a)]


def close_message_boxes(app, rounds=20):
    """Message boxes of the link ("success!", the received image) wait for OK."""
    for _ in range(rounds):
        ok = buttons(app, "OK")
        if not ok:
            time.sleep(0.25)
            if not buttons(app, "OK"):
                return
            continue
        for b in ok:
            do_action(b, "press")
        time.sleep(0.3)


def group_of(acc):
    parent = acc.parent
    while parent is not None and not parent.name:
        parent = parent.parent
    return parent.name if parent is not None else ""


def dials(app):
    return [a for a in walk(app) if a.getRole() == pyatspi.ROLE_DIAL and showing(a)]


def open_tab(app, caption):
    tab = buttons(app, caption)
    if not tab:
        sys.exit(f"atspi-check: no tab '{caption}'")
    do_action(tab[0], "press")
    time.sleep(0.5)


def main():
    app = find_app(sys.argv[1] if len(sys.argv) > 1 else "qr5530-panel")
    close_message_boxes(app)
    failures = 0
    found = {}
    for tab, count in EXPECTED.items():
        open_tab(app, tab)
        knobs = dials(app)
        names = set()
        print(f"{tab}: {len(knobs)} knobs")
        for k in knobs:
            path = f"{group_of(k)}/{k.name}"
            value = k.queryValue().currentValue
            print(f"  {path:22} value {value:5.0f}  {k.description!r}")
            if path in names:
                print(f"  duplicate name {path}")
                failures += 1
            names.add(path)
            found[(tab, path)] = k
        if len(knobs) != count:
            print(f"  expected {count} knobs")
            failures += 1

    depth = found.get(("Filter In", "COMPRESSOR/Depth"))
    if depth is None:
        sys.exit("atspi-check: no COMPRESSOR/Depth knob on the Filter In tab")
    depth.queryValue().currentValue = 60.0
    time.sleep(0.5)
    value = depth.queryValue().currentValue
    print(f"set COMPRESSOR/Depth to 60: value {value:.0f}, description {depth.description!r}")
    if round(value) != 60 or depth.description != "-40dB":
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
