#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

// Names of the board's enumerations, read from the enumerators themselves so that no table can
// drift from the declaration. An enumeration numbered 0 .. N - 1 opts in next to its declaration
// with
//     template <> inline constexpr int kValueCount<GemColorEnum> = 8;
// and ToString and ValueCount then work for it.
template <typename E>
inline constexpr int kValueCount = 0;

template <typename E>
concept NamedEnum = std::is_enum_v<E> &&(kValueCount<E> > 0);

namespace enum_names {

// The compiler spells the template argument in the function's name: "... V = GemColorEnum::Red]"
// (after "with auto" and before "; ..." in g++); a number that is no enumerator reads "(E)8".
template <auto V>
constexpr std::string_view Name() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr size_t start = signature.find("V = ") + 4;
    constexpr std::string_view spelled = signature.substr(start, signature.find_first_of(";]", start) - start);
    return spelled.substr(spelled.rfind(':') + 1);
}

template <typename E, size_t... I>
constexpr auto Table(std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{Name<static_cast<E>(I)>()...};
}

template <typename E>
inline constexpr auto kNames = Table<E>(std::make_index_sequence<static_cast<size_t>(kValueCount<E>)>{});

template <typename E>
constexpr bool EveryValueNamed() {
    for (const std::string_view name : kNames<E>)
        if (name.empty() || name.front() == '(' || name.front() == ')') return false;
    return Name<static_cast<E>(kValueCount<E>)>().find(')') != std::string_view::npos;
}

}  // namespace enum_names

// Number of values, for code generic over the board's enumerations.
template <NamedEnum E>
constexpr int ValueCount(E) {
    static_assert(enum_names::EveryValueNamed<E>(), "kValueCount must be the number of enumerators, 0 .. N - 1");
    return kValueCount<E>;
}

// The value's name; empty for a number that has no name.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
    const auto index = static_cast<long long>(value);
    return index >= 0 && index < ValueCount(value) ? enum_names::kNames<E>[static_cast<size_t>(index)]
                                                   : std::string_view{};
}
