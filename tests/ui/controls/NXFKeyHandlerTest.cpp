/*
 * Checks that a key handler pairs the key-downs it accepts with key-ups, although the state
 * callback it gets does not say which key changed. The fixture keeps its own set of keys that are
 * down and its own clock, and hands both to the handler in place of the real ones. A test changes
 * that set and then calls the listener functions; KeyLog writes down which keyDown and keyUp calls
 * come out and what they return.
 */
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFKeyHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace juce;

/** A component that logs what its key handler hands it. */
struct KeyLog : Component, NXFKeyHandler
{
    KeyLog() { addKeyListener (this); }
    ~KeyLog() override { removeKeyListener (this); }

    bool keyDown (const KeyRecord& r) override
    {
        events.push_back ("down " + std::to_string (r.getKeyCode()) + (r.isRepeat ? " repeat" : ""));
        EXPECT_EQ (r.originator, this);
        // Imitates a key that moves the focus: all keys are released while this key-down is still
        // being handled.
        if (r.getKeyCode() == movesFocus)
            releaseAllKeys();
        return r.getKeyCode() != refused;
    }

    bool keyUp (const KeyRecord& r) override
    {
        events.push_back ("up " + std::to_string (r.getKeyCode()));
        upTimes.push_back (r.eventTime - r.pressTime);
        // Only the up key counts as handled, so a test can see how the results of several key-ups
        // combine.
        return r.getKeyCode() == KeyPress::upKey;
    }

    // As JUCE calls the listener.
    bool keyFrom (Component* c, int code) { return static_cast<KeyListener&> (*this).keyPressed (KeyPress (code), c); }
    // The cast picks the listener's function; Component has one of the same name, so a plain call
    // would be ambiguous.
    bool stateFrom (Component* c, bool isDown) { return static_cast<KeyListener&> (*this).keyStateChanged (isDown, c); }
    bool press (int code) { return keyFrom (this, code); }

    int refused = -1, movesFocus = -1;
    std::vector<std::string> events;
    std::vector<std::int64_t> upTimes;
};

struct KeyHandlerFixture : testing::Test
{
    KeyHandlerFixture()
    {
        ensureJuceGui();
        NXFKeyHandler::setKeyStateForTesting ([this] (int code) { return down.count (code) != 0; });
        ControlInput::setClockForTesting ([this] { return now; });
    }

    ~KeyHandlerFixture() override
    {
        NXFKeyHandler::setKeyStateForTesting ({});
        ControlInput::setClockForTesting ({});
    }

    /** Presses a key: it is down from now on. */
    bool press (int code)
    {
        down.insert (code);
        return keys.press (code);
    }

    /** Lets keys go and reports the state change as JUCE does. */
    bool release (std::set<int> codes)
    {
        // All the codes leave the set before the single callback, so the handler has to find every
        // released key from that one call.
        for (int c : codes)
            down.erase (c);
        return keys.stateFrom (&keys, false);
    }

    std::set<int> down;
    std::int64_t now = 1000;
    KeyLog keys;
};

const int a = 'A', b = 'B';

TEST_F (KeyHandlerFixture, EveryAcceptedKeyDownGetsOneKeyUp)
{
    EXPECT_TRUE (press (a));
    now += 30;
    EXPECT_TRUE (press (a)); // auto-repeat
    EXPECT_FALSE (release ({})); // a state change with the key still down
    now += 20;
    EXPECT_FALSE (release ({ a }));
    EXPECT_FALSE (release ({})); // nothing left to release
    EXPECT_EQ (keys.events, (std::vector<std::string> { "down 65", "down 65 repeat", "up 65" }));
    // Pressed at 1000, repeated at 1030 and released at 1050, so 20 ms and not 50.
    EXPECT_EQ (keys.upTimes, std::vector<std::int64_t> { 20 }); // the repeat restamped the press
    EXPECT_EQ (keys.numHeldKeys(), 0u);
}

TEST_F (KeyHandlerFixture, IgnoredRepeatsAreConsumedWithoutAKeyDown)
{
    keys.ignoreKeyRepeats = true;
    EXPECT_TRUE (press (a));
    EXPECT_TRUE (press (a));
    EXPECT_TRUE (press (a));
    release ({ a });
    EXPECT_EQ (keys.events, (std::vector<std::string> { "down 65", "up 65" }));
}

TEST_F (KeyHandlerFixture, KeysReleasedTogetherEachGetTheirKeyUpInKeyCodeOrder)
{
    press (KeyPress::rightKey);
    press (KeyPress::upKey);
    press (b);
    keys.events.clear();
    // One handled key-up is enough for a true result, although the right key's was not handled.
    EXPECT_TRUE (release ({ KeyPress::rightKey, KeyPress::upKey })); // the up key's keyUp handles
    EXPECT_TRUE (keys.isKeyHeld (b));
    // The codes of the arrow keys differ between platforms, so their order is worked out here.
    const int lower = std::min (KeyPress::upKey, KeyPress::rightKey), higher = std::max (KeyPress::upKey, KeyPress::rightKey);
    EXPECT_EQ (keys.events, (std::vector<std::string> { "up " + std::to_string (lower), "up " + std::to_string (higher) }));
}

TEST_F (KeyHandlerFixture, KeysThatAreRefusedOrMoveTheFocusAreNotHeld)
{
    keys.refused = a;
    keys.movesFocus = KeyPress::tabKey;
    EXPECT_FALSE (press (a));
    EXPECT_TRUE (press (KeyPress::tabKey));
    EXPECT_EQ (keys.numHeldKeys(), 0u);
    release ({ a, KeyPress::tabKey });
    // Neither key gets a key-up: the refused one was never held, and the tab key was let go during
    // its own key-down.
    EXPECT_EQ (keys.events, (std::vector<std::string> { "down 65", "down " + std::to_string (KeyPress::tabKey) }));
}

TEST_F (KeyHandlerFixture, KeysFromOtherComponentsAndKeyDownChangesAreNotOurs)
{
    Component other;
    EXPECT_FALSE (keys.keyFrom (&other, a));
    press (a);
    EXPECT_FALSE (keys.stateFrom (&other, false));
    down.erase (a);
    // A change reported as a key going down releases nothing, even though the key is no longer in
    // the set; it stays held.
    EXPECT_FALSE (keys.stateFrom (&keys, true));
    EXPECT_TRUE (keys.isKeyHeld (a));
    EXPECT_EQ (keys.events, std::vector<std::string> { "down 65" });
}

TEST_F (KeyHandlerFixture, ReleasingAllKeysCallsKeyUpsAndAResetDoesNot)
{
    press (b);
    press (a);
    keys.events.clear();
    keys.releaseAllKeys();
    EXPECT_TRUE (keys.keysReleased);
    // The key-ups come in key code order, not in the order of pressing.
    EXPECT_EQ (keys.events, (std::vector<std::string> { "up 65", "up 66" }));
    EXPECT_FALSE (release ({ a, b })); // already released: no second key-up

    press (a);
    keys.events.clear();
    keys.resetKeys();
    EXPECT_EQ (keys.numHeldKeys(), 0u);
    release ({ a });
    EXPECT_TRUE (keys.events.empty());
}
} // namespace
