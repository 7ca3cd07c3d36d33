#pragma once

#include <memory>

// The one installed implementation of a phone service for the process; the stand-in `Fallback`
// until another is installed, and again when none is.
template <typename Service, typename Fallback>
class StandIn {
public:
    static Service& Current() { return *Slot(); }
    static void Use(std::unique_ptr<Service> service) {
        Slot() = service ? std::move(service) : std::make_unique<Fallback>();
    }

private:
    static std::unique_ptr<Service>& Slot() {
        static std::unique_ptr<Service> service = std::make_unique<Fallback>();
        return service;
    }
};
