/*
 * Builds the 2D maps for moving, turning, scaling and shearing, and combines, inverts and applies
 * them; each result lists its numbers in the order a, b, c, d, tx, ty, so the first pair is where
 * the x axis goes and the second where the y axis goes.
 */
#include "engine/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

AffineTransform AffineTransform::translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    // The matrix below turns counterclockwise for a positive angle, hence the minus: 90 degrees
    // gives cosine 0 and sine -1, which takes (1, 0) to (0, -1).
    const float angle = -radians(degrees);
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}

AffineTransform AffineTransform::skewing(float skewXDegrees, float skewYDegrees) {
    return {1, std::tan(radians(skewYDegrees)), std::tan(radians(skewXDegrees)), 1, 0, 0};
}

Rect AffineTransform::apply(const Rect& rect) const {
    // A turn or shear can make any corner the outermost one, so all four are mapped.
    const Vec2 corners[] = {apply(Vec2{rect.minX(), rect.minY()}), apply(Vec2{rect.maxX(), rect.minY()}),
                            apply(Vec2{rect.minX(), rect.maxY()}), apply(Vec2{rect.maxX(), rect.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::operator*(const AffineTransform& first) const {
    // Order matters: translation(10, 0) * scaling(2, 2) takes x = 1 to 12, the reverse product
    // takes it to 22.
    return {a * first.a + c * first.b, b * first.a + d * first.b,        a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    if (!isInvertible()) {
        // A node scaled to zero has no inverse; map everything to its origin instead of dividing by zero,
        // so a drag over it moves nothing. Hit tests ask isInvertible first.
        return {0, 0, 0, 0, 0, 0};
    }
    const float determinant = a * d - b * c;
    const float k = 1.0f / determinant;
    // The offset is undone through the inverted axes: scaling by 2 with tx = 6 inverts to a = 0.5,
    // tx = -3, so 10 goes back to 2.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}
