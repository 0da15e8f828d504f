"""A screen reader's view of the running program, through AT-SPI2 (pyatspi).

Run by Debian's /usr/bin/python3 inside the session that run-session.sh makes, with the program
started and DISPLAY set. The scenario is the first argument:

  tree        the tree: roles, names, descriptions, states and extents against the X windows
              and against what the mouse finds there; a ring lit by the mouse says so
  ring        a ring's action pins its popup and checks it; the popup's contents; Tab in the
              popup moves the focus and the focus events follow; Done closes it again
  menu        choosing an Options entry from the keyboard opens its popup, and the events say so
  quiet       events go out only for what a screen reader listens for
  text        each character's box where the text draws it (against the screen's pixels: the
              header, the help text's first line, a popup's memo), the offset at a point, a
              range's box; a popup built later comes to the clients' cache
  disabled    accessibility is off: the program is not on the bus until it is turned on, and
              leaves it when it is turned off; on the way, the support window

Exits 0 when every check held; prints each failure and exits 1 otherwise.
"""
import ctypes
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

FAILURES = []
EVENTS = []


def check(condition, what):
    if condition:
        print("ok   " + what)
    else:
        print("FAIL " + what)
        FAILURES.append(what)
    return condition


def pump(seconds):
    """Lets events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(predicate, seconds=15.0):
    """Pumps events until predicate() holds; its last value."""
    end = time.monotonic() + seconds
    value = None
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:  # an object that went while it was asked
            value = None
        if value:
            return value
        pump(0.05)
    return value


def on_event(event):
    try:
        name = event.source.name
        role = event.source.getRoleName()
    except Exception:
        name, role = "?", "?"
    EVENTS.append((event.type, name, role, event.detail1))


def events_like(kind, name=None, detail1=None, role=None):
    return [e for e in EVENTS if e[0].startswith(kind) and (name is None or e[1] == name)
            and (detail1 is None or e[3] == detail1) and (role is None or e[2] == role)]


def the_program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "qx4410-setup":
            return app
    return None


def child_named(parent, name, role=None):
    for child in parent:
        if child is not None and child.name == name and (role is None or child.getRole() == role):
            return child
    return None


def find(root, predicate):
    """The first object below root (depth first) that predicate accepts."""
    for child in root:
        if child is None:
            continue
        if predicate(child):
            return child
        found = find(child, predicate)
        if found:
            return found
    return None


def find_all(root, predicate, found=None):
    found = [] if found is None else found
    for child in root:
        if child is None:
            continue
        if predicate(child):
            found.append(child)
        find_all(child, predicate, found)
    return found


def states(obj):
    return set(obj.getState().getStates())


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def x_window_area(title):
    """Where the X window titled title shows its content: x, y, width, height."""
    out = subprocess.run(["xwininfo", "-name", title], capture_output=True, text=True).stdout
    values = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    return (values.get("Absolute upper-left X"), values.get("Absolute upper-left Y"),
            values.get("Width"), values.get("Height"))


def centre(obj):
    x, y, w, h = extents(obj)
    return x + w // 2, y + h // 2


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=False)


def listen():
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed", "object:children-changed",
                                           "object:property-change", "window:activate", "window:deactivate",
                                           "focus:")


def start_up():
    """The program registered, its main window and the help window shown."""
    app = wait_for(the_program, 30)
    if not check(app is not None, "the program is on the accessibility bus"):
        return None, None
    frame = wait_for(lambda: child_named(app, "Setup", pyatspi.ROLE_FRAME))
    check(frame is not None, "the main window is a frame named Setup")
    help_window = wait_for(lambda: child_named(app, "Instructions for Settings utility"))
    check(help_window is not None, "the help window shows")
    return app, frame


def ring_named(frame, title):
    return find(frame, lambda o: o.getRole() == pyatspi.ROLE_TOGGLE_BUTTON and o.name == title)


def scenario_tree():
    app, frame = start_up()
    if not frame:
        return
    listen()
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    check(app.getRole() == pyatspi.ROLE_APPLICATION, "the application's role")
    check(extents(frame) == x_window_area("Setup"), "the main window's extents are its X window's")
    help_window = child_named(app, "Instructions for Settings utility")
    check(extents(help_window) == x_window_area("Instructions for Settings utility"),
          "the help window's extents are its X window's")
    check(pyatspi.STATE_ACTIVE in states(help_window) and pyatspi.STATE_ACTIVE not in states(frame),
          "the help window is the active one")

    bar = child_named(frame, "", pyatspi.ROLE_MENU_BAR)
    if check(bar is not None, "the main window's first child is its menu bar"):
        check(frame.getIndexInParent() == 0 and bar.getIndexInParent() == 0, "indices in parents")
        headings = [m.name for m in bar]
        check(headings == ["File", "Options", "Help"], "the menus are File, Options, Help: %s" % headings)
        file_menu = bar[0]
        check(file_menu.getRole() == pyatspi.ROLE_MENU, "a heading is a menu")
        exit_entry = file_menu[0]
        check(exit_entry.name == "Exit" and exit_entry.getRole() == pyatspi.ROLE_MENU_ITEM, "File holds Exit")
        action = exit_entry.queryAction()
        check(action.nActions == 1 and action.getName(0) == "click", "an entry's action is click")
        check(action.getKeyBinding(0) == "e", "Exit's mnemonic is its key binding: %r" % action.getKeyBinding(0))
        check(pyatspi.STATE_SHOWING not in states(exit_entry), "a closed menu's entries are not showing")
        bx, by, bw, bh = extents(bar)
        fx, fy, fw, fh = extents(frame)
        check((bx, by, bw) == (fx, fy, fw) and bh == 19 * scale,
              "the bar lies across the window's top: %s in %s" % (extents(bar), extents(frame)))

    label = find(frame, lambda o: o.getRole() == pyatspi.ROLE_LABEL)
    check(label is not None and label.name == "QX-4410 Settings Program", "the header is a label")
    if label:
        text = label.queryText()
        check(text.getText(0, -1) == "QX-4410 Settings Program", "the label's text")

    rings = find_all(frame, lambda o: o.getRole() == pyatspi.ROLE_TOGGLE_BUTTON)
    names = sorted(set(r.name for r in rings))
    check(len(rings) == 14, "fourteen rings: %d" % len(rings))
    check("Power LED" in names and "USB Downstream" in names, "rings are named by their titles")
    power = ring_named(frame, "Power LED")
    if power:
        check(power.description == "This is an overall power LED.", "a ring is described by its panel's text")
        check(pyatspi.STATE_CHECKABLE in states(power) and pyatspi.STATE_CHECKED not in states(power),
              "a ring is checkable and not checked")
        board = power.parent
        x, y, w, h = extents(power)
        check(w > 0 and h > 0, "a ring has extents")
        # What the frame finds at the ring's centre is the board, and the board finds the ring.
        cx, cy = centre(power)
        hit = frame.queryComponent().getAccessibleAtPoint(cx, cy, pyatspi.DESKTOP_COORDS)
        check(hit is not None and hit == board, "the frame finds the board at a ring's centre")
        hit = board.queryComponent().getAccessibleAtPoint(cx, cy, pyatspi.DESKTOP_COORDS)
        check(hit is not None and hit.name == "Power LED", "the board finds the ring at its centre")
        check(board.queryComponent().contains(cx, cy, pyatspi.DESKTOP_COORDS), "the board contains the point")
    # The mouse on a ring away from the help window lights it, which says so: its extents are
    # where it is drawn.
    leds = ring_named(frame, "External LEDs")
    if check(leds is not None, "the ring External LEDs"):
        cx, cy = centre(leds)
        xdotool("mousemove", cx, cy)
        check(bool(wait_for(lambda: events_like("object:state-changed:armed", "External LEDs", 1, "toggle button"))),
              "a ring lit by the mouse says so")
        check(wait_for(lambda: pyatspi.STATE_ARMED in states(leds)), "a lit ring is armed")
        popup = wait_for(lambda: child_named(app, "External LEDs", pyatspi.ROLE_FRAME))
        check(popup is not None, "the lit ring's popup shows")
        check(bool(wait_for(lambda: events_like("object:children-changed:add", "qx4410-setup"))),
              "the application tells of its new window")

    start = find(help_window, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == "Start")
    check(start is not None and start.queryAction().getName(0) == "click", "the help window's Start button")
    rich = find(help_window, lambda o: o.getRole() == pyatspi.ROLE_DOCUMENT_TEXT)
    if check(rich is not None, "the help window's rich text"):
        text = rich.queryText()
        contents = text.getText(0, -1)
        check(len(contents) > 100 and text.characterCount == len(contents), "the help text's contents")
        run, start_offset, end_offset = text.getAttributeRun(0, False)
        attributes = dict(a.split(":", 1) for a in run)
        check("weight" in attributes and "fg-color" in attributes and "size" in attributes,
              "the help text's first run has attributes: %s" % attributes)
        check(start_offset == 0 and end_offset > 0, "the first run's extent")
        check(pyatspi.STATE_READ_ONLY in states(rich) and pyatspi.STATE_MULTI_LINE in states(rich),
              "the help text is read-only and multi-line")
    check_cache(app)


def scenario_ring():
    app, frame = start_up()
    if not frame:
        return
    listen()
    ring = ring_named(frame, "DC Power")
    if not check(ring is not None, "the ring DC Power"):
        return
    states(ring)  # the program now knows what this client holds
    ring.queryAction().doAction(0)
    popup = wait_for(lambda: child_named(app, "DC Power", pyatspi.ROLE_FRAME))
    check(popup is not None, "the ring's action opens its popup")
    check(wait_for(lambda: pyatspi.STATE_CHECKED in states(ring)), "the ring is checked while pinned")
    check(bool(wait_for(lambda: events_like("object:state-changed:checked", "DC Power", 1, "toggle button"))),
          "the ring says it is checked")
    check(bool(wait_for(lambda: events_like("window:activate", "DC Power", None, "frame"))), "the popup's activation is told")
    entry = find(frame, lambda o: o.getRole() == pyatspi.ROLE_CHECK_MENU_ITEM and o.name == "DC Power")
    check(entry is not None and pyatspi.STATE_CHECKED in states(entry), "the menu entry carries the check mark")
    if not popup:
        return
    memo = find(popup, lambda o: o.getRole() == pyatspi.ROLE_TEXT)
    if check(memo is not None, "the popup's status memo"):
        check(memo.queryText().getText(0, -1).startswith(ring.description[:20]),
              "the memo holds the panel's text")
    buttons = [b.name for b in find_all(popup, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON)]
    check(buttons == ["Previous", "Next", "Done"], "Previous, Next and Done: %s" % buttons)
    check(extents(popup) == x_window_area("DC Power"), "the popup's extents are its X window's")
    # Tab moves the focus through the popup, and each move is told.
    focusable = find_all(popup, lambda o: pyatspi.STATE_FOCUSABLE in states(o))
    del EVENTS[:]
    xdotool("key", "Tab")
    first = wait_for(lambda: events_like("object:state-changed:focused", None, 1))
    check(bool(first), "Tab tells where the focus went")
    xdotool("key", "Tab")
    second = wait_for(lambda: len(events_like("object:state-changed:focused", None, 1)) >= 2)
    moves = [e[1] for e in events_like("object:state-changed:focused", None, 1)]
    check(bool(second) and len(set(moves)) >= 2, "a second Tab moves it on: %s" % moves)
    focused = find(popup, lambda o: pyatspi.STATE_FOCUSED in states(o))
    check(focused is not None and focused.name == moves[-1], "the object told of has the focused state")
    check(len(focusable) >= 3, "the popup's buttons and memo can take the focus")
    # Done closes the popup; the check mark goes.
    done = find(popup, lambda o: o.name == "Done")
    del EVENTS[:]
    done.queryAction().doAction(0)
    check(wait_for(lambda: child_named(app, "DC Power", pyatspi.ROLE_FRAME) is None), "Done closes the popup")
    check(bool(wait_for(lambda: events_like("object:state-changed:checked", "DC Power", 0, "toggle button"))),
          "the ring says it is no longer checked")


def scenario_menu():
    app, frame = start_up()
    if not frame:
        return
    listen()
    # The main window takes the keyboard from the help window: a click on its header.
    label = find(frame, lambda o: o.getRole() == pyatspi.ROLE_LABEL)
    x, y = centre(label)
    xdotool("mousemove", x, y, "click", 1)
    check(bool(wait_for(lambda: pyatspi.STATE_ACTIVE in states(frame))), "the main window is active")
    del EVENTS[:]
    xdotool("key", "alt+o")
    entry = wait_for(lambda: events_like("object:state-changed:focused", "USB Upstream", 1))
    check(bool(entry), "Alt+O opens Options with its first entry focused")
    options = find(frame, lambda o: o.getRole() == pyatspi.ROLE_MENU and o.name == "Options")
    check(options is not None and pyatspi.STATE_EXPANDED in states(options), "the Options menu is expanded")
    first = options[0]
    check(pyatspi.STATE_SHOWING in states(first) and extents(first)[2] > 0, "an open menu's entries show")
    xdotool("key", "Down")
    check(bool(wait_for(lambda: events_like("object:state-changed:focused", "DC Power", 1))),
          "Down moves to the next entry")
    xdotool("key", "Return")
    popup = wait_for(lambda: child_named(app, "DC Power", pyatspi.ROLE_FRAME))
    check(popup is not None, "choosing the entry opens its popup")
    check(bool(wait_for(lambda: events_like("window:activate", "DC Power", None, "frame"))), "the event says the popup came")
    check(bool(wait_for(lambda: events_like("object:children-changed:add", "qx4410-setup"))),
          "the application's new child is told")


def accessibility_bus():
    """A connection of our own to the accessibility bus, to see what goes over it."""
    from gi.repository import Gio
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 5000, None)
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(reply.unpack()[0], flags, None, None)


def program_bus_name(bus):
    """The program's name on the accessibility bus, from the registry's list of applications."""
    reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible",
                          "GetChildren", None, None, 0, 5000, None)
    for name, path in reply.unpack()[0]:
        got = bus.call_sync(name, path, "org.freedesktop.DBus.Properties", "Get",
                            GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "Name")), None, 0, 5000, None)
        if got.unpack()[0] == "qx4410-setup":
            return name
    return None


def count_objects(obj):
    return sum(1 + count_objects(child) for child in obj if child is not None)


def check_cache(app):
    """GetItems lists every object of every window, each with its parent, index and role."""
    bus = accessibility_bus()
    name = program_bus_name(bus)
    if not check(name is not None, "the registry lists the program"):
        return
    reply = bus.call_sync(name, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems", None, None, 0, 5000, None)
    items = reply.unpack()[0]
    check(len(items) == sum(1 + count_objects(w) for w in app), "GetItems lists every object: %d" % len(items))
    frames = [i for i in items if i[6] == "Setup"]
    check(len(frames) == 1 and frames[0][2][1] == "/org/a11y/atspi/accessible/root" and frames[0][7] == pyatspi.ROLE_FRAME,
          "the main window's item: the application its parent, a frame")
    rings = [i for i in items if i[7] == pyatspi.ROLE_TOGGLE_BUTTON]
    check(len(rings) == 14 and all("org.a11y.atspi.Action" in i[5] for i in rings), "the rings' items")


def scenario_quiet():
    app, frame = start_up()
    if not frame:
        return
    seen = []
    bus = accessibility_bus()
    for interface in ("org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window", "org.a11y.atspi.Event.Focus"):
        bus.signal_subscribe(None, interface, None, None, None, 0,
                             lambda c, sender, path, iface, member, args: seen.append((member, args[0])))
    pump(0.5)
    del seen[:]
    # With nobody listening, lighting a ring and opening its popup sends nothing.
    leds = ring_named(frame, "External LEDs")
    states(leds)
    xdotool("mousemove", *centre(leds))
    check(wait_for(lambda: child_named(app, "External LEDs", pyatspi.ROLE_FRAME)) is not None,
          "the mouse opens a ring's popup")
    pump(1)
    check(seen == [], "with nobody listening no event goes out: %s" % seen[:5])
    # A listener for one kind of event gets that kind, and nothing else goes out.
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:armed")
    pump(1)
    power = ring_named(frame, "DC Power")
    states(power)
    xdotool("mousemove", *centre(power))
    check(bool(wait_for(lambda: [e for e in seen if e == ("StateChanged", "armed")])),
          "the event listened for goes out")
    pump(1)
    others = [e for e in seen if e != ("StateChanged", "armed")]
    check(others == [], "no other event goes out: %s" % others[:5])


class XImage(ctypes.Structure):
    """The head of Xlib's XImage, up to the fields read here."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def screen_pixels(x, y, w, h):
    """What the X server shows in the rectangle (root coordinates): rows of (r, g, b)."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), x, y, w, h, 0xFFFFFFFF, 2).contents
    # Xvfb at depth 24: 32 bits a pixel, blue first.
    rows = [[(image.data[r * image.bytes_per_line + 4 * c + 2], image.data[r * image.bytes_per_line + 4 * c + 1],
              image.data[r * image.bytes_per_line + 4 * c]) for c in range(w)] for r in range(h)]
    xlib.XCloseDisplay(display)
    return rows


def ink_columns(box):
    """The screen columns in box (x, y, w, h) where something darker than the background is drawn."""
    x, y, w, h = box
    rows = screen_pixels(x, y, w, h)
    counts = {}
    for row in rows:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    return sorted(set(x + c for row in rows for c, p in enumerate(row)
                      if sum(background) - sum(p) > 150))


def check_character_extents(obj, what, scale, first_line_only):
    """Every character's box where the text draws it: the boxes of a line follow each other, lie
    in the object, enclose the ink of their glyphs, are found again at their centres, and the range
    extents hold them all."""
    text = obj.queryText()
    count = text.characterCount
    contents = text.getText(0, -1)
    boxes = [tuple(text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)) for i in range(count)]
    ox, oy, ow, oh = extents(obj)
    if not check(count > 3 and boxes[0][3] > 0, "%s: the first character has a box: %s" % (what, boxes[:2])):
        return
    line = [i for i in range(count) if boxes[i][1] == boxes[0][1] and boxes[i][3] > 0 and contents[i] != "\n"]
    if first_line_only:
        boxes_used = line
    else:
        boxes_used = [i for i in range(count) if boxes[i][3] > 0]
    inside = all(ox <= boxes[i][0] and boxes[i][0] + boxes[i][2] <= ox + ow and oy <= boxes[i][1] and
                 boxes[i][1] + boxes[i][3] <= oy + oh for i in boxes_used)
    check(inside, "%s: the characters' boxes lie in the object %s" % (what, (ox, oy, ow, oh)))
    follow = all(boxes[a][0] + boxes[a][2] == boxes[b][0] for a, b in zip(line, line[1:]))
    check(follow, "%s: on a line each box starts where the one before ends" % what)
    heights = set(boxes[i][3] for i in line)
    check(len(heights) == 1 and abs(list(heights)[0] - boxes[0][3]) == 0, "%s: a line's boxes are one line high" % what)
    at_centres = [text.getOffsetAtPoint(boxes[i][0] + boxes[i][2] // 2, boxes[i][1] + boxes[i][3] // 2,
                                        pyatspi.DESKTOP_COORDS) for i in line if boxes[i][2] > 0]
    check(at_centres == [i for i in line if boxes[i][2] > 0],
          "%s: the offset at each box's centre is its character's" % what)
    check(text.getOffsetAtPoint(ox + ow + 5, oy + oh + 5, pyatspi.DESKTOP_COORDS) == -1,
          "%s: no character outside the object" % what)
    first, last = line[0], line[-1]
    left, right = boxes[first][0], boxes[last][0] + boxes[last][2]
    rx, ry, rw, rh = text.getRangeExtents(first, last + 1, pyatspi.DESKTOP_COORDS)
    check((rx, ry, rw, rh) == (left, boxes[first][1], right - left, boxes[first][3]),
          "%s: the range's extents hold the line's boxes: %s" % (what, (rx, ry, rw, rh)))
    # The glyphs' ink on the line's rows, from just before its first box to well past its last,
    # within the object (a memo's frame and scroll bar lie further out).
    band_left, band_right = max(ox + 3, left - 2 * scale), min(ox + ow - 3, right + 8 * scale)
    band = (band_left, boxes[first][1], band_right - band_left, boxes[first][3])
    ink = ink_columns(band)
    # A glyph may reach a device pixel or two past its advance (bold, anti-aliasing).
    slack = 2 * scale
    check(bool(ink) and left - slack <= ink[0] and ink[-1] < right + slack,
          "%s: the line's ink lies within its boxes: ink %s..%s, boxes %s..%s" %
          (what, ink[:1], ink[-1:], left, right))
    ink_set = set(ink)
    empty = [contents[i] for i in line if not contents[i].isspace() and
             not any(c in ink_set for c in range(boxes[i][0], boxes[i][0] + boxes[i][2]))]
    check(not empty, "%s: every visible character's box holds ink: not %s" % (what, empty))


def cache_signals():
    """The Cache's AddAccessible and RemoveAccessible signals on the accessibility bus, as they come."""
    seen = []
    bus = accessibility_bus()
    bus.signal_subscribe(None, "org.a11y.atspi.Cache", None, "/org/a11y/atspi/cache", None, 0,
                         lambda c, sender, path, iface, member, args: seen.append((member, args)))
    return bus, seen


