#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

// The one stand-in for a call whose work is not built yet. A stand-in's body says
//     NotBuiltYet::Log<"InGameManager::EnableMake", &InGameManager::EnableMake>();
// which logs "InGameManager::EnableMake (not built yet)" at each call (LogOnce: at the first call
// of a run). Compiling that line also enters the call in Calls() before main starts, so the list
// of what is missing is generated from the code and a test can call every entry.
class NotBuiltYet {
public:
    // A call's name as a template argument.
    template <size_t N>
    struct Name {
        char text[N];
        constexpr Name(const char (&name)[N]) { std::copy_n(name, N, text); }
        constexpr std::string_view view() const { return {text, N - 1}; }
    };

    struct Call {
        std::string name;
        bool once = false;
        // Calls the stand-in with default arguments on owner (a routine is started on it); false
        // when the stand-in belongs to another class. A static stand-in takes any owner.
        std::function<bool(engine::Component& owner)> invoke;
    };

    template <Name CallName, auto Method>
    static void Log() {
        (void)Entered<CallName, Method, false>::done;
        Line(CallName.view());
    }
    template <Name CallName, auto Method>
    static void LogOnce() {
        (void)Entered<CallName, Method, true>::done;
        if (FirstOfRun(CallName.view())) Line(CallName.view());
    }
    // The same with the call's arguments: "Name(1, 4, true) (not built yet)".
    template <Name CallName, auto Method, typename... Arguments>
    static void LogCall(const Arguments&... arguments) {
        (void)Entered<CallName, Method, false>::done;
        std::ostringstream call;
        call << std::boolalpha << CallName.view() << '(';
        const char* separator = "";
        ((call << separator << arguments, separator = ", "), ...);
        call << ')';
        Line(call.str());
    }
    // The line of a call known only by a name found at run time (a handler asked for by name).
    static void Line(std::string_view name);

    // Every stand-in, sorted by name.
    static std::vector<Call> Calls();
    // Forgets which once-logged calls the run has logged.
    static void ResetRunState();

private:
    static bool FirstOfRun(std::string_view name);
    static bool Enter(Call call);

    template <typename T>
    static std::decay_t<T> Default() {
        return {};
    }
    template <typename Owner, typename R, typename... Args>
    static bool InvokeOn(engine::Component& owner, std::string_view name, R (Owner::*method)(Args...)) {
        auto* self = dynamic_cast<Owner*>(&owner);
        if (!self) return false;
        if constexpr (std::is_same_v<R, engine::Routine>)
            self->StartRoutine(name, (self->*method)(Default<Args>()...));
        else
            (self->*method)(Default<Args>()...);
        return true;
    }
    template <typename R, typename... Args>
    static bool InvokeOn(engine::Component&, std::string_view, R (*function)(Args...)) {
        function(Default<Args>()...);
        return true;
    }
    template <Name CallName, auto Method, bool Once>
    struct Entered {
        inline static const bool done = Enter({std::string(CallName.view()), Once, [](engine::Component& owner) {
                                                   return InvokeOn(owner, CallName.view(), Method);
                                               }});
    };
};
