// Sound synthesis for the game: small building blocks (oscillators with
// glides and vibrato, filtered noise, envelopes), one recipe per clip, and a
// cache of the finished clips.
#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace td {

namespace {

// Every duration, pitch and filter coefficient below is worked out against this one rate, so all
// clips share it.
constexpr int kRate = GameSounds::kSampleRate;
constexpr double kPi = 3.14159265358979323846;

// Rounds to the nearest sample. Negative times become 0 first, because a negative count cast to
// size_t would turn into an enormous length.
size_t Samples(double seconds) { return static_cast<size_t>(std::llround(std::max(seconds, 0.0) * kRate)); }

// Equal temperament with MIDI note 69 at 440 Hz: 12 steps double the frequency, so Note(81) is 880
// and Note(57) is 220. The recipes rely on this to move by octaves with +12 and -12.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ------------------------------------------------------------ oscillators

// A sine table: start-up synthesis runs millions of oscillator samples, and
// the table keeps that within a few milliseconds.
class SineTable {
public:
    // One cycle is split into this many steps; the array holds one entry more, so that the
    // interpolation in At can read i + 1 at the last step.
    static constexpr int kSize = 4096;
    SineTable() {
        // The <= is deliberate: entry kSize repeats the start of the cycle and serves as the
        // right-hand neighbour of entry kSize - 1.
        for (int i = 0; i <= kSize; ++i) v_[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * kPi * i / kSize));
    }
    // phase in cycles, 0..1
    float At(double phase) const {
        const double x = phase * kSize;
        // A phase of exactly 1 gives x = 4096, which the min brings back to 4095 with f = 1, so
        // the result is the last table entry. Negative phases are not caught, so callers must wrap
        // first.
        const int i = std::min(static_cast<int>(x), kSize - 1);
        const float f = static_cast<float>(x - i);
        return v_[static_cast<size_t>(i)] + (v_[static_cast<size_t>(i) + 1] - v_[static_cast<size_t>(i)]) * f;
    }

private:
    std::array<float, kSize + 1> v_{};
};
// Filled during static initialisation, so a static initialiser in another source file must not ask
// for a sound: it could run first and read a table of zeros.
const SineTable kSineTable;
inline const SineTable& Sine() { return kSineTable; }
// For phases computed from a sample index, which grow without limit; the oscillators use the
// cheaper Step instead. Wrap01(2.25) is 0.25 and Wrap01(-0.25) is 0.75.
double Wrap01(double p) { return p - std::floor(p); }

// Band-limited corners for saw and square (polyBLEP), so high notes do not
// alias into a hiss.
float Blep(double t, double dt) {
    // Just after the wrap: t / dt runs from 0 to 1 and the correction climbs from -1 back to 0. dt
    // must stay below 0.5, or this window would overlap the one before the wrap.
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1);
    }
    // Just before the wrap: (t - 1) / dt runs from -1 to 0 and the correction grows from 0 to 1.
    // Together the two windows form a smoothed step that spans one sample either side of the jump.
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return static_cast<float>(t * t + t + t + 1);
    }
    return 0;
}

enum class Wave { Sine, Triangle, Square, Saw };

// One sample of a wave at a phase in 0..1. The wave is a template parameter, so the choice is made
// at compile time and not for each sample. Only Square and Saw use inc, and only Sine uses bright.
template <Wave W>
inline float Osc(double phase, double inc, float bright) {
    if constexpr (W == Wave::Sine) {
        float x = Sine().At(phase);
        // The harmonics weigh at most 0.5 + 0.25 = 0.75 of bright, so dividing by 1 + 0.75 *
        // bright keeps the result within -1..1. With bright 0.6 the weights are 0.3 and 0.15 and
        // the divisor is 1.45.
        if (bright > 0) {
            double p2 = phase * 2, p3 = phase * 3;
            // One subtraction is enough for the doubled phase, but the tripled one may need two:
            // phase 0.9 gives 1.8, wrapped to 0.8, and 2.7, wrapped to 0.7.
            if (p2 >= 1) p2 -= 1;
            while (p3 >= 1) p3 -= 1;
            x += bright * (0.5f * Sine().At(p2) + 0.25f * Sine().At(p3));
            x /= 1 + 0.75f * bright;
        }
        return x;
    } else if constexpr (W == Wave::Triangle) {
        // Runs from +1 at phase 0 down to -1 at 0.5 and back. It has corners but no jumps, so it
        // goes without the Blep correction.
        return static_cast<float>(4 * std::abs(phase - 0.5) - 1);
    } else if constexpr (W == Wave::Square) {
        const float x = phase < 0.5 ? 1.0f : -1.0f;
        // A square jumps twice a cycle: up at phase 0, where the correction is added, and down at
        // 0.5, where it is subtracted with the phase shifted by half a cycle. Right after either
        // jump the sum is 0, midway between the levels.
        return x + Blep(phase, inc) - Blep(phase < 0.5 ? phase + 0.5 : phase - 0.5, inc);
    } else {
        // The saw drops from +1 to -1 at the wrap. Subtracting Blep gives 1 - 1 = 0 just before it
        // and -1 + 1 = 0 just after, so the drop passes through the middle.
        return static_cast<float>(2 * phase - 1) - Blep(phase, inc);
    }
}

// ------------------------------------------------------------ the track

// A mono buffer. A wrapping track folds whatever runs past its end back onto
// its start, which is how the music beds loop without a seam.
struct Track {
    // Starts as zeros, which matters because every layer is added to what is already there.
    std::vector<float> s;
    bool wrap = false;
    explicit Track(double seconds, bool wrapAround = false) : s(Samples(seconds)), wrap(wrapAround) {}
    // Takes a sample count, for loops and beds whose length has already been fixed in whole
    // samples and must not be rounded again.
    Track(size_t n, bool wrapAround) : s(n), wrap(wrapAround) {}

    // Mixes consecutive samples in from a start index.
    class Writer {
    public:
        // Keeps a reference and the length as it is now, so the track must outlive the writer and
        // must not be resized while it writes.
        Writer(Track& t, long long start) : t_(t), n_(static_cast<long long>(t.s.size())), i_(start) {
            // The double remainder also brings negative starts into range: with 100 samples, -30
            // becomes 70 and 250 becomes 50. Put then indexes without a check, so a wrapping track
            // needs at least one sample.
            if (t_.wrap && n_ > 0) i_ = ((i_ % n_) + n_) % n_;
        }
        // Adds to the track and never overwrites, so layers can be mixed in any order.
        void Put(float x) {
            if (t_.wrap) {
                t_.s[static_cast<size_t>(i_)] += x;
                if (++i_ == n_) i_ = 0;
            } else {
                // Without wrapping, samples outside the track are dropped, and the index still
                // advances to keep the timing right. A layer that runs past the end is simply cut
                // off there, so recipes size their track to hold the longest tail.
                if (i_ >= 0 && i_ < n_) t_.s[static_cast<size_t>(i_)] += x;
                ++i_;
            }
        }

    private:
        Track& t_;
        long long n_, i_;
    };
};

// Phase in cycles, kept in 0..1 without a floor per sample.
inline double Step(double phase, double inc) {
    // A single subtraction suffices only while inc is below 1. ToneLoop caps its pitch increments
    // at 0.45, and the vibrato rates are a few cycles a second.
    phase += inc;
    return phase >= 1 ? phase - 1 : phase;
}

