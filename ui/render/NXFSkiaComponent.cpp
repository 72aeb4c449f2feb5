/*
 * Links a component on the message thread to the Scaffold the render thread draws from. Painter
 * and colours are published through atomic shared pointers, and a repaint is requested by raising
 * the dirty flag. A snapshot node copies geometry, opacity and focus and takes a share of the
 * Scaffold, so rendering needs no access to the component itself.
 */
#include "ui/render/NXFSkiaComponent.h"

#include "platform/skia/SkSurface.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/NXFTexture.h"
#include "ui/render/RenderSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace juce
{
NXFSkiaComponent::Scaffold::Scaffold() : lookAndFeel (NXFLookAndFeelWrapper::getShared())
{
}

NXFSkiaComponent::Scaffold::~Scaffold()
{
    // Either thread may drop the last share of a Scaffold, so the texture and target are flagged
    // here instead of freed. Both pointers are weak and may have expired already.
    if (const auto ownTexture = texture.lock())
        ownTexture->pendingRelease.exchange (true);
    if (const auto ownTarget = renderTarget.lock())
        ownTarget->pendingRelease.exchange (true);
}

std::uint32_t NXFSkiaComponent::Scaffold::findColour (std::int32_t id) const
{
    if (const auto own = std::atomic_load (&palette))
        if (const auto colour = own->find (id))
            return *colour;

    if (lookAndFeel != nullptr)
        if (const auto colour = lookAndFeel->lookAndFeel.palette.find (id))
            return *colour;

    return 0;
}

void NXFSkiaComponent::Scaffold::setColour (std::int32_t id, std::uint32_t argb)
{
    // Without the lock, two writers adding different ids could copy the same old palette, and the
    // later store would lose the other's colour.
    const std::lock_guard<std::mutex> lock (mutex);
    const auto existing = std::atomic_load (&palette);

    if (existing != nullptr)
        if (const auto slot = existing->indexOf (id))
        {
            auto& stored = existing->colours[*slot];
            if (stored.load() != argb)
                stored.exchange (argb);
            return;
        }

    auto entries = existing != nullptr ? existing->entries() : std::vector<NXFColorPalette::Entry> {};
    // Readers may be searching the published palette, so it does not grow in place: a copy with
    // the new entry replaces it.
    entries.emplace_back (id, argb);
    std::atomic_store (&palette, std::make_shared<NXFColorPalette> (entries));
}

NXFSkiaComponent::PainterBase::PainterBase (NXFSkiaComponent& owner, std::size_t numAnimators)
    : animators (numAnimators), scaffold (owner.scaffold.get())
{
}

NXFSkiaComponent::PainterBase::~PainterBase() = default;

NXFSkiaComponent::NXFSkiaComponent() : scaffold (std::make_shared<Scaffold>())
{
    setOpaque (true);
}

NXFSkiaComponent::~NXFSkiaComponent()
{
    scaffold.reset();
}

void NXFSkiaComponent::setPainter (std::shared_ptr<PainterBase> newPainter)
{
    std::atomic_store (&scaffold->painter, std::move (newPainter));
    // Raised after the store, so a render that sees the flag finds the new painter.
    scaffold->dirty.exchange (true);
}

void NXFSkiaComponent::visibilityChanged()
{
    scaffold->dirty.exchange (true);
}

void NXFSkiaComponent::alphaChanged()
{
    scaffold->dirty.exchange (true);
}

RenderNode NXFSkiaComponent::makeRenderSnapshot (Rectangle<float> part)
{
    RenderNode node;
    collectSkiaComponentRects (node.children, *this, TWKChecked<Rectangle<float>> (part));

    // Outside an editor (tools, tests) the top-level component plays its part.
    Component* editor = findParentComponentOfClass<AudioProcessorEditor>();
    if (editor == nullptr)
        editor = getTopLevelComponent();
    const auto origin = editor->getLocalPoint (this, Point<float>());

    const auto* focused = Component::getCurrentlyFocusedComponent();
    // isParentOf() looks through all levels, so focus in a grandchild also gives 2.
    node.record.focus = focused == this ? 1 : (focused != nullptr && isParentOf (focused) ? 2 : 0);
    node.record.position = { origin.x, origin.y };
    node.record.opacity = getAlpha(); // JUCE keeps it as (255 - transparency byte) / 255
    node.record.visible = isVisible();
    node.record.bounds = { getX(), getY(), getWidth(), getHeight() };
    node.record.clip = { part.getX(), part.getY(), part.getWidth(), part.getHeight() };
    node.scaffold = scaffold;
    return node;
}
} // namespace juce
