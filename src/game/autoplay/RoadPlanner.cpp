#include "game/autoplay/RoadPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <sstream>

#include "game/terrain/RoadClearance.h"

namespace rollway::autoplay {

namespace {

constexpr float kCarvedWeight = 0.15f;     // following an existing stroke: almost free
constexpr float kSoftKeepOutWeight = 12.0f;
// The road's edge keeps at least this far off obstacles and pedestals. Straight pieces
// only cross cells whose four corners are free, so no point of the stroke comes nearer.
constexpr float kHardMargin = road_clearance::kHardMargin;
// Ground within the clearance of an obstacle or a pedestal costs this much more per unit.
constexpr float kNearWeight = 3.0f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The planning grid: nodes spaced one cell apart, on the area's edges included.
class Grid {
public:
    Grid(const GroundRect& area, float cell) : area_(area), cell_(cell) {
        nx_ = std::max(2, static_cast<int>(std::floor((area.maxX - area.minX) / cell)) + 1);
        nz_ = std::max(2, static_cast<int>(std::floor((area.maxZ - area.minZ) / cell)) + 1);
        blocked_.assign(Size(), 0);
        near_.assign(Size(), 0);
        weight_.assign(Size(), 1.0f);
    }
    int Nx() const { return nx_; }
    int Nz() const { return nz_; }
    size_t Size() const { return static_cast<size_t>(nx_) * static_cast<size_t>(nz_); }
    int Index(int i, int k) const { return k * nx_ + i; }
    Vector2 Position(int index) const {
        return {area_.minX + static_cast<float>(index % nx_) * cell_, area_.minZ + static_cast<float>(index / nx_) * cell_};
    }
    // Whether any corner of the cell that holds p is blocked.
    bool CellBlocked(Vector2 p) const {
        const int i = std::clamp(static_cast<int>(std::floor((p.x - area_.minX) / cell_)), 0, nx_ - 2);
        const int k = std::clamp(static_cast<int>(std::floor((p.y - area_.minZ) / cell_)), 0, nz_ - 2);
        return blocked_[static_cast<size_t>(Index(i, k))] || blocked_[static_cast<size_t>(Index(i + 1, k))] ||
               blocked_[static_cast<size_t>(Index(i, k + 1))] || blocked_[static_cast<size_t>(Index(i + 1, k + 1))];
    }
    int Nearest(Vector2 p) const {
        int i = std::clamp(static_cast<int>(std::lround((p.x - area_.minX) / cell_)), 0, nx_ - 1);
        int k = std::clamp(static_cast<int>(std::lround((p.y - area_.minZ) / cell_)), 0, nz_ - 1);
        return Index(i, k);
    }
    // Calls fn(index) for every node within radius of p.
    template <class F> void ForEachWithin(Vector2 p, float radius, F&& fn) const {
        const int i0 = std::max(0, static_cast<int>(std::floor((p.x - radius - area_.minX) / cell_)));
        const int i1 = std::min(nx_ - 1, static_cast<int>(std::ceil((p.x + radius - area_.minX) / cell_)));
        const int k0 = std::max(0, static_cast<int>(std::floor((p.y - radius - area_.minZ) / cell_)));
        const int k1 = std::min(nz_ - 1, static_cast<int>(std::ceil((p.y + radius - area_.minZ) / cell_)));
        const float r2 = radius * radius;
        for (int k = k0; k <= k1; ++k)
            for (int i = i0; i <= i1; ++i) {
                const int index = Index(i, k);
                if ((Position(index) - p).SqrMagnitude() <= r2) fn(index);
            }
    }
    float Cell() const { return cell_; }

