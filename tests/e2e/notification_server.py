#!/usr/bin/python3
"""A stand-in desktop notification server (org.freedesktop.Notifications) on
the session bus, for tests. Prints one line per event to stdout:

    ready
    notify {JSON}      each Notify call: its arguments, and the id it got
    close ID           each CloseNotification call

The test plays the user through a method of its own on the same object:
org.example.StandIn.Invoke(u id, s action_key) emits ActionInvoked.

    notification_server.py [--capabilities "actions body body-markup"]
"""

import argparse
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg name="app_name" type="s" direction="in"/>
      <arg name="replaces_id" type="u" direction="in"/>
      <arg name="app_icon" type="s" direction="in"/>
      <arg name="summary" type="s" direction="in"/>
      <arg name="body" type="s" direction="in"/>
      <arg name="actions" type="as" direction="in"/>
      <arg name="hints" type="a{sv}" direction="in"/>
      <arg name="expire_timeout" type="i" direction="in"/>
      <arg name="id" type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg name="id" type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="org.example.StandIn">
    <method name="Invoke">
      <arg name="id" type="u" direction="in"/><arg name="action_key" type="s" direction="in"/>
    </method>
  </interface>
</node>
"""

PATH = "/org/freedesktop/Notifications"
INTERFACE = "org.freedesktop.Notifications"


def say(*words):
    print(*words, flush=True)


def hint_value(name, value):
    if name == "image-data":
        width, height, rowstride, alpha, bits, channels, data = value
        return [width, height, rowstride, alpha, bits, channels, len(data)]
    return value


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--capabilities", default="actions body body-markup persistence")
    args = parser.parse_args()
    capabilities = args.capabilities.split()
    last_id = [0]

    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def on_call(connection, sender, path, interface, method, params, invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (capabilities,)))
        elif method == "Notify":
            app_name, replaces_id, icon, summary, body, actions, hints, timeout = params.unpack()
            last_id[0] += 1
            record = dict(id=last_id[0], app_name=app_name, replaces_id=replaces_id, app_icon=icon,
                          summary=summary, body=body, actions=actions, expire_timeout=timeout,
                          hints={k: hint_value(k, v) for k, v in hints.items()})
            say("notify", json.dumps(record))
            invocation.return_value(GLib.Variant("(u)", (last_id[0],)))
        elif method == "CloseNotification":
            notification = params.unpack()[0]
            say("close", notification)
            connection.emit_signal(None, PATH, INTERFACE, "NotificationClosed",
                                   GLib.Variant("(uu)", (notification, 3)))
            invocation.return_value(None)
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "memvane", "1", "1.2")))
        elif method == "Invoke":
            notification, key = params.unpack()
            connection.emit_signal(None, PATH, INTERFACE, "ActionInvoked",
                                   GLib.Variant("(us)", (notification, key)))
            invocation.return_value(None)

    for info in Gio.DBusNodeInfo.new_for_xml(XML).interfaces:
        bus.register_object(PATH, info, on_call, None, None)

    def lost(*_):
        say("lost")
        loop.quit()

    Gio.bus_own_name_on_connection(bus, INTERFACE, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: say("ready"), lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
