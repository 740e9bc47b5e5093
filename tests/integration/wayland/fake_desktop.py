"""Stand-ins for the desktop's services on the session bus, one process:

  --portal CODE     org.freedesktop.portal.Desktop with GlobalShortcuts (version 1):
                    CreateSession and BindShortcuts answer through Request objects
                    with response CODE for BindShortcuts (0 bound, 1 denied, 2 other);
                    the bound shortcuts come back with a trigger_description (the
                    second one changed, as by the member in the desktop's settings)
  --notifications   org.freedesktop.Notifications that records every Notify
  --watcher         org.kde.StatusNotifierWatcher with a registered host

Every call it gets is printed as one JSON line on stdout ({"call": ..., ...}),
after "ready". Lines on stdin act: "activate ID" and "deactivate ID" send the
portal's signals for the bound session, "close-session" closes it.
"""
import argparse
import json
import sys
import threading

from gi.repository import Gio, GLib

PORTAL_XML = """
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>"""

SESSION_XML = """
<node>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>"""

NOTIFICATIONS_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>"""

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>"""

DESKTOP = "/org/freedesktop/portal/desktop"
# What the desktop reports back: the member has moved the second one.
TRIGGERS = {"CTRL+ALT+m": "Ctrl+Alt+M", "CTRL+ALT+v": "Logo+F9"}


def report(**fields):
    print(json.dumps(fields), flush=True)


class Services:
    def __init__(self, bus, bind_code):
        self.bus = bus
        self.bind_code = bind_code
        self.session = None
        self.session_owner = None
        self.notices = 0
        self.items = []

    # -- portal -------------------------------------------------------------
    def request_path(self, sender, options):
        token = options.get("handle_token", "t")
        return f"{DESKTOP}/request/{sender[1:].replace('.', '_')}/{token}"

    def respond(self, sender, path, code, results):
        # Answered after the method's reply, as the portal does.
        def send():
            self.bus.emit_signal(sender, path, "org.freedesktop.portal.Request", "Response",
                                 GLib.Variant("(ua{sv})", (code, results)))
            return False
        GLib.idle_add(send)

    def portal_call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "CreateSession":
            options = parameters.unpack()[0]
            request = self.request_path(sender, options)
            self.session = (f"{DESKTOP}/session/{sender[1:].replace('.', '_')}/"
                            f"{options.get('session_handle_token', 's')}")
            self.session_owner = sender
            self.bus.register_object(self.session, Gio.DBusNodeInfo.new_for_xml(SESSION_XML)
                                     .interfaces[0], self.session_call, None, None)
            report(call="CreateSession", options=sorted(options))
            invocation.return_value(GLib.Variant("(o)", (request,)))
            self.respond(sender, request, 0,
                         {"session_handle": GLib.Variant("s", self.session)})
        elif method == "BindShortcuts":
            session, shortcuts, parent, options = parameters.unpack()
            request = self.request_path(sender, options)
            report(call="BindShortcuts", session_ok=session == self.session,
                   shortcuts=[[i, {k: v for k, v in p.items()}] for i, p in shortcuts],
                   parent=parent)
            invocation.return_value(GLib.Variant("(o)", (request,)))
            bound = [(i, {"description": GLib.Variant("s", p.get("description", "")),
                          "trigger_description": GLib.Variant(
                              "s", TRIGGERS.get(p.get("preferred_trigger"), ""))})
                     for i, p in shortcuts]
            results = {"shortcuts": GLib.Variant("a(sa{sv})", bound)} if self.bind_code == 0 else {}
            self.respond(sender, request, self.bind_code, results)

    def portal_property(self, connection, sender, path, interface, name):
        return GLib.Variant("u", 1) if name == "version" else None

    def session_call(self, connection, sender, path, interface, method, parameters, invocation):
        report(call="Session.Close")
        invocation.return_value(None)

    def act(self, line):
        words = line.split()
        if not words or self.session is None:
            report(refused=line)
            return
        if words[0] in ("activate", "deactivate"):
            name = "Activated" if words[0] == "activate" else "Deactivated"
            self.bus.emit_signal(self.session_owner, DESKTOP,
                                 "org.freedesktop.portal.GlobalShortcuts", name,
                                 GLib.Variant("(osta{sv})",
                                              (self.session, words[1], 0, {})))
        elif words[0] == "close-session":
            self.bus.emit_signal(self.session_owner, self.session,
                                 "org.freedesktop.portal.Session", "Closed",
                                 GLib.Variant("(a{sv})", ({},)))
        report(acted=line)

    # -- notifications ------------------------------------------------------
    def notifications_call(self, connection, sender, path, interface, method, parameters,
                           invocation):
        if method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body", "actions"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "ardesia", "1", "1.2")))
        elif method == "Notify":
            values = parameters.unpack()
            self.notices += 1
            report(call="Notify", summary=values[3], body=values[4])
            invocation.return_value(GLib.Variant("(u)", (self.notices,)))
        else:
            invocation.return_value(None)

    # -- tray ---------------------------------------------------------------
    def watcher_call(self, connection, sender, path, interface, method, parameters, invocation):
        report(call=method)
        if method == "RegisterStatusNotifierItem":
            self.items.append(parameters.unpack()[0])
        invocation.return_value(None)

    def watcher_property(self, connection, sender, path, interface, name):
        return {"IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "RegisteredStatusNotifierItems": GLib.Variant("as", self.items),
                "ProtocolVersion": GLib.Variant("i", 0)}.get(name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--portal", type=int)
    parser.add_argument("--notifications", action="store_true")
    parser.add_argument("--watcher", action="store_true")
    args = parser.parse_args()

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    services = Services(bus, args.portal)
    names = []
    if args.portal is not None:
        bus.register_object(DESKTOP, Gio.DBusNodeInfo.new_for_xml(PORTAL_XML).interfaces[0],
                            services.portal_call, services.portal_property, None)
        names.append("org.freedesktop.portal.Desktop")
    if args.notifications:
        bus.register_object("/org/freedesktop/Notifications",
                            Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS_XML).interfaces[0],
                            services.notifications_call, None, None)
        names.append("org.freedesktop.Notifications")
    if args.watcher:
        bus.register_object("/StatusNotifierWatcher",
                            Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0],
                            services.watcher_call, services.watcher_property, None)
        names.append("org.kde.StatusNotifierWatcher")
    for name in names:
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "RequestName",
                              GLib.Variant("(su)", (name, 4)), GLib.VariantType("(u)"),
                              Gio.DBusCallFlags.NONE, 5000, None)
        if reply.unpack()[0] != 1:
            sys.exit(f"name {name} taken")

    loop = GLib.MainLoop()

    def read_commands():
        for line in sys.stdin:
            GLib.idle_add(lambda line=line.strip(): services.act(line) or False)
        GLib.idle_add(loop.quit)

    threading.Thread(target=read_commands, daemon=True).start()
    report(ready=True)
    loop.run()


if __name__ == "__main__":
    main()
