#include "TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

// Loads the built VST3 and LV2 bundles through JUCE's own hosting code and checks what a DAW relies
// on. The plug-in is only ever reached through the format's API, never through its sources.
namespace
{
enum class Format
{
    vst3,
    lv2
};

std::string formatName (const testing::TestParamInfo<Format>& info)
{
    return info.param == Format::vst3 ? "VST3" : "LV2";
}

// The catalogue's display names in creation order: the order and the names a host shows.
const juce::StringArray expectedNames{
    "Osc A Wave",
    "Osc A Tune",
    "Osc A Level",
    "Osc B Wave",
    "Osc B Tune",
    "Osc B Detune",
    "Osc B Level",
    "Sub Level",
    "Filter Cutoff",
    "Filter Resonance",
    "Filter Drive",
    "Filter Env Mod",
    "Filter Type",
    "Filter Key Track",
    "Acid Decay",
    "Acid Accent",
    "Vel to Cutoff",
    "Slide Time",
    "Slide Mode",
    "Amp Attack",
    "Amp Decay",
    "Amp Sustain",
    "Amp Release",
    "LFO Wave",
    "LFO Rate",
    "LFO Sync",
    "LFO Delay",
    "LFO to Cutoff",
    "LFO to Pitch",
    "Distortion Type",
    "Distortion Amount",
    "Distortion Mix",
    "Master Tone",
    "Master Volume",
    "Master Pan",
    "Master Bypass",
    "Morph",
    "Seq On",
    "Seq Scale",
    "Seq Rate",
    "Seq Length",
    "Seq Swing",
    "Seq Density",
    "Seq Accent Amt",
    "Seq Slide Amt",
    "Seq Range",
    "Seq Key",
    "Seq Key Mode",
    "Seq Cutoff Depth",
};

/** One plug-in format with the description of the built bundle, found once per run. */
struct LoadedFormat
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    juce::String error;
};

LoadedFormat& loadedFormat (Format which)
{
    static std::map<Format, LoadedFormat> cache;
    auto& entry = cache[which];
    if (entry.format != nullptr)
        return entry;

    juce::OwnedArray<juce::PluginDescription> found;
    if (which == Format::vst3)
    {
        entry.format = std::make_unique<juce::VST3PluginFormat>();
        entry.format->findAllTypesForFile (found, VEXOLOT_VST3_BUNDLE);
    }
    else
    {
        // JUCE's LV2 format identifies plug-ins by URI: load the folder holding the built bundle
        // into its world, then look the URI up.
        entry.format = std::make_unique<juce::LV2PluginFormat>();
        const auto folder = juce::File (VEXOLOT_LV2_BUNDLE).getParentDirectory();
        entry.format->searchPathsForPlugins (juce::FileSearchPath (folder.getFullPathName()), false);
        entry.format->findAllTypesForFile (found, VEXOLOT_LV2_URI);
    }

    if (found.size() == 1)
        entry.description = *found.getFirst();
    else
        entry.error = "expected one plug-in in the bundle, found " + juce::String (found.size());
    return entry;
}

constexpr double defaultRate = 48000.0;
constexpr int defaultBlock = 512;

std::unique_ptr<juce::AudioPluginInstance> createInstance (Format which, double rate = defaultRate,
                                                           int block = defaultBlock)
{
    auto& loaded = loadedFormat (which);
    if (loaded.error.isNotEmpty())
    {
        ADD_FAILURE() << loaded.error;
        return nullptr;
    }
    juce::String error;
    auto instance = loaded.format->createInstanceFromDescription (loaded.description, rate, block, error);
    EXPECT_NE (instance, nullptr) << error;
    vexolot::test::pumpMessages();
    return instance;
}

/** What a running DAW does between calls: delivers posted messages and runs one silent block.
    LV2 carries parameter changes and the latency as port and atom traffic of run(), and the VST3
    host learns of a latency change through the plug-in's asynchronous restart notification. */
void settle (juce::AudioPluginInstance& p)
{
    vexolot::test::pumpMessages();
    juce::AudioBuffer<float> block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()),
                                    p.getBlockSize() > 0 ? p.getBlockSize() : defaultBlock);
    block.clear();
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
    vexolot::test::pumpMessages();
}

