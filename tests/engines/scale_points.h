// The calibration points of the engine and fuel gauge scales, written out
// here a second time, and the needle angle a scale gives a value, worked out
// with atan2 from the points and the pivot.
#pragma once

#include <cmath>
#include <vector>

#include "sim/gauges.h"

namespace engine_tests {

// The gauges' unit conversions: fuel pounds per gallon, and the EGT's
// degrees C = (raw - raw_offset) / raw_per_degree.
inline constexpr double pounds_per_gallon = 6.6992;
inline constexpr double raw_per_degree = 1.8076;
inline constexpr double raw_offset = 488.94;

struct CalPoint {
    double value;
    PIXPOINT pt;
};
using Scale = std::vector<CalPoint>;

// Values every `step` from `first`, one per point.
inline Scale even_scale(double first, double step, const std::vector<PIXPOINT>& points) {
    Scale s;
    for (size_t i = 0; i < points.size(); ++i) s.push_back({first + step * static_cast<double>(i), points[i]});
    return s;
}

inline const Scale digit_d = {{0, {126, 29}}, {9.99, {124, 29}}};
inline const Scale percent_t = even_scale(0, 10,
    {{164, 7}, {217, 36}, {251, 83}, {258, 142}, {240, 198}, {198, 240}, {140, 257}, {80, 249}, {33, 213}, {6, 160},
     {6, 100}, {34, 47}, {71, 21}});
inline const Scale flow_ff = {
    {0, {70, 18}},       {550, {79, 13}},    {1050, {133, 1}},   {2050, {228, 45}},  {3050, {260, 142}},
    {4050, {206, 231}},  {5050, {104, 256}}, {6050, {19, 196}},  {7050, {9, 175}},   {8050, {3, 154}},
    {9050, {1, 131}},    {10050, {3, 109}},  {11050, {8, 87}},   {12050, {20, 67}},  {15000, {33, 51}},
};
inline const Scale egt_e = {
    {-100, {208, 58}}, {0, {223, 92}},    {100, {222, 139}}, {200, {202, 181}}, {300, {165, 212}}, {400, {119, 225}},
    {500, {72, 218}},  {600, {0, 112}},   {650, {21, 49}},   {700, {73, 9}},    {800, {120, 1}},   {850, {144, 5}},
};
inline const Scale pressure_op1 = {{0, {195, 170}}, {1200, {89, 214}}, {3280, {0, 109}}, {7200, {5, 80}}};
inline const Scale pressure_op2 = {{0, {195, 170}}, {1200, {22, 250}}, {3280, {1, 126}}, {7200, {6, 92}}};
inline const Scale quantity_oq = {{0, {38, 168}}, {500, {129, 178}}};
inline const Scale temperature_ot = {{-300, {142, 129}}, {0, {97, 162}}, {530, {3, 74}}, {1000, {116, 13}}};
inline const Scale pounds_ql = even_scale(0, 1000,
    {{39, 212}, {8, 166}, {2, 111}, {20, 58}, {59, 20}, {109, 3}, {163, 8}, {209, 34}, {238, 81}, {245, 136},
     {228, 189}, {198, 220}});
inline const Scale pounds_qr = even_scale(0, 1000,
    {{43, 218}, {11, 170}, {0, 118}, {15, 66}, {53, 24}, {102, 3}, {158, 4}, {206, 31}, {240, 78}, {251, 129},
     {235, 183}, {209, 217}});
inline const Scale pounds_qc = even_scale(0, 1000,
    {{43, 216}, {20, 190}, {8, 159}, {6, 124}, {9, 90}, {23, 60}, {47, 33}, {75, 16}, {107, 7}, {141, 6}, {174, 12},
     {203, 29}, {225, 56}, {240, 86}, {247, 122}, {246, 157}, {232, 188}});
inline const Scale hundreds_hl = even_scale(0, 100,
    {{123, 158}, {147, 167}, {162, 189}, {161, 215}, {145, 235}, {122, 243}, {97, 235}, {82, 213}, {82, 186},
     {98, 166}, {122, 158}});
inline const Scale hundreds_hc = even_scale(0, 100,
    {{126, 161}, {151, 169}, {166, 190}, {166, 216}, {150, 238}, {126, 245}, {101, 238}, {87, 217}, {86, 190},
     {101, 170}, {126, 161}});
inline const Scale hundreds_hr = even_scale(0, 100,
    {{126, 157}, {150, 163}, {166, 184}, {167, 209}, {153, 229}, {129, 238}, {105, 231}, {88, 212}, {88, 186},
     {101, 165}, {126, 157}});

// Clockwise angle of a point seen from the pivot, degrees in [0, 360).
inline double clockwise_degrees(PIXPOINT pivot, PIXPOINT p) {
    const double a = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180.0 / 3.14159265358979323846;
    return a < 0 ? a + 360 : a;
}

// The angle of every point, each one further clockwise than the one before
// (the same point twice being a whole turn).
inline std::vector<double> point_angles(const Scale& s, PIXPOINT pivot) {
    std::vector<double> angles;
    for (const CalPoint& c : s) {
        double a = clockwise_degrees(pivot, c.pt);
        if (!angles.empty())
            while (a <= angles.back()) a += 360;
        angles.push_back(a);
    }
    return angles;
}

// The needle's angle for `value`: linear between the points around it, the
// end on its side outside the scale. Scales here all ascend.
inline double expected_angle(const Scale& s, PIXPOINT pivot, double value) {
    const std::vector<double> a = point_angles(s, pivot);
    if (value <= s.front().value) return a.front();
    for (size_t i = 1; i < s.size(); ++i)
        if (value <= s[i].value)
            return a[i - 1] + (value - s[i - 1].value) / (s[i].value - s[i - 1].value) * (a[i] - a[i - 1]);
    return a.back();
}

// Every calibration value and the value halfway to the next.
inline std::vector<double> points_and_midpoints(const Scale& s) {
    std::vector<double> v;
    for (size_t i = 0; i < s.size(); ++i) {
        v.push_back(s[i].value);
        if (i + 1 < s.size()) v.push_back((s[i].value + s[i + 1].value) / 2);
    }
    return v;
}

}  // namespace engine_tests
