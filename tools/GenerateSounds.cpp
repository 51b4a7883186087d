// Synthesises every clip of the sound table into Audio/<name>.wav (16-bit PCM, mono, 22050 Hz), and
// the background track "BG". The output is the same on every run: each clip draws its noise from a
// generator seeded with its own name.
//
// One-time clips fade in and out over a few milliseconds. Looping clips are made periodic: they are
// rendered into a circular buffer (sounds ringing past the end come back at the start), steady tones
// run a whole number of cycles over the loop, and steady noise is rendered past the end and crossfaded
// into the start. Every clip is then levelled: peaks near -3 dBFS, loud sustained clips held back to a
// common short-term loudness, interface clicks a little quieter.
//
//   GenerateSounds [AUDIO_FOLDER]      default: the game's assets folder + "/Audio"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/SoundTemplate.h"

namespace {

// Samples per second of all clips, and the unit behind the sample counts below. Integer divisions
// of it round down: kRate / 20 gives 1102 samples for 50 ms. Half of it, 11025 Hz, is the highest
// frequency a clip can hold.
constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Each semitone multiplies the frequency by 2^(1/12), counted from note 69 at 440 Hz, so Midi(81)
// is 880. Fractional notes are valid and fall between the keys.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Turns decibels into an amplitude factor, not a power factor: Db(-20) is 0.1 and Db(-6) about
// 0.501.
double Db(double db) {
    return std::pow(10.0, db / 20.0);
}

// Noise that does not depend on the standard library's distributions.
class Noise {
public:
    // The seed depends on nothing but the bytes of the name, so renaming a clip changes its noise.
    // Reading the bytes as unsigned char keeps values above 127 from being sign-extended, which
    // would make the hash depend on whether char is signed.
    explicit Noise(const std::string& name) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (unsigned char c : name) {
            h ^= c;
            h *= 1099511628211ull;
        }
        // The xorshift steps in Unit() map zero to zero, so a zero state would give nothing but
        // zeros. Any other state stays non-zero for good.
        state_ = h ? h : 1;
    }
    // Uniform in [0, 1).
    double Unit() {
        // One xorshift step. Each call advances the sequence once, so adding, removing or
        // reordering calls in a recipe changes all the noise the clip draws afterwards.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The
        // largest result is therefore 1 - 2^-53, and 1.0 itself cannot occur.
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    // Uniform in [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }
    // Scales one draw to lo..hi, with Unit() = 0 giving lo and 0.5 giving the midpoint. Recipes
    // use it to scatter grains, sparks and bubbles.
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

// A second-order filter (the usual cookbook forms).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, double freq, double q) { Set(kind, freq, q); }

    // Recomputes the coefficients but leaves the stored samples alone, so a running filter can be
    // retuned between samples without restarting it. Say relies on this to move its breath noise
    // along with the vowel. q must be above zero because alpha divides by it.
    void Set(Kind kind, double freq, double q) {
        // The frequency is held between 10 Hz and 0.45 * kRate = 9922.5 Hz. This keeps w strictly
        // inside 0..pi, where sin(w) is positive and the filter stays stable for a positive q.
        const double w = kTwoPi * std::clamp(freq, 10.0, 0.45 * kRate) / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double cw = std::cos(w);
        // All five coefficients are divided by a0, so that operator() can use the difference
        // equation with a factor of 1 on the output.
        const double a0 = 1.0 + alpha;
        switch (kind) {
            case Kind::LowPass:
                b0_ = b2_ = (1.0 - cw) / 2.0 / a0;
                b1_ = (1.0 - cw) / a0;
                break;
            case Kind::HighPass:
                b0_ = b2_ = (1.0 + cw) / 2.0 / a0;
                b1_ = -(1.0 + cw) / a0;
                break;
            case Kind::BandPass:  // 0 dB at the centre
                b0_ = alpha / a0;
                b1_ = 0.0;
                b2_ = -alpha / a0;
                break;
        }
        a1_ = -2.0 * cw / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double operator()(double x) {
        // The output depends on the two previous inputs and outputs, so one object must see the
        // samples of one signal in order. Separate signals need separate objects.
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value is moved before the newer one is overwritten. In the other order x2_ and
        // y2_ would just repeat the latest sample.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    // The history starts as silence. The filter goes on ringing after its input returns to zero,
    // which is what Creak uses to turn single pulses into tones.
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

enum class Wave { Sine, Triangle, Square, Saw };

// The phase counts cycles, not radians, and floor keeps just its fraction, so it may grow without
// limit or be negative. For the triangle, phases 0, 0.25, 0.5 and 0.75 give -1, 0, 1 and 0.
// Triangle and saw start at -1 and the square at 1, so a sound made with them needs an attack to
// begin without a jump.
double Oscillate(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
    }
    return 0.0;
}

// Attack, then an exponential decay (per second), and a linear release at the end.
struct Envelope {
    // Attack and release are in seconds. Decay is a rate: the level falls to 1/e in 1 / decay
    // seconds, so 18 means about 56 ms, and 0 means the level holds.
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;

    // The three stages are multiplied, so a sound too short for its attack and release gets both
    // at once and stays below full level. With attack 0.005, no decay, release 0.02 and duration
    // 0.1, the result is 0.5 at t = 0.0025 and again at t = 0.09. The tests for a zero attack or
    // release also prevent division by zero.
    double At(double t, double duration) const {
        double a = attack > 0.0 && t < attack ? t / attack : 1.0;
        if (decay > 0.0 && t > attack) a *= std::exp(-decay * (t - attack));
        // Past the end, duration - t is negative. The max holds the level at zero, where it would
        // otherwise come back with its sign flipped.
        if (release > 0.0 && t > duration - release) a *= std::max(0.0, (duration - t) / release);
        return a;
    }
};

// With all three stages off, At returns 1 for any time, even beyond the duration. The noise bed
// needs that, because it renders samples past the end of the loop.
constexpr Envelope kSteady{0.0, 0.0, 0.0};

// A value that moves through points (position 0..1 over a sound, value), linearly between them.
struct Point {
    double at;
    double value;
};

// Points must be sorted by position. Before the first and after the last point the end values are
// held, so a single point is a constant. Two points at the same position make a step. For {0,
// 200}, {0.3, 225}, {1, 190} at x = 0.65, w is 0.35 / 0.7 = 0.5 and the result is 207.5.
double Follow(const std::vector<Point>& points, double x) {
    if (points.empty()) return 0.0;
    if (x <= points.front().at) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (x <= points[i].at) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            const double w = b.at > a.at ? (x - a.at) / (b.at - a.at) : 1.0;
            return a.value + (b.value - a.value) * w;
        }
    }
    return points.back().value;
}

// The recipes fill this with designated initialisers, which must follow the order of declaration.
// Moving a field breaks the recipes that name it together with its neighbours.
struct Tone {
    // Must be above zero, because Play divides by it to find the glide ratio.
    double from = 440.0;  // Hz
    double to = 0.0;      // Hz at the end (exponential glide); 0: no glide
    double amp = 0.5;
    Wave wave = Wave::Sine;
    Envelope env;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // fraction of the frequency
    double tremoloRate = 0.0;   // Hz
    // The gain swings between 1 and 1 - depth, so 0.5 halves the level at the bottom of each
    // cycle. It has no effect while the rate is 0.
    double tremoloDepth = 0.0;  // 0..1
};

// The filters add up: the noise passes the low-pass, then the high-pass, then the band-pass,
// leaving out those set to 0, and the envelope and tremolo act on what is left.
struct NoiseBurst {
    double amp = 0.5;
    Envelope env;
    double lowpass = 0.0;   // Hz; 0: none
    double highpass = 0.0;  // Hz; 0: none
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
    double band = 0.0;  // centre of a band-pass (Hz); 0: none
    double q = 1.0;     // of the band-pass
};

// The resonances of a vocal tract: three formant frequencies and the strength of the upper two.
struct Vowel {
    // Centre frequencies in Hz. The strengths below are relative to the first formant, whose own
    // peak is 1.
    double f1, f2, f3;
    double g2 = 0.5;
    double g3 = 0.25;
};

constexpr Vowel kA{780, 1250, 2600};
constexpr Vowel kE{480, 1900, 2700};
constexpr Vowel kI{300, 2300, 3000};
constexpr Vowel kO{500, 880, 2500};
constexpr Vowel kU{330, 800, 2400};
// The second and third resonances are turned down to 0.06 and 0.02, leaving little but the low
// one. That is what makes the same voice sound muffled.
constexpr Vowel kHum{260, 1050, 2300, 0.06, 0.02};  // lips closed

struct VowelPoint {
    double at;
    Vowel vowel;
};

// A voiced sound: a harmonic source shaped by moving formants.
struct Voice {
    std::vector<Point> pitch;  // Hz
    std::vector<VowelPoint> vowels;
    double amp = 0.5;
    Envelope env;
    double tilt = 1.0;  // harmonic k has strength 1 / k^tilt before the formants
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    double jitter = 0.0;   // random pitch wander, fraction of the pitch
    double breath = 0.0;   // share of breath noise
    double growl = 0.0;    // depth of a rough amplitude flutter, 0..1
    double growlRate = 0;  // Hz
};

// Adds three resonance curves at one frequency. Only magnitudes are added, so the peaks cannot
// cancel each other and the gain is positive for any harmonic.
double FormantGain(double f, const Vowel& v) {
    const auto peak = [f](double centre, double bandwidth) {
        const double r = f / centre;
        const double q = centre / bandwidth;
        // At the centre r is 1 and the expression comes to exactly 1, whatever the bandwidth.
        // Towards 0 Hz it levels off at 1 / q, and far above the centre it falls with the square
        // of the frequency. For a centre of 780 Hz and a bandwidth of 90 Hz, q is about 8.7, so
        // very low harmonics pass at about 0.115.
        return 1.0 / (q * std::sqrt((1.0 - r * r) * (1.0 - r * r) + (r / q) * (r / q)));
    };
    return peak(v.f1, 90.0) + v.g2 * peak(v.f2, 120.0) + v.g3 * peak(v.f3, 180.0);
}

// Moves the five numbers of a vowel independently, each through Follow, so the points need the
// same sorted order and the ends are held in the same way. Without points the voice stays on kA.
Vowel Blend(const std::vector<VowelPoint>& points, double x) {
    if (points.empty()) return kA;
    // Picks one field out of all the points by a pointer to member. A field added to Vowel also
    // needs its own track call in the return below, at its place in the declaration order.
    const auto track = [&](double Vowel::*field) {
        std::vector<Point> p;
        for (const VowelPoint& vp : points) p.push_back({vp.at, vp.vowel.*field});
        return Follow(p, x);
    };
    return {track(&Vowel::f1), track(&Vowel::f2), track(&Vowel::f3), track(&Vowel::g2), track(&Vowel::g3)};
}

// One clip being made: a buffer of samples in -1..1 (before levelling) and the clip's noise. A looping
// clip is circular: whatever is played past its end continues at its start.
class Clip {
public:
    // The length is fixed here, rounded to whole samples, and the buffer starts silent. A looping
    // clip needs at least one sample, since Add takes the index modulo the size.
    Clip(const std::string& name, double seconds, bool loop)
        : noise(name), samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0), loop_(loop) {}

