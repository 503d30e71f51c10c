#pragma once

namespace vexolot::dsp
{
/** Per-block parameter snapshot the processor fills and the engine consumes.
    Times are in seconds, the volume is a linear gain, choices are indexes. Defaults are the
    catalogue defaults after those conversions. */
struct EngineParams
{
    int oscAWave = 0;
    int oscBWave = 1;
    float oscATune = 0.0f;
    float oscALevel = 0.8f;
    float oscBTune = 0.0f;
    float oscBDetune = 7.0f;
    float oscBLevel = 0.35f;
    float subLevel = 0.25f;
    float fltCutoff = 800.0f;
    float fltReso = 0.55f;
    float fltDrive = 0.25f;
    float fltEnvMod = 0.6f;
    int fltType = 0;
    int fltKeyTrack = 1;
    float acidDecay = 0.25f;
    float acidAccent = 0.6f;
    float velToCut = 0.2f;
    float slideTime = 0.06f;
    int slideMode = 0;
    float ampAttack = 0.002f;
    float ampDecay = 0.4f;
    float ampSustain = 0.0f;
    float ampRelease = 0.1f;
    int lfoWave = 0;
    float lfoRate = 4.0f;
    float lfoDelay = 0.0f;
    float lfoToCut = 0.0f;
    float lfoToPitch = 0.0f;
    int distType = 0;
    float distAmount = 0.35f;
    float distMix = 1.0f;
    float masterTone = 0.0f;
    float masterVolume = 0.7498942f; // -2.5 dB
    float masterPan = 0.0f;
    float pitchBend = 0.0f;       // semitones
    float seqCutoff = 0.0f;       // current step's cutoff offset, -1..1
    float seqCutDepth = 0.0f;
};

static_assert (sizeof (EngineParams) == 37 * 4, "EngineParams is 37 four-byte fields");
} // namespace vexolot::dsp
