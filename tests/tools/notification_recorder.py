#!/usr/bin/python3
"""A desktop notification service of our own on the session bus: it owns
org.freedesktop.Notifications and writes every Notify call it receives to a file, one JSON
object a line ({"id", "app", "summary", "body", "actions"}). Usage:
notification_recorder.py OUTPUT READY_FILE
READY_FILE is created once the name is owned. Ends on SIGTERM.

Like a server whose bubbles time out, it closes each notification right after showing it
(NotificationClosed, reason 1) unless told otherwise. The test drives it through its own
interface org.natalium.TestRecorder on the same object:
  Expire(b)         whether later notifications close by themselves
  Click(u id, s t)  the user activates notification `id`: ActivationToken(id, t), then
                    ActionInvoked(id, "default"), then NotificationClosed(id, 2), in that order
  Close(u id)       the user dismisses notification `id`: NotificationClosed(id, 2)
"""
import json
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"
TEST_INTERFACE = "org.natalium.TestRecorder"


class Recorder(dbus.service.Object):
    def __init__(self, bus, output):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.output = output
        self.next_id = 1
        self.expire = True

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        shown = self.next_id
        self.next_id += 1
        with open(self.output, "a", encoding="utf-8") as out:
            out.write(json.dumps({"id": shown, "app": str(app), "summary": str(summary),
                                  "body": str(body), "actions": [str(a) for a in actions]})
                      + "\n")
        if self.expire:
            # After the reply: a signal about an id the caller has not seen yet means nothing.
            GLib.idle_add(lambda: self.NotificationClosed(shown, 1) and False)
        return shown

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"]

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("test-recorder", "natalium-tests", "1.0", "1.2")

    @dbus.service.signal(INTERFACE, signature="uu")
    def NotificationClosed(self, shown, reason):
        pass

    @dbus.service.signal(INTERFACE, signature="us")
    def ActionInvoked(self, shown, action):
        pass

    @dbus.service.signal(INTERFACE, signature="us")
    def ActivationToken(self, shown, token):
        pass

    @dbus.service.method(TEST_INTERFACE, in_signature="b", out_signature="")
    def Expire(self, expire):
        self.expire = bool(expire)

    @dbus.service.method(TEST_INTERFACE, in_signature="us", out_signature="")
    def Click(self, shown, token):
        self.ActivationToken(shown, token)
        self.ActionInvoked(shown, "default")
        self.NotificationClosed(shown, 2)

    @dbus.service.method(TEST_INTERFACE, in_signature="u", out_signature="")
    def Close(self, shown):
        self.NotificationClosed(shown, 2)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus)
    recorder = Recorder(bus, sys.argv[1])
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    open(sys.argv[2], "w").close()
    loop.run()
    del name, recorder


if __name__ == "__main__":
    main()
