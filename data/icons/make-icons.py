#!/usr/bin/env python3
"""Draws the application icon on a pixel grid of its own for each small size, so that every
edge falls on a pixel, and renders the PNGs of the hicolor theme with rsvg-convert.
Run it after changing the design; its output is kept in the repository."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))

# grid: (corner radius, bar left edges, bar width, bar bottom, bar heights, dot)
GRIDS = {
    16: (3, [3, 6, 9, 12], 2, 13, [3, 5, 7, 9], (12, 3, 2)),
    22: (4, [4, 8, 12, 16], 3, 18, [4, 7, 10, 13], None),
    24: (4, [4, 9, 14, 19], 3, 20, [4, 8, 12, 16], None),
    32: (6, [6, 12, 18, 24], 4, 27, [6, 11, 16, 21], (24, 5, 4)),
    48: (8, [9, 18, 27, 36], 6, 40, [9, 16, 23, 30], (36, 7, 5)),
}
# Which grid each PNG is drawn from: sizes that are multiples of a grid scale it whole.
PNG_GRID = {16: 16, 22: 22, 24: 24, 32: 32, 48: 48, 64: 32, 128: 32, 256: 32}


def svg(grid):
    radius, lefts, width, bottom, heights, dot = GRIDS[grid]
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{grid}" height="{grid}" '
        f'viewBox="0 0 {grid} {grid}">',
        f'<rect x="0" y="0" width="{grid}" height="{grid}" rx="{radius}" fill="#155e9c"/>',
    ]
    for left, height in zip(lefts, heights):
        parts.append(f'<rect x="{left}" y="{bottom - height}" width="{width}" '
                     f'height="{height}" fill="#ffffff"/>')
    if dot:
        x, y, size = dot
        parts.append(f'<rect x="{x}" y="{y}" width="{size}" height="{size}" fill="#f2a51a"/>')
    parts.append('</svg>')
    return '\n'.join(parts) + '\n'


def main():
    sources = {}
    for grid in GRIDS:
        path = os.path.join(HERE, f'grid{grid}.svg')
        with open(path, 'w') as f:
            f.write(svg(grid))
        sources[grid] = path
    scalable = os.path.join(HERE, 'hicolor/scalable/apps')
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, 'roamlet.svg'), 'w') as f:
        f.write(svg(48))
    for size, grid in PNG_GRID.items():
        folder = os.path.join(HERE, f'hicolor/{size}x{size}/apps')
        os.makedirs(folder, exist_ok=True)
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o',
                        os.path.join(folder, 'roamlet.png'), sources[grid]], check=True)
    for path in sources.values():
        os.remove(path)


if __name__ == '__main__':
    main()
