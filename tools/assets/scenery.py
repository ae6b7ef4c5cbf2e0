"""The map's scenery: the far scenery of each land, a cloud, the decorations along the path, and
the shadow and ring of the level buttons.

The far scenery, the cloud, the shadow and the ring are drawn light or white: the map tints them
with each land's colours. The decorations keep their own colours, with one light from the top
left and a soft contact shadow at their foot (their bottom edge), where the map plants them.
"""

import math

from art import OUTLINE, circle, ellipse, fill_stroke, gloss, linear, radial, rgb, rounded_polygon, rounded_rect, shade

FAR_W, FAR_H = 160, 56
SOFT_OUTLINE = rgb(40, 50, 60, 0.55)


# --- far scenery: light silhouettes, brighter at the top, fading into the ground at the foot --


def far_fill(ctx, h):
    fill_stroke(ctx, linear(0, 0, 0, h, [(0, (1, 1, 1, 1)), (0.35, (0.9, 0.9, 0.9, 1)), (0.7, (0.8, 0.8, 0.8, 0.45)),
                                         (0.93, (0.74, 0.74, 0.74, 0.0)), (1, (0.74, 0.74, 0.74, 0.0))]), None, 0)


def wave_outline(ctx, w, h, base, crests):
    """A closed silhouette through (x share, height share) crests, down to the foot."""
    ctx.move_to(0, h)
    points = [(0, base)] + crests + [(1, base)]
    ctx.line_to(0, h - points[0][1] * h)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        mid = (x0 + x1) / 2 * w
        ctx.curve_to(mid, h - y0 * h, mid, h - y1 * h, x1 * w, h - y1 * h)
    ctx.line_to(w, h)
    ctx.close_path()


def draw_far_hills(c):
    wave_outline(c.ctx, c.w, c.h, 0.45, [(0.18, 0.8), (0.42, 0.55), (0.66, 0.9), (0.88, 0.6)])
    far_fill(c.ctx, c.h)


def draw_far_trees(c):
    ctx = c.ctx
    for i in range(14):
        x = 6 + i * 11.4
        top = c.h * (0.15 + 0.25 * ((i * 7) % 5) / 4)
        ctx.move_to(x - 8, c.h)
        ctx.line_to(x - 7, c.h * 0.72)
        ctx.line_to(x, top)
        ctx.line_to(x + 7, c.h * 0.72)
        ctx.line_to(x + 8, c.h)
        ctx.close_path()
    far_fill(ctx, c.h)


def draw_far_waves(c):
    ctx = c.ctx
    wave_outline(ctx, c.w, c.h, 0.3, [(0.1, 0.36), (0.3, 0.28), (0.5, 0.36), (0.7, 0.28), (0.9, 0.36)])
    far_fill(ctx, c.h)
    # Glints on the water.
    for x, y in ((30, 30), (76, 38), (120, 33), (54, 46), (140, 44)):
        rounded_rect(ctx, x, y, 10, 1.6, 0.8)
        fill_stroke(ctx, (1, 1, 1, 0.8), None, 0)


def draw_far_dunes(c):
    wave_outline(c.ctx, c.w, c.h, 0.3, [(0.25, 0.62), (0.5, 0.38), (0.78, 0.7)])
    far_fill(c.ctx, c.h)


def mountain_range(ctx, w, h, peaks):
    ctx.move_to(0, h)
    for x, y in peaks:
        ctx.line_to(x * w, h - y * h)
    ctx.line_to(w, h)
    ctx.close_path()


def draw_far_peaks(c):
    ctx = c.ctx
    peaks = [(0, 0.35), (0.16, 0.9), (0.3, 0.5), (0.5, 0.98), (0.68, 0.45), (0.84, 0.85), (1, 0.4)]
    mountain_range(ctx, c.w, c.h, peaks)
    far_fill(ctx, c.h)
    # Snow caps: pure white tips that the tint hardly touches.
    for x, y in peaks[1::2]:
        px, py = x * c.w, c.h - y * c.h
        ctx.move_to(px, py)
        ctx.line_to(px + 8, py + 9)
        ctx.line_to(px + 3, py + 7)
        ctx.line_to(px - 2, py + 10)
        ctx.line_to(px - 8, py + 9)
        ctx.close_path()
    fill_stroke(ctx, (1, 1, 1, 1), None, 0)


