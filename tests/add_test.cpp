// Unit tests of add, the generic sum: tables of cases at the types the
// program uses, other types with their own +, and the promise that the
// caller's operands are left as they were.

#include "add.hpp"

#include "add_second_unit.hpp"
#include "vec2.hpp"

#include <gtest/gtest.h>

#include <complex>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace {

// ---- At compile time ----

static_assert(add(4, 5) == 9, "add is usable in constant expressions");
static_assert(add(Vec2{1, 2}, Vec2{3, 4}) == Vec2{4, 6},
              "add is usable in constant expressions at a user-defined literal type");

// ---- Tables of sums ----

template <typename T>
struct SumCase {
    T first;
    T second;
    T sum;
};

// Names the case in GoogleTest's messages.
template <typename T>
std::ostream& operator<<(std::ostream& out, const SumCase<T>& sumCase)
{
    return out << "add(" << ::testing::PrintToString(sumCase.first) << ", "
               << ::testing::PrintToString(sumCase.second) << ")";
}

class AddIntegers : public ::testing::TestWithParam<SumCase<int>> {};

TEST_P(AddIntegers, ReturnsTheSum)
{
    const SumCase<int>& sumCase = GetParam();
    EXPECT_EQ(add(sumCase.first, sumCase.second), sumCase.sum);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddIntegers,
                         ::testing::Values(SumCase<int>{4, 5, 9}, SumCase<int>{0, 0, 0},
                                           SumCase<int>{0, -7, -7}, SumCase<int>{-4, 5, 1},
                                           SumCase<int>{4, -5, -1}, SumCase<int>{-3, -7, -10}));

// For strings + joins: the first operand's characters come first, and
// nothing is put between the two.
class AddStrings : public ::testing::TestWithParam<SumCase<std::string>> {};

TEST_P(AddStrings, JoinsFirstThenSecond)
{
    const SumCase<std::string>& sumCase = GetParam();
    EXPECT_EQ(add(sumCase.first, sumCase.second), sumCase.sum);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddStrings,
                         ::testing::Values(SumCase<std::string>{"Zarvo ", "Kelbry", "Zarvo Kelbry"},
                                           SumCase<std::string>{"Kelbry", "Zarvo ", "KelbryZarvo "},
                                           SumCase<std::string>{"Zarvo", "Kelbry", "ZarvoKelbry"},
                                           SumCase<std::string>{"", "Kelbry", "Kelbry"},
                                           SumCase<std::string>{"Zarvo ", "", "Zarvo "},
                                           SumCase<std::string>{"", "", ""}));

// ---- Doubles ----

TEST(AddDoubles, SumsAndPrintsAsTheProgramShowsIt)
{
    const double sum = add(15.4, 61.5);
    // Exact: the rounded sum is the double nearest 76.9.
    EXPECT_EQ(sum, 76.9);

    std::ostringstream printed;
    printed << sum;
    EXPECT_EQ(printed.str(), "76.9");
}

TEST(AddDoubles, HandlesSignsAndZero)
{
    EXPECT_EQ(add(-0.5, 0.25), -0.25);
    EXPECT_EQ(add(0.0, 0.0), 0.0);
    EXPECT_EQ(add(1.5, -1.5), 0.0);
}

// ---- Other types with their own + ----

TEST(AddOtherTypes, UsesTheTypesOwnPlus)
{
    EXPECT_EQ(add(Vec2{1, 2}, Vec2{-3, 4}), (Vec2{-2, 6}));
    EXPECT_EQ(add(std::complex<double>(1.0, 2.0), std::complex<double>(3.0, -4.0)),
              std::complex<double>(4.0, -2.0));
}

TEST(AddOtherTypes, GivesTheSameSumsInAnotherTranslationUnit)
{
    EXPECT_EQ(addVec2InSecondUnit(Vec2{1, 2}, Vec2{3, 4}), add(Vec2{1, 2}, Vec2{3, 4}));
    EXPECT_EQ(addStringsInSecondUnit("Zarvo ", "Kelbry"), "Zarvo Kelbry");
}

// ---- The caller's operands, at every type ----

// Two different sample operands for each type below.
template <typename T>
std::pair<T, T> sampleOperands();
template <>
std::pair<int, int> sampleOperands()
{
    return {-4, 5};
}
template <>
std::pair<double, double> sampleOperands()
{
    return {15.4, 61.5};
}
template <>
std::pair<std::string, std::string> sampleOperands()
{
    return {"Zarvo ", "Kelbry"};
}
template <>
std::pair<Vec2, Vec2> sampleOperands()
{
    return {Vec2{1, 2}, Vec2{3, 4}};
}
template <>
std::pair<std::complex<double>, std::complex<double>> sampleOperands()
{
    return {{1.0, 2.0}, {3.0, -4.0}};
}

template <typename T>
class AddAtEveryType : public ::testing::Test {
};

using OperandTypes = ::testing::Types<int, double, std::string, Vec2, std::complex<double>>;
// The empty last argument stands for the default name generator: without it
// clang warns, before C++20, that the variadic macro got no argument.
TYPED_TEST_SUITE(AddAtEveryType, OperandTypes, );

TYPED_TEST(AddAtEveryType, LeavesTheCallersOperandsUnchanged)
{
    const std::pair<TypeParam, TypeParam> samples = sampleOperands<TypeParam>();
    TypeParam first = samples.first;
    TypeParam second = samples.second;

    static_cast<void>(add(first, second));

    EXPECT_EQ(first, samples.first);
    EXPECT_EQ(second, samples.second);
}

}  // namespace
