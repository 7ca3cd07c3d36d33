/*
 * Reads texts into fields of several types through FieldValue::Parse and checks both the value and
 * the promise that a refused text leaves the field untouched. The tables of numbers and vectors
 * run through ReadInto, which makes that second check by itself. References need a FieldContext,
 * whose lookup turns a name into an object.
 */
#include "engine/FieldValue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::FieldContext;
using engine::FieldValue::Parse;

// The field's value after reading `text` into a field that held `before`; nothing when the text is
// refused, which must leave the field as it was.
template <typename T>
std::optional<T> ReadInto(const char* text, const T& before) {
    T field = before;
    // The context is empty, which is enough for types that name no object.
    const bool read = Parse(text, FieldContext{}, field);
    if (read) return field;
    EXPECT_EQ(field, before) << "a refused \"" << text << "\" changed the field";
    return std::nullopt;
}

TEST(FieldValue, AnIntFieldTakesAWholeSignedNumberBetweenBlanksAndKeepsItsValueOtherwise) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The smallest int is written as a subtraction because 2147483648 is no int literal. One past
    // the largest int is refused rather than wrapped.
    const Case cases[] = {
        {"5", 5},
        {"-5", -5},
        {"+5", 5},
        {" 12\t", 12},
        {"0", 0},
        {"-2147483648", -2147483647 - 1},
        {"5x", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"5 6", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"2147483648", std::nullopt},
        {"0x10", std::nullopt},
    };
    // 77 is none of the expected values, so a field left unset cannot pass for one that was read.
    for (const Case& c : cases) EXPECT_EQ(ReadInto(c.text, 77), c.value) << '"' << c.text << '"';
}

TEST(FieldValue, AFloatFieldTakesAFiniteDecimalBetweenBlanksAndKeepsItsValueOtherwise) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // A comma is no decimal point, and 1e39 is refused because it exceeds the largest float, about
    // 3.4e38. Carriage return and line feed count as blanks.
    const Case cases[] = {
        {"0.5", 0.5f},          {"-1.25", -1.25f},     {"+2", 2.0f},           {".5", 0.5f},
        {"3.", 3.0f},           {"1e3", 1000.0f},      {" 4.5\r\n", 4.5f},     {"7", 7.0f},
        {"0.5x", std::nullopt}, {"+-5", std::nullopt}, {"1,5", std::nullopt},  {"1 2", std::nullopt},
        {"nan", std::nullopt},  {"inf", std::nullopt}, {"1e39", std::nullopt}, {"0x1p3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInto(c.text, 7.5f), c.value) << '"' << c.text << '"';
}

TEST(FieldValue, AVectorTakesItsNumbersApartByBlanksOrCommasAndKeepsItsValueOtherwise) {
    struct Case {
        const char* text;
        std::optional<engine::Vector3> value;
    };
    // Differs from 0, so "1,2" shows that a missing third number is set to 0 and does not keep the
    // old 9.
    const engine::Vector3 before{9, 9, 9};
    // Two or three numbers are accepted; one or four are refused.
    const Case cases[] = {
        {"1 2 3", engine::Vector3{1, 2, 3}},
        {"1,2", engine::Vector3{1, 2, 0}},
        {" -0.5 , +2\t1e1 ", engine::Vector3{-0.5f, 2, 10}},
        {"1", std::nullopt},
        {"1 2 3 4", std::nullopt},
        {"1 x 3", std::nullopt},
        {"1 +-2", std::nullopt},
        {"1 nan", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadInto(c.text, before), c.value) << '"' << c.text << '"';
}

using FieldValueWithObjects = EngineFixture;

TEST_F(FieldValueWithObjects, AListOrAReferenceThatDoesNotReadKeepsWhatTheFieldHeld) {
    // The values read replace the old list instead of being added to it.
    EXPECT_EQ(ReadInto("1;2; 3", std::vector<int>{8}), (std::vector<int>{1, 2, 3}));
    // One bad element refuses the whole list, so the 1 before it must not have reached the field.
    EXPECT_EQ(ReadInto("1;x;3", std::vector<int>{8}), std::nullopt);

    engine::GameObject* held = engine::GameObject::Create("held");
    engine::GameObject* found = engine::GameObject::Create("found");
    // Knows a single name and gives null for the rest, which Parse must treat as a refusal and not
    // as a reference to nothing.
    const FieldContext context{[&](std::string_view name) { return name == "found" ? found : nullptr; }};
    engine::Ref<engine::GameObject> field = held;
    EXPECT_FALSE(Parse("missing", context, field));
    EXPECT_EQ(field.get(), held);
    EXPECT_TRUE(Parse("found", context, field));
    EXPECT_EQ(field.get(), found);
    EXPECT_TRUE(Parse("", context, field));
    EXPECT_EQ(field.get(), nullptr);
}

}  // namespace
