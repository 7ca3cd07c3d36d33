/*
 * Keeps two collections: the entries, filled through Enter while static objects are initialised,
 * and the names logged in the current run, which FirstOfRun fills and ResetRunState empties.
 */
#include "frontend/NotBuiltYet.h"

#include <set>

#include "engine/Log.h"

namespace {

std::vector<NotBuiltYet::Call>& Entries() {
    // A local static is built on first use, so Enter can be called from another source file's
    // static initialisers, whatever order they run in.
    static std::vector<NotBuiltYet::Call> entries;
    return entries;
}

std::set<std::string, std::less<>>& LoggedThisRun() {
    static std::set<std::string, std::less<>> logged;
    return logged;
}

}  // namespace

void NotBuiltYet::Line(std::string_view name) { engine::Log::Write(name, " (not built yet)"); }

std::vector<NotBuiltYet::Call> NotBuiltYet::Calls() {
    std::vector<Call> calls = Entries();
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) { return a.name < b.name; });
    return calls;
}

void NotBuiltYet::ResetRunState() { LoggedThisRun().clear(); }

bool NotBuiltYet::FirstOfRun(std::string_view name) {
    auto& logged = LoggedThisRun();
    if (logged.contains(name)) return false;  // looked up first: a repeated call allocates nothing
    logged.emplace(name);
    return true;
}

bool NotBuiltYet::Enter(Call call) {
    Entries().push_back(std::move(call));
    return true;
}
