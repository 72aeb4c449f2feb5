/*
 * Paints one control per call of paint and builds its value text beforehand. The message side
 * fills mover.staging and pushes it; paint reads the newest snapshot, draws corner marks, lock
 * hatch, artwork and face in that order, and then advances the easing channels. Artwork and hatch
 * are kept between frames: loadArt reloads when its key changes, while the hatch path is built on
 * first need. updateValueText shapes the runs into a new TextData, which placement and
 * placedBounds position through one shared formula. The free functions at the end derive colours
 * from the descriptor's accent, so text, marks and rings agree to the bit.
 */
#include "ui/controls/NXFControlPainter.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFParameterValueText.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkTextBlob.h"
#include "product/ControlFields.h"
#include "product/NXFLanguage.h"
#include "product/ParameterConversions.h"
#include "product/SketchLayerInfo.h"
#include "ui/controls/ControlSteps.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFTextUtilities.h"
#include "ui/render/SeriesExp.h"
#include "ui/render/UnitToByte.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace juce
{
namespace
{
constexpr float hoverMs = 500.0f;
constexpr std::uint32_t textOutlineColour = 0xFF111111u;
constexpr std::uint32_t lightHatchColour = 0x73FFFFFFu;
constexpr std::uint32_t greyHatchColour = 0x73808080u;
constexpr float caretAdvance = 0.015151517f; // one blink per 66 layouts, about a second at the tick's rate

/** Whether the sketch's record of the control's id lists `d`'s parameter
    first (std::out_of_range for an id the sketch does not know). */
bool ownsSketchControl (const ParameterDescriptor& d)
{
    const auto& owners = SketchLayerFields::controlParameters (sketchLayerTable.at (d.sketchControlId));
    // An empty owner list counts as not owned, which makes paint switch the hatch off for that
    // sketch control.
    return ! owners.empty() && owners.front() == d.index;
}

// The union starts from the first run rather than from a zero rectangle, since that would pull the
// point (0, 0) in: a single run spanning 5 to 20 would measure 20 wide instead of 15. A line
// without runs yields the zero rectangle.
SkRect unionOfRuns (const NXFTextLine& line)
{
    if (line.runs.empty())
        return SkRect::MakeLTRB (0.0f, 0.0f, 0.0f, 0.0f);
    SkRect u = line.runs.front().bounds;
    for (const auto& run : line.runs)
        u = SkRect::MakeLTRB (std::min (u.fLeft, run.bounds.fLeft), std::min (u.fTop, run.bounds.fTop),
                              std::max (u.fRight, run.bounds.fRight), std::max (u.fBottom, run.bounds.fBottom));
    return u;
}

// Finds the translation that puts the union of the run bounds, not the pen origin, into the box.
// Alignment 1 is left, 2 is right, and other values centre. With a union starting at 2 and 20
// wide, a box 60 wide at 0 and scale 1, centring gives 30 - 12 = 18, so the text covers 20 to 40.
// Vertically the text is centred in each case.
SkPoint placedOrigin (const NXFTextLine& line, SkPoint origin, float w, float h, float s)
{
    const SkRect u = unionOfRuns (line);
    const float l = u.fLeft, uw = u.width(), t = u.fTop, b = u.fBottom;
    float tx = origin.fX + w / 2.0f - (l + uw / 2.0f) * s;
    if (line.alignment == 2)
        tx = origin.fX + w - (l + uw) * s;
    else if (line.alignment == 1)
        tx = origin.fX - l * s;
    const float ty = origin.fY + h / 2.0f - ((b - t) / 2.0f + t) * s;
    return { tx, ty };
}

// Each corner is an open L, 5 units along the horizontal edge and 6 along the vertical one. All
// four share one path, so a translucent paint is applied in a single stroke.
void strokeCornerMarks (SkCanvas& canvas, Rect m, const SkPaint& paint)
{
    SkPath marks;
    const float x = m.x, y = m.y, w = m.width, h = m.height;
    marks.moveTo (x + 5, y).lineTo (x, y).lineTo (x, y + 6);
    marks.moveTo (x, y + h - 6).lineTo (x, y + h).lineTo (x + 5, y + h);
    marks.moveTo (x + w, y + h - 6).lineTo (x + w, y + h).lineTo (x + w - 5, y + h);
    marks.moveTo (x + w - 5, y).lineTo (x + w, y).lineTo (x + w, y + 6);
    canvas.drawPath (marks, paint);
}
} // namespace

// ---- text data

float NXFControl::Painter::TextData::addRun (TextLine& line, const std::string& text, const NXFTextStyle& style)
{
    // The juce:: qualifier is needed: an unqualified call would find this member first and recurse
    // without end.
    return juce::addRun (line, text, style);
}

void NXFControl::Painter::TextData::reserveLine (TextLine& line)
{
    // Asking for at least the present capacity means the call allocates only for a line that has
    // no room at all.
    line.runs.reserve (std::max<std::size_t> (line.runs.capacity(), 1));
}

// ---- construction and channels

NXFControl::Painter::Painter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& d, float value)
    : PainterBase (control, channelCount), descriptor (&d), drawing (NXDrawingJSON::getShared()),
      index (static_cast<std::uint32_t> (d.index))
{
    // Every channel leaves e^-5 of the distance after one run, from the
    // series exponential that all painters share, so easing agrees to the bit.
    const float residual = seriesExp (-5.0f);
    // The coefficient is the share of the remaining distance kept by one step: residual to the
    // power of step. If a run takes n steps of 1/n, the n factors multiply back to the residual,
    // about 0.0067.
    for (auto& channel : animators)
    {
        channel.residual.store (residual);
        channel.coefficient.store (std::pow (residual, channel.step.load()));
    }
    animators.at (5).setDuration (hoverMs);
    animators.at (1).startFromZero = false;
    animators.at (3).startFromZero = false;

    // The starting value is pushed before the channels start, so a snapshot holding it exists by
    // the time anything reads the mover.
    mover.staging.value = value;
    mover.push();

    for (auto& channel : animators)
        channel.start(); // completes at once: nothing has been shown yet
}