def draw_far_volcano(c):
    ctx = c.ctx
    mountain_range(ctx, c.w, c.h, [(0, 0.3), (0.2, 0.45), (0.42, 0.92), (0.56, 0.92), (0.8, 0.4), (1, 0.3)])
    far_fill(ctx, c.h)
    # The glow of the crater and a trickle of lava.
    ellipse(ctx, c.w * 0.49, c.h * 0.09, 12, 3)
    fill_stroke(ctx, rgb(255, 190, 90), None, 0)
    ctx.move_to(c.w * 0.5, c.h * 0.1)
    ctx.curve_to(c.w * 0.53, c.h * 0.35, c.w * 0.47, c.h * 0.5, c.w * 0.52, c.h * 0.75)
    ctx.set_source_rgba(1, 0.72, 0.36, 0.9)
    ctx.set_line_width(2.2)
    ctx.stroke()


def draw_far_crystals(c):
    ctx = c.ctx
    for i, (x, top, half) in enumerate(((14, 0.55, 7), (34, 0.9, 9), (52, 0.5, 6), (78, 0.75, 9), (100, 0.45, 6),
                                         (120, 0.95, 10), (144, 0.6, 7))):
        y = c.h - top * c.h
        rounded_polygon(ctx, [(x, y), (x + half, y + half * 1.4), (x + half * 0.8, c.h), (x - half * 0.8, c.h),
                              (x - half, y + half * 1.4)], 1.0)
    far_fill(ctx, c.h)


def draw_far_clouds(c):
    ctx = c.ctx
    for x, y, r in ((18, 40, 14), (40, 32, 18), (66, 40, 14), (92, 30, 20), (118, 38, 15), (142, 34, 17)):
        circle(ctx, x, y, r)
    ctx.rectangle(0, 40, c.w, c.h - 40)
    far_fill(ctx, c.h)


def draw_far_towers(c):
    ctx = c.ctx
    for x, width, top in ((10, 14, 0.55), (34, 18, 0.85), (62, 30, 0.5), (98, 16, 0.95), (124, 22, 0.6), (148, 12, 0.7)):
        y = c.h - top * c.h
        ctx.rectangle(x - width / 2, y, width, c.h - y)
        ctx.move_to(x - width / 2 - 2, y)
        ctx.line_to(x, y - width * 0.9)
        ctx.line_to(x + width / 2 + 2, y)
        ctx.close_path()
    far_fill(ctx, c.h)


# --- a cloud, the buttons' shadow and ring -----------------------------------------------------


def draw_cloud(c):
    ctx = c.ctx
    for x, y, r in ((18, 20, 10), (30, 14, 12), (44, 18, 10), (52, 22, 7), (10, 23, 6)):
        circle(ctx, x, y, r)
    rounded_rect(ctx, 6, 18, 52, 10, 5)
    fill_stroke(ctx, linear(0, 2, 0, 30, [(0, (1, 1, 1, 1)), (0.7, (0.95, 0.96, 0.98, 1)), (1, (0.84, 0.86, 0.9, 1))]),
                None, 0)


def draw_button_shadow(c):
    ctx = c.ctx
    ctx.save()
    ctx.translate(c.w / 2, c.h / 2)
    ctx.scale(c.w / 2, c.h / 2)
    circle(ctx, 0, 0, 1)
    ctx.set_source(radial(0, 0, 0, 1, [(0, (0, 0, 0, 0.75)), (0.6, (0, 0, 0, 0.45)), (1, (0, 0, 0, 0))]))
    ctx.fill()
    ctx.restore()


def draw_current_ring(c):
    ctx = c.ctx
    cx, cy = c.w / 2, c.h / 2
    circle(ctx, cx, cy, c.w / 2)
    ctx.set_source(radial(cx, cy, 0, c.w / 2, [(0, (1, 1, 1, 0)), (0.52, (1, 1, 1, 0)), (0.66, (1, 1, 1, 0.95)),
                                               (0.74, (1, 1, 1, 0.8)), (1, (1, 1, 1, 0))]))
    ctx.fill()


# --- decorations along the path ------------------------------------------------------------------


def foot_shadow(ctx, cx, y, rx):
    ellipse(ctx, cx, y, rx, rx * 0.28)
    ctx.set_source(radial(cx, y, 0, rx, [(0, (0, 0, 0, 0.35)), (1, (0, 0, 0, 0))]))
    ctx.fill()


def stem(ctx, start, bend1, bend2, end, colour, width):
    """A curved stalk, trunk or reed."""
    ctx.move_to(*start)
    ctx.curve_to(*bend1, *bend2, *end)
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def leaves(ctx, cx, cy, angles, length, width, light, dark):
    """Long leaves fanning out of one point, lit along their upper edge."""
    for angle in angles:
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(angle)
        ellipse(ctx, length * 0.9, 0, length, width)
        fill_stroke(ctx, linear(0, -width, 0, width, [(0, light), (1, dark)]), SOFT_OUTLINE, 0.7)
        ctx.restore()


