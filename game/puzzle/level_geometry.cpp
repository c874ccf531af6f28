// Geometry rules of a playable board: placement, spacing, line clearance, angles, overlaps, icons.
#include "game/puzzle/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace puzzle {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Map coordinates are whole numbers; this only absorbs rounding of the products below.
constexpr double kEps = 1e-9;

double cross(Point o, Point a, Point b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double dot(Point o, Point a, Point b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.x) - o.x) +
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.y) - o.y);
}

double distance(Point a, Point b) { return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y); }

std::string pointText(Point p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

std::string lineText(const LineRecord& l) {
    return "line " + std::to_string(l.startPin) + "-" + std::to_string(l.endPin);
}

}  // namespace

double segmentDistance(Point a, Point b, Point p) {
    const double len2 = dot(a, b, b);
    if (len2 <= 0.0) return distance(a, p);
    const double t = std::clamp(dot(a, b, p) / len2, 0.0, 1.0);
    const double qx = a.x + t * (static_cast<double>(b.x) - a.x);
    const double qy = a.y + t * (static_cast<double>(b.y) - a.y);
    return std::hypot(qx - p.x, qy - p.y);
}

double angleAt(Point a, Point b, Point c) {
    const double d1 = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x);
    const double d2 = std::atan2(static_cast<double>(c.y) - a.y, static_cast<double>(c.x) - a.x);
    double deg = std::fabs(d1 - d2) * 180.0 / kPi;
    if (deg > 180.0) deg = 360.0 - deg;
    return deg;
}

bool segmentsOverlap(Point a, Point b, Point c, Point d) {
    if (std::fabs(cross(a, b, c)) > kEps || std::fabs(cross(a, b, d)) > kEps) return false;
    const double len2 = dot(a, b, b);
    if (len2 <= 0.0) return false;
    double t1 = dot(a, b, c) / len2, t2 = dot(a, b, d) / len2;
    if (t1 > t2) std::swap(t1, t2);
    const double lo = std::max(0.0, t1), hi = std::min(1.0, t2);
    return (hi - lo) * std::sqrt(len2) > kEps;
}

bool segmentsCross(Point a, Point b, Point c, Point d) {
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    return ((d1 > kEps && d2 < -kEps) || (d1 < -kEps && d2 > kEps)) &&
           ((d3 > kEps && d4 < -kEps) || (d3 < -kEps && d4 > kEps));
}

Point iconCentre(const std::vector<Point>& pins, const LineRecord& line, int pos) {
    const Point a = pins[static_cast<size_t>(line.startPin)];
    const Point b = pins[static_cast<size_t>(line.endPin)];
    // Per axis as the line places it: start + (end - start) / 10 * n, in float.
    return {a.x + (b.x - a.x) / 10.0f * static_cast<float>(pos), a.y + (b.y - a.y) / 10.0f * static_cast<float>(pos)};
}

bool iconClearOfPins(const std::vector<Point>& pins, Point c) {
    const double reach = kPinHalfSize + kIconHalfSize;
    for (const Point& p : pins)
        if (std::fabs(static_cast<double>(c.x) - p.x) < reach && std::fabs(static_cast<double>(c.y) - p.y) < reach)
            return false;
    return true;
}

int clearIconPosition(const std::vector<Point>& pins, const LineRecord& line, int pos,
                      const std::vector<Point>& placed) {
    const int n = static_cast<int>(pins.size());
    if (line.startPin < 0 || line.endPin < 0 || line.startPin >= n || line.endPin >= n) return pos;
    auto apart = [](Point a, Point b) {
        return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
    };
    // The gap between the icon's disc and the nearest disc of a pin the line does not join; -1 when
    // the icon would lie on its own pins or on an icon already placed.
    auto gapAt = [&](int at) {
        const Point c = iconCentre(pins, line, at);
        for (const Point& o : placed)
            if (apart(c, o) < 2 * kIconDiscRadius) return -1.0;
        double gap = 1e9;
        for (int k = 0; k < n; ++k) {
            const double d = apart(c, pins[static_cast<size_t>(k)]) - kPinDiscRadius - kIconDiscRadius;
            if (k == line.startPin || k == line.endPin) {
                if (d < 0) return -1.0;
            } else {
                gap = std::min(gap, d);
            }
        }
        return gap;
    };
    const double here = gapAt(pos);
    if (here >= kIconPinGap) return pos;
    int best = pos;
    double bestGap = here;
    for (int step = 1; step <= 9; ++step)
        for (int at : {pos - step, pos + step}) {
            if (at < 1 || at > 9) continue;
            const double gap = gapAt(at);
            if (gap >= kIconPinGap) return at;
            if (gap > bestGap) {
                best = at;
                bestGap = gap;
            }
        }
    return best;
}

bool iconsApart(Point a, Point b) {
    const double reach = 2.0 * kIconHalfSize;
    return !(std::fabs(static_cast<double>(a.x) - b.x) < reach && std::fabs(static_cast<double>(a.y) - b.y) < reach);
}

