"""The potion bottles, board overlays (ice, radioactivity, blockers) and the power masks.

All share one 36 x 36 point canvas so the tile scale fits each of them. Every colour potion has its
own silhouette and its own emblem, so the board reads without telling colours apart:

    red     round flask     flame        yellow  cone flask    star
    blue    square bottle   droplet      green   tall vial     leaf
    orange  diamond bottle  sun          purple  heart bottle  moon
    poison  dark coffin bottle with a skull, glowing green     empty  clear glass, no liquid
"""

import math

import cairo

from art import (OUTLINE, circle, ellipse, fill_stroke, gloss, linear, mix, radial, rgb, rounded_polygon,
                 rounded_rect, shade, source, sparkle_dot, star_path, with_alpha)

SIZE = 36

COLOURS = {
    "red": rgb(232, 36, 48),
    "yellow": rgb(255, 204, 24),
    "blue": rgb(36, 132, 255),
    "green": rgb(52, 196, 60),
    "orange": rgb(255, 132, 16),
    "purple": rgb(168, 56, 224),
}


# ---- silhouettes: each returns a list of path builders (parts of the glass) and the liquid level

def _neck(x, y, w, h, lip=1.0):
    def build(ctx):
        rounded_rect(ctx, x, y + 1.2, w, h - 1.2, 1.0)
        rounded_rect(ctx, x - lip, y, w + 2 * lip, 2.6, 1.2)
    return build


def shape_round(ctx):
    circle(ctx, 18, 22.6, 12.3)


def shape_cone(ctx):
    rounded_polygon(ctx, [(15.0, 8), (21.0, 8), (21.0, 13.5), (33.2, 33.6), (2.8, 33.6), (15.0, 13.5)], 2.6)


def shape_square(ctx):
    rounded_rect(ctx, 5.2, 12.2, 25.6, 22.2, 4.6)
    rounded_polygon(ctx, [(13.5, 9), (22.5, 9), (26, 13.5), (10, 13.5)], 1.5)


def shape_vial(ctx):
    ctx.new_sub_path()
    ctx.move_to(10.2, 9.0)
    ctx.line_to(25.8, 9.0)
    ctx.line_to(25.8, 26.6)
    ctx.arc(18, 26.6, 7.8, 0, math.pi)
    ctx.close_path()


def shape_diamond(ctx):
    rounded_polygon(ctx, [(18, 9.2), (33.6, 22.2), (18, 35.2), (2.4, 22.2)], 3.4)


def _heart_points(cx, top, scale):
    pts = []
    for i in range(120):
        t = 2 * math.pi * i / 120
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * scale, top + (y + 12) * scale))
    return pts


def shape_heart(ctx):
    pts = _heart_points(18, 10.4, 0.98)
    ctx.new_sub_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def shape_coffin(ctx):
    rounded_polygon(ctx, [(11.5, 9.5), (24.5, 9.5), (31.0, 17.5), (27.2, 34.6), (8.8, 34.6), (5.0, 17.5)], 2.4)


def shape_jar(ctx):
    ellipse(ctx, 18, 23, 12.6, 11.4)


# ---- emblems, centred at (cx, cy) with about 12 points of height

def emblem_flame(ctx, cx, cy, s=1.0):
    ctx.new_sub_path()
    ctx.move_to(cx, cy + 6.0 * s)
    ctx.curve_to(cx - 6.0 * s, cy + 6.0 * s, cx - 6.0 * s, cy - 1.0 * s, cx - 2.2 * s, cy - 3.5 * s)
    ctx.curve_to(cx - 2.4 * s, cy - 1.2 * s, cx - 1.0 * s, cy - 0.4 * s, cx - 0.6 * s, cy - 0.8 * s)
    ctx.curve_to(cx - 1.4 * s, cy - 3.8 * s, cx + 0.6 * s, cy - 6.2 * s, cx + 2.0 * s, cy - 7.0 * s)
    ctx.curve_to(cx + 1.6 * s, cy - 4.2 * s, cx + 6.0 * s, cy - 2.0 * s, cx + 5.4 * s, cy + 2.2 * s)
    ctx.curve_to(cx + 5.0 * s, cy + 5.0 * s, cx + 3.0 * s, cy + 6.0 * s, cx, cy + 6.0 * s)
    ctx.close_path()


def emblem_star(ctx, cx, cy, s=1.0):
    star_path(ctx, cx, cy + 0.4 * s, 6.6 * s, 2.9 * s)


