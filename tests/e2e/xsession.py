"""A private X display for the end-to-end test.

Xvfb runs on the first free display number with an authority file of its own; one idle client
holds the display open so that the server never resets between games; there is no window manager.
Every child process dies with the test, also when the test itself is killed.
"""

import ctypes
import os
import secrets
import select
import signal
import subprocess
import time

from PIL import ImageGrab
from Xlib import X, display, error
from Xlib.ext import damage
from Xlib.protocol import event

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(command, **options):
    """Starts a child in its own process group that is killed when the test ends, however it ends."""
    return subprocess.Popen(command, preexec_fn=_die_with_parent, start_new_session=True, **options)


def stop(process, grace=5):
    """Ends a child and whatever it started: politely first, then for sure."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(grace)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def poll(check, timeout):
    """Polls check until it returns something true, and returns that; None after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.02)


def wait_for(check, timeout, what):
    """As poll, but failing after timeout seconds."""
    result = poll(check, timeout)
    if not result:
        raise AssertionError(f"timed out after {timeout} s waiting for {what}")
    return result


def run(command):
    subprocess.run(command, check=True, timeout=20, stdout=subprocess.DEVNULL)


class XSession:
    def __init__(self, folder):
        self.authority = os.path.join(folder, "Xauthority")
        cookie = secrets.token_hex(16)
        open(self.authority, "w").close()
        # The server reads its cookie at start, before the display number is known; clients
        # find the same cookie under the real number, added once the server has chosen it.
        run(["xauth", "-q", "-f", self.authority, "add", ":0", ".", cookie])
        ready_read, ready_write = os.pipe()
        with open(os.path.join(folder, "Xvfb.log"), "w") as log:
            self.server = spawn(
                ["Xvfb", "-displayfd", str(ready_write), "-auth", self.authority, "-nolisten", "tcp",
                 "-screen", "0", "800x600x24"],
                pass_fds=[ready_write], stdout=log, stderr=log)
        os.close(ready_write)
        try:
            # The number comes, then a line end; the pipe must stay open until both are written.
            reported = b""
            deadline = time.monotonic() + 20
            while not reported.endswith(b"\n"):
                if not select.select([ready_read], [], [], max(0, deadline - time.monotonic()))[0]:
                    raise AssertionError("Xvfb did not report its display within 20 s")
                chunk = os.read(ready_read, 32)
                if not chunk:
                    raise AssertionError("Xvfb did not start")
                reported += chunk
            number = reported.decode().strip()
        except BaseException:
            stop(self.server)
            raise
        finally:
            os.close(ready_read)
        self.name = ":" + number
        run(["xauth", "-q", "-f", self.authority, "remove", ":0"])
        run(["xauth", "-q", "-f", self.authority, "add", self.name, ".", cookie])
        # This process and everything it starts talk to the private display only.
        os.environ["DISPLAY"] = self.name
        os.environ["XAUTHORITY"] = self.authority
        self.idle = display.Display(self.name)
        self.x = display.Display(self.name)
        self.root = self.x.screen().root
        self.x.damage_query_version()

    def close(self):
        for connection in (self.x, self.idle):
            try:
                connection.close()
            except Exception:
                pass
        stop(self.server)

    def grab(self):
        return ImageGrab.grab(xdisplay=self.name)

    def _name(self, window):
        utf8 = window.get_full_property(self.x.intern_atom("_NET_WM_NAME"), self.x.intern_atom("UTF8_STRING"))
        if utf8:
            return utf8.value.decode()
        return window.get_wm_name() or ""

    def mapped_windows(self):
        """The shown top-level windows as (window, title, override_redirect)."""
        shown = []
        for window in self.root.query_tree().children:
            try:
                attributes = window.get_attributes()
                if attributes.map_state == X.IsViewable:
                    shown.append((window, self._name(window), bool(attributes.override_redirect)))
            except error.XError:
                pass  # gone while we looked
        return shown

    def window(self, title):
        """The shown top-level window of that title, or None."""
        for window, name, _ in self.mapped_windows():
            if name == title:
                return window
        return None

    def popups(self):
        return [window for window, _, override in self.mapped_windows() if override]

    def geometry(self, window):
        """(x, y, width, height) on the screen."""
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height

    def request_close(self, window):
        """What a window manager sends when the user closes a window: WM_DELETE_WINDOW."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        self.x.flush()

    def watch_drawing(self, window):
        """Starts recording where a window is drawn on; see Drawing."""
        return Drawing(self.x, window)

    def focus(self, window):
        """What a window manager does when the user clicks a window: give it the keyboard."""
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()


class Drawing:
    """The X server reports every drawing on a window to this watcher, so a frame that showed only
    between two reads of the screen is not missed. Use it as a context manager."""

    def __init__(self, connection, window):
        self.x = connection
        self.damage = window.damage_create(damage.DamageReportRawRectangles)
        self.x.sync()
        self.areas = []
        self._read()
        self.areas.clear()  # the server reports the whole window as drawn when the watch starts

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.x.damage_destroy(self.damage)
        self.x.sync()

    def _read(self):
        while self.x.pending_events():
            report = self.x.next_event()
            if report.type == self.x.extension_event.DamageNotify and report.damage == self.damage:
                self.areas.append(report.area)

    def touched(self, left, top, width, height):
        """Whether anything was drawn over the rectangle (window coordinates) since the start."""
        self._read()
        return any(a.x < left + width and left < a.x + a.width and a.y < top + height and top < a.y + a.height
                   for a in self.areas)


def xdotool(*arguments):
    run(["xdotool", *[str(a) for a in arguments]])
