"""Orca, the desktop's screen reader, reading the running program as a user walks it by keyboard.

Run by Debian's /usr/bin/python3 inside the session that run-session.sh makes (scenario "orca"),
with the program started and DISPLAY set. Orca runs through orca_for_test.py, which writes what it
would say to a file as it says it. The walk is a table of steps: the keys pressed, then the
phrases Orca must say, in order, among what it says after them; each step waits for them (with a
time limit) before the next key goes. Then File, Exit ends the program through its action.

Exits 0 when every check held, 77 when Orca is not installed; prints each failure and exits 1.
"""
import json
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
    said = []
    try:
        with open(log, encoding="utf-8") as f:
            for line in f:
                try:
                    message = json.loads(line)
                except ValueError:  # the line being written
                    break
                found = re.match(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?$", message, re.S)
                if found:
                    said.append(found.group(1))
    except OSError:
        pass
    return said


def in_order(phrases, said):
    """Whether each phrase begins one of the utterances, in the phrases' order."""
    rest = iter(said)
    return all(any(s.startswith(p) for s in rest) for p in phrases)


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


# The walk: what is pressed, and what Orca must say after it. Keys go one step at a time, so that
# each step's phrases are known to follow its keys.
STEPS = [
    ("the help window has the focus", [], ["Start push button."]),
    # Orca's own command, which reaches Orca only through the program handing it its keys.
    ("KP_Enter: Orca's where am I", ["KP_Enter"], ["Start push button."]),
    ("Tab: the help text", ["Tab"], ["document text."]),
    ("Shift+Tab: back to Start", ["shift+Tab"], ["Start push button."]),
    ("Start opens the first ring's popup and its explanation takes the focus", ["Return"],
     ["DC Power frame.", "Power is brought in via the power jack", "DC Power panel."]),
    ("Tab: Previous", ["Tab"], ["Previous push button."]),
    ("Tab: Next", ["Tab"], ["Next push button."]),
    ("Tab: Done", ["Tab"], ["Done push button."]),
    ("Tab: the memo and its text", ["Tab"], ["read only text.", "Power is brought in via the power jack"]),
    ("Shift+Tab: Done", ["shift+Tab"], ["Done push button."]),
    ("Shift+Tab: Next", ["shift+Tab"], ["Next push button."]),
    ("Next opens the group's next popup, read as the first", ["Return"],
     ["Power LED frame.", "This is an overall power LED.", "Power LED panel."]),
    ("Tab: Previous", ["Tab"], ["Previous push button."]),
    ("Tab: Next", ["Tab"], ["Next push button."]),
    ("Tab: Done", ["Tab"], ["Done push button."]),
    ("Done closes the popup: the main window again", ["Return"], ["Setup frame."]),
    ("Alt+O opens Options on its first entry", ["alt+o"], ["Options menu", "USB Upstream check menu item not checked."]),
    ("Down: the second entry", ["Down"], ["DC Power check menu item not checked."]),
    # Shown again, the popup gives the focus back to the button that closed it (Next, above); its
    # explanation is read all the same.
    ("Enter opens its popup again", ["Return"],
     ["DC Power frame.", "Power is brought in via the power jack", "Next push button."]),
    ("the main window takes the keyboard", ["click"], []),
    ("Alt+O again", ["alt+o"], ["Options menu", "USB Upstream check menu item not checked."]),
    ("Down: the open popup's entry is checked", ["Down"], ["DC Power check menu item checked."]),
    ("Down: the next is not", ["Down"], ["Power LED check menu item not checked."]),
    ("Escape closes the menu", ["Escape"], ["Options menu."]),
    ("Escape again: the main window", ["Escape"], ["Setup frame."]),
    ("Alt+H opens Help", ["alt+h"], ["Help menu", "How to use this program."]),
    ("Down: Technical Support", ["Down"], ["Technical Support."]),
    ("Enter opens the support window on Close", ["Return"], ["Technical Support frame.", "Close push button."]),
    ("Tab: the support text", ["Tab"], ["read only text.", "There are several ways to get technical support."]),
    ("Tab: Close", ["Tab"], ["Close push button."]),
    ("Close: the main window", ["Return"], ["Setup frame."]),
    # Typed at once, the menu closes before Orca tells it: it goes straight to the window.
    ("Alt+H, Enter: the help window again", ["alt+h", "Return"],
     ["Instructions for Settings utility frame.", "Start push button."]),
]


def main():
    if not shutil.which("orca"):
        print("skipped: orca is not installed")
        sys.exit(77)
    app = wait_for(the_program, 30)
    if not check(app is not None, "the program is on the accessibility bus"):
        sys.exit(1)
    frame = wait_for(lambda: [w for w in app if w.name == "Setup"])[0]
    help_window = wait_for(lambda: [w for w in app if w.name == "Instructions for Settings utility"])
    wait_for(lambda: pyatspi.STATE_ACTIVE in help_window[0].getState().getStates())
    folder = tempfile.mkdtemp()
    log = os.path.join(folder, "speech.log")
    here = os.path.dirname(os.path.abspath(__file__))
    # Without its debug log, which at its level of detail slows Orca down under load.
    orca = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "orca_for_test.py"), log],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not check(bool(wait_for(lambda: "Screen reader on." in spoken(log), 60)), "Orca runs"):
            raise SystemExit(1)
        for what, keys, phrases in STEPS:
            # A step without keys reads what Orca said from its start.
            before = len(spoken(log)) if keys else 0
            for key in keys:
                if key == "click":
                    # A click on the main window's header; no key reaches it past the popup.
                    label = find(frame, lambda o: o.getRole() == pyatspi.ROLE_LABEL)
                    e = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    xdotool("mousemove", e.x + e.width // 2, e.y + e.height // 2, "click", 1)
                    wait_for(lambda: pyatspi.STATE_ACTIVE in frame.getState().getStates())
                else:
                    xdotool("key", key)
            heard = wait_for(lambda: in_order(phrases, spoken(log)[before:]), 30)
            if not check(bool(heard), "%s: %s" % (what, phrases)):
                print("     Orca said: %s" % spoken(log)[before:])
                break
    finally:
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()
    print("Orca said: %s" % spoken(log))
    shutil.rmtree(folder, ignore_errors=True)
    exit_entry = find(frame, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Exit")
    if check(exit_entry is not None, "File, Exit"):
        exit_entry.queryAction().doAction(0)
    if FAILURES:
        print("%d failed" % len(FAILURES))
        sys.exit(1)
    print("all checks held")


main()