    std::vector<uint8_t> blocked_;
    std::vector<uint8_t> near_;  // within the clearance of something hard
    std::vector<float> weight_;

private:
    GroundRect area_;
    float cell_;
    int nx_ = 0, nz_ = 0;
};

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Vector2::Distance(p, a + ab * t);
}

bool NearPolyline(Vector2 p, const std::vector<Vector2>& line, float distance) {
    if (line.size() == 1) return Vector2::Distance(p, line[0]) <= distance;
    for (size_t s = 1; s < line.size(); ++s)
        if (DistanceToSegment(p, line[s - 1], line[s]) <= distance) return true;
    return false;
}

void MarkGround(Grid& grid, const RoadPlanRequest& request) {
    // The road's edge may not touch an obstacle or a pedestal (hard); the clearance beyond
    // that is wanted, but given up for a narrow way when there is no other (soft).
    const float hard = request.roadRadius + kHardMargin;
    const float soft = request.roadRadius + std::max(request.clearance, kHardMargin);
    auto mark = [&](Vector2 p, float radius, bool blocking) {
        grid.ForEachWithin(p, radius + soft, [&](int i) { grid.near_[i] = 1; });
        if (blocking) grid.ForEachWithin(p, radius + hard, [&](int i) { grid.blocked_[i] = 1; });
    };
    if (request.blocked)
        for (size_t n = 0; n < grid.Size(); ++n) {
            const Vector2 p = grid.Position(static_cast<int>(n));
            // An obstacle's true edge may lie up to a cell beyond the last node that sees it.
            if (request.blocked(p)) mark(p, grid.Cell(), true);
        }
    for (const GroundDisc& disc : request.keepOut) {
        mark(disc.center, disc.radius, !request.softKeepOut);
        if (request.softKeepOut)
            grid.ForEachWithin(disc.center, disc.radius + hard, [&](int i) { grid.weight_[i] += kSoftKeepOutWeight; });
    }
    for (size_t n = 0; n < grid.Size(); ++n)
        if (grid.near_[n]) grid.weight_[n] += kNearWeight;

    if (request.useKeepWithin) {
        const float gate2 = request.gateRadius * request.gateRadius;
        for (size_t n = 0; n < grid.Size(); ++n) {
            const Vector2 p = grid.Position(static_cast<int>(n));
            if (request.keepWithin.Contains(p)) continue;
            if ((p - request.start).SqrMagnitude() <= gate2 || (p - request.goal).SqrMagnitude() <= gate2) continue;
            grid.blocked_[n] = 1;
        }
    }

    for (size_t n = 0; n < grid.Size(); ++n) {
        const Vector2 p = grid.Position(static_cast<int>(n));
        bool carved = false;
        for (const auto& line : request.carved)
            if (!line.empty() && NearPolyline(p, line, request.roadRadius * 0.8f)) carved = true;
        if (carved) {
            grid.weight_[n] += kCarvedWeight - 1.0f;
            continue;
        }
        if (request.attractWeight > 0 && !request.attract.empty()) {
            bool inRange = false;
            for (const GroundDisc& d : request.attract) inRange |= (p - d.center).SqrMagnitude() <= d.radius * d.radius;
            if (!inRange) grid.weight_[n] += request.attractWeight;
        }
    }
}

// The free node closest to p, or -1 when every node is blocked.
int NearestFree(const Grid& grid, Vector2 p) {
    int best = -1;
    float bestDistance = kInfinity;
    for (size_t n = 0; n < grid.Size(); ++n) {
        if (grid.blocked_[n]) continue;
        const float d = (grid.Position(static_cast<int>(n)) - p).SqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(n);
        }
    }
    return best;
}

