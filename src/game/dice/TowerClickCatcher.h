#pragma once
// Tower taps. A finger pressing a tower must not also carve the road, so path drawing
// reads this flag every frame.
namespace rollway {

class TowerClickCatcher {
public:
    static inline bool Pressed = false;
};

}  // namespace rollway
