/*
 * Keeps the throw for failed KeyedTable look-ups out of the template header.
 */
#include "product/KeyedTable.h"

#include <stdexcept>

void throwKeyNotFound()
{
    throw std::out_of_range ("map::at:  key not found");
}
