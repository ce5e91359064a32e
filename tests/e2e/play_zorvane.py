#!/usr/bin/python3
"""Plays the real game as a player would, on a private X display, and checks what it shows and
what it stores.

Each scenario runs build/bin/zorvane in a fresh preferences folder (XDG_CONFIG_HOME), types with
xdotool, reads the screen, and compares it with pictures composed from resources/ (pictures.py)
for layouts that the test's own model of the rules predicts (board.py). Every wait has a timeout.
On a failure the last screen is saved beside the test's output.

    play_zorvane.py --game build/bin/zorvane --resources resources --artifacts build/tests/e2e
"""

import argparse
import os
import random
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import traceback

import board
from board import SOLVED, key_of, press
from pictures import (BOARD_AT, BOARD_SIZE, BUTTON_SIZE, BUTTONS, CELL, CONTENT_SIZE, COUNTERS,
                      COUNTER_SIZE, Pictures, region, same)
from xsession import XSession, spawn, stop, wait_for, xdotool

PREFS = "Zorvaneの設定"
TITLE = "Zorvane"
WAIT = 10  # seconds; the longest any single step may take


class Game:
    """One run of the game in its own preferences folder.

    The board drops a press while a move or a command is under way, and nothing on the screen tells
    a dropped press from one that is slow to show. So a press is sent once, and only while the
    board is known to be idle, when it is taken for certain: `idle` says that the last thing the
    board did is seen to have ended."""

    def __init__(self, x, pictures, binary, config, home, log):
        self.x, self.pictures = x, pictures
        command = [binary]
        if os.geteuid() == 0:
            # As a player's, the game cannot write where the file modes forbid it.
            command = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search,-fowner", binary]
        # No sound server: the test stays silent on a developer's desktop and starts no daemon.
        environment = dict(os.environ, XDG_CONFIG_HOME=config, HOME=home, QT_QPA_PLATFORM="xcb",
                           PULSE_SERVER="unix:" + os.path.join(home, "no-sound-server"))
        self.process = spawn(command, env=environment, stdout=log, stderr=subprocess.STDOUT)
        self.window = wait_for(lambda: self.x.window(TITLE) or self._exited(), WAIT, "the main window")
        self.layout, self.colour_set = SOLVED, 0
        self.idle = False

    def _exited(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended at start with status {self.process.returncode}")

    # --- what the window shows

    def geometry(self):
        return self.x.geometry(self.window)

    def screen(self):
        """The window's content area: the bottom 264 x 200 of the window, under the menu bar."""
        left, top, width, height = self.geometry()
        return self.x.grab().crop((left, top + height - CONTENT_SIZE[1], left + width, top + height))

    def board(self):
        return region(self.screen(), BOARD_AT, BOARD_SIZE)

    def board_area(self):
        """The board's rectangle in the window's coordinates."""
        _, _, _, height = self.geometry()
        return BOARD_AT[0], height - CONTENT_SIZE[1] + BOARD_AT[1], *BOARD_SIZE

    def counter(self, name):
        return self.pictures.read_counter(region(self.screen(), COUNTERS[name], COUNTER_SIZE))

    def button_look(self, name, look):
        return same(region(self.screen(), BUTTONS[name], BUTTON_SIZE), self.pictures.png(f"{name}BtnPict{look}"))

    def wait_board(self, layout, complete=False):
        expected = self.pictures.board(layout, self.colour_set, complete)
        wait_for(lambda: same(self.board(), expected), WAIT, f"the board to show {layout}")
        self.layout = layout
        if complete:
            self.idle = True  # the completion picture shows first on the tick that ends the solve

    def wait_counter(self, name, value):
        wait_for(lambda: self.counter(name) == value, WAIT, f"the {name} counter to read {value}")

    # --- what the player does

    def at(self, x, y):
        """A point of the content area on the screen."""
        left, top, _, height = self.geometry()
        return left + x, top + height - CONTENT_SIZE[1] + y

    def click(self, x, y, button=1):
        xdotool("mousemove", *self.at(x, y), "click", button)

    def click_button(self, name):
        x, y = BUTTONS[name]
        self.click(x + BUTTON_SIZE[0] // 2, y + BUTTON_SIZE[1] // 2)

    def key(self, *keys):
        xdotool("key", *keys)

    def must_be_idle(self):
        assert self.idle, "a press sent while the board may be busy could be dropped"

    def move(self, cell, left=False, count=None, click=False):
        """One move, played to its end: by the cell's digit key, Ctrl held for a left turn, or with
        click by a click on the cell, a right-click for a left turn. With count, the step counter
        must reach it, which it does on the tick that ends the move, when the board is idle again.
        A slide that solves shows its last frame for a tick only, then the completion picture over
        it for fifteen, from the tick that ends it."""
        self.must_be_idle()
        after = press(self.layout, cell, left)
        solves = cell != board.lone(self.layout) and board.solved(after)
        if click:
            self.click(BOARD_AT[0] + (cell % 3) * CELL + CELL // 2, BOARD_AT[1] + (cell // 3) * CELL + CELL // 2,
                       button=3 if left else 1)
        else:
            self.key(("ctrl+" if left else "") + key_of(cell))
        self.idle = False
        self.wait_board(after, complete=solves)
        if count is not None:
            self.wait_counter("steps", count)
            self.idle = True

    def command(self, act, layout=None):
        """Start, Retry or Reset by act, played to its end; returns the layout it ends with: layout,
        or with None a new deal. A command shows the empty board for one tick and its layout on the
        next, the tick that ends it. The empty board may come and go between two reads of the
        screen and the layout may be the one shown before, so it is the X server's report of
        drawing on the board that proves the first tick, and the layout shown after it the second."""
        self.must_be_idle()
        before = self.layout
        with self.x.watch_drawing(self.window) as drawing:
            act()
            self.idle = False
            wait_for(lambda: drawing.touched(*self.board_area()), WAIT, "the board to be drawn")
        if layout is None:
            self.layout = wait_for(lambda: dealt_layout(self, before), WAIT, "a new deal")
        else:
            self.wait_board(layout)
        self.idle = True
        return self.layout

    def menu(self, *keys):
        """Opens the menu bar at its first menu, walks it with the keyboard, and waits until every
        menu has closed."""
        left, top, _, height = self.geometry()
        xdotool("mousemove", left + 20, top + (height - CONTENT_SIZE[1]) // 2, "click", 1)
        wait_for(self.x.popups, WAIT, "the File menu to open")
        self.key(*keys)
        wait_for(lambda: not self.x.popups(), WAIT, "the menus to close")

    def give_focus(self):
        self.x.focus(self.window)

    def wait_exit(self):
        wait_for(lambda: self.process.poll() is not None, WAIT, "the game to end")
        return self.process.returncode

    def stop(self):
        stop(self.process)


def start_up(game):
    """The first screen: title, size, the solved layout, Start and Reset enabled, no counts."""
    expected = game.pictures.content(SOLVED)
    wait_for(lambda: same(game.screen(), expected), WAIT, "the start-up screen")
    game.idle = True  # Start and Reset are enabled on the tick that ends the start-up
    _, _, width, height = game.geometry()
    assert width == CONTENT_SIZE[0], f"window {width} wide"
    assert height > CONTENT_SIZE[1], f"window {height} high: no room for the menu bar"


def scenario_play(game, config):
    start_up(game)

    # R from the start: a counted attempt on the solved layout; 5, 8, 5 turn, slide out and slide
    # back.
    game.command(lambda: game.key("r"), SOLVED)
    game.wait_counter("steps", 0)
    for steps, cell in enumerate([4, 1, 4], start=1):
        game.move(cell, count=steps)
    # Every half is home (the centre stands upright now): after the completion picture, the board.
    game.wait_board(game.layout)
    game.wait_counter("short", 3)
    game.wait_counter("long", 3)

    # Start deals another layout and enables Retry; a right-click on the lone cell turns it left;
    # Retry brings the deal back.
    dealt = game.command(lambda: game.click_button("Start"))
    game.wait_counter("steps", 0)
    wait_for(lambda: game.button_look("Retry", "N"), WAIT, "Retry to be enabled")
    game.move(board.lone(dealt), left=True, count=1, click=True)
    game.command(lambda: game.click_button("Retry"), dealt)
    game.wait_counter("steps", 0)

    # Ctrl with a digit turns the lone cell left wherever it is: every cell in turn.
    steps = 0
    for cell in range(9):
        for step in board.presses_to_make_lone(game.layout, cell) + [None]:
            steps += 1
            game.move(cell if step is None else step, left=step is None, count=steps)

    game.key("ctrl+q")
    assert game.wait_exit() == 0, "Ctrl+Q ends with status 0"
    # Marker "00", volume "1", long record "0003", first colour set "0".
    assert read(os.path.join(config, PREFS)) == b"00" + b"1" + b"0003" + b"0"


def dealt_layout(game, before):
    """A playable layout other than before, read the same twice running."""
    layout = game.pictures.read_layout(game.board())
    if not layout or not board.is_playable(layout) or layout in (before, SOLVED):
        return None
    return layout if game.pictures.read_layout(game.board()) == layout else None


def scenario_menus_and_windows(game, config):
    start_up(game)

    # Game menu: Start, (Retry, disabled), Reset, board colour > 1 (checked, disabled), 2.
    game.menu("Right", "Right", "Down", "Down", "Right", "Return")
    game.colour_set = 1
    game.wait_board(SOLVED)
    # Game menu: ... sound > loudest (checked, disabled), then eight squares, ... the fourth
    # step down is the fifth item, index 4, stored as "E".
    game.menu("Right", "Right", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Return")

    # help > About: a 200 x 80 dialog that any key closes.
    game.menu("Left", "Return")
    about = wait_for(lambda: game.x.window("Zorvaneについて"), WAIT, "the About window")
    assert game.x.geometry(about)[2:] == (200, 80), f"About is {game.x.geometry(about)[2:]}"
    game.key("space")
    wait_for(lambda: not game.x.window("Zorvaneについて"), WAIT, "the About window to close")

    # help > Help: Ctrl+W closes it.
    game.menu("Left", "Down", "Return")
    wait_for(lambda: game.x.window("Zorvaneの説明"), WAIT, "the Help window")
    game.key("ctrl+w")
    wait_for(lambda: not game.x.window("Zorvaneの説明"), WAIT, "the Help window to close")
    assert game.process.poll() is None, "closing Help leaves the game running"

    game.give_focus()
    game.move(4)
    # The window's close button: the program ends and saves.
    game.x.request_close(game.window)
    assert game.wait_exit() == 0, "closing the main window ends with status 0"
    assert read(os.path.join(config, PREFS)) == b"00" + b"E" + b"9999" + b"1"


def read(path):
    with open(path, "rb") as file:
        return file.read()


def snapshot(folder):
    """Everything in a folder that is not the game's, by name: kind, mode, target or bytes."""
    seen = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        info = os.lstat(path)
        if stat.S_ISLNK(info.st_mode):
            seen[name] = ("link", os.readlink(path))
        elif stat.S_ISDIR(info.st_mode):
            seen[name] = ("folder", oct(info.st_mode), sorted(os.listdir(path)))
        else:
            seen[name] = ("file", oct(info.st_mode), read(path))
    seen["."] = oct(os.lstat(folder).st_mode)
    return seen


def make_bad_input(kind, config, outside):
    """A preferences folder that the game did not make, as a user's machine might have it."""
    prefs = os.path.join(config, PREFS)
    if kind == "random bytes":
        with open(prefs, "wb") as file:
            file.write(random.Random(10).randbytes(64))
    elif kind == "empty file":
        open(prefs, "wb").close()
    elif kind == "folder":
        os.mkdir(prefs)
        with open(os.path.join(prefs, "keep"), "wb") as file:
            file.write(b"not the game's")
    elif kind == "symlink":
        with open(outside, "wb") as file:
            file.write(b"001999900 someone else's")
        os.symlink(outside, prefs)
    elif kind == "read-only folder":
        os.chmod(config, 0o555)


def scenario_bad_input(kind):
    def scenario(game, config):
        start_up(game)
        game.move(4)
        game.key("ctrl+q")
        assert game.wait_exit() == 0, "Ctrl+Q ends with status 0"
        if kind == "read-only folder":
            assert os.listdir(config) == [], "nothing written where the game may not write"
        else:
            # The foreign item keeps the name; the game's own file takes the next one.
            assert read(os.path.join(config, PREFS + "_1")) == b"00199990"
    return scenario


BAD_INPUT = ["random bytes", "empty file", "folder", "symlink", "read-only folder"]


def run_game(x, pictures, arguments, work, name, play, prepare=None):
    """Runs one scenario in fresh folders; on a failure keeps the screen and the game's output."""
    folder = tempfile.mkdtemp(prefix=name.replace(" ", "-") + "-", dir=work)
    config, home = os.path.join(folder, "config"), os.path.join(folder, "home")
    os.mkdir(config)
    os.mkdir(home)
    outside = os.path.join(folder, "outside")
    foreign = {}
    if prepare:
        prepare(config, outside)
        foreign = snapshot(config)
        if os.path.exists(outside):
            foreign["outside"] = read(outside)
    log_path = os.path.join(folder, "game.log")
    started = time.monotonic()
    game = None
    try:
        with open(log_path, "w") as log:
            game = Game(x, pictures, arguments.game, config, home, log)
            play(game, config)
        if prepare:
            after = snapshot(config)
            if os.path.exists(outside):
                after["outside"] = read(outside)
            changed = {key: (foreign[key], after.get(key)) for key in foreign if after.get(key) != foreign[key]}
            assert not changed, f"foreign items changed: {changed}"
        print(f"ok   {name} ({time.monotonic() - started:.1f} s)", flush=True)
        return True
    except Exception:
        os.makedirs(arguments.artifacts, exist_ok=True)
        shot = os.path.join(arguments.artifacts, name.replace(" ", "-") + ".png")
        x.grab().save(shot)
        print(f"FAIL {name}: screen saved as {shot}", flush=True)
        traceback.print_exc()
        with open(log_path) as log:
            print("game output:\n" + log.read(), flush=True)
        return False
    finally:
        if game:
            game.stop()
        os.chmod(config, 0o755)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--artifacts", required=True)
    arguments = parser.parse_args()
    pictures = Pictures(arguments.resources)
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="zorvane-e2e-")
    x = None
    try:
        x = XSession(work)
        results = [
            run_game(x, pictures, arguments, work, "play", scenario_play),
            run_game(x, pictures, arguments, work, "menus and windows", scenario_menus_and_windows),
        ]
        for kind in BAD_INPUT:
            results.append(run_game(x, pictures, arguments, work, "start with a " + kind, scenario_bad_input(kind),
                                    lambda config, outside, kind=kind: make_bad_input(kind, config, outside)))
    finally:
        if x:
            x.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{sum(results)} of {len(results)} scenarios passed in {time.monotonic() - started:.1f} s")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