def emblem_drop(ctx, cx, cy, s=1.0):
    ctx.new_sub_path()
    ctx.move_to(cx, cy - 6.6 * s)
    ctx.curve_to(cx + 1.5 * s, cy - 3.6 * s, cx + 5.0 * s, cy - 0.6 * s, cx + 5.0 * s, cy + 2.2 * s)
    ctx.arc(cx, cy + 2.2 * s, 5.0 * s, 0, math.pi)
    ctx.curve_to(cx - 5.0 * s, cy - 0.6 * s, cx - 1.5 * s, cy - 3.6 * s, cx, cy - 6.6 * s)
    ctx.close_path()


def emblem_leaf(ctx, cx, cy, s=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.6)
    ctx.new_sub_path()
    ctx.move_to(0, -7.0 * s)
    ctx.curve_to(5.2 * s, -3.5 * s, 5.2 * s, 3.5 * s, 0, 7.0 * s)
    ctx.curve_to(-5.2 * s, 3.5 * s, -5.2 * s, -3.5 * s, 0, -7.0 * s)
    ctx.close_path()
    ctx.restore()


def leaf_vein(ctx, cx, cy, colour, s=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.6)
    source(ctx, colour)
    ctx.set_line_width(0.9 * s)
    ctx.move_to(0, -5.0 * s)
    ctx.line_to(0, 5.6 * s)
    for y in (-1.8, 1.2):
        ctx.move_to(0, y * s + 1.2 * s)
        ctx.line_to(2.2 * s, y * s - 0.6 * s)
        ctx.move_to(0, y * s + 1.2 * s)
        ctx.line_to(-2.2 * s, y * s - 0.6 * s)
    ctx.stroke()
    ctx.restore()


def emblem_sun(ctx, cx, cy, s=1.0):
    circle(ctx, cx, cy, 3.5 * s)
    for i in range(8):
        a = i * math.pi / 4
        ctx.new_sub_path()
        ctx.move_to(cx + math.cos(a) * 7.0 * s, cy + math.sin(a) * 7.0 * s)
        ctx.line_to(cx + math.cos(a + 0.33) * 4.4 * s, cy + math.sin(a + 0.33) * 4.4 * s)
        ctx.line_to(cx + math.cos(a - 0.33) * 4.4 * s, cy + math.sin(a - 0.33) * 4.4 * s)
        ctx.close_path()


def emblem_moon(ctx, cx, cy, s=1.0):
    # A crescent: the outer disc minus a disc shifted to the upper right.
    r, d = 6.2 * s, 3.8 * s
    a = math.acos(d / (2 * r))
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, -math.pi / 4 + a, -math.pi / 4 - a + 2 * math.pi)
    ox, oy = cx + d * math.cos(-math.pi / 4), cy + d * math.sin(-math.pi / 4)
    ctx.arc_negative(ox, oy, r, -math.pi / 4 - math.pi + a, -math.pi / 4 + math.pi - a)
    ctx.close_path()


def emblem_skull(ctx, cx, cy, bone, dark, s=1.0):
    # Crossed bones behind, then the skull.
    ctx.save()
    for sign in (1, -1):
        ctx.save()
        ctx.translate(cx, cy + 1.0 * s)
        ctx.rotate(sign * 0.75)
        rounded_rect(ctx, -7.6 * s, -1.0 * s, 15.2 * s, 2.0 * s, 1.0 * s)
        for ex in (-7.4, 7.4):
            circle(ctx, ex * s, -1.1 * s, 1.35 * s)
            circle(ctx, ex * s, 1.1 * s, 1.35 * s)
        fill_stroke(ctx, bone, dark, 0.8 * s)
        ctx.restore()
    ellipse(ctx, cx, cy - 1.4 * s, 5.0 * s, 4.6 * s)
    rounded_rect(ctx, cx - 2.9 * s, cy + 1.2 * s, 5.8 * s, 3.6 * s, 1.2 * s)
    fill_stroke(ctx, bone, dark, 0.8 * s)
    source(ctx, dark)
    ellipse(ctx, cx - 2.0 * s, cy - 1.4 * s, 1.5 * s, 1.7 * s)
    ellipse(ctx, cx + 2.0 * s, cy - 1.4 * s, 1.5 * s, 1.7 * s)
    ctx.fill()
    ctx.move_to(cx, cy + 0.4 * s)
    ctx.line_to(cx - 0.8 * s, cy + 1.6 * s)
    ctx.line_to(cx + 0.8 * s, cy + 1.6 * s)
    ctx.close_path()
    ctx.fill()
    ctx.set_line_width(0.6 * s)
    for tx in (-1.2, 0, 1.2):
        ctx.move_to(cx + tx * s, cy + 2.6 * s)
        ctx.line_to(cx + tx * s, cy + 4.6 * s)
    ctx.stroke()
    ctx.restore()


