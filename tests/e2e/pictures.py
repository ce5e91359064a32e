"""What the main window should show, composed from the game's PNG resources by its drawing rules,
and readers that turn parts of a screenshot back into numbers and board layouts.

The window's content (264 x 200, below the menu bar): the backdrop picture at (0, 0); the board
at (4, 4), 3 x 3 cells of 64 x 64; the buttons Start, Retry, Reset (50 x 20) at (205, 15),
(205, 40), (205, 65); the step count, short record and long record (40 x 11) at (210, 110),
(210, 140), (210, 170).

The board: the board picture of the colour set, then for each cell the cell sheet's tile of
column = orientation, row = colour for slot 0, and column = orientation + 4 for slot 1 (white is
see-through); while a solve is celebrated, the completion picture at (64, 64).

A counter: grey RGB(204, 204, 204), the digits cut from the digit strip (eleven glyphs stacked,
each the strip's width by a eleventh of its height), centred, without leading zeros.
"""

import math
import os

from PIL import Image, ImageChops

CONTENT_SIZE = (264, 200)
BOARD_AT = (4, 4)
BOARD_SIZE = (192, 192)
CELL = 64
BUTTONS = {"Start": (205, 15), "Retry": (205, 40), "Reset": (205, 65)}
BUTTON_SIZE = (50, 20)
COUNTERS = {"steps": (210, 110), "short": (210, 140), "long": (210, 170)}
COUNTER_SIZE = (40, 11)
COUNTER_BACK = (204, 204, 204)
WHITE = (255, 255, 255)


def region(image, at, size):
    return image.crop((at[0], at[1], at[0] + size[0], at[1] + size[1]))


def same(a, b):
    return a.size == b.size and ImageChops.difference(a, b).getbbox() is None


class Pictures:
    def __init__(self, folder):
        self.folder = folder
        self._loaded = {}
        self._tiles = {}

    def png(self, name):
        if name not in self._loaded:
            with Image.open(os.path.join(self.folder, name + ".png")) as picture:
                self._loaded[name] = picture.convert("RGB")
        return self._loaded[name]

    def tile(self, colour_set, colour, column):
        """A semicircle of the cell sheet with the mask of its pixels that are not white."""
        key = (colour_set, colour, column)
        if key not in self._tiles:
            sheet = self.png(f"CellPict{colour_set + 1}")
            tile = sheet.crop((column * CELL, colour * CELL, (column + 1) * CELL, (colour + 1) * CELL))
            off_white = [band.point(lambda v: 255 if v < 255 else 0) for band in tile.split()]
            mask = ImageChops.lighter(ImageChops.lighter(off_white[0], off_white[1]), off_white[2])
            self._tiles[key] = (tile, mask)
        return self._tiles[key]

    def _draw_cell(self, picture, at, cell, colour_set):
        c0, c1, turn = cell
        for colour, column in ((c0, turn), (c1, (turn + 4) % 8)):
            if colour >= 0:
                tile, mask = self.tile(colour_set, colour, column)
                picture.paste(tile, at, mask)

    def board(self, layout, colour_set=0, complete=False):
        picture = self.png(f"FieldPict{colour_set + 1}").copy()
        for index, cell in enumerate(layout):
            self._draw_cell(picture, ((index % 3) * CELL, (index // 3) * CELL), cell, colour_set)
        if complete:
            picture.paste(self.png("CompletePict"), (CELL, CELL))
        return picture

    def _glyphs(self):
        strip = self.png("DigitPict")
        width, height = strip.width, strip.height // 11
        top = math.floor((COUNTER_SIZE[1] - height) / 2)
        return strip, width, height, top

    def counter(self, value):
        strip, width, height, top = self._glyphs()
        picture = Image.new("RGB", COUNTER_SIZE, COUNTER_BACK)
        digits = str(value)
        x = math.floor(COUNTER_SIZE[0] / 2 - width * len(digits) / 2)
        for digit in digits:
            glyph = int(digit)
            picture.paste(strip.crop((0, glyph * height, width, (glyph + 1) * height)), (x, top))
            x += width
        return picture

    def read_counter(self, picture):
        """The number a counter shows, read glyph by glyph against the digit strip; None if it
        shows no number."""
        strip, width, height, top = self._glyphs()
        glyphs = [strip.crop((0, g * height, width, (g + 1) * height)) for g in range(10)]
        for count in range(1, 5):
            x = math.floor(COUNTER_SIZE[0] / 2 - width * count / 2)
            digits = ""
            for place in range(count):
                shown = picture.crop((x + place * width, top, x + (place + 1) * width, top + height))
                match = [g for g in range(10) if same(shown, glyphs[g])]
                if not match:
                    break
                digits += str(match[0])
            else:
                if same(picture, self.counter(int(digits))):
                    return int(digits)
        return None

    def read_layout(self, board, colour_set=0):
        """The layout the board shows, cell by cell against every pair of halves; None when a cell
        matches none (a frame in the middle of a move, for example)."""
        field = self.png(f"FieldPict{colour_set + 1}")
        layout = []
        for index in range(9):
            box = ((index % 3) * CELL, (index // 3) * CELL, (index % 3 + 1) * CELL, (index // 3 + 1) * CELL)
            shown = board.crop(box)
            found = None
            for turn in (0, 2):
                for c0 in range(-1, 9):
                    for c1 in range(-1, 9):
                        drawn = field.crop(box)
                        self._draw_cell(drawn, (0, 0), (c0, c1, turn), colour_set)
                        if same(drawn, shown):
                            found = (c0, c1, turn)
                            break
                    if found:
                        break
                if found:
                    break
            if not found:
                return None
            layout.append(found)
        return tuple(layout)

    def content(self, layout, colour_set=0, buttons=("N", "D", "N"), counters=(9999, 9999, 9999)):
        """The whole content area: backdrop, board, buttons in their looks (N enabled, D disabled,
        R pushed), counters."""
        picture = self.png("BackPict").copy()
        picture.paste(self.board(layout, colour_set), BOARD_AT)
        for (name, at), look in zip(BUTTONS.items(), buttons):
            picture.paste(self.png(f"{name}BtnPict{look}"), at)
        for at, value in zip(COUNTERS.values(), counters):
            picture.paste(self.counter(value), at)
        return picture
