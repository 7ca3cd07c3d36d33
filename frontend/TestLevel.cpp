/*
 * Registers the component and exposes its fields by name; it has no behaviour here.
 */
#include "frontend/TestLevel.h"

GEMFALL_REGISTER_COMPONENT(TestLevel);

void TestLevel::Describe(engine::TypeBuilder<TestLevel>& type) {
    type.Field("useScript", &TestLevel::useScript)
        .Field("levelToTest", &TestLevel::levelToTest)
        .Field("worldToTest", &TestLevel::worldToTest);
}