    Noise noise;
    // Recipes add to this through the methods below. Once the recipe has run, Render rotates or
    // fades the buffer, levels it and moves it out.
    std::vector<double> samples;

    // The real length after rounding to samples, not the length asked for. Cycles has to use this
    // one, or a tone would miss the seam by a fraction of a sample.
    double seconds() const { return static_cast<double>(samples.size()) / kRate; }

    // Sounds are summed into the buffer, so they may overlap in any order, and the sum may exceed
    // 1 because levelling comes later.
    void Add(std::size_t i, double v) {
        if (loop_) {
            // The modulo also copes with a sound longer than the loop, which then goes round it
            // several times and adds to itself.
            samples[i % samples.size()] += v;
        } else if (i < samples.size()) {
            samples[i] += v;
        }
    }

    void Play(double start, double duration, const Tone& t) {
        const std::size_t first = Index(start);
        const std::size_t count = Count(duration);
        // Without a glide the ratio below is 1, and the frequency stays at `from`.
        const double to = t.to > 0.0 ? t.to : t.from;
        double phase = 0.0;
        for (std::size_t n = 0; n < count; ++n) {
            const double time = static_cast<double>(n) / kRate;
            // The glide covers equal musical intervals in equal times. From 500 to 1900 Hz over
            // 0.5 s, the pitch halfway is sqrt(500 * 1900), about 975 Hz, not 1200. A duration of
            // zero gives no samples, so the division is not reached.
            double f = t.from * std::pow(to / t.from, time / duration);
            if (t.vibratoRate > 0.0) f *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoRate * time);
            // The phase is summed from the frequency of each sample rather than computed as f *
            // time. With a moving f the product would make the phase jump and the pitch come out
            // wrong.
            phase += f / kRate;
            double v = t.amp * t.env.At(time, duration) * Oscillate(t.wave, phase);
            // The raised cosine starts at full level and is lowest half a cycle later, so the
            // tremolo does not weaken the onset of a sound.
            if (t.tremoloRate > 0.0)
                v *= 1.0 - t.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * t.tremoloRate * time));
            Add(first + n, v);
        }
    }

    void Play(double start, double duration, const NoiseBurst& b) {
        // The whole burst is rendered before it is mixed, and takes one noise value per sample
        // even if part of it falls outside a one-time clip. Shortening the clip therefore leaves
        // the noise of later bursts as it was.
        const std::vector<double> v = Shaped(Count(duration), duration, b);
        const std::size_t first = Index(start);
        for (std::size_t n = 0; n < v.size(); ++n) Add(first + n, v[n]);
    }

    // A steady tone through the whole clip. In a loop its rates are rounded to whole cycles over the
    // loop, so that its last sample leads into its first.
    void Bed(Tone t) {
        t.from = Cycles(t.from);
        // A glide would end on another pitch than it started on and break the seam, so it is
        // dropped in one-time clips as well.
        t.to = 0.0;
        // Over a whole number of vibrato cycles the swings above and below the pitch cancel. The
        // tone itself then still completes the whole number of cycles it was rounded to.
        t.vibratoRate = Cycles(t.vibratoRate);
        t.tremoloRate = Cycles(t.tremoloRate);
        // An attack or release would leave a dip at the seam, so the envelope passed in is
        // replaced.
        t.env = kSteady;
        Play(0.0, seconds(), t);
    }

    // Steady noise through the whole clip. In a loop it runs a little past the end, and that overshoot
    // is crossfaded (at equal power) into the start.
    void Bed(NoiseBurst b) {
        // With whole tremolo cycles per loop, the overshoot past the end is at the same point of
        // the tremolo as the start it is blended with.
        b.tremoloRate = Cycles(b.tremoloRate);
        b.env = kSteady;
        const std::size_t size = samples.size();
        // 0.08 s is 1764 samples. Half the loop is the upper limit for very short loops, and a
        // one-time clip has no seam and gets no overlap.
        const std::size_t overlap = loop_ ? std::min(size / 2, Count(0.08)) : 0;
        std::vector<double> v = Shaped(size + overlap, seconds(), b);
        for (std::size_t i = 0; i < overlap; ++i) {
            // At i = 0 the sine is 0 and the cosine 1, so the first sample becomes v[size], the
            // one that followed v[size - 1] when rendered, and the seam is continuous. The squares
            // of the two weights add up to 1, which keeps the power of the unrelated noises level.
            // Weights adding up to 1 themselves would dip in the middle.
            const double w = 0.5 * kPi * static_cast<double>(i) / static_cast<double>(overlap);
            v[i] = v[i] * std::sin(w) + v[size + i] * std::cos(w);
        }
        for (std::size_t n = 0; n < size; ++n) samples[n] += v[n];
    }

    // A voiced sound (see Voice).
    void Say(double start, double duration, const Voice& voice) {
        const std::size_t first = Index(start);
        const std::size_t count = Count(duration);
        // Made outside the loop so that its history carries over from sample to sample. The
        // frequency and q given here are replaced by Set before the first sample passes through.
        Biquad breathBand(Biquad::Kind::BandPass, 1500.0, 0.7);
        double phase = 0.0;
        double wander = 0.0;
        double flutterPhase = 0.0;
        for (std::size_t n = 0; n < count; ++n) {
            const double time = static_cast<double>(n) / kRate;
            const double x = time / duration;
            // Smoothed noise that follows its input with a time constant of about 500 samples, or
            // 23 ms. It is drawn whether or not jitter or growl is in use, so changing those
            // leaves the breath noise unchanged.
            wander += 0.002 * (noise.Signed() - wander);
            // The harmonic loop below ends only because k * f0 grows, so the pitch must be
            // positive. The floor of 20 Hz covers an empty or zero pitch track and limits the loop
            // to 463 harmonics there. Vibrato and jitter are applied after it and must stay small
            // enough not to bring f0 down to zero.
            double f0 = std::max(20.0, Follow(voice.pitch, x));
            if (voice.vibratoRate > 0.0)
                f0 *= 1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * time);
            // Smoothing leaves the wander at about 0.018 RMS. The factor 20 lifts that to roughly
            // 0.37, so a jitter of 0.01 moves the pitch by about 0.4 percent RMS.
            f0 *= 1.0 + voice.jitter * 20.0 * wander;
            phase += f0 / kRate;
            const Vowel vowel = Blend(voice.vowels, x);
            double v = 0.0;
            // k is a whole number, so dropping whole cycles from the phase does not change any
            // harmonic, and the argument of the sine stays small however long the sound is.
            const double p = phase - std::floor(phase);
            // Harmonics stop below 9261 Hz, short of the 11025 Hz where they would fold back as
            // false tones. At a pitch of 820 Hz that leaves 11 of them, at 1100 Hz just 8.
            for (int k = 1; k * f0 < 0.42 * kRate; ++k) {
                // The gain is looked up at the harmonic's frequency in Hz, not by its number. The
                // resonances therefore stay put while the pitch moves through them, which keeps
                // the vowel recognisable.
                const double g = FormantGain(k * f0, vowel) / std::pow(k, voice.tilt);
                v += g * std::sin(kTwoPi * k * p);
            }
            if (voice.breath > 0.0) {
                // The breath is centred on the second formant, so it changes colour with the
                // mouth. The filter keeps its history through this call.
                breathBand.Set(Biquad::Kind::BandPass, vowel.f2, 1.2);
                v += voice.breath * 3.0 * breathBand(noise.Signed());
            }
            if (voice.growl > 0.0) {
                // The wander, scaled by 20 as for the pitch, also makes the flutter rate uneven,
                // so the roughness does not settle into a regular buzz.
                flutterPhase += voice.growlRate * (1.0 + 0.3 * wander * 20.0) / kRate;
                const double flutter = 0.5 + 0.5 * std::sin(kTwoPi * flutterPhase);
                // flutter runs from 0 to 1, so the level swings between full and 1 - growl. A
                // growl of 0.85 leaves 0.15 at the weakest point. The breath has been added by now
                // and flutters along with the voice.
                v *= 1.0 - voice.growl * flutter;
            }
            Add(first + n, voice.amp * voice.env.At(time, duration) * v);
        }
    }

    // A struck object: inharmonic partials ringing down.
    void Strike(double start, double base, const std::vector<double>& ratios, double amp, double decay,
                double duration) {
        // Each partial gets 0.6 of the level of the one before it: 0.5, 0.3, 0.18. The order of
        // the ratios therefore sets their strength, and the main pitch belongs first.
        double a = amp;
        for (double r : ratios) {
            // Higher partials die sooner. With a decay of 9, ratio 1 keeps 9 while ratio 3.01 gets
            // about 12.6. Nothing here limits base * r, so it has to stay below half the sample
            // rate to sound at its own pitch.
            Play(start, duration,
                 Tone{.from = base * r, .amp = a, .env = {0.001, decay * (0.8 + r * 0.2), 0.01}});
            a *= 0.6;
        }
    }

    // A low thud with a little noise on top.
    void Thud(double start, double freq, double amp, double duration = 0.18) {
        // The pitch drops from 1.6 times the given frequency to the frequency itself, for example
        // 112 to 70 Hz. The noise below has twice the decay rate and is gone first, leaving the
        // low tone.
        Play(start, duration, Tone{.from = freq * 1.6, .to = freq, .amp = amp, .env = {0.002, 18.0, 0.02}});
        Play(start, duration * 0.6, NoiseBurst{.amp = amp * 0.5, .env = {0.001, 35.0, 0.01}, .lowpass = 900});
    }

    // A footstep: a soft heel thud and the scuff of a sole.
    void Step(double start, double freq, double amp) {
        Thud(start, freq, amp, 0.12);
        // The scuff comes 5 ms after the heel and decays within a few hundredths of a second, so
        // the two are heard as one step.
        Play(start + 0.005, 0.05,
             NoiseBurst{.amp = amp * 0.35, .env = {0.002, 60.0, 0.01}, .band = 1800, .q = 0.8});
    }

    // A water bubble: a short sine whose pitch rises.
    void Bubble(double start, double freq, double amp) {
        // The length is fixed at 60 ms and the rise at a factor of 1.8, so a bubble at 400 Hz ends
        // at 720 Hz.
        Play(start, 0.06, Tone{.from = freq, .to = freq * 1.8, .amp = amp, .env = {0.002, 45.0, 0.01}});
    }

    // A creak: stick-slip pulses at a wandering rate (Hz) ringing a wooden body tuned near `body`.
    void Creak(double start, double duration, const std::vector<Point>& rate, double body, double amp,
               Envelope env) {
        const std::size_t first = Index(start);
        const std::size_t count = Count(duration);
        // Three narrow resonators at fixed ratios above `body`: for 720 Hz they lie near 1706 and
        // 2952 Hz. They are built once for the whole creak, because the ringing lives in their
        // history.
        std::array<Biquad, 3> modes = {Biquad(Biquad::Kind::BandPass, body, 9.0),
                                       Biquad(Biquad::Kind::BandPass, body * 2.37, 12.0),
                                       Biquad(Biquad::Kind::BandPass, body * 4.1, 14.0)};
        const std::array<double, 3> weight = {1.0, 0.6, 0.3};
        double phase = 0.0;
        for (std::size_t n = 0; n < count; ++n) {
            const double time = static_cast<double>(n) / kRate;
            // The rate is varied by up to 15 percent either way on each sample. The variations
            // largely average out within one period, leaving a slight unevenness from pulse to
            // pulse.
            phase += Follow(rate, time / duration) * (1.0 + 0.15 * noise.Signed()) / kRate;
            double pulse = 0.0;
            if (phase >= 1.0) {
                // Subtracting 1 instead of resetting to 0 keeps the fraction already run, so the
                // pulses hold the requested average rate. The rate must stay well below the sample
                // rate, as one sample can start one pulse at most.
                phase -= 1.0;
                // A pulse is a single sample, and a narrow filter passes little of its energy. The
                // factor 60 makes up for that, and the random part makes the pulses differ in
                // strength.
                pulse = noise.Range(0.6, 1.0) * 60.0;
            }
            double v = 0.0;
            // The filters are fed on every sample, with zeros between pulses, because they ring on
            // only while they are being called. The envelope is applied afterwards, so it also
            // fades the ringing.
            for (std::size_t m = 0; m < modes.size(); ++m) v += weight[m] * modes[m](pulse);
            Add(first + n, amp * env.At(time, duration) * v);
        }
    }

    // A frequency rounded to a whole number of cycles over a loop (unchanged in a one-time clip).
    double Cycles(double hz) const {
        // A rate of zero means that the effect is off and must stay zero. Without this test the
        // minimum of one cycle below would switch it on.
        if (!loop_ || hz <= 0.0) return hz;
        // Over a 1.5 s loop, 2 Hz makes 3 cycles and stays as it is, while 1 Hz makes 1.5 cycles,
        // is rounded to 2 and becomes 1.33 Hz. A rate below half a cycle is raised to one full
        // cycle.
        return std::max(1.0, std::round(hz * seconds())) / seconds();
    }

