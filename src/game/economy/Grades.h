#pragma once
// Designer ladders and tables of the player's economy, loaded as asset records.
#include <vector>

namespace rollway {

// One step of an upgradeable stat: the stat's value at this grade and the money that buys
// the step from the grade below (grade 0's price is never paid).
struct Grade {
    int Price = 0;
    int Value = 0;

    template <class V> void Reflect(V& v) {
        v("Price", Price);
        v("Value", Value);
        v.Require(Price >= 0, "Price", "a price cannot be negative");
        // Hit points, road length and tower damage of 0 would leave nothing to play for.
        v.Require(Value >= 1, "Value", "a grade's value must be at least 1");
    }
};

// A ladder of grades, grade 0 first.
struct GradesPreset {
    std::vector<Grade> Grades;

    template <class V> void Reflect(V& v) {
        v("Grades", Grades);
        v.Require(!Grades.empty(), "Grades", "a ladder needs at least one grade");
    }
};

// Entry 0: a new player's money. Entry n: the reward for winning level n; later levels use
// the last entry.
struct MoneyRewardGrades {
    std::vector<int> Grades;

    template <class V> void Reflect(V& v) {
        v("Grades", Grades);
        v.Require(!Grades.empty(), "Grades", "the money table needs at least the starting money");
        bool negative = false;
        for (int g : Grades) negative = negative || g < 0;
        v.Require(!negative, "Grades", "money amounts cannot be negative");
    }
};

}  // namespace rollway