// The settings of one AddTone layer. The recipes fill it with designated initialisers, which must
// follow the declaration order, so moving a field breaks them; whatever a recipe leaves out takes
// the default here.
struct Tone {
    double at = 0;       // start, seconds
    double dur = 0.1;    // seconds, release included
    double freq = 440;   // Hz at the start
    double freqEnd = 0;  // Hz at the end, an exponential glide; 0: none
    // Only the balance between the layers of a clip matters, because Build scales the finished
    // clip to a fixed peak.
    float amp = 0.5f;
    float attack = 0.003f;
    // After this many seconds the level is down to about 37 %, after three times as long to about
    // 5 %.
    float decay = 0;  // time constant of an exponential fall; 0: held
    float release = 0.01f;
    Wave wave = Wave::Sine;
    float bright = 0;  // sine only: weight of the 2nd and 3rd harmonics
    float vibHz = 0;
    float vibDepth = 0;  // fraction of the pitch
    float lowpass = 0;   // one-pole cut-off, Hz; 0: none
    float detune = 0;    // a second voice this fraction sharp, for width
};

// Shared amplitude shape: linear attack, exponential decay, linear release.
struct Envelope {
    // Lengths in samples. Attack and release may overlap in a short note, in which case both
    // factors apply.
    size_t n, attackN, releaseN;
    float level = 1, fall;
    // Attack and release last at least one sample, so Next never divides by zero. The fall is the
    // factor per sample that multiplies up to 1/e after decay seconds; a decay of 0 gives 1, a
    // level that holds.
    Envelope(size_t samples, float attack, float decay, float release)
        : n(samples),
          attackN(std::max<size_t>(1, Samples(attack))),
          releaseN(std::max<size_t>(1, Samples(release))),
          fall(decay > 0 ? static_cast<float>(std::exp(-1.0 / (decay * kRate))) : 1.0f) {}
    // Must be called once per sample with i counting up from 0 to n - 1: the decay lives in level
    // and moves on at each call, whatever i says.
    float Next(size_t i) {
        float a = level;
        level *= fall;
        if (i < attackN) a *= static_cast<float>(i) / static_cast<float>(attackN);
        // Written as a sum because n - releaseN would wrap around when the release is longer than
        // the note. With n = 100 and releaseN = 20 the ramp starts at i = 81 with 19/20 and ends
        // at i = 99 with 1/20.
        if (i + releaseN > n) a *= static_cast<float>(n - i) / static_cast<float>(releaseN);
        return a;
    }
};

// Renders one tone, sample by sample, into the track: pitch, oscillator, optional second voice,
// low-pass, then envelope. There is one copy per wave, so the loop holds no wave switch. n must
// not be 0, as the glide takes an n-th root; AddTone sees to that.
template <Wave W>
void ToneLoop(Track& t, const Tone& p, size_t n) {
    const long long start = static_cast<long long>(Samples(p.at));
    Envelope env(n, p.attack, p.decay, p.release);
    // The n-th root of the pitch ratio, multiplied in once per sample, gives a glide that is even
    // to the ear. From 280 to 900 Hz the midpoint is the geometric mean, about 502 Hz, not 590.
    const double glide = p.freqEnd > 0 ? std::pow(p.freqEnd / p.freq, 1.0 / static_cast<double>(n)) : 1.0;
    // Share of the distance to the input that the one-pole filter covers in each sample; it nears
    // 1 as the cut-off rises.
    const float lpA = p.lowpass > 0 ? static_cast<float>(1 - std::exp(-2 * kPi * p.lowpass / kRate)) : 1.0f;
    const double perSample = 1.0 / kRate, vibInc = p.vibHz * perSample;
    // The second voice starts at another point of its cycle, so the two do not begin in step.
    double f = p.freq, phase = 0, phase2 = 0.37, vib = 0;
    float lp = 0;
    Track::Writer out(t, start);
    for (size_t i = 0; i < n; ++i) {
        // The vibrato bends a copy of the pitch. Were it applied to f, the deviations would pile
        // up in the glide.
        const double fi = p.vibDepth > 0 ? f * (1 + p.vibDepth * Sine().At(vib)) : f;
        // The cap also keeps the two Blep windows apart and lets Step get by with one subtraction.
        const double inc = std::min(fi * perSample, 0.45);  // never past Nyquist
        float x = Osc<W>(phase, inc, p.bright);
        phase = Step(phase, inc);
        if (p.detune > 0) {
            // Capped again, because the detune can lift an increment that was already at the
            // limit.
            const double inc2 = std::min(inc * (1 + p.detune), 0.45);
            // Averages the two voices, so that detuning does not raise the peak.
            x = 0.5f * (x + Osc<W>(phase2, inc2, p.bright));
            phase2 = Step(phase2, inc2);
        }
        // Stores the new filter state and hands it on as the sample. Filtering comes before the
        // envelope, so the filter cannot smear the attack or the release.
        if (p.lowpass > 0) x = lp += lpA * (x - lp);
        out.Put(x * env.Next(i) * p.amp);
        f *= glide;
        vib = Step(vib, vibInc);
    }
}

// Mixes a tone into the track, on top of what is there. A duration that rounds to no samples adds
// nothing, which also protects the divisions by n in ToneLoop.
void AddTone(Track& t, const Tone& p) {
    const size_t n = Samples(p.dur);
    if (n == 0) return;
    switch (p.wave) {
        case Wave::Sine:
            ToneLoop<Wave::Sine>(t, p, n);
            break;
        case Wave::Triangle:
            ToneLoop<Wave::Triangle>(t, p, n);
            break;
        case Wave::Square:
            ToneLoop<Wave::Square>(t, p, n);
            break;
        case Wave::Saw:
            ToneLoop<Wave::Saw>(t, p, n);
            break;
    }
}

// ------------------------------------------------------------ noise

class Noise {
public:
    // The generator only shifts and xors, so a state of 0 would stay 0 for good; a seed of 0 is
    // replaced by a nonzero constant. Equal seeds give equal noise, which makes each clip come out
    // the same every time.
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // -1..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Uses the top 24 bits, which a float holds exactly: 0..16777215 is scaled to 0 up to just
        // under 2, then shifted down by 1.
        return static_cast<float>(s_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Stretches Next from -1..1 to lo..hi. Each call uses up one number, so the order of calls
    // decides the values.
    float Uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (Next() + 1); }

private:
    uint32_t s_;
};

enum class Filter { Low, Band, High };