NXFControl::Painter::~Painter() = default;

void NXFControl::Painter::startChannel (std::size_t i)
{
    animators.at (i).start();
}

// The flash dips along sin(pi * sqrt(progress)), which falls quickly and recovers slowly: progress
// 0 gives 1, 0.25 gives the minimum of 0.5, and 1 is back at 1. A full dim multiplies by 0.4, so
// both together can reach 0.2.
float NXFControl::Painter::drawOpacity (bool flashRunning, float flashProgress, float dim, bool rangeMember)
{
    float f = 1.0f;
    if (flashRunning)
        f = 1.0f - 0.5f * std::sin (3.14159265358979f * std::sqrt (std::clamp (flashProgress, 0.0f, 1.0f)));
    if (! rangeMember)
        f *= 1.0f - 0.6f * dim;
    return f;
}

// ---- the lock hatch

SkPath NXFControl::Painter::buildHatchPath (std::array<float, 2> size, Rect face)
{
    const float w = size[0], h = size[1];
    const float marginX = std::min (face.x, w - (face.x + face.width));
    const float marginY = std::min (face.y, h - (face.y + face.height));
    // The tick length follows the larger of the two margins around the face, held within 3 to 6. A
    // 40 by 40 control with its face at (4, 4) and 32 wide and high has margins of 4, so t is 4.
    const float t = std::clamp (std::max (marginX, marginY), 3.0f, 6.0f);

    SkPath path;
    const float extentY = h - 2.0f * t;
    // The side between the corners is split into ny equal gaps of roughly 2.5, with ticks only at
    // the inner divisions. For an extent of 32, 12.8 rounds to 13 gaps, giving 12 ticks about 2.46
    // apart; the corners are left to the last loop.
    const long ny = std::lround (extentY / 2.5f);
    for (long i = 1; ny >= 2 && i < ny; ++i)
    {
        const float y = t + static_cast<float> (i) * extentY / static_cast<float> (ny);
        path.moveTo (0.0f, y).lineTo (t, y);
        path.moveTo (w - t, y).lineTo (w, y);
    }
    const float extentX = w - 2.0f * t;
    const long nx = std::lround (extentX / 2.5f);
    for (long i = 1; nx >= 2 && i < nx; ++i)
    {
        const float x = t + static_cast<float> (i) * extentX / static_cast<float> (nx);
        path.moveTo (x, 0.0f).lineTo (x, t);
        path.moveTo (x, h - t).lineTo (x, h);
    }
    // Nested right angles fill the four corner squares, stepping inwards by 2.5 while c is at
    // least 2. With t = 4 there is one at 3.5; with t = 6 there are two, at 5.5 and 3.
    for (float c = t - 0.5f; c >= 2.0f; c -= 2.5f)
    {
        path.moveTo (c, 0.0f).lineTo (c, c).lineTo (0.0f, c);
        path.moveTo (w - c, 0.0f).lineTo (w - c, c).lineTo (w, c);
        path.moveTo (c, h).lineTo (c, h - c).lineTo (0.0f, h - c);
        path.moveTo (w - c, h).lineTo (w - c, h - c).lineTo (w, h - c);
    }
    return path;
}

