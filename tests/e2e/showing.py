#!/usr/bin/python3
"""Waits until the program named by argv[1] shows, on screen, an accessible object whose
name contains argv[2] (AT-SPI, as a screen reader sees it). Exit 0 when found, 1 when not
within argv[3] seconds (default 20). With --absent it waits until no such object shows."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def showing(node, text, depth=0):
    if node is None or depth > 40:
        return False
    try:
        states = node.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            return False
        if text in (node.get_name() or ""):
            return True
        return any(showing(node.get_child_at_index(i), text, depth + 1) for i in range(node.get_child_count()))
    except gi.repository.GLib.Error:
        return False  # the object went away while we looked


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def found(name, text):
    app = application(name)
    if app is None:
        return False
    # An application object itself is never "showing"; its windows are.
    return any(showing(app.get_child_at_index(i), text) for i in range(app.get_child_count()))


def main():
    args = [a for a in sys.argv[1:] if a != "--absent"]
    absent = "--absent" in sys.argv
    name, text = args[0], args[1]
    deadline = time.monotonic() + (float(args[2]) if len(args) > 2 else 20)
    while time.monotonic() < deadline:
        if found(name, text) != absent:
            return 0
        time.sleep(0.2)
    return 1


sys.exit(main())