// State-variable filter in its trapezoidal form: stable at any cut-off, so a
// sweep can go anywhere below Nyquist.
class Svf {
public:
    // Works out the coefficients only and leaves the filter state alone, so the cut-off can move
    // in mid-sound without a jump. The upper clamp keeps the tangent away from its pole at half
    // the sample rate; the floor on q keeps k_ finite.
    void Set(double cutoff, double q) {
        const double g = std::tan(kPi * std::clamp(cutoff, 20.0, kRate * 0.45) / kRate);
        k_ = 1 / std::max(q, 0.1);
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Advances the filter by one sample, so it must see each sample once and in order. v1 is the
    // band output and v2 the low one; both are computed whatever f is, since the state needs them,
    // and the high output is what remains of x.
    float Run(Filter f, float x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (f) {
            case Filter::Low:
                return static_cast<float>(v2);
            case Filter::Band:
                return static_cast<float>(v1 * k_);  // unity gain at the centre
            case Filter::High:
                return static_cast<float>(x - k_ * v1 - v2);
        }
        return 0;
    }

private:
    // ic1_ and ic2_ are the memory of the filter and start at rest. The a values are 0 until Set
    // is called, so Set has to come before the first Run.
    double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// The settings of one AddHiss layer, filled like Tone with designated initialisers, so the field
// order matters here too.
struct Hiss {
    double at = 0, dur = 0.1;
    float amp = 0.5f;
    float attack = 0.002f, decay = 0, release = 0.01f;
    bool swell = false;  // rise and fall over the whole length (sin^2) instead
    Filter filter = Filter::Band;
    // With cutoffEnd at 0 the cut-off stays where it is.
    float cutoff = 1000, cutoffEnd = 0;  // Hz, exponential sweep
    float q = 1;
    // Layers of one clip take different seeds, so that their noise is unrelated and does not
    // simply add up as one louder layer.
    uint32_t seed = 1;
};

// Mixes filtered noise into the track: generator, filter, then either the envelope or the swell.
// It treats empty lengths and late tails as AddTone does.
void AddHiss(Track& t, const Hiss& p) {
    const size_t n = Samples(p.dur);
    if (n == 0) return;
    const long long start = static_cast<long long>(Samples(p.at));
    Envelope env(n, p.attack, p.decay, p.release);
    Noise noise(p.seed);
    Svf svf;
    // Same scheme as the glide of a tone: from 2600 to 350 Hz the sweep passes about 954 Hz
    // halfway.
    const double sweep = p.cutoffEnd > 0 ? std::pow(p.cutoffEnd / p.cutoff, 1.0 / static_cast<double>(n)) : 1.0;
    double fc = p.cutoff;
    Track::Writer out(t, start);
    for (size_t i = 0; i < n; ++i) {
        // Also true at i = 0, which sets the filter before its first sample. fc itself moves on at
        // every sample, so the sweep still takes the whole length.
        if (i % 16 == 0) svf.Set(fc, p.q);  // a sweep needs no finer steps
        float a;
        if (p.swell) {
            // Half a cycle over the length: the sine goes 0, 1, 0, and its square is 0.5 at a
            // quarter of the way. Both ends meet silence smoothly.
            const float s = Sine().At(0.5 * static_cast<double>(i) / static_cast<double>(n));
            a = s * s;
        } else {
            a = env.Next(i);
        }
        out.Put(svf.Run(p.filter, noise.Next()) * a * p.amp);
        fc *= sweep;
    }
}

// Starts a fresh filter at rest and leaves the input as it is, so that one source can go through
// several filters side by side, as Shout does.
std::vector<float> Filtered(const std::vector<float>& in, Filter f, double cutoff, double q) {
    Svf svf;
    svf.Set(cutoff, q);
    std::vector<float> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = svf.Run(f, in[i]);
    return out;
}

// ------------------------------------------------------------ finishing

void Normalize(std::vector<float>& s, float peak) {
    float top = 0;
    for (float x : s) top = std::max(top, std::abs(x));
    // A silent or empty buffer stays as it is; there is no peak to divide by.
    if (top <= 0) return;
    // Works in both directions: with a target of 0.9, a loudest sample of 0.45 gives a gain of 2
    // and one of 1.8 gives 0.5.
    const float g = peak / top;
    for (float& x : s) x *= g;
}

// Effects: no DC, a soft edge at both ends so nothing clicks, at full level.
void FinishEffect(std::vector<float>& s) {
    // One-pole high-pass at 20 Hz.
    const float a = static_cast<float>(std::exp(-2 * kPi * 20.0 / kRate));
    float prevIn = 0, prevOut = 0;
    for (float& x : s) {
        // Only changes of the input get through: while x stays constant, y shrinks by the factor a
        // at each sample.
        const float y = a * (prevOut + x - prevIn);
        // The input has to be saved before the next line overwrites it, as the filter works in
        // place.
        prevIn = x;
        x = prevOut = y;
    }
    const size_t n = s.size();
    // 2 ms in and 10 ms out, but at most a quarter of the clip each, so the fades cannot meet in a
    // very short one. If a quarter rounds to 0, the loop does not run and nothing is divided by 0.
    const size_t in = std::min(n / 4, Samples(0.002)), out = std::min(n / 4, Samples(0.01));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Counts from the end backwards, so the very last sample becomes 0.
    for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    // Comes last because the filter and the fades both change the peak.
    Normalize(s, GameSounds::kEffectPeak);
}

// Takes the offset out of loops and music by shifting every sample equally, which leaves the join
// between end and start as it was. The high-pass of FinishEffect starts from rest and would treat
// the two ends differently.
void RemoveMean(std::vector<float>& s) {
    if (s.empty()) return;
    // Summed in double, since a float total would lose small samples over a long bed.
    double sum = 0;
    for (float x : s) sum += x;
    const float mean = static_cast<float>(sum / static_cast<double>(s.size()));
    for (float& x : s) x -= mean;
}

// Continuous loops: render a little longer than the loop, then fold the
// overhang back over the start with an equal-power cross-fade. The last
// sample is then followed by the sample that followed it in the longer
// rendering, and the loop has no seam.
std::vector<float> FoldLoop(std::vector<float> s, size_t loopSamples) {
    // Length of the overhang. The subtraction is unsigned, so s must not be shorter than
    // loopSamples.
    const size_t m = s.size() - loopSamples;
    for (size_t i = 0; i < m; ++i) {
        // The start fades in with a sine and the overhang fades out with a cosine, whose squares
        // add up to 1. At i = 0 the start counts for nothing and the overhang for everything, so
        // the loop opens with the sample that followed its last one.
        const double w = 0.25 * static_cast<double>(i) / static_cast<double>(m);  // quarter cycle
        s[i] = s[i] * Sine().At(w) + s[loopSamples + i] * Sine().At(w + 0.25);
    }
    // Cut only now, because the fold above still reads the overhang.
    s.resize(loopSamples);
    RemoveMean(s);
    return s;
}

// ------------------------------------------------------------ effects

std::vector<float> Coin() {
    // Two quick bright notes, a fourth apart: the reward sound.
    Track t(0.34);
    AddTone(t, {.at = 0, .dur = 0.09, .freq = Note(83), .amp = 0.6f, .attack = 0.001f, .decay = 0.05f, .bright = 0.6f});
    // Starts while the first note still sounds and ends at 0.07 + 0.27 = 0.34 s, exactly the
    // length of the track; any longer and it would be cut.
    AddTone(t, {.at = 0.07,
                .dur = 0.27,
                .freq = Note(88),
                .amp = 0.7f,
                .attack = 0.001f,
                .decay = 0.09f,
                .release = 0.05f,
                .bright = 0.6f});
    return t.s;
}

std::vector<float> Key() {
    // Three bell strikes climbing (inharmonic partials make them metallic).
    Track t(0.46);
    const int notes[] = {88, 92, 95};
    for (int i = 0; i < 3; ++i) {
        const double f = Note(notes[i]);
        const double at = 0.06 * i;
        AddTone(t, {.at = at, .dur = 0.3, .freq = f, .amp = 0.4f, .attack = 0.001f, .decay = 0.12f, .release = 0.05f});
        // 2.76 and 5.4 are not whole multiples of the strike note, hence the bell character. The
        // higher the partial, the quieter and shorter it is.
        AddTone(t, {.at = at, .dur = 0.2, .freq = f * 2.76, .amp = 0.15f, .attack = 0.001f, .decay = 0.05f});
        AddTone(t, {.at = at, .dur = 0.1, .freq = f * 5.4, .amp = 0.06f, .attack = 0.001f, .decay = 0.03f});
    }
    return t.s;
}

std::vector<float> Jump() {
    Track t(0.24);
    AddTone(t, {.dur = 0.23,
                .freq = 280,
                .freqEnd = 900,
                .amp = 0.6f,
                .attack = 0.004f,
                .decay = 0.12f,
                .release = 0.04f,
                .wave = Wave::Triangle});
    // Starts and ends an octave above the triangle, to brighten the rise.
    AddTone(
        t,
        {.dur = 0.2, .freq = 560, .freqEnd = 1800, .amp = 0.15f, .attack = 0.004f, .decay = 0.08f, .release = 0.04f});
    AddHiss(t, {.dur = 0.2, .amp = 0.1f, .swell = true, .cutoff = 3000, .q = 1.5f, .seed = 11});
    return t.s;
}

std::vector<float> Roll() {
    // A swoosh that falls: band of noise sweeping down.
    Track t(0.36);
    AddHiss(t, {.dur = 0.35, .amp = 0.9f, .swell = true, .cutoff = 2600, .cutoffEnd = 350, .q = 1.2f, .seed = 21});
    // A low, quieter layer under the sweep that gives it some body.
    AddHiss(t, {.dur = 0.3, .amp = 0.3f, .swell = true, .filter = Filter::Low, .cutoff = 500, .seed = 22});
    return t.s;
}

// The counterpart of Roll: the band of noise sweeps up, from 700 to 2400 Hz, where Roll sweeps
// down.
std::vector<float> LaneChange() {
    Track t(0.2);
    AddHiss(t, {.dur = 0.2, .amp = 0.9f, .swell = true, .cutoff = 700, .cutoffEnd = 2400, .q = 1.5f, .seed = 31});
    return t.s;
}

std::vector<float> Land() {
    Track t(0.18);
    // The fast fall in pitch together with the short decay makes a thump and not a note.
    AddTone(t, {.dur = 0.17, .freq = 150, .freqEnd = 50, .amp = 0.8f, .attack = 0.001f, .decay = 0.05f});
    AddHiss(
        t,
        {.dur = 0.08, .amp = 0.4f, .attack = 0.001f, .decay = 0.02f, .filter = Filter::Low, .cutoff = 900, .seed = 41});
    return t.s;
}

std::vector<float> Crash() {
    Track t(0.9);
    // The main burst: its low-pass closes from 7000 to 250 Hz, so it starts sharp and ends as a
    // rumble.
    AddHiss(t, {.dur = 0.85,
                .amp = 1.0f,
                .attack = 0.001f,
                .decay = 0.2f,
                .filter = Filter::Low,
                .cutoff = 7000,
                .cutoffEnd = 250,
                .q = 0.8f,
                .seed = 51});
    AddTone(t, {.dur = 0.6, .freq = 95, .freqEnd = 35, .amp = 0.8f, .attack = 0.001f, .decay = 0.2f});
    // A clang of bent metal.
    const double partials[] = {523, 1187, 1873, 2750};
    const float amps[] = {0.25f, 0.18f, 0.12f, 0.08f}, decays[] = {0.3f, 0.25f, 0.18f, 0.12f};
    // The partials are unrelated in pitch, and the higher ones are quieter and die sooner.
    for (int i = 0; i < 4; ++i)
        AddTone(t, {.at = 0.005,
                    .dur = 0.8,
                    .freq = partials[i],
                    .amp = amps[i],
                    .attack = 0.001f,
                    .decay = decays[i],
                    .release = 0.1f});
    // Debris settling.
    Noise r(52);
    // Six short ticks at random places. The two draws are made in field order, first the time and
    // then the cut-off, so extra draws in between would change the whole pattern. The latest tick
    // ends at 0.65 s, well inside the track.
    for (int i = 0; i < 6; ++i)
        AddHiss(t, {.at = r.Uniform(0.15f, 0.6f),
                    .dur = 0.05,
                    .amp = 0.15f,
                    .attack = 0.0005f,
                    .decay = 0.01f,
                    .cutoff = r.Uniform(2000, 5000),
                    .q = 2,
                    .seed = 53u + static_cast<uint32_t>(i)});
    return t.s;
}

std::vector<float> Stumble() {
    Track t(0.36);
    AddTone(t, {.dur = 0.2, .freq = 190, .freqEnd = 70, .amp = 0.8f, .attack = 0.001f, .decay = 0.06f});
    AddHiss(t, {.dur = 0.15, .amp = 0.35f, .attack = 0.001f, .decay = 0.05f, .cutoff = 1400, .q = 0.9f, .seed = 61});
    // A wavering, falling tone laid over the thump.
    AddTone(t, {.at = 0.05,
                .dur = 0.3,
                .freq = 330,
                .freqEnd = 250,
                .amp = 0.2f,
                .attack = 0.01f,
                .decay = 0.1f,
                .release = 0.05f,
                .wave = Wave::Triangle,
                .vibHz = 9,
                .vibDepth = 0.04f});
    return t.s;
}

std::vector<float> PowerUp() {
    Track t(0.6);
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        // The notes start 55 ms apart but last 300 ms, so they ring together as a chord. The
        // low-pass takes the edge off the square wave.
        AddTone(t, {.at = 0.055 * i,
                    .dur = 0.3,
                    .freq = Note(notes[i]),
                    .amp = 0.25f,
                    .attack = 0.002f,
                    .decay = 0.14f,
                    .release = 0.05f,
                    .wave = Wave::Square,
                    .lowpass = 5000});
        // A soft sine an octave above each note, gone in half the time.
        AddTone(
            t,
            {.at = 0.055 * i, .dur = 0.15, .freq = 2 * Note(notes[i]), .amp = 0.08f, .attack = 0.002f, .decay = 0.06f});
    }
    return t.s;
}

std::vector<float> HoverboardOn() {
    Track t(0.7);
    // Climbs one octave, from note 55 to 67; the tone after it makes the same climb two octaves
    // higher.
    AddTone(t, {.dur = 0.68,
                .freq = Note(55),
                .freqEnd = Note(67),
                .amp = 0.45f,
                .attack = 0.05f,
                .decay = 0.4f,
                .release = 0.1f,
                .wave = Wave::Saw,
                .lowpass = 1800,
                .detune = 0.006f});
    AddTone(t, {.at = 0.05,
                .dur = 0.6,
                .freq = Note(79),
                .freqEnd = Note(91),
                .amp = 0.12f,
                .attack = 0.1f,
                .decay = 0.25f,
                .release = 0.1f});
    AddHiss(t, {.dur = 0.6, .amp = 0.1f, .swell = true, .cutoff = 4000, .q = 1.2f, .seed = 71});
    return t.s;
}

std::vector<float> JetpackLoop() {
    // The loop is one second long; the tenth of a second added below is the overhang that FoldLoop
    // consumes.
    const size_t n = Samples(1.0);
    Track t(n + Samples(0.1), false);
    // Taken back from the sample count, so that every layer fills the buffer to its end. The
    // attacks and the 1 ms releases fall where the cross-fade weight is close to 0, which keeps
    // them out of the loop.
    const double len = static_cast<double>(t.s.size()) / kRate;
    AddHiss(t, {.dur = len, .amp = 0.7f, .release = 0.001f, .filter = Filter::Low, .cutoff = 900, .seed = 81});
    AddHiss(t, {.dur = len, .amp = 0.25f, .release = 0.001f, .cutoff = 2500, .q = 0.7f, .seed = 82});
    AddTone(t, {.dur = len, .freq = 55, .amp = 0.3f, .release = 0.001f, .wave = Wave::Saw, .lowpass = 300});
    // The flame flutters, 12 times a second.
    for (size_t i = 0; i < t.s.size(); ++i)
        t.s[i] *= 1 + 0.15f * Sine().At(Wrap01(12.0 * static_cast<double>(i) / kRate));
    // Twelve whole flutters fit into the second, so the overhang is at the same point of the
    // flutter as the start it is blended with.
    return FoldLoop(std::move(t.s), n);
}

std::vector<float> MagnetLoop() {
    const size_t n = Samples(1.0);
    Track t(n + Samples(0.1), false);
    const double len = static_cast<double>(t.s.size()) / kRate;
    // 110 and 220 Hz complete whole cycles in one second, so the overhang lines up with the start
    // of the loop.
    AddTone(t, {.dur = len, .freq = 110, .amp = 0.3f, .release = 0.001f, .bright = 0.3f});
    AddTone(t, {.dur = len, .freq = 220, .amp = 0.15f, .release = 0.001f});
    AddTone(t, {.dur = len,
                .freq = 880,
                .amp = 0.08f,
                .release = 0.001f,
                .wave = Wave::Triangle,
                .vibHz = 6,
                .vibDepth = 0.01f});
    for (size_t i = 0; i < t.s.size(); ++i)
        t.s[i] *= 1 + 0.3f * Sine().At(Wrap01(6.0 * static_cast<double>(i) / kRate));
    // The pulse applied above runs six whole times a second, so it too is in step across the join.
    return FoldLoop(std::move(t.s), n);
}

std::vector<float> Click() {
    Track t(0.06);
    AddTone(
        t,
        {.dur = 0.05, .freq = 1800, .freqEnd = 1200, .amp = 0.6f, .attack = 0.0005f, .decay = 0.012f, .bright = 0.5f});
    // A burst of 10 ms above 3000 Hz, the tick at the front of the click.
    AddHiss(t, {.dur = 0.01,
                .amp = 0.3f,
                .attack = 0.0002f,
                .decay = 0.002f,
                .filter = Filter::High,
                .cutoff = 3000,
                .seed = 91});
    return t.s;
}

// Decay and release scale with the length, so a short and a long beep have the same shape. The
// extra 10 ms leaves a little silence after the tone.
std::vector<float> Beep(double freq, double dur) {
    Track t(dur + 0.01);
    AddTone(t, {.dur = dur,
                .freq = freq,
                .amp = 0.5f,
                .attack = 0.003f,
                .decay = static_cast<float>(dur),
                .release = static_cast<float>(dur * 0.25),
                .wave = Wave::Square,
                .lowpass = 3500});
    return t.s;
}

// Each blast takes up each + gap seconds, the last one included: two blasts of 0.18 with gaps of
// 0.06 start at 0 and 0.24 in a track of 0.48 s.
std::vector<float> WhistleBlasts(int blasts, double each, double gap) {
    // The chaser's police whistle: a high tone with the fast warble of the pea.
    Track t(blasts * (each + gap));
    for (int b = 0; b < blasts; ++b) {
        const double at = b * (each + gap);
        // A depth of 0.05 swings the pitch between 2660 and 2940 Hz, 28 times a second.
        AddTone(t, {.at = at,
                    .dur = each,
                    .freq = 2800,
                    .amp = 0.6f,
                    .attack = 0.02f,
                    .release = 0.06f,
                    .vibHz = 28,
                    .vibDepth = 0.05f});
        // A narrow band of noise centred on the pitch of the whistle adds breath; each blast gets
        // its own seed.
        AddHiss(t, {.at = at,
                    .dur = each,
                    .amp = 0.25f,
                    .attack = 0.02f,
                    .release = 0.06f,
                    .cutoff = 2800,
                    .q = 4,
                    .seed = 101u + static_cast<uint32_t>(b)});
    }
    return t.s;
}

std::vector<float> Shout() {
    // "Hey!": a breathy onset, then a falling voice through two vowel formants.
    Track voice(0.45);
    // Only the raw voice: a saw, rich in harmonics for the two filters to pick from. It does not
    // reach the result unfiltered.
    AddTone(voice, {.at = 0.04,
                    .dur = 0.38,
                    .freq = 210,
                    .freqEnd = 150,
                    .amp = 1.0f,
                    .attack = 0.03f,
                    .decay = 0.3f,
                    .release = 0.08f,
                    .wave = Wave::Saw});
    const std::vector<float> f1 = Filtered(voice.s, Filter::Band, 600, 5);
    const std::vector<float> f2 = Filtered(voice.s, Filter::Band, 1850, 6);
    Track t(0.45);
    // Both tracks are 0.45 s long, so f1, f2 and t have the same number of samples.
    for (size_t i = 0; i < t.s.size(); ++i) t.s[i] = f1[i] + 0.6f * f2[i];
    AddHiss(t, {.dur = 0.08, .amp = 0.25f, .attack = 0.01f, .decay = 0.04f, .cutoff = 1500, .q = 0.8f, .seed = 111});
    return t.s;
}

std::vector<float> Horn() {
    // A car horn: two square tones a major third apart.
    Track t(0.8);
    for (double f : {370.0, 466.0})
        AddTone(t, {.dur = 0.78,
                    .freq = f,
                    .amp = 0.35f,
                    .attack = 0.01f,
                    .release = 0.06f,
                    .wave = Wave::Square,
                    .vibHz = 5,
                    .vibDepth = 0.003f,
                    .lowpass = 2200});
    return t.s;
}

std::vector<float> Trampoline() {
    Track t(0.5);
    // The strong, fast vibrato over the rising glide is the wobble of the spring.
    AddTone(t, {.dur = 0.48,
                .freq = 160,
                .freqEnd = 520,
                .amp = 0.7f,
                .attack = 0.002f,
                .decay = 0.2f,
                .release = 0.05f,
                .bright = 0.3f,
                .vibHz = 22,
                .vibDepth = 0.08f});
    return t.s;
}

std::vector<float> CableRide() {
    Track t(0.7);
    // The noise band climbs together with the saw below, so both speed up as one.
    AddHiss(t, {.dur = 0.7, .amp = 0.6f, .swell = true, .cutoff = 1200, .cutoffEnd = 3500, .q = 2, .seed = 121});
    AddTone(t, {.dur = 0.7,
                .freq = 600,
                .freqEnd = 1400,
                .amp = 0.15f,
                .attack = 0.2f,
                .release = 0.3f,
                .wave = Wave::Saw,
                .lowpass = 2500});
    return t.s;
}

std::vector<float> SecondChance() {
    Track t(0.95);
    const int notes[] = {72, 76, 79, 84, 88};
    // The notes start 70 ms apart and last 650 ms, so they build up into a chord. The last one
    // ends at 0.28 + 0.65 = 0.93 s, just inside the track.
    for (int i = 0; i < 5; ++i)
        AddTone(t, {.at = 0.07 * i,
                    .dur = 0.65,
                    .freq = Note(notes[i]),
                    .amp = 0.3f,
                    .attack = 0.004f,
                    .decay = 0.35f,
                    .release = 0.1f,
                    .bright = 0.3f,
                    .detune = 0.004f});
    AddHiss(t, {.dur = 0.9, .amp = 0.06f, .swell = true, .filter = Filter::High, .cutoff = 6000, .seed = 131});
    return t.s;
}

std::vector<float> BoardCrash() {
    Track t(0.5);
    AddTone(t, {.dur = 0.3, .freq = 160, .freqEnd = 60, .amp = 0.7f, .attack = 0.001f, .decay = 0.07f});
    AddHiss(t, {.dur = 0.4,
                .amp = 0.8f,
                .attack = 0.001f,
                .decay = 0.08f,
                .filter = Filter::Low,
                .cutoff = 3500,
                .cutoffEnd = 400,
                .seed = 141});
    AddTone(t, {.dur = 0.3,
                .freq = 220,
                .freqEnd = 110,
                .amp = 0.2f,
                .attack = 0.001f,
                .decay = 0.1f,
                .wave = Wave::Square,
                .lowpass = 1500});
    return t.s;
}

std::vector<float> BrokenGlass() {
    Track t(0.9);
    AddHiss(t, {.dur = 0.5,
                .amp = 0.7f,
                .attack = 0.0005f,
                .decay = 0.08f,
                .filter = Filter::High,
                .cutoff = 4500,
                .seed = 151});
    Noise r(152);
    for (int i = 0; i < 14; ++i) {
        // Drawn before the tone, whose own draws then follow in field order: time, pitch, level.
        // Moving this line would change every shard.
        const float decay = r.Uniform(0.03f, 0.09f);
        AddTone(t, {.at = r.Uniform(0.0f, 0.5f),
                    .dur = 0.35,
                    .freq = r.Uniform(3000, 7000),
                    .amp = r.Uniform(0.1f, 0.25f),
                    .attack = 0.0005f,
                    .decay = decay});
    }
    return t.s;
}

std::vector<float> OpenBox() {
    Track t(0.72);
    AddHiss(t, {.dur = 0.2, .amp = 0.4f, .swell = true, .cutoff = 600, .cutoffEnd = 2500, .q = 1.2f, .seed = 161});
    const int notes[] = {79, 84, 88, 91};
    // The notes come in as the swell of noise passes its peak; the last one ends at 0.12 + 0.18 +
    // 0.4 = 0.7 s.
    for (int i = 0; i < 4; ++i)
        AddTone(t, {.at = 0.12 + 0.06 * i,
                    .dur = 0.4,
                    .freq = Note(notes[i]),
                    .amp = 0.3f,
                    .attack = 0.002f,
                    .decay = 0.18f,
                    .release = 0.05f,
                    .bright = 0.5f});
    return t.s;
}

std::vector<float> BonusBox() {
    Track t(0.55);
    // A short chord that leads into the longer one at 0.12 s; it still sounds for 80 ms when that
    // one enters.
    for (int n : {79, 83, 86})
        AddTone(t, {.dur = 0.2,
                    .freq = Note(n),
                    .amp = 0.15f,
                    .attack = 0.002f,
                    .decay = 0.12f,
                    .release = 0.03f,
                    .wave = Wave::Square,
                    .lowpass = 4000});
    for (int n : {84, 88, 91})
        AddTone(t, {.at = 0.12,
                    .dur = 0.42,
                    .freq = Note(n),
                    .amp = 0.15f,
                    .attack = 0.002f,
                    .decay = 0.2f,
                    .release = 0.08f,
                    .wave = Wave::Square,
                    .lowpass = 4000});
    return t.s;
}

std::vector<float> Surprise() {
    // A slide whistle falling: the runner's "oh no" as a run starts.
    Track t(0.55);
    AddTone(t, {.dur = 0.5,
                .freq = 1100,
                .freqEnd = 480,
                .amp = 0.6f,
                .attack = 0.01f,
                .decay = 0.35f,
                .release = 0.06f,
                .bright = 0.2f,
                .vibHz = 7,
                .vibDepth = 0.03f});
    return t.s;
}

std::vector<float> ShowMessage() {
    Track t(0.22);
    // Glides up exactly one octave, from 520 to 1040 Hz.
    AddTone(t, {.dur = 0.2,
                .freq = 520,
                .freqEnd = 1040,
                .amp = 0.5f,
                .attack = 0.003f,
                .decay = 0.06f,
                .release = 0.03f,
                .bright = 0.3f});
    return t.s;
}

std::vector<float> Fanfare() {
    Track t(0.66);
    const int notes[] = {72, 76, 79};
    // Three quick steps, 80 ms apart, that lead up to the held top note at 0.24 s.
    for (int i = 0; i < 3; ++i)
        AddTone(t, {.at = 0.08 * i,
                    .dur = 0.12,
                    .freq = Note(notes[i]),
                    .amp = 0.25f,
                    .attack = 0.002f,
                    .decay = 0.2f,
                    .release = 0.02f,
                    .wave = Wave::Square,
                    .lowpass = 3500});
    AddTone(t, {.at = 0.24,
                .dur = 0.4,
                .freq = Note(84),
                .amp = 0.3f,
                .attack = 0.002f,
                .decay = 0.25f,
                .release = 0.1f,
                .wave = Wave::Square,
                .lowpass = 3500});
    return t.s;
}

std::vector<float> TapPlay() {
    Track t(0.3);
    AddTone(t, {.dur = 0.1, .freq = Note(84), .amp = 0.5f, .attack = 0.001f, .decay = 0.08f, .bright = 0.6f});
    // Seven semitones above the first note, a rising fifth, and held longer.
    AddTone(t, {.at = 0.06,
                .dur = 0.24,
                .freq = Note(91),
                .amp = 0.6f,
                .attack = 0.001f,
                .decay = 0.12f,
                .release = 0.05f,
                .bright = 0.6f});
    return t.s;
}

// ------------------------------------------------------------ music

// Bars are whole numbers of samples (the tempo is rounded to fit), and
// every note is mixed into a wrapping track, so tails that ring past the
// end sound over the start: the bed loops as if it never began. A drum hit
// or note that repeats is rendered once and stamped at each place it plays.
struct Bed {
    Track t;
    // Derived from the rounded sample count and not from the tempo, so that beats times this value
    // is the length of the track.
    double beat;  // seconds
    // The beat is rounded first and then multiplied. At 48000 samples a second, 140 beats a minute
    // would give 20571.43 samples, rounded to 20571, and 16 beats make 329136.
    Bed(int bpm, int beats)
        : t(static_cast<size_t>(beats) * Samples(60.0 / bpm), true), beat(Samples(60.0 / bpm) / double(kRate)) {}
    // Adds a rendered note at a time in seconds. The track wraps, so a note near the end carries
    // on over the start.
    void Stamp(double at, const std::vector<float>& note) {
        Track::Writer out(t, static_cast<long long>(Samples(at)));
        for (float x : note) out.Put(x);
    }
};

// Renders a layer alone into a buffer of its own, ready for Stamp. Leave at at 0, or the note
// begins with silence.
std::vector<float> Render(const Tone& p) {
    Track t(p.at + p.dur);
    AddTone(t, p);
    return t.s;
}
std::vector<float> Render(const Hiss& p) {
    Track t(p.at + p.dur);
    AddHiss(t, p);
    return t.s;
}

std::vector<float> MenuMusic() {
    // Easy-going: C Am F G, two beats each, soft pad, plucked arpeggio, bass.
    Bed b(100, 8);
    // MIDI notes, root first: the bass is taken from the first entry of each row.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const std::vector<float> shaker = Render(Hiss{.dur = 0.06,
                                                  .amp = 0.05f,
                                                  .attack = 0.002f,
                                                  .decay = 0.02f,
                                                  .filter = Filter::High,
                                                  .cutoff = 6000,
                                                  .seed = 200});
    for (int c = 0; c < 4; ++c) {
        const double at = c * 2 * b.beat;
        // The pad lasts 0.2 s beyond its two beats, so its release overlaps the attack of the next
        // chord; the last chord wraps around into the first.
        for (int n : chords[c])
            AddTone(b.t, {.at = at,
                          .dur = 2 * b.beat + 0.2,
                          .freq = Note(n),
                          .amp = 0.08f,
                          .attack = 0.15f,
                          .release = 0.35f,
                          .wave = Wave::Triangle,
                          .detune = 0.003f});
        // The root two octaves down, rendered once per chord and played on both beats.
        const std::vector<float> bass = Render(Tone{.dur = b.beat,
                                                    .freq = Note(chords[c][0] - 24),
                                                    .amp = 0.25f,
                                                    .attack = 0.005f,
                                                    .decay = 0.35f,
                                                    .release = 0.1f,
                                                    .bright = 0.4f});
        for (int k = 0; k < 2; ++k) b.Stamp(at + k * b.beat, bass);
        // Up and back down an octave above the chord: for C that is 72, 76, 79, 76.
        const int arp[4] = {chords[c][0] + 12, chords[c][1] + 12, chords[c][2] + 12, chords[c][1] + 12};
        for (int k = 0; k < 4; ++k)
            AddTone(b.t, {.at = at + k * b.beat / 2,
                          .dur = 0.45,
                          .freq = Note(arp[k]),
                          .amp = 0.12f,
                          .attack = 0.003f,
                          .decay = 0.18f,
                          .release = 0.1f,
                          .wave = Wave::Triangle});
        // Falls halfway between the arpeggio notes: those come at 0, 0.5, 1 and 1.5 beats, the
        // shaker at 0.25, 0.75, 1.25 and 1.75.
        for (int k = 0; k < 4; ++k) b.Stamp(at + (k + 0.5) * b.beat / 2, shaker);
    }
    // No fades as for effects: they would leave a dip each time the bed comes round.
    RemoveMean(b.t.s);
    return b.t.s;
}

