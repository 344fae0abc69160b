#pragma once

// Weighted least squares over a box: the parameters x (lower <= x <= upper)
// that minimise  sum_j weight_j * (model(x)_j - wanted_j)^2 + ridge * |x|^2
// for a smooth model of a few dozen parameters, by Levenberg-Marquardt steps
// on a forward-difference Jacobian, with the parameters that sit on a bound
// and are pushed outwards held there. Deterministic: the same inputs give the
// same result bit for bit.

#include <cstddef>
#include <functional>
#include <vector>

namespace velmora::fit {

// Writes model(parameters) into values, which comes sized to the points.
using Model = std::function<void(const std::vector<double>& parameters, std::vector<double>& values)>;

struct Problem {
    std::vector<double> wanted;  // one a point
    std::vector<double> weight;  // one a point, >= 0
    std::vector<double> lower;   // one a parameter
    std::vector<double> upper;   // one a parameter
    std::vector<double> start;   // one a parameter, clamped into the box first
    // Keeps parameters that the model barely sees near 0 instead of letting
    // them drift to a bound.
    double ridge = 0.0;
    double stepForDerivative = 0.05;
    int maxIterations = 40;
};

struct Solution {
    std::vector<double> parameters;
    std::vector<double> values;  // model(parameters)
    double cost = 0.0;
    int iterations = 0;
    int modelCalls = 0;
};

Solution SolveBoundedLeastSquares(const Model& model, const Problem& problem);

}  // namespace velmora::fit