def scenario_text():
    app, frame = start_up()
    if not frame:
        return
    listen()
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    bus, cache = cache_signals()
    pump(0.5)
    label = find(frame, lambda o: o.getRole() == pyatspi.ROLE_LABEL)
    if check(label is not None, "the header label"):
        check_character_extents(label, "the header", scale, False)
    help_window = child_named(app, "Instructions for Settings utility")
    rich = help_window and find(help_window, lambda o: o.getRole() == pyatspi.ROLE_DOCUMENT_TEXT)
    if check(bool(rich), "the help window's rich text"):
        check_character_extents(rich, "the help text", scale, True)
    # A ring's popup is built the first time it opens: its window and controls come to the cache.
    ring = ring_named(frame, "DC Power")
    ring.queryAction().doAction(0)
    popup = wait_for(lambda: child_named(app, "DC Power", pyatspi.ROLE_FRAME))
    if not check(popup is not None, "the ring's popup opens"):
        return
    added = wait_for(lambda: [a for m, a in cache if m == "AddAccessible" and a[0][6] == "DC Power"
                              and a[0][7] == pyatspi.ROLE_FRAME])
    check(bool(added), "the new popup comes to the cache")
    memo = find(popup, lambda o: o.getRole() == pyatspi.ROLE_TEXT)
    if added and memo is not None:
        names = set(a[0][6] for m, a in cache if m == "AddAccessible")
        check({"Previous", "Next", "Done"} <= names, "so do its buttons: %s" % sorted(names))
        window_path = added[0][0][0][1]
        memo_items = [a for m, a in cache if m == "AddAccessible" and a[0][7] == pyatspi.ROLE_TEXT]
        check(bool(memo_items) and memo_items[-1][0][2][1] == window_path and "org.a11y.atspi.Text" in memo_items[-1][0][5],
              "the memo's item names the popup as its parent and offers Text")
    if check(memo is not None, "the popup's memo"):
        check_character_extents(memo, "the popup's memo", scale, True)
    check(not [m for m, a in cache if m == "RemoveAccessible"], "nothing went from the cache")


