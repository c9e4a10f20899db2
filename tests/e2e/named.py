#!/usr/bin/python3
"""Reads the windows of the program named argv[1] that are on screen as a screen reader does
(AT-SPI) and fails on every control there that has no name: a button, toggle, tab, field or
list item read without a name is read as nothing but its kind. Every role named in the further
arguments ("page tab", "list item", ...) must be on screen at least once, and one object on
screen must have the keyboard focus. Waits up to 10 s for all of this to hold; exit 0 when it
does, else 1 with what is wrong."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

NAMED = {"push button", "toggle button", "check box", "radio button", "page tab", "list item",
         "menu item", "combo box", "slider", "spin button", "entry", "password text", "list"}


def walk(node, seen, depth=0):
    """Every object on screen under `node`, as (role, name, states)."""
    if node is None or depth > 40:
        return
    try:
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            return
        seen.append((node.get_role_name(), node.get_name() or "", states))
        for i in range(node.get_child_count()):
            walk(node.get_child_at_index(i), seen, depth + 1)
    except gi.repository.GLib.Error:
        pass  # the object went away while we looked


def problems(name, wanted_roles):
    desktop = Atspi.get_desktop(0)
    seen = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            for j in range(app.get_child_count()):
                walk(app.get_child_at_index(j), seen)
    if not seen:
        return ["no window of %s on screen" % name]
    found = []
    for role, text, _ in seen:
        if role in NAMED and not text.strip():
            found.append("a %s without a name" % role)
    roles = {role for role, _, _ in seen}
    found += ["no %s on screen" % role for role in wanted_roles if role not in roles]
    if not any(states.contains(Atspi.StateType.FOCUSED) for _, _, states in seen):
        found.append("nothing on screen has the keyboard focus")
    return found


def main():
    name, wanted = sys.argv[1], sys.argv[2:]
    deadline = time.monotonic() + 10
    while True:
        wrong = problems(name, wanted)
        if not wrong or time.monotonic() > deadline:
            break
        time.sleep(0.3)
    for line in wrong:
        print(line, file=sys.stderr)
    return 1 if wrong else 0


sys.exit(main())
