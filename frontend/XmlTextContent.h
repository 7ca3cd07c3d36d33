#pragma once

#include <pugixml.hpp>

#include <string>

// The text of an XML element: the text of all its descendants, joined, untrimmed.
class XmlTextContent {
public:
    static std::string Of(pugi::xml_node element) {
        Collector collector;
        element.traverse(collector);
        return std::move(collector.text);
    }

private:
    class Collector : public pugi::xml_tree_walker {
    public:
        std::string text;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
            return true;
        }
    };
};
