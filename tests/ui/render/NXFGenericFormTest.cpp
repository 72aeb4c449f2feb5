#include "ui/render/NXFGenericForm.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace juce;

std::shared_ptr<Component> child (int x, int y, int width, int height, bool floating = false)
{
    ensureJuceGui();
    auto component = std::make_shared<Component>();
    component->setBounds (x, y, width, height);
    if (floating)
        component->getProperties().set ("floating", true);
    return component;
}

/** The translation a child's transform holds (the layout sets no other kind). */
Point<float> translationOf (const std::shared_ptr<Component>& component)
{
    const auto transform = component->getTransform();
    EXPECT_FLOAT_EQ (transform.mat00, 1.0f);
    EXPECT_FLOAT_EQ (transform.mat11, 1.0f);
    return { transform.getTranslationX(), transform.getTranslationY() };
}

struct LayoutCase
{
    const char* name;
    int formWidth, formHeight;
    bool centreVertically;
    std::vector<Rectangle<int>> bounds;
    std::vector<bool> floating;
    std::vector<Point<float>> expected;
};

class NXFGenericFormLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (NXFGenericFormLayout, StacksAndPlacesTheChildren)
{
    const auto& example = GetParam();
    NXFGenericForm form;
    form.centreVertically = example.centreVertically;
    std::vector<std::shared_ptr<Component>> children;
    for (std::size_t i = 0; i < example.bounds.size(); ++i)
    {
        const auto& b = example.bounds[i];
        children.push_back (child (b.getX(), b.getY(), b.getWidth(), b.getHeight(), example.floating[i]));
    }
    form.setChildren (children);
    form.setSize (example.formWidth, example.formHeight);

    for (std::size_t i = 0; i < children.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (translationOf (children[i]), example.expected[i]);
        EXPECT_EQ (children[i]->getBounds(), example.bounds[i]) << "the form moves children by transforms only";
    }

    // Laying out again gives the same transforms: offsets do not accumulate.
    form.resized();
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ (translationOf (children[i]), example.expected[i]);
}

INSTANTIATE_TEST_SUITE_P (
    Examples, NXFGenericFormLayout,
    testing::Values (
        // W = 200, stack translations (0, 0) and (50, 40), S = 68; dx = 100, dy = N(232 x 0.382) = 89.
        LayoutCase { "TwoChildrenStackedAndCentred", 400, 300, true, { { 0, 10, 200, 30 }, { 0, 8, 100, 20 } }, { false, false },
                     { { 100.0f, 89.0f }, { 150.0f, 129.0f } } },
        LayoutCase { "TopWhenNotCentredVertically", 400, 300, false, { { 0, 10, 200, 30 }, { 0, 8, 100, 20 } }, { false, false },
                     { { 100.0f, 0.0f }, { 150.0f, 40.0f } } },
        // The floating child takes the stack height reached so far and does
        // not widen the stack or push the third child down.
        LayoutCase { "FloatingChildBetweenTwoOthers", 400, 300, true,
                     { { 0, 10, 200, 30 }, { 0, 0, 300, 24 }, { 0, 8, 100, 20 } }, { false, true, false },
                     { { 100.0f, 89.0f }, { 50.0f, 129.0f }, { 150.0f, 129.0f } } },
        // W = 0 and S = 0: shifted left by half the right edge, right by half
        // the form width (-30.5 rounds to -31), down by N(300 x 0.382) = 115.
        LayoutCase { "AllFloating", 400, 300, true, { { 0, 0, 30, 24 }, { 10, 5, 51, 10 } }, { true, true },
                     { { 185.0f, 115.0f }, { 169.0f, 115.0f } } },
        // Content taller than the form: S = 130, dy = N(-30 x 0.382) = -11.
        LayoutCase { "TallerThanTheFormMovesUp", 100, 100, true, { { 0, 0, 100, 130 } }, { false }, { { 0.0f, -11.0f } } },
        // Halves round away from zero: (W - right) x 0.5 = 0.5 for the narrow
        // child and dx = N((100 - 51) x 0.5) = N(24.5) = 25.
        LayoutCase { "HalvesRoundAwayFromZero", 100, 10, false, { { 0, 0, 51, 4 }, { 0, 0, 50, 4 } }, { false, false },
                     { { 25.0f, 0.0f }, { 26.0f, 4.0f } } }),
    [] (const testing::TestParamInfo<LayoutCase>& info) { return std::string (info.param.name); });

TEST (NXFGenericFormTest, AFormWithoutAreaLeavesTransformsAlone)
{
    for (const auto& size : { Point<int> { 0, 300 }, Point<int> { 400, 0 } })
    {
        NXFGenericForm form;
        auto only = child (0, 0, 50, 20);
        only->setTransform (AffineTransform::translation (7.0f, 9.0f));
        form.setChildren ({ only });
        form.setSize (size.x, size.y);
        form.resized();
        EXPECT_EQ (translationOf (only), (Point<float> { 7.0f, 9.0f }));
    }
}

TEST (NXFGenericFormTest, SetChildrenInstallsTheContent)
{
    NXFGenericForm form;
    auto old = child (0, 0, 10, 10);
    form.addAndMakeVisible (*old); // any earlier JUCE child goes too

    auto plain = child (0, 0, 10, 10);
    plain->setVisible (false);
    auto widget = std::make_shared<NXFComponent>();
    auto container = std::make_shared<NXFMetaComponent>();
    auto inner = std::make_shared<NXFComponent>();
    container->components.push_back (inner);
    container->addAndMakeVisible (*inner);

    for (auto* scaffold : { form.scaffold.get(), widget->scaffold.get(), container->scaffold.get(), inner->scaffold.get() })
        scaffold->dirty.store (false);

    form.setChildren ({ plain, widget, container });

    EXPECT_EQ (old->getParentComponent(), nullptr);
    ASSERT_EQ (form.getNumChildComponents(), 3);
    EXPECT_EQ (form.getChildComponent (0), plain.get());
    EXPECT_EQ (form.getChildComponent (2), container.get());
    EXPECT_TRUE (plain->isVisible());

    // Only widgets receive painter updates through the form.
    ASSERT_EQ (form.components.size(), 2u);
    EXPECT_EQ (form.components[0].get(), widget.get());
    EXPECT_EQ (form.components[1].get(), container.get());

    // The whole subtree, nested containers included, is marked for repainting.
    for (auto* scaffold : { form.scaffold.get(), widget->scaffold.get(), container->scaffold.get(), inner->scaffold.get() })
        EXPECT_TRUE (scaffold->dirty.load());

    // A second call replaces the content and leaves no removed widget behind.
    auto next = std::make_shared<NXFComponent>();
    form.setChildren ({ next });
    ASSERT_EQ (form.components.size(), 1u);
    EXPECT_EQ (form.components[0].get(), next.get());
    EXPECT_EQ (widget->getParentComponent(), nullptr);
    EXPECT_EQ (form.children.size(), 1u);
}

TEST (NXFGenericFormTest, ChildrenOutliveTheFormThatHeldThem)
{
    auto kept = child (0, 0, 10, 10);
    {
        NXFGenericForm form;
        form.setChildren ({ kept, child (0, 0, 5, 5) });
    }
    EXPECT_EQ (kept->getParentComponent(), nullptr);
}
} // namespace
