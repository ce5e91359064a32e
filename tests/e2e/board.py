"""The board as the test's own oracle, written from the rules of the game.

A layout is a tuple of nine cells, row by row from the top left; a cell is (colour in slot 0,
colour in slot 1, orientation), -1 for an empty slot, orientation 0 (the halves lie flat and slide
sideways) or 2 (they stand and slide up and down). Slot 1 is drawn turned 180 degrees from slot 0.
"""

from collections import deque

SOLVED = tuple((-1, 4, 0) if cell == 4 else (cell, cell, (cell % 2) * 2) for cell in range(9))
EMPTY = ((-1, -1, 0),) * 9  # shown on the first tick of Start, Retry and Reset


def key_of(cell):
    """The digit key of a cell: the keys follow a numeric keypad, 7 8 9 on top."""
    return str((2 - cell // 3) * 3 + cell % 3 + 1)


def lone(layout):
    """The cell with the empty slot."""
    return max(cell for cell, (c0, c1, _) in enumerate(layout) if c0 < 0 or c1 < 0)


def sources(layout):
    """The neighbours that can slide into the lone cell: along its halves' straight edges, turned
    the same way."""
    target = lone(layout)
    turn = layout[target][2]
    column, row = target % 3, target // 3
    if turn == 0:
        near = [target - 1] * (column >= 1) + [target + 1] * (column <= 1)
    else:
        near = [target - 3] * (row >= 1) + [target + 3] * (row <= 1)
    return [cell for cell in near if layout[cell][2] == turn]


def press(layout, cell, left=False):
    """The layout after a press on a cell: the lone cell turns 90 degrees (right, or left), a
    source slides its half into the lone cell's empty slot, any other cell does nothing."""
    cells = list(layout)
    target = lone(layout)
    c0, c1, turn = cells[target]
    if cell == target:
        # Turning by 180 degrees swaps what the two slots show, so a turn past 3 swaps them.
        if left:
            cells[target] = (c1, c0, 2) if turn == 0 else (c0, c1, 0)
        else:
            cells[target] = (c0, c1, 2) if turn == 0 else (c1, c0, 0)
    elif cell in sources(layout):
        slot = 0 if c0 < 0 else 1
        moved, source = list(cells[target]), list(cells[cell])
        moved[slot], source[slot] = source[slot], -1
        cells[target], cells[cell] = tuple(moved), tuple(source)
    return tuple(cells)


def solved(layout):
    """Every half lies in the cell of its own colour (the grey one in the centre)."""
    return all(colour < 0 or colour == index for index, cell in enumerate(layout) for colour in cell[:2])


def is_playable(layout):
    """Seventeen halves: two of each colour, one grey, one empty slot."""
    halves = sorted(colour for cell in layout for colour in cell[:2])
    return halves == sorted([-1, 4] + [colour for colour in range(9) if colour != 4] * 2)


def presses_to_make_lone(layout, cell):
    """The fewest plain presses after which the cell is the lone cell."""
    seen = {layout: []}
    queue = deque([layout])
    while queue:
        current = queue.popleft()
        if lone(current) == cell:
            return seen[current]
        for pressed in [lone(current)] + sources(current):
            after = press(current, pressed)
            if after not in seen:
                seen[after] = seen[current] + [pressed]
                queue.append(after)
    raise AssertionError(f"cell {cell} can never be the lone cell")
