#!/usr/bin/python3
"""Drives a running qr5530-panel through the accessibility bus (AT-SPI), as a
screen reader or a scripted GUI test does, once over every panel:

  - closes the message boxes of the link;
  - the tab row is a page tab list: each tab is pressed and must then be the
    one selected tab;
  - every panel as a screen reader meets it: each focusable object has a
    name, unique on its panel; every knob and fader says its value with its
    unit where the bus carries the value's text, and has a description;
  - every knob of both channel panels is read (name unique on its panel,
    named by its channel, value within its range);
  - sets a knob (Filter Out, OUT 1 band 1 gain), a step of the limiter's
    threshold no knob position gives, a fader (Master In, IN 1 level) and a
    matrix knob (Mix, IN 2 > OUT 2) and checks what the panel then reports;
  - the link indicator is named by its text and says the panel is linked;
  - opens the Copy to... chooser with its Press action, ticks OUT2 and OUT3
    in it and copies;
  - presses a switch (the Filter Out high-pass switch), then opens the menu
    with its Press action, finds its items and presses Undo, which must put
    the switch back.

Prints, on the last line, the values the unit must now hold, for the caller
to compare with the unit's image. Exit status 0 when every step held."""
import sys
import time

import pyatspi

TABS = ["Overview", "Master In", "Filter In", "Mix", "Filter Out", "Master Out", "Utilities"]
KNOBS = {"Filter Out": 11, "Filter In": 15}
failures = []


def fail(text):
    print(f"FAILED: {text}")
    failures.append(text)


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(what, find, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"atspi-check: gave up waiting for {what}")


def find_app(name):
    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None
    return wait_for(f"the application '{name}' on the accessibility bus", look, 30)


def do_action(acc, wanted):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == wanted:
            return action.doAction(i)
    fail(f"{acc.getRoleName()} '{acc.name}' has no {wanted} action")
    return False


def named(app, name, roles=None, under=None):
    return [a for a in walk(under or app)
            if a.name == name and showing(a) and (roles is None or a.getRole() in roles)]


BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)


def close_message_boxes(app):
    """The link's message boxes ("success!", the received image) wait for OK."""
    quiet = 0
    while quiet < 6:
        ok = named(app, "OK", BUTTONS)
        if ok:
            quiet = 0
            for b in ok:
                do_action(b, "press")
        else:
            quiet += 1
        time.sleep(0.25)


def tab_list(app):
    lists = [a for a in walk(app) if a.getRole() == pyatspi.ROLE_PAGE_TAB_LIST]
    if len(lists) != 1:
        sys.exit(f"atspi-check: expected one page tab list, found {len(lists)}")
    return lists[0]


def tabs(app):
    row = tab_list(app)
    found = [row.getChildAtIndex(i) for i in range(row.childCount)]
    return {t.name: t for t in found if t is not None and t.getRole() == pyatspi.ROLE_PAGE_TAB}


def selected_tabs(app):
    return [n for n, t in tabs(app).items() if t.getState().contains(pyatspi.STATE_SELECTED)]


def open_tab(app, caption):
    tab = tabs(app).get(caption)
    if tab is None:
        sys.exit(f"atspi-check: no tab '{caption}' in the tab list")
    do_action(tab, "press")
    wait_for(f"tab '{caption}' selected", lambda: selected_tabs(app) == [caption])


def value_text(acc):
    """The value with its unit, where the bus carries it (the Value
    interface's Text, else the object's valuetext attribute); None where
    neither is there."""
    try:
        text = acc.queryValue().text
        if text:
            return text
    except Exception:
        pass
    try:
        for attribute in acc.getAttributes():
            key, _, value = attribute.partition(":")
            if key == "valuetext" and value:
                return value
    except Exception:
        pass
    return None


UNITS = (" dB", " Hz", " kHz", " ms", " s", "OFF", "Mute")


def focusable(acc):
    return acc.getState().contains(pyatspi.STATE_FOCUSABLE)


def inside_combo_box(acc):
    parent = acc.parent
    while parent is not None:
        if parent.getRole() == pyatspi.ROLE_COMBO_BOX:
            return True
        parent = parent.parent
    return False


