#pragma once

#include <vector>

namespace bench {

// The baseline of a frame: one virtual call per component, and nothing else.
class Stepper {
public:
    virtual ~Stepper() = default;
    virtual void Step(float deltaTime) = 0;
};

// A plain loop over the steppers. Compiled apart from every kind of stepper, as the engine's
// loop is apart from every kind of component, so that the compiler cannot turn its calls into
// direct ones.
void StepAll(const std::vector<Stepper*>& steppers, float deltaTime);

}  // namespace bench
