/*
 * Answers nearest-city queries over a fixed set of positions. The constructor turns each position
 * into a unit vector, keeps its original index beside it, and builds an implicit k-d tree by
 * reordering the node array in place. nearest walks that tree with the same midpoint rule and
 * turns the winning squared chord into kilometres along the surface. Nothing changes the tree
 * after construction.
 */
#include "core/places/CityIndex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kEarthRadiusKm = 6371.0088;

void toUnitVector(const CityIndex::Position& position, double (&out)[3]) {
    // Degrees to radians: latitude 0, longitude 90 gives (0, 1, 0), and latitude 90 gives (0, 0,
    // 1) whatever the longitude, so a pole is one point like any other.
    const double latitude = position.latitude * std::numbers::pi / 180.0;
    const double longitude = position.longitude * std::numbers::pi / 180.0;
    out[0] = std::cos(latitude) * std::cos(longitude);
    out[1] = std::cos(latitude) * std::sin(longitude);
    out[2] = std::sin(latitude);
}

double squaredChord(const double (&a)[3], const double (&b)[3]) {
    const double dx = a[0] - b[0];
    const double dy = a[1] - b[1];
    const double dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

double chordToKm(double squared) {
    const double chord = std::sqrt(squared);
    // A chord c spans the angle 2·asin(c/2). Antipodes have c = 2, so the angle is π and the
    // distance about 20,015 km. The min keeps asin's argument at most 1 when rounding pushes the
    // chord slightly past 2.
    return 2.0 * std::asin(std::min(1.0, chord / 2.0)) * kEarthRadiusKm;
}

} // namespace

CityIndex::CityIndex(const std::vector<Position>& positions) {
    _nodes.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Node node{};
        toUnitVector(positions[i], node.point);
        // The tree reorders the nodes, so each one keeps the place of its source position to
        // report.
        node.index = int(i);
        _nodes.push_back(node);
    }
    build(0, int(_nodes.size()), 0);
}

// A balanced tree stored in place: the median of each range (split on the
// axes in turn) sits in the middle of the range, smaller values before it.
void CityIndex::build(int begin, int end, int depth) {
    if (end - begin < 2)
        return;
    const int axis = depth % 3;
    const int middle = begin + (end - begin) / 2;
    // nth_element puts the median along this axis at middle, with no larger value before it and no
    // smaller one after. search must compute middle the same way to find each subtree's root.
    std::nth_element(_nodes.begin() + begin, _nodes.begin() + middle, _nodes.begin() + end,
                     [axis](const Node& a, const Node& b) { return a.point[axis] < b.point[axis]; });
    build(begin, middle, depth + 1);
    build(middle + 1, end, depth + 1);
}

void CityIndex::search(int begin, int end, int depth, const double (&query)[3], int& bestNode,
                       double& bestSquared) const {
    if (begin >= end)
        return;
    const int axis = depth % 3;
    const int middle = begin + (end - begin) / 2;
    const Node& node = _nodes[std::size_t(middle)];
    const double squared = squaredChord(query, node.point);
    if (squared < bestSquared) {
        bestSquared = squared;
        bestNode = middle;
    }
    // The squared offset along one axis never exceeds the squared chord, so using it to prune the
    // far side never loses a nearer point.
    const double offset = query[axis] - node.point[axis];
    const bool lowerFirst = offset < 0;
    if (lowerFirst)
        search(begin, middle, depth + 1, query, bestNode, bestSquared);
    else
        search(middle + 1, end, depth + 1, query, bestNode, bestSquared);
    // The other side can hold a nearer point only when the splitting plane is
    // nearer than the best point found so far.
    if (offset * offset < bestSquared) {
        if (lowerFirst)
            search(middle + 1, end, depth + 1, query, bestNode, bestSquared);
        else
            search(begin, middle, depth + 1, query, bestNode, bestSquared);
    }
}

CityIndex::Nearest CityIndex::nearest(const Position& position) const {
    if (_nodes.empty() || !std::isfinite(position.latitude) || !std::isfinite(position.longitude))
        return {};
    double query[3];
    toUnitVector(position, query);
    int bestNode = -1;
    // Starting from infinity, the first finite distance always wins, so bestNode is set before it
    // is used below.
    double bestSquared = std::numeric_limits<double>::infinity();
    search(0, int(_nodes.size()), 0, query, bestNode, bestSquared);
    return {_nodes[std::size_t(bestNode)].index, chordToKm(bestSquared)};
}

double CityIndex::distanceKm(const Position& a, const Position& b) {
    double pa[3];
    double pb[3];
    toUnitVector(a, pa);
    toUnitVector(b, pb);
    return chordToKm(squaredChord(pa, pb));
}