// ---- painting

void NXFControl::Painter::paint (SkCanvas* canvas)
{
    if (canvas == nullptr)
        return;
    const Data& data = mover.read();
    // The snapshot is const, but the text behind its shared pointer is not, so the opacity is
    // written into the shared lines here. Full dimming gives 0.75.
    if (data.text != nullptr)
        for (auto& line : data.text->lines)
            line.opacity = 1.0f - 0.25f * data.dim;

    const SkColor accentColour = accentArgb (*descriptor, data.theme);

    if (data.hoverMarkers)
    {
        const float target = data.hover ? 1.0f : 0.0f;
        const auto& hover = animators.at (5);
        // Each frame keeps only the coefficient's share of the distance to the target. With 0.8
        // and a target of 1, the amount goes 0, 0.2, 0.36. This never quite arrives, so the amount
        // snaps to the target once the channel stops or its progress reaches 1.
        if (hover.running.load() && hover.progress.load() < 1.0f)
            hoverAmount = target + hover.coefficient.load() * (hoverAmount - target);
        else
            hoverAmount = target;
        SkPaint marks;
        marks.setStyle (SkPaint::kStroke_Style);
        marks.setStrokeWidth (1.0f);
        marks.setAntiAlias (true);
        marks.setColor (SkColorSetA (accentColour, unitToByte (hoverAmount * 0.65f)));
        strokeCornerMarks (*canvas, ControlFields::markerArea (*descriptor), marks);
    }

    // The save count is taken after the corner marks, which therefore stay outside the fade, and
    // before the optional layer. One restoreToCount at the end then closes both the layer and the
    // save, whether or not the layer was opened.
    const int outerCount = canvas->getSaveCount();
    const auto& flash = animators.at (6);
    const bool rangeMember = ControlFields::isRangeMember (*descriptor);
    const float f = drawOpacity (flash.running.load(), flash.progress.load(), data.dim, rangeMember);
    // A layer fades hatch, artwork and face as one picture, so overlapping parts do not show
    // through each other. With faceLayerMode 3 no layer is opened and f has no effect here;
    // paintFace can still read the dim from its data.
    if (f != 1.0f && descriptor->faceLayerMode != 3)
        canvas->saveLayerAlpha (nullptr, unitToByte (f));
    canvas->save();

    // A sketch control shows the hatch only when the sketch's record of it
    // names this parameter first; otherwise it never asks again.
    if (data.lockable && data.locked && ! hatchBuilt && ! hatchDisabled && descriptor->controlKind == ParameterKind::sketch)
        hatchDisabled = ! ownsSketchControl (*descriptor);
    if (data.lockable && data.locked && ! hatchDisabled)
    {
        // The path is kept for the painter's lifetime, so nothing here follows a later change of
        // the control's size or active area.
        if (! hatchBuilt)
        {
            hatchPath = buildHatchPath (ControlFields::controlSize (*descriptor), ControlFields::activeArea (*descriptor));
            hatchBuilt = true;
        }
        const std::array<U8CPU, 3> accent { SkColorGetR (accentColour), SkColorGetG (accentColour), SkColorGetB (accentColour) };
        // This is the mean of the largest and smallest component, as in HSL lightness. An accent
        // of (255, 180, 200) gives about 0.85 and takes the light hatch; pure red gives 0.5 and
        // takes the grey one.
        const float lightness = (static_cast<float> (*std::max_element (accent.begin(), accent.end()))
                                 + static_cast<float> (*std::min_element (accent.begin(), accent.end())))
                                / 2.0f / 255.0f;
        SkPaint hatch;
        hatch.setStyle (SkPaint::kStroke_Style);
        hatch.setStrokeWidth (1.0f);
        hatch.setColor (lightness >= 0.8f ? lightHatchColour : greyHatchColour);
        canvas->drawPath (hatchPath, hatch);
    }

    if (! rangeMember)
    {
        loadArt (*this, &data);
        backgroundArt.draw (*canvas);
        labelArt.draw (*canvas);
    }

    paintFace (canvas, data);

    // Channels move on only after the face is drawn, so hover, flash and paintFace all see the
    // same progress within one frame.
    for (auto& channel : animators)
        channel.advance();

    canvas->restoreToCount (outerCount);
}

