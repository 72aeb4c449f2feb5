/*
 * Builds the sections and their rows once, in the constructor, and afterwards only measures and
 * stacks them. Heights flow upwards: each open section has its rows lay themselves out for the
 * list's width, their sum gives the header's height, and the headers' sum gives the list's. That
 * pass runs again when a header reports a new height or the store a new current preset. Arrow keys
 * become load requests to the store.
 */
#include "ui/presets/NXFPresetComponent.h"

namespace juce
{
namespace
{
constexpr int closedHeaderHeight = 21;
constexpr int openHeaderExtra = 22; // the title bar, the line under it and one free pixel below the last row
} // namespace

NXFPresetComponent::NXFPresetComponent (std::shared_ptr<NXFPresetController> presetStore) : store (std::move (presetStore))
{
    setInterceptsMouseClicks (false, true);
    store->currentIndexChanged.connect (&NXFPresetComponent::relayoutAndRepaint, this);

    const std::vector<PresetSection> sections = store->sections;
    for (std::size_t s = 0; s < sections.size(); ++s)
    {
        const PresetSection& section = sections[s];
        auto header = std::make_shared<NXFHeaderElement> (store, static_cast<unsigned int> (s),
                                                          section.fileKind == PresetFileKind::Factory, section.firstIndex);
        const auto first = store->presets.begin() + section.firstIndex;
        const std::vector<PresetEntry> entries (first, first + section.count);
        // Rows count within their section, the store across sections: with firstIndex 5 and count
        // 3, p runs from 0 to 2 and the rows get the global indices 5, 6 and 7.
        for (std::size_t p = 0; p < entries.size(); ++p)
            header->addRow (std::make_shared<NXFPresetElement> (store, entries[p], section.firstIndex + static_cast<int> (p)));
        header->createOverlay();
        header->setTitle (section.name);
        header->addExpandButton();
        header->applyOpenState (section.expanded);
        store->sectionExpanded.connect (&NXFHeaderElement::updateOpenState, header.get());
        header->painter->lastSection.store (s + 1 == sections.size());

        headers.push_back (header);
        components.push_back (header);
        addAndMakeVisible (header.get());
        header->heightChanged.connect (&NXFPresetComponent::relayout, this);
    }
}

NXFPresetComponent::~NXFPresetComponent() = default;

// With one closed section and one open section whose rows are 20 and 24 high, the headers get 21
// and 22 + 44 = 66, and the list 87.
void NXFPresetComponent::relayout()
{
    const int width = getWidth();
    int total = 0;
    for (const auto& header : headers)
    {
        int height = closedHeaderHeight;
        // The index check covers a store that now has fewer sections than this list was built
        // from; such a header is sized as closed.
        if (header->sectionIndex < store->sections.size() && store->sections[header->sectionIndex].expanded)
        {
            height = openHeaderExtra;
            for (const auto& row : header->rows)
                height += row->layoutForWidth (width);
        }
        header->setBounds (header->getX(), header->getY(), width, height);
        header->resized(); // rows may have changed height while the header's size did not
        total += height;
    }
    setBounds (getX(), getY(), width, total);
    // setBounds leads to resized only when the size changes, so the stacking is asked for here
    // too: headers can trade heights while the total stays the same.
    stackHeaders();
}

void NXFPresetComponent::relayoutAndRepaint (unsigned int)
{
    relayout();
    invalidateAll();
}

void NXFPresetComponent::resized()
{
    stackHeaders();
}

void NXFPresetComponent::stackHeaders()
{
    int y = 0;
    for (const auto& header : headers)
    {
        header->setTopLeftPosition (0, y);
        y += header->getHeight();
    }
}

bool NXFPresetComponent::keyPressed (const KeyPress& key)
{
    if (! store->hasCurrentPreset)
        return false;
    const int code = key.getKeyCode();
    const int current = store->currentPresetIndex;
    if ((code == KeyPress::downKey || code == KeyPress::rightKey) && current + 1 < static_cast<int> (store->presets.size()))
        return store->loadPreset (static_cast<unsigned int> (current + 1), 1, true);
    if ((code == KeyPress::upKey || code == KeyPress::leftKey) && current > 0)
        return store->loadPreset (static_cast<unsigned int> (current - 1), 1, true);
    return false;
}
} // namespace juce
