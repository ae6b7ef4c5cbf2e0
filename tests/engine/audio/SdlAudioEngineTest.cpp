/*
 * Runs the audio engine on SDL's dummy driver, so no sound hardware is needed. One test plays a
 * generated WAV file as music and as effects and expects a silent log; the other asks for absent
 * files and expects a logged line for each.
 */
#include "engine/audio/SdlAudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

// A short 16-bit mono tone as a WAV file.
void writeTone(const std::string& path) {
    // A tenth of a second is 2205 samples, or 4410 bytes of data, so the RIFF size field holds
    // 4446.
    const uint32_t rate = 22050;
    const uint32_t samples = rate / 10;
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Copies the bytes in the machine's order, which matches WAV's on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) {
        // Changes sign every 25 samples: a square wave of 22050 / 50 = 441 Hz.
        u16(static_cast<uint16_t>((i % 50 < 25) ? 8000 : -8000));
    }
}

class SdlAudio : public ::testing::Test {
protected:
    // SDL reads this variable when its audio starts, so it must be set before an engine is built.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    TempDir dir;
    LogCapture log;
};

TEST_F(SdlAudio, PlaysMusicAndEffectsOnADeviceWithoutSpeakers) {
    const std::string tone = dir.path() + "tone.wav";
    writeTone(tone);
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.deviceOpen());

    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    audio.playEffect(tone, 1.0f, 0.0f, 1.0f);
    audio.playEffect(tone, 0.5f, -1.0f, 0.5f);
    audio.pauseAll();
    audio.resumeAll();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudio, MissingFilesAreLoggedAndSkipped) {
    SdlAudioEngine audio;
    audio.playBackgroundMusic(dir.path() + "missing.mp3", true);
    audio.playEffect(dir.path() + "missing.wav", 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(log.containsPrefix("Unable to load music " + dir.path() + "missing.mp3"));
    EXPECT_TRUE(log.containsPrefix("Unable to load sound " + dir.path() + "missing.wav"));
}

}  // namespace