std::vector<float> RunMusic() {
    // Driving: Am F C G, a bar each, kick on every beat, clap on 2 and 4,
    // off-beat hats, eighth-note bass and a sixteenth-note arpeggio.
    Bed b(140, 16);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const std::vector<float> kick = Render(
        Tone{.dur = 0.22, .freq = 150, .freqEnd = 45, .amp = 0.8f, .attack = 0.001f, .decay = 0.09f, .release = 0.02f});
    // Not const, because the body below is mixed into it.
    std::vector<float> clap = Render(
        Hiss{.dur = 0.18, .amp = 0.45f, .attack = 0.001f, .decay = 0.05f, .cutoff = 1800, .q = 0.8f, .seed = 300});
    {
        const std::vector<float> body =
            Render(Tone{.dur = 0.1, .freq = 200, .amp = 0.2f, .attack = 0.001f, .decay = 0.04f});
        // Runs over the shorter buffer: the body has 0.1 s, the clap 0.18 s.
        for (size_t i = 0; i < body.size(); ++i) clap[i] += body[i];
    }
    const std::vector<float> hat = Render(Hiss{.dur = 0.05,
                                               .amp = 0.12f,
                                               .attack = 0.001f,
                                               .decay = 0.015f,
                                               .filter = Filter::High,
                                               .cutoff = 7000,
                                               .seed = 400});
    for (int bar = 0; bar < 4; ++bar) {
        const int(&ch)[3] = chords[bar];
        // The notes change with the chord, so these are rendered once per bar and stamped on each
        // of its four beats; the drums above serve all bars.
        std::vector<float> bass[2], arp[4];
        for (int k = 0; k < 2; ++k)
            bass[k] = Render(Tone{.dur = b.beat / 2,
                                  .freq = Note(ch[0] - 24 + 12 * k),
                                  .amp = 0.22f,
                                  .attack = 0.003f,
                                  .decay = 0.12f,
                                  .release = 0.03f,
                                  .wave = Wave::Saw,
                                  .lowpass = 900});
        // The last note is the third two octaves up, so each group ends with a leap: 69, 72, 76,
        // 84 in the first bar.
        const int arpNotes[4] = {ch[0] + 12, ch[1] + 12, ch[2] + 12, ch[1] + 24};
        for (int k = 0; k < 4; ++k)
            arp[k] = Render(Tone{.dur = 0.12,
                                 .freq = Note(arpNotes[k]),
                                 .amp = 0.07f,
                                 .attack = 0.002f,
                                 .decay = 0.06f,
                                 .release = 0.03f,
                                 .wave = Wave::Square,
                                 .lowpass = 3000});
        for (int n : ch)
            AddTone(b.t, {.at = bar * 4 * b.beat,
                          .dur = 4 * b.beat + 0.1,
                          .freq = Note(n),
                          .amp = 0.05f,
                          .attack = 0.08f,
                          .release = 0.2f,
                          .wave = Wave::Triangle,
                          .detune = 0.004f});
        for (int q = 0; q < 4; ++q) {
            const int beat = bar * 4 + q;
            const double at = beat * b.beat;
            b.Stamp(at, kick);
            // Beats count from 0, so the odd ones are the second and fourth of each bar.
            if (beat % 2 == 1) b.Stamp(at, clap);
            b.Stamp(at + b.beat / 2, hat);
            // Two eighths per beat, the root and then its octave.
            for (int k = 0; k < 2; ++k) b.Stamp(at + k * b.beat / 2, bass[k]);
            for (int k = 0; k < 4; ++k) b.Stamp(at + k * b.beat / 4, arp[k]);
        }
    }
    RemoveMean(b.t.s);
    return b.t.s;
}

