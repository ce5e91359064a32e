/*
 * Builds and searches the menu tree: Child looks one level down, and Find searches every level
 * depth first.
 */
#include "framework/MenuItem.h"

void MenuItem::Append(std::shared_ptr<MenuItem> item) { children_.push_back(std::move(item)); }

std::shared_ptr<MenuItem> MenuItem::Child(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->Name == name) return child;
  }
  return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Find(const std::string& name, int32_t index) const {
  for (const auto& child : children_) {
    // A child is tested before its descendants, so the first match in child order wins.
    if (child->Name == name && (index == -1 || child->Index == index)) return child;
    if (auto found = child->Find(name, index)) return found;
  }
  return nullptr;
}
