#include "scene/logic/Action.h"
