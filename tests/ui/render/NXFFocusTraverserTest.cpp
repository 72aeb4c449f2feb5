#include "ui/render/NXFFocusTraversers.h"
#include "ui/render/NXFGenericForm.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace juce;

/** Children a, b, c, d; b cannot take the focus (it is disabled) and d does
    not want it. */
class FocusTraverserTest : public testing::Test
{
protected:
    FocusTraverserTest()
    {
        ensureJuceGui();
        for (int i = 0; i < 4; ++i)
        {
            children.push_back (std::make_shared<Component>());
            children.back()->setWantsKeyboardFocus (i != 3);
        }
        children[1]->setEnabled (false);
    }

    Component* at (std::size_t index) const { return children[index].get(); }

    std::vector<std::shared_ptr<Component>> children;
    Component outsider;
};

TEST_F (FocusTraverserTest, FormOrderWrapsAndSkipsWhatCannotTakeTheFocus)
{
    NXFGenericForm form;
    form.setChildren (children);
    const auto traverser = form.createKeyboardFocusTraverser();

    struct Move
    {
        Component* from;
        Component* next;
        Component* previous;
    };
    for (const auto& move : { Move { at (0), at (2), at (2) },     // b disabled, d unwilling: both skipped
                               Move { at (2), at (0), at (0) },     // wrap-around both ways
                               Move { at (1), at (2), at (0) },     // from a child that cannot take the focus
                               Move { &outsider, at (0), at (2) },  // not a child: start at the first or the last
                               Move { nullptr, at (0), at (2) } })
    {
        EXPECT_EQ (traverser->getNextComponent (move.from), move.next);
        EXPECT_EQ (traverser->getPreviousComponent (move.from), move.previous);
    }
    EXPECT_EQ (traverser->getDefaultComponent (&form), nullptr);

    // The traverser works on its own copy and keeps the children alive.
    const auto* first = at (0);
    form.setChildren ({});
    children.clear();
    EXPECT_EQ (traverser->getNextComponent (nullptr), first);
}

TEST_F (FocusTraverserTest, FormOrderEndsWhenNothingCanTakeTheFocus)
{
    for (auto& child : children)
        child->setWantsKeyboardFocus (false);

    NXFGenericForm form;
    form.setChildren (children);
    const auto traverser = form.createKeyboardFocusTraverser();
    for (auto* from : { at (0), at (3), &outsider })
    {
        EXPECT_EQ (traverser->getNextComponent (from), nullptr);
        EXPECT_EQ (traverser->getPreviousComponent (from), nullptr);
    }

    NXFGenericForm empty;
    EXPECT_EQ (empty.createKeyboardFocusTraverser()->getNextComponent (&outsider), nullptr);
}

TEST_F (FocusTraverserTest, FormOrderWithOneFocusableChildStaysOnIt)
{
    NXFGenericForm form;
    form.setChildren ({ children[0], children[1] });
    const auto traverser = form.createKeyboardFocusTraverser();
    EXPECT_EQ (traverser->getNextComponent (at (0)), at (0));
    EXPECT_EQ (traverser->getPreviousComponent (at (0)), at (0));
}

TEST_F (FocusTraverserTest, DialogOrderFollowsTheLiveListWithoutTestingFocusability)
{
    std::vector<std::shared_ptr<Component>> fields;
    PresetKeyboardFocusTraverser traverser (&fields);

    // Empty: the focus stays where it is.
    EXPECT_EQ (traverser.getNextComponent (at (0)), at (0));
    EXPECT_EQ (traverser.getPreviousComponent (at (0)), at (0));
    EXPECT_EQ (traverser.getDefaultComponent (nullptr), nullptr);
    EXPECT_TRUE (traverser.getAllComponents (nullptr).empty());

    // Fields added after the traverser was made count: it reads the list live.
    fields = { children[0], children[1], children[3] };
    EXPECT_EQ (traverser.getDefaultComponent (nullptr), at (0));
    EXPECT_EQ (traverser.getNextComponent (at (0)), at (1)); // disabled, still visited
    EXPECT_EQ (traverser.getNextComponent (at (3)), at (0));
    EXPECT_EQ (traverser.getNextComponent (&outsider), at (0));
    EXPECT_EQ (traverser.getPreviousComponent (at (0)), at (3));
    EXPECT_EQ (traverser.getPreviousComponent (at (3)), at (1));
    EXPECT_EQ (traverser.getPreviousComponent (&outsider), at (3));
    EXPECT_EQ (traverser.getAllComponents (nullptr), (std::vector<Component*> { at (0), at (1), at (3) }));
}

TEST_F (FocusTraverserTest, RangeControlOrderGoesToAnEndThatCanTakeTheFocus)
{
    NXFKeyboardFocusTraverser traverser (at (0), at (2));
    for (auto* from : { at (0), at (2), &outsider })
    {
        EXPECT_EQ (traverser.getNextComponent (from), at (2));
        EXPECT_EQ (traverser.getPreviousComponent (from), at (0));
    }
    EXPECT_EQ (traverser.getDefaultComponent (nullptr), at (0));

    NXFKeyboardFocusTraverser unwilling (at (1), at (3)); // disabled first end, unwilling second end
    EXPECT_EQ (unwilling.getNextComponent (nullptr), nullptr);
    EXPECT_EQ (unwilling.getPreviousComponent (nullptr), nullptr);
    EXPECT_EQ (unwilling.getDefaultComponent (nullptr), nullptr);
}
} // namespace
