#!/usr/bin/python3
"""A stand-in StatusNotifierWatcher and host on the session bus, for tests.

Run without arguments, it owns org.kde.StatusNotifierWatcher, accepts item
registrations and, as a host would, reads each registered item's IconName
whenever the item announces NewIcon. Prints one line per event to stdout:

    ready
    item SERVICE
    newicon SENDER       (a NewIcon signal, before its IconName is read)
    icon NAME            (the IconName read after a NewIcon or at registration)
    pixmap DIGEST        (after an empty IconName: a digest of IconPixmap)
    newtooltip SENDER    (a NewToolTip signal of any item)

NewToolTip is listened for from the start, before any item registers, so
that none is missed.

With a command it acts as the host's user would, on one item, and prints
the answer:

    sni_watcher.py activate SERVICE           a left click on the item
    sni_watcher.py tooltip SERVICE            the tooltip's title
    sni_watcher.py names SERVICE              the item's Id and Title, JSON
    sni_watcher.py menu SERVICE               the menu's top-level items, JSON
    sni_watcher.py click SERVICE ITEM_ID      a click on a menu item

StandIn runs it on a test desktop's bus and wraps both parts.
"""

import hashlib
import json
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

ITEM_INTERFACE = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

items = []


def say(*words):
    print(*words, flush=True)


def read_icon_name(bus, service, path):
    def done(connection, result):
        try:
            value = connection.call_finish(result).unpack()[0]
            say("icon", value)
            if not value:
                read_icon_pixmap(bus, service, path)
        except GLib.Error as error:
            say("error", error.message)

    bus.call(service, path, "org.freedesktop.DBus.Properties", "Get",
             GLib.Variant("(ss)", (ITEM_INTERFACE, "IconName")),
             GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None, done)


def read_icon_pixmap(bus, service, path):
    def done(connection, result):
        try:
            pixmaps = connection.call_finish(result).unpack()[0]
            digest = hashlib.sha1()
            for width, height, data in pixmaps:
                digest.update(f"{width}x{height}".encode() + bytes(data))
            say("pixmap", digest.hexdigest()[:12])
        except GLib.Error as error:
            say("error", error.message)

    bus.call(service, path, "org.freedesktop.DBus.Properties", "Get",
             GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "IconPixmap")),
             GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None, done)


def on_call(bus, sender, path, interface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        service = params.unpack()[0]
        item_path = ITEM_PATH
        if service.startswith("/"):
            service, item_path = sender, service
        items.append(service)
        say("item", service)

        def on_new_icon(_bus, signal_sender, *_):
            say("newicon", signal_sender)
            read_icon_name(bus, service, item_path)
        bus.signal_subscribe(service, ITEM_INTERFACE, "NewIcon", item_path, None,
                             Gio.DBusSignalFlags.NONE, on_new_icon)
        read_icon_name(bus, service, item_path)
    invocation.return_value(None)


def on_get(bus, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def serve():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", info, on_call, on_get, None)
    bus.signal_subscribe(None, ITEM_INTERFACE, "NewToolTip", None, None, Gio.DBusSignalFlags.NONE,
                         lambda _bus, sender, *_: say("newtooltip", sender))

    def acquired(*_):
        say("ready")

    def lost(*_):
        say("lost")
        loop.quit()

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher",
                                   Gio.BusNameOwnerFlags.NONE, acquired, lost)
    loop.run()
    return 1


# --------------------------------------------------------------------------
# The host's actions, one call each.

def _call(bus, service, path, interface, method, args, reply_type):
    return bus.call_sync(service, path, interface, method, args,
                         GLib.VariantType(reply_type) if reply_type else None,
                         Gio.DBusCallFlags.NONE, 10000, None).unpack()


def _item_property(bus, service, name):
    return _call(bus, service, ITEM_PATH, "org.freedesktop.DBus.Properties", "Get",
                 GLib.Variant("(ss)", (ITEM_INTERFACE, name)), "(v)")[0]


def _menu_items(bus, service):
    menu = _item_property(bus, service, "Menu")
    # The whole tree, every property: (revision, (id, properties, children)).
    _, (_, _, children) = _call(bus, service, menu, MENU_INTERFACE, "GetLayout",
                                GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    found = []
    for child_id, properties, _ in children:
        found.append({"id": child_id, "label": properties.get("label", ""),
                      "type": properties.get("type", "standard"),
                      "enabled": properties.get("enabled", True),
                      "visible": properties.get("visible", True)})
    return menu, found


def command(argv):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    name, service = argv[0], argv[1]
    if name == "activate":
        _call(bus, service, ITEM_PATH, ITEM_INTERFACE, "Activate", GLib.Variant("(ii)", (0, 0)), None)
    elif name == "tooltip":
        _, _, title, _ = _item_property(bus, service, "ToolTip")
        say(title)
    elif name == "names":
        say(json.dumps({"Id": _item_property(bus, service, "Id"),
                        "Title": _item_property(bus, service, "Title")}))
    elif name == "menu":
        say(json.dumps(_menu_items(bus, service)[1]))
    elif name == "click":
        menu, _ = _menu_items(bus, service)
        _call(bus, service, menu, MENU_INTERFACE, "Event",
              GLib.Variant("(isvu)", (int(argv[2]), "clicked", GLib.Variant("i", 0), 0)), None)
    else:
        sys.exit(f"unknown command {name}")
    return 0


# --------------------------------------------------------------------------


class StandIn:
    """The stand-in watcher running on a test desktop's session bus, and the
    host's actions on the items it registered. Everything runs as processes
    of that desktop, so the test itself needs no bus connection."""

    def __init__(self, desktop):
        from desktop import wait_until
        self._desktop = desktop
        self._wait_until = wait_until
        self.process = desktop.spawn("sni-watcher", [sys.executable, os.path.abspath(__file__)])
        wait_until(lambda: "ready" in self.lines(), 20, "the stand-in watcher")

    def lines(self):
        return self.process.log().splitlines()

    def events(self, kind):
        """The words after `kind` on each line of that kind, in order."""
        return [line[len(kind) + 1:] for line in self.lines() if line.split(" ", 1)[0] == kind]

    def icon_names(self):
        return self.events("icon")

    def wait_item(self, timeout=30):
        """Waits for an item to register; returns its service name."""
        return self._wait_until(lambda: (self.events("item") or [None])[0], timeout, "an item to register")

    def _run(self, *args):
        return self._desktop.run([sys.executable, os.path.abspath(__file__), *map(str, args)]).stdout.strip()

    def activate(self, service):
        self._run("activate", service)

    def tooltip(self, service):
        return self._run("tooltip", service)

    def names(self, service):
        """{"Id": ..., "Title": ...}: what a host lists the item under."""
        return json.loads(self._run("names", service))

    def menu(self, service):
        """[{id, label, type, enabled, visible}] of the item's menu."""
        return json.loads(self._run("menu", service))

    def click(self, service, label):
        """Clicks the menu item with this label (as dbusmenu spells it,
        "_" before the mnemonic letter)."""
        for item in self.menu(service):
            if item["label"] == label:
                self._run("click", service, item["id"])
                return
        raise LookupError(f"no menu item labelled {label!r}")


if __name__ == "__main__":
    sys.exit(command(sys.argv[1:]) if len(sys.argv) > 2 else serve())
