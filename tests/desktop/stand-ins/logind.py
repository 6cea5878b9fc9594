#!/usr/bin/python3
"""Stand-ins for logind and a screen saver, for journeys that lock the screen or put the machine
to sleep without doing either.

  logind.py logind ADDRESS SESSION_ID READY_FILE
      owns org.freedesktop.login1 on the bus at ADDRESS: the Manager (GetSession,
      GetSessionByPID, the PrepareForSleep signal) and one session with its LockedHint.
  logind.py screensaver ADDRESS SERVICE READY_FILE
      owns SERVICE (org.freedesktop.ScreenSaver or org.gnome.ScreenSaver) at its usual paths:
      GetActive and the ActiveChanged signal.

The journey drives either through org.lullet.StandIn at /org/lullet/StandIn: SetLocked(b) and
PrepareForSleep(b) for logind, SetActive(b) for the screen saver. READY_FILE is written once the
name is owned.
"""
import sys

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

CONTROL = "org.lullet.StandIn"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"


class Session(dbus.service.Object):
    def __init__(self, bus, path, session_id):
        super().__init__(bus, path)
        self.props = {"Id": dbus.String(session_id), "LockedHint": dbus.Boolean(False)}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != SESSION or name not in self.props:
            raise dbus.exceptions.DBusException(
                "no such property", name="org.freedesktop.DBus.Error.UnknownProperty")
        return self.props[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props if interface == SESSION else {}

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def set_locked(self, locked):
        self.props["LockedHint"] = dbus.Boolean(locked)
        self.PropertiesChanged(SESSION, {"LockedHint": dbus.Boolean(locked)}, [])


class Manager(dbus.service.Object):
    def __init__(self, bus, session_path):
        super().__init__(bus, "/org/freedesktop/login1")
        self.session_path = session_path

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        return self.session_path

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, pid):
        return self.session_path

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, sleeping):
        pass


class LogindControl(dbus.service.Object):
    def __init__(self, bus, manager, session):
        super().__init__(bus, "/org/lullet/StandIn")
        self.manager, self.session = manager, session

    @dbus.service.method(CONTROL, in_signature="b")
    def SetLocked(self, locked):
        self.session.set_locked(bool(locked))

    @dbus.service.method(CONTROL, in_signature="b", out_signature="")
    def PrepareForSleep(self, sleeping):
        self.manager.PrepareForSleep(bool(sleeping))


def saver_object(interface):
    class Saver(dbus.service.Object):
        active = False

        @dbus.service.method(interface, in_signature="", out_signature="b")
        def GetActive(self):
            return dbus.Boolean(Saver.active)

        @dbus.service.signal(interface, signature="b")
        def ActiveChanged(self, active):
            pass

    return Saver


class SaverControl(dbus.service.Object):
    def __init__(self, bus, savers):
        super().__init__(bus, "/org/lullet/StandIn")
        self.savers = savers

    @dbus.service.method(CONTROL, in_signature="b")
    def SetActive(self, active):
        for saver in self.savers:
            type(saver).active = bool(active)
            saver.ActiveChanged(dbus.Boolean(active))


def main():
    role, address, name, ready = sys.argv[1:5]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    keep = []
    if role == "logind":
        path = "/org/freedesktop/login1/session/" + name
        session = Session(bus, path, name)
        manager = Manager(bus, path)
        keep += [session, manager, LogindControl(bus, manager, session)]
        keep.append(dbus.service.BusName("org.freedesktop.login1", bus))
    else:
        Saver = saver_object(name)
        if name == "org.gnome.ScreenSaver":
            savers = [Saver(bus, "/org/gnome/ScreenSaver")]
        else:
            savers = [Saver(bus, "/org/freedesktop/ScreenSaver"), Saver(bus, "/ScreenSaver")]
        keep += savers + [SaverControl(bus, savers)]
        keep.append(dbus.service.BusName(name, bus))
    with open(ready, "w") as f:
        f.write("ready\n")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
