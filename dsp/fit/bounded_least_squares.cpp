/*
 * Fits parameters within box bounds so that a model's values come close to wanted ones, by damped
 * least squares (Levenberg-Marquardt) with numerical derivatives. Run clamps the start into the
 * bounds and repeats StepFrom until it reports no useful progress or the iteration limit is
 * reached. Each step calls Differentiate, which fills the gradient and normal matrix that
 * FreeParameters and SolveDamped then read, so it has to run first at every new point. The damping
 * carries over from one step to the next.
 */
#include "dsp/fit/bounded_least_squares.h"

#include <algorithm>
#include <cmath>

namespace velmora::fit {
namespace {

// A row-major square matrix of the normal equations.
struct Square {
    size_t size;
    std::vector<double> values;
    double& operator()(size_t row, size_t column) { return values[row * size + column]; }
    double operator()(size_t row, size_t column) const { return values[row * size + column]; }
};

// Keeps references to the model and the problem, so both must outlive it. The sizes come from
// start and wanted; weight must cover every point, and lower and upper every parameter, because
// they are indexed without a check. Each lower bound must not exceed its upper one, as std::clamp
// requires.
class Solver {
public:
    Solver(const Model& model, const Problem& problem)
        : model_(model), problem_(problem), parameterCount_(problem.start.size()), pointCount_(problem.wanted.size())
    {
    }

    Solution Run();

private:
    double Evaluate(const std::vector<double>& parameters, std::vector<double>& values);
    void Differentiate(const std::vector<double>& parameters, const std::vector<double>& values);
    bool StepFrom(std::vector<double>& parameters, std::vector<double>& values, double& cost);
    std::vector<size_t> FreeParameters(const std::vector<double>& parameters) const;
    bool SolveDamped(const std::vector<size_t>& free, std::vector<double>& step) const;

    const Model& model_;
    const Problem& problem_;
    size_t parameterCount_;
    size_t pointCount_;
    int modelCalls_ = 0;
    double damping_ = 1e-3;
    std::vector<double> jacobian_;  // point-major: jacobian_[j * parameterCount_ + i]
    // The factor 2 of the true derivative is left out here and in normal_ alike, so it cancels
    // when the step is solved.
    std::vector<double> gradient_;  // half the cost's gradient
    Square normal_{0, {}};
};

// Weighted squared errors plus the ridge penalty on the parameters. One point with value 3, wanted
// 1 and weight 2, and one parameter 2 with ridge 0.1, cost 2 * 4 + 0.1 * 4 = 8.4.
double Solver::Evaluate(const std::vector<double>& parameters, std::vector<double>& values)
{
    values.assign(pointCount_, 0.0);
    model_(parameters, values);
    ++modelCalls_;
    double cost = 0.0;
    for (size_t j = 0; j < pointCount_; ++j) {
        const double error = values[j] - problem_.wanted[j];
        cost += problem_.weight[j] * error * error;
    }
    for (double x : parameters)
        cost += problem_.ridge * x * x;
    return cost;
}

// Forward differences, stepping inwards from a parameter at its upper bound.
void Solver::Differentiate(const std::vector<double>& parameters, const std::vector<double>& values)
{
    // values must be the model's output at these same parameters. It serves as the base of every
    // difference, so the derivatives take one model call per parameter.
    jacobian_.assign(pointCount_ * parameterCount_, 0.0);
    std::vector<double> moved = parameters;
    std::vector<double> movedValues;
    for (size_t i = 0; i < parameterCount_; ++i) {
        double step = problem_.stepForDerivative;
        // With an upper bound of 1, a parameter at 1 and a step of 0.01, the model runs at 0.99
        // and the difference is divided by -0.01, which keeps the sign of the slope right.
        if (parameters[i] + step > problem_.upper[i])
            step = -step;
        moved[i] = parameters[i] + step;
        movedValues.assign(pointCount_, 0.0);
        model_(moved, movedValues);
        ++modelCalls_;
        // Restored so that the next difference again varies a single parameter.
        moved[i] = parameters[i];
        for (size_t j = 0; j < pointCount_; ++j)
            jacobian_[j * parameterCount_ + i] = (movedValues[j] - values[j]) / step;
    }
    gradient_.assign(parameterCount_, 0.0);
    normal_ = Square{parameterCount_, std::vector<double>(parameterCount_ * parameterCount_, 0.0)};
    for (size_t j = 0; j < pointCount_; ++j) {
        const double weight = problem_.weight[j];
        if (weight == 0.0)
            continue;
        const double* row = &jacobian_[j * parameterCount_];
        const double error = values[j] - problem_.wanted[j];
        for (size_t a = 0; a < parameterCount_; ++a) {
            gradient_[a] += weight * row[a] * error;
            // Only the lower triangle is summed, as the matrix is symmetric; the loop below
            // mirrors it.
            for (size_t b = 0; b <= a; ++b)
                normal_(a, b) += weight * row[a] * row[b];
        }
    }
    for (size_t a = 0; a < parameterCount_; ++a) {
        // Half the derivative of ridge * x * x is ridge * x, and half its second derivative is
        // ridge.
        gradient_[a] += problem_.ridge * parameters[a];
        normal_(a, a) += problem_.ridge;
        for (size_t b = 0; b < a; ++b)
            normal_(b, a) = normal_(a, b);
    }
}

// A parameter on a bound whose gradient pushes it further out stays there.
std::vector<size_t> Solver::FreeParameters(const std::vector<double>& parameters) const
{
    std::vector<size_t> free;
    for (size_t i = 0; i < parameterCount_; ++i) {
        // The step goes against the gradient, so a positive gradient at the lower bound would push
        // the parameter out of the box. With a gradient of exactly 0 it stays free.
        const bool heldLow = parameters[i] <= problem_.lower[i] && gradient_[i] > 0.0;
        const bool heldHigh = parameters[i] >= problem_.upper[i] && gradient_[i] < 0.0;
        if (!heldLow && !heldHigh)
            free.push_back(i);
    }
    return free;
}

// (N + damping * diag(N)) step = -gradient over the free parameters, by
// Cholesky; false when the damped matrix is not positive definite.
bool Solver::SolveDamped(const std::vector<size_t>& free, std::vector<double>& step) const
{
    const size_t n = free.size();
    Square factor{n, std::vector<double>(n * n, 0.0)};
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
            factor(a, b) = normal_(free[a], free[b]);
    // Damping in proportion to the diagonal suits parameters of different scales: at damping 0.001
    // an entry of 4 becomes 4.004. The floor of 1e-12 still adds something when a parameter has no
    // effect and its entry is 0.
    for (size_t a = 0; a < n; ++a)
        factor(a, a) += damping_ * std::max(factor(a, a), 1e-12);
    // Builds the lower factor L in place, row by row, so each entry uses only finished ones. The
    // entries above the diagonal keep their old matrix values and are not read again.
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = 0; b <= a; ++b) {
            double sum = factor(a, b);
            for (size_t k = 0; k < b; ++k)
                sum -= factor(a, k) * factor(b, k);
            if (a == b) {
                // Written as a negation so that a NaN pivot fails as well.
                if (!(sum > 0.0))
                    return false;
                factor(a, a) = std::sqrt(sum);
            } else {
                factor(a, b) = sum / factor(b, b);
            }
        }
    }
    std::vector<double> y(n);
    // Forward substitution solves L y = -gradient; the loop after it solves the transposed system
    // for the step.
    for (size_t a = 0; a < n; ++a) {
        double sum = -gradient_[free[a]];
        for (size_t k = 0; k < a; ++k)
            sum -= factor(a, k) * y[k];
        y[a] = sum / factor(a, a);
    }
    // The step has full length, and held parameters keep a step of 0.
    step.assign(parameterCount_, 0.0);
    // Testing before decrementing lets the unsigned index run from n - 1 down to 0 without
    // wrapping.
    for (size_t a = n; a-- > 0;) {
        double sum = y[a];
        for (size_t k = a + 1; k < n; ++k)
            sum -= factor(k, a) * step[free[k]];
        step[free[a]] = sum / factor(a, a);
    }
    return true;
}

