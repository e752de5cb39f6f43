#ifndef GENTOUR_ADD_HPP
#define GENTOUR_ADD_HPP

// add: one generic sum, written once and instantiated for every type it is
// called with.
//
// Both operands are taken by value, so each call works on its own copies and
// the caller's variables are never changed; the sum is a new value, returned
// by value. The type needs nothing more than to be copyable and to have a +
// that yields the same type: int, double, std::string (where + joins),
// std::complex, or a type of your own.
//
// constexpr lets a call be evaluated at compile time wherever the type
// allows it: for int, double and literal types of one's own from C++11 on, as
// in static_assert(add(4, 5) == 9, ""), and for std::string from C++20 on,
// where the standard library makes std::string constexpr too (g++ 12 takes
// that; clang 14 does not, with the same library).
template <typename T>
constexpr T add(T first, T second)
{
    return first + second;
}

#endif  // GENTOUR_ADD_HPP
