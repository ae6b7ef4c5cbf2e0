"""Panels, buttons, icons, particles and map pieces.

Sizes are in points on the phone profile; the game tints many of these (bubbles, smoke, sparkles,
map buttons, the popup used as buttons), so those are drawn white or light with the shading in
their brightness and alpha.
"""

import math

from art import (OUTLINE, circle, ellipse, fill_stroke, gloss, linear, radial, rgb, rounded_polygon,
                 rounded_rect, shade, source, sparkle_dot, star_path)

GOLD = rgb(255, 196, 24)


def soap_bubble(ctx, cx, cy, r, body_alpha, rim_alpha, line):
    """A soap bubble: a frosted body, an iridescent rim and two highlights."""
    circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx, cy, 0, r, [(0, (1, 1, 1, body_alpha)), (0.78, (0.96, 0.99, 1, body_alpha + 0.05)),
                                         (0.93, (0.92, 0.97, 1, rim_alpha)), (1, (1, 1, 1, rim_alpha))],
                          fx=cx - r * 0.2, fy=cy - r * 0.25))
    ctx.fill()
    # Iridescence: faint pink, yellow and cyan bands around the rim.
    for a0, col in ((0.2, (1.0, 0.75, 0.9, 0.35)), (2.2, (1.0, 0.95, 0.6, 0.3)), (4.1, (0.6, 0.95, 1.0, 0.4))):
        ctx.new_path()
        ctx.arc(cx, cy, r * 0.93, a0, a0 + 1.6)
        source(ctx, col)
        ctx.set_line_width(r * 0.07)
        ctx.stroke()
    if line > 0:
        circle(ctx, cx, cy, r - line / 2)
        source(ctx, rgb(255, 255, 255, 0.95))
        ctx.set_line_width(line)
        ctx.stroke()
        circle(ctx, cx, cy, r - line * 1.5)
        source(ctx, rgb(120, 170, 230, 0.35))
        ctx.set_line_width(line * 0.6)
        ctx.stroke()
    # The window reflection (upper left) and a small counter-highlight (lower right).
    ctx.save()
    ctx.translate(cx - r * 0.42, cy - r * 0.45)
    ctx.rotate(-0.75)
    ctx.scale(r * 0.36, r * 0.17)
    circle(ctx, 0, 0, 1)
    ctx.set_source(radial(0, 0, 0, 1, [(0, (1, 1, 1, 0.95)), (0.7, (1, 1, 1, 0.7)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    ctx.restore()
    gloss(ctx, cx + r * 0.5, cy + r * 0.52, r * 0.12, r * 0.06, 0.7, -0.75)
    circle(ctx, cx - r * 0.12, cy - r * 0.68, r * 0.05)
    source(ctx, (1, 1, 1, 0.9))
    ctx.fill()


def draw_popup(c):
    soap_bubble(c.ctx, 160, 160, 157, 0.8, 0.95, 3.0)


def draw_big_bubble(c):
    # Half a potion wide: the splash and the map grow these bubbles to about their full size
    # inside a potion or a map button, where they must stay small.
    soap_bubble(c.ctx, 10, 10, 9.5, 0.12, 0.85, 1.0)


def draw_bubble(c):
    soap_bubble(c.ctx, 6, 6, 5.6, 0.15, 0.9, 0.8)


def draw_menu(c):
    """The level menu panel: a light glass slab; its gray copy is squashed into the menu's buttons."""
    ctx = c.ctx
    w, h = c.w, c.h
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 34)
    fill_stroke(ctx, linear(0, 0, 0, h, [(0, rgb(255, 255, 255)), (0.5, rgb(226, 242, 255)),
                                         (1, rgb(196, 226, 252))]), rgb(40, 90, 170), 3.0)
    rounded_rect(ctx, 9, 9, w - 18, h - 18, 28)
    source(ctx, rgb(255, 255, 255, 0.95))
    ctx.set_line_width(4)
    ctx.stroke()
    # Glossy upper half.
    ctx.save()
    rounded_rect(ctx, 12, 12, w - 24, h * 0.42, 24)
    ctx.set_source(linear(0, 12, 0, 12 + h * 0.42, [(0, (1, 1, 1, 0.85)), (1, (1, 1, 1, 0.05))]))
    ctx.fill()
    ctx.restore()
    for x, y, r in ((32, 26, 5), (w - 40, h - 30, 3)):
        sparkle_dot(ctx, x, y, r, 0.95)


def draw_star(c):
    ctx = c.ctx
    star_path(ctx, 24, 25.5, 22, 10.2)
    fill_stroke(ctx, radial(24, 26, 2, 22, [(0, rgb(255, 250, 170)), (0.55, GOLD), (1, rgb(235, 130, 0))],
                            fx=19, fy=18), OUTLINE, 2.2, preserve=True)
    ctx.save()
    ctx.clip()
    ctx.new_path()
    gloss(ctx, 18, 17, 7, 4, 0.85, -0.5)
    ctx.restore()
    star_path(ctx, 24, 25.5, 16.5, 7.6)
    source(ctx, rgb(255, 255, 220, 0.55))
    ctx.set_line_width(1.2)
    ctx.stroke()


def coin(ctx, cx, cy, r, face, edge):
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, radial(cx, cy, 0, r, [(0, shade(face, 1.5)), (0.7, face), (1, edge)], fx=cx - r * 0.3,
                            fy=cy - r * 0.35), OUTLINE, 1.6)
    circle(ctx, cx, cy, r * 0.74)
    source(ctx, shade(edge, 0.9))
    ctx.set_line_width(1.0)
    ctx.stroke()


def draw_token(c):
    """A token: a pink-gold coin with a light centre so the count drawn on it reads."""
    ctx = c.ctx
    coin(ctx, 16, 16, 14.5, rgb(255, 226, 120), rgb(230, 140, 20))
    # A small potion bottle stamped at the top of the coin.
    rounded_rect(ctx, 14.4, 3.2, 3.2, 2.8, 0.8)
    circle(ctx, 16, 8.6, 3.2)
    source(ctx, rgb(230, 60, 120, 0.9))
    ctx.fill()
    gloss(ctx, 11, 10, 4.5, 2.5, 0.8, -0.6)


def draw_clock(c):
    ctx = c.ctx
    rounded_rect(ctx, 13, 1.2, 6, 3.6, 1)
    fill_stroke(ctx, rgb(220, 60, 60), OUTLINE, 1.2)
    ctx.save()
    ctx.translate(25.5, 7.5)
    ctx.rotate(0.8)
    rounded_rect(ctx, -2, -1.5, 4, 3, 0.8)
    fill_stroke(ctx, rgb(220, 60, 60), OUTLINE, 1.0)
    ctx.restore()
    circle(ctx, 16, 18.5, 12.8)
    fill_stroke(ctx, radial(16, 18.5, 1, 13, [(0, rgb(255, 120, 110)), (1, rgb(200, 30, 40))], fx=12, fy=14),
                OUTLINE, 1.6)
    circle(ctx, 16, 18.5, 9.8)
    fill_stroke(ctx, radial(16, 18.5, 1, 10, [(0, rgb(255, 255, 255)), (1, rgb(220, 232, 245))]), None, 0)
    source(ctx, OUTLINE)
    for i in range(12):
        a = i * math.pi / 6
        r0 = 7.6 if i % 3 else 6.6
        ctx.move_to(16 + r0 * math.cos(a), 18.5 + r0 * math.sin(a))
        ctx.line_to(16 + 8.8 * math.cos(a), 18.5 + 8.8 * math.sin(a))
    ctx.set_line_width(0.9)
    ctx.stroke()
    ctx.set_line_width(1.8)
    ctx.move_to(16, 18.5)
    ctx.line_to(16, 12)
    ctx.move_to(16, 18.5)
    ctx.line_to(20.5, 20.5)
    ctx.stroke()
    circle(ctx, 16, 18.5, 1.3)
    ctx.fill()
    gloss(ctx, 11.5, 13, 3.5, 2, 0.7, -0.6)


def draw_check(c):
    ctx = c.ctx
    pts = [(3.5, 15.5), (10.5, 22.5), (24.5, 6.0)]

    def tick():
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        ctx.line_to(*pts[2])

    for width, col in ((8.5, OUTLINE), (6.0, rgb(255, 255, 255)), (3.6, rgb(40, 200, 60))):
        tick()
        source(ctx, col)
        ctx.set_line_width(width)
        ctx.stroke()
    tick()
    source(ctx, rgb(170, 255, 150, 0.8))
    ctx.set_line_width(1.0)
    ctx.stroke()


def draw_hand(c):
    """The tutorial hand: a white glove pointing up, its fingertip near the top centre."""
    ctx = c.ctx
    glove = rgb(255, 255, 255)
    ctx.save()
    ctx.translate(14, 14)
    ctx.rotate(-0.3)
    ctx.translate(-14, -14)
    rounded_rect(ctx, 11, 1.5, 6, 15, 3)
    fill_stroke(ctx, glove, OUTLINE, 1.4)
    for x, top in ((16.5, 9.5), (20.5, 10.5), (24, 12)):
        rounded_rect(ctx, x, top, 4.6, 8.5, 2.3)
        fill_stroke(ctx, glove, OUTLINE, 1.4)
    rounded_polygon(ctx, [(10, 12), (27, 14), (26.5, 23), (21, 27), (12, 27), (6.5, 18)], 3.5)
    fill_stroke(ctx, glove, OUTLINE, 1.4)
    rounded_rect(ctx, 11, 1.5, 6, 14, 3)
    fill_stroke(ctx, glove, None, 0)
    ctx.move_to(11, 14)
    ctx.line_to(11, 5)
    source(ctx, OUTLINE)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.move_to(17, 14)
    ctx.line_to(17, 5)
    ctx.stroke()
    # Thumb.
    rounded_polygon(ctx, [(7, 17.5), (3.5, 13), (5.5, 11.5), (11, 15.5)], 2)
    fill_stroke(ctx, glove, OUTLINE, 1.4)
    ctx.restore()
    gloss(c.ctx, 12.5, 6, 1.2, 3, 0.0)


def draw_blank(c):
    c.ctx.rectangle(0, 0, c.w, c.h)
    source(c.ctx, rgb(255, 255, 255))
    c.ctx.fill()


def draw_slider(c):
    ctx = c.ctx
    rounded_rect(ctx, 1, 2, c.w - 2, c.h - 4, (c.h - 4) / 2)
    fill_stroke(ctx, linear(0, 2, 0, c.h - 2, [(0, rgb(190, 215, 240)), (0.5, rgb(255, 255, 255)),
                                              (1, rgb(210, 230, 250))]), OUTLINE, 1.4)
    rounded_rect(ctx, 4, 4, c.w - 8, 3, 1.5)
    source(ctx, rgb(255, 255, 255, 0.8))
    ctx.fill()


def glossy_orb(ctx, cx, cy, r, colour):
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, radial(cx, cy, 0, r, [(0, shade(colour, 1.6)), (0.6, colour), (1, shade(colour, 0.55))],
                            fx=cx - r * 0.35, fy=cy - r * 0.4), OUTLINE, max(1.0, r * 0.1))
    gloss(ctx, cx - r * 0.3, cy - r * 0.42, r * 0.42, r * 0.24, 0.9, -0.4)


def draw_orb_center(c):
    glossy_orb(c.ctx, 14, 14, 12.5, rgb(60, 170, 255))
    circle(c.ctx, 14, 14, 4)
    source(c.ctx, rgb(255, 255, 255, 0.85))
    c.ctx.fill()


def draw_close(c):
    ctx = c.ctx
    for width, col in ((11.5, OUTLINE), (9, rgb(255, 255, 255)), (5.6, rgb(230, 40, 50))):
        ctx.move_to(9, 9)
        ctx.line_to(31, 31)
        ctx.move_to(31, 9)
        ctx.line_to(9, 31)
        source(ctx, col)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.move_to(10.5, 9.8)
    ctx.line_to(19, 18.3)
    ctx.move_to(29.5, 9.8)
    ctx.line_to(25, 14.3)
    source(ctx, rgb(255, 170, 170, 0.9))
    ctx.set_line_width(1.4)
    ctx.stroke()


def person(ctx, cx, cy, s, colour):
    circle(ctx, cx, cy - 4.2 * s, 3.3 * s)
    ctx.new_sub_path()
    ctx.arc(cx, cy + 5.2 * s, 5.8 * s, math.pi, 2 * math.pi)
    ctx.close_path()
    fill_stroke(ctx, colour, OUTLINE, 1.0)


def draw_friends(c):
    """A generic 'play with friends' emblem: two friends and a plus on a blue badge."""
    ctx = c.ctx
    rounded_rect(ctx, 1.5, 1.5, 29, 29, 7)
    fill_stroke(ctx, linear(0, 1, 0, 31, [(0, rgb(110, 190, 255)), (1, rgb(30, 100, 220))]), OUTLINE, 1.6)
    person(ctx, 12.5, 15, 1.05, rgb(230, 242, 255))
    person(ctx, 20.5, 16.5, 1.2, rgb(255, 255, 255))
    circle(ctx, 25, 7.5, 4.6)
    fill_stroke(ctx, rgb(60, 210, 80), OUTLINE, 1.1)
    source(ctx, rgb(255, 255, 255))
    ctx.set_line_width(1.7)
    ctx.move_to(25, 5.2)
    ctx.line_to(25, 9.8)
    ctx.move_to(22.7, 7.5)
    ctx.line_to(27.3, 7.5)
    ctx.stroke()
    rounded_rect(ctx, 4, 3.5, 24, 10, 5)
    ctx.set_source(linear(0, 3.5, 0, 13.5, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))]))
    ctx.fill()