// A* over the 8-connected grid; diagonals may not cut a blocked corner.
std::vector<int> SearchPath(const Grid& grid, int from, int to, float minWeight) {
    const size_t size = grid.Size();
    std::vector<float> cost(size, kInfinity);
    std::vector<int> came(size, -1);
    std::vector<uint8_t> closed(size, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const Vector2 target = grid.Position(to);
    auto heuristic = [&](int n) { return Vector2::Distance(grid.Position(n), target) * minWeight; };
    cost[static_cast<size_t>(from)] = 0;
    open.push({heuristic(from), from});
    static constexpr int kDi[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int kDk[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        if (closed[static_cast<size_t>(current)]) continue;
        closed[static_cast<size_t>(current)] = 1;
        if (current == to) break;
        const int ci = current % grid.Nx(), ck = current / grid.Nx();
        for (int d = 0; d < 8; ++d) {
            const int ni = ci + kDi[d], nk = ck + kDk[d];
            if (ni < 0 || nk < 0 || ni >= grid.Nx() || nk >= grid.Nz()) continue;
            const int next = grid.Index(ni, nk);
            if (grid.blocked_[static_cast<size_t>(next)] || closed[static_cast<size_t>(next)]) continue;
            if (d >= 4 && (grid.blocked_[static_cast<size_t>(grid.Index(ni, ck))] ||
                           grid.blocked_[static_cast<size_t>(grid.Index(ci, nk))]))
                continue;
            const float step = (d >= 4 ? 1.41421356f : 1.0f) * grid.Cell();
            const float g = cost[static_cast<size_t>(current)] +
                            step * 0.5f * (grid.weight_[static_cast<size_t>(current)] + grid.weight_[static_cast<size_t>(next)]);
            if (g < cost[static_cast<size_t>(next)]) {
                cost[static_cast<size_t>(next)] = g;
                came[static_cast<size_t>(next)] = current;
                open.push({g + heuristic(next), next});
            }
        }
    }
    std::vector<int> path;
    if (!closed[static_cast<size_t>(to)]) return path;
    for (int n = to; n >= 0; n = came[static_cast<size_t>(n)]) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// The price of the straight piece a-b (length times the ground's weight along it), or
// infinity when it crosses blocked ground (not tested for a step between neighbours,
// which the search has already found free).
float PieceCost(const Grid& grid, Vector2 a, Vector2 b, bool testBlocked = true) {
    const float length = Vector2::Distance(a, b);
    const int samples = std::max(1, static_cast<int>(std::ceil(length / (grid.Cell() / 3.0f))));
    float sum = 0;
    for (int s = 0; s <= samples; ++s) {
        const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(s) / static_cast<float>(samples));
        const bool end = s == 0 || s == samples;  // the ends are the path's own free nodes
        if (testBlocked && !end && grid.CellBlocked(p)) return kInfinity;
        sum += grid.weight_[static_cast<size_t>(grid.Nearest(p))] * (end ? 0.5f : 1.0f);
    }
    return sum * length / static_cast<float>(samples);
}

// Pulls the grid path tight: from each kept point, the farthest later point reachable in
// one straight piece over free ground that costs no more than the path it replaces.
std::vector<Vector2> PullTight(const Grid& grid, const std::vector<Vector2>& points) {
    std::vector<Vector2> out;
    if (points.empty()) return out;
    std::vector<float> along(points.size(), 0.0f);  // the path's price up to each point
    for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + PieceCost(grid, points[i - 1], points[i], false);
    out.push_back(points.front());
    size_t i = 0;
    while (i + 1 < points.size()) {
        size_t next = i + 1;
        for (size_t j = points.size() - 1; j > i + 1; --j)
            if (const float cost = PieceCost(grid, points[i], points[j]);
                cost < kInfinity && cost <= (along[j] - along[i]) * 1.001f + 1e-4f) {
                next = j;
                break;
            }
        out.push_back(points[next]);
        i = next;
    }
    return out;
}

}  // namespace

float LengthInside(const GroundRect& rect, Vector2 a, Vector2 b) {
    // Liang–Barsky clipping of the segment against the rectangle.
    const Vector2 d = b - a;
    float t0 = 0.0f, t1 = 1.0f;
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - rect.minX, rect.maxX - a.x, a.y - rect.minZ, rect.maxZ - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0f) {
            if (q[k] < 0.0f) return 0.0f;
            continue;
        }
        const float t = q[k] / p[k];
        if (p[k] < 0.0f) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return 0.0f;
    }
    return (t1 - t0) * d.Magnitude();
}