POTIONS = {
    # name: (shape, neck (x, y, w, h), liquid top, emblem, emblem centre y)
    "red": (shape_round, (14.4, 4.6, 7.2, 9.0), 15.0, emblem_flame, 23.2),
    "yellow": (shape_cone, (14.4, 4.6, 7.2, 5.0), 17.0, emblem_star, 25.4),
    "blue": (shape_square, (14.2, 4.6, 7.6, 6.0), 16.0, emblem_drop, 23.6),
    "green": (shape_vial, (10.2, 5.0, 15.6, 5.0), 13.6, emblem_leaf, 23.4),
    "orange": (shape_diamond, (14.4, 4.6, 7.2, 6.4), 15.6, emblem_sun, 22.4),
    "purple": (shape_heart, (14.4, 4.6, 7.2, 7.4), 15.0, emblem_moon, 22.0),
}


def _cork(ctx, x, y, w):
    rounded_rect(ctx, x, y, w, 4.2, 1.4)
    fill_stroke(ctx, linear(x, 0, x + w, 0, [(0, rgb(196, 140, 84)), (0.4, rgb(236, 190, 128)),
                                            (1, rgb(150, 96, 52))]), OUTLINE, 1.1)
    source(ctx, rgb(120, 76, 40, 0.55))
    ctx.set_line_width(0.5)
    ctx.move_to(x + 1.4, y + 2.3)
    ctx.line_to(x + w - 1.4, y + 2.3)
    ctx.stroke()


def _parts(shape, neck):
    return [_neck(*neck), shape]


def _path_all(ctx, parts):
    for p in parts:
        p(ctx)


def _glass(ctx, parts, outline, glass_fill):
    """Outer outline of the union of the parts, then the glass filled inside it."""
    _path_all(ctx, parts)
    source(ctx, outline)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    _path_all(ctx, parts)
    if isinstance(glass_fill, cairo.Pattern):
        ctx.set_source(glass_fill)
    else:
        source(ctx, glass_fill)
    ctx.fill()


def _clip_parts(ctx, parts):
    _path_all(ctx, parts)
    ctx.clip()


def _highlights(ctx, parts, liquid_top):
    ctx.save()
    _clip_parts(ctx, parts)
    gloss(ctx, 11.5, liquid_top + 5.5, 3.4, 6.2, 0.85, 0.35)
    gloss(ctx, 17.5, 7.8, 1.4, 2.4, 0.6, 0.0)
    sparkle_dot(ctx, 11.0, liquid_top + 3.2, 1.5, 0.95)
    # A rim light along the lower right, the glass catching the light from behind.
    ctx.restore()


def _liquid(ctx, parts, top, colour):
    ctx.save()
    _clip_parts(ctx, parts)
    ctx.rectangle(0, top, SIZE, SIZE - top)
    ctx.set_source(radial(18, 26, 2, 19, [(0, shade(colour, 1.45)), (0.45, colour), (1, shade(colour, 0.5))],
                          fx=13, fy=19))
    ctx.fill()
    # The liquid's surface: a light band, and a darker line under it.
    ellipse(ctx, 18, top, 14, 1.6)
    source(ctx, with_alpha(shade(colour, 1.6), 0.9))
    ctx.fill()
    ctx.rectangle(0, top + 1.2, SIZE, 0.7)
    source(ctx, with_alpha(shade(colour, 0.6), 0.35))
    ctx.fill()
    ctx.restore()


def _emblem(ctx, emblem, cy, colour):
    dark = shade(colour, 0.38)
    ctx.save()
    ctx.translate(0.5, 0.7)
    emblem(ctx, 18, cy)
    source(ctx, with_alpha(dark, 0.55))
    ctx.fill()
    ctx.restore()
    emblem(ctx, 18, cy)
    source(ctx, with_alpha(dark, 0.9))
    ctx.set_line_width(1.5)
    ctx.stroke_preserve()
    ctx.set_source(linear(0, cy - 7, 0, cy + 7, [(0, (1, 1, 1, 1)), (1, shade(colour, 1.75))]))
    ctx.fill()
    if emblem is emblem_leaf:
        leaf_vein(ctx, 18, cy, with_alpha(shade(colour, 0.7), 0.9))


