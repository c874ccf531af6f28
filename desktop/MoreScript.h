// Input-script commands for the cross-promotion entry points: more-set and installed.
#pragma once
#include "desktop/InputScript.h"

// Adds `more-set "IDKEY" "TYPE" "COUNTRY" "OWNID" "FIFTH" LAYOUT NOPAGE` (a text may be null for
// "not given") and `installed "PACKAGE"`.
void addMoreScriptCommands(ScriptRunner& runner);
