"""Orca, the desktop's screen reader, reading the running program.

Run by Debian's /usr/bin/python3 inside the session that run-session.sh makes (scenario "orca"),
with the program started and DISPLAY set. Orca runs with its debug log and no speech server:
what it would say is in the log's "SPEECH OUTPUT" lines, written out when it ends. The main
window takes the keyboard, Alt+O opens Options, Down walks to the next entry and Enter opens
that ring's popup; Orca must have said each, in that order. Then File, Exit ends the program
through its action.

Exits 0 when every check held, 77 when Orca is not installed; prints each failure and exits 1.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        FAILURES.append(what)
    return condition


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def the_program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "qx4410-setup":
            return app
    return None


def wait_for(predicate, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:  # an object that went while it was asked
            value = None
        if value:
            return value
        pump(0.1)
    return None


def spoken(log):
    """What Orca said so far, in order."""
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            return re.findall(r"SPEECH OUTPUT: '([^']*)'", f.read())
    except OSError:
        return []


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=False)


def find(root, predicate):
    for child in root:
        if child is None:
            continue
        if predicate(child):
            return child
        found = find(child, predicate)
        if found:
            return found
    return None


def main():
    if not shutil.which("orca"):
        print("skipped: orca is not installed")
        sys.exit(77)
    app = wait_for(the_program, 30)
    if not check(app is not None, "the program is on the accessibility bus"):
        sys.exit(1)
    frame = wait_for(lambda: [w for w in app if w.name == "Setup"])
    wait_for(lambda: [w for w in app if w.name == "Instructions for Settings utility"])
    folder = tempfile.mkdtemp()
    log = os.path.join(folder, "orca.log")
    orca = subprocess.Popen(["orca", "--replace", "--debug-file", log], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        # Orca is ready once it is on the bus itself.
        check(bool(wait_for(lambda: [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "orca"],
                            30)), "Orca runs")
        pump(2)
        # The main window takes the keyboard from the help window: a click on its header. Each
        # step waits for the program to have done it, then gives Orca a moment to speak.
        label = find(frame[0], lambda o: o.getRole() == pyatspi.ROLE_LABEL)
        e = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", e.x + e.width // 2, e.y + e.height // 2, "click", 1)
        wait_for(lambda: pyatspi.STATE_ACTIVE in frame[0].getState().getStates())
        pump(1.5)
        xdotool("key", "alt+o")
        options = find(frame[0], lambda o: o.getRole() == pyatspi.ROLE_MENU and o.name == "Options")
        wait_for(lambda: pyatspi.STATE_EXPANDED in options.getState().getStates())
        pump(1.5)
        xdotool("key", "Down")
        pump(1.5)
        xdotool("key", "Return")
        wait_for(lambda: [w for w in app if w.name == "DC Power"])
        pump(2)
    finally:
        # Orca writes its log out as it ends.
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
    said = spoken(log)
    shutil.rmtree(folder, ignore_errors=True)
    print("Orca said: %s" % said)
    expected = ["Setup frame.", "Options menu", "USB Upstream.", "DC Power.", "DC Power frame."]
    rest = iter(said)
    check(all(any(s == e for s in rest) for e in expected),
          "Orca read the main window taking the focus, Options, its first and second entries and the popup, "
          "in that order: %s" % expected)
    exit_entry = find(frame[0], lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Exit")
    if check(exit_entry is not None, "File, Exit"):
        exit_entry.queryAction().doAction(0)
    if FAILURES:
        print("%d failed" % len(FAILURES))
        sys.exit(1)
    print("all checks held")


main()