std::vector<float> BonusRoadMusic() {
    // Bright and bouncy for the road in the sky: C F G C in a major key at a
    // quicker tempo, glockenspiel sixteenths over a skipping bass, a light
    // kick on every beat and a shaker between.
    Bed b(150, 16);
    const int chords[4][3] = {{60, 64, 67}, {65, 69, 72}, {67, 71, 74}, {60, 64, 67}};
    const std::vector<float> kick = Render(Tone{
        .dur = 0.16, .freq = 130, .freqEnd = 50, .amp = 0.55f, .attack = 0.001f, .decay = 0.07f, .release = 0.02f});
    const std::vector<float> shaker = Render(Hiss{.dur = 0.05,
                                                  .amp = 0.08f,
                                                  .attack = 0.002f,
                                                  .decay = 0.015f,
                                                  .filter = Filter::High,
                                                  .cutoff = 6500,
                                                  .seed = 500});
    for (int bar = 0; bar < 4; ++bar) {
        const int(&ch)[3] = chords[bar];
        const std::vector<float> bass[2] = {Render(Tone{.dur = b.beat * 0.45,
                                                        .freq = Note(ch[0] - 24),
                                                        .amp = 0.22f,
                                                        .attack = 0.003f,
                                                        .decay = 0.1f,
                                                        .release = 0.03f,
                                                        .wave = Wave::Triangle}),
                                            Render(Tone{.dur = b.beat * 0.45,
                                                        .freq = Note(ch[2] - 24),
                                                        .amp = 0.18f,
                                                        .attack = 0.003f,
                                                        .decay = 0.1f,
                                                        .release = 0.03f,
                                                        .wave = Wave::Triangle})};
        // Up the chord and back, an octave and two above.
        const int bells[8] = {ch[0] + 12, ch[1] + 12, ch[2] + 12, ch[0] + 24,
                              ch[2] + 12, ch[1] + 12, ch[0] + 24, ch[1] + 24};
        for (int n : ch)
            AddTone(b.t, {.at = bar * 4 * b.beat,
                          .dur = 4 * b.beat + 0.1,
                          .freq = Note(n),
                          .amp = 0.045f,
                          .attack = 0.06f,
                          .release = 0.2f,
                          .wave = Wave::Triangle,
                          .detune = 0.005f});
        for (int q = 0; q < 4; ++q) {
            const int beat = bar * 4 + q;
            const double at = beat * b.beat;
            b.Stamp(at, kick);
            b.Stamp(at + b.beat / 2, shaker);
            b.Stamp(at, bass[0]);
            b.Stamp(at + b.beat / 2, bass[1]);
            for (int k = 0; k < 2; ++k)
                AddTone(b.t, {.at = at + k * b.beat / 2,
                              .dur = 0.3,
                              .freq = Note(bells[(q * 2 + k) % 8]),
                              .amp = 0.09f,
                              .attack = 0.002f,
                              .decay = 0.12f,
                              .release = 0.08f,
                              .wave = Wave::Triangle});
        }
    }
    RemoveMean(b.t.s);
    return b.t.s;
}

