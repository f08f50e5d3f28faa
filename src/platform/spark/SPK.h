#pragma once

// The whole particle engine, for code that builds systems.
#include "platform/spark/Emitter.h"
#include "platform/spark/Group.h"
#include "platform/spark/Interpolator.h"
#include "platform/spark/Model.h"
#include "platform/spark/Modifier.h"
#include "platform/spark/Particle.h"
#include "platform/spark/Random.h"
#include "platform/spark/Registerable.h"
#include "platform/spark/Renderer.h"
#include "platform/spark/System.h"
#include "platform/spark/Vector3D.h"
#include "platform/spark/Zone.h"