# ---- light: one light from the top left, so every bottle has its highlight there, its shaded side
# at the lower right and a soft shadow on the board below it

# The contact shadow stays this faint: the white and grey variants take only the bottle's solid
# pixels (alpha above 50), so the shadow never turns into a white or grey rim there.
CONTACT_ALPHA = 0.19


def _contact_shadow(ctx):
    """The soft shadow the bottle casts on the board, a little to the right of its foot."""
    ctx.save()
    ctx.translate(19, 34.0)
    ctx.scale(11.5, 2.0)
    circle(ctx, 0, 0, 1)
    ctx.set_source(radial(0, 0, 0, 1, [(0, (0, 0, 0, CONTACT_ALPHA)), (0.6, (0, 0, 0, CONTACT_ALPHA * 0.6)),
                                       (1, (0, 0, 0, 0))]))
    ctx.fill()
    ctx.restore()


def _inner_shadow(ctx, parts):
    """The far side of the glass in shade: darker towards the lower right, away from the light."""
    ctx.save()
    _clip_parts(ctx, parts)
    ctx.rectangle(0, 0, SIZE, SIZE)
    ctx.set_source(radial(13, 15, 8, 24, [(0, (0, 0, 0, 0)), (0.55, (0, 0, 0, 0.08)), (1, (0, 0, 0, 0.4))]))
    ctx.fill()
    ctx.restore()


def standing(draw):
    """The bottle standing on the board: its contact shadow, then the bottle a little smaller about
    its top, so that the shadow shows below it."""
    def draw_standing(c):
        _contact_shadow(c.ctx)
        c.ctx.save()
        c.ctx.translate(18, 1)
        c.ctx.scale(0.95, 0.95)
        c.ctx.translate(-18, -1)
        draw(c)
        c.ctx.restore()
    return draw_standing


def draw_colour_potion(c, name):
    shape, neck, top, emblem, cy = POTIONS[name]
    colour = COLOURS[name]
    ctx = c.ctx
    parts = _parts(shape, neck)
    outline = mix(OUTLINE + (1.0,), shade(colour, 0.3), 0.35)
    _glass(ctx, parts, outline, with_alpha(shade(colour, 1.7), 0.92))
    _liquid(ctx, parts, top, colour)
    _inner_shadow(ctx, parts)
    _emblem(ctx, emblem, cy, colour)
    _highlights(ctx, parts, top)
    _cork(ctx, neck[0] - 0.6, 1.4, neck[2] + 1.2)


def draw_poison(c):
    ctx = c.ctx
    neck = (14.4, 4.6, 7.2, 6.4)
    parts = _parts(shape_coffin, neck)
    toxic = rgb(150, 255, 40)
    _glass(ctx, parts, rgb(10, 8, 18), rgb(46, 34, 70))
    ctx.save()
    _clip_parts(ctx, parts)
    # Dark glass with a sickly glow rising from the bottom.
    ctx.rectangle(0, 0, SIZE, SIZE)
    ctx.set_source(radial(18, 34, 1, 22, [(0, with_alpha(toxic, 0.95)), (0.35, rgb(70, 170, 30, 0.75)),
                                          (1, rgb(40, 20, 60, 0.0))]))
    ctx.fill()
    # Toxic bubbles.
    for bx, by, br in ((10.5, 30.5, 1.4), (25.0, 29.0, 1.1), (22.0, 31.8, 0.8), (13.0, 26.5, 0.7)):
        circle(ctx, bx, by, br)
        source(ctx, rgb(210, 255, 120, 0.9))
        ctx.fill()
    # Warning stripes across the shoulder.
    for i in range(-4, 8):
        ctx.new_path()
        x = i * 4.0
        ctx.move_to(x, 10)
        ctx.line_to(x + 2, 10)
        ctx.line_to(x + 4.5, 14.2)
        ctx.line_to(x + 2.5, 14.2)
        ctx.close_path()
        source(ctx, rgb(255, 214, 0, 0.85))
        ctx.fill()
    ctx.rectangle(0, 14.2, SIZE, 0.6)
    source(ctx, rgb(0, 0, 0, 0.6))
    ctx.fill()
    ctx.restore()
    emblem_skull(ctx, 18, 23.4, rgb(245, 245, 235), rgb(20, 14, 30))
    ctx.save()
    _clip_parts(ctx, parts)
    gloss(ctx, 10.0, 21.0, 2.0, 6.0, 0.55, 0.2)
    ctx.restore()
    # A black cork with a green wax seal dripping over the neck.
    x, w = neck[0] - 0.6, neck[2] + 1.2
    rounded_rect(ctx, x, 1.4, w, 4.2, 1.4)
    fill_stroke(ctx, linear(x, 0, x + w, 0, [(0, rgb(40, 40, 40)), (0.4, rgb(90, 90, 96)), (1, rgb(20, 20, 20))]),
                OUTLINE, 1.1)
    circle(ctx, 18, 6.6, 1.8)
    fill_stroke(ctx, toxic, rgb(20, 60, 10), 0.7)


