#pragma once
// First-play hints. A hint that wants the player's attention blocks path drawing.
namespace rollway {

class TutorialsManager {
public:
    static inline bool DrawingBlocked = false;
};

}  // namespace rollway
