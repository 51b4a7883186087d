// Synthesises every clip of the sound table into Audio/<name>.wav (16-bit PCM, mono, 22050 Hz), and
// the background track "BG" as a seamless loop. The output is the same on every run: each clip draws
// its noise from a generator seeded with its own name.
//
//   GenerateSounds [AUDIO_FOLDER]      default: the game's assets folder + "/Audio"
#include <algorithm>
#include <array>
#include <cmath>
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
#include <vector>

#include "platform/SoundTemplate.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Noise that does not depend on the standard library's distributions.
class Noise {
public:
    explicit Noise(const std::string& name) {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (unsigned char c : name) {
            h ^= c;
            h *= 1099511628211ull;
        }
        state_ = h ? h : 1;
    }
    // Uniform in [0, 1).
    double Unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
    }
    // Uniform in [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw };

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
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;

    double At(double t, double duration) const {
        double a = attack > 0.0 && t < attack ? t / attack : 1.0;
        if (decay > 0.0 && t > attack) a *= std::exp(-decay * (t - attack));
        if (release > 0.0 && t > duration - release) a *= std::max(0.0, (duration - t) / release);
        return a;
    }
};

struct Tone {
    double from = 440.0;  // Hz
    double to = 0.0;      // Hz at the end (exponential glide); 0: no glide
    double amp = 0.5;
    Wave wave = Wave::Sine;
    Envelope env;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // fraction of the frequency
    double tremoloRate = 0.0;   // Hz
    double tremoloDepth = 0.0;  // 0..1
};

struct NoiseBurst {
    double amp = 0.5;
    Envelope env;
    double lowpass = 0.0;   // Hz; 0: none
    double highpass = 0.0;  // Hz; 0: none
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
};

// One clip being made: a buffer of samples in -1..1 (before normalising) and the clip's noise.
class Clip {
public:
    Clip(const std::string& name, double seconds, bool wrap = false)
        : noise(name), samples(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0), wrap_(wrap) {}

    Noise noise;
    std::vector<double> samples;

    double seconds() const { return static_cast<double>(samples.size()) / kRate; }

    void Add(std::size_t i, double v) {
        if (wrap_) {
            samples[i % samples.size()] += v;
        } else if (i < samples.size()) {
            samples[i] += v;
        }
    }

    void Play(double start, double duration, const Tone& t) {
        const std::size_t first = Index(start);
        const std::size_t count = static_cast<std::size_t>(std::lround(duration * kRate));
        const double to = t.to > 0.0 ? t.to : t.from;
        double phase = 0.0;
        for (std::size_t n = 0; n < count; ++n) {
            const double time = static_cast<double>(n) / kRate;
            double f = t.from * std::pow(to / t.from, time / duration);
            if (t.vibratoRate > 0.0) f *= 1.0 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoRate * time);
            phase += f / kRate;
            double v = t.amp * t.env.At(time, duration) * Oscillate(t.wave, phase);
            if (t.tremoloRate > 0.0)
                v *= 1.0 - t.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * t.tremoloRate * time));
            Add(first + n, v);
        }
    }

    void Play(double start, double duration, const NoiseBurst& b) {
        const std::size_t first = Index(start);
        const std::size_t count = static_cast<std::size_t>(std::lround(duration * kRate));
        const double lpK = b.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * b.lowpass / kRate) : 1.0;
        const double hpK = b.highpass > 0.0 ? 1.0 - std::exp(-kTwoPi * b.highpass / kRate) : 0.0;
        double low = 0.0;
        double slow = 0.0;
        for (std::size_t n = 0; n < count; ++n) {
            const double time = static_cast<double>(n) / kRate;
            low += lpK * (noise.Signed() - low);
            slow += hpK * (low - slow);
            double v = b.amp * b.env.At(time, duration) * (low - slow);
            if (b.tremoloRate > 0.0)
                v *= 1.0 - b.tremoloDepth * 0.5 * (1.0 - std::cos(kTwoPi * b.tremoloRate * time));
            Add(first + n, v);
        }
    }

    // A struck object: inharmonic partials ringing down.
    void Strike(double start, double base, const std::vector<double>& ratios, double amp, double decay,
                double duration) {
        double a = amp;
        for (double r : ratios) {
            Play(start, duration,
                 Tone{.from = base * r, .amp = a, .env = {0.001, decay * (0.8 + r * 0.2), 0.01}});
            a *= 0.6;
        }
    }

    // A low thud with a little noise on top.
    void Thud(double start, double freq, double amp, double duration = 0.18) {
        Play(start, duration, Tone{.from = freq * 1.6, .to = freq, .amp = amp, .env = {0.002, 18.0, 0.02}});
        Play(start, duration * 0.6, NoiseBurst{.amp = amp * 0.5, .env = {0.001, 35.0, 0.01}, .lowpass = 900});
    }

    // A water bubble: a short sine whose pitch rises.
    void Bubble(double start, double freq, double amp) {
        Play(start, 0.06, Tone{.from = freq, .to = freq * 1.8, .amp = amp, .env = {0.002, 45.0, 0.01}});
    }

