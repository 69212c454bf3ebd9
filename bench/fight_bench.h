#pragma once
// The fight benchmark: a play frame of N enemies closing in on a moving player across an arena
// with cover, re-planning on a navigation mesh, checking line of sight and shooting.
namespace bench {

struct FightOptions {
    int n = 20;
    bool raw = false;           // the same work on raw Bullet and raw Detour calls
    int frames = 1000;          // timed steps, after 50 untimed ones
    bool generalCasts = false;  // raw only: the mover on Bullet's general casts alone
};

// Runs it and prints its RESULT line; returns the process exit code.
int runFight(const FightOptions& options);

}  // namespace bench
