// Reading recordings: a damaged file is refused with one line that names the line of the
// file and what is wrong, so a player's report can be mended or sent again.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/InputReplay.h"

using namespace rollway;
using namespace rollway::input;

namespace {

// A valid first line for the tests to extend with "\n" and event lines. Its frame_step is a
// number, so "dt" lines after it are refused, and its one start file is the name that the last
// check of the damaged-file test rewrites.
const std::string kHeader =
    R"({"rollway_recording":1,"program":"rollway 0.1.0","build_json":"a","content":"b","seed":2,)"
    R"("frame_step":0.0166,"level":null,"headless":true,"start_files":{"prefs.json":"{}"}})";

TEST(InputReplayTest, PlaysEachFramesEventsInTheRecordedOrder) {
    InputReplay replay;
    std::string error;
    // Frame numbers may repeat but not fall, and "end" closes the recording. Three lines share
    // frame 3 to show that they come out in file order.
    ASSERT_TRUE(replay.Parse(kHeader + "\n"
                             R"({"frame":0,"screen":[540,960]})" "\n"
                             R"({"frame":3,"touch":"down","finger":1,"x":10.25,"y":20.5})" "\n"
                             R"({"frame":3,"call":{"type":"T","method":"M"}})" "\n"
                             R"({"frame":3,"key":"space","down":true})" "\n"
                             R"({"end":{"frames":9}})" "\n",
                             error))
        << error;
    EXPECT_EQ(replay.Header().seed, 2u);
    ASSERT_EQ(replay.Header().startFiles.size(), 1u);
    // The 9 comes from the "end" line; the last event is at frame 3.
    EXPECT_EQ(replay.RecordedFrames(), 9);

    InputState input;
    std::string calls;
    auto onCall = [&](const std::string& type, const std::string& method) { calls += type + "." + method; };
    // Feeding frame 2 also delivers what was due earlier: the screen line of frame 0 arrives
    // although frame 0 itself was not fed. The lines of frame 3 stay back.
    replay.Feed(2, input, onCall);
    EXPECT_EQ(input.Width(), 540);
    EXPECT_TRUE(input.Queued().empty());
    replay.Feed(3, input, onCall);
    EXPECT_EQ(calls, "T.M");
    // The call went to the callback and takes no place in the queue, so the three lines of frame 3
    // leave two events, the touch and then the key.
    ASSERT_EQ(input.Queued().size(), 2u);
    EXPECT_EQ(input.Queued()[0].kind, RawEvent::Kind::FingerDown);
    EXPECT_EQ(input.Queued()[0].finger, 1);
    // 10.25 and 20.5 have exact float values, so plain equality is enough.
    EXPECT_EQ(input.Queued()[0].position, Vector2(10.25f, 20.5f));
    EXPECT_EQ(input.Queued()[1].kind, RawEvent::Kind::KeyDown);
    EXPECT_EQ(input.Queued()[1].key, KeyCode::Space);
}

// Frame numbers are 64-bit wherever the program runs: a frame past 2^32 is kept exactly,
// and a real-clock step named for a far-off frame costs one entry, not room for every
// frame before it.
TEST(InputReplayTest, FarOffFramesAreKeptExactlyAndCheaply) {
    // A null frame_step marks a real-clock recording, where the length of a frame is read from its
    // own "dt" line.
    const std::string realClock =
        R"({"rollway_recording":1,"program":"p","build_json":"a","content":"b","seed":2,)"
        R"("frame_step":null,"level":null,"headless":true,"start_files":{}})";
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(realClock + "\n"
                             R"({"frame":0,"dt":0.02})" "\n"
                             R"({"frame":2,"dt":0.03})" "\n"
                             R"({"frame":4294967301,"key":"space","down":true})" "\n"
                             R"({"frame":4000000000000,"dt":0.04})" "\n"
                             R"({"end":{"frames":4000000000001}})" "\n",
                             error))
        << error;
    EXPECT_EQ(replay.RecordedFrames(), int64_t{4000000000001});
    EXPECT_EQ(replay.FrameStep(0), 0.02f);
    EXPECT_EQ(replay.FrameStep(1), 0.0f) << "a frame passed over between steps is given no time";
    EXPECT_EQ(replay.FrameStep(2), 0.03f);
    EXPECT_EQ(replay.FrameStep(4000000000000), 0.04f);
    // With 4000000000001 frames the last one is number 4000000000000, so this is the first frame
    // past the end. It has no step at all, unlike frame 1, a gap inside the recording, which has a
    // step of 0.
    EXPECT_EQ(replay.FrameStep(4000000000001), std::nullopt);

