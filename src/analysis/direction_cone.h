// Whether a two-parameter conditional logit has a finite best fit, decided exactly from the
// data before any fitting.
//
// In a race won by runner w, each other runner j gives the vector v = f(w) - f(j) of the
// differences in what the model looks at (rating / 100 and ln q). Moving the parameters in
// a direction d raises that race's likelihood for ever when d . v >= 0 for all its
// runners. So the likelihood has one finite highest point exactly when no direction d other
// than 0 keeps d . v >= 0 for every v of every race; when some d does, the fit either runs
// off to infinity (some d . v > 0) or is flat along d (all d . v = 0).
//
// The directions that keep every d . v >= 0 form a cone, narrowed vector by vector. Its
// edges are always some vector turned a right angle, and every test is the sign of a
// difference of two products of the data's own numbers, worked out exactly; so a rating or
// a price that is the same for two runners is told apart from one that differs slightly.
#pragma once

namespace gallopex::chance_detail {

struct Plane {
    double x = 0;
    double y = 0;
};

class DirectionCone {
public:
    enum class Shape {
        Plane,     // no vector yet other than 0: every direction keeps the races' likelihood
        HalfPlane, // all vectors point one way
        Line,      // all vectors lie on one line through 0, pointing both ways along it
        Wedge,     // the directions between two edges, less than half a turn apart
        Ray,       // one direction
        Origin,    // no direction but 0: the fit is finite
    };

    void add(Plane v);

    Shape shape() const { return shape_; }
    // Along the line (Shape::Line): a direction every vector is at right angles to.
    Plane line_direction() const { return first_; }

private:
    Shape shape_ = Shape::Plane;
    // HalfPlane: the normal; Line: its direction; Wedge: the edge the other lies a quarter
    // to a half turn anticlockwise of; Ray: the ray.
    Plane first_;
    Plane second_; // Wedge: the other edge
};

// The exact sign (-1, 0, 1) of a * b - c * d.
int sign_of_difference_of_products(double a, double b, double c, double d);

} // namespace gallopex::chance_detail