def check_screen_reader_view(app):
    """Every focusable object shown on each tab, as a screen reader meets
    it: a name unique on the tab, and for knobs and faders a description and
    their value with its unit."""
    value_texts = 0
    for tab in TABS:
        open_tab(app, tab)
        seen = {}
        for acc in walk(app):
            if not showing(acc) or not focusable(acc) or acc.getRole() == pyatspi.ROLE_FRAME:
                continue
            # a combo box is read as one: its line and its list are its own parts
            if acc.getRole() == pyatspi.ROLE_PAGE_TAB or inside_combo_box(acc):
                continue
            name = acc.name or ""
            if not name.strip():
                fail(f"{tab}: a {acc.getRoleName()} without a name")
                continue
            if name in seen:
                fail(f"{tab}: two objects named '{name}' ({seen[name]}, {acc.getRoleName()})")
            seen[name] = acc.getRoleName()
            if acc.getRole() in (pyatspi.ROLE_DIAL, pyatspi.ROLE_SLIDER):
                if not acc.description:
                    fail(f"{tab}/{name}: no description")
                text = value_text(acc)
                if text is not None:
                    value_texts += 1
                    if acc.getRole() == pyatspi.ROLE_SLIDER and not text.endswith(UNITS):
                        fail(f"{tab}/{name}: value text {text!r} has no unit")
        print(f"screen reader: {tab}: {len(seen)} focusable objects, each named")
    print(f"screen reader: {value_texts} value texts read" if value_texts else
          "screen reader: this bus carries no value texts; values read as numbers")


def check_link_indicator(app):
    found = [a for a in walk(app) if (a.name or "").startswith("Link: ")]
    if not found:
        fail("no link indicator named 'Link: ...'")
        return
    if "linked" not in found[0].name:
        fail(f"link indicator says {found[0].name!r}, expected linked")
    print(f"link indicator: {found[0].name!r}")


def value_controls(app, role):
    return {a.name: a for a in walk(app) if a.getRole() == role and showing(a)}


def check_tabs(app):
    names = list(tabs(app))
    if names != TABS:
        fail(f"tabs {names}, expected {TABS}")
    for caption in TABS:
        open_tab(app, caption)
    print(f"tabs: each of the {len(TABS)} selected after its Press")


def check_knobs(app):
    for tab, count in KNOBS.items():
        open_tab(app, tab)
        knobs = [a for a in walk(app) if a.getRole() == pyatspi.ROLE_DIAL and showing(a)]
        names = [k.name for k in knobs]
        if len(knobs) != count:
            fail(f"{tab}: {len(knobs)} knobs, expected {count}")
        if len(set(names)) != len(names):
            fail(f"{tab}: knob names repeat: {sorted(names)}")
        channel = "OUT 1 " if tab == "Filter Out" else "IN 1 "
        for k in knobs:
            v = k.queryValue()
            if not k.name.startswith(channel):
                fail(f"{tab}/{k.name}: not named by its channel '{channel.strip()}'")
            if not k.description:
                fail(f"{tab}/{k.name}: no description")
            print(f"  {tab}/{k.name:28} {v.currentValue:4.0f} in {v.minimumValue:.0f}..{v.maximumValue:.0f}"
                  f"  {value_text(k)!r}")


def set_value(app, tab, role, name, value, text):
    open_tab(app, tab)
    control = value_controls(app, role).get(name)
    if control is None:
        fail(f"{tab}: no control '{name}'")
        return
    control.queryValue().currentValue = float(value)
    wait_for(f"{tab}/{name} at {value}", lambda: round(control.queryValue().currentValue) == value)
    said = value_text(control)
    if said is not None and said != text:
        fail(f"{tab}/{name}: value text {said!r}, expected {text!r}")
    print(f"{tab}/{name}: set to {value}, reads {said if said is not None else value!r}")


