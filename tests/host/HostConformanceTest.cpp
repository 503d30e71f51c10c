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
    ASSERT_EQ (params.size(), expectedNames.size());
    for (int i = 0; i < params.size(); ++i)
        EXPECT_EQ (params[i]->getName (256), expectedNames[i]) << "parameter " << i;
}

struct DefaultText
{
    const char* name;
    const char* text;
};

TEST_P (HostConformance, ShowsValueTextsOfTheDefaults)
{
    auto p = createInstance (GetParam());
    ASSERT_NE (p, nullptr);
    const DefaultText cases[] = {
        { "Filter Cutoff", "800 Hz" },
        { "Master Volume", "-2.5 dB" },
        { "Osc A Wave", "SAW" },
        { "Filter Type", "LP24" },
        { "Amp Decay", "400 ms" },
        { "Osc B Detune", "+7 cent" },
        { "Master Pan", "C" },
        { "Seq Rate", "1/16" },
        { "Filter Resonance", "55 %" },
    };
    for (const auto& c : cases)
    {
        if (auto* param = parameterNamed (*p, c.name))
        {
            EXPECT_EQ (param->getText (param->getDefaultValue(), 1024), c.text) << c.name;
        }
    }
}

TEST_P (HostConformance, ReportsLatencyAfterPrepare)
{
    auto p = prepared();
    ASSERT_NE (p, nullptr);
    EXPECT_GT (p->getLatencySamples(), 0);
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
    vexolot::test::pumpMessages();

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = createInstance (GetParam());
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    vexolot::test::pumpMessages();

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

    source->prepareToPlay (defaultRate, defaultBlock);
    restored->prepareToPlay (defaultRate, defaultBlock);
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
        EXPECT_GT (p->getLatencySamples(), 0);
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
