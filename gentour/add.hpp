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
// constexpr lets a call on literal types be evaluated at compile time, as in
// static_assert(add(4, 5) == 9, ""); for other types, such as std::string, an
// instantiation is an ordinary function.
template <typename T>
constexpr T add(T first, T second)
{
    return first + second;
}

#endif  // GENTOUR_ADD_HPP