def draw_empty(c):
    ctx = c.ctx
    neck = (14.4, 4.6, 7.2, 8.2)
    parts = _parts(shape_jar, neck)
    _glass(ctx, parts, rgb(40, 70, 110), radial(15, 18, 1, 17, [(0, rgb(235, 250, 255, 0.55)),
                                                                (0.7, rgb(190, 225, 250, 0.35)),
                                                                (1, rgb(150, 200, 240, 0.6))]))
    ctx.save()
    _clip_parts(ctx, parts)
    # Clear glass: a bright inner rim, reflections and a faint floor line where no liquid is.
    shape_jar(ctx)
    source(ctx, rgb(255, 255, 255, 0.8))
    ctx.set_line_width(1.4)
    ctx.stroke()
    gloss(ctx, 11.0, 18.5, 3.0, 6.5, 0.9, 0.35)
    gloss(ctx, 25.5, 27.5, 1.5, 3.5, 0.6, 0.5)
    gloss(ctx, 17.0, 8.5, 1.2, 2.8, 0.7, 0.0)
    ellipse(ctx, 18, 31.2, 8.5, 1.6)
    source(ctx, rgb(255, 255, 255, 0.45))
    ctx.fill()
    sparkle_dot(ctx, 23.5, 16.5, 2.0, 0.95)
    ctx.restore()
    _cork(ctx, neck[0] - 0.6, 1.4, neck[2] + 1.2)


def draw_ice(c):
    """An ice block over a frozen potion; the game tints it and lays a second copy on top."""
    ctx = c.ctx
    rounded_rect(ctx, 1.2, 1.2, 33.6, 33.6, 5)
    fill_stroke(ctx, linear(0, 0, 36, 36, [(0, rgb(250, 254, 255, 0.8)), (0.5, rgb(210, 236, 255, 0.45)),
                                           (1, rgb(190, 225, 255, 0.75))]), rgb(255, 255, 255, 0.95), 1.6,
                preserve=True)
    ctx.save()
    ctx.clip()
    # Facets and cracks.
    source(ctx, rgb(255, 255, 255, 0.55))
    for pts in (((1, 12), (12, 1), (18, 1), (1, 18)), ((20, 35), (35, 20), (35, 26), (26, 35))):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        ctx.fill()
    source(ctx, rgb(255, 255, 255, 0.9))
    ctx.set_line_width(0.7)
    for seg in (((24, 4), (21, 10), (25, 14)), ((6, 27), (11, 24), (10, 31)), ((21, 10), (16, 13))):
        ctx.move_to(*seg[0])
        for p in seg[1:]:
            ctx.line_to(*p)
        ctx.stroke()
    ctx.restore()
    rounded_rect(ctx, 3.0, 3.0, 30, 30, 3.8)
    source(ctx, rgb(255, 255, 255, 0.5))
    ctx.set_line_width(0.8)
    ctx.stroke()
    sparkle_dot(ctx, 8.0, 7.0, 2.6)
    sparkle_dot(ctx, 28.5, 27.5, 1.6, 0.8)