/** The latency the host sees once the plug-in's notification has arrived. JUCE's VST3 host reads
    the latency before activating the plug-in, whose prepareToPlay runs on activation; the new value
    then comes as a restart request that passes through the plug-in's own message thread. */
int reportedLatency (juce::AudioPluginInstance& p)
{
    for (int attempt = 0; attempt < 200 && p.getLatencySamples() <= 0; ++attempt)
    {
        vexolot::test::pumpMessages();
        juce::Thread::sleep (5);
    }
    return p.getLatencySamples();
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* param : p.getParameters())
        if (param->getName (256) == name)
            return param;
    ADD_FAILURE() << "no parameter named " << name;
    return nullptr;
}

/** Plays one note (on at the start, off half-way) through processBlock; returns the whole output.
    `beforeBlock` runs before each block, as host automation does. */
juce::AudioBuffer<float> renderNote (juce::AudioPluginInstance& p, int blockSize, int numBlocks,
                                     const std::function<void (int)>& beforeBlock = {})
{
    const int channels = juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::AudioBuffer<float> out (p.getTotalNumOutputChannels(), blockSize * numBlocks);
    juce::MidiBuffer midi;

    for (int b = 0; b < numBlocks; ++b)
    {
        if (beforeBlock)
            beforeBlock (b);
        midi.clear();
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100), 0);
        if (b == numBlocks / 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 45), 0);
        block.clear();
        p.processBlock (block, midi);
        for (int c = 0; c < out.getNumChannels(); ++c)
            out.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }
    return out;
}

/** Fails unless every sample is finite and inside ±1; returns the peak. */
float checkedPeak (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = buffer.getSample (c, i);
            if (!std::isfinite (x) || std::abs (x) > 1.0f)
            {
                ADD_FAILURE() << "sample " << i << " of channel " << c << " is " << x;
                return peak;
            }
            peak = juce::jmax (peak, std::abs (x));
        }
    return peak;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float diff = 0.0f;
    for (int c = 0; c < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++c)
        for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
            diff = juce::jmax (diff, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return diff;
}

class HostConformance : public testing::TestWithParam<Format>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> prepared (double rate = defaultRate, int block = defaultBlock)
    {
        auto p = createInstance (GetParam(), rate, block);
        if (p != nullptr)
            p->prepareToPlay (rate, block);
        return p;
    }
};

TEST_P (HostConformance, DescribesAStereoSynthWithMidiInput)
{
    const auto& description = loadedFormat (GetParam()).description;
    EXPECT_EQ (description.name, "VEXOLOT");
    EXPECT_TRUE (description.isInstrument);

    auto p = createInstance (GetParam());
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->getName(), "VEXOLOT");
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_EQ (p->getBusCount (true), 0);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p->getTotalNumInputChannels(), 0);
    EXPECT_EQ (p->getTotalNumOutputChannels(), 2);
}

TEST_P (HostConformance, ShowsTheCatalogueParameters)
{
    auto p = createInstance (GetParam());
    ASSERT_NE (p, nullptr);
    const auto& params = p->getParameters();

    if (GetParam() == Format::vst3)
    {
        // The catalogue in creation order, then JUCE's VST3 wrapper's MIDI controller parameters:
        // VST3 has no MIDI controller events, so the wrapper maps 128 controllers, aftertouch and
        // pitch bend on each of 16 channels to hidden, non-automatable parameters. The plug-in
        // needs them for the pitch wheel and the all-notes-off and all-sound-off controllers.
        constexpr int midiControllerParameters = 16 * 130;
        ASSERT_EQ (params.size(), expectedNames.size() + midiControllerParameters);
        for (int i = 0; i < expectedNames.size(); ++i)
        {
            EXPECT_EQ (params[i]->getName (256), expectedNames[i]) << "parameter " << i;
            EXPECT_TRUE (params[i]->isAutomatable()) << expectedNames[i];
        }
        for (int i = expectedNames.size(); i < params.size(); ++i)
        {
            const auto name = params[i]->getName (256);
            ASSERT_TRUE (name.startsWith ("MIDI CC ")) << "parameter " << i << ": " << name;
            ASSERT_FALSE (params[i]->isAutomatable()) << name;
        }
        ASSERT_NE (p->getBypassParameter(), nullptr);
        EXPECT_EQ (p->getBypassParameter()->getName (256), "Master Bypass");
    }
    else
    {
        // LV2 parameters are RDF properties, which have no order: JUCE's LV2 host lists them by
        // URI. It adds "Bypass" for the wrapper's lv2:enabled port, which the wrapper maps onto
        // the plug-in's bypass parameter, so Master Bypass also stays visible.
        ASSERT_EQ (params.size(), expectedNames.size() + 1);
        juce::StringArray names;
        for (auto* param : params)
            names.add (param->getName (256));
        EXPECT_TRUE (names.contains ("Bypass"));
        for (const auto& name : expectedNames)
            EXPECT_TRUE (names.contains (name)) << name;
        ASSERT_NE (p->getBypassParameter(), nullptr);
        EXPECT_EQ (p->getBypassParameter()->getName (256), "Bypass");
    }
}