// ---- artwork

void NXFControl::Painter::loadArt (Painter& painter, const Data* data)
{
    const Data& d = data != nullptr ? *data : painter.mover.read();
    auto& key = painter.artKey;
    if (key.loaded && key.language == d.language && key.theme == d.theme && key.hoverMarkers == d.hoverMarkers)
        return;
    // The key is stored before loading, so a painter without a drawing also counts as loaded: its
    // layers stay empty and the lookup is not repeated until language, theme or marker flag
    // changes.
    key = { d.language, d.theme, d.hoverMarkers, true };
    painter.artLoads.fetch_add (1);

    const std::string style = d.theme == 1 ? "dark" : "default";
    const std::string indexText = std::to_string (painter.index);
    const std::set<int> noHiddenParameters;

    if (painter.drawing == nullptr)
    {
        painter.backgroundArt = {};
        painter.labelArt = {};
        return;
    }
    {
        const auto document = painter.drawing->snapshot();
        painter.backgroundArt = NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { "param-bgs", indexText }), style,
                                                           noHiddenParameters);
    }

    std::string code = "en";
    if (d.language != 0)
    {
        // Translations are merged before the next snapshot is taken, because the label lookup
        // needs a document that already contains them. The earlier snapshot was confined to its
        // own block and is released by now.
        mergeTranslations (*painter.drawing);
        // The range check precedes the cast to the enum, and the null check below is needed
        // because a std::string must not be built from a null pointer.
        const char* c = d.language >= 0 && d.language <= 12
                            ? NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (d.language))
                            : "";
        code = c != nullptr ? c : "";
    }
    const auto document = painter.drawing->snapshot();
    painter.labelArt = NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { "param-labels", indexText, code }), style,
                                                  noHiddenParameters);
}

// ---- text lines

SkMatrix NXFControl::Painter::placement (const TextLine& line, SkPoint origin, float w, float h, float s)
{
    const SkPoint t = placedOrigin (line, origin, w, h, s);
    SkMatrix m = SkMatrix::Scale (s, s);
    // The translation comes after the scale and is not scaled itself, since placedOrigin has
    // already multiplied the text's offsets by s.
    m.postTranslate (t.fX, t.fY);
    return m;
}

