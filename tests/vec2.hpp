#ifndef TESTS_VEC2_HPP
#define TESTS_VEC2_HPP

#include <ostream>

// A user-defined type with its own +, for showing that add is not limited to
// built-in and standard types. It is a literal type, so add can also be used
// with it at compile time.
struct Vec2 {
    int x;
    int y;
};

constexpr Vec2 operator+(Vec2 left, Vec2 right)
{
    return Vec2{left.x + right.x, left.y + right.y};
}

constexpr bool operator==(Vec2 left, Vec2 right)
{
    return left.x == right.x && left.y == right.y;
}

// Lets GoogleTest print the values when a comparison fails.
inline std::ostream& operator<<(std::ostream& out, Vec2 value)
{
    return out << '(' << value.x << ", " << value.y << ')';
}

#endif  // TESTS_VEC2_HPP
