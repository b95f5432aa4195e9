#include "validators/CZQUnloadedObjectTypeValidator.h"

CZQUnloadedObjectTypeValidator::CZQUnloadedObjectTypeValidator() noexcept
    : ObjectTypeValidatorBase({.waiveUnloaded = true, .nameInObjectText = false}) {}
