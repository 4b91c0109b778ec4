#pragma once
// Ends a bot's run that got stuck in a level: each level, counted from the moment it
// began (a retried level begins again), may take a fixed allowance of game time. Before
// the first level begins, the allowance runs from the start of the run.
namespace rollway::app {

class AutoplayLevelGuard {
public:
    explicit AutoplayLevelGuard(double allowanceSeconds) : _allowance(allowanceSeconds) {}

    // The allowance starts again at now for this level.
    void LevelBegan(double now, int level) {
        _level = level;
        _levelStart = now;
    }
    bool Expired(double now) const { return now - _levelStart >= _allowance - 1e-9; }

    double Allowance() const { return _allowance; }
    int Level() const { return _level; }  // 0 before the first level began
    double LevelStart() const { return _levelStart; }

private:
    double _allowance;
    int _level = 0;
    double _levelStart = 0.0;
};

}  // namespace rollway::app
