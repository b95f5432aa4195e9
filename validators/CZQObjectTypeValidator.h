#pragma once
// Existing host objects whose type is accepted and not ignored; a refused object's message
// shows its display name in place of "%s".
#include "validators/ObjectTypeValidatorBase.h"

class CZQObjectTypeValidator : public zq::ObjectTypeValidatorBase {
public:
    CZQObjectTypeValidator();
};
