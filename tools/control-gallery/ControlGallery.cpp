/*
 * Draws parameter controls off screen into JUCE images, without a window. makeControl builds one
 * control and puts it into a State. render does this for each index it is given, lets the painter
 * settle on a scratch surface and then paints it once at its table position on a canvas that
 * shares the image's memory. The two sheet functions call render once per state and write a
 * caption above each picture. The processor is shared by all these calls, so render steps a value
 * only while its control is drawn and then puts it back.
 */
#include "tools/control-gallery/ControlGallery.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkSurface.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFIndexedControl.h"
#include "ui/controls/NXFToggle.h"

#include <memory>

namespace ControlGallery
{
namespace
{
constexpr int canvasWidth = 789;
constexpr int canvasHeight = 432;
// Height of the strip above each picture that holds its caption. A row of a sheet is therefore 432
// + 24 = 456 pixels high.
constexpr int captionHeight = 24;
// Enough frames for the longest channel (hover, 500 ms at 60 frames per second) to settle.
constexpr int settleFrames = 40;

// Decides both which parameters render may step and which ones renderKindsSheet shows. A kind that
// gets its own face in makeControl's switch has to be added here as well, or the kinds sheet
// leaves it out.
bool isSwitchOrChoice (const ParameterDescriptor& d)
{
    switch (d.controlKind)
    {
        case ParameterKind::toggle:
        case ParameterKind::toggleVariant:
        case ParameterKind::onOffButton:
        case ParameterKind::cyclingChoice:
        case ParameterKind::arrowChoice:
        case ParameterKind::insetArrowChoice:
            return true;
        default:
            return false;
    }
}

// Builds a mouse event with no buttons or modifiers held and no clicks, with `at` in the control's
// own coordinates.
juce::MouseEvent mouseAt (juce::Component& control, juce::Point<float> at)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &control, &control, juce::Time(), at, juce::Time(), 0, false);
}

// Settles the painter away from the picture first, because the frames in between would otherwise
// pile up on the canvas. Only the last paint reaches `canvas`.
void paintControl (juce::NXFControl& control, SkCanvas& canvas, const Rect& bounds)
{
    auto painter = control.getPainter();
    const int w = static_cast<int> (bounds.width), h = static_cast<int> (bounds.height);
    // The surface draws into this memory without owning it, so the vector has to outlive it. A row
    // is w * 4 bytes, one 32-bit pixel each.
    std::vector<std::uint32_t> scratch (static_cast<std::size_t> (w * h));
    const sk_sp<SkSurface> settle = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (w, h, kBGRA_8888_SkColorType, kPremul_SkAlphaType), scratch.data(), static_cast<std::size_t> (w) * 4);
    // Each round ends with an update, so the paint onto the real canvas below shows the state
    // after the 40th one.
    for (int i = 0; i < settleFrames; ++i)
    {
        settle->getCanvas()->clear (0);
        painter->paint (settle->getCanvas());
        control.updatePainter (true);
    }
    // Painters draw from their own origin, so the canvas is moved to the control's place and
    // clipped to its size.
    canvas.save();
    canvas.translate (bounds.x, bounds.y);
    canvas.clipRect (SkRect::MakeWH (bounds.width, bounds.height));
    // A layer of its own, as the editor's texture per component: what a face
    // cuts out (the toggle's ring) shows the background, not a hole.
    canvas.saveLayer (nullptr, nullptr);
    painter->paint (&canvas);
    // The first restore blends the layer onto the background, the second drops the translation and
    // the clip. Both are needed, or the next control starts from this one's offset.
    canvas.restore();
    canvas.restore();
}
} // namespace

// Every theme value other than 1 gets the light background.
std::uint32_t backgroundColour (std::int32_t theme)
{
    return theme == 1 ? 0xFF22252Au : 0xFFDCDFE3u;
}

// The numbers follow the order of stateNames, and the initialiser follows the member order of
// State, so a change to either has to be made here too. 0, or a number above 3, gives the plain
// state.
State stateNamed (std::size_t i, std::int32_t theme)
{
    return State { theme, i == 1, i == 2, i == 3 };
}

// An index outside the table throws from at(). The control is handed a pointer to the processor's
// own parameter, so keep the processor alive for longer than the control.
std::unique_ptr<juce::NXFControl> makeControl (juce::NXFAudioProcessor& processor, std::uint32_t index, const State& state)
{
    // A kind without its own face here shows the blank face.
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    auto* parameter = &processor.getParameter (static_cast<int> (index));
    std::unique_ptr<juce::NXFControl> control;
    switch (d.controlKind)
    {
        case ParameterKind::toggle:
        case ParameterKind::toggleVariant:
            control = std::make_unique<juce::NXFToggle> (parameter, index, d.stateRects);
            break;
        case ParameterKind::onOffButton:
        case ParameterKind::cyclingChoice:
        case ParameterKind::arrowChoice:
        case ParameterKind::insetArrowChoice:
            control = std::make_unique<juce::NXFIndexedControl> (parameter, index);
            break;
        default:
            control = std::make_unique<juce::NXFBlankControl> (parameter, index, juce::NXFBlankControl::defaultOptions (index));
            break;
    }
    control->setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
    control->setLanguage (juce::NXFControl::packLanguageAndTheme (0, static_cast<std::uint32_t> (state.theme)), true);
    control->setLocked (state.locked);
    if (state.dimmed)
    {
        control->inactive[0].store (true); // as Master On/Off switched off does
        control->updateDimmedState();
    }
    // The control gets the event a real mouse would cause, just inside its top left corner.
    if (state.hover)
    {
        const juce::MouseEvent enter (juce::Desktop::getInstance().getMainMouseSource(), { 1.0f, 1.0f }, juce::ModifierKeys(), 0.0f,
                                      0.0f, 0.0f, 0.0f, 0.0f, control.get(), control.get(), juce::Time(), { 1.0f, 1.0f }, juce::Time(),
                                      0, false);
        control->mouseEnter (enter);
    }
    // The cast alone is not enough: on/off buttons and cycling choices are NXFIndexedControl too,
    // so the kind is checked as well.
    if (state.overArrow)
        if (auto* choice = dynamic_cast<juce::NXFIndexedControl*> (control.get());
            choice != nullptr && (d.controlKind == ParameterKind::arrowChoice || d.controlKind == ParameterKind::insetArrowChoice))
        {
            control->mouseEnter (mouseAt (*control, choice->getRightArrowZone().getCentre()));
            control->mouseMove (mouseAt (*control, choice->getRightArrowZone().getCentre()));
        }
    return control;
}

