/*
 * A plain value of three doubles with component-wise arithmetic. Equality is exact, so results
 * that differ only by rounding compare unequal.
 */
#pragma once

// Three doubles: a point, a direction or three angles.
struct QFVec3D {
    double x = 0, y = 0, z = 0;

    // The index is unchecked: 0 is x, 1 is y and anything else, even -1, reaches z.
    double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    friend QFVec3D operator+(const QFVec3D& a, const QFVec3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend QFVec3D operator-(const QFVec3D& a, const QFVec3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend QFVec3D operator*(const QFVec3D& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(const QFVec3D&, const QFVec3D&) = default;
};
