// Plays and stops the sounds of one instance's sound controls.
#pragma once

class PSCore;

class PSSoundManager
{
public:
    explicit PSSoundManager (PSCore& owner) : core (owner) {}

private:
    PSCore& core;
};