def blob(ctx, cx, cy, r, colour):
    """A round shape lit from the top left."""
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, radial(cx, cy, 0, r, [(0, shade(colour, 1.3)), (0.7, colour), (1, shade(colour, 0.7))],
                            fx=cx - r * 0.4, fy=cy - r * 0.45), SOFT_OUTLINE, 0.9)


def trunk(ctx, x, top, bottom, width, colour=rgb(120, 78, 44)):
    rounded_rect(ctx, x - width / 2, top, width, bottom - top, width / 3)
    fill_stroke(ctx, linear(x - width / 2, 0, x + width / 2, 0, [(0, shade(colour, 1.2)), (1, shade(colour, 0.7))]),
                SOFT_OUTLINE, 0.8)


def draw_tree(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 11)
    trunk(ctx, 16, 22, 38, 5)
    for x, y, r in ((10, 18, 8), (22, 18, 8), (16, 11, 10)):
        blob(ctx, x, y, r, rgb(70, 160, 60))
    gloss(ctx, 12, 7, 4, 2, 0.5)


def draw_pine(c, snow=False):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 10)
    trunk(ctx, 16, 30, 38, 4)
    green = rgb(40, 120, 70)
    for top, bottom, half in ((2, 14, 7), (8, 22, 10), (15, 31, 13)):
        rounded_polygon(ctx, [(16, top), (16 + half, bottom), (16 - half, bottom)], 1.5)
        fill_stroke(ctx, linear(16 - half, 0, 16 + half, 0, [(0, shade(green, 1.35)), (1, shade(green, 0.75))]),
                    SOFT_OUTLINE, 0.8)
        if snow:
            rounded_polygon(ctx, [(16, top), (16 + half * 0.55, top + (bottom - top) * 0.5),
                                  (16 - half * 0.55, top + (bottom - top) * 0.5)], 1.2)
            fill_stroke(ctx, rgb(250, 252, 255), None, 0)


def draw_snowpine(c):
    draw_pine(c, snow=True)


def draw_bush(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 27, 13)
    for x, y, r in ((9, 21, 7), (23, 21, 7), (16, 16, 9)):
        blob(ctx, x, y, r, rgb(80, 170, 70))
    for x, y in ((10, 18), (20, 14), (24, 21)):
        circle(ctx, x, y, 1.6)
        fill_stroke(ctx, rgb(230, 60, 80), None, 0)


def draw_flower(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 29, 8)
    stem(ctx, (16, 28), (15, 22), (17, 18), (16, 13), rgb(60, 140, 50), 1.6)
    ellipse(ctx, 20, 22, 4, 1.8)
    fill_stroke(ctx, rgb(80, 170, 60), None, 0)
    for i in range(5):
        a = i * 2 * math.pi / 5 - math.pi / 2
        blob(ctx, 16 + 4.2 * math.cos(a), 11 + 4.2 * math.sin(a), 3.2, rgb(250, 110, 150))
    blob(ctx, 16, 11, 2.4, rgb(255, 220, 60))


def building(ctx, wall, roof, wall_colours, roof_colours):
    """A wall (x, y, width, height) under a pointed roof (apex, right eave, left eave), both lit
    from the left."""
    x, y, w, h = wall
    rounded_rect(ctx, x, y, w, h, 1.2)
    fill_stroke(ctx, linear(x, 0, x + w, 0, [(0, wall_colours[0]), (1, wall_colours[1])]), SOFT_OUTLINE, 0.9)
    rounded_polygon(ctx, roof, 1.2)
    left, right = roof[2][0], roof[1][0]
    fill_stroke(ctx, linear(left, 0, right, 0, [(0, roof_colours[0]), (1, roof_colours[1])]), SOFT_OUTLINE, 0.9)


def draw_house(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 14)
    building(ctx, (5, 18, 22, 19), [(16, 5), (30, 19), (2, 19)], (rgb(250, 236, 200), rgb(210, 186, 150)),
             (rgb(230, 90, 70), rgb(170, 50, 40)))
    rounded_rect(ctx, 13, 27, 6, 10, 1)
    fill_stroke(ctx, rgb(130, 80, 40), None, 0)
    rounded_rect(ctx, 7.5, 22, 4.5, 4.5, 0.8)
    rounded_rect(ctx, 20, 22, 4.5, 4.5, 0.8)
    fill_stroke(ctx, rgb(255, 230, 130), SOFT_OUTLINE, 0.6)


