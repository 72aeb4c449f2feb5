// Where the texts land, in every language of the language menu and at every
// window size: the editor (the advanced pane open) and each preset dialog are
// painted by their own painters while the text draws are watched, and no two
// texts' ink may overlap, nor may a text reach past the clip it is drawn in.
// The artwork's labels (outlines made when the product is built) take part
// where the editor draws them.

#include "platform/skia/SkTextBlob.h"
#include "platform/skia/TextDrawProbe.h"
#include "product/NXFLanguage.h"
#include "product/ProductLanguages.h"
#include "tools/form-sheet/FormSheet.h"
#include "tools/preset-list-sheet/PresetListSheet.h"
#include "ui/editor/NXFEditorTestAccess.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFModalViewer.h"
#include "ui/render/NXFTextEditor.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace juce;

/** One text as it lands: its ink where it is drawn, the transform from
    there to the picture's pixels, and the clip it is drawn through. */
struct PlacedText
{
    std::string text;
    SkRect ink;              // in the drawing's own coordinates
    SkMatrix toPicture;
    Rectangle<float> clip;   // in the picture's pixels; empty for the artwork's
    std::string drawnBy;     // the component's class, or the artwork layer
    bool scrolls = false;    // a text field's contents, which scroll inside it

    /** Upright: drawn without rotation or skew. */
    bool isUpright() const { return toPicture.getSkewX() == 0.0f && toPicture.getSkewY() == 0.0f; }

    /** Where the ink lands in the picture (the box around it when rotated). */
    Rectangle<float> inPicture() const
    {
        const SkRect r = toPicture.mapRect (ink);
        return { r.fLeft, r.fTop, r.width(), r.height() };
    }

    /** The part of the ink that can show: inside the clip, when upright. */
    Rectangle<float> shown() const { return isUpright() && ! clip.isEmpty() ? inPicture().getIntersection (clip) : inPicture(); }
};

/** Hears of the text draws made on its own thread while installed, with the
    component whose painter draws them; a blob drawn twice at one place (an
    outline under a fill) is one text. */
class TextRecorder final : public TextDrawProbe
{
public:
    TextRecorder() { TextDrawProbe::install (this); }
    ~TextRecorder() override { TextDrawProbe::install (nullptr); }

    TextRecorder (const TextRecorder&) = delete;
    TextRecorder& operator= (const TextRecorder&) = delete;

    void textDrawn (const Drawn& drawn) override
    {
        if (std::this_thread::get_id() != owner)
            return;
        std::string text;
        for (const auto& run : drawn.blob->runs())
            text.append (run.utf8.begin(), run.utf8.end());
        const Rectangle<float> clip (static_cast<float> (drawn.clip.fLeft), static_cast<float> (drawn.clip.fTop),
                                     static_cast<float> (drawn.clip.width()), static_cast<float> (drawn.clip.height()));
        const SkRect at = drawn.toDevice.mapRect (drawn.ink);
        const auto key = std::make_tuple (drawn.blob, at.centerX(), at.centerY());
        if (const auto seen = indexOf.find (key); seen != indexOf.end())
        {
            texts[seen->second].ink.join (drawn.ink);
            return;
        }
        indexOf[key] = texts.size();
        const bool field = dynamic_cast<NXFTextEditor*> (painting) != nullptr;
        texts.push_back ({ text, drawn.ink, drawn.toDevice, clip, painting != nullptr ? typeid (*painting).name() : "?", field });
    }

    Component* painting = nullptr;
    std::vector<PlacedText> texts;

private:
    const std::thread::id owner = std::this_thread::get_id();
    std::map<std::tuple<const SkTextBlob*, float, float>, std::size_t> indexOf;
};

/** What `root` draws as text at `scale`, painted by its painters. */
std::vector<PlacedText> textsOf (Component& root, float scale)
{
    TextRecorder recorder;
    FormSheet::paintComponentTree (root, 0xFF000000u, scale, [&] (Component& c) { recorder.painting = &c; });
    return recorder.texts;
}

/** The outlines of one layer of the artwork, moved to `origin` (canvas
    units) and scaled to the picture's pixels. */
void addArtwork (std::vector<PlacedText>& texts, const nlohmann::json& layer, Point<float> origin, float scale,
                 const std::string& name)
{
    if (! layer.is_array())
        return;
    SkMatrix toPicture = SkMatrix::Scale (scale, scale);
    toPicture.preTranslate (origin.x, origin.y);
    for (const auto& element : layer)
    {
        const auto& points = element.value ("sk_pts", nlohmann::json::array());
        if (points.empty())
            continue;
        const float x0 = points[0][0].get<float>(), y0 = points[0][1].get<float>();
        SkRect box = SkRect::MakeLTRB (x0, y0, x0, y0);
        for (const auto& point : points)
        {
            const float x = point[0].get<float>(), y = point[1].get<float>();
            box = SkRect::MakeLTRB (std::min (box.fLeft, x), std::min (box.fTop, y), std::max (box.fRight, x), std::max (box.fBottom, y));
        }
        texts.push_back ({ "(outlines)", box, toPicture, {}, name, false });
    }
}

std::string describe (const PlacedText& t)
{
    std::ostringstream out;
    out << "\"" << t.text << "\" by " << t.drawnBy << " at " << t.inPicture().toString();
    return out.str();
}

/** How far two texts' ink overlaps, in the picture's pixels, each way. The
    boxes around a turned text (a rotated value's number or unit) hold more
    than its letters: where they meet, it is compared in its own frame too. */
