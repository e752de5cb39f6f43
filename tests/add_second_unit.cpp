// A second translation unit that includes the header and instantiates add at
// two of the types that add_test.cpp also uses. The two units linking into
// one program shows that the header can be included any number of times.

#include "add_second_unit.hpp"

#include "add.hpp"

Vec2 addVec2InSecondUnit(Vec2 first, Vec2 second)
{
    return add(first, second);
}

std::string addStringsInSecondUnit(const std::string& first, const std::string& second)
{
    return add(first, second);
}
