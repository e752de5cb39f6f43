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

namespace {

// ---- At compile time ----

static_assert(add(4, 5) == 9, "add is usable in constant expressions");
static_assert(add(Vec2{1, 2}, Vec2{3, 4}) == Vec2{4, 6},
              "add is usable in constant expressions at a user-defined literal type");
// From C++20 on, where the library makes std::string constexpr. clang 14
// rejects libstdc++ 12's constexpr std::string (its small-string union), so
// this check is g++'s.
#if defined(__cpp_lib_constexpr_string) && __cpp_lib_constexpr_string >= 201907L                   \
    && !defined(__clang__)
static_assert(add(std::string("Zarvo "), std::string("Kelbry")) == "Zarvo Kelbry",
              "add is usable in constant expressions at std::string");
#endif

// Names each case of a table after its own name field ("Cases/AddStrings.
// JoinsFirstThenSecond/order_matters") rather than after its index.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// ---- Tables of sums ----

template <typename T>
struct SumCase {
    const char* name;
    T first;
    T second;
    T sum;
};

// Shows the case in GoogleTest's messages.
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
                         ::testing::Values(SumCase<int>{"program_operands", 4, 5, 9},
                                           SumCase<int>{"zeros", 0, 0, 0},
                                           SumCase<int>{"zero_first", 0, -7, -7},
                                           SumCase<int>{"negative_first", -4, 5, 1},
                                           SumCase<int>{"negative_second", 4, -5, -1},
                                           SumCase<int>{"both_negative", -3, -7, -10}),
                         caseName<SumCase<int>>);

// For strings + joins: the first operand's characters come first, and
// nothing is put between the two.
class AddStrings : public ::testing::TestWithParam<SumCase<std::string>> {};

TEST_P(AddStrings, JoinsFirstThenSecond)
{
    const SumCase<std::string>& sumCase = GetParam();
    EXPECT_EQ(add(sumCase.first, sumCase.second), sumCase.sum);
}

using StringCase = SumCase<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Cases, AddStrings,
    ::testing::Values(StringCase{"program_names", "Zarvo ", "Kelbry", "Zarvo Kelbry"},
                      StringCase{"order_matters", "Kelbry", "Zarvo ", "KelbryZarvo "},
                      StringCase{"adds_no_space", "Zarvo", "Kelbry", "ZarvoKelbry"},
                      StringCase{"empty_first", "", "Kelbry", "Kelbry"},
                      StringCase{"empty_second", "Zarvo ", "", "Zarvo "},
                      StringCase{"both_empty", "", "", ""}),
    caseName<StringCase>);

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

// A type whose + is a non-const member that changes both operands: it takes
// the right operand's value into the left one and leaves the right one at
// zero. Only an add that works on copies of its operands leaves the caller's
// variables as they were: one taking them by const reference does not
// compile with it, one taking them by non-const reference changes them.
struct Draining {
    int value;

    Draining operator+(Draining& right)
    {
        value += right.value;
        right.value = 0;
        return *this;
    }
};

bool operator==(Draining left, Draining right)
{
    return left.value == right.value;
}

std::ostream& operator<<(std::ostream& out, Draining draining)
{
    return out << "Draining{" << draining.value << '}';
}

TEST(AddOtherTypes, UsesTheTypesOwnPlus)
{
    EXPECT_EQ(add(Vec2{1, 2}, Vec2{-3, 4}), (Vec2{-2, 6}));
    EXPECT_EQ(add(std::complex<double>(1.0, 2.0), std::complex<double>(3.0, -4.0)),
              std::complex<double>(4.0, -2.0));
    EXPECT_EQ(add(Draining{4}, Draining{5}), Draining{9});
}

TEST(AddOtherTypes, GivesTheSameSumsInAnotherTranslationUnit)
{
    EXPECT_EQ(addVec2InSecondUnit(Vec2{1, 2}, Vec2{3, 4}), (Vec2{4, 6}));
    EXPECT_EQ(addStringsInSecondUnit("Zarvo ", "Kelbry"), "Zarvo Kelbry");
}

// ---- The caller's operands, at every type ----

// Two different sample operands for each type below.
template <typename T>
struct Sample {
    T first;
    T second;
};

template <typename T>
struct Tag {
};

Sample<int> sample(Tag<int> /*type*/)
{
    return {-4, 5};
}
Sample<double> sample(Tag<double> /*type*/)
{
    return {15.4, 61.5};
}
Sample<std::string> sample(Tag<std::string> /*type*/)
{
    return {"Zarvo ", "Kelbry"};
}
Sample<Vec2> sample(Tag<Vec2> /*type*/)
{
    return {Vec2{1, 2}, Vec2{3, 4}};
}
Sample<std::complex<double>> sample(Tag<std::complex<double>> /*type*/)
{
    return {{1.0, 2.0}, {3.0, -4.0}};
}
Sample<Draining> sample(Tag<Draining> /*type*/)
{
    return {Draining{4}, Draining{5}};
}

// The check, written once for every type.
template <typename T>
void expectOperandsUnchanged()
{
    const Sample<T> samples = sample(Tag<T>{});
    T first = samples.first;
    T second = samples.second;

    static_cast<void>(add(first, second));

    EXPECT_EQ(first, samples.first);
    EXPECT_EQ(second, samples.second);
}

// One instance of the check per type, named after the type. A table of
// these rather than a typed test, because CTest's test discovery expects a
// typed test's instances to be numbered and would name them after the full
// spelling of each type (std::basic_string<char, ...>).
struct OperandCheck {
    const char* name;
    void (*run)();
};

std::ostream& operator<<(std::ostream& out, const OperandCheck& check)
{
    return out << check.name;
}

template <typename T>
OperandCheck operandCheck(const char* name)
{
    return {name, &expectOperandsUnchanged<T>};
}

class AddAtEveryType : public ::testing::TestWithParam<OperandCheck> {};

TEST_P(AddAtEveryType, LeavesTheCallersOperandsUnchanged)
{
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(Types, AddAtEveryType,
                         ::testing::Values(operandCheck<int>("int"), operandCheck<double>("double"),
                                           operandCheck<std::string>("string"),
                                           operandCheck<Vec2>("Vec2"),
                                           operandCheck<std::complex<double>>("complex"),
                                           operandCheck<Draining>("Draining")),
                         caseName<OperandCheck>);

}  // namespace
