// The host's value types: transforms and the observer base classes.
#include <cmath>
#include <numbers>
#include "ApiObserver.h"
#include "QFTran3D.h"

namespace {

// R = Rz(yaw) * Ry(pitch) * Rx(roll)
void SetRotation(double (&m)[4][4], const QFVec3D& rpy) {
    // The angles are in radians, with roll in x, pitch in y and yaw in z. Only the upper left 3x3
    // part is written, so translation and last row survive. A yaw of 90 degrees alone turns the
    // first column into (0, 1, 0).
    const double cr = std::cos(rpy.x), sr = std::sin(rpy.x);
    const double cp = std::cos(rpy.y), sp = std::sin(rpy.y);
    const double cy = std::cos(rpy.z), sy = std::sin(rpy.z);
    const double r[3][3] = {{cy * cp, cy * sp * sr - sy * cr, cy * sp * cr + sy * sr},
                            {sy * cp, sy * sp * sr + cy * cr, sy * sp * cr - cy * sr},
                            {-sp, cp * sr, cp * cr}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
}

QFVec3D Column(const QFTran3D& t, int c) { return {t(0, c), t(1, c), t(2, c)}; }
double Dot(const QFVec3D& a, const QFVec3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
QFVec3D Cross(const QFVec3D& a, const QFVec3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
QFVec3D Unit(const QFVec3D& v) {
    const double n = std::sqrt(Dot(v, v));
    // A zero vector comes back as it is, which avoids a division by zero.
    return n > 0 ? v * (1.0 / n) : v;
}

constexpr double kTolerance = 1e-6;

}  // namespace

QFTran3D::QFTran3D(double x, double y, double z, double rx, double ry, double rz, int rotationType)
    : QFTran3D(QFVec3D{x, y, z}, QFVec3D{rx, ry, rz}, rotationType) {}

// The rotation type is ignored: the angles are taken as roll, pitch and yaw whatever is passed.
QFTran3D::QFTran3D(const QFVec3D& position, const QFVec3D& rpy, int) {
    SetRotation(m_, rpy);
    setTranslation(position);
}

QFTran3D::QFTran3D(const QFVec3D& rpy, int) { SetRotation(m_, rpy); }

QFTran3D::QFTran3D(const QFTran3F& floats) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_[r][c] = floats(r, c);
}

// The product applies b first and then a, so a parent frame belongs on the left.
QFTran3D operator*(const QFTran3D& a, const QFTran3D& b) {
    QFTran3D p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a(r, k) * b(k, c);
            p(r, c) = s;
        }
    return p;
}

QFVec3D QFTran3D::operator*(const QFVec3D& p) const {
    QFVec3D out;
    // Treats p as a point, so the translation is added; a direction would be shifted as well. The
    // last matrix row is not used.
    for (int r = 0; r < 3; ++r) out[r] = m_[r][0] * p.x + m_[r][1] * p.y + m_[r][2] * p.z + m_[r][3];
    return out;
}

// General 4x4 inverse by Gauss-Jordan elimination; a singular matrix gives itself back.
QFTran3D QFTran3D::inverse() const {
    double a[4][8];
    // Sets the matrix beside an identity. The row steps that reduce the left half to the identity
    // turn the right half into the inverse.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? m_[r][c] : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col) {
        // Takes the row with the largest entry in this column as pivot. A rotation of 90 degrees
        // about z has 0 at the top left, so without the swap the first division would be by zero.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-15) return *this;
        for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
        // The pivot is copied because the loop overwrites it: once a[col][col] became 1, the rest
        // of the row would be divided by 1. The copy in f below serves the same end.
        const double d = a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] /= d;
        for (int r = 0; r < 4; ++r)
            if (r != col) {
                const double f = a[r][col];
                for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
            }
    }
    QFTran3D inv;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inv(r, c) = a[r][c + 4];
    return inv;
}

bool QFTran3D::isLocationTransformation() const {
    // Looks only at the last row, which must be 0 0 0 1. Scale and shear in the rotation part pass
    // here; isValidFrame rejects them.
    return std::fabs(m_[3][0]) < kTolerance && std::fabs(m_[3][1]) < kTolerance && std::fabs(m_[3][2]) < kTolerance &&
           std::fabs(m_[3][3] - 1) < kTolerance;
}

