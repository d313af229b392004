#!/usr/bin/python3
"""Tillview's panel as a screen reader finds it on the accessibility bus (AT-SPI).

Lists the panel's keys by name and checks that every key is there as a push button; reads the
link lamp's state and the display's text; presses keys through their "press" action and waits until the display tells
the bus that its text changed. The keys' arrival at the register is checked by the caller.

    accessibility_bus.py KEY_NAME...   the keys to press, by name, such as "Seven"
    accessibility_bus.py --menu        the panel's menu, once popped up, entry by entry
"""
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# PyGObject marks Atspi.Action.get_action_name deprecated, although it is the only call that
# gives the action's name rather than its translation.
warnings.filterwarnings("ignore", category=DeprecationWarning)

EXPECTED_KEYS = {
    "Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine",
    "Double zero", "Triple zero", "Point", "Multiply", "Percent", "Plus", "Minus",
    "Paper feed", "Price look-up", "Correction", "Clear",
    "Department 1", "Department 2", "Department 3", "Department 4",
    "Department 5", "Department 6", "Department 7", "Department 8",
    "Other payment", "Check payment", "Subtotal", "Total", "No sale", "Off", "Demonstration",
}


# How long a wait for the program goes on: each ends as soon as what it waits for comes, so only a
# hang reaches this; a minute, as the tests run beside other builds on a few cores.
PATIENCE_SECONDS = 60


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run_until(loop, happened):
    """Runs `loop` until its event quits it, unless `happened` says the event has come already
    (the bus may deliver it while a call to it is under way, before the loop runs); at most
    PATIENCE_SECONDS."""
    if happened():
        return
    limit = GLib.timeout_add_seconds(PATIENCE_SECONDS, loop.quit)
    loop.run()
    if not happened():
        return  # the limit quit the loop, and removed itself
    GLib.source_remove(limit)


def find_application(name, seconds=PATIENCE_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_name() == name:
                return application
        time.sleep(0.2)
    fail(f"no application named {name} on the accessibility bus")


def descendants(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            yield child
            yield from descendants(child)


def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def press(key):
    # Qt names the action "Press"; AT-SPI's own name is "press".
    names = [Atspi.Action.get_action_name(key, index).lower()
             for index in range(Atspi.Action.get_n_actions(key))]
    if "press" not in names:
        fail(f"the key {key.get_name()} has no press action, only {names}")
    Atspi.Action.do_action(key, names.index("press"))


def main(names_to_press):
    application = find_application("Tillview")
    nodes = list(descendants(application))
    keys = {node.get_name(): node for node in nodes
            if node.get_role() == Atspi.Role.PUSH_BUTTON}
    print("keys on the panel: " + ", ".join(sorted(keys)))
    missing = EXPECTED_KEYS - set(keys)
    if missing:
        fail("keys missing or not named in words: " + ", ".join(sorted(missing)))
    unnamed = [node.get_role_name() for node in nodes if not node.get_name()]
    if unnamed:
        fail("unnamed controls: " + ", ".join(unnamed))

    lamp = next((node for node in nodes if node.get_role() == Atspi.Role.STATUS_BAR), None)
    if lamp is None or lamp.get_name() != "Register link: connected":
        fail("no status bar saying \"Register link: connected\": "
             + (lamp.get_name() if lamp else "none"))
    print(f"the lamp says {lamp.get_name()!r}: {lamp.get_description()!r}")

    display = next((node for node in nodes
                    if node.get_role() == Atspi.Role.LABEL and node.get_name() == "Display"),
                   None)
    if display is None:
        fail("no label named Display")
    print(f"the display reads {text_of(display)!r}")

    # The display tells the bus of every change of its text, as a screen reader hears it.
    inserted = []
    loop = GLib.MainLoop()

    def on_text_changed(event):
        if event.source.get_name() == "Display":
            inserted.append(event.any_data)
            print(f"the display announced {event.any_data!r}")
            loop.quit()

    listener = Atspi.EventListener.new(on_text_changed)
    listener.register("object:text-changed:insert")
    for name in names_to_press:
        print(f"pressing {name}")
        press(keys[name])
    run_until(loop, lambda: bool(inserted))
    if not inserted:
        fail("the display announced no change after the keys were pressed")
    print(f"the display reads {text_of(display)!r}")


# The panel's menu, popped up by the caller, as a screen reader reads it: every entry by name.
EXPECTED_MENU = [
    "Journal…", "Reports…", "Articles…", "Register port…", "Shop folder…", "Back up journal…",
    "Open journal backup…", "View size", "Settings…", "About Tillview", "Quit",
]


def check_menu():
    """A popup menu is no child of the application on the bus: a screen reader meets it through
    the focus of its entries. A step down the menu focuses an entry, whose parent is the menu."""
    focused = []
    loop = GLib.MainLoop()

    def on_focus(event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.MENU_ITEM:
            focused.append(event.source)
            loop.quit()

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    subprocess.run(["xdotool", "key", "Down"], check=True)
    run_until(loop, lambda: bool(focused))
    if not focused:
        fail("no entry of the panel's menu took the focus")
    menu = focused[0].get_parent()
    names = [menu.get_child_at_index(index).get_name()
             for index in range(menu.get_child_count())
             if menu.get_child_at_index(index).get_role()
             in (Atspi.Role.MENU_ITEM, Atspi.Role.MENU)]
    print(f"the menu {menu.get_name()!r} reads: " + ", ".join(names))
    if menu.get_name() != "Tillview menu" or names != EXPECTED_MENU:
        fail("the panel's menu, named \"Tillview menu\", does not read "
             + ", ".join(EXPECTED_MENU))


if __name__ == "__main__":
    if sys.argv[1:] == ["--menu"]:
        check_menu()
    else:
        main(sys.argv[1:])