Rectangle<float> overlapOf (const PlacedText& a, const PlacedText& b)
{
    const auto boxes = a.shown().getIntersection (b.shown());
    if (boxes.isEmpty() || (a.isUpright() && b.isUpright()))
        return boxes;
    const PlacedText& turned = a.isUpright() ? b : a;
    const PlacedText& other = a.isUpright() ? a : b;
    SkMatrix fromPicture;
    if (! turned.toPicture.invert (&fromPicture))
        return a.inPicture().getIntersection (b.inPicture());
    SkRect both = turned.ink;
    if (! both.intersect (SkMatrix::Concat (fromPicture, other.toPicture).mapRect (other.ink)))
        return {};
    // Back to pixels: the frame differs from the picture by a turn and a scale.
    const SkMatrix& m = turned.toPicture;
    const float pixelsPerUnit = std::sqrt (std::abs (m.getScaleX() * m.getScaleY() - m.getSkewX() * m.getSkewY()));
    return { 0.0f, 0.0f, both.width() * pixelsPerUnit, both.height() * pixelsPerUnit };
}

/** Every pair of texts whose ink overlaps by more than half a pixel each
    way, and every text that reaches half a pixel or more past its clip. */
std::vector<std::string> faultsOf (const std::vector<PlacedText>& texts)
{
    constexpr float slack = 0.5f;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const auto& a = texts[i];
        if (! a.clip.isEmpty() && ! a.scrolls && ! a.clip.expanded (slack).contains (a.inPicture()))
            faults.push_back (describe (a) + " runs past its clip " + a.clip.toString().toStdString());
        for (std::size_t j = i + 1; j < texts.size(); ++j)
        {
            const auto both = overlapOf (a, texts[j]);
            if (both.getWidth() > slack && both.getHeight() > slack)
                faults.push_back (describe (a) + " overlaps " + describe (texts[j]));
        }
    }
    return faults;
}

/** Visible, and so is every component between it and `root` (the editor
    is not on screen, so isShowing would say no). */
bool isVisibleWithin (Component& component, Component& root)
{
    for (auto* c = &component; c != nullptr && c != &root; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

constexpr int windowSizes[] = { 80, 100, 120, 140, 200 };

class TextPlacementTest : public EditorTest
{
protected:
    void TearDown() override
    {
        NXFInterfaceText::setInterfaceLanguage (NXFLanguage::English);
        EditorTest::TearDown();
    }
};

TEST_F (TextPlacementTest, TheEditorsTextsNeitherOverlapNorRunPastTheirPlaceInAnyLanguageOrSize)
{
    for (const auto language : productLanguages)
        for (const int percent : windowSizes)
        {
            const char* code = NXFLanguage::languageCode (language);
            SCOPED_TRACE (std::string (code) + " at " + std::to_string (percent) + " %");
            setPrefs ([&] (NXFUserPrefsTable& p) {
                p.language.setValue (language);
                p.uiScale.setValue (percent);
            });
            auto& e = openEditor();
            e.setAdvancedPaneOpen (true, true);
            e.tick();

            const float scale = static_cast<float> (percent) / 100.0f;
            auto& content = NXFEditorTestAccess::mainContainer (e);
            auto texts = textsOf (content, scale);
            ASSERT_GT (texts.size(), 10u) << "the editor drew its texts";

            // The labels of the artwork, where the editor draws them.
            const auto document = NXDrawingJSON::getShared()->snapshot();
            for (const auto& control : NXFEditorTestAccess::controls (e))
                if (control != nullptr && isVisibleWithin (*control, content))
                    addArtwork (texts, NXDrawingJSON::find (*document, { "param-labels", std::to_string (control->getIndex()), code }),
                                content.getLocalPoint (control.get(), Point<float>()), scale, "label art");
            addArtwork (texts, NXDrawingJSON::find (*document, { "clump-labels", code }), {}, scale, "group art");
            addArtwork (texts, NXDrawingJSON::find (*document, { "clump-labels-adv", code }), {}, scale, "group art");

            for (const auto& fault : faultsOf (texts))
                ADD_FAILURE() << fault;
            editor.reset();
        }
}

TEST_F (TextPlacementTest, EachPresetDialogsTextsNeitherOverlapNorRunPastTheirPlaceInAnyLanguageOrSize)
{
    PresetListSheet::SampleProcessor sample;
    const auto store = sample.store();
    const String url = "https://www.tarnwick.com/lumenfold/preset?v=1&s=AAECAwQF";
    const NXFPresetModal::ParameterValues values {};
    for (const auto language : productLanguages)
    {
        NXFInterfaceText::setInterfaceLanguage (language);
        for (const auto& dialog : PresetListSheet::sampleDialogRequests())
            for (const bool refused : { false, true })
            {
                NXFModalViewer::ModalSettings settings;
                settings.dismissable = true;
                settings.values = dialog.keys;
                auto modal = NXFPresetModal::create (store, url, settings, NXFModalViewer::narrowWidth, values);
                ASSERT_NE (modal, nullptr) << dialog.name;
                modal->setSize (NXFModalViewer::narrowWidth, NXFModalViewer::height);
                if (refused)
                {
                    if (dialog.keys.at (0) != var (0))
                        continue;
                    modal->submitSafely(); // an empty name: the Save dialog says so
                }
                for (const int percent : windowSizes)
                {
                    SCOPED_TRACE (std::string (dialog.name) + (refused ? " refused" : "") + " in "
                                  + NXFLanguage::languageCode (language) + " at " + std::to_string (percent) + " %");
                    const auto texts = textsOf (*modal, static_cast<float> (percent) / 100.0f);
                    ASSERT_GE (texts.size(), 3u) << "the dialog drew its texts";
                    for (const auto& fault : faultsOf (texts))
                        ADD_FAILURE() << fault;
                }
            }
    }
}
} // namespace
