#ifndef TESTS_ADD_SECOND_UNIT_HPP
#define TESTS_ADD_SECOND_UNIT_HPP

#include "vec2.hpp"

#include <string>

// add, called from another translation unit.
Vec2 addVec2InSecondUnit(Vec2 first, Vec2 second);
std::string addStringsInSecondUnit(const std::string& first, const std::string& second);

#endif  // TESTS_ADD_SECOND_UNIT_HPP