def draw_green_button(c):
    ctx = c.ctx
    w, h = c.w, c.h
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2)
    fill_stroke(ctx, linear(0, 0, 0, h, [(0, rgb(140, 240, 110)), (0.5, rgb(60, 200, 60)), (1, rgb(20, 140, 40))]),
                rgb(10, 70, 20), 2.2)
    rounded_rect(ctx, 8, 4, w - 16, h * 0.4, h * 0.2)
    ctx.set_source(linear(0, 4, 0, 4 + h * 0.4, [(0, (1, 1, 1, 0.75)), (1, (1, 1, 1, 0.1))]))
    ctx.fill()


def draw_mail(c):
    ctx = c.ctx
    w, h = c.w, c.h
    rounded_rect(ctx, 1.5, 3, w - 3, h - 4.5, 3)
    fill_stroke(ctx, linear(0, 3, 0, h, [(0, rgb(255, 255, 255)), (1, rgb(214, 228, 245))]), OUTLINE, 1.5)
    ctx.move_to(3, 5)
    ctx.line_to(w / 2, h * 0.62)
    ctx.line_to(w - 3, 5)
    source(ctx, OUTLINE)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.move_to(3, h - 3)
    ctx.line_to(w * 0.38, h * 0.5)
    ctx.move_to(w - 3, h - 3)
    ctx.line_to(w * 0.62, h * 0.5)
    ctx.set_line_width(0.9)
    ctx.stroke()
    # A red heart seal.
    cx, cy = w / 2, h * 0.6
    ctx.new_sub_path()
    ctx.move_to(cx, cy + 3.4)
    ctx.curve_to(cx - 5, cy, cx - 3.2, cy - 4, cx, cy - 1.8)
    ctx.curve_to(cx + 3.2, cy - 4, cx + 5, cy, cx, cy + 3.4)
    ctx.close_path()
    fill_stroke(ctx, rgb(235, 50, 80), OUTLINE, 0.9)


