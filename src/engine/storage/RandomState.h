#pragma once
// The global generator's place in its sequence, for the state fingerprint of a run.
#include "platform/StateHasher.h"

namespace rollway::storage {

void HashRandomState(StateHasher& hasher);

}  // namespace rollway::storage
