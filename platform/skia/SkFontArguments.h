#pragma once

/** What a typeface clone changes: the face of a collection file and the
    position on variable-font axes. The arguments point at the caller's
    coordinates; they are copied by makeClone. */

#include "SkFontTypes.h"
#include "SkTypes.h"

struct SkFontArguments
{
    struct VariationPosition
    {
        struct Coordinate
        {
            SkFourByteTag axis;
            float value;
        };
        const Coordinate* coordinates = nullptr;
        int coordinateCount = 0;
    };

    SkFontArguments& setCollectionIndex (int index) noexcept
    {
        collectionIndex = index;
        return *this;
    }
    SkFontArguments& setVariationDesignPosition (VariationPosition position) noexcept
    {
        variationPosition = position;
        return *this;
    }

    int getCollectionIndex() const noexcept { return collectionIndex; }
    VariationPosition getVariationDesignPosition() const noexcept { return variationPosition; }

private:
    int collectionIndex = 0;
    VariationPosition variationPosition;
};
