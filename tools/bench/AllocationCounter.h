#pragma once

// Heap allocations made by the bench binary so far (operator new is replaced in this binary).
long AllocationCount();
