/*
 * Pins how a language is chosen from a stored setting and the processor's language text. With None
 * stored, resolveLanguage follows the text; otherwise it keeps a language found in
 * productLanguages and turns the rest into English. detectLanguage reads the text without that
 * limit. Names and codes are checked inside the enumeration and beyond its ends.
 */
#include "ui/editor/LanguageResolution.h"

#include "product/NXFLanguage.h"
#include "product/ProductLanguages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace NXFLanguage;

TEST (NXFLanguage, NamesAndCodesFollowTheEnumeration)
{
    EXPECT_STREQ (languageName (English), "English");
    EXPECT_STREQ (languageName (ChineseTraditional), "ChineseTraditional");
    EXPECT_STREQ (languageName (None), "None");
    EXPECT_STREQ (languageCode (ChineseSimplified), "zh-Hans");
    EXPECT_STREQ (languageCode (Asemic), "zxx");
    EXPECT_STREQ (languageCode (None), "none");
    EXPECT_STREQ (languageCode (Hebrew), "he");
    // 13 is the first number after None. Numbers outside the enumeration give an empty string,
    // which EXPECT_STREQ tells apart from a null pointer.
    for (const int outside : { -1, 13, 1000 })
    {
        EXPECT_STREQ (languageName (static_cast<Language> (outside)), "") << outside;
        EXPECT_STREQ (languageCode (static_cast<Language> (outside)), "") << outside;
    }
}

TEST (ResolveLanguage, AutomaticFollowsTheProcessorLanguageText)
{
    const struct
    {
        const char* text;
        Language expected;
    } cases[] = {
        { "en", English }, { "en-US", English }, { "pt-BR", Portuguese }, { "ja-JP", Japanese }, { "ar-SA", Arabic },
        { "ko-KR", Korean }, { "fr-CA", French }, { "it", Italian }, { "es-419", Spanish },
        // Outside the product's list, upper case, too short: English.
        { "de-DE", English }, { "EN-US", English }, { "PT-BR", English }, { "e", English }, { "", English },
        { "he-IL", English },
        // Chinese by script, then by region.
        { "zh", ChineseSimplified }, { "zh-Hans-CN", ChineseSimplified }, { "zh-CHS", ChineseSimplified },
        { "zh-CN", ChineseSimplified }, { "zh-CN-x-private", ChineseSimplified }, { "zh-SG", ChineseSimplified },
        { "zh-Hans-HK", ChineseSimplified }, { "zh_CN.UTF-8", ChineseSimplified },
        { "zh-Hant", ChineseTraditional }, { "zh-Hant-TW", ChineseTraditional }, { "zh-TW", ChineseTraditional },
        { "zh-HK", ChineseTraditional }, { "zh-MO", ChineseTraditional }, { "zh-CHT", ChineseTraditional },
        { "zh-Hant-CN", ChineseTraditional }, { "zh-hant-tw", ChineseTraditional }, { "zh_TW.UTF-8", ChineseTraditional },
        { "zhx", ChineseSimplified }, { "ZH-TW", English },
    };
    // None asks for the automatic choice. A script outranks the region: "zh-Hans-HK" is Simplified
    // and "zh-Hant-CN" Traditional. Case matters in the leading code, so "ZH-TW" ends as English,
    // while "zh-hant-tw" is still Traditional.
    for (const auto& c : cases)
        EXPECT_EQ (resolveLanguage (None, c.text), c.expected) << "\"" << c.text << "\"";
}

TEST (ResolveLanguage, AStoredLanguageWinsWhenTheProductOffersIt)
{
    for (const Language language : productLanguages)
        for (const char* text : { "zh-TW", "ja-JP", "" })
            EXPECT_EQ (resolveLanguage (language, text), language) << languageName (language) << " " << text;

    // Automatic choice would make "ja-JP" Japanese, so English here shows that a stored language
    // not on offer does not fall through to the text.
    for (const Language other : { Hebrew, Asemic, static_cast<Language> (13), static_cast<Language> (-1) })
        EXPECT_EQ (resolveLanguage (other, "ja-JP"), English) << static_cast<int> (other);
}

TEST (ResolveLanguage, DetectsHebrewBeforeTheProductListApplies)
{
    // The same text gives English through resolveLanguage above, because Hebrew is not on offer.
    EXPECT_EQ (detectLanguage ("he-IL"), Hebrew);
    EXPECT_EQ (detectLanguage ("de"), English);
}
