// synth.cpp: the oscillators, noise, bubbles, filters and envelopes behind soundgen.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace soundgen {
namespace {

// Renders a Recipe by adding its voices into one buffer of doubles, then applying echo, fade-out
// and scaling to the sum. For each sample render_voice takes a value from the voice's source, runs
// it through the filters in order and multiplies it by envelope, wobble and gain. Within a voice,
// noise, bubbles and wobble share one Random, so an added or moved draw changes what later draws
// get. The arithmetic relies on the parser's limits: frequencies and q above 0, and envelope times
// that rise from 0.
constexpr double kPi = 3.14159265358979323846;

// Small fixed generator: the same on every compiler, unlike the standard distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next()
    {
        // The state itself only moves by a fixed odd step, wrapping at 2^64; the lines below
        // scramble a copy of it.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fit a double exactly, so dividing by 2^53 can't round up to 1.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }  // [0, 1)
    double signed_unit() { return unit() * 2.0 - 1.0; }                               // [-1, 1)

private:
    uint64_t state_;
};

// Each voice draws from its own stream, so editing one voice leaves the others as they were.
uint64_t voice_seed(unsigned seed, const std::string& name)
{
    uint64_t h = 1469598103934665603ull;
    // Multiplying after each byte makes the order of the letters count. Two voices with the same
    // name draw the same numbers.
    for (unsigned char c : name)
        h = (h ^ c) * 1099511628211ull;
    return h ^ (static_cast<uint64_t>(seed) << 17);
}

// Moves by equal ratios, not equal steps, so a glide sounds even: from 200 to 800 Hz, the halfway
// point is 200 * 4^0.5 = 400 Hz. from must not be 0.
double sweep(double from, double to, double fraction)
{
    return from * std::pow(to / from, std::clamp(fraction, 0.0, 1.0));
}

// Straight lines between points: with 0:0 0.1:1 0.3:0, t = 0.2 lies halfway through the second
// span and gives 0.5. env must not be empty.
double envelope_at(const std::vector<EnvelopePoint>& env, double t)
{
    if (t <= 0.0)
        return env.front().level;
    for (size_t i = 1; i < env.size(); ++i) {
        if (t <= env[i].time) {
            double span = env[i].time - env[i - 1].time;
            double f = (t - env[i - 1].time) / span;
            return env[i - 1].level + (env[i].level - env[i - 1].level) * f;
        }
    }
    // Past the last point the voice is silent, whatever that point's level.
    return 0.0;
}

// Second-order filter (the usual audio-cookbook biquad), coefficients set per sample.
class Biquad {
public:
    void set(FilterKind kind, double hz, double q, double rate)
    {
        // Stays below half the sample rate, where sin(w) would reach 0: at 22050 Hz a cutoff of
        // 20000 becomes 9922.5.
        hz = std::min(hz, rate * 0.45);
        double w = 2.0 * kPi * hz / rate;
        double alpha = std::sin(w) / (2.0 * q);
        double c = std::cos(w);
        double a0 = 1.0 + alpha;
        switch (kind) {
        case FilterKind::Lowpass:
            b0_ = (1.0 - c) / 2.0;
            b1_ = 1.0 - c;
            b2_ = (1.0 - c) / 2.0;
            break;
        case FilterKind::Highpass:
            b0_ = (1.0 + c) / 2.0;
            b1_ = -(1.0 + c);
            b2_ = (1.0 + c) / 2.0;
            break;
        case FilterKind::Bandpass:  // peak gain 1 at the centre
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
        }
        a1_ = -2.0 * c;
        a2_ = 1.0 - alpha;
        // Dividing by a0 here leaves run() without a division.
        b0_ /= a0;
        b1_ /= a0;
        b2_ /= a0;
        a1_ /= a0;
        a2_ /= a0;
    }
    double run(double x)
    {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // Shift the older value first, or x1_ would be lost before x2_ gets it; the same goes for
        // y.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    // The last two inputs and outputs. set() leaves them alone, so a swept cutoff carries on from
    // the running signal; each filter of each voice needs its own Biquad.
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class NoiseSource {
public:
    NoiseSource(NoiseColour colour, Random& random) : colour_(colour), random_(random) {}
    double next()
    {
        // One draw per sample whatever the colour, so a change of colour doesn't shift the
        // wobble's random points.
        double white = random_.signed_unit();
        switch (colour_) {
        case NoiseColour::White: return white;
        case NoiseColour::Pink:  // three leaky stages approximate a -3 dB/octave slope
            p0_ = 0.99765 * p0_ + white * 0.0990460;
            p1_ = 0.96300 * p1_ + white * 0.2965164;
            p2_ = 0.57000 * p2_ + white * 1.0526913;
            return (p0_ + p1_ + p2_ + white * 0.1848) * 0.25;
        case NoiseColour::Brown:  // leaky integral of white noise
            brown_ = 0.98 * brown_ + white * 0.2;
            return brown_ * 1.5;
        }
        return white;
    }

private:
    NoiseColour colour_;
    Random& random_;
    double p0_ = 0, p1_ = 0, p2_ = 0, brown_ = 0;
};

// Water drops and gurgles: short sine chirps whose pitch rises as they die away.
class BubbleSource {
public:
    BubbleSource(const Voice& v, double rate, Random& random) : v_(v), rate_(rate), random_(random) {}
    double next()
    {
        // One chance per sample: 20 bubbles a second at 22050 Hz is about 0.0009, which averages
        // out to the wanted rate at uneven moments.
        if (random_.unit() < v_.bubbles_per_second / rate_)
            start_bubble();
        double sum = 0.0;
        for (Bubble& b : bubbles_) {
            sum += b.amplitude * std::sin(b.phase);
            b.phase += 2.0 * kPi * b.hz / rate_;
            b.hz *= b.rise;
            b.amplitude *= b.decay;
        }
        // Faded bubbles are removed, or the list and the work per sample would grow for as long as
        // the voice lasts.
        bubbles_.erase(
            std::remove_if(bubbles_.begin(), bubbles_.end(), [](const Bubble& b) { return b.amplitude < 0.001; }),
            bubbles_.end());
        return sum;
    }

private:
    struct Bubble {
        double hz, phase, amplitude, decay, rise;
    };
    void start_bubble()
    {
        Bubble b;
        b.hz = sweep(v_.from_hz, v_.to_hz, random_.unit());
        b.phase = 0.0;
        b.amplitude = 0.3 + 0.7 * random_.unit();
        double life = 0.01 + 0.03 * random_.unit();  // seconds to fall by 60 dB
        // The per-sample factor that multiplies up to 0.001 over the bubble's life: 0.02 s at
        // 22050 Hz is 441 samples, so about 0.9845 each. rise works the same way towards 1.6 to
        // 2.6 times the starting pitch.
        b.decay = std::pow(0.001, 1.0 / (life * rate_));
        b.rise = std::pow(1.6 + random_.unit(), 1.0 / (life * rate_));  // pitch climbs while it lasts
        bubbles_.push_back(b);
    }
    const Voice& v_;
    double rate_;
    Random& random_;
    std::vector<Bubble> bubbles_;
};

// Slow random swelling: a smooth curve through random points, wobble_hz of them a second.
class Wobble {
public:
    // from_ and to_ are drawn in the order the members are declared. Both draws happen even
    // without a wobble, before the source takes its first.
    Wobble(const Voice& v, double rate, Random& random)
        : depth_(v.wobble_depth), step_(v.wobble_hz / rate), random_(random), from_(random.unit()), to_(random.unit())
    {
    }
    double next()
    {
        if (depth_ <= 0.0)
            return 1.0;
        pos_ += step_;
        // The parser's limits keep step_ at 100 / 8000 or less, so one subtraction is enough.
        if (pos_ >= 1.0) {
            pos_ -= 1.0;
            from_ = to_;
            to_ = random_.unit();
        }
        // The cosine is flat at both ends, so the curve has no corner where one random point hands
        // over to the next.
        double smooth = (1.0 - std::cos(pos_ * kPi)) / 2.0;
        // Stays within 1 - depth_ to 1: a depth of 0.4 at a curve value of 0.5 gives 0.8.
        return 1.0 - depth_ * (from_ + (to_ - from_) * smooth);
    }

private:
    double depth_, step_;
    Random& random_;
    double from_, to_, pos_ = 0.0;
};

double oscillator(Waveform wave, double phase)
{  // phase in cycles, [0, 1)
    switch (wave) {
    case Waveform::Sine: return std::sin(2.0 * kPi * phase);
    case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
    case Waveform::Saw: return 2.0 * phase - 1.0;
    case Waveform::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    }
    return 0.0;
}

void render_voice(const Voice& v, const Recipe& recipe, std::vector<double>& mix)
{
    const double rate = recipe.rate;
    Random random(voice_seed(recipe.seed, v.name));
    NoiseSource noise(v.colour, random);
    BubbleSource bubbles(v, rate, random);
    Wobble wobble(v, rate, random);
    std::vector<Biquad> filters(v.filters.size());

    const double length = v.duration();
    const size_t first = static_cast<size_t>(std::lround(v.start * rate));
    const size_t count = static_cast<size_t>(std::lround(length * rate));
    double phase = 0.0;
    // A voice that runs past the recipe's length is cut off there. If count is 0 the body is
    // skipped, so length is above 0 where it divides.
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = i / rate;
        const double fraction = t / length;
        double x = 0.0;
        switch (v.source) {
        case SourceKind::Tone:
            x = oscillator(v.wave, phase);
            // Adding up the phase keeps the wave unbroken while the pitch moves. 1000 Hz at rate
            // 8000 adds 0.125 a sample, so a cycle takes 8 samples.
            phase += sweep(v.from_hz, v.to_hz, fraction) / rate;
            // Keeps only the fraction of a cycle, the range oscillator() needs.
            phase -= std::floor(phase);
            break;
        case SourceKind::Noise: x = noise.next(); break;
        case SourceKind::Bubbles: x = bubbles.next(); break;
        }
        for (size_t f = 0; f < filters.size(); ++f) {
            const Filter& setting = v.filters[f];
            filters[f].set(setting.kind, sweep(setting.from_hz, setting.to_hz, fraction), setting.q, rate);
            x = filters[f].run(x);
        }
        mix[first + i] += x * envelope_at(v.envelope, t) * wobble.next() * v.gain;
    }
}

}  // namespace

std::vector<float> render(const Recipe& recipe)
{
    const size_t total = static_cast<size_t>(std::lround(recipe.length * recipe.rate));
    std::vector<double> mix(total, 0.0);
    for (const Voice& v : recipe.voices)
        render_voice(v, recipe, mix);

    const size_t delay = static_cast<size_t>(std::lround(recipe.echo_delay * recipe.rate));
    if (delay > 0) {
        // Going forwards in place, the earlier sample already holds its own echoes, so they repeat
        // and shrink: a gain of 0.5 gives 0.5, 0.25, 0.125.
        for (size_t i = delay; i < total; ++i)
            mix[i] += recipe.echo_gain * mix[i - delay];
    }

    // Capped at total so that the index below can't run past the start of the buffer.
    const size_t fade = std::min(total, static_cast<size_t>(std::lround(recipe.fade * recipe.rate)));
    // Counts back from the end: the last sample is multiplied by 0, and the factor rises towards 1
    // going backwards.
    for (size_t i = 0; i < fade; ++i)
        mix[total - 1 - i] *= static_cast<double>(i) / fade;

    double loudest = 0.0;
    for (double x : mix)
        loudest = std::max(loudest, std::fabs(x));
    // Measured after echo and fade, so the final sound reaches the peak. A silent mix gets 0
    // instead of a division by zero.
    const double scale = loudest > 0.0 ? recipe.peak / loudest : 0.0;

    std::vector<float> out(total);
    for (size_t i = 0; i < total; ++i)
        out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

}  // namespace soundgen
