#pragma once
// Fuzz harnesses: each takes arbitrary bytes as the contents of one kind of file the game
// reads and runs the game's own loader over them. A harness returns normally for any input
// the loader rejects; a crash, a sanitizer report or a broken round trip is a finding.
// libFuzzer programs call one of these per input (LibFuzzerEntry.cpp), and the corpus
// test replays every file of fuzz/corpus/<harness>/ through the same functions.
#include <cstddef>
#include <cstdint>

namespace rollway::fuzz {

// The player and tutorial save records, loaded the way the game loads them at start.
int SaveRecords(const uint8_t* data, size_t size);
// The preferences file.
int Prefs(const uint8_t* data, size_t size);
// A --script file of touches and keys, parsed and played into the input state.
int Script(const uint8_t* data, size_t size);
// A scene file, loaded as the program loads a scene, then a few frames.
int Scene(const uint8_t* data, size_t size);
// A template file, instanced from a scene.
int Template(const uint8_t* data, size_t size);
// An asset record: the first byte picks which of the game's records the rest replaces;
// then the level that reads it is loaded.
int Asset(const uint8_t* data, size_t size);

}  // namespace rollway::fuzz
