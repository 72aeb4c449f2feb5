#include "product/ParameterValueText.h"

#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace
{
using namespace ParameterValueText;

// ---------------------------------------------------------------------------
// One printf conversion of one double, in the "C" locale. std::to_chars prints
// as printf does in that locale, so the descriptor's formats ("%1.0f",
// "%0.1f", "+%0.1f") give printf's texts without depending on the process
// locale. Supported: literal text, "%%", flags - + space 0 #, a width, a
// precision and the conversions f F e E g G. Anything else is copied as it
// stands; a second conversion has no argument and is copied too.

constexpr int largestWidth = 64;
constexpr int largestPrecision = 64;

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

char upperCase (char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char> (c - 'a' + 'A') : c;
}

char lowerCase (char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}

struct Conversion
{
    bool leftAlign = false, plusSign = false, blankSign = false, zeroPad = false;
    int width = 0;
    int precision = 6;
    char kind = 'f';
};

std::string convert (const Conversion& c, double value)
{
    const char kind = lowerCase (c.kind);
    const std::chars_format form = kind == 'f' ? std::chars_format::fixed
                                 : kind == 'e' ? std::chars_format::scientific
                                               : std::chars_format::general;
    // Room for the integer digits of the largest double and the decimals.
    char digits[400 + largestPrecision];
    const auto result = std::to_chars (digits, digits + sizeof (digits), value, form, c.precision);
    std::string number (digits, result.ec == std::errc() ? result.ptr : digits);
    if (kind != c.kind)
        std::transform (number.begin(), number.end(), number.begin(), upperCase);

    const bool negative = ! number.empty() && number.front() == '-';
    if (! negative && c.plusSign)
        number.insert (number.begin(), '+');
    else if (! negative && c.blankSign)
        number.insert (number.begin(), ' ');

    const auto width = static_cast<std::size_t> (c.width);
    if (number.size() < width)
    {
        const std::size_t padding = width - number.size();
        if (c.leftAlign)
            number.append (padding, ' ');
        else if (c.zeroPad && std::isfinite (value))
            number.insert (number.begin() + (negative || c.plusSign || c.blankSign ? 1 : 0), padding, '0');
        else
            number.insert (number.begin(), padding, ' ');
    }
    return number;
}

std::string printNumber (std::string_view format, double value)
{
    std::string text;
    bool converted = false;
    std::size_t i = 0;
    while (i < format.size())
    {
        if (format[i] != '%')
        {
            text += format[i++];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%')
        {
            text += '%';
            i += 2;
            continue;
        }

        Conversion c;
        std::size_t j = i + 1;
        for (; j < format.size(); ++j)
        {
            const char flag = format[j];
            if (flag == '-') c.leftAlign = true;
            else if (flag == '+') c.plusSign = true;
            else if (flag == ' ') c.blankSign = true;
            else if (flag == '0') c.zeroPad = true;
            else if (flag != '#') break;
        }
        for (; j < format.size() && isDigit (format[j]); ++j)
            c.width = std::min (c.width * 10 + (format[j] - '0'), largestWidth);
        if (j < format.size() && format[j] == '.')
        {
            c.precision = 0;
            for (++j; j < format.size() && isDigit (format[j]); ++j)
                c.precision = std::min (c.precision * 10 + (format[j] - '0'), largestPrecision);
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'L'))
            ++j;

        const bool known = j < format.size() && std::string_view ("fFeEgG").find (format[j]) != std::string_view::npos;
        const std::size_t end = std::min (j + 1, format.size());
        if (converted || ! known)
        {
            text.append (format.substr (i, end - i));
        }
        else
        {
            c.kind = format[j];
            text += convert (c, value);
            converted = true;
        }
        i = end;
    }
    return text;
}

std::string fixedFormat (int decimals)
{
    return "%0." + std::to_string (decimals) + "f";
}

/** Every ".<digits>f" of format with <digits> replaced by decimals. */
std::string withDecimals (std::string_view format, int decimals)
{
    std::string result;
    std::size_t i = 0;
    while (i < format.size())
    {
        if (format[i] == '.')
        {
            std::size_t j = i + 1;
            while (j < format.size() && isDigit (format[j]))
                ++j;
            if (j > i + 1 && j < format.size() && format[j] == 'f')
            {
                result += '.' + std::to_string (decimals) + 'f';
                i = j + 1;
                continue;
            }
        }
        result += format[i++];
    }
    return result;
}

/** The decimals a step of numerator / denominator needs: 0 from a step of 1,
    else the smallest k with step * 10^k >= 1 (0.1 needs 1, 0.01 needs 2,
    0.15 needs 1). Worked out in integers, so exact steps give exact counts. */
int decimalsOf (StepRatio step) noexcept
{
    if (step.numerator <= 0 || step.denominator <= 0)
        return 0;
    int k = 0;
    for (std::int64_t scaled = step.numerator; scaled < step.denominator && k < 18; scaled *= 10)
        ++k;
    return k;
}

// ---------------------------------------------------------------------------

// The descriptor's value curve doubles as the text's form: 1 (a logarithmic
// frequency) shows kHz from 1000 Hz, 7 takes the decimals from the step at the
// minimum (no parameter of this product), the others print the format.
constexpr std::int32_t decimalsFromMinimumForm = 7;

bool isLogarithmicHertz (const ParameterDescriptor& d) noexcept
{
    return d.valueCurve == 1 && d.valueClass == ValueClass::hertz;
}

/** The label that a value picks, truncated toward zero: 0.9 and -0.5 pick
    label 0; -1, NaN and values at or past the count pick none. The truncation
    goes through a 64-bit integer only once the value is known to fit. */
template <typename Labels>
std::string labelAt (float value, const Labels& labels)
{
    const std::size_t count = labels.size();
    if (! (value > -1.0f && value < static_cast<float> (count)))
        throw std::out_of_range ("parameter value has no label");
    return labels[static_cast<std::size_t> (static_cast<std::int64_t> (value))];
}

/** The first special value within 0.01 of value (the difference taken in
    single precision), or none. */
const SpecialValue* specialValueNear (const ParameterDescriptor& d, float value) noexcept
{
    for (const SpecialValue& special : d.specialValues)
        if (static_cast<double> (std::fabs (special.value - value)) <= 0.01)
            return &special;
    return nullptr;
}

bool hasWord (const SpecialValue* special) noexcept
{
    return special != nullptr && special->label != nullptr && special->label[0] != '\0';
}

std::size_t codePointCount (std::string_view utf8) noexcept
{
    return static_cast<std::size_t> (std::count_if (utf8.begin(), utf8.end(), [] (char c) {
        return (static_cast<unsigned char> (c) & 0xC0u) != 0x80u;
    }));
}

// ---------------------------------------------------------------------------
// Reading texts back.

bool isBlank (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed (std::string_view text) noexcept
{
    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isBlank (text.back()))
        text.remove_suffix (1);
    return text;
}

bool sameWord (std::string_view a, std::string_view b) noexcept
{
    return a.size() == b.size()
        && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y) { return lowerCase (x) == lowerCase (y); });
}