private:
    static std::size_t Index(double seconds) {
        // Negative times become 0 before the cast, since a negative number converted to size_t
        // would give a huge index. Count does the same for lengths.
        return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
    }
    static std::size_t Count(double seconds) {
        return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
    }

    std::vector<double> Shaped(std::size_t count, double duration, const NoiseBurst& b) {
        // Coefficient of a one-pole low-pass: the share of the distance to the input covered per
        // sample. 900 Hz gives about 0.23. With 1.0, used for no filter, `low` equals the noise
        // itself.
        const double lpK = b.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * b.lowpass / kRate) : 1.0;
        // The high-pass subtracts a slow average of the signal, and this is the speed of that
        // average. At 0 the average stays at zero and nothing is taken away.
        const double hpK = b.highpass > 0.0 ? 1.0 - std::exp(-kTwoPi * b.highpass / kRate) : 0.0;
        // Built even if no band-pass is wanted, and then left unused. The 1000 just gives the
        // constructor a valid frequency.
        Biquad band(Biquad::Kind::BandPass, b.band > 0.0 ? b.band : 1000.0, b.q);
        double low = 0.0;
        double slow = 0.0;
        std::vector<double> v(count);
        for (std::size_t n = 0; n < count; ++n) {
            const double time = static_cast<double>(n) / kRate;
            low += lpK * (noise.Signed() - low);
            slow += hpK * (low - slow);
            double x = low - slow;
            // A narrower band lets less noise through, its power falling in proportion to 1 / q.
            // The square root of q restores the level, so q can be changed without retuning amp.
            if (b.band > 0.0) x = band(x) * std::sqrt(2.0 * b.q);
            x *= b.amp * b.env.At(time, duration);
            if (b.tremoloRate > 0.0)
                x *= 1.0 - b.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * b.tremoloRate * time));
            v[n] = x;
        }
        return v;
    }

    // Fixed for the life of the clip. It decides whether Add wraps, whether Cycles rounds and
    // whether a noise bed is crossfaded.
    bool loop_;
};

// ---- Levelling.

// How loud a clip ends up.
enum class Level {
    Effect,  // peaks at -3 dBFS unless that makes it louder than the others
    Ui,      // interface clicks: a little quieter than effects
    Soft,    // light sounds played many times in a row
};

// Both values are plain amplitudes, not decibels. The struct serves as the measurement of a clip
// and as the limits it is scaled to.
struct Loudness {
    double peak;  // highest sample
    double rms;   // highest short-term (50 ms) RMS
};

Loudness Target(Level level) {
    switch (level) {
        case Level::Ui:
            return {Db(-6.0), Db(-16.0)};
        case Level::Soft:
            return {Db(-6.0), Db(-16.0)};
        case Level::Effect:
            break;
    }
    // Reached for Effect through the break above. The limits are about 0.708 for the peak and
    // 0.282 for the RMS, while the two quieter levels share about 0.501 and 0.158.
    return {Db(-3.0), Db(-11.0)};
}

Loudness Measure(const std::vector<double>& s, bool loop) {
    Loudness m{0.0, 0.0};
    for (double v : s) m.peak = std::max(m.peak, std::abs(v));
    // 50 ms is 1102 samples. A clip shorter than that is measured as a single window of its own
    // length.
    const std::size_t window = std::min<std::size_t>(s.size(), kRate / 20);
    // An empty clip has no window, and leaving here avoids dividing by zero and taking an index
    // modulo zero below.
    if (window == 0) return m;
    // A running sum over a window that wraps around the end of a loop.
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += s[i] * s[i];
    // In a loop a window may start at any sample and run across the seam, as it will in playback.
    // In a one-time clip the windows must fit inside, which leaves at least one start.
    const std::size_t last = loop ? s.size() : s.size() - window + 1;
    for (std::size_t i = 0; i < last; ++i) {
        // Repeated adding and subtracting can leave the running sum slightly below zero in
        // silence. The max keeps the square root from returning NaN.
        m.rms = std::max(m.rms, std::sqrt(std::max(0.0, sum) / static_cast<double>(window)));
        const double out = s[i];
        // On the last pass of a one-time clip this index wraps to the start, but the sum it
        // changes is not used again.
        const double in = s[(i + window) % s.size()];
        sum += in * in - out * out;
    }
    return m;
}

void Levelled(std::vector<double>& s, Level level, bool loop) {
    const Loudness now = Measure(s, loop);
    // Silence has no level to scale and is left as it is, which also avoids the division by zero
    // below.
    if (now.peak <= 0.0) return;
    const Loudness want = Target(level);
    // One gain for the whole clip, the smaller of the two, so neither limit is exceeded. An effect
    // with peak 0.5 and RMS 0.3 could take 1.42 by its peak but just 0.94 by its RMS, and ends
    // with a peak of 0.47. If the RMS is zero, the huge number leaves the choice to the peak.
    const double gain = std::min(want.peak / now.peak, now.rms > 0.0 ? want.rms / now.rms : 1e9);
    for (double& v : s) v *= gain;
}

