#include "geometry/Operation/Unwrapping/VxNLSolver.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using NLRow = std::vector<std::pair<int, double>>;

// A whole solve: the variables with their values, the locked ones, the rows; the solution (or
// the values as they stayed) in values.
bool solveSystem(std::vector<double>& values, const std::vector<int>& locked, const std::vector<NLRow>& rows) {
  NLContext context = nlNewContext();
  EXPECT_EQ(nlGetCurrent(), context);
  nlSolverParameteri(NL_NB_VARIABLES, int(values.size()));
  nlSolverParameteri(NL_LEAST_SQUARES, 1);
  nlBegin(NL_SYSTEM);
  for (size_t i = 0; i < values.size(); ++i) nlSetVariable(int(i), values[i]);
  for (int i : locked) nlLockVariable(i);
  nlBegin(NL_MATRIX);
  for (const NLRow& row : rows) {
    nlBegin(NL_ROW);
    for (const auto& [i, a] : row) nlCoefficient(i, a);
    nlEnd(NL_ROW);
  }
  nlEnd(NL_MATRIX);
  nlEnd(NL_SYSTEM);
  const bool solved = nlSolve();
  for (size_t i = 0; i < values.size(); ++i) values[i] = nlGetVariable(int(i));
  nlDeleteContext(context);
  EXPECT_EQ(nlGetCurrent(), nullptr);
  return solved;
}

TEST(NLSolverTest, LockedVariablesMoveToTheRightHandSide) {
  // Differences along a chain between locked ends 0 and 3: the free ones spread evenly.
  std::vector<double> values = {0, 7, -7, 3};
  EXPECT_TRUE(solveSystem(values, {0, 3}, {{{1, 1}, {0, -1}}, {{2, 1}, {1, -1}}, {{3, 1}, {2, -1}}}));
  EXPECT_NEAR(values[1], 1.0, 1e-12);
  EXPECT_NEAR(values[2], 2.0, 1e-12);
  EXPECT_EQ(values[0], 0.0);
  EXPECT_EQ(values[3], 3.0);
}

TEST(NLSolverTest, AnOverdeterminedSystemIsSolvedInTheLeastSquaresSense) {
  // x2 = x0 and x2 = x1 with x0 = 0, x1 = 2 locked: the best x2 is 1. Weighted rows pull harder.
  std::vector<double> values = {0, 2, 0};
  EXPECT_TRUE(solveSystem(values, {0, 1}, {{{2, 1}, {0, -1}}, {{2, 1}, {1, -1}}}));
  EXPECT_NEAR(values[2], 1.0, 1e-12);
  values = {0, 2, 0};
  EXPECT_TRUE(solveSystem(values, {0, 1}, {{{2, 1}, {0, -1}}, {{2, 3}, {1, -3}}}));
  EXPECT_NEAR(values[2], 1.8, 1e-12);
}

TEST(NLSolverTest, ARepeatedVariableInOneRowAddsUp) {
  std::vector<double> values = {4, 0};
  EXPECT_TRUE(solveSystem(values, {0}, {{{1, 1}, {1, 1}, {0, -1}}}));
  EXPECT_NEAR(values[1], 2.0, 1e-12);
}

TEST(NLSolverTest, SingularAndMalformedSystemsAnswerFalseAndKeepTheValues) {
  // Variable 2 is in no row: no unique solution.
  std::vector<double> values = {0, 5, 9};
  EXPECT_FALSE(solveSystem(values, {0}, {{{1, 1}, {0, -1}}}));
  EXPECT_EQ(values, (std::vector<double>{0, 5, 9}));
  // Both free variables only through their difference: singular.
  values = {0, 5, 9};
  EXPECT_FALSE(solveSystem(values, {0}, {{{1, 1}, {2, -1}}}));
  EXPECT_EQ(values, (std::vector<double>{0, 5, 9}));
  // A coefficient of a variable that does not exist fails the context.
  values = {0, 5};
  EXPECT_FALSE(solveSystem(values, {0}, {{{1, 1}, {0, -1}, {7, 1}}}));
  // Everything locked: nothing to solve.
  values = {1, 2};
  EXPECT_TRUE(solveSystem(values, {0, 1}, {{{1, 1}, {0, -1}}}));
  EXPECT_EQ(values, (std::vector<double>{1, 2}));
}

TEST(NLSolverTest, CallsOutOfOrderFailTheContext) {
  NLContext context = nlNewContext();
  nlSolverParameteri(NL_NB_VARIABLES, 2);
  nlBegin(NL_SYSTEM);
  nlBegin(NL_MATRIX);
  nlSetVariable(0, 1.0);  // only before the matrix
  nlEnd(NL_MATRIX);
  nlEnd(NL_SYSTEM);
  EXPECT_FALSE(nlSolve());
  nlDeleteContext(context);
  // Without a current context every call is ignored.
  nlBegin(NL_SYSTEM);
  nlCoefficient(0, 1.0);
  EXPECT_FALSE(nlSolve());
  EXPECT_EQ(nlGetVariable(0), 0.0);
}

}  // namespace
