/*
 * Builds a small dialog from stock widgets and rasterises a component tree into an image in
 * memory, without a window. The constructor sets up each widget and hands them all to the form as
 * children. paintComponentTree wraps the pixels of a JUCE image in a Skia surface, and paintInto
 * then walks the tree depth first, passing down a clip that can only shrink. The root must have
 * its size before painting, because the picture's dimensions and the first clip both come from it.
 */
#include "tools/form-sheet/FormSheet.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFFocusTraversers.h"

#include <cmath>
#include <cstdio>

namespace FormSheet
{
using namespace juce;

namespace
{
/** Paints the component and its children, each clipped to the part of it
    that its ancestors show (`shown`, in the root's coordinates), as the
    render pipeline clips them: a scrolled list ends at its viewport. */
void paintInto (SkCanvas& canvas, Component& root, Component& component, Rectangle<float> shown,
                const std::function<void (Component&)>& painting)
{
    // The root is exempt because a JUCE component starts out invisible and one painted off screen
    // may never have been shown.
    if (&component != &root && ! component.isVisible())
        return;
    const auto origin = root.getLocalPoint (&component, Point<float>());
    // With `shown` covering y 0 to 100, a child at y 80 that is 50 high keeps only 80 to 100.
    const auto visible = shown.getIntersection ({ origin.x, origin.y, static_cast<float> (component.getWidth()),
                                                  static_cast<float> (component.getHeight()) });
    // Leaves out the whole subtree, so children reaching outside an empty parent are not drawn
    // either.
    if (visible.isEmpty())
        return;
    // What the editor's timer does before a frame, forced for a tree that is not on screen.
    if (auto* widget = dynamic_cast<NXFComponent*> (&component))
        widget->updatePainter (true);
    // Other kinds of component draw nothing themselves, but their children are still visited
    // below.
    if (auto* skia = dynamic_cast<NXFSkiaComponent*> (&component))
    {
        auto& scaffold = *skia->scaffold;
        scaffold.bounds = { component.getX(), component.getY(), component.getWidth(), component.getHeight() };
        // The loaded pointer shares ownership, so this painter stays alive through the paint even
        // if the scaffold is given another one meanwhile.
        if (const auto painter = std::atomic_load (&scaffold.painter))
        {
            canvas.save();
            // The clip is in the root's coordinates, so it has to be set before the translation,
            // which would shift it by `origin` a second time.
            canvas.clipRect (SkRect::MakeXYWH (visible.getX(), visible.getY(), visible.getWidth(), visible.getHeight()));
            canvas.translate (origin.x, origin.y);
            if (painting)
                painting (component);
            painter->paint (&canvas);
            // Children place themselves from the root, so this component's clip and offset must be
            // gone before they are painted.
            canvas.restore();
        }
    }
    for (auto* child : component.getChildren())
        paintInto (canvas, root, *child, visible, painting);
}
} // namespace

SampleDialog::SampleDialog()
{
    title = std::make_shared<NXFTextBlock>();
    title->textStyle = NXFTextStyle (2, 0xFFFFFFFFu, 1, 0xFF111111u, 0, 17.0f);
    title->setText ("Save Preset");
    title->paragraph->layout (280.0f);
    // The height is known only after the layout at 280 wide; a paragraph 20.5 high gives a block
    // of 32, the fraction being cut off.
    title->setBounds (0, 0, 280, static_cast<int> (title->paragraph->getHeight() + 12.0f));
    title->painter->setParagraph (title->paragraph);

    const NXFTextStyle editorText (0, 0xFFFFFFFFu, 0, 0xFF111111u, 0, 18.0f);
    nameField = std::make_shared<NXFTextEditorWithLabel> ("Preset Name", false);
    notesField = std::make_shared<NXFTextEditorWithLabel> ("Notes", true);
    for (auto* field : { nameField.get(), notesField.get() })
    {
        auto& editor = *field->editor;
        editor.textStyle = editorText;
        editor.scaffold->setColour (0x1000200, dialogBackdrop);
    }
    nameField->editor->setText ("Wide Vocals");
    notesField->editor->setPlaceholder ("A few words", nameField->editor->scaffold->findColour (NXFColourIds::modalEditorTextColourId));
    nameField->setTopLeftPosition (0, 4);

    auto box = std::make_shared<NXFTextButton> (0, 2);
    box->painter->data.staging.shape = NXFTextButton::checkBox;
    box->painter->data.staging.outline = true;
    // Both settings are written to the staging data first, then handed over together.
    box->painter->data.push();
    box->setButtonDataIndex (1, false); // checked
    box->setWantsKeyboardFocus (true);
    checkBox = std::make_shared<NXFComponentWithLabel<NXFTextButton>> (box, "Default", true,
                                                                        NXFComponentWithLabel<NXFTextButton>::buttonX);
    checkBox->setTopLeftPosition (0, 0);

    link = std::make_shared<NXFClickableLink>();
    link->setLink ("?", "https://www.tarnwick.com/lumenfold");
    link->setBounds (250, 0, 30, 24);
    link->getProperties().set ("floating", true);
    link->setWantsKeyboardFocus (true);

    buttons = std::make_shared<NXFTextButtonRow>();
    buttons->setTopLeftPosition (0, 10);
    styleDialogButtons (*buttons, "Save", dialogBackdrop);

    // The focus list names the inner editors and the bare check box, while the form's children are
    // the labelled wrappers around them.
    focusOrder = { nameField->editor, notesField->editor, box, link, buttons->buttons[0], buttons->buttons[1] };
    setChildren ({ title, nameField, notesField, checkBox, link, buttons });
}

std::unique_ptr<ComponentTraverser> SampleDialog::createKeyboardFocusTraverser()
{
    return std::make_unique<PresetKeyboardFocusTraverser> (&focusOrder);
}

Image paintComponentTree (Component& root, std::uint32_t background, float scale, const std::function<void (Component&)>& painting)
{
    // Rounds down but never below one pixel: 333 at 1.5 gives 499, and a length of 0 gives 1.
    const auto size = [scale] (int length) { return std::max (static_cast<int> (std::floor (static_cast<float> (length) * scale)), 1); };
    Image image (Image::ARGB, size (root.getWidth()), size (root.getHeight()), true);
    Image::BitmapData pixels (image, Image::BitmapData::readWrite);
    // Skia draws straight into the image's memory, so `pixels` must outlive the surface.
    // Premultiplied BGRA is how JUCE lays out ARGB pixels on a little-endian machine.
    const auto surface = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (image.getWidth(), image.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
        static_cast<std::size_t> (pixels.lineStride));
    if (surface == nullptr)
        return {};
    surface->getCanvas()->clear (background);
    // Scaling the canvas once lets paintInto work in unscaled component units throughout.
    surface->getCanvas()->scale (scale, scale);
    paintInto (*surface->getCanvas(), root, root, root.getLocalBounds().toFloat(), painting);
    return image;
}

bool writePng (const Image& image, const File& file)
{
    // A JUCE FileOutputStream appends to an existing file, so the old one has to go first; it is
    // gone even when the write then fails.
    file.deleteFile();
    FileOutputStream out (file);
    if (! image.isValid() || ! out.openedOk() || ! PNGImageFormat().writeImageToStream (image, out))
        return false;
    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    return true;
}
} // namespace FormSheet
