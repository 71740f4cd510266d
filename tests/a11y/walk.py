#!/usr/bin/python3
"""Walks the accessibility tree of one running application over AT-SPI and
prints every element a keyboard or screen-reader user can reach that has no
name. Exit 0 when there is none, 1 when there are some, 2 when the
application never appeared on the accessibility bus."""
import os
import sys
import time

import pyatspi

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LINK,
    pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL,
}
MAX_NODES = 20000
# Scenes whose choices must be exposed as check boxes or radio buttons, and
# whether some must be reported as picked (checked and selected).
CHOICE_SCENES = {"exam": False, "exam-multiple": False, "exam-navigator": True, "review": True}
# Scenes that show a message, which must reach screen readers as an alert.
ALERT_SCENES = {"import-progress"}
DUMP = False


def find_app(name, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.name == name and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.25)
    return None


def label(node):
    try:
        return "%s '%s'" % (node.getRoleName(), node.name)
    except Exception:
        return "?"


def walk(app):
    problems = []
    found = {"choices": 0, "picked": 0, "alerts": 0}
    seen = 0
    stack = [(app, [], False)]
    while stack and seen < MAX_NODES:
        node, trail, parent_focusable = stack.pop()
        seen += 1
        try:
            states = node.getState()
            role = node.getRole()
            name = (node.name or "").strip()
            count = node.childCount
        except Exception:
            continue
        showing = states.contains(pyatspi.STATE_SHOWING)
        reachable = states.contains(pyatspi.STATE_FOCUSABLE) or role in INTERACTIVE
        if DUMP:
            print("  " * len(trail) + label(node) + (" [focusable]" if states.contains(pyatspi.STATE_FOCUSABLE) else ""))
        # A scroll area's viewport takes its name from the area around it.
        viewport = role == pyatspi.ROLE_FILLER and parent_focusable
        if showing and reachable and not name and not viewport and role not in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
            try:
                problems.append(" > ".join(trail[-4:] + [node.getRoleName() + " (no name)"]))
            except Exception:
                pass  # gone while walked: the next walk decides
        if showing and role in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON) and name[:3].rstrip().endswith("."):
            found["choices"] += 1
            if states.contains(pyatspi.STATE_CHECKED) and states.contains(pyatspi.STATE_SELECTED):
                found["picked"] += 1
        if showing and role == pyatspi.ROLE_ALERT and name:
            found["alerts"] += 1
        here = trail + [label(node)]
        for i in range(min(count, 2000)):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            if child is not None:
                stack.append((child, here, states.contains(pyatspi.STATE_FOCUSABLE)))
    return seen, problems, found


def main():
    name = sys.argv[1]
    scene = sys.argv[2] if len(sys.argv) > 2 else name
    app = find_app(name, 30)
    if app is None:
        print("%s: the application did not appear on the accessibility bus" % scene)
        return 2
    # The window is filled in once the scene is staged, and a widget may go
    # while it is walked: walk until two walks agree, and count only what
    # both found unnamed.
    previous = walk(app)
    for _ in range(30):
        time.sleep(0.5)
        current = walk(app)
        if current[0] == previous[0] and current[1] == previous[1] and current[0] > 20:
            break
        previous = current
    seen, problems, found = current
    problems = [p for p in problems if p in previous[1]]
    if os.environ.get("WALK_DUMP"):
        global DUMP
        DUMP = True
        walk(app)
    for problem in problems:
        print("%s: unnamed: %s" % (scene, problem))
    if scene in CHOICE_SCENES:
        if found["choices"] < 2:
            problems.append("choices")
            print("%s: the choices are not exposed as check boxes or radio buttons" % scene)
        elif CHOICE_SCENES[scene] and found["picked"] == 0:
            problems.append("picked")
            print("%s: no picked choice is reported checked and selected" % scene)
    if scene in ALERT_SCENES and found["alerts"] == 0:
        problems.append("alert")
        print("%s: the message is not exposed as an alert" % scene)
    print("%s: %d elements, %d choices (%d picked), %d alerts, %d problems"
          % (scene, seen, found["choices"], found["picked"], found["alerts"], len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
