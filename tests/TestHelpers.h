#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// Defined by JUCE's Linux message loop; lets tests deliver posted messages without a modal loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace vexolot::test
{
/** Delivers every message already posted to the message thread (async updaters, callAsync). */
inline void pumpMessages (int maxMessages = 1000)
{
    for (int i = 0; i < maxMessages; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

/** The user data folder the tests run against (a temporary HOME, set up by the test main). */
inline juce::File userDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Orvane Audio")
        .getChildFile ("VEXOLOT");
}
} // namespace vexolot::test