def stroke_steel(ctx):
    """Strokes the current path as a steel bar with a dark outline (the padlock's shackle)."""
    source(ctx, OUTLINE)
    ctx.set_line_width(17)
    ctx.stroke_preserve()
    ctx.set_source(linear(30, 0, 82, 0, [(0, rgb(170, 180, 196)), (0.4, rgb(240, 244, 250)), (1, rgb(130, 140, 160))]))
    ctx.set_line_width(11)
    ctx.stroke()


def draw_padlock(c):
    ctx = c.ctx
    ctx.new_path()
    ctx.arc(56, 46, 24, math.pi, 2 * math.pi)
    ctx.line_to(80, 56)
    stroke_steel(ctx)
    ctx.arc(56, 46, 24, math.pi, 2 * math.pi)
    ctx.move_to(32, 46)
    ctx.line_to(32, 56)
    stroke_steel(ctx)
    rounded_rect(ctx, 18, 52, 76, 56, 12)
    fill_stroke(ctx, radial(56, 80, 4, 52, [(0, rgb(255, 236, 120)), (0.6, GOLD), (1, rgb(210, 120, 0))], fx=44, fy=64),
                OUTLINE, 3.0)
    rounded_rect(ctx, 24, 57, 64, 16, 8)
    ctx.set_source(linear(0, 57, 0, 73, [(0, (1, 1, 1, 0.7)), (1, (1, 1, 1, 0.05))]))
    ctx.fill()
    circle(ctx, 56, 76, 7)
    ctx.move_to(52.5, 78)
    ctx.line_to(50.5, 96)
    ctx.line_to(61.5, 96)
    ctx.line_to(59.5, 78)
    ctx.close_path()
    source(ctx, rgb(70, 40, 10))
    ctx.fill()


