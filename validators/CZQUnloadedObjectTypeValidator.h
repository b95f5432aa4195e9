#pragma once
// As the object-type validator, but an object the host does not report as loaded is not
// held to the accepted types; a refused object's message is the text as set.
#include "validators/ObjectTypeValidatorBase.h"

class CZQUnloadedObjectTypeValidator : public zq::ObjectTypeValidatorBase {
public:
    CZQUnloadedObjectTypeValidator();
};
