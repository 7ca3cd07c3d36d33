/*
 * Makes report ids from random bits and checks their form; New and IsWellFormed must agree on
 * length and lowercase digits.
 */
#include "services/ReportId.h"

#include <algorithm>
#include <random>

std::string ReportId::New() {
    static std::random_device source;
    constexpr const char* kDigits = "0123456789abcdef";
    std::string id;
    id.reserve(kLength);
    while (id.size() < kLength) {
        unsigned int bits = source();
        // Each digit takes the lowest four bits, so 0x2f starts with "f2".
        for (int i = 0; i < 8 && id.size() < kLength; ++i, bits >>= 4U) id += kDigits[bits & 0xFU];
    }
    return id;
}

bool ReportId::IsWellFormed(std::string_view id) {
    return id.size() == kLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
