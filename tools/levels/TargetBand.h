#pragma once

/// The difficulty each level is designed for, as a greedy bot's win rate in percent: the first
/// decade teaches and is nearly always won; each later decade is a saw-tooth that opens gently,
/// dips towards 40 % on its ninth level and recovers on its milestone; bonus levels are gifts.
struct TargetBand {
    int low;
    int target;
    int high;

    bool contains(double percent) const { return percent >= low && percent <= high; }
};

TargetBand targetBandOf(int level);

/// The share of the bot's wins that should earn three stars: a half early on, a quarter late.
double threeStarShareOf(int level);
