"""The professor: a friendly potion-lab scientist (white lab coat, fluffy white hair, round glasses,
red bow tie) in the seven poses the menus, bubbles and map show. One parametric figure; each pose
sets the arms, hands, face and props. Canvas 64 x 80 points.

In "start" his right hand (on the viewer's right) grips the neck of the goal icon the level menu
places behind him at the lower right corner.
"""

import math

from art import OUTLINE, circle, ellipse, fill_stroke, gloss, linear, radial, rgb, rounded_polygon, rounded_rect, source, star_path

W, H = 64, 80
SKIN = rgb(255, 212, 170)
SKIN_DARK = rgb(222, 160, 120)
COAT = rgb(250, 252, 255)
COAT_SHADE = rgb(200, 220, 240)
HAIR = rgb(244, 244, 250)
TROUSERS = rgb(50, 60, 110)
BOW = rgb(225, 40, 60)
GOLD = rgb(255, 196, 24)


def _stroke_limb(ctx, pts, width, colour):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    source(ctx, OUTLINE)
    ctx.set_line_width(width + 2.2)
    ctx.stroke()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    source(ctx, colour)
    ctx.set_line_width(width)
    ctx.stroke()


def _hand(ctx, x, y, kind, angle):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    if kind == "palm":
        for fx, fy in ((-2.6, -3.6), (-0.9, -4.6), (0.9, -4.6), (2.6, -3.6)):
            rounded_rect(ctx, fx - 0.9, fy - 1.6, 1.8, 4.4, 0.9)
            fill_stroke(ctx, SKIN, OUTLINE, 0.9)
        rounded_rect(ctx, 3.0, -1.0, 3.6, 1.8, 0.9)
        fill_stroke(ctx, SKIN, OUTLINE, 0.9)
        circle(ctx, 0, 0, 3.6)
        fill_stroke(ctx, SKIN, OUTLINE, 1.0)
    elif kind == "point":
        rounded_rect(ctx, -0.9, -8.2, 2.2, 7, 1.1)
        fill_stroke(ctx, SKIN, OUTLINE, 0.9)
        circle(ctx, 0, 0, 3.4)
        fill_stroke(ctx, SKIN, OUTLINE, 1.0)
    elif kind == "thumb":
        rounded_rect(ctx, -1.2, -8.0, 2.6, 6.5, 1.3)
        fill_stroke(ctx, SKIN, OUTLINE, 0.9)
        rounded_rect(ctx, -3.6, -2.6, 7.2, 6.4, 2.6)
        fill_stroke(ctx, SKIN, OUTLINE, 1.0)
        source(ctx, SKIN_DARK)
        ctx.set_line_width(0.6)
        for fy in (-0.2, 1.6):
            ctx.move_to(-2.6, fy)
            ctx.line_to(2.4, fy)
        ctx.stroke()
    else:
        circle(ctx, 0, 0, 3.5)
        fill_stroke(ctx, SKIN, OUTLINE, 1.0)
    ctx.restore()


def _arm(ctx, shoulder, elbow, hand, kind, angle=0.0):
    _stroke_limb(ctx, [shoulder, elbow, hand], 6.2, COAT)
    # Sleeve cuff.
    dx, dy = hand[0] - elbow[0], hand[1] - elbow[1]
    d = math.hypot(dx, dy) or 1
    cx, cy = hand[0] - dx / d * 2.6, hand[1] - dy / d * 2.6
    circle(ctx, cx, cy, 3.2)
    fill_stroke(ctx, COAT_SHADE, OUTLINE, 0.9)
    _hand(ctx, hand[0], hand[1], kind, angle)


