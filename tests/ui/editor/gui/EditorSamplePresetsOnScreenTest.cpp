#include "platform/sysinfo/EnvironmentText.h"
#include "product/NXFLanguage.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/preset-list-sheet/PresetListSheet.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using namespace juce;
using Param = TWK0047Param::Index;

/** Sets or unsets environment variables until destroyed, then puts back
    what was there. */
class ScopedEnvironment
{
public:
    void set (const char* name, const std::string& value)
    {
        remember (name);
        ::setenv (name, value.c_str(), 1);
    }

    void unset (const char* name)
    {
        remember (name);
        ::unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved)
            if (value.has_value())
                ::setenv (name.c_str(), value->c_str(), 1);
            else
                ::unsetenv (name.c_str());
    }

private:
    void remember (const char* name)
    {
        if (saved.count (name) == 0)
        {
            const char* value = std::getenv (name);
            saved[name] = value != nullptr ? std::optional<std::string> (value) : std::nullopt;
        }
    }

    std::map<std::string, std::optional<std::string>> saved;
};

/** A control's area of the window at 100 %. */
Rectangle<int> controlArea (std::size_t index)
{
    const Rect& b = kParameterDescriptors.at (index).bounds;
    return { int (b.x), int (b.y), int (b.width), int (b.height) };
}

int channelDistance (Colour a, Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

/** Pixels of `area` that differ between two pictures by more than 40. */
int differing (const Image& a, const Image& b, Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 40 ? 1 : 0;
    return count;
}

/** Pixels of `area` that stand out from its top-left pixel by more than 60:
    the ink of a text on a plain band. */
int ink (const Image& picture, Rectangle<int> area)
{
    const auto ground = picture.getPixelAt (area.getX(), area.getY());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += channelDistance (picture.getPixelAt (x, y), ground) > 60 ? 1 : 0;
    return count;
}

// The pictures of the editor-shot tool over the sample presets: on a user's
// machine the support folder (fonts, translations) is reached through HOME,
// and a picture in Spanish shows the Spanish labels and button texts. The
// samples keep their presets in folders of their own and leave the process's
// environment as it is.
TEST_F (EditorTest, OnScreenAPictureOverTheSamplePresetsShowsItsLanguage)
{
    const std::string support = SystemInfo::environmentText ("TARNWICK_SUPPORT_DIR");
    ASSERT_FALSE (support.empty()) << "run with the installed translations";
    TemporaryFile home;
    const auto shared = home.getFile().getChildFile (".local/share");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_EQ (::symlink (support.c_str(), shared.getChildFile ("Tarnwick").getFullPathName().toRawUTF8()), 0);

    ScopedEnvironment environment;
    environment.set ("HOME", home.getFile().getFullPathName().toStdString());
    environment.unset ("TARNWICK_SUPPORT_DIR");
    environment.unset ("XDG_DATA_HOME");
    const std::string translations = productTranslationsPath();
    ASSERT_TRUE (File (translations).existsAsFile()) << translations;

    std::map<int, Image> pictures;
    {
        PresetListSheet::SampleProcessor sample;
        EXPECT_EQ (SystemInfo::environmentText ("HOME"), home.getFile().getFullPathName().toStdString());
        EXPECT_EQ (productTranslationsPath(), translations);

        const std::vector<EditorShot::Shot> shots { { 0, NXFLanguage::English, 100, true }, { 0, NXFLanguage::Spanish, 100, true } };
        EXPECT_TRUE (EditorShot::runSeries (*sample.processor, shots, [&] (const EditorShot::Shot& shot, NXFAudioProcessorEditor&, const Image& picture) {
            pictures[shot.language] = picture;
        }));
    }
    ASSERT_EQ (pictures.size(), 2u);
    const Image& english = pictures[NXFLanguage::English];
    const Image& spanish = pictures[NXFLanguage::Spanish];

    // Mid Gain's label under its fader: "GANANCIA" where English has "GAIN".
    const auto gain = controlArea (Param::midGain);
    const Rectangle<int> label (gain.getX(), gain.getBottom() - 16, gain.getWidth(), 16);
    EXPECT_GT (ink (spanish, label), 20) << "a label at all";
    EXPECT_GT (differing (english, spanish, label), 20) << "the Spanish label";

    // Mid Mute's text: "SILENCIO" where English has "MUTE".
    EXPECT_GT (differing (english, spanish, controlArea (Param::midMute)), 20) << "the Spanish button text";
}
} // namespace
