#pragma once

#include "product/NXFLanguage.h"

#include <array>

/** All 13 languages, in the order in which a stored language name is matched
    against the languages' names. Constant data; any thread reads it. */
inline constexpr std::array<NXFLanguage::Language, 13> languageOrder {
    NXFLanguage::English, NXFLanguage::Spanish, NXFLanguage::Portuguese, NXFLanguage::French,
    NXFLanguage::Italian, NXFLanguage::Korean, NXFLanguage::Japanese, NXFLanguage::Arabic,
    NXFLanguage::Hebrew, NXFLanguage::ChineseSimplified, NXFLanguage::ChineseTraditional,
    NXFLanguage::Asemic, NXFLanguage::None
};

/** The languages this product offers, in menu order. A resolved language
    outside this list falls back to English. Constant data; any thread reads it. */
inline constexpr std::array<NXFLanguage::Language, 10> productLanguages {
    NXFLanguage::English, NXFLanguage::Spanish, NXFLanguage::Portuguese, NXFLanguage::French,
    NXFLanguage::Italian, NXFLanguage::Arabic, NXFLanguage::Korean, NXFLanguage::Japanese,
    NXFLanguage::ChineseSimplified, NXFLanguage::ChineseTraditional
};
