"""The accessibility tree of a program, read over AT-SPI.

Reading runs in a helper process (this file run as a script): pyatspi binds
to the bus it finds at import, and each Desktop has a bus of its own."""

import contextlib
import json
import sys


def walk(node):
    """Every node of an accessible tree, depth first."""
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def find_nodes(tree, role=None, name=None, state=None):
    return [n for n in walk(tree)
            if (role is None or n["role"] == role) and (name is None or n["name"] == name)
            and (state is None or state in n["states"])]



def _atspi_dump(pid):
    import pyatspi

    def node(obj, depth):
        try:
            role = obj.getRoleName()
            name = obj.name or ""
            states = sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())
        except Exception:
            return None
        entry = {"role": role, "name": name, "states": states, "text": None, "extents": [0, 0, 0, 0]}
        with contextlib.suppress(Exception):
            text = obj.queryText()
            entry["text"] = text.getText(0, text.characterCount)
        with contextlib.suppress(Exception):
            e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            entry["extents"] = [e.x, e.y, e.width, e.height]
        with contextlib.suppress(Exception):
            entry["value"] = obj.queryValue().currentValue
        children = []
        if depth < 40:
            with contextlib.suppress(Exception):
                for i in range(obj.childCount):
                    child = node(obj.getChildAtIndex(i), depth + 1)
                    if child:
                        children.append(child)
        entry["children"] = children
        return entry

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        with contextlib.suppress(Exception):
            if app is not None and app.get_process_id() == pid:
                return node(app, 0)
    return {"role": "none", "name": "", "states": [], "children": []}


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "atspi-dump":
        print(json.dumps(_atspi_dump(int(sys.argv[2]))))
    else:
        sys.exit("usage: accessibility.py atspi-dump PID")