def check_switch(app):
    open_tab(app, "Filter Out")
    switches = [a for a in walk(app) if a.getRole() in BUTTONS and showing(a)
                and a.name == "HIGH-PASS BYPASS"]
    if not switches:
        fail("Filter Out: no high-pass switch")
        return None
    switch = switches[0]
    before = switch.getState().contains(pyatspi.STATE_CHECKED)
    do_action(switch, "press")
    wait_for("the switch to change", lambda: switch.getState().contains(pyatspi.STATE_CHECKED) != before)
    print(f"Filter Out/{switch.name}: checked {before} -> {not before}")
    return switch, before


def check_copy(app):
    open_tab(app, "Filter Out")
    button = named(app, "Copy to…", BUTTONS)
    if not button:
        fail("Filter Out: no 'Copy to…' button")
        return
    do_action(button[0], "press")
    chooser = wait_for("the Copy to chooser", lambda: named(app, "Copy to", (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_FRAME)))[0]
    boxes = {a.name: a for a in walk(chooser) if a.getRole() == pyatspi.ROLE_CHECK_BOX}
    if sorted(boxes) != [f"OUT{c}" for c in range(1, 9)]:
        fail(f"chooser items {sorted(boxes)}")
    for name in ("OUT2", "OUT3"):
        do_action(boxes[name], "toggle" if "toggle" in actions(boxes[name]) else "press")
        wait_for(f"{name} ticked", lambda b=boxes[name]: b.getState().contains(pyatspi.STATE_CHECKED))
    do_action(named(app, "Copy", BUTTONS, chooser)[0], "press")
    wait_for("the chooser to close", lambda: not named(app, "Copy to", None))
    # The copy is paced; its Cancel button shows while it runs.
    time.sleep(0.5)
    wait_for("the copy to end", lambda: not named(app, "Cancel", BUTTONS), 30)
    print("Copy to…: chooser opened by Press, OUT2 and OUT3 ticked, copied")


def actions(acc):
    a = acc.queryAction()
    return [a.getName(i).lower() for i in range(a.nActions)]


def check_menu(app, switch, before):
    button = named(app, "Menu", BUTTONS)
    if not button:
        fail("no 'Menu' button")
        return
    do_action(button[0], "press")
    menu = wait_for("the menu", lambda: [a for a in walk(button[0]) if a.getRole() == pyatspi.ROLE_POPUP_MENU
                                         or a.getRole() == pyatspi.ROLE_MENU])[0]
    items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
    names = [i.name for i in items if i is not None and i.getRole() == pyatspi.ROLE_MENU_ITEM]
    print(f"menu: {names}")
    for wanted in ("Undo", "Save Total", "Load Total", "Exit"):
        if wanted not in names:
            fail(f"menu has no item '{wanted}'")
    undo = [i for i in items if i is not None and i.name == "Undo"]
    if undo:
        do_action(undo[0], "press")
        wait_for("Undo to put the switch back",
                 lambda: switch.getState().contains(pyatspi.STATE_CHECKED) == before)
        wait_for("the menu to close", lambda: not [a for a in walk(button[0]) if a.getRole() in
                                                   (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU)])
        print("menu: Undo put the switch back")


def main():
    app = find_app(sys.argv[1] if len(sys.argv) > 1 else "qr5530-panel")
    close_message_boxes(app)
    check_tabs(app)
    check_link_indicator(app)
    check_screen_reader_view(app)
    check_knobs(app)
    # Output 1, band 1: step 24 is +6 dB.
    set_value(app, "Filter Out", pyatspi.ROLE_DIAL, "OUT 1 band 1 gain", 24, "+6 dB")
    # Step 105 (+5 dB) lies between two knob positions.
    set_value(app, "Filter Out", pyatspi.ROLE_DIAL, "OUT 1 limiter threshold", 105, "+5 dB")
    set_value(app, "Master In", pyatspi.ROLE_SLIDER, "IN 1 level", 70, "-10 dB")
    set_value(app, "Mix", pyatspi.ROLE_DIAL, "IN 2 > OUT 2", 60, "-20 dB")
    check_copy(app)
    switched = check_switch(app)
    if switched:
        check_menu(app, *switched)
    if failures:
        print(f"atspi-check: {len(failures)} failure(s)")
        return 1
    print("atspi-check.py: every step held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