def draw_map_button(c):
    """A level button: a light glossy disc the map tints with the level's colour."""
    ctx = c.ctx
    cx = cy = 40
    circle(ctx, cx, cy, 37.5)
    fill_stroke(ctx, radial(cx, cy, 4, 38, [(0, rgb(255, 255, 255)), (0.7, rgb(232, 236, 242)),
                                            (1, rgb(170, 178, 192))], fx=32, fy=28), OUTLINE, 3.0)
    circle(ctx, cx, cy, 29.5)
    ctx.set_source(radial(cx, cy, 10, 30, [(0, rgb(250, 250, 252)), (1, rgb(205, 212, 224))], fx=cx, fy=cy + 8))
    ctx.fill_preserve()
    source(ctx, rgb(150, 158, 176))
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.save()
    ellipse(ctx, cx - 3, cy - 17, 22, 11)
    ctx.set_source(linear(0, cy - 28, 0, cy - 6, [(0, (1, 1, 1, 0.95)), (1, (1, 1, 1, 0.0))]))
    ctx.fill()
    ctx.restore()
    sparkle_dot(ctx, cx + 22, cy - 18, 3.2, 0.95)


def draw_map_path(c):
    """A stepping stone of the map's path; the map lays it along the way at 40 % opacity."""
    ctx = c.ctx
    w, h = c.w, c.h
    rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2)
    fill_stroke(ctx, linear(0, 0, 0, h, [(0, rgb(255, 255, 255)), (0.6, rgb(255, 246, 220)),
                                         (1, rgb(236, 214, 170))]), rgb(120, 90, 50), 1.4)
    rounded_rect(ctx, 5, 3, w - 10, h * 0.3, h * 0.15)
    source(ctx, (1, 1, 1, 0.8))
    ctx.fill()