// ------------------------------------------------------------ the runners' calls

// Each runner's own call, heard when the player looks at them on the
// characters page: a short motif in that runner's voice (pitch, timbre and
// rhythm of their own), so the seven are told apart by ear.
struct CallNote {
    double at, dur;
    int note;
};
std::vector<float> Call(std::initializer_list<CallNote> notes, Wave wave, float lowpass, float vibHz, float detune,
                        float bright, double length) {
    Track t(length);
    for (const CallNote& n : notes)
        AddTone(t, {.at = n.at,
                    .dur = n.dur,
                    .freq = Note(n.note),
                    .amp = 0.5f,
                    .attack = 0.004f,
                    .decay = static_cast<float>(n.dur * 0.6),
                    .release = 0.04f,
                    .wave = wave,
                    .bright = bright,
                    .vibHz = vibHz,
                    .vibDepth = vibHz > 0 ? 0.012f : 0.0f,
                    .lowpass = lowpass,
                    .detune = detune});
    return t.s;
}
// Tarvo: a bright, cheerful major arpeggio.
std::vector<float> CallTarvo() {
    return Call({{0, 0.1, 72}, {0.08, 0.1, 76}, {0.16, 0.22, 79}}, Wave::Sine, 0, 0, 0, 0.5f, 0.42);
}
// Mira: a quick high trill that lifts.
std::vector<float> CallMira() {
    return Call({{0, 0.07, 84}, {0.06, 0.07, 86}, {0.12, 0.07, 84}, {0.18, 0.2, 91}}, Wave::Triangle, 0, 0, 0, 0, 0.42);
}
// Bolt: a low, buzzing two-step bounce.
std::vector<float> CallBolt() { return Call({{0, 0.14, 45}, {0.16, 0.24, 52}}, Wave::Saw, 1400, 0, 0.01f, 0, 0.44); }
// Akio: clean pentatonic plucks.
std::vector<float> CallAkio() {
    return Call({{0, 0.12, 69}, {0.1, 0.12, 72}, {0.2, 0.12, 74}, {0.3, 0.16, 81}}, Wave::Triangle, 3000, 0, 0, 0, 0.5);
}
// Runubis: a slow, wavering minor call.
std::vector<float> CallRunubis() { return Call({{0, 0.22, 62}, {0.2, 0.3, 65}}, Wave::Sine, 0, 6, 0, 0.3f, 0.54); }
// Rock Star: a fat power chord struck twice.
std::vector<float> CallRockStar() {
    return Call({{0, 0.12, 52}, {0, 0.12, 59}, {0.15, 0.3, 52}, {0.15, 0.3, 59}, {0.15, 0.3, 64}}, Wave::Square, 2200,
                0, 0.008f, 0, 0.48);
}
// Kelvin: a funky off-beat bass hop.
std::vector<float> CallKelvin() {
    return Call({{0, 0.08, 48}, {0.12, 0.08, 55}, {0.2, 0.08, 58}, {0.3, 0.18, 60}}, Wave::Square, 900, 0, 0, 0, 0.5);
}