def draw_mushroom(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 29, 9)
    rounded_rect(ctx, 13, 16, 6, 13, 2.5)
    fill_stroke(ctx, rgb(250, 244, 230), SOFT_OUTLINE, 0.8)
    ctx.new_sub_path()
    ctx.arc(16, 17, 11, math.pi, 2 * math.pi)
    ctx.close_path()
    fill_stroke(ctx, radial(16, 17, 0, 11, [(0, rgb(255, 110, 90)), (1, rgb(190, 30, 30))], fx=12, fy=9),
                SOFT_OUTLINE, 0.8)
    for x, y, r in ((11, 13, 1.8), (18, 10, 2.2), (22, 14, 1.5)):
        circle(ctx, x, y, r)
        fill_stroke(ctx, rgb(255, 255, 255), None, 0)


def draw_pond(c):
    ctx = c.ctx
    ellipse(ctx, 20, 18, 18, 8)
    fill_stroke(ctx, rgb(120, 100, 70, 0.6), None, 0)
    ellipse(ctx, 20, 17, 16.5, 6.8)
    fill_stroke(ctx, linear(0, 10, 0, 24, [(0, rgb(120, 200, 250)), (1, rgb(40, 120, 200))]), SOFT_OUTLINE, 0.8)
    for x, y in ((12, 15), (24, 19)):
        rounded_rect(ctx, x, y, 6, 1.2, 0.6)
        fill_stroke(ctx, (1, 1, 1, 0.8), None, 0)
    ellipse(ctx, 30, 16, 3.5, 1.6)
    fill_stroke(ctx, rgb(80, 170, 70), None, 0)


def draw_reeds(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 30, 9)
    for x, lean, top in ((10, -3, 8), (15, 0, 3), (20, 2, 6), (24, 4, 11)):
        stem(ctx, (x, 30), (x, 20), (x + lean, 14), (x + lean, top), rgb(90, 150, 60), 1.6)
    for x, y in ((15, 6), (22, 9)):
        rounded_rect(ctx, x - 1.6, y, 3.2, 7, 1.6)
        fill_stroke(ctx, rgb(130, 80, 40), None, 0)


def draw_rock(c, colour=rgb(150, 150, 156)):
    ctx = c.ctx
    foot_shadow(ctx, 16, 24, 13)
    rounded_polygon(ctx, [(4, 24), (7, 13), (14, 8), (23, 10), (29, 17), (28, 24)], 3)
    fill_stroke(ctx, radial(14, 14, 0, 16, [(0, shade(colour, 1.3)), (1, shade(colour, 0.65))], fx=10, fy=10),
                SOFT_OUTLINE, 0.9)
    gloss(ctx, 12, 12, 4, 2, 0.45)


def draw_lavarock(c):
    draw_rock(c, rgb(80, 66, 64))
    ctx = c.ctx
    ctx.move_to(12, 11)
    ctx.line_to(16, 17)
    ctx.line_to(14, 22)
    ctx.move_to(16, 17)
    ctx.line_to(23, 15)
    ctx.set_source_rgba(1, 0.55, 0.15, 0.95)
    ctx.set_line_width(1.4)
    ctx.stroke()


def draw_cactus(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 9)
    green = rgb(70, 150, 80)
    fill = linear(0, 0, 32, 0, [(0, shade(green, 1.3)), (1, shade(green, 0.7))])
    for x, top, bottom, width in ((16, 6, 38, 8), (8, 14, 25, 5), (24, 11, 22, 5)):
        rounded_rect(ctx, x - width / 2, top, width, bottom - top, width / 2)
        fill_stroke(ctx, fill, SOFT_OUTLINE, 0.8)
    for x, y, w in ((8, 24, 6), (24, 21, 6)):
        rounded_rect(ctx, x - 1, y, w + 1, 4, 2)
        fill_stroke(ctx, fill, None, 0)
    circle(ctx, 16, 6, 2)
    fill_stroke(ctx, rgb(250, 120, 170), None, 0)


def draw_palm(c):
    ctx = c.ctx
    foot_shadow(ctx, 18, 38, 9)
    # The crown low enough that its highest frond stays inside the picture.
    stem(ctx, (18, 38), (19, 30), (14, 24), (16, 17), rgb(140, 96, 56), 3.4)
    leaves(ctx, 16, 17, (-2.7, -2.1, -1.4, -0.8, -0.1), 7.5, 2.6, rgb(100, 190, 80), rgb(40, 120, 50))
    for x, y in ((14, 19), (18, 20)):
        blob(ctx, x, y, 2.2, rgb(140, 90, 40))


def draw_fern(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 29, 12)
    leaves(ctx, 16, 29, (-2.5, -1.9, -1.3, -0.7), 11, 3, rgb(90, 190, 90), rgb(30, 110, 50))


