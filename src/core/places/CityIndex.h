#pragma once

#include <limits>
#include <vector>

// Nearest-neighbour search over points on the earth. The points are kept as
// unit vectors in a k-d tree, so the antimeridian and the poles need no
// special cases: the straight-line distance between two unit vectors grows
// with their distance along the earth's surface.
class CityIndex {
public:
    struct Position {
        double latitude = 0;  // degrees, south negative
        double longitude = 0; // degrees, west negative
    };
    struct Nearest {
        int index = -1; // into the positions the index was built from; -1 when empty
        double kilometres = std::numeric_limits<double>::infinity();
    };

    CityIndex() = default;
    explicit CityIndex(const std::vector<Position>& positions);

    // The position nearest to `position` and its great-circle distance.
    Nearest nearest(const Position& position) const;
    int size() const { return int(_nodes.size()); }

    // Great-circle distance on a sphere of the earth's mean radius.
    static double distanceKm(const Position& a, const Position& b);

private:
    struct Node {
        double point[3];
        int index;
    };
    void build(int begin, int end, int depth);
    void search(int begin, int end, int depth, const double (&query)[3], int& bestNode,
                double& bestSquared) const;

    std::vector<Node> _nodes;
};