def _legs_and_coat(ctx):
    for x in (24.5, 39.5):
        ellipse(ctx, x, 76.8, 6.2, 2.9)
        fill_stroke(ctx, linear(0, 74, 0, 80, [(0, rgb(150, 90, 50)), (1, rgb(90, 50, 25))]), OUTLINE, 1.2)
    rounded_rect(ctx, 22, 60, 20, 16, 2)
    fill_stroke(ctx, TROUSERS, OUTLINE, 1.2)
    source(ctx, OUTLINE)
    ctx.set_line_width(0.9)
    ctx.move_to(32, 64)
    ctx.line_to(32, 76)
    ctx.stroke()
    coat = [(19, 39), (45, 39), (50, 70), (14, 70)]
    rounded_polygon(ctx, coat, 4)
    fill_stroke(ctx, linear(0, 39, 0, 70, [(0, COAT), (1, COAT_SHADE)]), OUTLINE, 1.4)
    # Shirt, bow tie and lapels.
    ctx.move_to(26.5, 39.5)
    ctx.line_to(37.5, 39.5)
    ctx.line_to(32, 57)
    ctx.close_path()
    fill_stroke(ctx, rgb(170, 215, 255), OUTLINE, 1.0)
    for sign in (-1, 1):
        ctx.move_to(32 + sign * 5.6, 39.5)
        ctx.line_to(32 + sign * 1.2, 57)
        ctx.line_to(32 + sign * 8.5, 46)
        ctx.close_path()
        fill_stroke(ctx, COAT, OUTLINE, 1.0)
    for sign in (-1, 1):
        ctx.move_to(32, 42)
        ctx.line_to(32 + sign * 4.2, 39.6)
        ctx.line_to(32 + sign * 4.2, 44.4)
        ctx.close_path()
        fill_stroke(ctx, BOW, OUTLINE, 0.9)
    circle(ctx, 32, 42, 1.4)
    fill_stroke(ctx, BOW, OUTLINE, 0.8)
    # Breast pocket with two coloured pens, and buttons.
    rounded_rect(ctx, 38.5, 49, 6.5, 5, 1)
    fill_stroke(ctx, COAT_SHADE, OUTLINE, 0.9)
    for x, col in ((40.2, rgb(40, 130, 255)), (43.0, rgb(240, 60, 60))):
        rounded_rect(ctx, x - 0.7, 45.6, 1.4, 4, 0.6)
        fill_stroke(ctx, col, OUTLINE, 0.6)
    for y in (60, 65):
        circle(ctx, 33.6, y, 0.9)
        source(ctx, rgb(120, 150, 190))
        ctx.fill()


def _head(ctx, face, tilt=0.0):
    ctx.save()
    ctx.translate(32, 26)
    ctx.rotate(tilt)
    ctx.translate(-32, -26)
    # Hair behind: fluffy white clouds on both sides.
    for x, y, r in ((18.5, 19, 5.5), (16.5, 26, 5.2), (19.5, 32, 4.2), (21, 13.5, 4.6), (45.5, 19, 5.5),
                    (47.5, 26, 5.2), (44.5, 32, 4.2), (43, 13.5, 4.6), (32, 10.2, 3.5), (26.5, 11, 3.4), (37.5, 11, 3.4)):
        circle(ctx, x, y, r)
        fill_stroke(ctx, HAIR, OUTLINE, 1.4)
    for x, y, r in ((18.5, 19, 5.5), (16.5, 26, 5.2), (19.5, 32, 4.2), (21, 13.5, 4.6), (45.5, 19, 5.5),
                    (47.5, 26, 5.2), (44.5, 32, 4.2), (43, 13.5, 4.6), (32, 10.2, 3.5), (26.5, 11, 3.4), (37.5, 11, 3.4)):
        circle(ctx, x, y, r - 0.7)
        source(ctx, HAIR)
        ctx.fill()
    # Face.
    ellipse(ctx, 32, 25, 12.2, 12.8)
    fill_stroke(ctx, radial(32, 25, 2, 14, [(0, SKIN), (1, rgb(246, 190, 150))], fx=28, fy=20), OUTLINE, 1.4)
    for x in (19.8, 44.2):
        ellipse(ctx, x, 27, 2.2, 3)
        fill_stroke(ctx, SKIN, OUTLINE, 1.0)
    gloss(ctx, 27, 15.5, 4, 2, 0.6, -0.3)
    # A few front curls over the forehead.
    for x, y in ((28, 13.4), (32, 12.6), (36, 13.4)):
        circle(ctx, x, y, 2.2)
        fill_stroke(ctx, HAIR, OUTLINE, 0.8)
    # Cheeks.
    for x in (23.5, 40.5):
        ellipse(ctx, x, 30, 2.6, 1.5)
        source(ctx, rgb(255, 130, 140, 0.55))
        ctx.fill()
    _eyes(ctx, face)
    # Glasses.
    for x in (27, 37):
        circle(ctx, x, 24.2, 4.6)
        source(ctx, rgb(200, 235, 255, 0.35))
        ctx.fill_preserve()
        source(ctx, rgb(40, 40, 70))
        ctx.set_line_width(1.3)
        ctx.stroke()
        gloss(ctx, x - 1.6, 22.4, 1.4, 0.8, 0.8, -0.6)
    ctx.move_to(31.4, 23.8)
    ctx.curve_to(31.8, 22.8, 32.2, 22.8, 32.6, 23.8)
    ctx.stroke()
    _brows(ctx, face)
    # Nose, moustache and mouth.
    ellipse(ctx, 32, 29, 2.2, 1.9)
    fill_stroke(ctx, rgb(250, 170, 140), OUTLINE, 0.9)
    _mouth(ctx, face)
    for sign in (-1, 1):
        ellipse(ctx, 32 + sign * 2.8, 31.9, 3.2, 1.7)
        fill_stroke(ctx, HAIR, OUTLINE, 0.9)
    if face == "crying":
        _tears(ctx)
    ctx.restore()


