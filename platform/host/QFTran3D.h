#pragma once
#include "HostExport.h"
#include "QFTran3F.h"
#include "QFVec3D.h"

// A 4x4 homogeneous transform in doubles, row-major, identity by default.
// Angles are roll-pitch-yaw about the fixed axes X, Y, Z in radians:
// R = Rz(yaw) * Ry(pitch) * Rx(roll). Rotation type 1 names that convention (the only one).
class HOST_API QFTran3D {
public:
    static constexpr int RotationRPY = 1;

    QFTran3D() = default;
    QFTran3D(double x, double y, double z, double rx, double ry, double rz, int rotationType = RotationRPY);
    QFTran3D(const QFVec3D& position, const QFVec3D& rpy, int rotationType = RotationRPY);
    QFTran3D(const QFVec3D& rpy, int rotationType = RotationRPY);
    explicit QFTran3D(const QFTran3F& floats);

    double& operator()(int r, int c) { return m_[r][c]; }
    double operator()(int r, int c) const { return m_[r][c]; }

    friend HOST_API QFTran3D operator*(const QFTran3D& a, const QFTran3D& b);
    // Applies the transform to a point.
    QFVec3D operator*(const QFVec3D& point) const;

    QFTran3D inverse() const;
    // Affine (last row 0 0 0 1) with an orthonormal right-handed rotation.
    bool isValidFrame() const;
    // Affine: the last row is 0 0 0 1.
    bool isLocationTransformation() const;

    QFVec3D getTranslation() const { return {m_[0][3], m_[1][3], m_[2][3]}; }
    void setTranslation(const QFVec3D& t);
    void getRotationRPY(double& rx, double& ry, double& rz) const;
    QFVec3D getRotationRPY() const;
    void setRotationRPY(const QFVec3D& rpy);
    // Rotation (orthonormalised, without scale or shear) and translation.
    QFTran3D extractRigidBodyTransformation() const;

    bool isClose(const QFTran3D& other, double tolerance = 1e-9) const;

private:
    double m_[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
