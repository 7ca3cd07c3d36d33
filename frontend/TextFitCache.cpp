#include "frontend/TextFitCache.h"

#include <cstring>
#include <unordered_map>

#include "engine/BoxCollider.h"
#include "engine/TextMesh.h"
#include "engine/TextMetrics.h"
#include "engine/Transform.h"

namespace {

std::unordered_map<std::string, TextFitCache::Fitted>& Kept() {
    static std::unordered_map<std::string, TextFitCache::Fitted> kept;
    return kept;
}

// Values go in by their bytes: two floats are the same key only when they are the same bits.
template <typename T>
void Put(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

void Put(std::string& key, engine::Vector3 v) {
    Put(key, v.x);
    Put(key, v.y);
    Put(key, v.z);
}

// A string with its length first, so that one ends where the next begins.
void Put(std::string& key, const std::string& text) {
    Put(key, text.size());
    key += text;
}

}  // namespace

std::string TextFitCache::KeyOf(const engine::TextMesh& mesh, const engine::BoxCollider& box, unsigned choices) {
    std::string key;
    key.reserve(128 + mesh.text.size() + mesh.font.size());
    Put(key, choices);
    // The fixed-width default measures the same way forever; other metrics hold while they are set.
    const bool fixedWidth = &engine::TextMetrics::Current() == &engine::TextMetrics::FixedWidth();
    Put(key, fixedWidth ? 0u : engine::TextMetrics::generation() + 1u);
    Put(key, mesh.characterSize);
    Put(key, mesh.effectiveFontSize());
    Put(key, mesh.fontStyle);
    Put(key, mesh.richText);
    Put(key, mesh.lineSpacing);
    Put(key, mesh.anchor);
    Put(key, box.center);
    Put(key, box.size);
    int depth = 0;
    for (const engine::Transform* at = &mesh.transform(); at; at = at->parent()) ++depth;
    Put(key, depth);
    for (const engine::Transform* at = &mesh.transform(); at; at = at->parent()) {
        Put(key, at->localPosition);
        Put(key, at->localEulerAngles);
        Put(key, at->localScale);
    }
    Put(key, mesh.font);
    Put(key, mesh.text);
    return key;
}

const TextFitCache::Fitted* TextFitCache::Find(const std::string& key) {
    const auto found = Kept().find(key);
    return found == Kept().end() ? nullptr : &found->second;
}

void TextFitCache::Keep(std::string key, Fitted fitted) {
    if (Kept().size() >= kMaxEntries) Kept().clear();
    Kept().insert_or_assign(std::move(key), std::move(fitted));
}
