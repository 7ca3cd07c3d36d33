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

// Puts values into a key by their bytes: two floats are the same key only when they are the
// same bits. Without a buffer it only counts them, to size the key beforehand.
class KeyWriter {
public:
    KeyWriter() = default;
    explicit KeyWriter(std::string& key) : out_(key.data()) {}

    size_t size() const { return size_; }

    template <typename T>
    void Put(const T& value) {
        Bytes(&value, sizeof(T));
    }
    void Put(engine::Vector3 v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    // A string with its length first, so that one ends where the next begins.
    void Put(const std::string& text) {
        Put(text.size());
        Bytes(text.data(), text.size());
    }

private:
    void Bytes(const void* from, size_t count) {
        if (out_) std::memcpy(out_ + size_, from, count);
        size_ += count;
    }

    char* out_ = nullptr;
    size_t size_ = 0;
};

void WriteKey(KeyWriter& key, const engine::TextMesh& mesh, const engine::BoxCollider& box, unsigned choices) {
    key.Put(choices);
    // The fixed-width default measures the same way forever; other metrics hold while they are set.
    const bool fixedWidth = &engine::TextMetrics::Current() == &engine::TextMetrics::FixedWidth();
    key.Put(fixedWidth ? 0u : engine::TextMetrics::generation() + 1u);
    key.Put(mesh.characterSize);
    key.Put(mesh.effectiveFontSize());
    key.Put(mesh.fontStyle);
    key.Put(mesh.richText);
    key.Put(mesh.lineSpacing);
    key.Put(mesh.anchor);
    key.Put(box.center);
    key.Put(box.size);
    int depth = 0;
    for (const engine::Transform* at = &mesh.transform(); at; at = at->parent()) ++depth;
    key.Put(depth);
    for (const engine::Transform* at = &mesh.transform(); at; at = at->parent()) {
        key.Put(at->localPosition);
        key.Put(at->localEulerAngles);
        key.Put(at->localScale);
    }
    key.Put(mesh.font);
    key.Put(mesh.text);
}

}  // namespace

std::string TextFitCache::KeyOf(const engine::TextMesh& mesh, const engine::BoxCollider& box, unsigned choices) {
    KeyWriter counter;
    WriteKey(counter, mesh, box, choices);
    std::string key(counter.size(), '\0');
    KeyWriter writer(key);
    WriteKey(writer, mesh, box, choices);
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
