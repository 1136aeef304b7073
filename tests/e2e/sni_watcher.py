#!/usr/bin/python3
"""A stand-in StatusNotifierWatcher and host on the session bus, for tests.

Owns org.kde.StatusNotifierWatcher, accepts item registrations and, as a
host would, reads each registered item's IconName whenever the item
announces NewIcon. Prints one line per event to stdout:

    ready
    item SERVICE
    icon NAME            (the IconName read after a NewIcon or at registration)
    pixmap DIGEST        (after an empty IconName: a digest of IconPixmap)
"""

import hashlib

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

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
             GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "IconName")),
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
        item_path = "/StatusNotifierItem"
        if service.startswith("/"):
            service, item_path = sender, service
        items.append(service)
        say("item", service)
        bus.signal_subscribe(service, "org.kde.StatusNotifierItem", "NewIcon", item_path, None,
                             Gio.DBusSignalFlags.NONE,
                             lambda *args: read_icon_name(bus, service, item_path))
        read_icon_name(bus, service, item_path)
    invocation.return_value(None)


def on_get(bus, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", info, on_call, on_get, None)

    def acquired(*_):
        say("ready")

    def lost(*_):
        say("lost")
        loop.quit()

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher",
                                   Gio.BusNameOwnerFlags.NONE, acquired, lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
