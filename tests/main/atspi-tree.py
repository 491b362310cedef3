#!/usr/bin/python3
"""Reads the running program through AT-SPI, as a screen reader does, for the accessibility test.

  atspi-tree.py probe                  exits 0 when the accessibility bus answers, 77 when it cannot
  atspi-tree.py tree ROLE NAME [SECS]  waits until a shown object of that role and name is there,
                                       then prints the shown part of the program's tree
  atspi-tree.py focused                prints the object that has the keyboard focus
  atspi-tree.py press NAME [SECS]      presses the shown button or link so named through its action,
                                       then prints the changes of "checked" states seen for SECS

A role is the name of its pyatspi constant ("push-button" for ROLE_PUSH_BUTTON), which stays the
same where the library's role names change (at-spi2-core 2.56 names a push button "button", and its
own constant for it too).
A tree line is: depth, role, name, description, states, actions, labelled by (tab-separated);
a change line: "checked", the object's name, 1 or 0. Exit status 1 when the awaited object or the
named control is not found.
"""
import sys
import time

import pyatspi
from gi.repository import GLib, Gio

APP_NAME = 'rozbudzik'
STATES = ('checked', 'focused', 'focusable', 'selected', 'sensitive', 'showing', 'editable')


def probe():
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress', None,
                      GLib.VariantType.new('(s)'), Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as error:
        print('no accessibility bus: %s' % error.message, file=sys.stderr)
        return 77
    return 0


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def role(node):
    return str(pyatspi.Role(int(node.getRole())))[len('ROLE_'):].lower().replace('_', '-')


def states(node):
    held = node.getState()
    return [name for name in STATES if held.contains(getattr(pyatspi, 'STATE_' + name.upper()))]


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def labelled_by(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
            return relation.getTarget(0).name
    return ''


def shown(node, depth=0):
    """The shown objects under node (the top-level windows count when shown), depth first."""
    for child in children(node):
        if 'showing' not in states(child):
            continue
        yield depth, child
        yield from shown(child, depth + 1)


def clean(text):
    return (text or '').replace('\t', ' ').replace('\n', ' ')


def print_tree(app):
    for depth, node in shown(app):
        print('\t'.join([str(depth), role(node), clean(node.name), clean(node.description),
                         ','.join(states(node)), ','.join(actions(node)), clean(labelled_by(node))]))


def find(app, wanted, name):
    for _, node in shown(app):
        if role(node) == wanted and node.name == name:
            return node
    return None


def tree(wanted, name, seconds):
    deadline = time.monotonic() + seconds
    while True:
        app = program()
        try:
            if app is not None and find(app, wanted, name) is not None:
                print_tree(app)
                return 0
        except Exception:  # the tree changed while it was read: read it again
            pass
        if time.monotonic() > deadline:
            if app is not None:
                print_tree(app)
            print('no shown %s named "%s"' % (wanted, name), file=sys.stderr)
            return 1
        time.sleep(0.3)


def focused():
    app = program()
    if app is None:
        return 1
    found = [node for _, node in shown(app) if 'focused' in states(node)]
    if found:
        node = found[-1]
        print('\t'.join([role(node), clean(node.name)]))
    return 0


def press(name, seconds):
    app = program()
    node = None
    if app is not None:
        node = next((n for _, n in shown(app) if n.name == name
                     and role(n) in ('push-button', 'link') and 'Press' in actions(n)), None)
    if node is None:
        print('no button or link named "%s"' % name, file=sys.stderr)
        return 1
    changes = []

    def seen(event):
        if event.host_application is not None and event.host_application.name == APP_NAME:
            changes.append('\t'.join(['checked', clean(event.source.name), str(event.detail1)]))

    pyatspi.Registry.registerEventListener(seen, 'object:state-changed:checked')
    action = node.queryAction()
    action.doAction(actions(node).index('Press'))
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    for line in changes:
        print(line)
    return 0


def main(argv):
    command = argv[1] if len(argv) > 1 else ''
    if command == 'probe':
        return probe()
    if command == 'tree' and len(argv) >= 4:
        return tree(argv[2], argv[3], float(argv[4]) if len(argv) > 4 else 30)
    if command == 'focused':
        return focused()
    if command == 'press' and len(argv) >= 3:
        return press(argv[2], float(argv[3]) if len(argv) > 3 else 1)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