juce::Image render (juce::NXFAudioProcessor& processor, const std::vector<std::uint32_t>& indexes, const State& state)
{
    juce::Image image (juce::Image::ARGB, canvasWidth, canvasHeight, true);
    // Skia draws straight into the image through this mapping, which has to outlive the surface.
    // The row length comes from JUCE, since rows may be padded.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (canvasWidth, canvasHeight, kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
        static_cast<std::size_t> (pixels.lineStride));
    SkCanvas& canvas = *surface->getCanvas();
    canvas.clear (backgroundColour (state.theme));

    for (const std::uint32_t index : indexes)
    {
        const ParameterDescriptor& d = kParameterDescriptors.at (index);
        auto& parameter = processor.getParameter (static_cast<int> (index));
        // Remembered for every index, stepped or not, so that the restore at the end of the loop
        // needs no condition.
        const float valueBefore = parameter.getValue();
        if (state.stepped && isSwitchOrChoice (d))
        {
            // One value on from the default, wrapping: toggles show their other state.
            const float next = d.defaultValue + 1.0f > d.maxValue ? d.minValue : d.defaultValue + 1.0f;
            // With a range of 0 to 1, a default of 0 steps to 1, while a default of 1 would give 2
            // and so wraps to 0. The result is a plain value and has to be normalised for
            // setValue.
            parameter.setValue (toNormalised (index, next));
        }
        auto control = makeControl (processor, index, state);
        // paintControl paints before it updates, so the painter needs its first data here.
        control->updatePainter (true);
        paintControl (*control, canvas, d.bounds);
        // The control goes before the value is put back, so it never sees the restore.
        control.reset();
        parameter.setValue (valueBefore);
    }
    return image;
}

juce::Image renderSheet (juce::NXFAudioProcessor& processor, const std::vector<std::uint32_t>& indexes, std::int32_t theme)
{
    juce::Image sheet (juce::Image::ARGB, 2 * canvasWidth, 2 * (canvasHeight + captionHeight), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (theme == 1 ? 0xFF101214u : 0xFFFFFFFFu));
    for (int i = 0; i < 4; ++i)
    {
        // Column is i % 2 and row is i / 2: panel 3 starts at x 789, y 456, and its picture at y
        // 480, below the caption.
        const int x = (i % 2) * canvasWidth, y = (i / 2) * (canvasHeight + captionHeight);
        g.drawImageAt (render (processor, indexes, stateNamed (static_cast<std::size_t> (i), theme)), x, y + captionHeight);
        g.setColour (theme == 1 ? juce::Colours::white : juce::Colours::black);
        g.setFont (14.0f);
        g.drawText (juce::String (theme == 1 ? "dark, " : "light, ") + stateNames[i], x + 6, y, canvasWidth - 12,
                    captionHeight, juce::Justification::centredLeft);
    }
    return sheet;
}

juce::Image renderKindsSheet (juce::NXFAudioProcessor& processor, std::int32_t theme)
{
    std::vector<std::uint32_t> indexes;
    for (std::uint32_t i = 0; i < kParameterDescriptors.size(); ++i)
        if (isSwitchOrChoice (kParameterDescriptors[i]))
            indexes.push_back (i);

    struct Cell
    {
        const char* caption;
        State state;
    };
    State stepped { theme };
    stepped.stepped = true;
    // The second member is hover, so the controls without a right arrow are shown hovered in this
    // picture.
    State overArrow { theme, true };
    overArrow.overArrow = true;
    // The sheet height and the loop below both count three cells; a further one needs both
    // changed.
    const Cell cells[] = {
        { "switches and choices at their defaults", State { theme } },
        { "switched and stepped", stepped },
        { "mouse over the right arrows", overArrow },
    };
    juce::Image sheet (juce::Image::ARGB, canvasWidth, 3 * (canvasHeight + captionHeight), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (theme == 1 ? 0xFF101214u : 0xFFFFFFFFu));
    for (int i = 0; i < 3; ++i)
    {
        const int y = i * (canvasHeight + captionHeight);
        g.drawImageAt (render (processor, indexes, cells[i].state), 0, y + captionHeight);
        g.setColour (theme == 1 ? juce::Colours::white : juce::Colours::black);
        g.setFont (14.0f);
        g.drawText (juce::String (theme == 1 ? "dark, " : "light, ") + cells[i].caption, 6, y, canvasWidth - 12, captionHeight,
                    juce::Justification::centredLeft);
    }
    return sheet;
}

bool writePng (const juce::Image& image, const std::string& path)
{
    juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    // A FileOutputStream on an existing file writes after its old content, so the file is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace ControlGallery
