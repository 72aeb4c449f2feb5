#pragma once

#include "product/NXFLanguage.h"

#include <string_view>

/** The language the editor shows: the Language preference when it names one
    of the product's languages, the language detected from the processor's
    language text (a BCP 47 tag such as "pt-BR") when the preference is None
    (automatic), and English for everything else. The result is always one of
    productLanguages. Pure; any thread; allocates nothing. */
NXFLanguage::Language resolveLanguage (NXFLanguage::Language preference, std::string_view processorLanguage) noexcept;

/** The language a language text names, before the product's own list is
    applied: a two-letter prefix compared case-sensitively, Chinese by its
    script and region, English when nothing matches. Pure; any thread. */
NXFLanguage::Language detectLanguage (std::string_view languageText) noexcept;