def draw_map_sign(c):
    """The signpost that opens each decade of the map: a wide wooden board on two posts, left bare
    for the land's name and its levels, which the map writes on it."""
    ctx = c.ctx
    w, h = c.w, c.h
    wood = [(0, rgb(200, 136, 70)), (1, rgb(146, 86, 36))]
    for x in (w * 0.3, w * 0.7):
        rounded_rect(ctx, x - 3.5, 40, 7, h - 41, 2)
        fill_stroke(ctx, linear(x - 3.5, 0, x + 3.5, 0, wood), OUTLINE, 1.4)
    rounded_rect(ctx, 3, 3, w - 6, 48, 7)
    fill_stroke(ctx, linear(0, 3, 0, 51, wood), OUTLINE, 2.0)
    rounded_rect(ctx, 7, 7, w - 14, 40, 5)
    fill_stroke(ctx, linear(0, 7, 0, 47, [(0, rgb(120, 70, 30)), (1, rgb(96, 54, 22))]), rgb(230, 170, 100, 0.6), 1.0)
    for x in (10, w - 10):
        for y in (10, 44):
            circle(ctx, x, y, 1.3)
            source(ctx, rgb(240, 210, 150))
            ctx.fill()
    rounded_rect(ctx, 8, 8, w - 16, 8, 4)
    ctx.set_source(linear(0, 8, 0, 16, [(0, (1, 1, 1, 0.25)), (1, (1, 1, 1, 0.0))]))
    ctx.fill()