private:
    static std::size_t Index(double seconds) {
        return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
    }
    bool wrap_;
};

// Joins the end of a clip to its start: the last `overlap` seconds fade into the first ones.
void MakeLoop(std::vector<double>& s, double overlap) {
    const std::size_t x = std::min(s.size() / 2, static_cast<std::size_t>(overlap * kRate));
    const std::size_t keep = s.size() - x;
    for (std::size_t i = 0; i < x; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(x);
        s[i] = s[i] * std::sin(0.5 * kPi * w) + s[keep + i] * std::cos(0.5 * kPi * w);
    }
    s.resize(keep);
}

// Short fades against clicks at both ends of a one-time clip.
void FadeEnds(std::vector<double>& s) {
    const std::size_t in = std::min<std::size_t>(s.size() / 4, kRate * 3 / 1000);
    const std::size_t out = std::min<std::size_t>(s.size() / 4, kRate * 15 / 1000);
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

void Normalise(std::vector<double>& s, double peak) {
    double most = 0.0;
    for (double v : s) most = std::max(most, std::abs(v));
    if (most <= 0.0) return;
    for (double& v : s) v *= peak / most;
}

// ---- The clips. Each recipe fills its clip; loops are rendered a little longer and then joined.

using Fill = std::function<void(Clip&)>;

struct Recipe {
    double seconds;
    Fill fill;
};

void Footsteps(Clip& c, double rate, double freq) {
    for (double t = 0.02; t < c.seconds(); t += 1.0 / rate)
        c.Thud(t + c.noise.Range(0.0, 0.01), freq, 0.7, 0.12);
}

std::map<std::string, Recipe> Recipes() {
    std::map<std::string, Recipe> d;
    d["button"] = {0.09, [](Clip& c) {
                       c.Play(0, 0.02, NoiseBurst{.amp = 0.6, .env = {0.0005, 200, 0.005}, .highpass = 2500});
                       c.Play(0, 0.09, Tone{.from = 1800, .to = 1200, .amp = 0.6, .env = {0.001, 60, 0.01}});
                   }};
    d["button2"] = {0.12, [](Clip& c) {
                        c.Play(0, 0.12, Tone{.from = 700, .to = 420, .amp = 0.7, .env = {0.001, 40, 0.02}});
                        c.Play(0, 0.03, NoiseBurst{.amp = 0.3, .env = {0.0005, 150, 0.005}, .lowpass = 3000});
                    }};
    d["win"] = {
        1.4, [](Clip& c) {
            const std::array<double, 4> notes = {72, 76, 79, 84};
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const double t = 0.12 * static_cast<double>(i);
                const double len = i + 1 == notes.size() ? 1.2 : 0.4;
                c.Play(t, len,
                       Tone{.from = Midi(notes[i]),
                            .amp = 0.5,
                            .wave = Wave::Triangle,
                            .env = {0.005, i + 1 == notes.size() ? 2.5 : 6.0, 0.05}});
                c.Play(t, len, Tone{.from = Midi(notes[i] + 12), .amp = 0.15, .env = {0.005, 5.0, 0.05}});
            }
            c.Play(0.36, 1.0,
                   Tone{.from = Midi(76),
                        .amp = 0.25,
                        .wave = Wave::Triangle,
                        .env = {0.01, 2.5, 0.1},
                        .vibratoRate = 6,
                        .vibratoDepth = 0.006});
        }};
    d["fail"] = {
        1.5, [](Clip& c) {
            const std::array<double, 3> notes = {67, 64, 60};
            for (std::size_t i = 0; i < notes.size(); ++i) {
                c.Play(
                    0.3 * static_cast<double>(i), 0.32,
                    Tone{.from = Midi(notes[i]), .amp = 0.5, .wave = Wave::Square, .env = {0.01, 3.0, 0.05}});
            }
            c.Play(0.9, 0.6,
                   Tone{.from = Midi(59),
                        .to = Midi(55),
                        .amp = 0.45,
                        .wave = Wave::Saw,
                        .env = {0.01, 1.5, 0.15},
                        .vibratoRate = 7,
                        .vibratoDepth = 0.02});
        }};
    d["close"] = {0.22, [](Clip& c) {
                      c.Play(
                          0, 0.22,
                          NoiseBurst{.amp = 0.5, .env = {0.04, 10, 0.05}, .lowpass = 2500, .highpass = 400});
                      c.Play(0, 0.15, Tone{.from = 900, .to = 500, .amp = 0.35, .env = {0.002, 20, 0.03}});
                  }};
    d["girlcry"] = {1.3, [](Clip& c) {
                        for (int i = 0; i < 3; ++i) {
                            c.Play(0.4 * i, 0.38,
                                   Tone{.from = 780 - 40.0 * i,
                                        .to = 620 - 40.0 * i,
                                        .amp = 0.45,
                                        .wave = Wave::Triangle,
                                        .env = {0.03, 2.0, 0.08},
                                        .vibratoRate = 9,
                                        .vibratoDepth = 0.03});
                        }
                    }};
    d["vomit"] = {0.9, [](Clip& c) {
                      c.Play(0, 0.9,
                             NoiseBurst{.amp = 0.6,
                                        .env = {0.05, 1.5, 0.2},
                                        .lowpass = 500,
                                        .tremoloRate = 11,
                                        .tremoloDepth = 0.7});
                      c.Play(0, 0.9,
                             Tone{.from = 180,
                                  .to = 90,
                                  .amp = 0.4,
                                  .wave = Wave::Saw,
                                  .env = {0.05, 1.5, 0.2},
                                  .vibratoRate = 13,
                                  .vibratoDepth = 0.08});
                  }};
    d["scream"] = {1.0, [](Clip& c) {
                       c.Play(0, 1.0,
                              Tone{.from = 900,
                                   .to = 1300,
                                   .amp = 0.45,
                                   .wave = Wave::Saw,
                                   .env = {0.04, 1.0, 0.2},
                                   .vibratoRate = 8,
                                   .vibratoDepth = 0.04});
                       c.Play(0, 1.0, NoiseBurst{.amp = 0.15, .env = {0.04, 1.0, 0.2}, .highpass = 1500});
                   }};
    d["MC_scream"] = {0.8, [](Clip& c) {
                          c.Play(0, 0.8,
                                 Tone{.from = 420,
                                      .to = 560,
                                      .amp = 0.5,
                                      .wave = Wave::Saw,
                                      .env = {0.03, 1.2, 0.2},
                                      .vibratoRate = 7,
                                      .vibratoDepth = 0.05});
                      }};
    d["MC_run"] = {5.0 / 6.0, [](Clip& c) { Footsteps(c, 6.0, 110); }};
    d["MC_walk"] = {1.2, [](Clip& c) { Footsteps(c, 2.5, 85); }};
    d["MC_surprise"] = {
        0.45, [](Clip& c) {
            c.Play(
                0, 0.45,
                Tone{.from = 300, .to = 640, .amp = 0.5, .wave = Wave::Triangle, .env = {0.02, 3.0, 0.08}});
        }};
    d["MC_think"] = {0.8, [](Clip& c) {
                         c.Play(0, 0.8,
                                Tone{.from = 190,
                                     .to = 175,
                                     .amp = 0.5,
                                     .wave = Wave::Triangle,
                                     .env = {0.08, 0.5, 0.2},
                                     .vibratoRate = 5,
                                     .vibratoDepth = 0.02});
                     }};
    d["MC_yeah"] = {
        0.5, [](Clip& c) {
            c.Play(0, 0.5,
                   Tone{.from = 330, .to = 520, .amp = 0.5, .wave = Wave::Saw, .env = {0.02, 2.5, 0.1}});
        }};
    d["exclamation"] = {0.35, [](Clip& c) {
                            c.Play(0, 0.12, Tone{.from = 1568, .amp = 0.5, .env = {0.002, 15, 0.02}});
                            c.Play(0.13, 0.22, Tone{.from = 2093, .amp = 0.5, .env = {0.002, 10, 0.03}});
                        }};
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
    d["scan"] = {
        1.0, [](Clip& c) {
            for (double t = 0; t < c.seconds(); t += 0.5) {
                c.Play(t, 0.5,
                       Tone{.from = 600,
                            .to = 1400,
                            .amp = 0.35,
                            .env = {0.02, 0, 0.05},
                            .tremoloRate = 30,
                            .tremoloDepth = 0.5});
            }
            c.Play(0, c.seconds(), Tone{.from = 150, .amp = 0.2, .wave = Wave::Square, .env = {0, 0, 0}});
        }};
    d["scan2"] = {
        0.5, [](Clip& c) {
            c.Play(
                0, 0.5,
                Tone{.from = 500, .to = 1900, .amp = 0.45, .wave = Wave::Triangle, .env = {0.01, 2.0, 0.05}});
        }};
    d["correct"] = {0.6, [](Clip& c) {
                        c.Play(0, 0.18, Tone{.from = Midi(81), .amp = 0.45, .env = {0.002, 8, 0.02}});
                        c.Play(0.12, 0.48, Tone{.from = Midi(88), .amp = 0.45, .env = {0.002, 5, 0.05}});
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
    d["motor_run"] = {1.0, [](Clip& c) {
                          c.Play(0, c.seconds(),
                                 Tone{.from = 105,
                                      .amp = 0.5,
                                      .wave = Wave::Saw,
                                      .env = {0, 0, 0},
                                      .tremoloRate = 24,
                                      .tremoloDepth = 0.5});
                          c.Play(0, c.seconds(), NoiseBurst{.amp = 0.25, .env = {0, 0, 0}, .lowpass = 600});
                      }};
    d["jeep"] = {0.9, [](Clip& c) {
                     c.Play(0, 0.9,
                            Tone{.from = 80,
                                 .amp = 0.35,
                                 .wave = Wave::Saw,
                                 .env = {0.02, 0.5, 0.1},
                                 .tremoloRate = 20,
                                 .tremoloDepth = 0.5});
                     for (int i = 0; i < 2; ++i) {
                         c.Play(0.1 + 0.3 * i, 0.2,
                                Tone{.from = 440, .amp = 0.3, .wave = Wave::Square, .env = {0.005, 2, 0.03}});
                         c.Play(
                             0.1 + 0.3 * i, 0.2,
                             Tone{.from = 554, .amp = 0.25, .wave = Wave::Square, .env = {0.005, 2, 0.03}});
                     }
                 }};
    d["erase"] = {1.2, [](Clip& c) {
                      c.Play(0, 1.2,
                             NoiseBurst{.amp = 0.6,
                                        .env = {0.03, 0, 0.1},
                                        .lowpass = 4000,
                                        .highpass = 800,
                                        .tremoloRate = 5,
                                        .tremoloDepth = 0.8});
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
    d["cat"] = {0.65, [](Clip& c) {
                    c.Play(
                        0, 0.3,
                        Tone{.from = 500, .to = 850, .amp = 0.4, .wave = Wave::Saw, .env = {0.03, 0, 0.01}});
                    c.Play(0.3, 0.35,
                           Tone{.from = 850,
                                .to = 450,
                                .amp = 0.4,
                                .wave = Wave::Saw,
                                .env = {0.005, 2, 0.1},
                                .vibratoRate = 6,
                                .vibratoDepth = 0.02});
                }};
    d["drop"] = {0.25, [](Clip& c) {
                     c.Play(0, 0.25, Tone{.from = 600, .to = 1600, .amp = 0.6, .env = {0.002, 14, 0.03}});
                 }};
    d["grounddoor"] = {
        1.1, [](Clip& c) {
            c.Play(0, 0.9, NoiseBurst{.amp = 0.6, .env = {0.1, 0.5, 0.2}, .lowpass = 300});
            c.Play(0, 0.9, Tone{.from = 55, .to = 48, .amp = 0.4, .wave = Wave::Saw, .env = {0.1, 0.5, 0.2}});
            c.Thud(0.85, 50, 0.9, 0.25);
        }};
    d["dropin"] = {0.75, [](Clip& c) {
                       c.Play(0, 0.5, Tone{.from = 1500, .to = 300, .amp = 0.4, .env = {0.01, 0, 0.02}});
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
    d["water"] = {1.5, [](Clip& c) {
                      c.Play(0, c.seconds(),
                             NoiseBurst{.amp = 0.35, .env = {0, 0, 0}, .lowpass = 1200, .highpass = 150});
                      for (int i = 0; i < 14; ++i)
                          c.Bubble(c.noise.Range(0, 1.45), c.noise.Range(300, 900), 0.3);
                  }};
    d["shower"] = {1.5, [](Clip& c) {
                       c.Play(0, c.seconds(),
                              NoiseBurst{.amp = 0.5, .env = {0, 0, 0}, .lowpass = 9000, .highpass = 1500});
                       for (int i = 0; i < 20; ++i)
                           c.Play(c.noise.Range(0, 1.45), 0.02,
                                  NoiseBurst{.amp = 0.3, .env = {0.001, 100, 0.005}, .highpass = 3000});
                   }};
    d["door"] = {0.8, [](Clip& c) {
                     c.Play(0, 0.55,
                            Tone{.from = 95,
                                 .to = 130,
                                 .amp = 0.35,
                                 .wave = Wave::Saw,
                                 .env = {0.05, 0, 0.05},
                                 .vibratoRate = 17,
                                 .vibratoDepth = 0.15});
                     c.Thud(0.58, 120, 0.8, 0.2);
                 }};
    d["wooddoor"] = {0.6, [](Clip& c) {
                         for (int i = 0; i < 3; ++i) c.Strike(0.17 * i, 210, {1.0, 2.7, 5.1}, 0.6, 25, 0.15);
                     }};
    d["stonedoor"] = {
        1.3, [](Clip& c) {
            c.Play(0, 1.3,
                   NoiseBurst{.amp = 0.7,
                              .env = {0.1, 0.3, 0.2},
                              .lowpass = 450,
                              .tremoloRate = 9,
                              .tremoloDepth = 0.4});
            c.Play(0, 1.3, Tone{.from = 40, .amp = 0.3, .wave = Wave::Saw, .env = {0.1, 0.3, 0.2}});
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
    d["dogbite"] = {0.55, [](Clip& c) {
                        c.Play(0, 0.35,
                               Tone{.from = 110,
                                    .to = 90,
                                    .amp = 0.4,
                                    .wave = Wave::Saw,
                                    .env = {0.03, 2, 0.05},
                                    .vibratoRate = 30,
                                    .vibratoDepth = 0.1});
                        c.Play(0.35, 0.1, NoiseBurst{.amp = 0.8, .env = {0.0005, 40, 0.01}, .highpass = 800});
                        c.Strike(0.35, 900, {1.0, 1.6}, 0.3, 40, 0.1);
                    }};
    d["gold"] = {0.6, [](Clip& c) {
                     c.Strike(0, Midi(83), {1.0, 2.0, 3.01}, 0.45, 7, 0.25);
                     c.Strike(0.08, Midi(88), {1.0, 2.0, 3.01}, 0.5, 5, 0.5);
                 }};
    d["goldfly"] = {0.35, [](Clip& c) {
                        for (int i = 0; i < 5; ++i)
                            c.Play(0.05 * i, 0.15,
                                   Tone{.from = Midi(84 + 3.0 * i), .amp = 0.35, .env = {0.002, 20, 0.02}});
                    }};
    d["get"] = {
        0.4, [](Clip& c) {
            c.Play(0, 0.12,
                   Tone{.from = Midi(76), .amp = 0.45, .wave = Wave::Triangle, .env = {0.002, 10, 0.02}});
            c.Play(0.1, 0.3,
                   Tone{.from = Midi(83), .amp = 0.45, .wave = Wave::Triangle, .env = {0.002, 8, 0.04}});
        }};
    d["lock"] = {0.25, [](Clip& c) {
                     c.Strike(0, 1800, {1.0, 2.3}, 0.5, 60, 0.06);
                     c.Strike(0.1, 1300, {1.0, 2.1}, 0.6, 50, 0.1);
                     c.Thud(0.1, 200, 0.3, 0.1);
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
    d["sweep"] = {1.0, [](Clip& c) {
                      c.Play(0, c.seconds(),
                             NoiseBurst{.amp = 0.55,
                                        .env = {0, 0, 0},
                                        .lowpass = 5000,
                                        .highpass = 1200,
                                        .tremoloRate = 2,
                                        .tremoloDepth = 0.9});
                  }};
    d["clock"] = {1.0, [](Clip& c) {
                      c.Strike(0, 2500, {1.0, 1.9}, 0.5, 80, 0.05);
                      c.Strike(0.5, 1900, {1.0, 1.9}, 0.5, 80, 0.05);
                  }};
    d["smile"] = {0.45, [](Clip& c) {
                      const std::array<double, 3> notes = {79, 83, 86};
                      for (std::size_t i = 0; i < notes.size(); ++i)
                          c.Play(0.09 * static_cast<double>(i), 0.2,
                                 Tone{.from = Midi(notes[i]), .amp = 0.4, .env = {0.003, 10, 0.03}});
                  }};
    d["Fatcrash"] = {0.9, [](Clip& c) {
                         c.Thud(0, 45, 1.0, 0.5);
                         c.Play(0, 0.7, NoiseBurst{.amp = 0.6, .env = {0.001, 6, 0.1}, .lowpass = 1200});
                     }};
    d["soul"] = {1.3, [](Clip& c) {
                     for (int i = 0; i < 3; ++i) {
                         c.Play(0.1 * i, 1.2,
                                Tone{.from = Midi(72 + 4.0 * i),
                                     .to = Midi(79 + 4.0 * i),
                                     .amp = 0.25,
                                     .env = {0.3, 0, 0.5},
                                     .tremoloRate = 6,
                                     .tremoloDepth = 0.5});
                     }
                 }};
    d["falldown"] = {
        0.95, [](Clip& c) {
            c.Play(0, 0.7,
                   Tone{.from = 1200, .to = 250, .amp = 0.4, .wave = Wave::Triangle, .env = {0.01, 0, 0.03}});
            c.Thud(0.7, 70, 0.9, 0.25);
        }};
    d["helicopter"] = {
        1.0, [](Clip& c) {
            c.Play(
                0, c.seconds(),
                NoiseBurst{
                    .amp = 0.7, .env = {0, 0, 0}, .lowpass = 900, .tremoloRate = 12, .tremoloDepth = 0.95});
            c.Play(0, c.seconds(), Tone{.from = 48, .amp = 0.2, .wave = Wave::Saw, .env = {0, 0, 0}});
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
    d["boom"] = {1.3, [](Clip& c) {
                     c.Play(0, 1.3, NoiseBurst{.amp = 1.0, .env = {0.002, 3, 0.2}, .lowpass = 1500});
                     c.Play(0, 1.0, Tone{.from = 90, .to = 35, .amp = 0.9, .env = {0.002, 3, 0.1}});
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
    d["hook_roll"] = {1.0, [](Clip& c) {
                          for (double t = 0; t < c.seconds(); t += 1.0 / 15.0)
                              c.Strike(t, 1500, {1.0, 2.4}, 0.4, 90, 0.04);
                      }};
    d["hook_knock"] = {0.35, [](Clip& c) {
                           c.Strike(0, 700, {1.0, 2.76, 5.4}, 0.6, 12, 0.35);
                           c.Thud(0, 150, 0.4, 0.1);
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
    return d;
}

// ---- The background track: eight bars of a gentle progression at 100 beats a minute, rendered into
// a circular buffer so that notes ringing past the end sound again at the start.
void Background(Clip& c) {
    const double beat = 0.6;
    struct Chord {
        double root;                  // bass note
        std::array<double, 3> tones;  // pad and arpeggio notes
    };
    const std::array<Chord, 8> bars = {{{48, {60, 64, 67}},
                                        {45, {57, 60, 64}},
                                        {41, {57, 60, 65}},
                                        {43, {55, 59, 62}},
                                        {48, {60, 64, 67}},
                                        {40, {55, 59, 64}},
                                        {41, {57, 60, 65}},
                                        {43, {55, 59, 62}}}};
    const std::array<int, 8> arpeggio = {0, 1, 2, 1, 0, 1, 2, 1};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double t0 = 4.0 * beat * static_cast<double>(b);
        const Chord& chord = bars[b];
        for (double note : chord.tones) {
            c.Play(t0, 4.0 * beat + 0.6,
                   Tone{.from = Midi(note),
                        .amp = 0.07,
                        .env = {0.4, 0.2, 0.6},
                        .tremoloRate = 0.8,
                        .tremoloDepth = 0.2});
            c.Play(t0, 4.0 * beat + 0.6,
                   Tone{.from = Midi(note + 12) * 1.002, .amp = 0.025, .env = {0.5, 0.3, 0.6}});
        }
        for (int k = 0; k < 2; ++k) {
            c.Play(
                t0 + 2.0 * beat * k, 1.1,
                Tone{.from = Midi(chord.root), .amp = 0.22, .wave = Wave::Triangle, .env = {0.01, 2.2, 0.2}});
        }
        for (std::size_t i = 0; i < arpeggio.size(); ++i) {
            const double note = chord.tones[static_cast<std::size_t>(arpeggio[i])] + 12;
            const double t = t0 + 0.5 * beat * static_cast<double>(i);
            c.Play(t, 0.9, Tone{.from = Midi(note), .amp = 0.09, .env = {0.004, 4.5, 0.1}});
            c.Play(t, 0.5, Tone{.from = Midi(note) * 3.0, .amp = 0.015, .env = {0.002, 9.0, 0.05}});
        }
        // A soft shaker on the off-beats.
        for (int k = 0; k < 4; ++k) {
            c.Play(t0 + beat * (k + 0.5), 0.07,
                   NoiseBurst{.amp = 0.05, .env = {0.005, 40, 0.01}, .highpass = 6000});
        }
    }
    // A short tune over the second half, answering the first.
    const std::array<std::pair<double, double>, 10> tune = {
        {{72, 0}, {74, 1}, {76, 2}, {79, 3}, {76, 4.5}, {74, 6}, {72, 7}, {71, 8}, {72, 10}, {67, 12}}};
    for (const auto& [note, at] : tune) {
        c.Play(9.6 + at * beat, 1.4,
               Tone{.from = Midi(note),
                    .amp = 0.1,
                    .wave = Wave::Triangle,
                    .env = {0.02, 1.6, 0.3},
                    .vibratoRate = 5,
                    .vibratoDepth = 0.004});
    }
}

bool WriteWav(const std::filesystem::path& file, const std::vector<double>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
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
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (double v : samples) {
        const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    return static_cast<bool>(out);
}

constexpr double kLoopOverlap = 0.1;  // seconds rendered past a loop's end and faded into its start

std::vector<double> Render(const std::string& name, const Recipe& recipe, bool loop) {
    Clip clip(name, recipe.seconds + (loop ? kLoopOverlap : 0.0));
    recipe.fill(clip);
    if (loop) {
        MakeLoop(clip.samples, kLoopOverlap);
    } else {
        FadeEnds(clip.samples);
    }
    Normalise(clip.samples, 0.8);
    return std::move(clip.samples);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(RV_DEFAULT_ASSETS) / "Audio";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "GenerateSounds: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }

    const auto recipes = Recipes();
    std::set<std::string> written;
    int failures = 0;
    for (const rv::SoundTemplate& row : rv::SoundTemplate::All()) {
        for (const std::string& name : row.ClipNames()) {
            if (name.empty() || !written.insert(name).second) continue;
            std::vector<double> samples;
            if (name == "BG") {
                Clip clip(name, 32 * 0.6, true);
                Background(clip);
                Normalise(clip.samples, 0.7);
                samples = std::move(clip.samples);
            } else if (auto it = recipes.find(name); it != recipes.end()) {
                samples = Render(name, it->second, row.IsLoop);
            } else {
                std::fprintf(stderr, "GenerateSounds: no recipe for clip '%s'\n", name.c_str());
                ++failures;
                continue;
            }
            const auto file = folder / (name + ".wav");
            if (!WriteWav(file, samples)) {
                std::fprintf(stderr, "GenerateSounds: cannot write %s\n", file.c_str());
                ++failures;
                continue;
            }
            std::printf("%s  %.2f s\n", file.c_str(), static_cast<double>(samples.size()) / kRate);
        }
    }
    for (const auto& [name, recipe] : recipes) {
        if (!written.count(name))
            std::fprintf(stderr, "GenerateSounds: recipe '%s' is not in the table\n", name.c_str());
    }
    return failures == 0 ? 0 : 1;
}
