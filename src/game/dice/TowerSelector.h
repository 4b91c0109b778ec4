#pragma once
// The tower selector menu. While it is shown, touches belong to it and draw nothing.
namespace rollway {

class TowerSelector {
public:
    static inline bool IsEnabled = false;
};

}  // namespace rollway