// One accepted step, raising the damping until the cost falls; false once no
// step lowers it any more.
bool Solver::StepFrom(std::vector<double>& parameters, std::vector<double>& values, double& cost)
{
    Differentiate(parameters, values);
    const std::vector<size_t> free = FreeParameters(parameters);
    if (free.empty())
        return false;
    std::vector<double> step;
    std::vector<double> trial(parameterCount_);
    std::vector<double> trialValues;
    // The derivatives stay valid here, because a rejected trial leaves the point unchanged.
    // Starting from 1e-3, 22 rejections in a row raise the damping to about 1.8e10 and end the
    // loop.
    while (damping_ < 1e10) {
        if (!SolveDamped(free, step)) {
            damping_ *= 10.0;
            continue;
        }
        // Clamping can bend the solved step, so only the cost computed at the clamped point
        // decides whether it is taken.
        for (size_t i = 0; i < parameterCount_; ++i)
            trial[i] = std::clamp(parameters[i] + step[i], problem_.lower[i], problem_.upper[i]);
        const double trialCost = Evaluate(trial, trialValues);
        // A NaN cost fails this comparison and counts as a rejection.
        if (trialCost < cost) {
            const double gain = cost - trialCost;
            parameters = trial;
            values = trialValues;
            cost = trialCost;
            // Less damping lets the next step be longer. The floor keeps a run of successes from
            // shrinking it so far that many rejections would be needed to raise it again.
            damping_ = std::max(damping_ / 3.0, 1e-9);
            // The step has been taken even when this returns false; a relative gain of 1e-12 or
            // less only tells Run to stop.
            return gain > 1e-12 * (cost + 1e-300);
        }
        damping_ *= 4.0;
    }
    return false;
}

// Parameters, values and cost in the solution describe the same point throughout, since StepFrom
// replaces all three together. With an iteration limit of 0 the result is the clamped start.
Solution Solver::Run()
{
    Solution solution;
    solution.parameters.resize(parameterCount_);
    for (size_t i = 0; i < parameterCount_; ++i)
        solution.parameters[i] = std::clamp(problem_.start[i], problem_.lower[i], problem_.upper[i]);
    solution.cost = Evaluate(solution.parameters, solution.values);
    while (solution.iterations < problem_.maxIterations) {
        // Counted before the attempt, so a last iteration that finds no better point is included.
        ++solution.iterations;
        if (!StepFrom(solution.parameters, solution.values, solution.cost))
            break;
    }
    // Derivative runs count too: with 3 parameters, one iteration whose first trial succeeds makes
    // 1 + 3 + 1 = 5 calls.
    solution.modelCalls = modelCalls_;
    return solution;
}

}  // namespace

Solution SolveBoundedLeastSquares(const Model& model, const Problem& problem)
{
    return Solver(model, problem).Run();
}

}  // namespace velmora::fit
