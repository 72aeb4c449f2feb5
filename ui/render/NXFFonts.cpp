/*
 * Turns a font id into a shared Skia typeface. The id is first mapped to a slot, the slot's face
 * is created once on first request, and later calls return another reference to it. Faces come
 * from an installed font file or from embedded bytes, and the variable ones are clones at fixed
 * axis values.
 */
#include "ui/render/NXFFonts.h"

#include "platform/skia/SkData.h"
#include "platform/skia/SkFontArguments.h"
#include "product/FontFamilies.h"
#include "product/ProductIdentity.h"
#include "resources/BinaryData.h"

#include <array>
#include <mutex>

namespace juce
{
namespace
{
constexpr SkFourByteTag weightAxis = SkSetFourByteTag ('w', 'g', 'h', 't');
constexpr SkFourByteTag widthAxis = SkSetFourByteTag ('w', 'd', 't', 'h');
constexpr SkFourByteTag slantAxis = SkSetFourByteTag ('s', 'l', 'n', 't');

struct VariableInstance
{
    float weight, width, slant;
};

bool isValidFontId (std::int32_t fontId) noexcept
{
    // The lower bound matters as much as the upper one: a negative id cast to size_t would become
    // a huge array index.
    return fontId >= 0 && fontId < numFontIds;
}

/** Ids 3, 4 and 5 are one face: they share a slot, so they share the object. */
std::size_t slotOf (std::int32_t fontId) noexcept
{
    if (! isValidFontId (fontId))
        return 0;
    // Slots 4 and 5 therefore stay unused, and createFace needs no cases for them.
    return fontId == 4 || fontId == 5 ? 3 : static_cast<std::size_t> (fontId);
}

sk_sp<SkTypeface> makeVariable (VariableInstance instance)
{
    return makeVariableTypeface (instance.weight, instance.width, instance.slant);
}

sk_sp<SkTypeface> createFace (std::size_t slot)
{
    switch (slot)
    {
        case 1: return makeVariable ({ 500.0f, 90.0f, -10.0f });
        case 2: return makeVariable ({ 800.0f, 100.0f, 0.0f });
        case 3: return makeTypefaceFromData (BinaryData::TwkNumbersCompressed_ttf, BinaryData::TwkNumbersCompressed_ttfSize);
        case 6: return makeTypefaceFromData (BinaryData::PluginSymbols_otf, BinaryData::PluginSymbols_otfSize);
        case 7: return makeVariable ({ 800.0f, 60.0f, 0.0f });
        case 8: return makeVariable ({ 800.0f, 50.0f, 0.0f });
        case 9: return makeVariable ({ 500.0f, 50.0f, -10.0f });
        case 10: return makeVariable ({ 550.0f, 80.0f, 0.0f });
        case 11: return makeVariable ({ 700.0f, 50.0f, 0.0f });
        case 12: return makeTypefaceFromData (BinaryData::CustomEmbedFont_ttf, BinaryData::CustomEmbedFont_ttfSize);
        case 13: return SkTypeface::MakeFromFile (textVariableFontPath().c_str(), 0);
        // Slot 0 lands here, and with it every id outside the valid range.
        default: return makeVariable ({ 600.0f, 90.0f, 0.0f });
    }
}

struct FaceSlot
{
    // A once_flag can be neither copied nor moved, so the slots live in a fixed array and are used
    // in place by reference.
    std::once_flag made;
    sk_sp<SkTypeface> face;
};

// Made on first use, released at process exit.
std::array<FaceSlot, numFontIds>& faceSlots()
{
    static std::array<FaceSlot, numFontIds> slots;
    return slots;
}
} // namespace

sk_sp<SkTypeface> makeTypeface (std::int32_t fontId)
{
    const auto slot = slotOf (fontId);
    auto& entry = faceSlots()[slot];
    // Slots have separate flags, so creating one face does not hold up callers asking for another.
    // A null result also counts as done and is not retried, whereas an exception would leave the
    // flag unset and the next call would try again.
    std::call_once (entry.made, [&entry, slot] { entry.face = createFace (slot); });
    return entry.face;
}

sk_sp<SkTypeface> makeVariableTypeface (float weight, float width, float slant)
{
    // Opened at the font's default position first; the null test must come before makeClone, which
    // is called on this face.
    auto face = SkTypeface::MakeFromFile (textFontPath().c_str(), 0);
    if (face == nullptr)
        return face;

    const SkFontArguments::VariationPosition::Coordinate coordinates[] = {
        { weightAxis, weight },
        { widthAxis, width },
        { slantAxis, slant },
    };
    // The arguments hold a pointer to `coordinates`, not a copy, so the array has to stay alive
    // until makeClone returns.
    SkFontArguments arguments;
    arguments.setCollectionIndex (0);
    arguments.setVariationDesignPosition ({ coordinates, 3 });
    return face->makeClone (arguments);
}

sk_sp<SkTypeface> makeTypefaceFromData (const void* bytes, std::size_t size)
{
    // The typeface keeps the copied data, so the caller may free its bytes after the call.
    return SkTypeface::MakeFromData (SkData::MakeWithCopy (bytes, size), 0);
}

const char* fontFamilyName (std::int32_t fontId) noexcept
{
    // Indexed by id and not by slot, so ids 4 and 5 have entries of their own although they share
    // a face with 3.
    return fontFamilyNames[isValidFontId (fontId) ? static_cast<std::size_t> (fontId) : 0];
}
} // namespace juce
