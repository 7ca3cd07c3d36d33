/*
 * Registers the component; its methods are inline in the header.
 */
#include "services/FacebookManager.h"

GEMFALL_REGISTER_COMPONENT(FacebookManager);