def draw_radioactive(c):
    ctx = c.ctx
    cx, cy = 18, 18
    circle(ctx, cx, cy, 12.5)
    fill_stroke(ctx, radial(cx, cy, 1, 12.5, [(0, rgb(255, 250, 120)), (1, rgb(255, 205, 0))]), OUTLINE, 1.4)
    source(ctx, rgb(24, 20, 16))
    for i in range(3):
        a = -math.pi / 2 + i * 2 * math.pi / 3
        ctx.new_sub_path()
        ctx.arc(cx, cy, 10.6, a - 0.52, a + 0.52)
        ctx.arc_negative(cx, cy, 3.4, a + 0.52, a - 0.52)
        ctx.close_path()
    circle(ctx, cx, cy, 2.2)
    ctx.fill()
    gloss(ctx, 13.5, 11.5, 4.5, 2.6, 0.6, -0.6)


def _plank(ctx, x, y, w, h, angle, wood):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    rounded_rect(ctx, -w / 2, -h / 2, w, h, 1.2)
    fill_stroke(ctx, linear(0, -h / 2, 0, h / 2, [(0, shade(wood, 1.3)), (0.5, wood), (1, shade(wood, 0.7))]),
                OUTLINE, 1.1)
    source(ctx, with_alpha(shade(wood, 0.55), 0.7))
    ctx.set_line_width(0.5)
    ctx.move_to(-w / 2 + 2, -h * 0.12)
    ctx.line_to(w / 2 - 3, -h * 0.12)
    ctx.stroke()
    for nx in (-w / 2 + 2.2, w / 2 - 2.2):
        circle(ctx, nx, 0, 0.8)
        source(ctx, rgb(90, 90, 100))
        ctx.fill()
    ctx.restore()


def draw_block3(c):
    """One layer left: a light wooden lattice."""
    wood = rgb(214, 160, 96)
    _plank(c.ctx, 18, 8.5, 34, 5.6, 0, wood)
    _plank(c.ctx, 18, 27.5, 34, 5.6, 0, wood)


def draw_block2(c):
    """Two layers: the lattice gets crossing planks."""
    wood = rgb(190, 128, 66)
    _plank(c.ctx, 8.5, 18, 34, 5.6, math.pi / 2, wood)
    _plank(c.ctx, 27.5, 18, 34, 5.6, math.pi / 2, wood)
    _plank(c.ctx, 18, 18, 40, 5.0, -math.pi / 4, shade(wood, 1.1))


def draw_block1(c):
    """Three layers: iron bands and a rivet plate lock the crate."""
    ctx = c.ctx
    iron = rgb(150, 160, 176)
    for y in (2.6, 33.4):
        rounded_rect(ctx, 1, y - 2.2, 34, 4.4, 1.6)
        fill_stroke(ctx, linear(0, y - 2, 0, y + 2, [(0, shade(iron, 1.4)), (1, shade(iron, 0.6))]), OUTLINE, 1.1)
        for x in (4, 18, 32):
            circle(ctx, x, y, 0.9)
            source(ctx, rgb(60, 64, 80))
            ctx.fill()
    ctx.save()
    ctx.translate(18, 18)
    ctx.rotate(math.pi / 4)
    rounded_rect(ctx, -21, -2.2, 42, 4.4, 1.6)
    fill_stroke(ctx, linear(0, -2, 0, 2, [(0, shade(iron, 1.4)), (1, shade(iron, 0.6))]), OUTLINE, 1.1)
    ctx.restore()
    rounded_rect(ctx, 13, 13, 10, 10, 2)
    fill_stroke(ctx, radial(16, 16, 1, 9, [(0, shade(iron, 1.5)), (1, shade(iron, 0.7))]), OUTLINE, 1.1)
    for dx, dy in ((15, 15), (21, 15), (15, 21), (21, 21)):
        circle(ctx, dx, dy, 0.9)
        source(ctx, rgb(60, 64, 80))
        ctx.fill()


# ---- power masks: drawn over each colour potion through its alpha (see the splash's generator)

def draw_bomb_mask(c):
    """Bomb (blasts the 3 x 3 around it): a hot core with a burst inside dark scorched rings.

    The game tints it with the potion's own light tint; the dark rings keep their contrast under
    any tint, so a bomb reads at a glance even at board size."""
    ctx = c.ctx
    ctx.rectangle(0, 0, SIZE, SIZE)
    ctx.set_source(radial(18, 22, 0, 20, [(0, (1, 1, 1, 0.0)), (0.6, (0, 0, 0, 0.0)), (1, (0, 0, 0, 0.55))]))
    ctx.fill()
    # Two bold scorched rings: at board size they are what tells a bomb from its plain potion.
    for r, width, a in ((12.2, 3.4, 0.95), (8.0, 2.6, 0.85)):
        circle(ctx, 18, 22.5, r)
        source(ctx, (0.05, 0.02, 0.0, a))
        ctx.set_line_width(width)
        ctx.stroke()
    star_path(ctx, 18, 22.5, 9.0, 3.6, 8, -math.pi / 2)
    ctx.set_source(radial(18, 22.5, 0, 9, [(0, (1, 1, 1, 1.0)), (0.5, (1, 1, 0.9, 0.85)), (1, (1, 1, 1, 0.2))]))
    ctx.fill()
    circle(ctx, 18, 22.5, 3.2)
    source(ctx, (1, 1, 1, 1))
    ctx.fill()


