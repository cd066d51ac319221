#pragma once

// The code pages moved to core, where the DOS import and the user table use them too; editors code keeps
// this name.
#include "core/code_pages.h"