void NXFControl::Painter::drawLine (const TextLine& line, SkCanvas* canvas, SkPoint origin, float w, float h, float s)
{
    line.draw (canvas, origin, w, h, s);
}

SkRect NXFControl::Painter::placedBounds (const TextLine& line, SkPoint origin, float w, float h)
{
    const SkRect u = unionOfRuns (line);
    const SkPoint t = placedOrigin (line, origin, w, h, 1.0f);
    return SkRect::MakeXYWH (t.fX + u.fLeft, t.fY + u.fTop, u.width(), u.height());
}

SkRect NXFControl::Painter::updateValueText (NXFControl& control)
{
    // A new TextData is made on each call instead of editing the old one, which the render thread
    // may still hold through an earlier snapshot.
    auto text = std::make_shared<TextData>();
    TextLine& line = text->lines[0];
    TextData::reserveLine (line);
    Data& staging = mover.staging;

    const TextFont font = descriptor->textFonts.empty() ? TextFont { 0, 24.0f, {} } : descriptor->textFonts.front();
    const std::uint32_t colour = valueTextColour (*descriptor, staging.theme, staging.modalHighlight);
    NXFTextStyle style (font.fontFamily, colour, 1, textOutlineColour, 0, font.pointSize);

    if (control.isEntryInProgress())
    {
        String entry = control.entryText;
        // An accidental in second place is replaced before the upper-casing below, which would
        // otherwise turn the flat's b into a B: "eb3" becomes E, the flat glyph, 3.
        if (entry.length() >= 2 && (entry[1] == '#' || entry[1] == 'b'))
            entry = entry.substring (0, 1) + getUnitGlyph (entry.substring (1, 2), 0) + entry.substring (2);
        TextData::addRun (line, entry.toUpperCase().toStdString(), style);

        // The phase grows by 1/66 per call and wraps at 1, so the caret shows for about 33 calls
        // and is hidden for as many. Hiding only clears its alpha; the run stays in the line, so
        // the measured bounds do not jump with the blink.
        const float phase = std::fmod (control.caretPhase.load() + caretAdvance, 1.0f);
        control.caretPhase.store (phase);
        NXFTextStyle caret = style;
        caret.colour = phase < 0.5f ? colour : (colour & 0x00FFFFFFu);
        TextData::addRun (line, "|", caret);
    }
    else
    {
        const float plain = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, control.displayedValue.load()));
        const FormattedValue value = formatParameterValue (index, plain, false, staging.language, false);
        if (value.isSpecialValue && descriptor->textFonts.size() > 1)
        {
            const TextFont& special = descriptor->textFonts[1];
            style = NXFTextStyle (special.fontFamily, colour, 1, textOutlineColour, 0, special.pointSize);
        }
        float mainAlpha = 1.0f;
        auto* parameter = control.getParameter();
        if (parameter != nullptr && ! parameter->isValueAllowed (plain))
        {
            // A disallowed value is drawn at half alpha. The unit takes the same factor through
            // mainAlpha, starting from the unfaded colour so that it is applied once: 0.6
            // normally, 0.3 here.
            mainAlpha = 0.5f;
            style.colour = withAlpha (style.colour, mainAlpha);
        }
        TextData::addRun (line, value.text.toStdString(), style);

        const String unit = value.isSpecialValue ? String() : getUnitGlyph (parameterUnitText (index, plain, false), 0);
        const std::uint32_t unitColour = withAlpha (colour, 0.6f * mainAlpha);
        if (descriptor->controlKind == ParameterKind::sketch)
        {
            // A sketch control's handle shows the unit on a line of its own.
            TextLine& unitLine = text->lines[1];
            if (unit.isNotEmpty())
                TextData::addRun (unitLine, unit.toStdString(), NXFTextStyle (4, unitColour, 1, textOutlineColour, 0, style.size));
            unitLine.alignment = descriptor->textAlignment;
            unitLine.ready.store (true);
        }
        else if (unit.isNotEmpty())
        {
            // Font 13 gets its unit directly after the number and one point smaller. Other fonts
            // get a space at a quarter of the size first, which makes a narrow gap.
            if (style.fontId == 13)
            {
                TextData::addRun (line, unit.toStdString(), NXFTextStyle (4, unitColour, 1, textOutlineColour, 0, style.size - 1.0f));
            }
            else
            {
                TextData::addRun (line, " ", NXFTextStyle (style.fontId, colour, 1, textOutlineColour, 0, 0.25f * style.size));
                TextData::addRun (line, unit.toStdString(), NXFTextStyle (4, unitColour, 1, textOutlineColour, 0, style.size));
            }
        }
    }

    line.alignment = descriptor->textAlignment;
    // The line is marked ready only once its runs and alignment are complete. The bounds are
    // measured before the push, while this thread alone holds the text; the push also publishes
    // whatever else is waiting in staging.
    line.ready.store (true);
    const SkRect bounds = unionOfRuns (line);
    staging.text = std::move (text);
    mover.push();
    return bounds;
}