    InputState input;
    // This is 2^32 + 4, one frame early. A key whose frame had been cut to 32 bits would be due at
    // frame 5 and would already show up here. The recording has no "call" line, so no callback is
    // given.
    replay.Feed(int64_t{4294967300}, input, nullptr);
    EXPECT_TRUE(input.Queued().empty()) << "the key is not due before its frame (2^32 + 5)";
    replay.Feed(int64_t{4294967301}, input, nullptr);
    EXPECT_EQ(input.Queued().size(), 1u);
}

TEST(InputReplayTest, DamagedFilesAreRefusedNamingTheLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty file"},
        {"[1, 2]\n", "line 1: not a rollway recording"},
        {"{\"rollway_recording\":7}\n", "line 1: recording format 7"},
        {R"({"rollway_recording":1,"program":"p","build_json":"a","content":"b","seed":-1})" "\n", "line 1: the header needs \"seed\""},
        {kHeader + "\n{\"frame\":1,\"touch\":\"down\",\"finger\":0,\"x\":1\n", "line 2: not a JSON object"},
        {kHeader + "\n{\"frame\":1,\"touch\":\"poke\",\"finger\":0,\"x\":1,\"y\":2}\n", "line 2: \"touch\" must be"},
        {kHeader + "\n{\"frame\":1,\"touch\":\"down\",\"finger\":0,\"x\":1}\n", "line 2: a touch needs \"x\" and \"y\""},
        {kHeader + "\n{\"frame\":1,\"key\":\"q\",\"down\":true}\n", "line 2: unknown key"},
        {kHeader + "\n{\"frame\":-4,\"key\":\"1\",\"down\":true}\n", "line 2: \"frame\" must be"},
        {kHeader + "\n{\"frame\":5,\"key\":\"1\",\"down\":true}\n{\"frame\":4,\"key\":\"1\",\"down\":false}\n",
         "line 3: frame 4 comes after frame 5"},
        {kHeader + "\n{\"frame\":5,\"dt\":0.02}\n", "line 2: \"dt\" lines belong to real-clock recordings"},
        {kHeader + "\n{\"end\":{\"frames\":3}}\n{\"frame\":5,\"key\":\"1\",\"down\":true}\n", "line 3: nothing may follow"},
        {kHeader + "\n{\"frame\":5,\"key\":\"1\",\"down\":true}\n{\"end\":{\"frames\":3}}\n", "line 3: \"end\" needs"},
        {kHeader + "\n{\"frame\":5,\"wave\":1}\n", "line 2: needs \"touch\""},
    };
    for (const auto& [text, expected] : cases) {
        // A new replay and error string per case, so that nothing left by one refusal can satisfy
        // the next check.
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Parse(text, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // A start file may not be written outside the replay's folder.
    std::string escaping = kHeader;
    // 10 is the length of "prefs.json". The rest of the header stays valid, so the path is the one
    // thing left to refuse. If the name is ever changed in kHeader, find returns npos and replace
    // throws, so change both together.
    escaping.replace(escaping.find("prefs.json"), 10, "../prefs.json");
    InputReplay replay;
    std::string error;
    EXPECT_FALSE(replay.Parse(escaping + "\n", error));
    EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
}

}  // namespace
