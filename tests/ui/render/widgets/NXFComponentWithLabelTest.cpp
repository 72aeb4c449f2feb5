/*
 * Tests a field that pairs a caption with a control, first around a probe control that draws
 * nothing, then as the text editor field. The caption and its optional marker share a box 96 wide
 * at the left, the control sits to the right of it, and updatePainter calls pass through to the
 * control. Placement is read from component bounds, drawing from raster ink or from boxes
 * collected by a text draw probe. The interface language is set through a static call and outlasts
 * a field, so the test that changes it also puts it back.
 */
#include "ui/render/NXFComponentWithLabel.h"
#include "ui/render/NXFTextEditorWithLabel.h"

#include "platform/skia/TextDrawProbe.h"
#include "product/NXFLanguage.h"
#include "ui/render/NXFInterfaceText.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;
using namespace widget_test;

/** A stand-in control that records what the field forwards to it. */
struct ProbeControl : NXFComponent
{
    // Logs the argument and answers with publishes, so a test can check both what the field passes
    // down and what it hands back.
    bool updatePainter (bool force) override
    {
        forced.push_back (force);
        return publishes;
    }

    std::vector<bool> forced;
    bool publishes = true;
};

using LabelledProbe = NXFComponentWithLabel<ProbeControl>;

TEST (NXFComponentWithLabelTest, PlacesTheControlAndSizesTheField)
{
    ensureJuceGui();
    for (const int controlX : { LabelledProbe::editorX, LabelledProbe::buttonX })
    {
        auto control = std::make_shared<ProbeControl>();
        LabelledProbe field (control, "Preset Name", false, controlX);
        EXPECT_EQ (control->getBounds(), Rectangle<int> (controlX, 4, 192, 26));
        EXPECT_EQ (control->getParentComponent(), &field);
        EXPECT_TRUE (control->isVisible());
        // With the control at 104 the field ends at the control's right edge, 104 + 192 = 296. The
        // height of 34 is 4 + 26 + 4, the same margin above and below the control.
        EXPECT_EQ (field.getWidth(), controlX == 104 ? 296 : 300);
        EXPECT_EQ (field.getHeight(), 34);
        // The four numbers are x, y, width and height: the box covers 0 to 96 across and 4 to 30
        // down, level with the control and 8 short of one at 104.
        EXPECT_EQ (field.painter->labelBounds, (std::array<std::int32_t, 4> { 0, 4, 96, 26 }));
    }
}

TEST (NXFComponentWithLabelTest, PainterUpdatesGoToTheControl)
{
    ensureJuceGui();
    // The test keeps its own shared pointer, so it can still change and read the control after the
    // field has been given it.
    auto control = std::make_shared<ProbeControl>();
    LabelledProbe field (control, "Notes", true, LabelledProbe::editorX);
    EXPECT_TRUE (field.updatePainter (true));
    control->publishes = false;
    EXPECT_FALSE (field.updatePainter (false));
    EXPECT_EQ (control->forced, (std::vector<bool> { true, false }));

    // A field may have no control; updatePainter then returns false even when forced.
    LabelledProbe empty (nullptr, "Notes", false, LabelledProbe::editorX);
    EXPECT_FALSE (empty.updatePainter (true));
}

TEST (NXFComponentWithLabelTest, CaptionLeftAndOptionalMarkerRightInOneBox)
{
    ensureJuceGui();
    InkBox captions[2], markers[2];
    // The optional flag doubles as the array index: 0 holds the plain caption, 1 the one with a
    // marker.
    for (const bool optional : { false, true })
    {
        LabelledProbe field (std::make_shared<ProbeControl>(), "Notes", optional, LabelledProbe::editorX);
        InkRaster raster (296, 34, darkBackground);
        paintWidget (raster, field);
        // x = 50 divides the box: this short caption ends before it and the marker lies beyond it.
        // A longer caption would cross the line and be measured as a marker.
        captions[optional] = raster.inkIn (0, 0, 50, 34);
        markers[optional] = raster.inkIn (50, 0, 296, 34, 20);
        EXPECT_TRUE (raster.inkIn (96, 0, 296, 34, 20).empty) << "nothing outside the caption box";
    }

    EXPECT_TRUE (markers[0].empty) << "no marker unless optional";
    for (const auto& caption : captions)
    {
        ASSERT_FALSE (caption.empty);
        EXPECT_LE (caption.left, 2);
        // The box's middle is 4 + 26 / 2 = 17.
        EXPECT_NEAR (centreY (caption), 17.0f, 1.5f) << "capitals centred in the box from 4 to 30";
    }
    ASSERT_FALSE (markers[1].empty);
    EXPECT_GE (markers[1].right, 93);
    EXPECT_LE (markers[1].right, 96);
    EXPECT_LT (markers[1].bottom - markers[1].top, 14) << "the marker is small text";
}