def _eyes(ctx, face):
    source(ctx, rgb(30, 30, 50))
    for x in (27, 37):
        if face in ("happy", "award") or (face == "wink" and x == 37):
            ctx.new_path()
            ctx.arc(x, 25.2, 1.8, math.pi * 1.1, math.pi * 1.9)
            ctx.set_line_width(1.1)
            ctx.stroke()
        elif face == "crying":
            ctx.new_path()
            ctx.arc(x, 23.6, 1.8, math.pi * 0.15, math.pi * 0.85)
            ctx.set_line_width(1.1)
            ctx.stroke()
        else:
            ellipse(ctx, x, 24.4, 1.2, 1.6)
            ctx.fill()
            circle(ctx, x - 0.4, 23.8, 0.45)
            source(ctx, (1, 1, 1, 1))
            ctx.fill()
            source(ctx, rgb(30, 30, 50))


def _brows(ctx, face):
    lift = {"worried": (2.0, -1.2), "crying": (2.4, -1.4), "award": (-0.8, -0.8)}.get(face, (0.0, 0.0))
    for sign, x in ((-1, 27), (1, 37)):
        inner, outer = lift
        ctx.move_to(x - sign * 3.2, 18.2 - inner * 0.5)
        ctx.line_to(x + sign * 3.2, 18.4 + inner * 0.5 + outer)
        source(ctx, OUTLINE)
        ctx.set_line_width(2.6)
        ctx.stroke_preserve()
        source(ctx, HAIR)
        ctx.set_line_width(1.5)
        ctx.stroke()


def _mouth(ctx, face):
    if face in ("happy", "award", "wink"):
        ctx.new_path()
        ctx.move_to(28.4, 33.2)
        ctx.curve_to(29.5, 38.2, 34.5, 38.2, 35.6, 33.2)
        ctx.close_path()
        fill_stroke(ctx, rgb(150, 30, 40), OUTLINE, 0.9)
        ellipse(ctx, 32, 36.0, 1.8, 0.9)
        source(ctx, rgb(255, 120, 130))
        ctx.fill()
    elif face == "worried":
        ellipse(ctx, 32, 35, 1.8, 2.0)
        fill_stroke(ctx, rgb(150, 30, 40), OUTLINE, 0.9)
    elif face == "crying":
        ctx.new_path()
        ctx.move_to(28.8, 36.6)
        ctx.curve_to(30, 33.4, 34, 33.4, 35.2, 36.6)
        source(ctx, OUTLINE)
        ctx.set_line_width(1.3)
        ctx.stroke()
    else:
        ctx.new_path()
        ctx.move_to(29.2, 34)
        ctx.curve_to(30.5, 36.4, 33.5, 36.4, 34.8, 34)
        source(ctx, OUTLINE)
        ctx.set_line_width(1.2)
        ctx.stroke()


def _tears(ctx):
    for x, d in ((24.5, -1), (39.5, 1)):
        ctx.new_path()
        ctx.move_to(x, 27)
        ctx.curve_to(x + d * 0.6, 31, x + d * 1.4, 34, x + d * 1.2, 38)
        source(ctx, rgb(110, 200, 255, 0.9))
        ctx.set_line_width(1.6)
        ctx.stroke()
        ctx.new_sub_path()
        bx, by = x + d * 1.2, 39.5
        ctx.move_to(bx, by - 2.8)
        ctx.curve_to(bx + 1.8, by, bx + 1.4, by + 1.6, bx, by + 1.6)
        ctx.curve_to(bx - 1.4, by + 1.6, bx - 1.8, by, bx, by - 2.8)
        fill_stroke(ctx, rgb(120, 210, 255), OUTLINE, 0.7)