// ---- shared helpers

std::uint32_t accentArgb (const ParameterDescriptor& d, std::int32_t theme) noexcept
{
    const auto accent = ControlFields::accentColour (d, theme);
    std::uint32_t argb = 0xFF000000u;
    // The shifts are 16, 8 and 0 for red, green and blue: an accent of (1, 0.5, 0) becomes
    // 0xFFFF8000.
    for (std::size_t i = 0; i < 3; ++i)
        argb |= std::uint32_t { unitToByte (accent[i]) } << (16 - 8 * i);
    return argb;
}

std::array<float, 4> accentRingColour (const ParameterDescriptor& d, std::int32_t theme) noexcept
{
    // Going through the 8-bit colour keeps the ring identical to the faces: a component of 0.5
    // comes back as 128/255, not 0.5.
    const auto argb = accentArgb (d, theme);
    return { static_cast<float> ((argb >> 16) & 0xFFu) / 255.0f, static_cast<float> ((argb >> 8) & 0xFFu) / 255.0f,
             static_cast<float> (argb & 0xFFu) / 255.0f, 1.0f };
}

std::uint32_t withAlpha (std::uint32_t argb, float alpha) noexcept
{
    // The colour's own alpha is scaled, not replaced, so a hidden colour stays hidden, and
    // 0x80FFFFFF at 0.5 becomes 0x40FFFFFF.
    const auto a = static_cast<std::uint32_t> (std::lround (std::clamp (alpha, 0.0f, 1.0f) * static_cast<float> (argb >> 24)));
    return (a << 24) | (argb & 0x00FFFFFFu);
}

std::uint32_t valueTextColour (const ParameterDescriptor& d, std::int32_t theme, bool hide)
{
    const auto kind = d.controlKind;
    const auto style = d.controlStyle;
    const bool accent = (kind == ParameterKind::numberBox && (style == 1 || style == 9 || style == 11))
                        || (kind == ParameterKind::slider && (style == 1 || style == 11));
    std::uint32_t colour = 0xFFFFFFFFu;
    if (accent)
        colour = accentArgb (d, theme);
    // Hiding clears the alpha but keeps the RGB, so the text is still shaped and measured as
    // usual.
    return hide ? (colour & 0x00FFFFFFu) : colour;
}

NXDrawingLayer copyDrawingLayer (const NXDrawingLayer& layer)
{
    // Only the elements and the opacity are carried over; a field added to the layer has to be
    // copied here too, or the copy keeps its default.
    NXDrawingLayer copy;
    copy.elements.reserve (layer.elements.size());
    for (const auto& element : layer.elements)
        copy.elements.push_back (element);
    copy.opacity = layer.opacity;
    return copy;
}

SkPath glyphOutlines (const SkTextBlob& blob)
{
    SkPath path;
    blob.appendOutlines (path);
    return path;
}
} // namespace juce
