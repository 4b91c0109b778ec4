#pragma once
// What the game records for the program's --report summary: one entry per level played
// (level number, scene, stages entered, result, units, money...). Without --report
// these calls cost almost nothing.
#include <string>

namespace rollway::RunReport {

// Starts a new entry of "levels".
void BeginLevel(int level, int sceneIndex);
// Sets a member of the current level entry; dots nest ("money.start").
void SetLevelInt(const std::string& key, long long value);
void SetLevelString(const std::string& key, const std::string& value);
// Sets a member of the current level entry to null (a value still to come, such as "result").
void SetLevelNull(const std::string& key);
// Appends to an array member of the current level entry ("stages").
void AppendLevelString(const std::string& key, const std::string& value);
void AppendLevelInt(const std::string& key, long long value);
// Sets an array member to an empty array (a list that may stay empty, such as "towers").
void SetLevelEmptyArray(const std::string& key);
// Adds to a counter of the current level entry ("units.spawned").
void AddLevelInt(const std::string& key, long long delta);
// Sets an array member to count zeros (counters by index, such as "skills").
void SetLevelZeros(const std::string& key, int count);
// Adds to element index of an array member, growing it with zeros as needed.
void AddLevelArrayInt(const std::string& key, int index, long long delta);

// Time the autoplay bot spent on its own work in one of its updates: a decision (one
// sample of "bot_ms") or only moving its finger. Either way the program leaves it out of
// the frame's time for frame_ms.max_in_play, which is about the game's own hitches.
void AddBotMs(double milliseconds, bool decided);

}  // namespace rollway::RunReport