def draw_snowman(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 11)
    white = rgb(250, 252, 255)
    blob(ctx, 16, 29, 9, white)
    blob(ctx, 16, 15, 6.5, white)
    for y in (26, 31):
        circle(ctx, 16, y, 1)
        fill_stroke(ctx, OUTLINE, None, 0)
    rounded_polygon(ctx, [(16, 15), (22, 16.5), (16, 17)], 0.5)
    fill_stroke(ctx, rgb(255, 140, 40), None, 0)
    rounded_rect(ctx, 10, 19.5, 12, 2.6, 1.2)
    fill_stroke(ctx, rgb(220, 50, 60), None, 0)
    rounded_rect(ctx, 11, 5, 10, 5, 1)
    fill_stroke(ctx, rgb(40, 40, 60), None, 0)


def draw_deadtree(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 9)
    ctx.set_source_rgba(*rgb(70, 50, 44))
    for path, width in ((((16, 38), (16, 22), (14, 8)), 3.2), (((16, 24), (22, 16), (26, 12)), 2),
                        (((15, 18), (9, 12), (7, 6)), 1.8), (((22, 16), (23, 10)), 1.4)):
        ctx.move_to(*path[0])
        for point in path[1:]:
            ctx.line_to(*point)
        ctx.set_line_width(width)
        ctx.stroke()


def draw_crystal(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 33, 11)
    for x, top, half, colour in ((10, 14, 4, rgb(200, 130, 255)), (22, 16, 4, rgb(120, 200, 255)),
                                 (16, 4, 5.5, rgb(170, 110, 250))):
        rounded_polygon(ctx, [(x, top), (x + half, top + half * 1.5), (x + half * 0.8, 33), (x - half * 0.8, 33),
                              (x - half, top + half * 1.5)], 0.8)
        fill_stroke(ctx, linear(x - half, 0, x + half, 0, [(0, shade(colour, 1.4)), (0.5, colour),
                                                             (1, shade(colour, 0.6))]), SOFT_OUTLINE, 0.8)
    gloss(ctx, 14, 12, 1.5, 4, 0.8, 0.2)


def draw_tower(c):
    ctx = c.ctx
    foot_shadow(ctx, 16, 37, 11)
    building(ctx, (9, 14, 14, 23), [(16, 1), (25, 15), (7, 15)], (rgb(220, 220, 230), rgb(150, 150, 170)),
             (rgb(110, 120, 230), rgb(60, 60, 170)))
    rounded_rect(ctx, 14, 20, 4, 6, 2)
    fill_stroke(ctx, rgb(80, 70, 90), None, 0)
    rounded_rect(ctx, 13, 30, 6, 7, 2.5)
    fill_stroke(ctx, rgb(120, 80, 50), None, 0)


FAR = {
    "far_hills": draw_far_hills, "far_trees": draw_far_trees, "far_waves": draw_far_waves,
    "far_dunes": draw_far_dunes, "far_peaks": draw_far_peaks, "far_volcano": draw_far_volcano,
    "far_crystals": draw_far_crystals, "far_clouds": draw_far_clouds, "far_towers": draw_far_towers,
}

# Decorations by name: (width, height, drawing), their foot at the bottom edge.
DECORATIONS = {
    "tree": (32, 40, draw_tree), "pine": (32, 40, draw_pine), "snowpine": (32, 40, draw_snowpine),
    "bush": (32, 30, draw_bush), "flower": (32, 30, draw_flower), "house": (32, 40, draw_house),
    "mushroom": (32, 30, draw_mushroom), "pond": (40, 28, draw_pond), "reeds": (32, 32, draw_reeds),
    "rock": (32, 26, draw_rock), "lavarock": (32, 26, draw_lavarock), "cactus": (32, 40, draw_cactus),
    "palm": (32, 40, draw_palm), "fern": (32, 30, draw_fern), "snowman": (32, 40, draw_snowman),
    "deadtree": (32, 40, draw_deadtree), "crystal": (32, 34, draw_crystal), "tower": (32, 40, draw_tower),
}


def images():
    table = {"Map/Scenery/%s.png" % name: (FAR_W, FAR_H, draw) for name, draw in FAR.items()}
    table.update({"Map/Scenery/%s.png" % name: drawing for name, drawing in DECORATIONS.items()})
    table["Map/Scenery/cloud.png"] = (64, 32, draw_cloud)
    table["Map/button_shadow.png"] = (48, 20, draw_button_shadow)
    table["Map/current_ring.png"] = (64, 64, draw_current_ring)
    return table