struct DefaultText
{
    const char* name;
    const char* vst3Text;
    const char* lv2Text; // nullptr: not checked
};

TEST_P (HostConformance, ShowsValueTextsOfTheDefaults)
{
    auto p = createInstance (GetParam());
    ASSERT_NE (p, nullptr);
    // VST3 asks the plug-in for every text. LV2 has no text callback: a host shows the number (and
    // the unit, which JUCE's LV2 wrapper does not declare) or the label of a scale point. JUCE
    // 7.0.5's LV2 wrapper writes choice scale points normalised (0 to 1) against a raw range of
    // 0 to N-1, so an LV2 host labels choice values wrongly: choices are not checked there.
    const DefaultText cases[] = {
        { "Filter Cutoff", "800 Hz", "800" },
        { "Master Volume", "-2.5 dB", "-2.5" },
        { "Amp Decay", "400 ms", "400" },
        { "Osc B Detune", "+7 cent", "7" },
        { "Master Pan", "C", "0" },
        { "Filter Resonance", "55 %", "0.55" },
        { "Osc A Wave", "SAW", nullptr },
        { "Filter Type", "LP24", nullptr },
        { "Seq Rate", "1/16", nullptr },
        { "LFO Sync", "Off", nullptr },
    };
    for (const auto& c : cases)
    {
        const auto* expected = GetParam() == Format::vst3 ? c.vst3Text : c.lv2Text;
        auto* param = parameterNamed (*p, c.name);
        if (param != nullptr && expected != nullptr)
        {
            EXPECT_EQ (param->getText (param->getDefaultValue(), 1024), juce::String (expected)) << c.name;
        }
    }
}

TEST_P (HostConformance, ReportsLatencyAfterPrepare)
{
    auto p = prepared();
    ASSERT_NE (p, nullptr);
    settle (*p);
    EXPECT_GT (reportedLatency (*p), 0);
}

TEST_P (HostConformance, NoteMakesSound)
{
    auto p = prepared();
    ASSERT_NE (p, nullptr);
    const auto out = renderNote (*p, defaultBlock, 40);
    EXPECT_GT (checkedPeak (out), 0.01f);
}

