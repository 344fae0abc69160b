/*
 * Checks the bounded solver on small models whose optimum is known beforehand. Each test builds a
 * Problem, mostly through BoxProblem, adjusts the fields it cares about and passes it with a
 * callable that fills values from parameters. Linear models cover exact recovery, bounds and the
 * ridge; two nonlinear ones cover convergence and repeatability.
 */
#include "dsp/fit/bounded_least_squares.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace velmora::fit {
namespace {

// values = A x for a fixed matrix, point-major.
struct LinearModel {
    size_t points;
    size_t parameters;
    // Row j holds the factors of point j, so entry (j, i) is at j * parameters + i.
    std::vector<double> matrix;
    void operator()(const std::vector<double>& x, std::vector<double>& values) const
    {
        for (size_t j = 0; j < points; ++j) {
            double sum = 0.0;
            for (size_t i = 0; i < parameters; ++i)
                sum += matrix[j * parameters + i] * x[i];
            values[j] = sum;
        }
    }
};

// Gives every parameter the range -limit..limit, every point weight 1 and a start at zero. The
// derivative step and the ridge keep their defaults unless a test sets them.
Problem BoxProblem(const std::vector<double>& wanted, size_t parameters, double limit)
{
    Problem problem;
    problem.wanted = wanted;
    problem.weight.assign(wanted.size(), 1.0);
    problem.lower.assign(parameters, -limit);
    problem.upper.assign(parameters, limit);
    problem.start.assign(parameters, 0.0);
    return problem;
}

TEST(BoundedLeastSquares, RecoversTheParametersOfAnExactLinearModel)
{
    // The fixed seed makes the matrix and the truth the same in every run.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    LinearModel model{60, 12, {}};
    for (size_t k = 0; k < model.points * model.parameters; ++k)
        model.matrix.push_back(uniform(random));
    std::vector<double> truth(model.parameters);
    // The truth stays within ±5, far inside the ±18 box, so no bound can shift the optimum.
    for (double& x : truth)
        x = 5.0 * uniform(random);
    std::vector<double> wanted(model.points);
    model(truth, wanted);

    const Solution solution = SolveBoundedLeastSquares(model, BoxProblem(wanted, model.parameters, 18.0));
    // A linear model is solved by the first undamped step up to rounding and
    // the small starting damping, which later steps remove.
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_NEAR(solution.parameters[i], truth[i], 1e-7) << "parameter " << i;
    EXPECT_LT(solution.cost, 1e-12);
}

TEST(BoundedLeastSquares, ParametersPushedOutwardsStopAtTheirBound)
{
    // Independent parameters: the bounded optimum is the unbounded one clamped.
    LinearModel model{3, 3, {2, 0, 0, 0, 1, 0, 0, 0, 4}};
    const std::vector<double> wanted = {60.0, -3.0, -100.0};
    const Solution solution = SolveBoundedLeastSquares(model, BoxProblem(wanted, 3, 18.0));
    // Unbounded, the parameters would be 60/2 = 30, -3 and -100/4 = -25. The clamped ones are
    // compared exactly: the solver must land on the bound, not just near it.
    EXPECT_EQ(solution.parameters[0], 18.0);
    EXPECT_NEAR(solution.parameters[1], -3.0, 1e-9);
    EXPECT_EQ(solution.parameters[2], -18.0);
}

TEST(BoundedLeastSquares, ConvergesOnANonLinearModel)
{
    // y = a * exp(b t) sampled on 0..1.
    const auto model = [](const std::vector<double>& p, std::vector<double>& values) {
        // Dividing by 19 spreads the 20 samples over t = 0..1 with both ends included.
        for (size_t j = 0; j < values.size(); ++j)
            values[j] = p[0] * std::exp(p[1] * static_cast<double>(j) / 19.0);
    };
    std::vector<double> wanted(20);
    model({2.5, -1.5}, wanted);
    Problem problem = BoxProblem(wanted, 2, 10.0);
    // From a = 0 the model would not react to b at all, so the first step would have no slope for
    // it.
    problem.start = {1.0, 0.0};
    problem.stepForDerivative = 1e-6;
    const Solution solution = SolveBoundedLeastSquares(model, problem);
    EXPECT_NEAR(solution.parameters[0], 2.5, 1e-6);
    EXPECT_NEAR(solution.parameters[1], -1.5, 1e-6);
}

TEST(BoundedLeastSquares, RidgeKeepsAParameterTheModelCannotSeeAtZero)
{
    // The second column is all zeros: parameter 1 never reaches the values.
    LinearModel model{2, 2, {1, 0, 1, 0}};
    Problem problem = BoxProblem({3.0, 3.0}, 2, 18.0);
    // Starting at 7 shows that the ridge pulls the parameter back; a solver that left it alone
    // would return 7.
    problem.start = {0.0, 7.0};
    problem.ridge = 1e-6;
    const Solution solution = SolveBoundedLeastSquares(model, problem);
    // The ridge also draws this parameter slightly towards zero, hence the wider tolerance.
    EXPECT_NEAR(solution.parameters[0], 3.0, 1e-5);
    EXPECT_NEAR(solution.parameters[1], 0.0, 1e-6);
}

TEST(BoundedLeastSquares, SameInputsGiveTheSameResultBitForBit)
{
    const auto model = [](const std::vector<double>& p, std::vector<double>& values) {
        // The second parameter enters squared, so its sign is open; the test compares two runs,
        // not a known truth.
        for (size_t j = 0; j < values.size(); ++j)
            values[j] = std::tanh(p[0] * static_cast<double>(j)) + p[1] * p[1];
    };
    Problem problem = BoxProblem({0.1, 0.5, 0.9, 1.2}, 2, 3.0);
    problem.start = {0.3, 0.3};
    const Solution first = SolveBoundedLeastSquares(model, problem);
    const Solution second = SolveBoundedLeastSquares(model, problem);
    // Vector equality compares the doubles exactly, without a tolerance.
    EXPECT_EQ(first.parameters, second.parameters);
    EXPECT_EQ(first.iterations, second.iterations);
}

}  // namespace
}  // namespace velmora::fit
