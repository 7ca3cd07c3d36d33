#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

// A receiver of the host's "nasaFunkcija" message, kept across scenes on "KestrovaManager".
class KestrovaManager : public engine::Component {
    GEMFALL_COMPONENT(KestrovaManager)
public:
    static void Describe(engine::TypeBuilder<KestrovaManager>& type);

    // Raised with the message's text.
    inline static engine::Event<std::string> nasaFunkcijaEvent;

    void SetUp() override;
    void nasaFunkcija(const std::string& location);
};