std::vector<Vector2> ResampleStroke(const std::vector<Vector2>& polyline, float step) {
    std::vector<Vector2> out;
    if (polyline.empty()) return out;
    step = std::max(step, 1e-3f);
    out.push_back(polyline.front());
    for (size_t s = 1; s < polyline.size(); ++s) {
        const Vector2 a = polyline[s - 1], b = polyline[s];
        const int pieces = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(a, b) / step)));
        for (int k = 1; k <= pieces; ++k) out.push_back(Vector2::Lerp(a, b, static_cast<float>(k) / static_cast<float>(pieces)));
    }
    return out;
}

RoadPlan PlanRoad(const RoadPlanRequest& request) {
    RoadPlan plan;
    if (!(request.cellSize > 0) || request.area.maxX <= request.area.minX || request.area.maxZ <= request.area.minZ) {
        plan.failure = "empty planning area";
        return plan;
    }
    Grid grid(request.area, request.cellSize);
    MarkGround(grid, request);

    const int from = NearestFree(grid, request.start);
    const int to = NearestFree(grid, request.goal);
    if (from < 0 || to < 0) {
        plan.failure = "no free ground at the ends of the road";
        return plan;
    }
    float minWeight = 1.0f;
    for (float w : grid.weight_) minWeight = std::min(minWeight, w);
    const std::vector<int> nodes = SearchPath(grid, from, to, std::max(minWeight, 0.01f));
    if (nodes.empty()) {
        plan.failure = "obstacles and towers close every way";
        return plan;
    }

    // The ends stay where asked when that ground is free; otherwise the nearest free node.
    std::vector<Vector2> points;
    points.reserve(nodes.size());
    for (int n : nodes) points.push_back(grid.Position(n));
    if (!grid.blocked_[static_cast<size_t>(grid.Nearest(request.start))] && request.area.Contains(request.start))
        points.front() = request.start;
    if (!grid.blocked_[static_cast<size_t>(grid.Nearest(request.goal))] && request.area.Contains(request.goal))
        points.back() = request.goal;

    plan.points = PullTight(grid, points);
    for (size_t s = 1; s < plan.points.size(); ++s) {
        plan.length += Vector2::Distance(plan.points[s - 1], plan.points[s]);
        float paid = LengthInside(request.paid, plan.points[s - 1], plan.points[s]);
        // Ground along an earlier stroke is carved already.
        for (const auto& line : request.carved)
            if (!line.empty() && NearPolyline(plan.points[s - 1], line, request.roadRadius * 0.8f) &&
                NearPolyline(plan.points[s], line, request.roadRadius * 0.8f))
                paid = 0;
        plan.paidLength += paid;
    }
    if (plan.paidLength > request.maxPaidLength) {
        std::ostringstream why;
        why << "the road needs " << plan.paidLength << " units of terrain, the budget pays for " << request.maxPaidLength;
        plan.failure = why.str();
        return plan;
    }
    plan.found = true;
    return plan;
}

PlanVariant VariantForAttempt(int attempt) {
    static constexpr PlanVariant kVariants[] = {
        {0.3f, 1.0f, 0.6f, false, 0.0f},
        {0.3f, 1.0f, 0.0f, false, 0.0f},
        {0.6f, 1.2f, 0.0f, false, 0.0f},
        {0.15f, 0.7f, 0.0f, false, 0.8f},
        {0.15f, 0.7f, 0.0f, true, -0.8f},
    };
    constexpr int kCount = static_cast<int>(sizeof(kVariants) / sizeof(kVariants[0]));
    attempt = std::max(0, attempt);
    PlanVariant v = kVariants[attempt % kCount];
    // Past the table, the same plans again with the ends shifted further each round.
    const int round = attempt / kCount;
    if (round > 0) v.startShift += static_cast<float>(round) * (round % 2 ? 0.6f : -0.6f);
    return v;
}

}  // namespace rollway::autoplay
