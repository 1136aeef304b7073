"""The D-Bus buses of a test session (its session bus, its accessibility
bus), each on a configuration that the harness writes.

A bus started with the machine's configuration (`dbus-daemon --session`, or
at-spi-bus-launcher with its accessibility.conf) can start, by activation,
any service installed on the machine: a notification daemon such as dunst
then answers in place of the tests' stand-in, or where a test wants no
server at all. The configuration written here has one service folder, the
test's own, which holds only the services the harness puts there, and no
<standard_session_servicedirs/> and no includes of the machine's files.
"""

import os
from xml.sax.saxutils import escape

# The limits of Debian's session.conf: a test's bus is a session bus.
_LIMITS = (("max_incoming_bytes", 1000000000), ("max_incoming_unix_fds", 250000000),
           ("max_outgoing_bytes", 1000000000), ("max_outgoing_unix_fds", 250000000),
           ("max_message_size", 1000000000), ("service_start_timeout", 120000),
           ("auth_timeout", 240000), ("pending_fd_timeout", 150000),
           ("max_completed_connections", 100000), ("max_incomplete_connections", 10000),
           ("max_connections_per_user", 100000), ("max_pending_service_starts", 10000),
           ("max_names_per_connection", 50000), ("max_match_rules_per_connection", 50000),
           ("max_replies_per_connection", 50000))


def config_text(bus_type, listen, service_dir):
    """A bus configuration that listens on `listen` (a D-Bus address) and
    whose only service folder is service_dir."""
    limits = "".join(f'  <limit name="{name}">{value}</limit>\n' for name, value in _LIMITS)
    return ('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
            ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
            "<busconfig>\n"
            f"  <type>{escape(bus_type)}</type>\n"
            "  <keep_umask/>\n"
            f"  <listen>{escape(listen)}</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            f"  <servicedir>{escape(service_dir)}</servicedir>\n"
            '  <policy context="default">\n'
            '    <allow send_destination="*" eavesdrop="true"/>\n'
            '    <allow eavesdrop="true"/>\n'
            '    <allow own="*"/>\n'
            "  </policy>\n"
            f"{limits}"
            "</busconfig>\n")


def prepare_bus(folder, bus_type, listen, services=()):
    """Makes folder (it must not exist) with a configuration for a bus of
    this type that listens on `listen`, and a service folder holding only
    `services`, (name, command) pairs. Returns the configuration's path."""
    service_dir = os.path.join(folder, "services")
    os.makedirs(service_dir, mode=0o700)
    for name, command in services:
        with open(os.path.join(service_dir, f"{name}.service"), "w") as f:
            f.write(f"[D-BUS Service]\nName={name}\nExec={command}\n")
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as f:
        f.write(config_text(bus_type, listen, service_dir))
    return config


def daemon_argv(config, print_fd):
    """The command line of a dbus-daemon on this configuration that prints
    its address to print_fd."""
    return ["dbus-daemon", f"--config-file={config}", "--nofork", "--nosyslog", f"--print-address={print_fd}"]
