"""The friends' screens: the rows of the message list and the friend picker, their tick box with
its ticked look, and the toast that confirms a sent token or request.

The row and the toast are stretched by the game to their width, so their ends are kept round by
drawing them at about the shape they are shown at.
"""

from art import OUTLINE, fill_stroke, gloss, linear, rgb, rounded_rect, source

FRAME = rgb(40, 90, 170)


def draw_row(c):
    """A rounded row in the panel's light glass: a soft drop below, a lighter top edge."""
    ctx = c.ctx
    w, h = c.w, c.h
    rounded_rect(ctx, 2, 4, w - 4, h - 5, 14)
    source(ctx, rgb(20, 50, 110, 0.25))
    ctx.fill()
    rounded_rect(ctx, 2, 1.5, w - 4, h - 5, 14)
    fill_stroke(ctx, linear(0, 0, 0, h, [(0, rgb(255, 255, 255)), (1, rgb(214, 234, 252))]), FRAME, 1.5)
    rounded_rect(ctx, 5, 4, w - 10, h * 0.36, 10)
    ctx.set_source(linear(0, 4, 0, 4 + h * 0.36, [(0, (1, 1, 1, 0.9)), (1, (1, 1, 1, 0))]))
    ctx.fill()


def box(ctx, fill):
    """The tick box: a rounded square, shaded inside as if pressed into the row."""
    rounded_rect(ctx, 2, 2, 28, 28, 7)
    fill_stroke(ctx, fill, FRAME, 2.0)
    rounded_rect(ctx, 4, 4, 24, 9, 5)
    ctx.set_source(linear(0, 4, 0, 13, [(0, (0.1, 0.2, 0.4, 0.22)), (1, (0.1, 0.2, 0.4, 0))]))
    ctx.fill()


def draw_tick_box(c):
    box(c.ctx, linear(0, 2, 0, 30, [(0, rgb(236, 244, 252)), (1, rgb(255, 255, 255))]))


def draw_tick_box_ticked(c):
    """The box filled green with a white tick that reaches over its top right corner."""
    ctx = c.ctx
    box(ctx, linear(0, 2, 0, 30, [(0, rgb(110, 220, 90)), (1, rgb(30, 150, 50))]))
    gloss(ctx, 11, 8, 7, 3, 0.6, -0.3)
    pts = [(8.5, 16.5), (14, 22.5), (26.5, 6.5)]
    for width, colour in ((6.5, OUTLINE), (4.0, rgb(255, 255, 255))):
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        ctx.line_to(*pts[2])
        source(ctx, colour)
        ctx.set_line_width(width)
        ctx.stroke()


def draw_toast(c):
    """A deep blue pill with a light rim, for one line of white text."""
    ctx = c.ctx
    w, h = c.w, c.h
    rounded_rect(ctx, 2, 4, w - 4, h - 5, (h - 5) / 2)
    source(ctx, rgb(0, 0, 0, 0.3))
    ctx.fill()
    rounded_rect(ctx, 2, 1.5, w - 4, h - 5, (h - 5) / 2)
    fill_stroke(ctx, linear(0, 0, 0, h, [(0, rgb(40, 110, 200)), (1, rgb(10, 50, 120))]),
                rgb(190, 225, 255), 2.0)
    rounded_rect(ctx, 10, 4, w - 20, h * 0.34, h * 0.17)
    ctx.set_source(linear(0, 4, 0, 4 + h * 0.34, [(0, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))]))
    ctx.fill()


def images():
    return {
        "Social/row.png": (260, 50, draw_row),
        "Social/tick_box.png": (32, 32, draw_tick_box),
        "Social/tick_box_ticked.png": (32, 32, draw_tick_box_ticked),
        "Social/toast.png": (220, 44, draw_toast),
    }
