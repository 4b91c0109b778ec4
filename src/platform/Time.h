#pragma once
// Game time of the running world. Scaled time stands still at time scale 0; real
// (unscaled) time always goes on.
#include <cstdint>

namespace rollway::Time {

float DeltaTime();           // scaled frame time (time scale × real frame time)
float UnscaledDeltaTime();   // real frame time
float FixedDeltaTime();      // length of one physics step
double TimeSinceStart();     // scaled seconds since the world began
double RealTimeSinceStart(); // real seconds since the world began
float TimeScale();
void SetTimeScale(float scale);
int64_t FrameCount();
// Target frame rate of the windowed program (0 = as fast as the display allows).
void SetTargetFrameRate(int fps);

}  // namespace rollway::Time
