#pragma once

/// The count of a completed level's result as the result popup plays it: the level's score
/// counts up, then the bonus of the moves (or seconds) left joins it and the total counts up to
/// the final score, then the stars earned light one by one. A tap ends it at once.
///
///     ResultTally tally(GameData.levelScore, GameData.lastScore, GameData.lastStars);
///     tally.advance(dt);                   // every frame
///     show(tally.score(), tally.total(), tally.isBonusShown(), tally.litStars());
class ResultTally {
public:
    /// `finalScore` below `levelScore` counts as no bonus.
    ResultTally(int levelScore, int finalScore, int stars);

    void advance(float seconds);
    void finish();

    /// The level's score as counted so far.
    int score() const;
    /// The total as counted so far: the level's score until the bonus joins.
    int total() const;
    bool isBonusShown() const;
    int litStars() const;
    bool isFinished() const;

    // The plan, in seconds from the start.
    static constexpr float kScoreStart = 0.4f;
    static constexpr float kScoreSeconds = 0.8f;
    static constexpr float kBonusStart = 1.4f;
    static constexpr float kTotalSeconds = 0.7f;
    static constexpr float kFirstStar = 2.3f;
    static constexpr float kStarSeconds = 0.3f;

private:
    /// How far a count of `seconds` from `start` is, 0 to 1.
    float progress(float start, float seconds) const;

    int levelScore_;
    int finalScore_;
    int stars_;
    float elapsed_ = 0.0f;
};
