#pragma once
// The rectangle of the terrain in which tower spots may lie and dice may land: the
// terrain's centre and four offsets from it (bottom and left are negative), with the
// corners they make. Top and bottom run along +z and -z, right and left along +x and -x.
#include "platform/Math.h"

namespace rollway {

class RollMargins {
public:
    RollMargins() = default;
    RollMargins(Vector3 planeCenter, float topBorder, float botBorder, float rightBorder, float leftBorder)
        : _center(planeCenter),
          _leftTopCorner(planeCenter.x + leftBorder, planeCenter.y, planeCenter.z + topBorder),
          _rightTopCorner(planeCenter.x + rightBorder, planeCenter.y, planeCenter.z + topBorder),
          _rightBotCorner(planeCenter.x + rightBorder, planeCenter.y, planeCenter.z + botBorder),
          _leftBotCorner(planeCenter.x + leftBorder, planeCenter.y, planeCenter.z + botBorder),
          _topBorder(topBorder),
          _botBorder(botBorder),
          _rightBorder(rightBorder),
          _leftBorder(leftBorder) {}

    Vector3 Center() const { return _center; }
    Vector3 LeftTopCorner() const { return _leftTopCorner; }
    Vector3 RightTopCorner() const { return _rightTopCorner; }
    Vector3 RightBotCorner() const { return _rightBotCorner; }
    Vector3 LeftBotCorner() const { return _leftBotCorner; }
    float TopBorder() const { return _topBorder; }
    float BotBorder() const { return _botBorder; }
    float RightBorder() const { return _rightBorder; }
    float LeftBorder() const { return _leftBorder; }

    // Strictly inside the rectangle, seen from above.
    bool ContainsStrictly(Vector3 p) const {
        return _leftBotCorner.x < p.x && p.x < _rightTopCorner.x && _leftBotCorner.z < p.z && p.z < _rightTopCorner.z;
    }

private:
    Vector3 _center{};
    Vector3 _leftTopCorner{};
    Vector3 _rightTopCorner{};
    Vector3 _rightBotCorner{};
    Vector3 _leftBotCorner{};
    float _topBorder = 0.0f;
    float _botBorder = 0.0f;
    float _rightBorder = 0.0f;
    float _leftBorder = 0.0f;
};

}  // namespace rollway
