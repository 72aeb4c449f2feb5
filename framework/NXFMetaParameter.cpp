/*
 * Wires linked parameters together in both directions and looks a partner up by its role; the maps
 * hold plain pointers and own nothing.
 */
#include "framework/NXFMetaParameter.h"

NXFMetaParameter::NXFMetaParameter (int index, bool inverted, float initialNormalisedValue) noexcept
    : linkIndex (index),
      linkInverted (inverted),
      linkState ({ initialNormalisedValue, initialNormalisedValue })
{
}

NXFMetaParameter::~NXFMetaParameter() = default;

void NXFMetaParameter::registerWithPartners()
{
    // Keyed by this parameter's own index, so registering again overwrites the same entry.
    for (const auto& [partnerIndex, partner] : links)
        partner->reverseLinks[static_cast<unsigned> (linkIndex)] = this;
}

NXFMetaParameter* NXFMetaParameter::firstReverseLinkOfKind (int kind) const noexcept
{
    for (const auto& [partnerIndex, partner] : reverseLinks)
        if (partner->linkKind == kind)
            return partner;
    return nullptr;
}
