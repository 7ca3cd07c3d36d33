/*
 * Turns the text of a game-server reply into a status and a list of attribute maps, and reads
 * values from them. Parse cuts off the prefix, loads the rest as XML and copies the attributes, so
 * the result does not depend on the XML document. Number builds on Attribute and gives no value
 * instead of an error.
 */
#include "services/ServerReply.h"

#include <pugixml.hpp>

#include "engine/TextParse.h"

namespace {
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // Both ends are found by position: in " 12 " the first is 1 and the last 2, so the length is 2
    // - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<ServerReply> Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return std::nullopt;
}
}  // namespace

std::optional<std::string> ServerReply::Attribute(size_t element, std::string_view name) const {
    if (element >= elements.size()) return std::nullopt;
    const auto found = elements[element].find(name);
    if (found == elements[element].end()) return std::nullopt;
    return found->second;
}

std::optional<int> ServerReply::Number(size_t element, std::string_view name, int lowest, int highest) const {
    const std::optional<std::string> text = Attribute(element, name);
    if (!text) return std::nullopt;
    return engine::ParseInt(Trimmed(*text), lowest, highest);
}

std::optional<ServerReply> ServerReply::Parse(std::string_view text, std::string* reason) {
    if (text.size() < kPrefixLength) return Refuse(reason, "the reply is shorter than its prefix");
    const std::string_view body = text.substr(kPrefixLength);
    pugi::xml_document document;
    if (!document.load_buffer(body.data(), body.size(), pugi::parse_default))
        return Refuse(reason, "the reply is not XML");
    const pugi::xml_node root = document.document_element();
    if (!root) return Refuse(reason, "the reply holds no element");
    ServerReply reply;
    for (const pugi::xml_node child : root.children()) {
        // Text and comments between the elements are skipped, so they do not shift the positions
        // the readers use.
        if (child.type() != pugi::node_element) continue;
        Attributes attributes;
        for (const pugi::xml_attribute attribute : child.attributes())
            if (!attributes.emplace(attribute.name(), attribute.value()).second)
                return Refuse(reason, "an element of the reply repeats an attribute");
        reply.elements.push_back(std::move(attributes));
    }
    // Also catches a root without child elements, as element 0 is then absent.
    const std::optional<std::string> status = reply.Attribute(0, "status");
    if (!status) return Refuse(reason, "the reply's first element has no status");
    reply.status = *status;
    return reply;
}