bool QFTran3D::isValidFrame() const {
    if (!isLocationTransformation()) return false;
    const QFVec3D x = Column(*this, 0), y = Column(*this, 1), z = Column(*this, 2);
    // Dot(x, x) is the squared length, so a length error counts about double: an axis 1.000001
    // long is already refused.
    const bool orthonormal = std::fabs(Dot(x, x) - 1) < kTolerance && std::fabs(Dot(y, y) - 1) < kTolerance &&
                             std::fabs(Dot(z, z) - 1) < kTolerance && std::fabs(Dot(x, y)) < kTolerance &&
                             std::fabs(Dot(y, z)) < kTolerance && std::fabs(Dot(x, z)) < kTolerance;
    // The sign of the triple product rules out mirrored, left-handed axes, which can be
    // orthonormal too.
    return orthonormal && Dot(Cross(x, y), z) > 0;
}

void QFTran3D::setTranslation(const QFVec3D& t) {
    m_[0][3] = t.x;
    m_[1][3] = t.y;
    m_[2][3] = t.z;
}

void QFTran3D::getRotationRPY(double& rx, double& ry, double& rz) const {
    const QFVec3D v = getRotationRPY();
    rx = v.x;
    ry = v.y;
    rz = v.z;
}

QFVec3D QFTran3D::getRotationRPY() const {
    const double sp = -m_[2][0];
    // This branch also catches values rounded just beyond 1, for which asin below would give NaN.
    if (std::fabs(sp) > 1 - 1e-12) {
        // Gimbal lock: roll and yaw share one axis; all of it goes to yaw.
        const double pitch = sp > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
        // At a pitch of 90 degrees only yaw minus roll can be read from the matrix: roll 30 and
        // yaw 50 come back as roll 0 and yaw 20, which is the same rotation.
        return {0, pitch, std::atan2(-m_[0][1], m_[1][1])};
    }
    // Both arguments of each atan2 carry the factor cos(pitch), positive here, so it cancels out
    // of roll and yaw.
    return {std::atan2(m_[2][1], m_[2][2]), std::asin(sp), std::atan2(m_[1][0], m_[0][0])};
}

void QFTran3D::setRotationRPY(const QFVec3D& rpy) { SetRotation(m_, rpy); }

// Gram-Schmidt on the rotation columns drops scale and shear.
QFTran3D QFTran3D::extractRigidBodyTransformation() const {
    // The x axis keeps its direction, y loses its part along x, and z is their cross product. The
    // third column is never read, so a mirrored matrix comes out right-handed.
    const QFVec3D x = Unit(Column(*this, 0));
    const QFVec3D y = Unit(Column(*this, 1) - x * Dot(x, Column(*this, 1)));
    const QFVec3D z = Cross(x, y);
    QFTran3D r;
    for (int i = 0; i < 3; ++i) {
        r(i, 0) = x[i];
        r(i, 1) = y[i];
        r(i, 2) = z[i];
    }
    // The translation is carried over as it is, without removing any scale.
    r.setTranslation(getTranslation());
    return r;
}

bool QFTran3D::isClose(const QFTran3D& other, double tolerance) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m_[r][c] - other(r, c)) > tolerance) return false;
    return true;
}

ApiBaseObserverAct::~ApiBaseObserverAct() = default;
bool ApiBaseObserverAct::init() { return true; }
bool ApiBaseObserverAct::unInit() { return true; }

bool ApiDefaultObserverAct::notify(const ApiId& id, ApiObjObserverData& data) {
    switch (data.kind()) {
    case ApiObjObserverData::Changed: return onType_WM_OBJ_CHANGED(id, data);
    case ApiObjObserverData::Deleted: return onType_WM_OBJ_DELETED(id, data);
    case ApiObjObserverData::NameChanged: return onType_WM_OBJ_NAME_CHANGED(id, data);
    case ApiObjObserverData::AbsLocationSet: return onType_WM_OBJ_SET_ABS_LOCATION(id, data);
    // Kinds without a handler count as handled.
    default: return true;
    }
}

bool ApiDefaultObserverAct::onType_WM_OBJ_CHANGED(const ApiId&, const ApiObjObserverData&) { return true; }
bool ApiDefaultObserverAct::onType_WM_OBJ_DELETED(const ApiId&, const ApiObjObserverData&) { return true; }
bool ApiDefaultObserverAct::onType_WM_OBJ_NAME_CHANGED(const ApiId&, const ApiObjObserverData&) { return true; }
bool ApiDefaultObserverAct::onType_WM_OBJ_SET_ABS_LOCATION(const ApiId&, const ApiObjObserverData&) { return true; }

bool ApitObjObserverAct::notify(const ApiId& id, ApiObjObserverData& data) {
    const bool handled = ApiDefaultObserverAct::notify(id, data);
    // OnNotification stands first so that it runs even when the specific handler returned false;
    // with the operands swapped, the && would skip it.
    return OnNotification(id, data) && handled;
}

bool ApitObjObserverAct::OnNotification(const ApiId&, ApiObjObserverData&) { return true; }
