// Feeds the named resource look-ups any text a caller might pass as a name.
// A name is found only when it is one of the embedded names exactly; anything
// else gives null and a size of 0.

#include "resources/BinaryData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string name (reinterpret_cast<const char*> (data), size);
    const char* text = name.c_str(); // stops at the first zero byte, as a C caller's name would

    int listed = -1;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (std::strcmp (BinaryData::namedResourceList[i], text) == 0)
            listed = i;

    int bytes = -1;
    const char* resource = BinaryData::getNamedResource (text, bytes);
    const char* original = BinaryData::getNamedResourceOriginalFilename (text);

    if (listed < 0)
    {
        if (resource != nullptr || bytes != 0 || original != nullptr)
            std::abort();
    }
    else if (resource == nullptr || bytes <= 0 || original != BinaryData::originalFilenames[listed])
    {
        std::abort();
    }
    return 0;
}
