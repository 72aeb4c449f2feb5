/*
 * Forwards the clipboard interface to JUCE's SystemClipboard through a stateless adapter; each
 * system() call makes a new one, and all reach the same clipboard.
 */
#include "ui/render/NXFClipboard.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
namespace
{
class SystemTextClipboard final : public NXFClipboard
{
public:
    void copyTextToClipboard (const String& text) override { SystemClipboard::copyTextToClipboard (text); }
    String getTextFromClipboard() override { return SystemClipboard::getTextFromClipboard(); }
};
} // namespace

std::shared_ptr<NXFClipboard> NXFClipboard::system()
{
    return std::make_shared<SystemTextClipboard>();
}
} // namespace juce
