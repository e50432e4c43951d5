#include "analysis/direction_cone.h"

#include <cmath>

namespace gallopex::chance_detail {

namespace {

// Kahan's difference of products: the rounding error of c * d is carried exactly by the
// fused multiply-add, so the result is within two units of the last place of the true
// value, and 0 exactly when the true value is 0. Its sign is therefore the true sign.
int exact_sign(double a, double b, double c, double d) {
    const double cd = c * d;
    const double error = std::fma(-c, d, cd);
    const double difference = std::fma(a, b, -cd) + error;
    return (difference > 0) - (difference < 0);
}

int sign_of_dot(Plane a, Plane b) {
    return exact_sign(a.x, b.x, -a.y, b.y);
}

int sign_of_cross(Plane a, Plane b) {
    return exact_sign(a.x, b.y, a.y, b.x);
}

Plane turned_left(Plane v) {
    return Plane{-v.y, v.x};
}

Plane reversed(Plane v) {
    return Plane{-v.x, -v.y};
}

} // namespace

int sign_of_difference_of_products(double a, double b, double c, double d) {
    return exact_sign(a, b, c, d);
}

void DirectionCone::add(Plane v) {
    if (v.x == 0 && v.y == 0)
        return;
    switch (shape_) {
    case Shape::Plane:
        shape_ = Shape::HalfPlane;
        first_ = v;
        return;
    case Shape::HalfPlane: {
        const int across = sign_of_cross(first_, v);
        if (across == 0) {
            if (sign_of_dot(first_, v) < 0) {
                shape_ = Shape::Line;
                first_ = turned_left(first_);
            }
            return;
        }
        // Both normals keep d . n >= 0: the wedge between the edge of each half-plane
        // that lies inside the other.
        const Plane edge_of_first =
            across > 0 ? turned_left(first_) : reversed(turned_left(first_));
        const Plane edge_of_v = across > 0 ? reversed(turned_left(v)) : turned_left(v);
        shape_ = Shape::Wedge;
        if (sign_of_cross(edge_of_first, edge_of_v) > 0) {
            first_ = edge_of_first;
            second_ = edge_of_v;
        } else {
            first_ = edge_of_v;
            second_ = edge_of_first;
        }
        return;
    }
    case Shape::Line: {
        const int along = sign_of_dot(first_, v);
        if (along != 0) {
            shape_ = Shape::Ray;
            if (along < 0)
                first_ = reversed(first_);
        }
        return;
    }
    case Shape::Wedge: {
        const int at_first = sign_of_dot(first_, v);
        const int at_second = sign_of_dot(second_, v);
        if (at_first >= 0 && at_second >= 0)
            return;
        if (at_first < 0 && at_second < 0) {
            shape_ = Shape::Origin;
            return;
        }
        // One edge survives; the new edge is where d . v = 0 inside the wedge.
        Plane edge = turned_left(v);
        if (at_first >= 0) {
            if (at_first == 0) {
                shape_ = Shape::Ray;
                return;
            }
            if (sign_of_cross(first_, edge) < 0)
                edge = reversed(edge);
            second_ = edge;
        } else {
            if (at_second == 0) {
                shape_ = Shape::Ray;
                first_ = second_;
                return;
            }
            if (sign_of_cross(edge, second_) < 0)
                edge = reversed(edge);
            first_ = edge;
        }
        return;
    }
    case Shape::Ray:
        if (sign_of_dot(first_, v) < 0)
            shape_ = Shape::Origin;
        return;
    case Shape::Origin:
        return;
    }
}

} // namespace gallopex::chance_detail
