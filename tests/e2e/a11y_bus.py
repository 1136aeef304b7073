#!/usr/bin/python3
"""The session bus side of the desktop's AT-SPI bus, in place of
at-spi-bus-launcher (which would start a bus of its own on the machine's
configuration): owns org.a11y.Bus on the session bus, answers GetAddress
with the address of the bus the desktop started, and reports accessibility
as enabled. Qt looks for this name to find the AT-SPI bus and register the
program there. Prints "ready" once it owns the name.

    a11y_bus.py ADDRESS
"""

import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

XML = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>
"""

NAME = "org.a11y.Bus"
PATH = "/org/a11y/bus"
STATUS = {"IsEnabled": True, "ScreenReaderEnabled": False}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: a11y_bus.py ADDRESS")
    address = sys.argv[1]
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "GetAddress":
            invocation.return_value(GLib.Variant("(s)", (address,)))

    def on_get(connection, sender, path, interface, name):
        return GLib.Variant("b", STATUS[name])

    for info in Gio.DBusNodeInfo.new_for_xml(XML).interfaces:
        bus.register_object(PATH, info, on_call, on_get, None)

    def lost(*_):
        print("lost", flush=True)
        loop.quit()

    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True), lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
