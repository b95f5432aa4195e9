/*
 * Sets two base options: unloaded objects get no waiver, refusal texts name the object.
 */
#include "validators/CZQObjectTypeValidator.h"

CZQObjectTypeValidator::CZQObjectTypeValidator()
    : ObjectTypeValidatorBase({.waiveUnloaded = false, .nameInObjectText = true}) {}
