// soundgen: a recipe becomes the samples it describes (pitch, length, peak, the same every
// time) and a WAV file the library reads back at its rate; mistakes are named with their line.
#include <gtest/gtest.h>

#include <allegro.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recipe.h"
#include "synth.h"
#include "wav_writer.h"

namespace {

const char* const TONE = R"(rate 8000
length 0.1
seed 3
peak 0.5
voice beep
  tone sine 1000
  envelope 0:1 0.1:1
end
)";

soundgen::Recipe parse(const std::string& text)
{
    soundgen::Recipe recipe;
    std::string error;
    EXPECT_TRUE(soundgen::parse_recipe(text, recipe, error)) << error;
    return recipe;
}

int sign_changes(const std::vector<float>& s)
{
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(Soundgen, ASineRecipeGivesItsPitchLengthAndPeak)
{
    const std::vector<float> samples = soundgen::render(parse(TONE));
    ASSERT_EQ(samples.size(), 800u);
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR(sign_changes(samples), 200, 3);  // 1000 Hz for 0.1 s: 100 cycles
}

TEST(Soundgen, NoiseIsFixedByTheSeedAndTheVoiceNameAlone)
{
    const std::string noise = std::string(TONE).replace(std::string(TONE).find("tone sine 1000"), 14, "noise white");
    // The same recipe written another way: the seed line moved, a comment and a blank line.
    std::string rewritten = noise;
    rewritten.replace(rewritten.find("seed 3\n"), 7, "# a comment changes nothing\n\n");
    rewritten.insert(rewritten.find("voice beep"), "seed 3\n");
    ASSERT_NE(rewritten, noise);
    const std::vector<float> samples = soundgen::render(parse(noise));
    EXPECT_EQ(soundgen::render(parse(rewritten)), samples);
    const struct {
        const char* was;
        const char* becomes;
    } changes[] = {{"seed 3", "seed 4"}, {"voice beep", "voice hiss"}};
    for (const auto& change : changes) {
        std::string other = noise;
        other.replace(other.find(change.was), std::strlen(change.was), change.becomes);
        EXPECT_NE(soundgen::render(parse(other)), samples) << change.becomes;
    }
    EXPECT_NEAR(sign_changes(samples), 400, 120);  // white noise crosses often
}

TEST(Soundgen, MistakesNameTheirLine)
{
    const struct {
        const char* from;
        const char* to;
        const char* start;
    } cases[] = {
        {"tone sine 1000", "tone wobbly 1000", "line 6: "},
        {"envelope 0:1 0.1:1", "envelope 0:1 x:1", "line 7: "},
        {"end\n", "\n", "line "},
    };
    for (const auto& c : cases) {
        std::string text = TONE;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        soundgen::Recipe recipe;
        std::string error;
        EXPECT_FALSE(soundgen::parse_recipe(text, recipe, error)) << c.to;
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << c.to << ": " << error;
    }
}

TEST(Soundgen, TheWavFileReadsBackThroughTheLibrary)
{
    const std::vector<float> samples = soundgen::render(parse(TONE));
    const std::string path = testing::TempDir() + "soundgen_test.wav";
    ASSERT_TRUE(soundgen::write_wav(path, samples, 8000));
    install_allegro(SYSTEM_NONE, &errno, atexit);
    SAMPLE* wav = load_sample(path.c_str());
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->freq, 8000);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_EQ(wav->stereo, 0);
    ASSERT_EQ(wav->len, samples.size());
    // The library keeps 16-bit samples unsigned, silence at 32768.
    const unsigned short* data = static_cast<const unsigned short*>(wav->data);
    for (size_t i = 0; i < samples.size(); i += 37)
        EXPECT_NEAR(int(data[i]) - 32768, samples[i] * 32767.0f, 1.0f) << i;
    destroy_sample(wav);

    // The header's sizes agree with the file: the RIFF chunk holds everything after its first
    // 8 bytes, the format chunk 16, the data chunk two bytes a sample; the format says so too
    // (the library's loader reads only the rate and the bits, other players go by the rest).
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> bytes;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    auto u16 = [&](size_t at) { return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8; };
    EXPECT_EQ(u16(20), 1u);         // PCM
    EXPECT_EQ(u16(22), 1u);         // one channel
    EXPECT_EQ(u32(24), 8000u);      // frames a second
    EXPECT_EQ(u32(28), 2 * 8000u);  // bytes a second
    EXPECT_EQ(u16(32), 2u);         // bytes a frame
    EXPECT_EQ(u16(34), 16u);        // bits a sample
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(u32(40), 2 * samples.size());
    std::remove(path.c_str());
}

}  // namespace