TEST (NXFComponentWithLabelTest, ACaptionTooLongForItsBoxIsSetSmallerInsideIt)
{
    ensureJuceGui();
    // Latin, Arabic (shaped right to left) and Japanese captions, each wider
    // than the box at the caption's own size.
    for (const char* caption : { "Preset Name Written Out At Length", "\xD8\xB1\xD8\xA7\xD8\xA8\xD8\xB7 \xD8\xA7\xD9\x84\xD8\xA5\xD8\xB9\xD8\xAF\xD8\xA7\xD8\xAF "
                                                                          "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB3\xD8\xA8\xD9\x82 \xD8\xA7\xD9\x84\xD8\xB7\xD9\x88\xD9\x8A\xD9\x84",
                                 "\xE3\x83\x87\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x88\xE3\x81\xAB\xE8\xA8\xAD\xE5\xAE\x9A\xE3\x81\x99\xE3\x82\x8B" })
    {
        SCOPED_TRACE (caption);
        LabelledProbe field (std::make_shared<ProbeControl>(), caption, false, LabelledProbe::editorX);
        InkRaster raster (296, 34, darkBackground);
        paintWidget (raster, field);
        // The whole field is measured, not just the caption box, so a caption that spills over is
        // seen. The probe control adds no ink of its own.
        const auto ink = raster.inkIn (0, 0, 296, 34, 20);
        ASSERT_FALSE (ink.empty);
        EXPECT_GE (ink.left, 0);
        EXPECT_LE (ink.right, 97) << "the caption stays clear of the control";
        // The two limits work as a pair: ink past 97 has left the box, while ink that ends at 80
        // or before was shrunk further than the box asks for.
        EXPECT_GT (ink.right, 80) << "and uses its box";
    }
}
/** The ink of each text drawn while it is installed, in drawing order (a
    text drawn twice, outline and fill, counts once per draw). */
struct InkBoxes final : TextDrawProbe
{
    // Registers this very object, so it has to stay alive while text is being drawn.
    InkBoxes() { TextDrawProbe::install (this); }
    // Clears the probe instead of bringing back an earlier one, so two of these must not be
    // nested.
    ~InkBoxes() override { TextDrawProbe::install (nullptr); }
    // Each draw carries its own transform. Mapping to device space puts all boxes in raster
    // pixels, where they can be compared with each other and with the caption box.
    void textDrawn (const Drawn& drawn) override { boxes.push_back (drawn.toDevice.mapRect (drawn.ink)); }
    std::vector<SkRect> boxes;
};

// One row of the table below; what names the row in failure messages.
struct MarkedCaption
{
    const char* what;
    std::int32_t language;
    const char* caption;
};

TEST (NXFComponentWithLabelTest, TheCaptionMakesRoomForTheOptionalMarkerOnTheSideItsLanguageReadsFrom)
{
    ensureJuceGui();
    const MarkedCaption cases[] = {
        { "short, left to right", NXFLanguage::English, "Notes" },
        { "long, left to right", NXFLanguage::English, "Notes Written Out At Length" },
        { "short, right to left", NXFLanguage::Arabic, "\xD9\x85\xD9\x84\xD8\xA7\xD8\xAD\xD8\xB8\xD8\xA7\xD8\xAA" },
        { "long, right to left", NXFLanguage::Arabic,
          "\xD9\x85\xD9\x84\xD8\xA7\xD8\xAD\xD8\xB8\xD8\xA7\xD8\xAA \xD8\xB9\xD9\x84\xD9\x89 \xD9\x87\xD8\xB0\xD8\xA7 "
          "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xB9\xD8\xAF\xD8\xA7\xD8\xAF \xD8\xA7\xD9\x84\xD9\x85\xD8\xB3\xD8\xA8\xD9\x82" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Set before the field is built and kept until it is painted, because the marker's side
        // depends on it.
        NXFInterfaceText::setInterfaceLanguage (c.language);
        LabelledProbe field (std::make_shared<ProbeControl>(), c.caption, true, LabelledProbe::editorX);
        InkRaster raster (296, 34, darkBackground);
        std::vector<SkRect> boxes;
        {
            // The inner block removes the probe right after the paint. Its boxes are copied out
            // first, since they are destroyed with it.
            InkBoxes drawn;
            paintWidget (raster, field);
            boxes = drawn.boxes;
        }
        // Put back before the first ASSERT_EQ, which leaves the test at once when it fails; later
        // tests would otherwise run in Arabic.
        NXFInterfaceText::setInterfaceLanguage (NXFLanguage::English);
        ASSERT_EQ (boxes.size(), 2u) << "the marker, then the caption";
        const SkRect& marker = boxes[0];
        const SkRect& caption = boxes[1];
        const bool rightToLeft = c.language == NXFLanguage::Arabic;
        // In Arabic the caption stands at the right and the marker at the left. Naming the boxes
        // by side lets one set of checks serve both directions.
        const SkRect& leftOne = rightToLeft ? marker : caption;
        const SkRect& rightOne = rightToLeft ? caption : marker;
        EXPECT_LT (leftOne.fRight, rightOne.fLeft) << "the caption and the marker side by side, apart";
        // This limit and the next allow half a pixel beyond the box's edges at 0 and 96.
        EXPECT_GE (leftOne.fLeft, -0.5f);
        EXPECT_LE (rightOne.fRight, 96.5f) << "both inside the caption box";
        EXPECT_GT (rightOne.fRight, 90.0f) << "the one beside the control ends at the box's edge";
        EXPECT_LT (leftOne.fLeft, 3.0f) << "the other starts at its far edge";
    }
}
} // namespace

namespace
{
TEST (NXFTextEditorWithLabelTest, ATextFieldHoldsItsEditorAt104)
{
    ensureJuceGui();
    NXFTextEditorWithLabel field ("Preset Name", false);
    ASSERT_NE (field.editor, nullptr);
    // editor and component are two pointers to one object, so the placement checked below holds
    // for both.
    EXPECT_EQ (field.editor, field.component);
    EXPECT_EQ (field.editor->getBounds(), Rectangle<int> (104, 4, 192, 26));
    EXPECT_EQ (field.editor->getParentComponent(), &field);
    EXPECT_EQ (field.getWidth(), 296);
    EXPECT_EQ (field.getHeight(), 34);
    EXPECT_EQ (field.painter->label, "Preset Name");
    // The constructor's second argument reaches the painter as its optional flag.
    EXPECT_FALSE (field.painter->optional);
}
} // namespace