TEST_P (HostConformance, RestoredStateGivesTheSameParametersAndAudio)
{
    auto source = createInstance (GetParam());
    ASSERT_NE (source, nullptr);
    // Move a few parameters away from the factory sound, as a user would before saving.
    const std::pair<const char*, float> changes[] = {
        { "Filter Cutoff", 0.3f },
        { "Filter Resonance", 0.8f },
        { "Osc A Wave", 1.0f },
        { "Amp Decay", 0.7f }
    };
    for (const auto& [name, value] : changes)
        if (auto* param = parameterNamed (*source, name))
            param->setValueNotifyingHost (value);
    source->prepareToPlay (defaultRate, defaultBlock);
    settle (*source);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = createInstance (GetParam());
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (defaultRate, defaultBlock);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    settle (*restored);

    const auto& a = source->getParameters();
    const auto& b = restored->getParameters();
    ASSERT_EQ (a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        EXPECT_NEAR (a[i]->getValue(), b[i]->getValue(), 1.0e-5f) << a[i]->getName (256);
    for (const auto& [name, value] : changes)
    {
        if (auto* param = parameterNamed (*restored, name))
        {
            EXPECT_NEAR (param->getValue(), value, 1.0e-3f) << name;
        }
    }

    // Start both from a reset engine, as after a transport stop.
    for (auto* p : { source.get(), restored.get() })
    {
        p->releaseResources();
        p->prepareToPlay (defaultRate, defaultBlock);
    }
    const auto first = renderNote (*source, defaultBlock, 40);
    const auto second = renderNote (*restored, defaultBlock, 40);
    EXPECT_GT (checkedPeak (first), 0.01f);
    EXPECT_LE (maxDifference (first, second), 1.0e-6f);
}

TEST_P (HostConformance, HostAutomationWhileRenderingChangesTheSound)
{
    auto plain = prepared();
    auto automated = prepared();
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (automated, nullptr);
    auto* cutoff = parameterNamed (*automated, "Filter Cutoff");
    auto* volume = parameterNamed (*automated, "Master Volume");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (volume, nullptr);

    constexpr int blocks = 40;
    const auto reference = renderNote (*plain, defaultBlock, blocks);
    // A sweep over the whole range, one automation point per block, as a host's automation lane.
    const auto swept = renderNote (*automated, defaultBlock, blocks, [&] (int b)
                                   {
        cutoff->setValueNotifyingHost ((float) b / (float) (blocks - 1));
        volume->setValue (b % 2 == 0 ? 1.0f : 0.5f); });

    checkedPeak (swept);
    EXPECT_GT (maxDifference (reference, swept), 0.01f);
    EXPECT_NEAR (cutoff->getValue(), 1.0f, 1.0e-4f);
}

struct AudioSetup
{
    double rate;
    int block;
};

TEST_P (HostConformance, PreparesAtSeveralRatesAndBlockSizes)
{
    auto p = createInstance (GetParam());
    ASSERT_NE (p, nullptr);
    const AudioSetup setups[] = { { 44100.0, 512 }, { 48000.0, 32 }, { 96000.0, 2048 }, { 44100.0, 2048 }, { 96000.0, 32 }, { 48000.0, 512 } };
    for (const auto& s : setups)
    {
        SCOPED_TRACE (testing::Message() << s.rate << " Hz, " << s.block << " samples");
        p->releaseResources();
        p->setRateAndBufferSizeDetails (s.rate, s.block);
        p->prepareToPlay (s.rate, s.block);
        settle (*p);
        EXPECT_GT (reportedLatency (*p), 0);
        // About 0.4 s of audio whatever the block size.
        const int blocks = juce::jmax (2, juce::roundToInt (s.rate * 0.4 / s.block));
        EXPECT_GT (checkedPeak (renderNote (*p, s.block, blocks)), 0.01f);
    }
}

TEST_P (HostConformance, EditorOpensAndClosesRepeatedly)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display: run under xvfb-run";

    auto p = prepared();
    ASSERT_NE (p, nullptr);
    ASSERT_TRUE (p->hasEditor());
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (p->getActiveEditor(), editor.get());
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);
        {
            juce::DocumentWindow window ("VEXOLOT host test", juce::Colours::black, 0);
            window.setContentNonOwned (editor.get(), true);
            window.setVisible (true);
            vexolot::test::pumpMessages();
            renderNote (*p, defaultBlock, 4);
            vexolot::test::pumpMessages();
            window.clearContentComponent();
        }
        editor.reset();
        vexolot::test::pumpMessages();
        EXPECT_EQ (p->getActiveEditor(), nullptr);
    }
}

TEST_P (HostConformance, ManyInstancesAreCreatedAndDestroyed)
{
    constexpr int instances = 8;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> alive;
    for (int i = 0; i < instances; ++i)
    {
        alive.push_back (prepared());
        ASSERT_NE (alive.back(), nullptr) << "instance " << i;
        checkedPeak (renderNote (*alive.back(), defaultBlock, 2));
        // Interleave destruction with creation, as a host does when tracks come and go.
        if (i % 3 == 2)
            alive.erase (alive.begin());
    }
    alive.clear();
    vexolot::test::pumpMessages();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostConformance, testing::Values (Format::vst3, Format::lv2), formatName);
} // namespace