def draw_super_mask(c):
    """Shown on a zap potion (clears its row and column): a bright cross of beams.

    The game tints it with the potion's own light tint, so only solid beams stand out from the
    potion; soft ones, bright at their middle line only, vanish."""
    ctx = c.ctx
    beam = [(0, (1, 1, 1, 0)), (0.25, (1, 1, 1, 1)), (0.75, (1, 1, 1, 1)), (1, (1, 1, 1, 0))]
    # Dark edges along both beams first: they keep the cross crisp under a light tint.
    for x, y, w, h in ((0, 18.5, SIZE, 8), (14, 0, 8, SIZE)):
        ctx.rectangle(x, y, w, h)
        source(ctx, (0.05, 0.05, 0.1, 0.75))
        ctx.set_line_width(1.6)
        ctx.stroke()
    for horizontal in (True, False):
        if horizontal:
            g = linear(0, 18.5, 0, 26.5, beam)
            ctx.rectangle(0, 18.5, SIZE, 8)
        else:
            g = linear(14, 0, 22, 0, beam)
            ctx.rectangle(14, 0, 8, SIZE)
        ctx.set_source(g)
        ctx.fill()
    for d in (-1, 1):
        for i in range(3):
            x = 18 + d * (6 + i * 4.5)
            ctx.move_to(x - d * 1.6, 21.0)
            ctx.line_to(x + d * 1.6, 22.5)
            ctx.line_to(x - d * 1.6, 24.0)
            source(ctx, (1, 1, 1, 0.9))
            ctx.set_line_width(1.0)
            ctx.stroke()
    circle(ctx, 18, 22.5, 4.0)
    source(ctx, (1, 1, 1, 1))
    ctx.fill()


def draw_zap_mask(c):
    """Shown on a super potion (clears one whole colour): a rainbow swirl."""
    ctx = c.ctx
    hues = [rgb(255, 60, 60), rgb(255, 170, 20), rgb(255, 240, 40), rgb(60, 220, 80), rgb(40, 150, 255),
            rgb(170, 70, 240)]
    cx, cy = 18, 22
    n = 12
    for i in range(n):
        a0 = i * 2 * math.pi / n
        a1 = a0 + 2 * math.pi / n
        ctx.move_to(cx, cy)
        for k in range(9):
            a = a0 + (a1 - a0) * k / 8
            r = 26
            ctx.line_to(cx + r * math.cos(a + 0.6), cy + r * math.sin(a + 0.6))
        ctx.line_to(cx, cy)
        ctx.close_path()
        source(ctx, hues[i % 6])
        ctx.fill()
    ctx.set_source(radial(cx, cy, 0, 10, [(0, (1, 1, 1, 1)), (1, (1, 1, 1, 0))]))
    ctx.rectangle(0, 0, SIZE, SIZE)
    ctx.fill()


def images():
    table = {}
    for name in COLOURS:
        table[f"Potions/{name}_potion.png"] = (SIZE, SIZE, standing(lambda c, n=name: draw_colour_potion(c, n)))
    table.update({
        "Potions/poison_potion.png": (SIZE, SIZE, standing(draw_poison)),
        "Potions/empty_potion.png": (SIZE, SIZE, standing(draw_empty)),
        "Potions/ice.png": (SIZE, SIZE, draw_ice),
        "Potions/radioactive.png": (SIZE, SIZE, draw_radioactive),
        "Potions/block1.png": (SIZE, SIZE, draw_block1),
        "Potions/block2.png": (SIZE, SIZE, draw_block2),
        "Potions/block3.png": (SIZE, SIZE, draw_block3),
        "bomb.png": (SIZE, SIZE, draw_bomb_mask),
        "zap.png": (SIZE, SIZE, draw_zap_mask),
        "super.png": (SIZE, SIZE, draw_super_mask),
    })
    return table