std::vector<std::string> checkGeometry(const std::vector<Point>& pins, const std::vector<LineRecord>& lines) {
    std::vector<std::string> problems;
    if (pins.empty()) return problems;
    const int n = static_cast<int>(pins.size());

    double minX = pins[0].x, maxX = pins[0].x, minY = pins[0].y, maxY = pins[0].y;
    for (const Point& p : pins) {
        minX = std::min(minX, static_cast<double>(p.x));
        maxX = std::max(maxX, static_cast<double>(p.x));
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
    }
    if (minX + maxX != 2.0 * kBoardCentreX || minY + maxY != 2.0 * kBoardCentreY) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "pins are not centred on (%d, %d): their extent's middle is (%g, %g)",
                      kBoardCentreX, kBoardCentreY, (minX + maxX) / 2.0, (minY + maxY) / 2.0);
        problems.push_back(buf);
    }
    for (int i = 0; i < n; ++i) {
        const Point p = pins[static_cast<size_t>(i)];
        if (p.x < kBoardMinX || p.x > kBoardMaxX || p.y < kBoardMinY || p.y > kBoardMaxY) {
            problems.push_back("pin " + std::to_string(i) + " at " + pointText(p) + " lies outside x " +
                               std::to_string(kBoardMinX) + ".." + std::to_string(kBoardMaxX) + ", y " +
                               std::to_string(kBoardMinY) + ".." + std::to_string(kBoardMaxY));
            break;
        }
    }
    [&] {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (distance(pins[static_cast<size_t>(i)], pins[static_cast<size_t>(j)]) < kMinPinDistance) {
                    problems.push_back("pins " + std::to_string(i) + " and " + std::to_string(j) + " are closer than " +
                                       std::to_string(static_cast<int>(kMinPinDistance)));
                    return;
                }
    }();

    std::vector<const LineRecord*> valid;
    for (const auto& l : lines) {
        if (l.startPin < 0 || l.startPin >= n || l.endPin < 0 || l.endPin >= n || l.startPin == l.endPin) {
            problems.push_back(lineText(l) + " names no pair of pins");
            return problems;
        }
        valid.push_back(&l);
    }
    auto at = [&](int32_t pin) { return pins[static_cast<size_t>(pin)]; };

    [&] {
        for (const LineRecord* l : valid)
            for (int k = 0; k < n; ++k) {
                if (k == l->startPin || k == l->endPin) continue;
                if (segmentDistance(at(l->startPin), at(l->endPin), at(k)) < kLineClearance) {
                    problems.push_back(lineText(*l) + " passes within " +
                                       std::to_string(static_cast<int>(kLineClearance)) + " of pin " +
                                       std::to_string(k));
                    return;
                }
            }
    }();
    [&] {
        for (size_t i = 0; i < valid.size(); ++i)
            for (size_t j = i + 1; j < valid.size(); ++j) {
                const LineRecord &p = *valid[i], &q = *valid[j];
                const bool startShared = p.startPin == q.startPin || p.startPin == q.endPin;
                const bool endShared = p.endPin == q.startPin || p.endPin == q.endPin;
                if (startShared && endShared) {
                    problems.push_back(lineText(p) + " and " + lineText(q) + " join the same two pins");
                    return;
                }
                if (startShared || endShared) {
                    const int32_t shared = startShared ? p.startPin : p.endPin;
                    const int32_t pOther = p.startPin == shared ? p.endPin : p.startPin;
                    const int32_t qOther = q.startPin == shared ? q.endPin : q.startPin;
                    const double deg = angleAt(at(shared), at(pOther), at(qOther));
                    if (deg < kMinLineAngle) {
                        char buf[160];
                        std::snprintf(buf, sizeof buf, "%s and %s meet at pin %d only %.1f degrees apart",
                                      lineText(p).c_str(), lineText(q).c_str(), shared, deg);
                        problems.push_back(buf);
                        return;
                    }
                }
                if (segmentsOverlap(at(p.startPin), at(p.endPin), at(q.startPin), at(q.endPin))) {
                    problems.push_back(lineText(p) + " and " + lineText(q) + " overlap");
                    return;
                }
            }
    }();
    [&] {
        std::vector<std::pair<const LineRecord*, Point>> icons;
        for (const LineRecord* l : valid) {
            if (!hasIcon(*l)) continue;
            const Point c = iconCentre(pins, *l, l->lineDirPos);
            if (!iconClearOfPins(pins, c)) {
                problems.push_back("the icon of " + lineText(*l) + " at " + pointText(c) + " covers a pin");
                return;
            }
            for (const auto& [other, oc] : icons)
                if (!iconsApart(c, oc)) {
                    problems.push_back("the icons of " + lineText(*other) + " and " + lineText(*l) + " overlap");
                    return;
                }
            icons.push_back({l, c});
        }
    }();
    return problems;
}

}  // namespace puzzle
