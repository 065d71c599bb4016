// How a meter moves towards a new level: in a number of equal steps, one per timer tick,
// landing exactly on the target with the last one.
#pragma once

class MeterGlide
{
public:
    // The level jumps to the target at the next tick.
    void JumpTo (float level)                   { animated = target = level; stepsLeft = 0; }
    void GlideTo (float level, int steps)
    {
        target = level;
        stepsLeft = steps;
        step = (level - animated) / (float) steps;
    }
    // One tick: the level to show.
    float Advance()
    {
        if (stepsLeft <= 0)
            return target;
        --stepsLeft;
        animated = stepsLeft > 0 ? animated + step : target;
        return animated;
    }
    float GetTarget() const                     { return target; }

private:
    float animated = 0.0f;
    float target = 0.0f;
    int stepsLeft = 0;
    float step = 0.0f;
};