// Short fades against clicks at both ends of a one-time clip.
void FadeEnds(std::vector<double>& s) {
    // The fades cover 66 samples at the start and 330 at the end, each limited to a quarter of the
    // clip so that they cannot meet. The first and last samples become exactly 0. Below four
    // samples both lengths are 0 and the loops, with their divisions, do not run.
    const std::size_t in = std::min<std::size_t>(s.size() / 4, kRate * 3 / 1000);
    const std::size_t out = std::min<std::size_t>(s.size() / 4, kRate * 15 / 1000);
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

// Turns a loop so that it starts at a rising zero crossing where the level before and after the seam
// is the same (50 ms either side), preferring points near `start` (seconds). The loop stays seamless,
// its level runs on evenly across the seam, and starting it from silence does not click.
void StartLoopAt(std::vector<double>& s, double start) {
    const std::size_t size = s.size();
    const std::size_t window = kRate / 20;
    // The windows before and after the seam need 2204 samples between them. A shorter loop keeps
    // its start.
    if (size < 2 * window) return;
    // Sums of squares over the loop read twice and one window more, so that every window looked at
    // (starting anywhere up to the end of the second pass) may cross the loop's end.
    const std::size_t span = 2 * size + window;
    std::vector<double> sums(span + 1, 0.0);
    // sums[k] holds the total of the first k squares, so the energy of any window is the
    // difference of two entries. Testing each sample as a start then costs a few operations
    // instead of a full window.
    for (std::size_t i = 0; i < span; ++i) sums[i + 1] = sums[i] + s[i % size] * s[i % size];
    const auto levelDb = [&](std::size_t from) {
        // `from` must be at most span - window. The callers below pass values from size - window
        // to 2 * size - 1, which fits.
        const double mean = (sums[from + window] - sums[from]) / static_cast<double>(window);
        return 10.0 * std::log10(std::max(mean, 1e-7));  // -70 dB: silence
    };
    // A start beyond the loop's length is taken round the loop, so 2.5 s in a 1 s loop means 0.5
    // s.
    const double want = std::fmod(start, static_cast<double>(size) / kRate);
    std::size_t best = 0;
    double bestScore = 1e9;
    for (std::size_t i = 0; i < size; ++i) {
        // Adding size first keeps the unsigned index from wrapping below zero at i = 0, where the
        // sample before is the last one of the loop.
        const double before = s[(i + size - 1) % size];
        if (!(before <= 0.0 && s[i] >= 0.0)) continue;
        // Compares the 50 ms that will end the loop with the 50 ms that will begin it. The added
        // size moves the first window out of the negative range and does not change which samples
        // are read.
        const double mismatch = std::abs(levelDb(i + size - window) - levelDb(i + size));
        // The distance is measured along the buffer, not around the loop. With a start of 0,
        // points just before the end count as far away.
        const double away = std::abs(static_cast<double>(i) / kRate - want);
        // One decibel of mismatch weighs as much as 2 s of distance or a first sample of 0.05. The
        // sample heights are those before levelling, because Render turns the loop first.
        const double score = mismatch + 0.5 * away + 20.0 * std::abs(s[i]);
        // With equal scores the earlier point wins. If there is no rising crossing at all, best
        // stays 0 and the rotation below changes nothing.
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // The samples are moved round but none is altered, so a loop that was seamless before remains
    // so.
    std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(best), s.end());
}

// ---- The clips. Each recipe fills its clip; whether it loops comes from the sound table.

using Fill = std::function<void(Clip&)>;

// The recipes fill this by position, leaving off the last fields when the defaults fit. A new
// field belongs at the end, or the existing lists would assign to the wrong members.
struct Recipe {
    double seconds;
    // Called once per rendering with a fresh, silent clip. Randomness has to come from the clip's
    // own noise, or the output would differ between runs.
    Fill fill;
    Level level = Level::Effect;
    double loopStart = 0.0;  // where a loop begins, seconds into what the recipe drew
};

// Evenly spaced events through a loop, half a period off its seam so that both sides of the seam
// sound alike.
template <typename F>
void EveryPeriod(Clip& c, int count, F&& event) {
    // Four events in 0.8 s give a period of 0.2 s and fall at 0.1, 0.3, 0.5 and 0.7. The gap
    // across the seam is then 0.2 s as well.
    const double period = c.seconds() / count;
    for (int i = 0; i < count; ++i) event(i, period * (i + 0.5));
}

// Entries are stored under their clip name, and assigning a name again replaces the earlier
// recipe. The amplitudes within a recipe set just the balance of its parts, since Levelled sets
// the final volume.
void AddUiRecipes(std::map<std::string, Recipe>& d) {
    // A soft click: a short knock of a small plastic key, no bright tick.
    d["button"] = {
        0.07,
        [](Clip& c) {
            c.Play(0, 0.06, Tone{.from = 1100, .to = 820, .amp = 0.6, .env = {0.001, 75, 0.01}});
            c.Play(0, 0.03, NoiseBurst{.amp = 0.35, .env = {0.0008, 160, 0.005}, .band = 2200, .q = 1.5});
        },
        Level::Ui};
    // A rounder, lower pop.
    d["button2"] = {
        0.1,
        [](Clip& c) {
            c.Play(0, 0.09, Tone{.from = 700, .to = 470, .amp = 0.7, .env = {0.002, 45, 0.02}});
            c.Play(0, 0.03, NoiseBurst{.amp = 0.25, .env = {0.001, 150, 0.005}, .band = 1400, .q = 1.2});
        },
        Level::Ui};
    // A panel closing: a short airy swish down and a soft latch.
    d["close"] = {0.25,
                  [](Clip& c) {
                      c.Play(0, 0.2, NoiseBurst{.amp = 0.5, .env = {0.04, 10, 0.05}, .band = 1400, .q = 0.8});
                      c.Play(0, 0.15, Tone{.from = 900, .to = 500, .amp = 0.35, .env = {0.01, 20, 0.03}});
                      // The latch starts at 0.16 s, when the swish is already in its release, so
                      // it stands out although it is soft.
                      c.Play(0.16, 0.06, Tone{.from = 600, .to = 480, .amp = 0.4, .env = {0.001, 70, 0.01}});
                  },
                  Level::Soft};
}

void AddJingleRecipes(std::map<std::string, Recipe>& d) {
    // A bright arpeggio up to a ringing top note, with a sparkle above it.
    d["win"] = {1.4, [](Clip& c) {
                    const std::array<double, 4> notes = {72, 76, 79, 84};
                    for (std::size_t i = 0; i < notes.size(); ++i) {
                        // The last note differs from the others: it is louder, decays slowly and
                        // gets vibrato. It starts at 0.33 s with a length of 1.25 s, so Add drops
                        // what lies past the end of the clip at 1.4 s and FadeEnds closes it
                        // smoothly.
                        const bool top = i + 1 == notes.size();
                        const double t = 0.11 * static_cast<double>(i);
                        const double len = top ? 1.25 : 0.3;
                        const double amp = top ? 0.55 : 0.4;
                        c.Play(t, len,
                               Tone{.from = Midi(notes[i]),
                                    .amp = amp,
                                    .wave = Wave::Triangle,
                                    .env = {0.004, top ? 1.8 : 9.0, 0.05},
                                    .vibratoRate = top ? 5.5 : 0.0,
                                    .vibratoDepth = 0.004});
                        // A quieter copy one octave up. Its decay is the same for all notes, so
                        // under the long top note it fades first and leaves a plainer tone.
                        c.Play(
                            t, len,
                            Tone{.from = Midi(notes[i] + 12), .amp = amp * 0.3, .env = {0.004, 6.0, 0.05}});
                    }
                    const std::array<double, 3> sparkle = {96, 100, 103};
                    for (std::size_t i = 0; i < sparkle.size(); ++i)
                        c.Play(0.45 + 0.08 * static_cast<double>(i), 0.25,
                               Tone{.from = Midi(sparkle[i]), .amp = 0.08, .env = {0.002, 18, 0.03}});
                }};
    // The sad trombone: three muted "wah"s stepping down and a long one sagging at the end.
    d["fail"] = {1.45, [](Clip& c) {
                     const std::array<double, 3> notes = {67, 66, 65};
                     for (std::size_t i = 0; i < notes.size(); ++i) {
                         const double f = Midi(notes[i]);
                         // Each note is 0.27 s long on a grid of 0.28 s, leaving a tiny gap before
                         // the next. It starts 1.5 percent flat and reaches its pitch a fifth of
                         // the way through.
                         c.Say(0.28 * static_cast<double>(i), 0.27,
                               Voice{.pitch = {{0, f * 0.985}, {0.2, f}},
                                     .vowels = {{0, kU}, {0.45, kA}, {1, kO}},
                                     .amp = 0.5,
                                     .env = {0.03, 2.0, 0.06},
                                     .tilt = 0.7});
                     }
                     c.Say(0.84, 0.61,
                           Voice{.pitch = {{0, Midi(64)}, {0.4, Midi(64)}, {1, Midi(62)}},
                                 .vowels = {{0, kU}, {0.2, kA}, {0.45, kO}, {0.6, kA}, {1, kU}},
                                 .amp = 0.5,
                                 .env = {0.03, 1.0, 0.2},
                                 .tilt = 0.7,
                                 .vibratoRate = 6,
                                 .vibratoDepth = 0.012});
                 }};
    d["correct"] = {0.6, [](Clip& c) {
                        c.Play(0, 0.18, Tone{.from = Midi(81), .amp = 0.45, .env = {0.002, 8, 0.02}});
                        c.Play(0.12, 0.48, Tone{.from = Midi(88), .amp = 0.45, .env = {0.002, 5, 0.05}});
                    }};
    d["get"] = {
        0.4, [](Clip& c) {
            c.Play(0, 0.12,
                   Tone{.from = Midi(76), .amp = 0.45, .wave = Wave::Triangle, .env = {0.002, 10, 0.02}});
            c.Play(0.1, 0.3,
                   Tone{.from = Midi(83), .amp = 0.45, .wave = Wave::Triangle, .env = {0.002, 8, 0.04}});
        }};
    d["exclamation"] = {0.35, [](Clip& c) {
                            c.Play(0, 0.12, Tone{.from = 1568, .amp = 0.5, .env = {0.002, 15, 0.02}});
                            c.Play(0.13, 0.22, Tone{.from = 2093, .amp = 0.5, .env = {0.002, 10, 0.03}});
                        }};
    d["smile"] = {0.45, [](Clip& c) {
                      const std::array<double, 3> notes = {79, 83, 86};
                      for (std::size_t i = 0; i < notes.size(); ++i)
                          c.Play(0.09 * static_cast<double>(i), 0.2,
                                 Tone{.from = Midi(notes[i]), .amp = 0.4, .env = {0.003, 10, 0.03}});
                  }};
    d["love"] = {0.75, [](Clip& c) {
                     const std::array<double, 3> notes = {77, 81, 84};
                     for (std::size_t i = 0; i < notes.size(); ++i)
                         c.Play(0.1 * static_cast<double>(i), 0.6,
                                Tone{.from = Midi(notes[i]),
                                     .amp = 0.35,
                                     .wave = Wave::Triangle,
                                     .env = {0.01, 4, 0.1},
                                     .vibratoRate = 6,
                                     .vibratoDepth = 0.01});
                 }};
    d["soul"] = {1.3, [](Clip& c) {
                     for (int i = 0; i < 3; ++i) {
                         // Three voices four semitones apart enter 0.1 s after one another, and
                         // each glides up seven semitones. The long attack and release hide both
                         // onset and end.
                         c.Play(0.1 * i, 1.2,
                                Tone{.from = Midi(72 + 4.0 * i),
                                     .to = Midi(79 + 4.0 * i),
                                     .amp = 0.25,
                                     .env = {0.3, 0, 0.5},
                                     .tremoloRate = 6,
                                     .tremoloDepth = 0.5});
                     }
                 }};
    // A coin: a short high ding answered by a longer, higher one.
    d["gold"] = {0.6, [](Clip& c) {
                     // The third ratio is slightly off a whole number, which gives the ring a
                     // metallic edge. The second strike runs from 0.07 s for 0.53 s and so ends
                     // exactly with the clip.
                     c.Strike(0, Midi(83), {1.0, 2.0, 3.01}, 0.45, 9, 0.12);
                     c.Strike(0.07, Midi(88), {1.0, 2.0, 3.01}, 0.5, 5, 0.53);
                 }};
    // A light airy sparkle, short enough to repeat for every flying coin.
    d["goldfly"] = {
        0.22,
        [](Clip& c) {
            const std::array<double, 3> notes = {100, 105, 103};
            for (std::size_t i = 0; i < notes.size(); ++i)
                c.Play(0.04 * static_cast<double>(i), 0.16,
                       Tone{.from = Midi(notes[i]), .amp = 0.3 - 0.07 * i, .env = {0.004, 25, 0.03}});
            c.Play(0, 0.2, NoiseBurst{.amp = 0.12, .env = {0.03, 12, 0.05}, .band = 7000, .q = 1.5});
        },
        Level::Soft};
}

void AddVoiceRecipes(std::map<std::string, Recipe>& d) {
    // "Hmm": a hummed, closed-mouth tone that rises a little and settles.
    d["MC_think"] = {0.7, [](Clip& c) {
                         c.Say(0, 0.7,
                               Voice{.pitch = {{0, 200}, {0.3, 225}, {1, 190}},
                                     .vowels = {{0, kHum}},
                                     .amp = 0.5,
                                     .env = {0.06, 0.8, 0.18},
                                     .tilt = 1.4,
                                     .vibratoRate = 5,
                                     .vibratoDepth = 0.008});
                     }};
    // "Yay!": a bright vowel gliding ee-ay, the pitch jumping up.
    d["MC_yeah"] = {0.5, [](Clip& c) {
                        c.Say(0, 0.5,
                              Voice{.pitch = {{0, 260}, {0.25, 300}, {0.75, 460}, {1, 430}},
                                    .vowels = {{0, kI}, {0.25, kE}, {0.6, kA}, {1, kE}},
                                    .amp = 0.5,
                                    .env = {0.02, 1.5, 0.12},
                                    .tilt = 0.9,
                                    .vibratoRate = 7,
                                    .vibratoDepth = 0.01});
                    }};
    // "Huh?!": a breathy onset and a quickly rising "wha".
    d["MC_surprise"] = {0.42, [](Clip& c) {
                            c.Say(0, 0.42,
                                  Voice{.pitch = {{0, 240}, {0.15, 260}, {0.7, 500}, {1, 520}},
                                        .vowels = {{0, kU}, {0.3, kA}, {1, kA}},
                                        .amp = 0.5,
                                        .env = {0.03, 2.5, 0.1},
                                        .tilt = 0.9,
                                        .breath = 0.15});
                        }};
    d["MC_scream"] = {0.8, [](Clip& c) {
                          c.Say(0, 0.8,
                                Voice{.pitch = {{0, 470}, {0.3, 620}, {1, 540}},
                                      .vowels = {{0, kA}, {0.8, kA}, {1, kO}},
                                      .amp = 0.5,
                                      .env = {0.03, 1.2, 0.2},
                                      .tilt = 0.6,
                                      .vibratoRate = 7,
                                      .vibratoDepth = 0.04,
                                      .jitter = 0.01,
                                      .breath = 0.15});
                      }};
    d["scream"] = {1.0, [](Clip& c) {
                       c.Say(0, 1.0,
                             Voice{.pitch = {{0, 820}, {0.25, 1100}, {1, 950}},
                                   .vowels = {{0, kA}, {0.6, kE}, {1, kE}},
                                   .amp = 0.5,
                                   .env = {0.04, 1.0, 0.2},
                                   .tilt = 0.5,
                                   .vibratoRate = 8,
                                   .vibratoDepth = 0.04,
                                   .jitter = 0.015,
                                   .breath = 0.1});
                   }};
    // Sobbing: three falling "uh"s, the last one longest.
    d["girlcry"] = {1.3, [](Clip& c) {
                        const std::array<double, 3> at = {0.0, 0.33, 0.68};
                        for (std::size_t i = 0; i < at.size(); ++i) {
                            const bool last = i + 1 == at.size();
                            // The sobs start at 560, 535 and 510 Hz, and each falls to 78 percent
                            // of its own start, so the first ends near 437 Hz.
                            const double high = 560 - 25.0 * static_cast<double>(i);
                            c.Say(at[i], last ? 0.6 : 0.3,
                                  Voice{.pitch = {{0, high}, {0.25, high * 1.05}, {1, high * 0.78}},
                                        .vowels = {{0, kA}, {1, kU}},
                                        .amp = 0.5,
                                        .env = {0.02, last ? 1.5 : 3.0, 0.08},
                                        .tilt = 0.9,
                                        .vibratoRate = 9,
                                        .vibratoDepth = 0.04,
                                        .jitter = 0.01,
                                        .breath = 0.3});
                        }
                    }};
    // "Bleurgh": a low rough retch and a gurgle.
    d["vomit"] = {0.9, [](Clip& c) {
                      c.Say(0, 0.9,
                            Voice{.pitch = {{0, 150}, {0.3, 120}, {1, 85}},
                                  .vowels = {{0, kE}, {0.3, kO}, {1, kU}},
                                  .amp = 0.5,
                                  .env = {0.04, 1.4, 0.2},
                                  .tilt = 0.8,
                                  .jitter = 0.03,
                                  .breath = 0.5,
                                  .growl = 0.7,
                                  .growlRate = 23});
                      c.Play(0.2, 0.7,
                             NoiseBurst{.amp = 0.3,
                                        .env = {0.05, 2, 0.2},
                                        .lowpass = 500,
                                        .tremoloRate = 11,
                                        .tremoloDepth = 0.7});
                  }};
    // "Mi-a-ow": the pitch rises then falls while the mouth opens and closes.
    d["cat"] = {0.62, [](Clip& c) {
                    c.Say(0, 0.62,
                          Voice{.pitch = {{0, 480}, {0.35, 760}, {0.7, 640}, {1, 470}},
                                .vowels = {{0, kU}, {0.12, kI}, {0.4, kA}, {0.75, kO}, {1, kU}},
                                .amp = 0.5,
                                .env = {0.05, 0.8, 0.15},
                                .tilt = 0.8,
                                .vibratoRate = 6,
                                .vibratoDepth = 0.015,
                                .breath = 0.08});
                }};
    // A snarl, then the snap of the jaws.
    d["dogbite"] = {
        0.65, [](Clip& c) {
            c.Say(0, 0.45,
                  Voice{.pitch = {{0, 130}, {0.6, 150}, {1, 140}},
                        .vowels = {{0, kE}, {0.5, kA}, {1, kA}},
                        .amp = 0.5,
                        .env = {0.04, 1.0, 0.05},
                        .tilt = 0.6,
                        .jitter = 0.04,
                        .breath = 0.45,
                        .growl = 0.85,
                        .growlRate = 32});
            // The snarl ends at 0.45 s, and the noise and the strike both start at 0.46 s. Moving
            // one means moving the other, and the thud just after them, to keep a single snap.
            c.Play(0.46, 0.1, NoiseBurst{.amp = 0.8, .env = {0.0005, 45, 0.01}, .band = 2600, .q = 1.2});
            c.Strike(0.46, 1100, {1.0, 1.6}, 0.3, 45, 0.1);
            c.Thud(0.47, 160, 0.5, 0.12);
        }};
}

void AddDoorRecipes(std::map<std::string, Recipe>& d) {
    // A latch, a short creak of the hinge and the door shutting.
    d["door"] = {0.85, [](Clip& c) {
                     c.Strike(0, 2100, {1.0, 1.5}, 0.3, 70, 0.05);
                     c.Creak(0.05, 0.5, {{0, 45}, {0.4, 95}, {1, 60}}, 720, 0.5, {0.04, 0.5, 0.08});
                     c.Thud(0.6, 95, 0.8, 0.22);
                     c.Strike(0.6, 210, {1.0, 2.7}, 0.25, 25, 0.15);
                 }};
    // A slow, low groan of old wood and a soft bump.
    d["wooddoor"] = {
        1.0, [](Clip& c) {
            c.Creak(0, 0.75, {{0, 28}, {0.3, 70}, {0.7, 55}, {1, 32}}, 460, 0.5, {0.06, 0.3, 0.1});
            c.Thud(0.76, 80, 0.6, 0.22);
            c.Strike(0.76, 180, {1.0, 2.7}, 0.2, 25, 0.15);
        }};
    // A stone slab grinding along its groove and settling with a heavy thump.
    d["stonedoor"] = {
        1.45, [](Clip& c) {
            const NoiseBurst grind{
                .amp = 0.7, .env = {0.12, 0.2, 0.1}, .lowpass = 450, .tremoloRate = 9, .tremoloDepth = 0.4};
            c.Play(0, 1.2, grind);
            c.Play(0, 1.2, Tone{.from = 42, .amp = 0.3, .wave = Wave::Triangle, .env = {0.12, 0.2, 0.1}});
            // Thirty short grains at random times. The latest can start at 1.1 s and lasts 0.02 s,
            // so they all end before the grinding does at 1.2 s.
            for (int i = 0; i < 30; ++i)
                c.Play(c.noise.Range(0.05, 1.1), 0.02,
                       NoiseBurst{.amp = 0.25, .env = {0.001, 120, 0.005}, .band = 1500, .q = 2});
            c.Thud(1.18, 48, 1.0, 0.27);
        }};
    // A hatch in the ground: a low creak and rumble, then it drops shut.
    d["grounddoor"] = {1.05, [](Clip& c) {
                           c.Creak(0, 0.6, {{0, 30}, {0.5, 55}, {1, 38}}, 340, 0.45, {0.06, 0.5, 0.1});
                           c.Play(0, 0.85, NoiseBurst{.amp = 0.5, .env = {0.1, 0.5, 0.2}, .lowpass = 300});
                           c.Thud(0.8, 52, 0.9, 0.25);
                       }};
    d["lock"] = {0.25, [](Clip& c) {
                     c.Strike(0, 1800, {1.0, 2.3}, 0.5, 60, 0.06);
                     c.Strike(0.1, 1300, {1.0, 2.1}, 0.6, 50, 0.1);
                     c.Thud(0.1, 200, 0.3, 0.1);
                 }};
}

void AddEffectRecipes(std::map<std::string, Recipe>& d) {
    d["gun"] = {0.45, [](Clip& c) {
                    c.Play(0, 0.45, NoiseBurst{.amp = 0.9, .env = {0.0005, 12, 0.05}, .lowpass = 5000});
                    c.Thud(0, 70, 0.8, 0.3);
                }};
    d["pen"] = {0.6, [](Clip& c) {
                    c.Play(0, 0.6,
                           NoiseBurst{.amp = 0.5,
                                      .env = {0.02, 0.5, 0.05},
                                      .lowpass = 6000,
                                      .highpass = 2500,
                                      .tremoloRate = 14,
                                      .tremoloDepth = 0.9});
                }};
    d["glasses"] = {0.45, [](Clip& c) { c.Strike(0, 2400, {1.0, 1.47, 2.09, 2.56}, 0.4, 9, 0.45); }};
    d["scan2"] = {
        0.5, [](Clip& c) {
            c.Play(
                0, 0.5,
                Tone{.from = 500, .to = 1900, .amp = 0.45, .wave = Wave::Triangle, .env = {0.01, 2.0, 0.05}});
        }};
    d["motor_on"] = {1.1, [](Clip& c) {
                         c.Play(0, 1.1,
                                Tone{.from = 45,
                                     .to = 110,
                                     .amp = 0.5,
                                     .wave = Wave::Saw,
                                     .env = {0.05, 0, 0.1},
                                     .tremoloRate = 18,
                                     .tremoloDepth = 0.6});
                         c.Play(0, 1.1, NoiseBurst{.amp = 0.3, .env = {0.05, 0, 0.1}, .lowpass = 700});
                     }};
    d["jeep"] = {0.9, [](Clip& c) {
                     c.Play(0, 0.9,
                            Tone{.from = 80,
                                 .amp = 0.35,
                                 .wave = Wave::Saw,
                                 .env = {0.02, 0.5, 0.1},
                                 .tremoloRate = 20,
                                 .tremoloDepth = 0.5});
                     // Two beeps 0.3 s apart, each made of two square waves at once. The ratio 554
                     // / 440 is about 1.26, close to a major third, and gives the sound of a
                     // two-tone horn.
                     for (int i = 0; i < 2; ++i) {
                         c.Play(0.1 + 0.3 * i, 0.2,
                                Tone{.from = 440, .amp = 0.3, .wave = Wave::Square, .env = {0.005, 2, 0.03}});
                         c.Play(
                             0.1 + 0.3 * i, 0.2,
                             Tone{.from = 554, .amp = 0.25, .wave = Wave::Square, .env = {0.005, 2, 0.03}});
                     }
                 }};
    // An eraser rubbed back and forth: strokes of scratchy band noise with grit in them.
    d["erase"] = {0.7, [](Clip& c) {
                      const int strokes = 4;
                      for (int i = 0; i < strokes; ++i) {
                          // Strokes start every 0.17 s and last 0.19 s, so each release overlaps
                          // the next attack and the rubbing does not stop in between. The last one
                          // ends at 0.7 s, together with the clip. The band alternates between two
                          // centres, one for each direction.
                          const double at = 0.17 * i;
                          c.Play(at, 0.19,
                                 NoiseBurst{.amp = 0.55,
                                            .env = {0.05, 4, 0.08},
                                            .highpass = 600,
                                            .band = i % 2 ? 2600.0 : 3400.0,
                                            .q = 0.7});
                          for (int g = 0; g < 10; ++g)
                              c.Play(at + c.noise.Range(0.02, 0.16), 0.008,
                                     NoiseBurst{.amp = 0.3, .env = {0.0005, 300, 0.002}, .highpass = 3000});
                      }
                  }};
    d["friction"] = {0.6, [](Clip& c) {
                         c.Play(0, 0.6,
                                Tone{.from = 1100,
                                     .to = 1500,
                                     .amp = 0.3,
                                     .wave = Wave::Triangle,
                                     .env = {0.03, 1.5, 0.1},
                                     .vibratoRate = 25,
                                     .vibratoDepth = 0.02});
                         c.Play(0, 0.6, NoiseBurst{.amp = 0.3, .env = {0.03, 1.5, 0.1}, .highpass = 2000});
                     }};
    d["crash"] = {0.9, [](Clip& c) {
                      c.Play(0, 0.9, NoiseBurst{.amp = 0.8, .env = {0.001, 4, 0.1}, .lowpass = 7000});
                      c.Strike(0, 520, {1.0, 1.71, 2.63, 3.9}, 0.35, 5, 0.9);
                      c.Thud(0, 60, 0.6, 0.25);
                  }};
    d["pan"] = {0.9, [](Clip& c) { c.Strike(0, 330, {1.0, 2.32, 4.25, 6.63}, 0.6, 4, 0.9); }};
    // A water drop: a "bloop" whose pitch rises.
    d["drop"] = {0.25, [](Clip& c) {
                     c.Play(0, 0.25, Tone{.from = 600, .to = 1600, .amp = 0.6, .env = {0.002, 14, 0.03}});
                 }};
    d["dropin"] = {0.75, [](Clip& c) {
                       c.Play(0, 0.5, Tone{.from = 1500, .to = 300, .amp = 0.4, .env = {0.01, 0, 0.02}});
                       // The splash starts at the moment the falling tone ends, so the two times
                       // must be changed together.
                       c.Play(0.5, 0.25, NoiseBurst{.amp = 0.6, .env = {0.001, 18, 0.02}, .lowpass = 1500});
                       c.Bubble(0.52, 400, 0.5);
                   }};
    d["swim"] = {
        0.8, [](Clip& c) {
            for (int i = 0; i < 3; ++i) {
                c.Play(0.25 * i, 0.3,
                       NoiseBurst{.amp = 0.5, .env = {0.03, 8, 0.05}, .lowpass = 2500, .highpass = 300});
                c.Bubble(0.25 * i + 0.05, c.noise.Range(350, 700), 0.3);
            }
        }};
    d["electric"] = {0.6, [](Clip& c) {
                         c.Play(0, 0.6,
                                Tone{.from = 60,
                                     .amp = 0.35,
                                     .wave = Wave::Square,
                                     .env = {0.005, 2, 0.05},
                                     .tremoloRate = 8,
                                     .tremoloDepth = 0.3});
                         for (int i = 0; i < 12; ++i) {
                             c.Play(c.noise.Range(0, 0.55), 0.015,
                                    NoiseBurst{.amp = 0.6, .env = {0.0005, 150, 0.003}, .highpass = 2500});
                         }
                     }};
    d["projection"] = {0.9, [](Clip& c) {
                           c.Play(0, 0.9,
                                  Tone{.from = 200,
                                       .to = 330,
                                       .amp = 0.3,
                                       .wave = Wave::Saw,
                                       .env = {0.1, 0, 0.15},
                                       .tremoloRate = 16,
                                       .tremoloDepth = 0.6});
                           c.Play(0, 0.9, Tone{.from = 1200, .to = 1600, .amp = 0.15, .env = {0.2, 0, 0.15}});
                       }};
    // Tick, tock.
    d["clock"] = {
        0.8, [](Clip& c) {
            c.Strike(0, 2500, {1.0, 1.9}, 0.5, 80, 0.06);
            c.Play(0, 0.02, NoiseBurst{.amp = 0.3, .env = {0.0005, 250, 0.003}, .band = 4000, .q = 2});
            c.Strike(0.5, 1900, {1.0, 1.9}, 0.5, 80, 0.06);
            c.Play(0.5, 0.02, NoiseBurst{.amp = 0.3, .env = {0.0005, 250, 0.003}, .band = 3000, .q = 2});
        }};
    d["Fatcrash"] = {0.9, [](Clip& c) {
                         c.Thud(0, 45, 1.0, 0.5);
                         c.Play(0, 0.7, NoiseBurst{.amp = 0.6, .env = {0.001, 6, 0.1}, .lowpass = 1200});
                     }};
    d["falldown"] = {
        0.95, [](Clip& c) {
            c.Play(0, 0.7,
                   Tone{.from = 1200, .to = 250, .amp = 0.4, .wave = Wave::Triangle, .env = {0.01, 0, 0.03}});
            c.Thud(0.7, 70, 0.9, 0.25);
        }};
    d["sand"] = {0.8, [](Clip& c) {
                     c.Play(0, 0.8, NoiseBurst{.amp = 0.3, .env = {0.05, 1, 0.15}, .highpass = 3500});
                     for (int i = 0; i < 40; ++i)
                         c.Play(c.noise.Range(0, 0.75), 0.01,
                                NoiseBurst{.amp = 0.25, .env = {0.0005, 200, 0.002}, .highpass = 4000});
                 }};
    d["torch"] = {
        0.6, [](Clip& c) {
            c.Play(0, 0.6, NoiseBurst{.amp = 0.7, .env = {0.08, 3, 0.1}, .lowpass = 1800, .highpass = 100});
            c.Play(0, 0.6, Tone{.from = 90, .to = 140, .amp = 0.2, .env = {0.08, 3, 0.1}});
        }};
    d["fire"] = {1.0, [](Clip& c) {
                     c.Play(0, 1.0, NoiseBurst{.amp = 0.3, .env = {0.05, 0.5, 0.1}, .lowpass = 800});
                     for (int i = 0; i < 18; ++i)
                         c.Play(c.noise.Range(0, 0.95), 0.02,
                                NoiseBurst{.amp = 0.6, .env = {0.0005, 120, 0.005}, .highpass = 1500});
                 }};
    d["knife"] = {0.45, [](Clip& c) {
                      c.Play(0, 0.45, Tone{.from = 2500, .to = 4200, .amp = 0.3, .env = {0.01, 6, 0.05}});
                      c.Play(0, 0.2, NoiseBurst{.amp = 0.4, .env = {0.01, 15, 0.03}, .highpass = 4000});
                      c.Strike(0.02, 3100, {1.0, 1.33}, 0.2, 8, 0.4);
                  }};
    // An explosion: a sharp blast, a falling low boom and a rumbling tail.
    d["boom"] = {1.3, [](Clip& c) {
                     c.Play(0, 0.15, NoiseBurst{.amp = 0.8, .env = {0.001, 25, 0.03}, .lowpass = 4000});
                     c.Play(0, 1.3, NoiseBurst{.amp = 1.0, .env = {0.003, 3, 0.25}, .lowpass = 600});
                     c.Play(0, 1.1, Tone{.from = 80, .to = 32, .amp = 0.9, .env = {0.003, 3, 0.15}});
                 }};
    d["pad"] = {0.15, [](Clip& c) {
                    c.Play(0, 0.15, NoiseBurst{.amp = 0.6, .env = {0.001, 40, 0.02}, .lowpass = 1500});
                    c.Play(0, 0.1, Tone{.from = 250, .to = 180, .amp = 0.4, .env = {0.001, 40, 0.02}});
                }};
    d["roller"] = {1.0, [](Clip& c) {
                       c.Play(0, 1.0,
                              NoiseBurst{.amp = 0.6,
                                         .env = {0.05, 0.5, 0.15},
                                         .lowpass = 600,
                                         .tremoloRate = 7,
                                         .tremoloDepth = 0.5});
                       c.Play(0, 1.0,
                              Tone{.from = 70,
                                   .amp = 0.3,
                                   .wave = Wave::Triangle,
                                   .env = {0.05, 0.5, 0.15},
                                   .tremoloRate = 7,
                                   .tremoloDepth = 0.5});
                   }};
    d["hook_knock"] = {0.35, [](Clip& c) {
                           c.Strike(0, 700, {1.0, 2.76, 5.4}, 0.6, 12, 0.35);
                           c.Thud(0, 150, 0.4, 0.1);
                       }};
}

// Looping clips: steady beds through the whole loop and events spaced evenly around it.
void AddLoopRecipes(std::map<std::string, Recipe>& d) {
    d["MC_run"] = {0.8, [](Clip& c) {
                       // The two step pitches alternate. The count must stay even, or two equal
                       // steps would follow each other across the seam.
                       EveryPeriod(c, 4, [&c](int i, double t) { c.Step(t, i % 2 ? 105 : 115, 0.8); });
                   }};
    d["MC_walk"] = {
        1.2, [](Clip& c) { EveryPeriod(c, 2, [&c](int i, double t) { c.Step(t, i % 2 ? 82 : 90, 0.7); }); }};
    // A scanning beam: a soft hum under a tone that swings up and down and pulses.
    d["scan"] = {1.0, [](Clip& c) {
                     c.Bed(Tone{.from = 150, .amp = 0.15, .wave = Wave::Triangle, .env = kSteady});
                     // A vibrato of 1 Hz with depth 0.3 moves the pitch between 700 and 1300 Hz
                     // once per loop, which is heard as the sweep of the beam.
                     c.Bed(Tone{.from = 1000,
                                .amp = 0.35,
                                .wave = Wave::Triangle,
                                .env = kSteady,
                                .vibratoRate = 1,
                                .vibratoDepth = 0.3,
                                .tremoloRate = 20,
                                .tremoloDepth = 0.4});
                 }};
    d["motor_run"] = {
        1.0, [](Clip& c) {
            c.Bed(Tone{.from = 105,
                       .amp = 0.5,
                       .wave = Wave::Saw,
                       .env = kSteady,
                       .tremoloRate = 24,
                       .tremoloDepth = 0.5});
            // Tone and noise share the tremolo rate, and both begin it at the top of the cosine,
            // so they pulse together as one engine.
            c.Bed(NoiseBurst{
                .amp = 0.25, .env = kSteady, .lowpass = 600, .tremoloRate = 24, .tremoloDepth = 0.5});
        }};
    d["water"] = {1.5, [](Clip& c) {
                      c.Bed(NoiseBurst{.amp = 0.35,
                                       .env = kSteady,
                                       .lowpass = 1200,
                                       .highpass = 150,
                                       .tremoloRate = 2,
                                       .tremoloDepth = 0.3});
                      // A bubble may start right up to the end of the loop. What rings past it
                      // comes back at the start, so no margin is needed as in the one-time clips.
                      for (int i = 0; i < 14; ++i)
                          c.Bubble(c.noise.Range(0, c.seconds()), c.noise.Range(300, 900), 0.3);
                  }};
    d["shower"] = {1.5, [](Clip& c) {
                       c.Bed(NoiseBurst{.amp = 0.5, .env = kSteady, .lowpass = 9000, .highpass = 1500});
                       for (int i = 0; i < 20; ++i)
                           c.Play(c.noise.Range(0, c.seconds()), 0.02,
                                  NoiseBurst{.amp = 0.3, .env = {0.001, 100, 0.005}, .highpass = 3000});
                   }};
    // A broom: two strokes a second.
    d["sweep"] = {1.0, [](Clip& c) {
                      // A depth of 0.9 leaves a tenth of the level between strokes, so the noise
                      // is almost silent there but does not stop.
                      c.Bed(NoiseBurst{.amp = 0.55,
                                       .env = kSteady,
                                       .lowpass = 5000,
                                       .highpass = 1200,
                                       .tremoloRate = 2,
                                       .tremoloDepth = 0.9});
                  }};
    // Rotor blades chopping the air twelve times a second over a low rumble and a turbine whine.
    d["helicopter"] = {
        1.0, [](Clip& c) {
            c.Bed(NoiseBurst{.amp = 0.25, .env = kSteady, .lowpass = 300});
            c.Bed(Tone{.from = 2300, .amp = 0.02, .env = kSteady});
            // Twelve blades in one second are 83 ms apart and each sounds for 80 ms, so a chop has
            // just ended when the next one begins.
            EveryPeriod(c, 12, [&c](int, double t) {
                c.Play(t, 0.08, NoiseBurst{.amp = 0.8, .env = {0.004, 30, 0.02}, .lowpass = 700});
                c.Play(t, 0.08, Tone{.from = 70, .to = 50, .amp = 0.4, .env = {0.004, 30, 0.02}});
            });
        }};
    // A ratchet: fifteen clicks a second.
    d["hook_roll"] = {
        1.0, [](Clip& c) {
            EveryPeriod(c, 15, [&c](int, double t) { c.Strike(t, 1500, {1.0, 2.4}, 0.4, 90, 0.04); });
        }};
}

std::map<std::string, Recipe> Recipes() {
    // The names share one map, so a name used in two groups would keep the later recipe. The
    // background track is not here: main adds it.
    std::map<std::string, Recipe> d;
    AddUiRecipes(d);
    AddJingleRecipes(d);
    AddVoiceRecipes(d);
    AddDoorRecipes(d);
    AddEffectRecipes(d);
    AddLoopRecipes(d);
    return d;
}

// ---- The background track: twelve bars at 100 beats a minute (28.8 s), a gentle progression with a
// plucked arpeggio, a soft bass and a simple tune. It is drawn into the circular buffer of a loop, so
// notes ringing past the end sound again at the start.
constexpr double kBeat = 0.6;
// Also the size of the chord list in Background. Raising it without adding chords would leave bars
// filled with zeros, and the tune would have to be extended as well.
constexpr int kBars = 12;
// Where the loop starts: between two eighth notes of the first bar, away from any onset, so that the
// level runs on evenly across the seam.
constexpr double kBackgroundStart = 0.75 * kBeat;

void Background(Clip& c) {
    struct Chord {
        double root;                  // bass note
        std::array<double, 3> tones;  // pad and arpeggio notes
    };
    // The notes of each chord are placed close to those of its neighbours. From C to Am, 60 and 64
    // stay and 67 gives way to 57, so the pad shifts gently instead of jumping.
    constexpr Chord C{48, {60, 64, 67}};
    constexpr Chord Am{45, {57, 60, 64}};
    constexpr Chord F{41, {57, 60, 65}};
    constexpr Chord G{43, {55, 59, 62}};
    constexpr Chord Em{40, {55, 59, 64}};
    const std::array<Chord, kBars> bars = {C, Am, F, G, C, Em, F, G, Am, F, C, G};
    // Indices into the three tones of a chord, one for each eighth note. Eight steps of half a
    // beat fill the bar exactly.
    const std::array<int, 8> arpeggio = {0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double t0 = 4.0 * kBeat * static_cast<double>(b);
        const Chord& chord = bars[b];
        for (double note : chord.tones) {
            // The pad lasts 0.6 s beyond its bar and spends that time in its release, while the
            // next chord rises over 0.4 s. The two overlap as a crossfade, and the last bar does
            // the same into the first by way of the circular buffer.
            c.Play(t0, 4.0 * kBeat + 0.6,
                   Tone{.from = Midi(note),
                        .amp = 0.07,
                        .env = {0.4, 0.2, 0.6},
                        .tremoloRate = 0.8,
                        .tremoloDepth = 0.2});
            // A faint copy one octave up, tuned 0.2 percent sharp, about 3.5 cents, so that the
            // pad sounds less rigid.
            c.Play(t0, 4.0 * kBeat + 0.6,
                   Tone{.from = Midi(note + 12) * 1.002, .amp = 0.025, .env = {0.5, 0.3, 0.6}});
        }
        for (int k = 0; k < 2; ++k) {
            c.Play(
                t0 + 2.0 * kBeat * k, 1.1,
                Tone{.from = Midi(chord.root), .amp = 0.2, .wave = Wave::Triangle, .env = {0.01, 2.2, 0.2}});
        }
        for (std::size_t i = 0; i < arpeggio.size(); ++i) {
            const double note = chord.tones[static_cast<std::size_t>(arpeggio[i])] + 12;
            const double t = t0 + 0.5 * kBeat * static_cast<double>(i);
            c.Play(t, 0.9, Tone{.from = Midi(note), .amp = 0.07, .env = {0.004, 3.5, 0.1}});
            // A short tone at three times the frequency marks the start of the note. It dies much
            // faster than the note itself, which is what gives the impression of a plucked string.
            c.Play(t, 0.4, Tone{.from = Midi(note) * 3.0, .amp = 0.012, .env = {0.002, 9.0, 0.05}});
        }
        // A soft shaker on the off-beats.
        for (int k = 0; k < 4; ++k) {
            c.Play(t0 + kBeat * (k + 0.5), 0.07,
                   NoiseBurst{.amp = 0.04, .env = {0.005, 40, 0.01}, .highpass = 6000});
        }
    }
    // The tune: (note, beat, length in beats).
    struct Note {
        double note;
        double beat;
        double beats;
    };
    // The size must match the list. A missing entry would be filled with zeros and play as a very
    // low extra note at beat 0. Beats count from the start of the track, four to a bar, so the
    // last bar begins at 44.
    const std::array<Note, 44> tune = {{
        {72, 0, 1},    {76, 1, 1},      {79, 2, 1.5},    {76, 3.5, 0.5},                    // C
        {76, 4, 1},    {72, 5, 1},      {69, 6, 2},                                         // Am
        {72, 8, 1},    {77, 9, 1},      {76, 10, 1},     {74, 11, 1},                       // F
        {74, 12, 1.5}, {71, 13.5, 0.5}, {67, 14, 2},                                        // G
        {72, 16, 1},   {76, 17, 1},     {79, 18, 1.5},   {81, 19.5, 0.5},                   // C
        {79, 20, 1},   {76, 21, 1},     {71, 22, 2},                                        // Em
        {72, 24, 1},   {74, 25, 1},     {76, 26, 1},     {77, 27, 1},                       // F
        {79, 28, 2},   {74, 30, 2},                                                         // G
        {76, 32, 1},   {72, 33, 1},     {69, 34, 1.5},   {72, 35.5, 0.5},                   // Am
        {77, 36, 1},   {76, 37, 1},     {74, 38, 1},     {72, 39, 1},                       // F
        {76, 40, 1},   {79, 41, 1},     {84, 42, 1.5},   {79, 43.5, 0.5},                   // C
        {77, 44, 1},   {76, 45, 0.5},   {74, 45.5, 0.5}, {71, 46, 1.5},   {67, 47.5, 0.5},  // G
    }};
    for (const Note& n : tune) {
        // The extra 0.35 s covers the release of 0.3 s, so a note holds for its full written
        // length and fades under the next one.
        const double length = n.beats * kBeat + 0.35;
        c.Play(n.beat * kBeat, length,
               Tone{.from = Midi(n.note),
                    .amp = 0.09,
                    .wave = Wave::Triangle,
                    .env = {0.02, 1.4, 0.3},
                    .vibratoRate = 5,
                    .vibratoDepth = 0.004});
    }
}

bool WriteWav(const std::filesystem::path& file, const std::vector<double>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The bytes are taken out by shifting, lowest first, because the format is little-endian.
    // Writing the integer's memory directly would depend on the machine.
    const auto put32 = [&](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
        out.write(b, 4);
    };
    const auto put16 = [&](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
        out.write(b, 2);
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the 8 bytes of the RIFF tag and of the field itself: the header has 44
    // bytes, and 44 - 8 = 36.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format block, which is the eight fields' worth of data from the PCM tag down
    // to the 16 bits per sample.
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    // Bytes per second for one channel of two bytes, 44100 here. It has to agree with the block
    // size of 2 and the 16 bits below.
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (double v : samples) {
        // Scaling by 32767 maps -1 and 1 to -32767 and 32767, both within 16 bits. The clamp
        // covers samples beyond that range, which would otherwise wrap round to the opposite sign.
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    // A failed stream stays failed, so this one test covers the writes above without checking each
    // of them.
    return static_cast<bool>(out);
}

// The order matters. Both the turn and the fades come before levelling, so that the peak and
// loudness are measured on the samples that will be written.
std::vector<double> Render(const std::string& name, const Recipe& recipe, bool loop) {
    Clip clip(name, recipe.seconds, loop);
    recipe.fill(clip);
    if (loop) {
        StartLoopAt(clip.samples, recipe.loopStart);
    } else {
        FadeEnds(clip.samples);
    }
    Levelled(clip.samples, recipe.level, loop);
    // A member of a local object is not moved on return by itself, and without std::move the whole
    // buffer would be copied.
    return std::move(clip.samples);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(RV_DEFAULT_ASSETS) / "Audio";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder that already exists is not an error, so repeated runs pass here and overwrite the
    // files.
    if (ec) {
        std::fprintf(stderr, "GenerateSounds: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }

    auto recipes = Recipes();
    // The length comes to 12 * 4 * 0.6 = 28.8 s. Whether the track is rendered as a loop is still
    // decided by its row in the table, like the other clips.
    recipes["BG"] = {kBars * 4 * kBeat, Background, Level::Effect, kBackgroundStart};
    std::set<std::string> written;
    int failures = 0;
    for (const rv::SoundTemplate& row : rv::SoundTemplate::All()) {
        for (const std::string& name : row.ClipNames()) {
            // A name is entered here before its recipe is looked up. A clip shared by several rows
            // is thus rendered once, with the loop setting of the first row that names it, and a
            // missing recipe is reported once.
            if (name.empty() || !written.insert(name).second) continue;
            const auto it = recipes.find(name);
            if (it == recipes.end()) {
                std::fprintf(stderr, "GenerateSounds: no recipe for clip '%s'\n", name.c_str());
                // A missing recipe or a file that cannot be written is counted and skipped, so one
                // problem does not keep the remaining clips from being made.
                ++failures;
                continue;
            }
            const std::vector<double> samples = Render(name, it->second, row.IsLoop);
            const auto file = folder / (name + ".wav");
            if (!WriteWav(file, samples)) {
                std::fprintf(stderr, "GenerateSounds: cannot write %s\n", file.c_str());
                ++failures;
                continue;
            }
            std::printf("%s  %.2f s\n", file.c_str(), static_cast<double>(samples.size()) / kRate);
        }
    }
    // The reverse check finds recipes that no row asked for. It prints a notice without adding to
    // the failures, so an unused recipe leaves the exit code at 0.
    for (const auto& [name, recipe] : recipes) {
        if (!written.count(name))
            std::fprintf(stderr, "GenerateSounds: recipe '%s' is not in the table\n", name.c_str());
    }
    return failures == 0 ? 0 : 1;
}
