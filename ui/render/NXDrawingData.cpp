/*
 * Converts JSON element descriptions into drawable elements with their Skia paths, effects and
 * colours. parseLayer passes each item to readElement, which picks a style, has readStyle and
 * readFill apply it, and then adds the geometry and effects. The small converters at the top check
 * type, length and range and throw on a mismatch; parseLayer catches this per element, so one bad
 * entry costs only itself. Optional members are looked up first and skipped when null.
 */
#include "ui/render/NXDrawingData.h"

#include "ui/render/NXDrawingJSON.h"
#include "ui/render/ProcessSharedInstance.h"

#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkDiscretePathEffect.h"
#include "platform/skia/SkGradientShader.h"
#include "platform/skia/SkMaskFilter.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace
{
using json = nlohmann::json;

/** An element that does not follow the format; it is left out of its layer. */
struct Malformed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Checks type and length before indexing, because indexing a constant JSON array past its end is
// undefined. `what` names the part in the message that may reach the log.
const json& entry (const json& array, std::size_t index, const char* what)
{
    if (! array.is_array() || array.size() <= index)
        throw Malformed (std::string (what) + " has too few entries");
    return array[index];
}

double numberOf (const json& value, const char* what)
{
    if (! value.is_number())
        throw Malformed (std::string (what) + " is not a number");
    return value.get<double>();
}

float floatOf (const json& value, const char* what)
{
    const double d = numberOf (value, what);
    // Out of a float's range reads as an infinity, as the hardware conversion
    // would give, without relying on an out-of-range conversion.
    if (d > static_cast<double> (FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (d < -static_cast<double> (FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (d);
}

/** An integer, a float truncated toward zero; one outside `low`..`high` is malformed. */
std::int64_t integerOf (const json& value, std::int64_t low, std::int64_t high, const char* what)
{
    // Unsigned values are handled apart because one above the signed 64-bit range would turn
    // negative if read as signed. The lower bound needs no test here, as both callers pass a
    // negative one.
    if (value.is_number_unsigned())
    {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t> (high))
            throw Malformed (std::string (what) + " is out of range");
        return static_cast<std::int64_t> (u);
    }
    if (value.is_number_integer())
    {
        const auto i = value.get<std::int64_t>();
        if (i < low || i > high)
            throw Malformed (std::string (what) + " is out of range");
        return i;
    }
    // 3.9 gives 3 and -3.9 gives -3. The range is tested before the cast, since converting an
    // out-of-range double to an integer is undefined; the negated test also rejects NaN.
    const double t = std::trunc (numberOf (value, what));
    if (! (t >= static_cast<double> (low) && t <= static_cast<double> (high)))
        throw Malformed (std::string (what) + " is out of range");
    return static_cast<std::int64_t> (t);
}

int intOf (const json& value, const char* what)
{
    return static_cast<int> (integerOf (value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), what));
}

/** A 32-bit ARGB colour. Every number the format's writers produce fits; a
    negative one takes its low 32 bits, as a 32-bit conversion would. */
SkColor colourOf (const json& value, const char* what)
{
    // The range spans signed and unsigned 32-bit notation, so 4278190080 and -16777216 both give
    // 0xFF000000.
    const auto wide = integerOf (value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max(), what);
    return static_cast<SkColor> (static_cast<std::uint64_t> (wide) & 0xFFFFFFFFu);
}

// Takes the first two entries as x and y; further entries are ignored.
SkPoint pointOf (const json& pair, const char* what)
{
    return { floatOf (entry (pair, 0, what), what), floatOf (entry (pair, 1, what), what) };
}

// Callers take a null result to mean that the member is absent.
const json& memberOf (const json& object, const char* key)
{
    return NXDrawingJSON::find (object, { key });
}

std::uint8_t alphaOfOpacity (float opacity)
{
    // The negated test sends NaN to 0 along with zero and negative opacities, so the rounding
    // below sees only values between 0 and 1.
    if (! (opacity > 0.0f))
        return 0;
    if (opacity >= 1.0f)
        return 255;
    // In float and to even: 0.5 gives 127.5 and so 128; 0.3 gives exactly 76.5 and so 76.
    return static_cast<std::uint8_t> (std::nearbyint (opacity * 255.0f));
}

// The first entry selects the form: "f" is followed by one colour, "g" by a list of two stops,
// each a colour and a point. Any other text leaves the element without a fill and is not an error.
void readFill (const json& fill, NXDrawingElement& element)
{
    const json& kind = entry (fill, 0, "fill");
    if (! kind.is_string())
        throw Malformed ("fill kind is not a text");
    const auto& text = kind.get_ref<const std::string&>();
    if (text == "f")
    {
        element.fillColour = colourOf (entry (fill, 1, "fill"), "fill colour");
    }
    else if (text == "g")
    {
        const json& stops = entry (fill, 1, "gradient");
        SkColor colours[2];
        SkPoint points[2];
        for (std::size_t k = 0; k < 2; ++k)
        {
            const json& stop = entry (stops, k, "gradient");
            colours[k] = colourOf (entry (stop, 0, "gradient stop"), "gradient colour");
            points[k] = pointOf (entry (stop, 1, "gradient stop"), "gradient point");
        }
        // Null positions make Skia put the first colour at the first point and the second at the
        // last; clamping extends the end colours beyond them.
        element.shader = SkGradientShader::MakeLinear (points, colours, nullptr, 2, SkTileMode::kClamp, 0, nullptr);
    }
}

// Sets only what the style names; the rest keeps the element's defaults. The shadow must be read
// after the fill, because it clears the fill colour.
void readStyle (const json& style, NXDrawingElement& element)
{
    if (! style.is_object())
        throw Malformed ("style is not an object");

    if (const json& fill = memberOf (style, "fill"); ! fill.is_null())
        readFill (fill, element);

    // The description lists the colour before the width, while Stroke takes the width first, hence
    // the swapped indices.
    if (const json& stroke = memberOf (style, "stroke"); ! stroke.is_null())
        element.stroke = NXDrawingElement::Stroke { floatOf (entry (stroke, 1, "stroke"), "stroke width"),
                                                    colourOf (entry (stroke, 0, "stroke"), "stroke colour") };

    // The form is a list of intervals followed by a phase: [[4, 2], 0] draws 4 units, skips 2 and
    // starts at the beginning. Skia makes no effect from an odd number of intervals.
    if (const json& dash = memberOf (style, "dash"); ! dash.is_null())
    {
        const json& list = entry (dash, 0, "dash");
        if (! list.is_array())
            throw Malformed ("dash intervals are not a list");
        std::vector<SkScalar> intervals;
        intervals.reserve (list.size());
        for (const json& interval : list)
            intervals.push_back (floatOf (interval, "dash interval"));
        element.pathEffect = SkDashPathEffect::Make (intervals.data(), static_cast<int> (intervals.size()),
                                                     floatOf (entry (dash, 1, "dash"), "dash phase"));
    }

    if (const json& shadow = memberOf (style, "shadow"); ! shadow.is_null())
    {
        // The entries are, in order, radius, opacity, clip rectangle as x, y, width and height,
        // and colour.
        const int radius = intOf (entry (shadow, 0, "shadow"), "shadow radius");
        const std::uint8_t alpha = alphaOfOpacity (floatOf (entry (shadow, 1, "shadow"), "shadow opacity"));
        const json& rect = entry (shadow, 2, "shadow");
        const juce::Rectangle<int> clip (intOf (entry (rect, 0, "shadow rectangle"), "shadow rectangle"),
                                         intOf (entry (rect, 1, "shadow rectangle"), "shadow rectangle"),
                                         intOf (entry (rect, 2, "shadow rectangle"), "shadow rectangle"),
                                         intOf (entry (rect, 3, "shadow rectangle"), "shadow rectangle"));
        const SkColor colour = colourOf (entry (shadow, 3, "shadow"), "shadow colour");
        // The opacity replaces the colour's own alpha: 0xFF102030 at opacity 0.5 becomes
        // 0x80102030. The offset stays zero.
        element.shadow = juce::DropShadow (juce::Colour ((colour & 0x00FFFFFFu) | (static_cast<SkColor> (alpha) << 24)), radius, {});
        element.shadowClip = clip;
        // The shadow stands in for the colour fill; a gradient stays.
        element.fillColour = 0;
    }
}

/** The element, or none when its visibility condition hides it. Throws
    Malformed (or a JSON error) for an element outside the format. */
std::optional<NXDrawingElement> readElement (const json& item, const std::string& themeKey, const std::set<int>& hiddenParameters)
{
    if (! item.is_object())
        throw Malformed ("element is not an object");

    NXDrawingElement element;
    // A pointer, so that it can be switched to the default style when the theme has none. Styles
    // are not combined: a theme's style hides the default one entirely.
    const json* style = &memberOf (item, themeKey.c_str());
    if (style->is_null())
        style = &memberOf (item, "default");
    if (style->is_null())
        throw Malformed ("element has no style for \"" + themeKey + "\" nor \"default\"");
    readStyle (*style, element);

    // Read after the style because both use pathEffect: an element with a dash and a shake keeps
    // only the shake. The constant seed gives the same jitter at every draw.
    if (const json& shake = memberOf (item, "shake"); ! shake.is_null())
        element.pathEffect = SkDiscretePathEffect::Make (floatOf (entry (shake, 0, "shake"), "shake"), floatOf (entry (shake, 1, "shake"), "shake"), 0);

    // Skia takes a sigma, which is a third of the described amount: a blur of 9 gives 3. The last
    // argument makes the blur scale with the canvas.
    if (const json& blur = memberOf (item, "blur"); ! blur.is_null())
        element.maskFilter = SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, floatOf (entry (blur, 0, "blur"), "blur") / 3.0f, true);

    // Without points the path stays empty. With them the verb list is required, and its absence
    // makes the element malformed.
    if (const json& pts = memberOf (item, "sk_pts"); ! pts.is_null())
    {
        const json& verbList = memberOf (item, "sk_verbs");
        if (! pts.is_array() || ! verbList.is_array())
            throw Malformed ("sk_pts and sk_verbs are not both lists");
        std::vector<SkPoint> points;
        points.reserve (pts.size());
        for (const json& pair : pts)
            points.push_back (pointOf (pair, "point"));
        std::vector<std::uint8_t> verbs;
        verbs.reserve (verbList.size());
        for (const json& verb : verbList)
        {
            // Anything outside a byte is no verb at all, which empties the path.
            const int v = intOf (verb, "verb");
            verbs.push_back (v >= 0 && v <= 255 ? static_cast<std::uint8_t> (v) : std::uint8_t { 255 });
        }
        // No conic weights are passed, so a conic verb, like a verb list needing more points than
        // given, yields an empty path instead of an error.
        element.path = SkPath::Make (points.data(), static_cast<int> (points.size()), verbs.data(), static_cast<int> (verbs.size()),
                                     nullptr, 0, SkPathFillType::kWinding, false);
    }

    if (const json& box = memberOf (item, "bounds"); ! box.is_null())
        element.bounds = { floatOf (entry (box, 0, "bounds"), "bounds"), floatOf (entry (box, 1, "bounds"), "bounds"),
                           floatOf (entry (box, 2, "bounds"), "bounds"), floatOf (entry (box, 3, "bounds"), "bounds") };

    // With the list [3, 7] and only 3 hidden, parameter 7 is visible and the element is left out.
    // An empty list leaves it shown. As this comes last, an element that would be hidden is still
    // reported if its style or geometry is malformed.
    if (const json& hideIf = memberOf (item, "hideIfParametersVisible"); ! hideIf.is_null())
    {
        if (! hideIf.is_array())
            throw Malformed ("hideIfParametersVisible is not a list");
        // Shown only while every listed parameter is hidden.
        for (const json& index : hideIf)
            if (hiddenParameters.count (intOf (index, "parameter index")) == 0)
                return std::nullopt;
    }
    return element;
}
} // namespace

std::shared_ptr<NXDrawingData> NXDrawingData::getShared()
{
    return processSharedInstance<NXDrawingData>();
}

NXDrawingData::NXDrawingData() : json (NXDrawingJSON::getShared()) {}

NXDrawingData::NXDrawingData (std::shared_ptr<NXDrawingJSON> holder)
    : json (holder != nullptr ? std::move (holder) : NXDrawingJSON::getShared())
{
}

NXDrawingLayer NXDrawingData::parseLayer (const nlohmann::json& elements, const std::string& themeKey,
                                          const std::set<int>& hiddenParameters)
{
    NXDrawingLayer layer;
    int skipped = 0;
    std::string firstFault;

    // Catching std::exception covers both Malformed and the JSON library's own errors. An element
    // hidden by its condition is dropped without being counted as a fault.
    const auto add = [&] (const nlohmann::json& item)
    {
        try
        {
            if (auto element = readElement (item, themeKey, hiddenParameters))
                layer.elements.push_back (std::move (*element));
        }
        catch (const std::exception& fault)
        {
            if (skipped++ == 0)
                firstFault = fault.what();
        }
    };

    if (elements.is_array() || elements.is_object())
    {
        // An upper limit, as hidden and malformed elements add nothing.
        layer.elements.reserve (elements.size());
        for (const auto& item : elements)
            add (item);
    }
    else if (! elements.is_null())
    {
        // A lone text or number ends up here, fails readElement's object test and is therefore
        // counted and logged as malformed.
        add (elements);
    }

    // Logs once per call however many elements failed, so a badly broken list does not flood the
    // log.
    if (skipped > 0)
        juce::Logger::writeToLog ("Drawing description: " + juce::String (skipped) + " malformed element(s) left out of a layer; the first: "
                                  + juce::String (firstFault));
    return layer;
}