/** The value a word of the parameter stands for: a value label, the "On" or
    "Off" of a single-label switch, or a special value's word. */
std::optional<float> wordValue (const ParameterDescriptor& d, std::string_view word)
{
    const std::size_t count = d.valueLabels.size();
    if (count == 1 && d.controlKind == ParameterKind::onOffButton)
    {
        if (sameWord (word, "On"))
            return 1.0f;
        if (sameWord (word, "Off"))
            return 0.0f;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (d.valueLabels[i] != nullptr && sameWord (word, d.valueLabels[i]))
            return static_cast<float> (i);
    for (const SpecialValue& special : d.specialValues)
        if (hasWord (&special) && sameWord (word, special.label))
            return special.value;
    return std::nullopt;
}

/** The leading number of text in the "C" locale (an optional sign, digits,
    a point, an exponent); the rest of the text is handed back in rest. */
std::optional<double> leadingNumber (std::string_view text, std::string_view& rest)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const bool plus = begin != end && *begin == '+';
    if (plus)
        ++begin; // from_chars reads no plus sign; people and printf write one
    if (plus && begin != end && *begin == '-')
        return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars (begin, end, value);
    if (result.ec != std::errc() || ! std::isfinite (value))
        return std::nullopt;
    rest = std::string_view (result.ptr, static_cast<std::size_t> (end - result.ptr));
    return value;
}
} // namespace