def _trophy(ctx, x, y):
    ctx.move_to(x - 6, y - 9)
    ctx.line_to(x + 6, y - 9)
    ctx.curve_to(x + 6, y - 2, x + 3, y + 1, x, y + 1)
    ctx.curve_to(x - 3, y + 1, x - 6, y - 2, x - 6, y - 9)
    ctx.close_path()
    for sign in (-1, 1):
        ctx.new_sub_path()
        ctx.arc(x + sign * 6.2, y - 6, 2.4, 0, 2 * math.pi)
    ctx.set_fill_rule(0)
    grad = linear(x - 6, 0, x + 6, 0, [(0, rgb(230, 140, 0)), (0.4, rgb(255, 240, 140)), (1, rgb(220, 130, 0))])
    fill_stroke(ctx, grad, OUTLINE, 1.1)
    rounded_rect(ctx, x - 1.2, y + 0.5, 2.4, 3.6, 0.6)
    fill_stroke(ctx, GOLD, OUTLINE, 0.9)
    rounded_rect(ctx, x - 4.4, y + 3.8, 8.8, 2.8, 1)
    fill_stroke(ctx, rgb(140, 80, 40), OUTLINE, 1.0)
    star_path(ctx, x, y - 4.8, 2.6, 1.1)
    source(ctx, (1, 1, 1, 0.9))
    ctx.fill()


def _pointer_stick(ctx, hand, tip):
    ctx.move_to(*hand)
    ctx.line_to(*tip)
    source(ctx, OUTLINE)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ctx.move_to(*hand)
    ctx.line_to(*tip)
    source(ctx, rgb(190, 120, 60))
    ctx.set_line_width(1.4)
    ctx.stroke()
    circle(ctx, tip[0], tip[1], 1.6)
    fill_stroke(ctx, rgb(240, 60, 60), OUTLINE, 0.8)


L_SHOULDER, R_SHOULDER = (20.5, 43), (43.5, 43)

POSES = {
    # face, left arm (elbow, hand, kind, angle), right arm, extras, body tilt
    "start": ("happy", ((12, 38), (9.5, 27), "palm", -0.2), ((49, 50), (50.5, 58.5), "fist", 0), None, 0.0),
    "award": ("award", ((11, 44), (9, 34), "fist", 0), ((52, 36), (52.5, 22), "fist", 0), "trophy", 0.0),
    "stop": ("worried", ((11, 40), (9, 30), "palm", -0.15), ((53, 40), (55, 30), "palm", 0.15), None, 0.0),
    "pointer": ("happy", ((12, 50), (19, 56), "fist", 0), ((52, 40), (55.5, 32), "fist", 0), "stick", 0.0),
    "share": ("wink", ((14, 54), (18, 60), "fist", 0), ((53, 44), (53.5, 34), "thumb", 0), None, 0.0),
    "crying": ("crying", ((16, 54), (20, 62), "fist", 0), ((48, 54), (44, 62), "fist", 0), None, 0.08),
    "leaning": ("happy", ((11, 50), (17, 57), "fist", 0), ((52, 46), (54, 37), "palm", 0.4), None, 0.0),
}


def draw_pose(c, pose):
    face, left, right, extra, tilt = POSES[pose]
    ctx = c.ctx
    if pose == "leaning":
        # Leaning towards the level button at his side, weight on one foot.
        ctx.translate(28, 79)
        ctx.rotate(0.1)
        ctx.scale(0.92, 0.92)
        ctx.translate(-32, -79)
    if extra == "stick":
        _pointer_stick(ctx, right[1], (62, 8))
    _legs_and_coat(ctx)
    _arm(ctx, L_SHOULDER, left[0], left[1], left[2], left[3])
    if extra == "trophy":
        _trophy(ctx, right[1][0], right[1][1] - 8)
    _arm(ctx, R_SHOULDER, right[0], right[1], right[2], right[3])
    _head(ctx, face, tilt)


def images():
    return {f"Professor/professor_{p}.png": (W, H, lambda c, p=p: draw_pose(c, p)) for p in POSES}
