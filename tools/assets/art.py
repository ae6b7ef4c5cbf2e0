"""Drawing helpers shared by Vialora's image generators (pycairo).

Every image is described in points at phone size; `canvas` renders it at 1x, 2x or 4x so that
the three profile directories hold the same art at three resolutions.
"""

import math

import cairo

# Deep outline used around every shape so it reads on the scene blues (0, 100, 180) and (0, 50, 90).
OUTLINE = (0.06, 0.10, 0.22)


def rgb(r, g, b, a=1.0):
    return (r / 255.0, g / 255.0, b / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(len(c1)))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1, towards white) version of a colour."""
    if f <= 1.0:
        return (c[0] * f, c[1] * f, c[2] * f) + tuple(c[3:])
    t = min(1.0, f - 1.0)
    return (c[0] + (1 - c[0]) * t, c[1] + (1 - c[1]) * t, c[2] + (1 - c[2]) * t) + tuple(c[3:])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


class Canvas:
    """An ARGB surface of w x h points at a pixel scale; drawing uses point coordinates."""

    def __init__(self, w, h, scale):
        self.w, self.h, self.scale = w, h, scale
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(round(w * scale)), int(round(h * scale)))
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(scale, scale)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def save(self, path):
        self.surface.flush()
        self.surface.write_to_png(path)


def source(ctx, c):
    if len(c) == 4:
        ctx.set_source_rgba(*c)
    else:
        ctx.set_source_rgb(*c)


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(tuple(c) + (1.0,) if len(c) == 3 else c))
    return g


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, c in stops:
        g.add_color_stop_rgba(off, *(tuple(c) + (1.0,) if len(c) == 3 else c))
    return g


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.close_path()
    ctx.restore()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rotation=-math.pi / 2):
    ctx.new_sub_path()
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rotation + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def rounded_polygon(ctx, pts, r):
    """A closed polygon with its corners rounded by radius r."""
    n = len(pts)
    ctx.new_sub_path()
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d1 = math.hypot(p0[0] - p1[0], p0[1] - p1[1])
        d2 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        rr = min(r, d1 / 2, d2 / 2)
        a = (p1[0] + (p0[0] - p1[0]) * rr / d1, p1[1] + (p0[1] - p1[1]) * rr / d1)
        b = (p1[0] + (p2[0] - p1[0]) * rr / d2, p1[1] + (p2[1] - p1[1]) * rr / d2)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], b[0], b[1])
    ctx.close_path()


def fill_stroke(ctx, fill, stroke=OUTLINE, width=1.0, preserve=False):
    if fill is not None:
        if isinstance(fill, cairo.Pattern):
            ctx.set_source(fill)
        else:
            source(ctx, fill)
        ctx.fill_preserve()
    if stroke is not None and width > 0:
        source(ctx, stroke)
        ctx.set_line_width(width)
        ctx.stroke_preserve()
    if not preserve:
        ctx.new_path()


def gloss(ctx, cx, cy, rx, ry, alpha=0.75, angle=-0.5):
    """A soft white highlight ellipse, the glossy sheen of glass and buttons."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    g = radial(0, 0, 0, 1, [(0, (1, 1, 1, alpha)), (0.55, (1, 1, 1, alpha * 0.55)), (1, (1, 1, 1, 0))])
    ctx.set_source(g)
    circle(ctx, 0, 0, 1)
    ctx.fill()
    ctx.restore()


def sparkle_dot(ctx, cx, cy, r, alpha=1.0):
    """A tiny four-pointed glint."""
    ctx.save()
    source(ctx, (1, 1, 1, alpha))
    star_path(ctx, cx, cy, r, r * 0.28, 4, 0)
    ctx.fill()
    circle(ctx, cx, cy, r * 0.3)
    ctx.fill()
    ctx.restore()