// ------------------------------------------------------------ the registry

enum class Kind { Effect, Loop, Music };

// Ties a name to the function that renders its raw samples. A plain function pointer is enough,
// since the lambdas in the table capture nothing.
struct Recipe {
    std::string_view name;
    std::vector<float> (*build)();
    // Decides how Build finishes the samples and what IsLoop answers.
    Kind kind;
};

const Recipe kRecipes[] = {
    {"EatCoin", Coin, Kind::Effect},
    {"EatKey", Key, Kind::Effect},
    {"EatItem", PowerUp, Kind::Effect},
    {"SwipeUp", Jump, Kind::Effect},
    {"SwipeDown", Roll, Kind::Effect},
    {"SwipeMove", LaneChange, Kind::Effect},
    {"Land", Land, Kind::Effect},
    {"ColliderDie", Crash, Kind::Effect},
    {"Collider", Stumble, Kind::Effect},
    {"UpSkis", HoverboardOn, Kind::Effect},
    {"ParColSkis", BoardCrash, Kind::Effect},
    {"Trapoline", Trampoline, Kind::Effect},
    {"Cable", CableRide, Kind::Effect},
    {"ParReborn", SecondChance, Kind::Effect},
    {"BrokenGlass", BrokenGlass, Kind::Effect},
    {"Button", Click, Kind::Effect},
    {"TapPlay", TapPlay, Kind::Effect},
    {"CountBeep", [] { return Beep(880, 0.15); }, Kind::Effect},
    {"CountGo", [] { return Beep(1760, 0.38); }, Kind::Effect},
    {"PoStart", [] { return WhistleBlasts(1, 0.7, 0.04); }, Kind::Effect},
    {"PoNear", [] { return WhistleBlasts(2, 0.18, 0.06); }, Kind::Effect},
    {"PoFar", Shout, Kind::Effect},
    {"Horn", Horn, Kind::Effect},
    {"OpenBox", OpenBox, Kind::Effect},
    {"EatBonusBox", BonusBox, Kind::Effect},
    {"Surprise", Surprise, Kind::Effect},
    {"ShowMessage", ShowMessage, Kind::Effect},
    {"BonusText", Fanfare, Kind::Effect},
    {"Hero001", CallTarvo, Kind::Effect},
    {"Hero002", CallMira, Kind::Effect},
    {"Hero003", CallBolt, Kind::Effect},
    {"Hero004", CallAkio, Kind::Effect},
    {"Hero005", CallRunubis, Kind::Effect},
    {"Hero006", CallRockStar, Kind::Effect},
    {"Hero007", CallKelvin, Kind::Effect},
    {"Rocket", JetpackLoop, Kind::Loop},
    {"Magnet", MagnetLoop, Kind::Loop},
    {"MusicMenu", MenuMusic, Kind::Music},
    {"MusicRun", RunMusic, Kind::Music},
    {"RoadBonus", BonusRoadMusic, Kind::Music},
};
constexpr size_t kCount = std::size(kRecipes);

