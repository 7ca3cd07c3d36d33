#pragma once

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

// An engine fixture whose test components write what they do, in order, into one record, emptied
// before each test.
class FrameRecordFixture : public EngineFixture {
public:
    using Names = std::vector<std::string>;
    static Names& Record() {
        static Names record;
        return record;
    }

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Record().clear();
    }
    // What the next frames record.
    static Names Frames(int frames = 1) {
        Record().clear();
        Step(frames);
        return Record();
    }
};
