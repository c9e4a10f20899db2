#!/usr/bin/python3
"""Presses the control named argv[3] with the role argv[2] ("push button", ...) in the windows of
the program named argv[1] that are on screen, as a screen reader's user does (AT-SPI: its first
action). Waits up to 10 s for the control to show; prints the wall-clock time of the press in
nanoseconds and exits 0 once pressed, else 1. A program that ends on the press may not answer it:
that counts as pressed."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def find(node, role, name, depth=0):
    if node is None or depth > 40:
        return None
    try:
        if not node.get_state_set().contains(Atspi.StateType.SHOWING):
            return None
        if node.get_role_name() == role and node.get_name() == name:
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), role, name, depth + 1)
            if found is not None:
                return found
    except GLib.Error:
        pass  # the object went away while we looked
    return None


def control(program, role, name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == program:
            for j in range(app.get_child_count()):
                found = find(app.get_child_at_index(j), role, name)
                if found is not None:
                    return found
    return None


def main():
    program, role, name = sys.argv[1:4]
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = control(program, role, name)
        if found is not None:
            print(time.time_ns(), flush=True)
            try:
                found.do_action(0)
            except GLib.Error:
                pass
            return 0
        time.sleep(0.2)
    print("no %s \"%s\" on screen" % (role, name), file=sys.stderr)
    return 1


sys.exit(main())
