#include "validators/CZQObjectTypeValidator.h"

CZQObjectTypeValidator::CZQObjectTypeValidator() noexcept
    : ObjectTypeValidatorBase({.waiveUnloaded = false, .nameInObjectText = true}) {}
