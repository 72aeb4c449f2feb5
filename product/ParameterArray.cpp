/*
 * Keeps the throw behind ParameterArray's index check out of the template header.
 */
#include "product/ParameterArray.h"

#include <stdexcept>

void throwParameterIndexOutOfRange()
{
    throw std::out_of_range ("array::at");
}
