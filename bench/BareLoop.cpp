/*
 * Steps the listed objects in order; no pointer may be null.
 */
#include "BareLoop.h"

namespace bench {

void StepAll(const std::vector<Stepper*>& steppers, float deltaTime) {
    for (Stepper* stepper : steppers) stepper->Step(deltaTime);
}

}  // namespace bench