def draw_lantern(c):
    """The bonus lantern; its flame sits at half the width, 45 % of the height from the bottom."""
    ctx = c.ctx
    w, h = c.w, c.h
    ctx.new_path()
    ctx.arc(w / 2, 6, 4.2, math.pi, 2 * math.pi)
    source(ctx, OUTLINE)
    ctx.set_line_width(2.4)
    ctx.stroke()
    rounded_polygon(ctx, [(w * 0.28, 10), (w * 0.72, 10), (w * 0.8, 15), (w * 0.2, 15)], 1.5)
    fill_stroke(ctx, rgb(200, 60, 40), OUTLINE, 1.4)
    rounded_rect(ctx, w * 0.2, 15, w * 0.6, h - 26, 4)
    fill_stroke(ctx, radial(w / 2, h * 0.55, 1, w * 0.45, [(0, rgb(255, 250, 200)), (0.5, rgb(255, 210, 80)),
                                                          (1, rgb(240, 140, 20))]), OUTLINE, 1.6)
    for x in (w * 0.38, w * 0.62):
        ctx.move_to(x, 15.5)
        ctx.line_to(x, h - 11.5)
    source(ctx, rgb(200, 60, 40, 0.9))
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.new_sub_path()
    fx, fy = w / 2, h * 0.55
    ctx.move_to(fx, fy - 7)
    ctx.curve_to(fx + 4.5, fy - 1, fx + 3.5, fy + 5, fx, fy + 5)
    ctx.curve_to(fx - 3.5, fy + 5, fx - 4.5, fy - 1, fx, fy - 7)
    fill_stroke(ctx, rgb(255, 255, 240), rgb(255, 150, 0), 1.0)
    rounded_polygon(ctx, [(w * 0.2, h - 11), (w * 0.8, h - 11), (w * 0.72, h - 4), (w * 0.28, h - 4)], 1.5)
    fill_stroke(ctx, rgb(200, 60, 40), OUTLINE, 1.4)
    gloss(ctx, w * 0.32, h * 0.4, 2.2, 6, 0.7, 0.1)


