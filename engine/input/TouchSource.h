// The touch source interface lives with the platform that feeds it; input reads through it.
#pragma once

#include "engine/platform/TouchSource.h"