def scenario_disabled():
    # Accessibility is off: the program does not come onto the bus.
    pump(3)
    check(the_program() is None, "with accessibility off the program is not on the bus")
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:true"], capture_output=True)
    app = wait_for(the_program, 30)
    check(app is not None, "turned on, the program comes onto the bus")
    # The support window, reached from the Help menu, with its text and its Close button.
    frame = wait_for(lambda: child_named(app, "Setup", pyatspi.ROLE_FRAME)) if app else None
    entry = frame and find(frame, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Technical Support")
    if check(bool(entry), "Help holds Technical Support"):
        entry.queryAction().doAction(0)
        support = wait_for(lambda: find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME and
                                        find(o, lambda b: b.name == "Close") is not None))
        if check(support is not None, "the support window shows, with Close"):
            texts = find_all(support, lambda o: o.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL))
            contents = " ".join(t.queryText().getText(0, -1) for t in texts)
            check("support" in contents.lower(), "the support window's text is read: %r" % contents[:60])
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                    "variant:boolean:false"], capture_output=True)
    check(wait_for(lambda: the_program() is None, 30), "turned off, the program leaves the bus")


def quit_program():
    """File, Exit through its action, as a screen reader's user ends the program."""
    app = the_program()
    frame = app and child_named(app, "Setup", pyatspi.ROLE_FRAME)
    exit_entry = frame and find(frame, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == "Exit")
    if check(bool(exit_entry), "File, Exit"):
        exit_entry.queryAction().doAction(0)


def main():
    scenario = sys.argv[1]
    {"tree": scenario_tree, "ring": scenario_ring, "menu": scenario_menu, "quiet": scenario_quiet,
     "text": scenario_text, "disabled": scenario_disabled}[scenario]()
    if scenario != "disabled":
        quit_program()
    if FAILURES:
        print("%d failed" % len(FAILURES))
        sys.exit(1)
    print("all checks held")


main()