def draw_light_glow(c):
    """The lantern's glow; the game anchors it at (0.19, -0.02) so its centre lands on the flame."""
    ctx = c.ctx
    w, h = c.w, c.h
    cx, cy = w * 0.5, h * 0.5
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(radial(cx, cy, 0, min(w, h) * 0.5, [(0, (1, 1, 1, 0.9)), (0.25, (1, 1, 1, 0.55)),
                                                       (0.6, (1, 1, 1, 0.15)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    for i in range(8):
        a = i * math.pi / 4 + 0.2
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a - 0.08) * w * 0.48, cy + math.sin(a - 0.08) * w * 0.48)
        ctx.line_to(cx + math.cos(a + 0.08) * w * 0.48, cy + math.sin(a + 0.08) * w * 0.48)
        ctx.close_path()
    ctx.set_source(radial(cx, cy, 0, w * 0.48, [(0, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0))]))
    ctx.fill()


def draw_smoke(c):
    """A soft puff; the game tints it with the potion's colour."""
    ctx = c.ctx
    for x, y, r, a in ((16, 16, 13, 0.55), (11, 13, 7, 0.5), (21, 12, 7, 0.5), (12, 21, 7, 0.45),
                       (21, 20, 8, 0.45), (16, 16, 6, 0.6)):
        circle(ctx, x, y, r)
        ctx.set_source(radial(x, y, 0, r, [(0, (1, 1, 1, a)), (0.6, (1, 1, 1, a * 0.6)), (1, (1, 1, 1, 0))]))
        ctx.fill()


def draw_orb_dot(c):
    ctx = c.ctx
    circle(ctx, 4, 4, 3.9)
    ctx.set_source(radial(4, 4, 0, 3.9, [(0, (1, 1, 1, 1)), (0.45, (1, 1, 1, 0.9)), (1, (1, 1, 1, 0))]))
    ctx.fill()


def draw_sparkle(c):
    ctx = c.ctx
    circle(ctx, 12, 12, 11.5)
    ctx.set_source(radial(12, 12, 0, 11.5, [(0, (1, 1, 1, 0.7)), (0.3, (1, 1, 1, 0.25)), (1, (1, 1, 1, 0))]))
    ctx.fill()
    star_path(ctx, 12, 12, 11.5, 1.8, 4, 0)
    ctx.set_source(radial(12, 12, 0, 11.5, [(0, (1, 1, 1, 1)), (0.6, (1, 1, 1, 0.85)), (1, (1, 1, 1, 0.2))]))
    ctx.fill()
    star_path(ctx, 12, 12, 6.5, 1.2, 4, math.pi / 4)
    source(ctx, (1, 1, 1, 0.8))
    ctx.fill()


def images():
    return {
        "popup.png": (320, 320, draw_popup),
        "menu.png": (320, 256, draw_menu),
        "big_bubble.png": (20, 20, draw_big_bubble),
        "bubble.png": (12, 12, draw_bubble),
        "smoke.png": (32, 32, draw_smoke),
        "orbDot.png": (8, 8, draw_orb_dot),
        "sparkle.png": (24, 24, draw_sparkle),
        "star.png": (48, 48, draw_star),
        "token.png": (32, 32, draw_token),
        "clock.png": (32, 32, draw_clock),
        "check.png": (28, 28, draw_check),
        "hand.png": (28, 28, draw_hand),
        "blank.png": (256, 128, draw_blank),
        "slider.png": (160, 16, draw_slider),
        "eOrbCenter.png": (28, 28, draw_orb_center),
        "Buttons/close.png": (40, 40, draw_close),
        "Buttons/facebook.png": (32, 32, draw_friends),
        "Buttons/green_button.png": (150, 48, draw_green_button),
        "Buttons/mail.png": (32, 26, draw_mail),
        "Buttons/padlock.png": (112, 112, draw_padlock),
        "Map/map_button.png": (80, 80, draw_map_button),
        "Map/light.png": (40, 56, draw_lantern),
        "Map/path.png": (28, 14, draw_map_path),
        "Map/sign.png": (120, 76, draw_map_sign),
        "Map/light_glow.png": (56, 72, draw_light_glow),
    }
