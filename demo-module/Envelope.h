// An ADSR envelope with exponential segments, shaped like an analog capacitor charging:
// the attack aims past full level and stops at it (a fast start, no flat top), decay and
// release aim a hair past their goal so they end in finite time without a step.
#pragma once

#include <cmath>

// Per-sample coefficients of one ADSR setting, shared by every voice that uses it.
struct EnvelopeShape
{
    double attackCoefficient = 0.0;
    double decayCoefficient = 0.0;
    double releaseCoefficient = 0.0;
    double sustain = 1.0;

    static EnvelopeShape Make (double attack, double decay, double sustainLevel, double release,
                               double sampleRate) noexcept
    {
        // Times are for a full 0-to-1 (or 1-to-0) sweep.
        const double attackSpan = std::log (attackTarget / (attackTarget - 1.0));
        const double fallSpan = std::log ((1.0 + undershoot) / undershoot);
        EnvelopeShape shape;
        shape.attackCoefficient = coefficient (attack / attackSpan, sampleRate);
        shape.decayCoefficient = coefficient (decay / fallSpan, sampleRate);
        shape.releaseCoefficient = coefficient (release / fallSpan, sampleRate);
        shape.sustain = sustainLevel;
        return shape;
    }

    static constexpr double attackTarget = 1.3;
    static constexpr double undershoot = 0.001;

private:
    static double coefficient (double timeConstant, double sampleRate) noexcept
    {
        return std::exp (-1.0 / (timeConstant * sampleRate));
    }
};

class Envelope
{
public:
    // Restarts the attack from the present level, so retriggering never jumps.
    void NoteOn() noexcept { stage = Stage::Attack; }

    void NoteOff() noexcept
    {
        if (stage != Stage::Idle)
        {
            stage = Stage::Release;
            releaseFrom = level;
        }
    }

    // Where a display shows the envelope: segment 0 attack, 1 decay, 2 sustain (a held
    // note rests halfway along it), 3 release, -1 idle; and how far along that segment.
    void GetPosition (double sustain, int& segment, double& fraction) const noexcept
    {
        switch (stage)
        {
            case Stage::Attack:  segment = 0; fraction = level; return;
            case Stage::Decay:
                if (level <= sustain || sustain >= 1.0)
                {
                    segment = 2;
                    fraction = 0.5;
                }
                else
                {
                    segment = 1;
                    fraction = (1.0 - level) / (1.0 - sustain);
                }
                return;
            case Stage::Release: segment = 3; fraction = releaseFrom > 0.0 ? 1.0 - level / releaseFrom : 1.0; return;
            case Stage::Idle:    segment = -1; fraction = 0.0; return;
        }
    }

    void Reset() noexcept
    {
        stage = Stage::Idle;
        level = 0.0;
    }

    bool IsIdle() const noexcept { return stage == Stage::Idle; }
    bool IsReleasing() const noexcept { return stage == Stage::Release; }

    double Next (const EnvelopeShape& shape) noexcept
    {
        switch (stage)
        {
            case Stage::Attack:
                level = EnvelopeShape::attackTarget + (level - EnvelopeShape::attackTarget) * shape.attackCoefficient;
                if (level >= 1.0)
                {
                    level = 1.0;
                    stage = Stage::Decay;
                }
                break;

            case Stage::Decay:
                // Follows the sustain level even when it changes while the note holds.
                level = shape.sustain + (level - shape.sustain) * shape.decayCoefficient;
                if (std::fabs (level - shape.sustain) < 1.0e-6)
                    level = shape.sustain;
                break;

            case Stage::Release:
                level = -EnvelopeShape::undershoot + (level + EnvelopeShape::undershoot) * shape.releaseCoefficient;
                if (level <= 0.0)
                    Reset();
                break;

            case Stage::Idle:
                break;
        }
        return level;
    }

private:
    enum class Stage { Idle, Attack, Decay, Release };

    Stage stage = Stage::Idle;
    double level = 0.0;
    double releaseFrom = 1.0;
};
