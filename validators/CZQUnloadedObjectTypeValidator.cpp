/*
 * Sets two base options: unloaded objects are waived, refusal texts omit names.
 */
#include "validators/CZQUnloadedObjectTypeValidator.h"

CZQUnloadedObjectTypeValidator::CZQUnloadedObjectTypeValidator()
    : ObjectTypeValidatorBase({.waiveUnloaded = true, .nameInObjectText = false}) {}