// Built on first use and then kept for the rest of the program, so the span that Names hands out
// stays valid.
const std::array<std::string_view, kCount>& NameList() {
    static const auto names = [] {
        std::array<std::string_view, kCount> a{};
        for (size_t i = 0; i < kCount; ++i) a[i] = kRecipes[i].name;
        return a;
    }();
    return names;
}

// Compares exactly, case included, and gives null for an unknown name. The pointer leads into
// kRecipes itself; Get depends on that to work out the slot.
const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

// Renders and finishes a new clip at each call and knows nothing of the cache.
AudioClipRef Build(const Recipe& r) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(r.name);
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->samples = r.build();
    switch (r.kind) {
        case Kind::Effect:
            FinishEffect(clip->samples);
            break;
        // Loops and music are only scaled. The fades of FinishEffect would put a gap at every
        // repeat, and these recipes have already removed their own offset.
        case Kind::Loop:
            Normalize(clip->samples, GameSounds::kEffectPeak);
            break;
        case Kind::Music:
            Normalize(clip->samples, GameSounds::kMusicPeak);
            break;
    }
    return clip;
}

// One slot per recipe, in table order, empty until Get fills it.
std::array<AudioClipRef, kCount>& Cache() {
    static std::array<AudioClipRef, kCount> cache;
    return cache;
}

}  // namespace

// Renders a clip on its first request and returns the cached one from then on. Nothing here takes
// a lock, so calls must not overlap between threads. The cache keeps its own reference, so a clip
// stays in memory when the caller drops it.
AudioClipRef GameSounds::Get(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    if (!r) {
        // A string_view need not end in a zero byte, so its length is passed along.
        TD_LOG_WARN("sound", "no sound named '%.*s'", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    AudioClipRef& slot = Cache()[static_cast<size_t>(r - kRecipes)];
    if (!slot) slot = Build(*r);
    return slot;
}

// Goes through Get, so clips that are already cached are not rendered again.
void GameSounds::Preload() {
    for (const Recipe& r : kRecipes) Get(r.name);
}

std::span<const std::string_view> GameSounds::Names() { return NameList(); }

// True for music as well as for loops; an unknown name gives false, without a warning.
bool GameSounds::IsLoop(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    return r && r->kind != Kind::Effect;
}

// Bypasses the cache: every call renders a separate clip, with the same samples as the cached one
// because the seeds are fixed. An unknown name gives null and logs nothing.
AudioClipRef GameSounds::Synthesize(std::string_view name) {
    const Recipe* r = FindRecipe(name);
    return r ? Build(*r) : nullptr;
}

}  // namespace td