namespace ParameterValueText
{
const char* languageCode (int language) noexcept
{
    static constexpr const char* codes[] = { "en", "ko", "ja", "pt", "fr", "it", "es",
                                             "ar", "zh-Hans", "zh-Hant", "zxx", "he", "none" };
    if (language < 0 || language >= static_cast<int> (std::size (codes)))
        return "";
    return codes[language];
}

Formatted format (std::uint32_t index, float value, bool keepSingleLabel, int language, bool fullText)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);

    if (! d.localisedValueLabels.empty())
    {
        const auto localised = d.localisedValueLabels.find (languageCode (language));
        if (localised != d.localisedValueLabels.end())
            return { labelAt (value, localised->second), false };
    }

    const std::size_t numLabels = d.valueLabels.size();
    if (numLabels == 1)
    {
        if (d.controlKind == ParameterKind::onOffButton && ! keepSingleLabel)
            return { value > 0.0f ? "On" : "Off", false };
        return { d.valueLabels.front(), false };
    }
    if (numLabels >= 2)
        return { labelAt (value, d.valueLabels), false };

    if (const SpecialValue* special = specialValueNear (d, value); hasWord (special))
        return { special->label, true };

    // Only values above 0 carry the format's plus sign, so a negative value
    // prints its own sign once and zero prints none.
    std::string_view form = d.format != nullptr ? d.format : "%g";
    if (! (value > 0.0f) && ! form.empty() && form.front() == '+')
        form.remove_prefix (1);

    const double v = value;
    if (isLogarithmicHertz (d) && value >= 1000.0f)
        return { printNumber (value < 10000.0f ? "%0.2f" : "%0.1f", v / 1000.0), false };

    if (d.valueCurve == decimalsFromMinimumForm)
    {
        std::int64_t denominator = spec.resolution.denominator;
        if (spec.finerBelowTen && std::fabs (spec.minValue) < 10.0f && ! (spec.logSnap && ! spec.logSnapOff))
            denominator *= 10;
        const double decimals = denominator > 0 ? std::round (std::max (0.0, std::log10 (static_cast<double> (denominator)))) : 0.0;
        return { printNumber (fixedFormat (static_cast<int> (std::min (decimals, double (largestPrecision)))), v), false };
    }

    const int decimals = decimalsOf (parameterStepAt (spec, value));
    if (value != 0.0f && d.bipolarDisplay != 0 && std::fabs (value) < 10.0f)
        return { printNumber (withDecimals (form, decimals), v), false };
    if (d.valueClass == ValueClass::milliseconds)
    {
        if (value >= 1000.0f)
            return { printNumber (fixedFormat (decimals + 3), v / 1000.0), false };
        return { printNumber (fixedFormat (decimals), v), false };
    }
    if (value == 0.0f && ! fullText && d.valueTextStyle == 10)
        return { printNumber ("%0.0f", v), false };
    return { printNumber (form, v), false };
}

std::string unit (std::uint32_t index, float value, bool fullText)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    if (hasWord (specialValueNear (d, value)))
        return {};
    if (isLogarithmicHertz (d) && value >= 1000.0f)
        return "kHz";
    if (value >= 1000.0f && d.valueClass == ValueClass::milliseconds)
        return "s";
    if (! fullText && d.valueTextStyle == 10 && codePointCount (format (index, value, true, 0, false).text) >= 2)
        return {};
    return d.unit != nullptr ? d.unit : "";
}

std::string hostText (std::uint32_t index, float plainValue)
{
    const float value = plainValue == 0.0f ? 0.0f : plainValue;
    std::string text = format (index, value, false, 0, true).text;
    const std::string unitText = unit (index, value, true);
    if (! unitText.empty())
        text += ' ' + unitText;

    const std::vector<bool>& excluded = kParameterDescriptors.at (index).excludedValues;
    if (const auto flag = parameterFlagIndex (value); flag && *flag < excluded.size() && excluded[*flag])
        text = '(' + text + ')';
    return text;
}

std::optional<float> parse (std::uint32_t index, std::string_view text)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);

    text = trimmed (text);
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        text = trimmed (text.substr (1, text.size() - 2));

    std::optional<double> value;
    if (const auto word = wordValue (d, text))
    {
        value = *word;
    }
    else
    {
        std::string_view rest;
        value = leadingNumber (text, rest);
        if (! value)
            return std::nullopt;
        rest = trimmed (rest);
        if (d.valueClass == ValueClass::hertz && ! rest.empty() && lowerCase (rest.front()) == 'k')
            *value *= 1000.0;
    }

    const double low = std::min (spec.minValue, spec.maxValue);
    const double high = std::max (spec.minValue, spec.maxValue);
    return static_cast<float> (std::clamp (*value, low, high));
}
} // namespace ParameterValueText
